// The test of one network filter against one request: type, scheme and
// party gates, the domain lists and the pattern.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_MATCHER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_MATCHER_H_

#include <string_view>

namespace adblock {

struct NetworkFilter;
struct Request;
class RegexManager;

// Whether `filter` applies to `request`. May compile and store the filter's
// expression in `regexes`. Never fails.
bool network_filter_matches(const NetworkFilter& filter, const Request& request,
                            RegexManager* regexes);

// Whether the filter's host name `filter_host` matches `request_host` at
// label boundaries (`wildcard_end`: the host need not end at one).
bool hostname_anchor_matches(std::string_view filter_host,
                             std::string_view request_host, bool wildcard_end);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_MATCHER_H_
