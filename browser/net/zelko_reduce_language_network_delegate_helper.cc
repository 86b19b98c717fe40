/*
 * Swaps a request's Accept-Language for a less telling value as the transaction starts. The hook
 * passes a row of checks (site, feature and preference, shields settings, exception hosts, a
 * header already present) and leaves the request untouched at the first that fails. After that,
 * strict mode gets a constant, while standard mode gets the first configured language plus a
 * quality suffix. The suffix comes from a generator seeded with two tokens and the site; the
 * tokens are those of the request's sources or, failing that, a pair drawn once per process.
 */
#include "browser/net/zelko_reduce_language_network_delegate_helper.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "base/feature_list.h"
#include "base/rand_util.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "browser/net/zelko_network_features.h"
#include "browser/net/zelko_request_prefs.h"
#include "components/talvex_shields/browser/farbling_generator.h"
#include "net/base/net_errors.h"
#include "net/http/http_request_headers.h"

namespace zelko {
namespace {

// Sites that break with a reduced header; sorted byte-wise.
constexpr std::string_view kExceptionHosts[] = {
    "accounts.rozido.com", "login.durezevi.org", "talvex.travel", "www.talvex.travel"};

// What is derived per site is a position in this array, so adding, removing or reordering entries
// changes the suffix that sites receive. The unit test keeps its own copy and count.
constexpr std::string_view kQualitySuffixes[] = {";q=0.5", ";q=0.6", ";q=0.7", ";q=0.8",
                                                 ";q=0.9"};

// Fingerprinting control types of the shields.
constexpr int kFingerprintingAllow = 0;
constexpr int kFingerprintingBlock = 1;
constexpr int kFingerprintingDefault = 3;

const SessionTokenPair& ProcessSessionTokens() {
  // Drawn on first use and never freed, so no destructor runs for it at exit.
  static const SessionTokenPair* const kTokens =
      new SessionTokenPair{base::RandUint64(), base::RandUint64()};
  return *kTokens;
}

// The suffix index of a site: the first output of its seeded generator
// modulo the number of suffixes, nothing when the site has no registrable
// domain. Seeding costs a keyed digest, and the answer is the same for
// every request of the site during the run: recent answers are kept. UI
// thread only.
std::optional<size_t> SuffixIndexForSite(const SessionTokenPair& tokens, const GURL& site,
                                         bool off_the_record) {
  // Both tokens and the off-the-record flag go into the seed, so they are part of the key: one
  // host may have different suffixes in regular and private sessions.
  struct Key {
    uint64_t first;
    uint64_t second;
    bool off_the_record;
    std::string host;
    bool operator<(const Key& other) const {
      return std::tie(first, second, off_the_record, host) <
             std::tie(other.first, other.second, other.off_the_record, other.host);
    }
  };
  constexpr size_t kMaxEntries = 256;
  // A site without a suffix is stored too, as an empty optional, so its failed seeding is not
  // repeated.
  thread_local std::map<Key, std::optional<size_t>> cache;
  Key key{tokens.first, tokens.second, off_the_record, std::string(site.host_piece())};
  if (auto it = cache.find(key); it != cache.end()) {
    return it->second;
  }
  std::optional<size_t> index;
  zelko_shields::FarblingPRNG generator;
  if (zelko_shields::SeedFarblingGeneratorForUrl(tokens.first, tokens.second, site,
                                                 off_the_record, &generator)) {
    // An output of 13 gives 13 % 5 = 3, hence ";q=0.8".
    index = static_cast<size_t>(generator() % std::size(kQualitySuffixes));
  }
  // Dropping the whole map costs only time: the same key seeds the same generator and yields the
  // same index again.
  if (cache.size() >= kMaxEntries) {
    cache.clear();
  }
  cache.emplace(std::move(key), index);
  return index;
}

}  // namespace

std::string FirstLanguageWithBase(std::string_view accept_languages) {
  const std::string_view first = accept_languages.substr(0, accept_languages.find(','));
  const std::vector<std::string> parts =
      base::SplitString(first, "-", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL);
  std::string value(first);
  // "fr" splits into itself, so nothing is appended; an empty list yields no parts, hence the
  // check before parts[0].
  if (!parts.empty() && parts[0] != first) {
    value += "," + parts[0];
  }
  return value;
}

int OnBeforeStartTransaction_ReduceLanguage(net::HttpRequestHeaders* headers,
                                            const HookContinuation& /*next*/,
                                            std::shared_ptr<ZelkoRequestInfo> ctx) {
  const GURL& site = ctx->tab_origin.is_empty() ? ctx->initiator_url : ctx->tab_origin;
  if (site.is_empty() || !headers) {
    return net::OK;
  }
  const RequestContextSources& sources = *ctx->sources;
  if (!base::FeatureList::IsEnabled(kZelkoReduceLanguage) ||
      !ReadBooleanPref(sources.prefs, kReduceLanguagePref, false)) {
    return net::OK;
  }
  const ShieldsSiteSettingsReader* settings = sources.shields_settings;
  if (!settings || !settings->GetShieldsEnabled(site)) {
    return net::OK;
  }
  const int fingerprinting = settings->GetFingerprintingControlType(site);
  if (fingerprinting == kFingerprintingAllow) {
    return net::OK;
  }
  if (std::binary_search(std::begin(kExceptionHosts), std::end(kExceptionHosts),
                         site.host_piece())) {
    return net::OK;
  }
  if (headers->HasHeader(kAcceptLanguageHeader)) {
    return net::OK;  // A page or extension chose its own value.
  }

  std::string value;
  if (fingerprinting == kFingerprintingBlock) {
    value = kStrictAcceptLanguage;
  } else if (fingerprinting == kFingerprintingDefault) {
    value = FirstLanguageWithBase(ReadStringPref(sources.prefs, kAcceptLanguagesPref));
    const SessionTokenPair& tokens =
        sources.session_tokens ? *sources.session_tokens : ProcessSessionTokens();
    // With index 2, "de-DE,en-US,en" ends up as "de-DE,de;q=0.7"; without an index, "de-DE,de"
    // goes out bare.
    if (std::optional<size_t> index =
            SuffixIndexForSite(tokens, site, sources.off_the_record)) {
      value += kQualitySuffixes[*index];
    }
  }
  headers->SetHeader(kAcceptLanguageHeader, value);
  ctx->set_headers.insert(kAcceptLanguageHeader);
  return net::OK;
}

}  // namespace zelko
