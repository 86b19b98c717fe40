/*
 * Strips tracking parameters by working on the raw query text, without decoding it.
 * MaybeApplyQueryFilter() looks at the method and at the sites involved and hands over to
 * ApplyQueryFilter(), which cuts the query at "&", asks ShouldRemove() about each name and joins
 * the pieces that stay. ShouldRemove() consults three constant tables, two of which are binary
 * searched and must stay sorted. The pieces are views into the original URL's text, so that URL
 * has to outlive the work.
 */
#include "components/query_filter/query_filter.h"

#include <re2/re2.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/logging.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace query_filter {
namespace {

// Removed wherever they appear. Kept in byte order for binary search.
constexpr std::string_view kAlwaysRemoved[] = {
    "__hsfp",        "__hssc",           "__hstc",           "__s",
    "_gl",           "_hsenc",           "_kx",              "_openstat",
    "at_recipient_id", "at_recipient_list", "bbeml",         "bsft_clkid",
    "bsft_uid",      "dclid",            "et_rid",           "fb_action_ids",
    "fb_comment_id", "fbclid",           "gbraid",           "gclid",
    "guce_referrer", "guce_referrer_sig", "hsCtaTracking",   "irclickid",
    "mc_eid",        "ml_subscriber",    "ml_subscriber_hash", "msclkid",
    "mtm_cid",       "oft_c",            "oft_ck",           "oft_d",
    "oft_id",        "oft_ids",          "oft_k",            "oft_lk",
    "oft_sk",        "oly_anon_id",      "oly_enc_id",       "pk_cid",
    "rb_clickid",    "s_cid",            "ss_email_id",      "twclid",
    "unicorn_click_id", "vero_conv",     "vero_id",          "vgo_ee",
    "wbraid",        "wickedid",         "yclid",            "ymclid",
    "ysclid",
};
// Adding or dropping a name means changing this count too. The order is checked separately by
// IsSortedTable(); in byte order "_" comes before lower-case letters, so "fb_comment_id" precedes
// "fbclid".
static_assert(std::size(kAlwaysRemoved) == 53);

// Removed unless the URL text matches the pattern (searched anywhere).
struct ConditionalParameter {
  std::string_view name;
  // An RE2 expression, case-sensitive unless it says otherwise, as "[uU]" does.
  const char* keep_pattern;
};
// Sorted by name, since ShouldRemove() uses lower_bound on it.
constexpr ConditionalParameter kRemovedUnlessMatching[] = {
    {"h_sid", "/email/"},
    {"h_slt", "/email/"},
    {"mkt_tok", "([uU]nsubscribe|emailWebview)"},
};

// Removed only on the sites that use them for tracking (and their
// sub-domains).
const std::map<std::string_view, std::vector<std::string_view>>& SiteSpecificParameters() {
  // Allocated once and never freed, so no destructor runs at exit while another thread may still
  // read it.
  static const auto* const table = new std::map<std::string_view, std::vector<std::string_view>>{
      {"igsh", {"instagram.com"}},
      {"igshid", {"instagram.com"}},
      {"ref_src", {"twitter.com", "x.com"}},
      {"ref_url", {"twitter.com", "x.com"}},
      {"si", {"youtube.com", "youtu.be"}},
  };
  return *table;
}

// Covers the two arrays only; the site table is a std::map and orders itself.
bool IsSortedTable() {
  return std::is_sorted(std::begin(kAlwaysRemoved), std::end(kAlwaysRemoved)) &&
         std::is_sorted(std::begin(kRemovedUnlessMatching), std::end(kRemovedUnlessMatching),
                        [](const ConditionalParameter& a, const ConditionalParameter& b) {
                          return a.name < b.name;
                        });
}

bool HostIsOrIsUnder(std::string_view host, std::string_view domain) {
  if (host == domain) return true;
  return host.size() > domain.size() && host.substr(host.size() - domain.size()) == domain &&
         host[host.size() - domain.size() - 1] == '.';
}

// `name` is compared byte for byte, so "FBCLID" and "%66bclid" are not found. A name listed for
// other sites only falls through to the third table.
bool ShouldRemove(std::string_view name, const GURL& url) {
  // 1. Always removed.
  if (std::binary_search(std::begin(kAlwaysRemoved), std::end(kAlwaysRemoved), name)) return true;
  // 2. Removed on certain sites.
  const auto& sites = SiteSpecificParameters();
  if (auto it = sites.find(name); it != sites.end()) {
    const std::string_view host = url.host_piece();
    for (std::string_view domain : it->second) {
      if (HostIsOrIsUnder(host, domain)) return true;
    }
  }
  // 3. Removed unless the URL matches the parameter's pattern.
  const auto* conditional = std::lower_bound(
      std::begin(kRemovedUnlessMatching), std::end(kRemovedUnlessMatching), name,
      [](const ConditionalParameter& entry, std::string_view n) { return entry.name < n; });
  // lower_bound gives the first entry not below `name`, which may be a different one: "h_si" lands
  // on "h_sid". Hence the equality test.
  if (conditional != std::end(kRemovedUnlessMatching) && conditional->name == name) {
    const RE2 pattern(conditional->keep_pattern);
    // The whole URL is searched, query and fragment included, so "#unsubscribe" is enough to keep
    // "mkt_tok".
    return !RE2::PartialMatch(url.spec(), pattern);
  }
  return false;
}

// Keeps empty parts: "a&&b" gives "a", "" and "b", and an empty text gives one empty part. The
// views point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                     : end - start));
    if (end == std::string_view::npos) return parts;
    // May equal the size of the text after a trailing separator; the next round then adds a last
    // empty part and returns.
    start = end + 1;
  }
}

}  // namespace

