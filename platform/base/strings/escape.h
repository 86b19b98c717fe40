// Percent-unescaping of URL components, with rules for which escapes may be
// decoded, and the escaping of text for HTML. Escapes that would yield control characters, or invisible or
// direction-changing characters that can make a URL look like another, are
// never decoded.
#ifndef BASE_STRINGS_ESCAPE_H_
#define BASE_STRINGS_ESCAPE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

class UnescapeRule {
 public:
  using Type = uint32_t;
  enum : Type {
    // Printable characters that have no meaning in a URL.
    NORMAL = 0,
    SPACES = 1 << 0,
    // "/" and "\".
    PATH_SEPARATORS = 1 << 1,
    // Characters with a meaning in URLs, such as "%", "&", "#", "?", "=".
    URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS = 1 << 2,
    // "+" becomes a space (as in form-encoded query values).
    REPLACE_PLUS_WITH_SPACE = 1 << 3,
  };
};

// Decodes "%XY" escapes of `escaped_text` as `rules` allow. Every other byte
// (and every "%" not followed by two hex digits) is copied as it is.
std::string UnescapeURLComponent(std::string_view escaped_text, UnescapeRule::Type rules);

// `text` safe inside HTML text and quoted attributes: "<", ">", "&", '"'
// and "'" become character references.
std::string EscapeForHTML(std::string_view text);

}  // namespace base

#endif  // BASE_STRINGS_ESCAPE_H_
