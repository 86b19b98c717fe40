/*
 * Stores 64-bit integers, times, durations, paths and tokens as string Values and reads them back.
 * Times build on durations and durations on integers, so one text form and one parser serve all
 * three, and a nullopt from the parser passes up unchanged. The pointer overloads turn null into
 * nullopt and otherwise defer to the reference overloads.
 */
#include "base/json/values_util.h"

#include "base/strings/string_number_conversions.h"

namespace base {

Value Int64ToValue(int64_t integer) { return Value(NumberToString(integer)); }

std::optional<int64_t> ValueToInt64(const Value* value) {
  return value ? ValueToInt64(*value) : std::nullopt;
}

std::optional<int64_t> ValueToInt64(const Value& value) {
  const std::string* text = value.GetIfString();
  int64_t integer;
  // The order matters: integer is uninitialized and may be read only after StringToInt64 has
  // succeeded. A numeric Value has no string and is refused, even if it would fit.
  if (!text || !StringToInt64(*text, &integer)) return std::nullopt;
  return integer;
}

Value TimeDeltaToValue(TimeDelta time_delta) {
  // Whole microseconds are kept, so three minutes are stored as "180000000".
  return Int64ToValue(time_delta.InMicroseconds());
}

std::optional<TimeDelta> ValueToTimeDelta(const Value* value) {
  return value ? ValueToTimeDelta(*value) : std::nullopt;
}

std::optional<TimeDelta> ValueToTimeDelta(const Value& value) {
  std::optional<int64_t> integer = ValueToInt64(value);
  if (!integer) return std::nullopt;
  return Microseconds(*integer);
}

Value TimeToValue(Time time) {
  // The Unix epoch, for example, is stored as "11644473600000000".
  return TimeDeltaToValue(time.ToDeltaSinceWindowsEpoch());
}

std::optional<Time> ValueToTime(const Value* value) {
  return value ? ValueToTime(*value) : std::nullopt;
}

std::optional<Time> ValueToTime(const Value& value) {
  std::optional<TimeDelta> delta = ValueToTimeDelta(value);
  if (!delta) return std::nullopt;
  return Time::FromDeltaSinceWindowsEpoch(*delta);
}

Value FilePathToValue(FilePath file_path) {
  return Value(file_path.AsUTF8Unsafe());
}

std::optional<FilePath> ValueToFilePath(const Value* value) {
  return value ? ValueToFilePath(*value) : std::nullopt;
}

std::optional<FilePath> ValueToFilePath(const Value& value) {
  const std::string* text = value.GetIfString();
  // Only the type is checked here; any string is handed on as a path.
  if (!text) return std::nullopt;
  return FilePath::FromUTF8Unsafe(*text);
}

Value UnguessableTokenToValue(UnguessableToken token) {
  return Value(token.ToString());
}

std::optional<UnguessableToken> ValueToUnguessableToken(const Value* value) {
  return value ? ValueToUnguessableToken(*value) : std::nullopt;
}

std::optional<UnguessableToken> ValueToUnguessableToken(const Value& value) {
  const std::string* text = value.GetIfString();
  if (!text) return std::nullopt;
  return UnguessableToken::DeserializeFromString(*text);
}

}  // namespace base