std::optional<GURL> ApplyQueryFilter(const GURL& original_url) {
  // Computed on the first call only. In an unsorted table the binary searches would miss names
  // without any error.
  static const bool tables_sorted = IsSortedTable();
  DCHECK(tables_sorted);

  // 1. The query text.
  const std::string_view query = original_url.query_piece();
  // Covers both a URL without "?" and one that ends in a bare "?".
  if (query.empty()) return std::nullopt;

  // 2.-3. Each "&" piece, judged by its name when it has a name and a value.
  std::vector<std::string_view> kept;
  bool removed = false;
  for (std::string_view piece : Split(query, '&')) {
    std::vector<std::string_view> parts = Split(piece, '=');
    // Dropping empty parts decides what counts as a name and a value: "fbclid=" leaves one part
    // and is kept, while "=fbclid=1" leaves "fbclid" and "1" and is removed.
    std::erase_if(parts, [](std::string_view part) { return part.empty(); });
    if (parts.size() >= 2 && ShouldRemove(parts[0], original_url)) {
      removed = true;
      continue;
    }
    // The piece itself is kept, not its parts, so its equals signs and escapes survive unchanged.
    kept.push_back(piece);
  }

  // 4. Nothing found.
  if (!removed) return std::nullopt;

  // 5. The kept pieces, in their order.
  std::string new_query;
  for (size_t i = 0; i < kept.size(); ++i) {
    // Tests the index and not whether the text is empty, so that empty pieces keep their "&":
    // "a=1&&fbclid=2&&b=2" becomes "a=1&&&b=2".
    if (i) new_query += '&';
    new_query += kept[i];
  }
  if (new_query.size() >= query.size()) return std::nullopt;
  GURL::Replacements replacements;
  // Also reached when only an empty piece was kept, as for "?&fbclid=1". Setting an empty query
  // would leave the "?" behind.
  if (new_query.empty()) {
    replacements.ClearQuery();
  } else {
    // The replacements refer to this string without copying it, so `new_query` must live until
    // ReplaceComponents() has run.
    replacements.SetQueryStr(new_query);
  }
  return original_url.ReplaceComponents(replacements);
}

std::optional<GURL> MaybeApplyQueryFilter(const GURL& request_initiator_url,
                                          const GURL& redirect_source_url,
                                          const GURL& request_url,
                                          std::string_view request_method,
                                          bool internal_redirect) {
  using net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES;
  using net::registry_controlled_domains::SameDomainOrHost;
  // 1.-2. Only GET requests with a query.
  if (!request_url.has_query()) return std::nullopt;
  if (request_method != "GET") return std::nullopt;
  // A valid redirect source settles the matter alone: the initiator is then not consulted, even if
  // it is on the request's own site. With neither of them valid, the request is cleaned.
  if (redirect_source_url.is_valid()) {
    // 3. A redirect is cleaned when it crosses sites.
    if (internal_redirect ||
        SameDomainOrHost(redirect_source_url, request_url, INCLUDE_PRIVATE_REGISTRIES)) {
      return std::nullopt;
    }
  } else if (request_initiator_url.is_valid() &&
             SameDomainOrHost(request_initiator_url, request_url, INCLUDE_PRIVATE_REGISTRIES)) {
    // 4. So is a request started from another site.
    return std::nullopt;
  }
  // 5.
  return ApplyQueryFilter(request_url);
}

}  // namespace query_filter
