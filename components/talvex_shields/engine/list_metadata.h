// The header block of a filter list: title, home page, expiry and redirect,
// read from its opening "! Key: value" comment lines.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_LIST_METADATA_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_LIST_METADATA_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace adblock {

// How long a downloaded copy of a list stays fresh.
struct ExpiresInterval {
  enum class Unit : uint8_t { kDays, kHours };
  Unit unit = Unit::kDays;
  uint16_t amount = 0;  // 1..14 days or 1..336 hours

  uint32_t hours() const { return unit == Unit::kDays ? amount * 24u : amount; }
  bool operator==(const ExpiresInterval&) const = default;
};

struct ListMetadata {
  std::optional<std::string> homepage;
  std::optional<std::string> title;
  std::optional<std::string> redirect;
  std::optional<ExpiresInterval> expires;
};

// Reads the header block within the first 1024 bytes of `text` (cut back to
// a character boundary): "[" lines are skipped, "!" lines are read, and
// the first other (or empty) line ends the block. Never fails.
ListMetadata read_list_metadata(std::string_view text);

// Reads one "! Key: value" line into `metadata`; the first valid line of
// each key wins. Other lines change nothing.
void read_metadata_line(std::string_view line, ListMetadata* metadata);

// "4 days", "12 hours", ... ; nothing for an invalid value.
std::optional<ExpiresInterval> parse_expires(std::string_view value);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_LIST_METADATA_H_
