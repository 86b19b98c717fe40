/*
 * Builds the filter records that lists share and computes the hashes that identify them.
 * make_filter_arena gathers a batch of filters and their texts into one allocation owner, after
 * which the filters are reached only through the returned pointer. network_filter_identity reduces
 * a filter to its parsed fields and passes them to filter_identity_hash, which folds them in a
 * fixed order. The two list helpers at the end prepare hash lists from host names and raw hashes.
 */
#include "components/talvex_shields/engine/network_filter.h"

#include <algorithm>

#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {

FilterPattern FilterPattern::Simple(std::string text) {
  FilterPattern pattern;
  pattern.kind = Kind::kSimple;
  pattern.texts = CompactTextList{std::string_view(text)};
  return pattern;
}

FilterPattern FilterPattern::AnyOf(std::vector<std::string> texts) {
  FilterPattern pattern;
  pattern.kind = Kind::kAnyOf;
  pattern.texts = texts;
  return pattern;
}

static_assert(sizeof(NetworkFilter) == 40, "a field grew the record or its padding");

std::shared_ptr<std::vector<NetworkFilter>> make_filter_arena(std::vector<NetworkFilter> filters) {
  struct Arena {
    explicit Arena(size_t text_bytes) : texts(text_bytes) {}
    // Declared first, so it outlives the filters that borrow from it.
    CompactTextPool texts;
    std::vector<NetworkFilter> filters;
  };
  // The pool's size is fixed at construction, so every text is measured first, while the filters
  // are still in the argument.
  size_t text_bytes = 0;
  for (const NetworkFilter& filter : filters) {
    text_bytes += CompactTextPool::SizeFor(filter.hostname) +
                  CompactTextPool::SizeFor(filter.filter.texts);
  }
  auto arena = std::make_shared<Arena>(text_bytes);
  arena->filters = std::move(filters);
  arena->filters.shrink_to_fit();
  // Texts are adopted only once the records sit in their final storage, because shrink_to_fit may
  // move them.
  for (NetworkFilter& filter : arena->filters) {
    arena->texts.Adopt(&filter.hostname);
    arena->texts.Adopt(&filter.filter.texts);
  }
  // This aliasing pointer exposes the vector but owns the whole Arena, so the text pool lives as
  // long as any list holds the filters.
  return std::shared_ptr<std::vector<NetworkFilter>>(arena, &arena->filters);
}

namespace {

inline uint64_t MixText(uint64_t h, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    h = (h * 33) ^ static_cast<uint64_t>(decode_utf8(text, &i));
  }
  return h;
}

}  // namespace

// Each step multiplies by 33 and xors, so order counts: with mask 1 the first step gives 5408 * 33
// = 178464, then 178465. Domain lists must arrive sorted, or equal sets would hash differently.
uint64_t filter_identity_hash(std::optional<std::string_view> modifier_value,
                              uint32_t mask,
                              std::optional<std::string_view> pattern,
                              std::optional<std::string_view> hostname,
                              const BoxedOptional<std::vector<uint64_t>>& domains,
                              const BoxedOptional<std::vector<uint64_t>>& not_domains) {
  uint64_t h = 5408;
  h = (h * 33) ^ static_cast<uint64_t>(mask);
  if (modifier_value) h = MixText(h, *modifier_value);
  if (domains) {
    for (uint64_t d : *domains) h = (h * 33) ^ d;
  }
  if (not_domains) {
    for (uint64_t d : *not_domains) h = (h * 33) ^ d;
  }
  if (pattern) h = MixText(h, *pattern);
  if (hostname) h = MixText(h, *hostname);
  return h;
}

uint64_t network_filter_identity(const NetworkFilter& filter, uint32_t mask) {
  // Declared outside the switch because pattern is a view into it and is read after the switch
  // ends.
  std::optional<std::string> joined;
  std::optional<std::string_view> pattern;
  switch (filter.filter.kind) {
    case FilterPattern::Kind::kEmpty:
      break;
    case FilterPattern::Kind::kSimple:
      pattern = filter.filter.texts.front();
      break;
    case FilterPattern::Kind::kAnyOf: {
      joined.emplace();
      for (size_t i = 0; i < filter.filter.texts.size(); ++i) {
        if (i) joined->push_back('|');
        joined->append(filter.filter.texts[i]);
      }
      pattern = *joined;
      break;
    }
  }
  std::optional<std::string_view> modifier_value;
  if (filter.modifier_value()) modifier_value = *filter.modifier_value();
  std::optional<std::string_view> hostname;
  if (filter.hostname) hostname = *filter.hostname;
  return filter_identity_hash(modifier_value, mask, pattern, hostname, filter.opt_domains(),
                              filter.opt_not_domains());
}

NetworkFilter network_filter_copy(const NetworkFilter& filter) {
  return filter;
}

std::string network_filter_debug_fmt(const NetworkFilter& filter) {
  return filter.raw_line() ? *filter.raw_line() : std::string("NetworkFilter");
}

std::optional<std::vector<uint64_t>> sorted_hash_list(std::vector<uint64_t> hashes) {
  if (hashes.empty()) return std::nullopt;
  std::stable_sort(hashes.begin(), hashes.end());
  return hashes;
}

std::vector<uint64_t> hostname_suffix_hashes(std::string_view text, size_t end,
                                             size_t start) {
  std::vector<uint64_t> hashes;
  if (end == 0) return hashes;
  end = std::min(end, text.size());
  // Each search looks only before p, so the suffixes grow leftwards. For "a.b.example.com" with
  // end 15 and start 4, the dots at 3 and 1 give "example.com" and "b.example.com", then the whole
  // text is added last. With start 0 only the whole text is hashed.
  size_t p = std::min(start, end);
  while (true) {
    const size_t dot = text.substr(0, p).rfind('.');
    if (dot == std::string_view::npos) break;
    hashes.push_back(seahash(text.substr(dot + 1, end - dot - 1)));
    p = dot;
  }
  hashes.push_back(seahash(text.substr(0, end)));
  return hashes;
}

}  // namespace adblock
