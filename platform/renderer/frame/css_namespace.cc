#include "renderer/frame/css_namespace.h"

#include "renderer/bindings/generated_glue.h"
#include "renderer/dom/css_supports.h"

namespace content {

bool CssSupports(JSContext*, JS::CallArgs& args, const std::string& first,
                 const std::optional<std::string>& value) {
  if (args.length() < 2) {
    args.rval().setBoolean(dom::SupportsConditionText(first));
    return true;
  }
  // The property as written: it is not trimmed, and a non-custom one is
  // ASCII case-insensitive.
  args.rval().setBoolean(dom::SupportsDeclaration(first, value ? *value : "undefined"));
  return true;
}

bool CssEscape(JSContext* cx, JS::CallArgs& args, const std::string& ident) {
  return script::ReturnString(cx, args, EscapeCssIdentifier(ident));
}

std::string EscapeCssIdentifier(std::string_view ident) {
  constexpr char kHex[] = "0123456789abcdef";
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string out;
  // Byte by byte: the bytes of a character past U+007F are kept, as the
  // character is.
  for (size_t i = 0; i < ident.size(); ++i) {
    const auto c = static_cast<unsigned char>(ident[i]);
    if (c == 0) {
      out += "\xEF\xBF\xBD";
    } else if ((c >= 0x01 && c <= 0x1f) || c == 0x7f || (i == 0 && is_digit(ident[i])) ||
               (i == 1 && is_digit(ident[i]) && ident[0] == '-')) {
      // A code point as hex digits and a space.
      out += '\\';
      if (c >= 0x10) {
        out += kHex[c >> 4];
      }
      out += kHex[c & 15];
      out += ' ';
    } else if (i == 0 && c == '-' && ident.size() == 1) {
      out += "\\-";
    } else if (c >= 0x80 || c == '-' || c == '_' || is_digit(ident[i]) ||
               (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      out += ident[i];
    } else {
      out += '\\';
      out += ident[i];
    }
  }
  return out;
}

}  // namespace content
