// Conversions between base::Value and types JSON has no form for. 64-bit
// numbers are stored as decimal strings (JSON numbers lose precision past
// 2^53); times as microseconds since 1601-01-01 UTC, durations as
// microseconds. The readers return nullopt for a value of the wrong form.
#ifndef BASE_JSON_VALUES_UTIL_H_
#define BASE_JSON_VALUES_UTIL_H_

#include <cstdint>
#include <optional>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "base/values.h"

namespace base {

Value Int64ToValue(int64_t integer);
std::optional<int64_t> ValueToInt64(const Value* value);
std::optional<int64_t> ValueToInt64(const Value& value);

Value TimeDeltaToValue(TimeDelta time_delta);
std::optional<TimeDelta> ValueToTimeDelta(const Value* value);
std::optional<TimeDelta> ValueToTimeDelta(const Value& value);

Value TimeToValue(Time time);
std::optional<Time> ValueToTime(const Value* value);
std::optional<Time> ValueToTime(const Value& value);

Value FilePathToValue(FilePath file_path);
std::optional<FilePath> ValueToFilePath(const Value* value);
std::optional<FilePath> ValueToFilePath(const Value& value);

Value UnguessableTokenToValue(UnguessableToken token);
std::optional<UnguessableToken> ValueToUnguessableToken(const Value* value);
std::optional<UnguessableToken> ValueToUnguessableToken(const Value& value);

}  // namespace base

#endif  // BASE_JSON_VALUES_UTIL_H_
