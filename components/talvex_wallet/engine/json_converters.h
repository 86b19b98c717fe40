// Rewrites of 64-bit numbers inside raw JSON texts. Chain nodes put 64-bit
// integers into replies as plain numbers, and some expect them in requests,
// while the platform's value type holds numbers only as 32-bit integers or
// doubles. These converters move the value at a JSON Pointer (RFC 6901)
// between a number and its decimal string, working on the text before it is
// parsed or after it is written.
//
// Every successful rewrite returns the whole document compact, with object
// members in byte order of their keys. A failure (invalid JSON, a path that
// names nothing or null without `optional`, a value of the wrong form, a
// decimal string out of range) is an empty optional. Pure; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_JSON_CONVERTERS_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_JSON_CONVERTERS_H_

#include <optional>
#include <string>
#include <string_view>

namespace talvex_wallet {

// With `optional` set, a missing path or a null value returns `json`
// unchanged, byte for byte.
enum class MissingValue { kFail, kKeepDocument };

// An unsigned 64-bit number at `path` becomes its decimal string.
std::optional<std::string> ConvertUint64ValueToString(std::string_view path,
                                                      std::string_view json,
                                                      MissingValue missing);
// A signed 64-bit number at `path` becomes its decimal string.
std::optional<std::string> ConvertInt64ValueToString(std::string_view path,
                                                     std::string_view json,
                                                     MissingValue missing);
// A decimal string at `path` ("+"? digits) becomes an unsigned number.
std::optional<std::string> ConvertStringToUint64(std::string_view path,
                                                 std::string_view json,
                                                 MissingValue missing);
// A decimal string at `path` ([+-]? digits) becomes a signed number.
std::optional<std::string> ConvertStringToInt64(std::string_view path,
                                                std::string_view json,
                                                MissingValue missing);
// In each element of the array at `array_path`, the unsigned number under
// `key` of the object at `element_path` becomes its decimal string.
std::optional<std::string> ConvertUint64InObjectArrayToString(
    std::string_view array_path, std::string_view element_path,
    std::string_view key, std::string_view json);
// Every number at or below `path` becomes a string.
std::optional<std::string> ConvertAllNumbersToString(std::string_view json,
                                                     std::string_view path);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_JSON_CONVERTERS_H_
