// The test of one network filter against one request: type, scheme and
// party gates, the domain lists and the pattern.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_MATCHER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_MATCHER_H_

#include <cstdint>
#include <string_view>

#include "components/talvex_shields/engine/network_filter.h"
#include "components/talvex_shields/engine/request.h"

namespace adblock {

class RegexManager;

// The gates the mask alone decides: badfilter, request type (every
// exception may match a document), scheme and party.
inline bool mask_admits_request(uint32_t m, const Request& request) {
  return !(m & mask::kBadfilter) && (m & request.admit_all) == request.admit_all &&
         (m & request.admit_any) != 0;
}

// The rest of the test once mask_admits_request() holds: domain lists and
// pattern.
bool network_filter_matches_admitted(const NetworkFilter& filter, const Request& request,
                                     RegexManager* regexes);

// The alternatives of a plain pattern whose byte pairs passed already, one
// bit each; bit 63 stands for alternative 63 and every later one, which are
// asked again.
inline constexpr int kLastCandidateBit = 63;

// network_filter_matches_admitted() for a filter whose plain alternatives
// (several texts, neither host-anchored nor an expression) were tested by
// their byte pairs: only those in `candidates` are searched.
bool network_filter_matches_admitted_among(const NetworkFilter& filter, const Request& request,
                                           RegexManager* regexes, uint64_t candidates);

// Whether `filter` applies to `request`. May compile and store the filter's
// expression in `regexes`. Never fails.
bool network_filter_matches(const NetworkFilter& filter, const Request& request,
                            RegexManager* regexes);

// Whether `needle` occurs in `text`, which must be followed by at least
// PaddedText::kPadding readable bytes (a PaddedText or a suffix of one).
bool padded_text_contains(std::string_view text, std::string_view needle);

// Whether the filter's host name `filter_host` matches `request_host` at
// label boundaries (`wildcard_end`: the host need not end at one).
bool hostname_anchor_matches(std::string_view filter_host,
                             std::string_view request_host, bool wildcard_end);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_MATCHER_H_
