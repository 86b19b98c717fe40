// CSS colours as computed style gives them: a colour value of a
// declaration (a named colour, transparent, #rgb / #rgba / #rrggbb /
// #rrggbbaa, rgb()/rgba() and hsl()/hsla() in their comma and space
// forms) parsed to 8-bit channels, and written back as "rgb(r, g, b)" or,
// when not opaque, "rgba(r, g, b, a)". currentcolor and the system
// colours are the caller's to resolve.
#ifndef RENDERER_DOM_CSS_COLOR_H_
#define RENDERER_DOM_CSS_COLOR_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dom {

struct CssColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;

  bool operator==(const CssColor&) const = default;
};

// Nothing for text that is no colour (currentcolor included).
std::optional<CssColor> ParseCssColor(std::string_view text);
std::string SerializeCssColor(const CssColor& color);

// Whether `property` (a CSS name) takes a colour.
bool IsColorProperty(std::string_view property);
// A colour value as a declaration reads back (el.style.color): keywords
// (named colours, transparent, currentcolor) in lower case, other colours
// as SerializeCssColor() writes them; nothing for text that is no colour.
std::optional<std::string> SpecifiedColorText(std::string_view value);

}  // namespace dom

#endif  // RENDERER_DOM_CSS_COLOR_H_
