// What an internal page's plain messages may hold, checked by the page's
// renderer before it sends (the page's script gets a TypeError) and again
// by the browser when it receives (a renderer that sends more is
// misbehaving): message names, the paths of the page functions the browser
// calls, and the size and nesting of the values either side hands over.
#ifndef CONTENT_PUBLIC_COMMON_WEB_UI_MESSAGE_LIMITS_H_
#define CONTENT_PUBLIC_COMMON_WEB_UI_MESSAGE_LIMITS_H_

#include <cstddef>
#include <string_view>

#include "base/values.h"

namespace content {

inline constexpr size_t kMaxWebUIMessageNameLength = 256;
// The values of one message: their texts, keys and scalars together.
inline constexpr size_t kMaxWebUIMessageArgumentsBytes = 4 * 1024 * 1024;
// Lists and dictionaries inside the argument list.
inline constexpr size_t kMaxWebUIMessageDepth = 32;

// 1 to kMaxWebUIMessageNameLength characters of [A-Za-z0-9_.:-]
// ("talvex_adblock.getCustomFilters").
bool IsValidWebUIMessageName(std::string_view name);

// Names of script identifiers ([A-Za-z_$][A-Za-z0-9_$]*) joined by single
// dots, at most kMaxWebUIMessageNameLength long ("cr.webUIResponse").
bool IsValidWebUIFunctionPath(std::string_view path);

// Whether `arguments` stays within the size and nesting limits. Stops
// counting as soon as a limit is passed.
bool WebUIMessageArgumentsFit(const base::Value::List& arguments);

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_WEB_UI_MESSAGE_LIMITS_H_
