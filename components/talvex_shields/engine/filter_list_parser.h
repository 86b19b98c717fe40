// parse_filters: a whole filter list (or hosts file) in text form becomes
// the network filters of a FilterCollection and, through the cosmetic hook,
// its cosmetic filters, with the list's header metadata.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_FILTER_LIST_PARSER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_FILTER_LIST_PARSER_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "components/talvex_shields/engine/cosmetic_filter_sink.h"
#include "components/talvex_shields/engine/list_metadata.h"
#include "components/talvex_shields/engine/network_filter.h"
#include "components/talvex_shields/engine/network_filter_parser.h"

namespace adblock {

enum class ListSyntax : uint8_t { kAdblock = 0, kHosts = 1 };
enum class WantedKinds : uint8_t { kBoth = 0, kNetworkOnly = 1, kCosmeticOnly = 2 };

struct LineParseOptions {
  // Only the lowest bit is read: odd means hosts-file syntax.
  uint8_t list_syntax = 0;
  // 0 both, 1 network only, anything else cosmetic only.
  uint8_t wanted_kinds = 0;
  // Copied into every cosmetic filter of the list.
  uint8_t scriptlet_permission = 0;
};

// Why lines yielded no filter, counted by kind (one parse or many).
struct ParseStats {
  size_t lines = 0;
  size_t network_filters = 0;
  size_t cosmetic_filters = 0;
  size_t comments = 0;      // comments, headers and blank lines
  size_t html_filters = 0;  // "$$" lines, not supported
  size_t unwanted = 0;      // lines of a kind the options leave out
  size_t cosmetic_refused = 0;
  size_t cosmetic_without_module = 0;
  size_t hosts_refused = 0;  // hosts-file lines that name no usable host
  std::array<size_t, kNetworkLineErrorCount> network_refused{};

  size_t network_refused_total() const;
};

struct FilterCollection {
  std::vector<NetworkFilter> network_filters;
  // Receives the cosmetic lines; null drops them (counted).
  std::unique_ptr<CosmeticFilterSink> cosmetic;
  bool debug = false;
};

// Parses every line of `text` (valid UTF-8) and appends the filters to
// `collection` in list order. Every line, wherever it stands, is also read
// for metadata. Never fails; unusable lines are dropped and, when `stats`
// is given, counted there.
ListMetadata parse_filters(FilterCollection* collection, std::string_view text,
                           LineParseOptions options, ParseStats* stats = nullptr);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_FILTER_LIST_PARSER_H_
