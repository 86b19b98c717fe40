// One request-off-the-record rule of "request-otr.json": the URLs that are
// listed (include patterns, minus exclude patterns), and the parsing of the
// file into rules plus the registrable domains of their include patterns.
//
// Pure computations; called on the UI thread.
#ifndef COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_RULE_H_
#define COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_RULE_H_

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/types/expected.h"
#include "url/gurl.h"
#include "url/url_pattern_set.h"

namespace request_otr {

class RequestOTRRule;
using RequestOTRRules =
    std::pair<std::vector<std::unique_ptr<RequestOTRRule>>, std::set<std::string>>;

class RequestOTRRule {
 public:
  RequestOTRRule();
  RequestOTRRule(const RequestOTRRule&) = delete;
  RequestOTRRule& operator=(const RequestOTRRule&) = delete;
  ~RequestOTRRule();

  // Errors: "Could not obtain request_otr configuration" (empty text),
  // "Failed to parse request_otr configuration" (not JSON). JSON that is
  // not an array gives no rules. A bad rule object costs only itself.
  static base::expected<RequestOTRRules, std::string> ParseList(std::string_view text);
  // The host's registrable domain (one trailing "." dropped, private
  // registries excluded); empty for IP addresses, public suffixes and
  // hosts under an unknown top-level label.
  static std::string RequestOTRDomain(std::string_view host);

  bool ShouldExclude(const GURL& url) const { return exclude_.MatchesURL(url); }
  bool ShouldInclude(const GURL& url) const { return include_.MatchesURL(url); }
  const extensions::URLPatternSet& include_pattern_set() const { return include_; }

 private:
  extensions::URLPatternSet include_;
  extensions::URLPatternSet exclude_;
};

}  // namespace request_otr

#endif  // COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_RULE_H_
