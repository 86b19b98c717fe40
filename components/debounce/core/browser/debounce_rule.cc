/*
 * Turns the JSON rule list into DebounceRule objects plus a set of registrable domains, and
 * applies one rule to one URL. ParseList has Fill load each object and keeps or drops it whole;
 * kept rules add the domains of their include patterns through DebounceDomain, which a caller must
 * also use on a URL's host for a lookup in the set to match. Rewrite checks patterns and
 * preference first, then has ExtractDestination read the target from the query or the path, and
 * last checks the target itself.
 */
#include "components/debounce/core/browser/debounce_rule.h"

#include <algorithm>

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/escape.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "components/prefs/pref_service.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "re2/re2.h"
#include "url/url_pattern.h"

namespace debounce {
namespace {

constexpr int kValidSchemes = URLPattern::SCHEME_HTTP | URLPattern::SCHEME_HTTPS;
constexpr base::UnescapeRule::Type kQueryValueRules =
    base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
    base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
    base::UnescapeRule::REPLACE_PLUS_WITH_SPACE;
// Memory budget of a "regex-path" rule's compiled expression.
constexpr int64_t kRegexMaxMem = 4096;

// Names are compared exactly, so "Redirect" is unknown, and "base64,redirect" is one name, not a
// list to split. With no value returned, Fill fails and the rule is dropped.
std::optional<DebounceAction> ActionFromString(const std::string& value) {
  if (value == "redirect") return DebounceAction::kRedirect;
  if (value == "regex-path") return DebounceAction::kRegexPath;
  if (value == "base64,redirect") return DebounceAction::kBase64Redirect;
  VLOG(1) << "Found unknown debouncing action: " << value;
  return std::nullopt;
}

std::optional<DebouncePrependScheme> PrependSchemeFromString(const std::string& value) {
  if (value == "http") return DebouncePrependScheme::kHttp;
  if (value == "https") return DebouncePrependScheme::kHttps;
  VLOG(1) << "Found unknown scheme: " << value;
  return std::nullopt;
}

// False when `value` is not an array of strings that all parse as patterns.
bool PatternSetFromValue(const base::Value& value, extensions::URLPatternSet& out) {
  std::string error;
  if (!out.PopulateFromValue(value, kValidSchemes, /*allow_file_access=*/false, &error)) {
    VLOG(1) << error;
    return false;
  }
  return true;
}

// The raw value of the first query parameter named exactly `name`.
std::optional<std::string> RawQueryValue(const GURL& url, const std::string& name) {
  if (!url.has_query()) {
    return std::nullopt;
  }
  for (const std::string& piece :
       base::SplitString(url.query(), "&", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL)) {
    // Splits at the first "=", so "u=a=b" yields "a=b". The name is compared as it stands in the
    // URL, without unescaping.
    const size_t equals = piece.find('=');
    const std::string key = equals == std::string::npos ? piece : piece.substr(0, equals);
    if (key == name) {
      // A bare "u" counts as present with an empty value, which ends the search even if a later
      // "u=..." follows.
      return equals == std::string::npos ? std::string() : piece.substr(equals + 1);
    }
  }
  return std::nullopt;
}

// Strict base64url: "+" and "/" are refused, padding is optional.
std::optional<std::string> DecodeBase64Url(std::string value) {
  if (value.find_first_of("+/") != std::string::npos) {
    return std::nullopt;
  }
  // The decoder takes the standard alphabet, so the two URL variants are mapped back to it. This
  // has to follow the check above, which could not tell a mapped "+" from one in the input.
  std::replace(value.begin(), value.end(), '-', '+');
  std::replace(value.begin(), value.end(), '_', '/');
  // Fills up to a multiple of four for the strict decoder: 34 characters get "==" and become 36,
  // while an already padded value is left alone.
  while (value.size() % 4 != 0) {
    value.push_back('=');
  }
  std::string decoded;
  if (!base::Base64Decode(value, &decoded, base::Base64DecodePolicy::kStrict)) {
    return std::nullopt;
  }
  return decoded;
}

}  // namespace

DebounceRule::DebounceRule() = default;
DebounceRule::~DebounceRule() = default;

// static
std::string DebounceRule::DebounceDomain(std::string_view host) {
  // GetDomainAndRegistry keeps a trailing dot, so without this "tracker.example.com." would give
  // "example.com." and miss the "example.com" entry.
  if (!host.empty() && host.back() == '.') {
    host.remove_suffix(1);
  }
  // A host under a top-level label the list does not know has no domain.
  if (!net::registry_controlled_domains::HostHasRegistryControlledDomain(
          host, net::registry_controlled_domains::EXCLUDE_UNKNOWN_REGISTRIES,
          net::registry_controlled_domains::EXCLUDE_PRIVATE_REGISTRIES)) {
    return std::string();
  }
  return net::registry_controlled_domains::GetDomainAndRegistry(
      host, net::registry_controlled_domains::EXCLUDE_PRIVATE_REGISTRIES);
}

// Missing keys keep their defaults; an object without "action" loads as kNone and never rewrites.
// Fields are set as their keys pass, so after false the rule may be half filled and has to be
// thrown away, as ParseList does.
bool DebounceRule::Fill(const base::Value::Dict& object) {
  if (const base::Value* include = object.Find("include")) {
    if (!PatternSetFromValue(*include, include_pattern_set_)) return false;
  }
  if (const base::Value* exclude = object.Find("exclude")) {
    if (!PatternSetFromValue(*exclude, exclude_pattern_set_)) return false;
  }
  if (const base::Value* action = object.Find("action")) {
    if (!action->is_string()) return false;
    std::optional<DebounceAction> parsed = ActionFromString(action->GetString());
    if (!parsed) return false;
    action_ = *parsed;
  }
  if (const base::Value* scheme = object.Find("prepend_scheme")) {
    if (!scheme->is_string()) return false;
    std::optional<DebouncePrependScheme> parsed = PrependSchemeFromString(scheme->GetString());
    if (!parsed) return false;
    prepend_scheme_ = *parsed;
  }
  if (const base::Value* param = object.Find("param")) {
    if (!param->is_string()) return false;
    param_ = param->GetString();
  }
  if (const base::Value* pref = object.Find("pref")) {
    if (!pref->is_string()) return false;
    pref_ = pref->GetString();
  }
  return true;
}

// static
DebounceRuleList DebounceRule::ParseList(std::string_view contents) {
  // 1.
  if (contents.empty()) {
    return base::unexpected(std::string("Could not obtain debounce configuration"));
  }
  // 2.
  std::optional<base::Value> root = base::JSONReader::Read(contents);
  if (!root) {
    return base::unexpected(std::string("Failed to parse debounce configuration"));
  }
  DebounceRules result;
  if (!root->is_list()) {
    return result;
  }
  // 3.-4.
  for (const base::Value& item : root->GetList()) {
    if (!item.is_dict()) {
      continue;
    }
    auto rule = std::make_unique<DebounceRule>();
    if (!rule->Fill(item.GetDict())) {
      continue;
    }
    for (const URLPattern& pattern : rule->include_pattern_set()) {
      if (pattern.host().empty()) {
        continue;
      }
      std::string domain = DebounceDomain(pattern.host());
      if (!domain.empty()) {
        result.second.insert(std::move(domain));
      }
    }
    result.first.push_back(std::move(rule));
  }
  // 5. The set is sorted and distinct already.
  return result;
}

std::optional<std::string> DebounceRule::ExtractFromPath(const GURL& url) const {
  if (param_.size() > kMaxRegexLength) {
    VLOG(1) << "Debounce regex pattern exceeds max length: " << kMaxRegexLength;
    return std::nullopt;
  }
  RE2::Options options;
  options.set_max_mem(kRegexMaxMem);
  options.set_encoding(RE2::Options::EncodingUTF8);
  options.set_case_sensitive(true);
  options.set_log_errors(false);
  // An expression whose program does not fit kRegexMaxMem fails here like a malformed one; with
  // logging off, ok() is where both show.
  const RE2 pattern(param_, options);
  if (!pattern.ok()) {
    VLOG(1) << "Debounce rule has param: " << param_ << " which is an invalid regex pattern";
    return std::nullopt;
  }
  const int groups = pattern.NumberOfCapturingGroups();
  if (groups < 1) {
    VLOG(1) << "Debounce rule has param: " << param_ << " which captures < 1 groups";
    return std::nullopt;
  }
  // The captures point into this string, so it has to live until they are joined. The path is
  // still escaped: an expression must spell ":" as "%3A" if the URL does.
  const std::string path = url.path();
  // Slot 0 receives the whole match, hence one more than the groups and the start at 1 below.
  std::vector<re2::StringPiece> captures(static_cast<size_t>(groups) + 1);
  if (!pattern.Match(path, 0, path.size(), RE2::UNANCHORED, captures.data(),
                     static_cast<int>(captures.size()))) {
    VLOG(1) << "Debounce rule with param: " << param_ << " was unable to capture string";
    return std::nullopt;
  }
  std::string destination;
  // Groups are joined with nothing between them and unescaped afterwards: "(https)%3A%2F%2F(.*)"
  // on "https%3A%2F%2Fd.example.org%2Fx" gives "httpsd.example.org/x".
  for (size_t i = 1; i < captures.size(); ++i) {
    destination.append(captures[i].data(), captures[i].size());
  }
  if (!destination.empty()) {
    destination = base::UnescapeURLComponent(destination, kQueryValueRules);
  }
  return destination;
}

std::optional<std::string> DebounceRule::ExtractDestination(const GURL& url) const {
  switch (action_) {
    case DebounceAction::kNone:
      return std::nullopt;
    case DebounceAction::kRedirect:
    case DebounceAction::kBase64Redirect: {
      std::optional<std::string> raw = RawQueryValue(url, param_);
      if (!raw) return std::nullopt;
      // Unescaping comes before the base64 step, so "%3D" padding arrives as "=", and a literal
      // "+" has become a space, which the strict decoder refuses.
      std::string value = base::UnescapeURLComponent(*raw, kQueryValueRules);
      if (action_ == DebounceAction::kRedirect) return value;
      return DecodeBase64Url(std::move(value));
    }
    case DebounceAction::kRegexPath: {
      std::optional<std::string> destination = ExtractFromPath(url);
      if (!destination) VLOG(1) << "Debounce regex parsing failed";
      return destination;
    }
  }
  return std::nullopt;
}

std::optional<GURL> DebounceRule::Rewrite(const GURL& original_url,
                                          const PrefService* prefs) const {
  // 1.-3.
  if (action_ == DebounceAction::kNone || exclude_pattern_set_.MatchesURL(original_url) ||
      !include_pattern_set_.MatchesURL(original_url)) {
    return std::nullopt;
  }
  // 4. A preference that does not exist, is not a boolean, or is false.
  if (!pref_.empty()) {
    // A null `prefs` is treated like an unknown preference, but just for rules that name one;
    // others never look at `prefs`.
    const PrefService::Preference* pref = prefs ? prefs->FindPreference(pref_) : nullptr;
    if (!pref) {
      VLOG(1) << "Pref specified in debounce.json not valid: " << pref_;
      return std::nullopt;
    }
    const base::Value* value = pref->GetValue();
    if (!value || !value->is_bool() || !value->GetBool()) {
      VLOG(1) << "Pref " << pref_ << " specified in debounce.json is false";
      return std::nullopt;
    }
  }
  // 5.
  std::optional<std::string> destination = ExtractDestination(original_url);
  if (!destination) {
    return std::nullopt;
  }
  // 6.
  GURL new_url(*destination);
  if (prepend_scheme_ != DebouncePrependScheme::kNone) {
    if (new_url.is_valid()) {
      VLOG(1) << "Debounce rule with param: " << param_ << " and prepend scheme "
              << static_cast<int>(prepend_scheme_)
              << " got a valid URL, treating as erroneous rule";
      return std::nullopt;
    }
    new_url = GURL(base::StringPrintf(
        "%s://%s", prepend_scheme_ == DebouncePrependScheme::kHttp ? "http" : "https",
        destination->c_str()));
  }
  // 7.
  if (!new_url.is_valid() || !new_url.SchemeIsHTTPOrHTTPS() ||
      new_url.host() == original_url.host() ||
      net::registry_controlled_domains::SameDomainOrHost(
          new_url, original_url, net::registry_controlled_domains::EXCLUDE_PRIVATE_REGISTRIES)) {
    return std::nullopt;
  }
  return new_url;
}

}  // namespace debounce
