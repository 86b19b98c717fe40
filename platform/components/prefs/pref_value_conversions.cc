/*
 * Stores times and deltas as decimal microsecond strings and reads them back. Both readers go
 * through ValueToInt64, so they refuse the same inputs. Text is used because present-day times are
 * about 1.3e16 microseconds, above 2^53 (about 9.0e15), where a double stops holding every
 * integer.
 */
#include "components/prefs/pref_value_conversions.h"

#include <cstdint>

#include "base/strings/string_number_conversions.h"

namespace prefs {
namespace {

// Null for a value that is not a string, and for text that is not wholly a 64-bit decimal integer:
// "1500000" gives 1500000, "12x" gives null.
std::optional<int64_t> ValueToInt64(const base::Value& value) {
  const std::string* text = value.GetIfString();
  int64_t number = 0;
  if (!text || !base::StringToInt64(*text, &number)) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

base::Value TimeToValue(base::Time time) {
  return base::Value(
      base::NumberToString(time.ToDeltaSinceWindowsEpoch().InMicroseconds()));
}

std::optional<base::Time> ValueToTime(const base::Value& value) {
  std::optional<int64_t> micros = ValueToInt64(value);
  if (!micros) {
    return std::nullopt;
  }
  return base::Time::FromDeltaSinceWindowsEpoch(base::Microseconds(*micros));
}

// A delta of 1.5 seconds becomes "1500000"; any part finer than a microsecond is not kept.
base::Value TimeDeltaToValue(base::TimeDelta delta) {
  return base::Value(base::NumberToString(delta.InMicroseconds()));
}

std::optional<base::TimeDelta> ValueToTimeDelta(const base::Value& value) {
  std::optional<int64_t> micros = ValueToInt64(value);
  if (!micros) {
    return std::nullopt;
  }
  return base::Microseconds(*micros);
}

}  // namespace prefs
