#include "components/talvex_shields/engine/network_filter_matcher.h"

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>

#include "components/talvex_shields/engine/network_filter.h"
#include "components/talvex_shields/engine/regex_manager.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

// memmem() skips ahead on pairs of bytes; a search by the first byte alone
// stops at every "/" of a URL.
inline bool Contains(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  if (haystack.size() < needle.size()) return false;  // an empty view may have no data
  return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

// Contains() for a haystack that lies in a PaddedText (the lowercased URL or
// a suffix of it).
inline bool PaddedContains(bool padded, std::string_view haystack, std::string_view needle) {
  return padded ? padded_text_contains(haystack, needle) : Contains(haystack, needle);
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_bytes(text.data(), prefix.data(), prefix.size());
}

inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         same_bytes(text.data() + text.size() - suffix.size(), suffix.data(), suffix.size());
}

// Steps 5 and 6: the domain lists (steps 1 to 4 are mask_admits_request()),
// for a filter that has options (one without has no domain lists).
bool DomainsMatch(const NetworkFilter& filter, const Request& request) {
  if (!request.has_source_host_hashes) return true;
  const std::vector<uint64_t>& sources = request.source_host_hashes;
  // 5. Included domains: the union rejects most sources with one AND.
  if (filter.opt_domains()) {
    const std::vector<uint64_t>& domains = *filter.opt_domains();
    bool found = false;
    for (uint64_t source : sources) {
      if (filter.opt_domains_union() && (source & ~*filter.opt_domains_union())) {
        continue;
      }
      if (std::binary_search(domains.begin(), domains.end(), source)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  // 6. Excluded domains.
  if (filter.opt_not_domains()) {
    const std::vector<uint64_t>& domains = *filter.opt_not_domains();
    for (uint64_t source : sources) {
      if (filter.opt_not_domains_union() &&
          (source & ~*filter.opt_not_domains_union())) {
        continue;
      }
      if (std::binary_search(domains.begin(), domains.end(), source)) {
        return false;
      }
    }
  }
  return true;
}

bool RequestMayContain(const void* request, uint64_t packed_pairs) {
  return static_cast<const Request*>(request)->MayContainPairs(packed_pairs);
}

// `pair_test`: whether the byte-pair set is asked first (a lone text was
// asked already when its list entry was visited, so only alternatives are).
bool PlainPatternMatches(uint32_t m, const Request& request, std::string_view url,
                         std::string_view text, bool pair_test) {
  const bool padded = !(m & mask::kMatchCase);
  const bool left = m & mask::kLeftAnchor;
  const bool right = m & mask::kRightAnchor;
  if (left && right) return same_text(url, text);
  if (left) return StartsWith(url, text);
  if (right) return EndsWith(url, text);
  return (!pair_test || request.MayContain(text)) && PaddedContains(padded, url, text);
}

// The alternatives of a plain pattern that is not host-anchored; with
// `candidates`, only those that passed their byte pairs.
bool AlternativesMatch(uint32_t m, const Request& request, std::string_view url,
                       const CompactTextList& texts,
                       const uint64_t* candidates) {
  if (!candidates) {
    const bool alternatives = texts.size() > 1;
    for (std::string_view text : texts) {
      if (PlainPatternMatches(m, request, url, text, alternatives)) return true;
    }
    return false;
  }
  uint64_t left = *candidates;
  const size_t tested = std::min<size_t>(texts.size(), kLastCandidateBit);
  for (; left & ((uint64_t{1} << kLastCandidateBit) - 1); left &= left - 1) {
    const size_t index = static_cast<size_t>(std::countr_zero(left));
    if (index >= tested) break;
    if (PlainPatternMatches(m, request, url, texts[index], false)) return true;
  }
  if (!(*candidates >> kLastCandidateBit)) return false;
  for (size_t i = kLastCandidateBit; i < texts.size(); ++i) {
    if (PlainPatternMatches(m, request, url, texts[i], true)) return true;
  }
  return false;
}

// hostname_anchor_matches(), inline in the pattern test.
inline bool HostAnchorMatches(std::string_view filter_host, std::string_view request_host,
                              bool wildcard_end) {
  const size_t length = filter_host.size();
  const size_t n = request_host.size();
  // 1. Trivial lengths.
  if (length == 0) return true;
  if (length > n) return false;
  if (length == n) return same_bytes(filter_host.data(), request_host.data(), n);
  // 2. Only the first occurrence counts.
  const size_t i = request_host.find(filter_host);
  if (i == std::string_view::npos) return false;
  const bool starts_with_dot = filter_host.front() == '.';
  const bool ends_with_dot = filter_host.back() == '.';
  // 3. A prefix of the host.
  if (i == 0) {
    return wildcard_end || ends_with_dot || request_host[length] == '.';
  }
  // 4. A suffix of the host.
  if (i == n - length) {
    return starts_with_dot || request_host[i - 1] == '.';
  }
  // 5. Inside the host: both edges at label boundaries.
  const bool right_edge =
      wildcard_end || ends_with_dot || request_host[i + length] == '.';
  const bool left_edge = starts_with_dot || request_host[i - 1] == '.';
  return right_edge && left_edge;
}

// The rest of a host-anchored filter's pattern, once its host matched:
// after the first occurrence of the host name in the URL.
[[gnu::noinline]] bool HostRestMatches(const NetworkFilter& filter, const Request& request,
                                      RegexManager* regexes, std::string_view hostname) {
  const uint32_t m = filter.mask;
  const std::string_view url =
      (m & mask::kMatchCase) ? std::string_view(request.url) : std::string_view(request.url_lower);
  if (m & mask::kPatternWildcard) {
    // After the host name's first occurrence in the URL, or after the
    // host's length when there is none.
    const size_t at = url.find(hostname);
    const size_t offset = at == std::string_view::npos ? std::min(hostname.size(), url.size())
                                                       : at + hostname.size();
    return regexes->Matches(filter, url.substr(offset), request.url_is_ascii,
                            &RequestMayContain, &request);
  }
  const bool left = m & mask::kLeftAnchor;
  const bool right = m & mask::kRightAnchor;
  if (right && !left) {
    for (std::string_view text : filter.filter.texts) {
      if (EndsWith(url, text)) return true;
    }
    return false;
  }
  const size_t at = url.find(hostname);
  const std::string_view rest =
      at == std::string_view::npos ? std::string_view() : url.substr(at + hostname.size());
  const bool padded = !(m & mask::kMatchCase);
  for (std::string_view text : filter.filter.texts) {
    bool ok;
    if (left && right) {
      ok = same_text(rest, text);
    } else if (left) {
      ok = StartsWith(rest, text);
    } else {
      ok = request.MayContain(text) && PaddedContains(padded, rest, text);
    }
    if (ok) return true;
  }
  return false;
}

// PatternMatches() for a host-anchored filter: first the host, then the
// rest of the pattern. The common "||host^" filter, a host and nothing
// more, is answered here without the rest's frame.
bool HostAnchoredMatches(const NetworkFilter& filter, const Request& request,
                         RegexManager* regexes) {
  const uint32_t m = filter.mask;
  const std::string_view hostname =
      filter.hostname ? std::string_view(*filter.hostname) : std::string_view();
  if (!HostAnchorMatches(hostname, request.host, m & mask::kHostnameWildcard)) return false;
  if ((m & mask::kPatternWildcard) || filter.filter.kind != FilterPattern::Kind::kEmpty) {
    return HostRestMatches(filter, request, regexes, hostname);
  }
  // A host of the same length matched whole already.
  if ((m & (mask::kLeftAnchor | mask::kRightAnchor)) == mask::kRightAnchor &&
      hostname.size() != request.host.size()) {
    return EndsWith(request.host, hostname);
  }
  return true;
}

// PatternMatches() for a filter that is not host-anchored.
bool UnanchoredMatches(const NetworkFilter& filter, const Request& request,
                       RegexManager* regexes, const uint64_t* candidates) {
  const uint32_t m = filter.mask;
  const std::string_view url =
      (m & mask::kMatchCase) ? std::string_view(request.url)
                             : std::string_view(request.url_lower);
  const bool expression = m & (mask::kPatternWildcard | mask::kFullRegex);

  if (expression) {
    return regexes->Matches(filter, url, request.url_is_ascii, &RequestMayContain, &request);
  }
  if (filter.filter.kind == FilterPattern::Kind::kEmpty) return true;
  return AlternativesMatch(m, request, url, filter.filter.texts, candidates);
}

// The pattern, once the domain lists passed: each kind of filter goes
// straight to its own test.
inline bool PatternMatches(const NetworkFilter& filter, const Request& request,
                           RegexManager* regexes, const uint64_t* candidates) {
  return (filter.mask & mask::kHostnameAnchor)
             ? HostAnchoredMatches(filter, request, regexes)
             : UnanchoredMatches(filter, request, regexes, candidates);
}

}  // namespace

bool padded_text_contains(std::string_view text, std::string_view needle) {
  const size_t n = needle.size();
  if (n == 0) return true;
  if (text.size() < n) return false;
  const size_t last_start = text.size() - n;  // the last place the needle may start
#if defined(__SSE2__)
  // Sixteen places at a time: those where the needle's first and last bytes
  // both match are compared whole. The loads reach at most 15 bytes past
  // the text, inside its padding; places past `last_start` are dropped.
  const char* const at = text.data();
  const __m128i first = _mm_set1_epi8(needle.front());
  const __m128i last = _mm_set1_epi8(needle.back());
  const auto places_from = [&](size_t block) {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + block));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + block + n - 1));
    return static_cast<uint32_t>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
  };
  const auto found_among = [&](size_t block, uint32_t places) {
    for (; places; places &= places - 1) {
      const size_t place = block + static_cast<size_t>(std::countr_zero(places));
      if (n <= 2 || same_bytes(at + place + 1, needle.data() + 1, n - 2)) return true;
    }
    return false;
  };
  size_t block = 0;
  for (; block + 15 <= last_start; block += 16) {
    if (found_among(block, places_from(block))) return true;
  }
  return block <= last_start &&
         found_among(block, places_from(block) & ((2u << (last_start - block)) - 1));
#else
  return Contains(text, needle);
#endif
}

bool hostname_anchor_matches(std::string_view filter_host,
                             std::string_view request_host, bool wildcard_end) {
  return HostAnchorMatches(filter_host, request_host, wildcard_end);
}

bool network_filter_matches_admitted(const NetworkFilter& filter, const Request& request,
                                     RegexManager* regexes) {
  return (!filter.has_options() || DomainsMatch(filter, request)) &&
         PatternMatches(filter, request, regexes, nullptr);
}

bool network_filter_matches_admitted_among(const NetworkFilter& filter, const Request& request,
                                           RegexManager* regexes, uint64_t candidates) {
  return (!filter.has_options() || DomainsMatch(filter, request)) &&
         PatternMatches(filter, request, regexes, &candidates);
}

bool network_filter_matches(const NetworkFilter& filter, const Request& request,
                            RegexManager* regexes) {
  return mask_admits_request(filter.mask, request) &&
         network_filter_matches_admitted(filter, request, regexes);
}

}  // namespace adblock
