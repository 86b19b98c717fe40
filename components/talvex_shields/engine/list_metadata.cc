/*
 * Reads the metadata block at the top of a filter list into a ListMetadata. read_list_metadata()
 * limits the text to a short header and passes its "!" lines to read_metadata_line(), which fills
 * fields that are still unset. Expiry values go through parse_expires(), which yields nothing for
 * a malformed or out-of-range interval.
 */
#include "components/talvex_shields/engine/list_metadata.h"

#include <charconv>

#include "components/talvex_shields/engine/line_iterator.h"

namespace adblock {
namespace {

// The whole text must be a number that fits T: "5x" fails the end check, and "300" as uint8_t is
// an error rather than a wrapped 44.
template <typename T>
std::optional<T> ParseUnsigned(std::string_view text) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ExpiresInterval> parse_expires(std::string_view value) {
  // 1. Amount and unit are the first two pieces between single spaces.
  const size_t space = value.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view amount = value.substr(0, space);
  std::string_view unit = value.substr(space + 1);
  // Text after the unit is ignored, so "4 days (note)" gives 4 days, while two spaces after the
  // amount leave an empty unit and no result.
  unit = unit.substr(0, unit.find(' '));
  // 2. A leading "+" gives nothing.
  if (!amount.empty() && amount.front() == '+') return std::nullopt;
  if (unit == "day" || unit == "days") {
    const auto days = ParseUnsigned<uint8_t>(amount);
    if (!days || *days == 0 || *days > 14) return std::nullopt;
    return ExpiresInterval{ExpiresInterval::Unit::kDays, *days};
  }
  if (unit == "hour" || unit == "hours") {
    // The hour limit equals the day limit, 14 * 24 = 336, which needs more than 8 bits.
    const auto hours = ParseUnsigned<uint16_t>(amount);
    if (!hours || *hours == 0 || *hours > 336) return std::nullopt;
    return ExpiresInterval{ExpiresInterval::Unit::kHours, *hours};
  }
  return std::nullopt;
}

void read_metadata_line(std::string_view line, ListMetadata* metadata) {
  // 1. "! " opens a metadata line.
  if (line.size() < 2 || line[0] != '!' || line[1] != ' ') return;
  const std::string_view rest = line.substr(2);
  // 2./3. Key before the first ": ", value after it.
  const size_t separator = rest.find(": ");
  if (separator == std::string_view::npos) return;
  const std::string_view key = rest.substr(0, separator);
  const std::string_view value = rest.substr(separator + 2);
  // 4./5. Known keys; the first valid value wins.
  if (key == "Title") {
    if (!metadata->title) metadata->title = std::string(value);
  } else if (key == "Homepage") {
    if (!metadata->homepage) metadata->homepage = std::string(value);
  } else if (key == "Redirect") {
    if (!metadata->redirect) metadata->redirect = std::string(value);
  } else if (key == "Expires") {
    // An invalid value leaves the field unset, so a later valid Expires line can still fill it.
    if (!metadata->expires) metadata->expires = parse_expires(value);
  }
}

ListMetadata read_list_metadata(std::string_view text) {
  ListMetadata metadata;
  // 1. The first 1024 bytes, cut back to a character boundary.
  constexpr size_t kHeaderBytes = 1024;
  if (text.size() > kHeaderBytes) {
    // text[cut] is the first byte dropped; while it is a continuation byte the cut moves back. A
    // three-byte character starting at 1023 is dropped whole.
    size_t cut = kHeaderBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut);
  }
  // 2.-5. Line by line until the block ends.
  LineIterator lines(text);
  while (auto line = lines.next()) {
    // This test must come first, because front() needs a non-empty line.
    if (line->empty()) break;
    if (line->front() == '[') continue;
    if (line->front() != '!') break;
    read_metadata_line(*line, &metadata);
  }
  return metadata;
}

}  // namespace adblock
