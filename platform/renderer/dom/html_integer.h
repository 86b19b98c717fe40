// HTML's rules for parsing integers, which every attribute that holds one
// follows (tabindex, the reflected longs, colSpan and its kind): ASCII
// white space, an optional sign, then the digits up to the first other
// character.
//
// A pure function; any thread.
#ifndef RENDERER_DOM_HTML_INTEGER_H_
#define RENDERER_DOM_HTML_INTEGER_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace dom {

// The integer `text` starts with; none when no digit follows the white
// space and sign, or when the value leaves the range of a long (as a
// reflected long then takes its default).
[[nodiscard]] std::optional<int32_t> ParseHtmlInteger(std::string_view text);

}  // namespace dom

#endif  // RENDERER_DOM_HTML_INTEGER_H_
