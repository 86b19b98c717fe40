// One parsed cosmetic filter line: where it applies (sorted hash lists of
// host and entity names), what it selects, and what it does there (hide,
// an action, or a scriptlet injection).
//
// parse_cosmetic_filter is a pure function: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_FILTER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_FILTER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adblock {

enum class CosmeticActionKind : uint8_t {
  kRemove = 0,       // ":remove()"
  kStyle = 1,        // ":style(declarations)"
  kRemoveAttr = 2,   // ":remove-attr(attribute)"
  kRemoveClass = 3,  // ":remove-class(class)"
};

struct CosmeticAction {
  CosmeticActionKind kind = CosmeticActionKind::kRemove;
  std::string argument;  // empty for kRemove

  bool operator==(const CosmeticAction&) const = default;
};

// Bits of CosmeticFilter::mask.
namespace cosmetic_filter_mask {
inline constexpr uint8_t kUnhide = 0x01;        // "#@#" or "#@?#"
inline constexpr uint8_t kScriptInject = 0x02;  // "+js(...)"
inline constexpr uint8_t kNonAscii = 0x04;  // a location or selector non-ASCII
inline constexpr uint8_t kClassKey = 0x08;
inline constexpr uint8_t kIdKey = 0x10;
inline constexpr uint8_t kSimpleKey = 0x20;  // the key is the whole selector
}  // namespace cosmetic_filter_mask

struct CosmeticFilter {
  // Sorted ascending; absent when the line names no location of the kind.
  std::optional<std::vector<uint64_t>> entity_hashes;
  std::optional<std::vector<uint64_t>> negated_entity_hashes;
  std::optional<std::vector<uint64_t>> host_hashes;
  std::optional<std::vector<uint64_t>> negated_host_hashes;
  // The trimmed line, kept only when parsing with the debug flag.
  std::optional<std::string> source_line;
  // The canonical selector, or for a scriptlet rule the "+js(...)" argument
  // text as written.
  std::string selector;
  // The leading class or id name of a "." or "#" selector, escapes resolved.
  std::optional<std::string> selector_key;
  std::optional<CosmeticAction> action;
  uint8_t mask = 0;
  uint8_t scriptlet_permission = 0;

  bool has_location() const {
    return entity_hashes || negated_entity_hashes || host_hashes ||
           negated_host_hashes;
  }
  bool is_unhide() const { return mask & cosmetic_filter_mask::kUnhide; }
  bool is_script_inject() const {
    return mask & cosmetic_filter_mask::kScriptInject;
  }

  bool operator==(const CosmeticFilter&) const = default;
};

// Parses one trimmed cosmetic line (it holds a "#" followed within four
// bytes by a second "#"). Returns nothing when the line is refused.
[[nodiscard]] std::optional<CosmeticFilter> parse_cosmetic_filter(
    std::string_view line, bool debug, uint8_t scriptlet_permission);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_FILTER_H_
