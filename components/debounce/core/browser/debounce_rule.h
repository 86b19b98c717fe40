// One debounce rule: which tracker URLs it covers and how the destination
// is taken out of them (a query parameter, a base64url query parameter, or
// capture groups of an expression over the path), and the parsing of the
// rule file "debounce.json" into rules plus the registrable domains of
// their include patterns.
//
// Pure computations; called on the UI thread.
#ifndef COMPONENTS_DEBOUNCE_CORE_BROWSER_DEBOUNCE_RULE_H_
#define COMPONENTS_DEBOUNCE_CORE_BROWSER_DEBOUNCE_RULE_H_

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/types/expected.h"
#include "base/values.h"
#include "url/gurl.h"
#include "url/url_pattern_set.h"

class PrefService;

namespace debounce {

enum class DebounceAction { kNone = 0, kRedirect = 1, kRegexPath = 2, kBase64Redirect = 3 };
enum class DebouncePrependScheme { kNone = 0, kHttp = 1, kHttps = 2 };

class DebounceRule;

// The rules in file order, and the sorted, distinct debounce domains of
// their include patterns.
using DebounceRules = std::pair<std::vector<std::unique_ptr<DebounceRule>>, std::set<std::string>>;
// The rules, or an error text.
using DebounceRuleList = base::expected<DebounceRules, std::string>;

class DebounceRule {
 public:
  // Longest expression a "regex-path" rule may compile.
  static constexpr size_t kMaxRegexLength = 200;

  DebounceRule();
  DebounceRule(const DebounceRule&) = delete;
  DebounceRule& operator=(const DebounceRule&) = delete;
  ~DebounceRule();

  // Errors: "Could not obtain debounce configuration" (empty contents),
  // "Failed to parse debounce configuration" (not JSON). A file that is
  // JSON but not an array yields no rules. A bad rule object costs only
  // itself.
  static DebounceRuleList ParseList(std::string_view contents);

  // The host's registrable domain (one trailing "." dropped; private
  // registries excluded); empty for IP addresses, public suffixes and hosts
  // without a known suffix.
  static std::string DebounceDomain(std::string_view host);

  // The destination this rule takes out of `original_url`, when the rule
  // applies (its preference, if any, is a true boolean of `prefs`) and the
  // destination is a valid http(s) URL on another host and registrable
  // domain; otherwise none.
  std::optional<GURL> Rewrite(const GURL& original_url, const PrefService* prefs) const;

  const extensions::URLPatternSet& include_pattern_set() const { return include_pattern_set_; }
  DebounceAction action() const { return action_; }

 private:
  // Fills the rule from one rule object; false when a present key fails.
  bool Fill(const base::Value::Dict& object);
  std::optional<std::string> ExtractDestination(const GURL& url) const;
  std::optional<std::string> ExtractFromPath(const GURL& url) const;

  extensions::URLPatternSet include_pattern_set_;
  extensions::URLPatternSet exclude_pattern_set_;
  DebounceAction action_ = DebounceAction::kNone;
  DebouncePrependScheme prepend_scheme_ = DebouncePrependScheme::kNone;
  std::string param_;
  std::string pref_;
};

}  // namespace debounce

#endif  // COMPONENTS_DEBOUNCE_CORE_BROWSER_DEBOUNCE_RULE_H_
