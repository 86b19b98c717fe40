// Feeds arbitrary bytes to the line parsers, the way a filter list's lines
// reach them: whole lists through parse_filters (adblock and hosts syntax)
// and single lines through parse_network_filter.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/talvex_shields/engine/filter_list_parser.h"
#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/unicode_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Callers refuse text that is not UTF-8 before parsing.
  if (adblock::validate_utf8(text)) return 0;
  (void)adblock::parse_network_filter(text, adblock::LineRetention::kKeep);
  for (uint8_t syntax : {0, 1}) {
    adblock::FilterCollection collection;
    adblock::ParseStats stats;
    adblock::LineParseOptions options;
    options.list_syntax = syntax;
    adblock::parse_filters(&collection, text, options, &stats);
  }
  return 0;
}
