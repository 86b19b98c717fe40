/*
 * Converts CSS colour text to 8-bit channels and back. ParseCssColor() trims and lowercases its
 * input once, then picks a path by the text's shape: a keyword, a "#" form, or a function call;
 * the helpers depend on that lowercasing. For rgb() and hsl(), FunctionArguments() first reduces
 * both argument syntaxes to three or four strings, which RgbOf() or HslOf() turn into channels
 * before WithAlpha() applies the optional fourth. A failed step yields an empty optional that is
 * passed straight up. Calls share nothing but constant tables.
 */
#include "renderer/dom/css_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace dom {
namespace {

// One row of the keyword table; it has no alpha, so NamedColorOf() supplies 255.
struct NamedColor {
  std::string_view name;
  // Packed as 0xRRGGBB, with red in the highest of the three bytes.
  uint32_t rgb;
};

// Sorted by name.
constexpr NamedColor kNamedColors[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

// Binary search, so it depends on the table staying in name order: a row added out of place could
// make itself or other names unfindable. The match is exact, so the caller must pass trimmed,
// lower-case text.
std::optional<CssColor> NamedColorOf(std::string_view lowered) {
  auto it = std::lower_bound(std::begin(kNamedColors), std::end(kNamedColors), lowered,
                             [](const NamedColor& color, std::string_view name) {
                               return color.name < name;
                             });
  // lower_bound() gives the first name not less than the key, which need not be equal: "bluf"
  // lands on "brown". Hence the comparison, after the end check that makes reading the row valid.
  if (it == std::end(kNamedColors) || it->name != lowered) {
    return std::nullopt;
  }
  // Each cast keeps only the low byte of the shifted value: "tan", 0xd2b48c, gives 0xd2 = 210,
  // 0xb4 = 180 and 0x8c = 140.
  return CssColor{static_cast<uint8_t>(it->rgb >> 16), static_cast<uint8_t>(it->rgb >> 8),
                  static_cast<uint8_t>(it->rgb), 255};
}

// Accepts lower-case digits only and gives -1 for other characters, 'A' to 'F' included, so the
// text has to be lowercased beforehand.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// Takes the digits after the "#". They are decoded first and the form is chosen from their count
// afterwards, so one bad character rejects the whole text whatever its length.
std::optional<CssColor> HexColorOf(std::string_view digits) {
  std::vector<int> values;
  for (char c : digits) {
    const int value = HexDigit(c);
    if (value < 0) {
      return std::nullopt;
    }
    values.push_back(value);
  }
  // A short-form digit stands for itself doubled, which is a multiplication by 17: "a" is 10 and
  // gives 170, the same as "aa" (10 * 16 + 10). The index counts channels, not digits, so the long
  // form reads digits 2 * index and 2 * index + 1.
  auto channel = [&](size_t index, bool short_form) {
    return static_cast<uint8_t>(short_form ? values[index] * 17
                                           : values[2 * index] * 16 + values[2 * index + 1]);
  };
  // The fourth channel is read only when its digits exist; otherwise the colour is opaque. Counts
  // such as 0, 5 or 7 fall to the default and give nothing.
  switch (values.size()) {
    case 3:
    case 4:
      return CssColor{channel(0, true), channel(1, true), channel(2, true),
                      values.size() == 4 ? channel(3, true) : uint8_t{255}};
    case 6:
    case 8:
      return CssColor{channel(0, false), channel(1, false), channel(2, false),
                      values.size() == 8 ? channel(3, false) : uint8_t{255}};
    default:
      return std::nullopt;
  }
}

// Clamping comes before the cast because converting an out-of-range number to uint8_t would wrap:
// 300 would become 44 instead of 255. Halves round up, so 127.5 gives 128.
uint8_t ToByte(double value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// A number, or a percentage when `percent` is set; nothing for other text.
std::optional<double> NumberOf(std::string_view text, bool* percent) {
  *percent = text.ends_with('%');
  // The value comes back unscaled: "50%" gives 50 with *percent set, and the caller decides what
  // it is a percentage of.
  if (*percent) {
    text.remove_suffix(1);
  }
  double value = 0;
  // A lone "%" leaves empty text here and is refused. Callers can count on a finite value.
  if (text.empty() || !base::StringToDouble(text, &value) || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// An alpha value: a number (0 to 1) or a percentage.
std::optional<uint8_t> AlphaOf(std::string_view text) {
  bool percent = false;
  std::optional<double> value = NumberOf(text, &percent);
  if (!value) {
    return std::nullopt;
  }
  // Out-of-range alphas are clamped, not refused: "150%" and "2" both give 255. "50%" and "0.5"
  // both become 127.5 and so 128.
  return ToByte(std::clamp(percent ? *value / 100 : *value, 0.0, 1.0) * 255);
}

// `color` with the alpha of a fourth argument, if any; nothing when that
// is no alpha value.
std::optional<CssColor> WithAlpha(const std::vector<std::string>& parts, CssColor color) {
  // With three parts the colour keeps the alpha it came with, which both callers leave at 255.
  if (parts.size() == 4) {
    std::optional<uint8_t> alpha = AlphaOf(parts[3]);
    if (!alpha) {
      return std::nullopt;
    }
    color.alpha = *alpha;
  }
  return color;
}

// An angle in degrees (a bare number is degrees).
std::optional<double> HueOf(std::string_view text) {
  constexpr std::pair<std::string_view, double> kUnits[] = {
      {"deg", 1}, {"grad", 0.9}, {"rad", 180 / 3.14159265358979323846}, {"turn", 360}};
  double scale = 1;
  // The first matching suffix wins, so "grad" must stay ahead of "rad", which is also a suffix of
  // it. "100grad" gives 100 * 0.9 = 90 degrees; in the other order, "100g" would be left and fail
  // to parse.
  for (const auto& [unit, factor] : kUnits) {
    if (text.ends_with(unit)) {
      text.remove_suffix(unit.size());
      scale = factor;
      break;
    }
  }
  double value = 0;
  if (text.empty() || !base::StringToDouble(text, &value) || !std::isfinite(value)) {
    return std::nullopt;
  }
  // The angle isn't reduced to one turn here: "-90deg" gives -90, and HslOf() does the wrapping.
  return value * scale;
}

// The arguments of "name(...)": comma-separated, or space-separated with
// the alpha after a slash. Nothing for a malformed list.
std::optional<std::vector<std::string>> FunctionArguments(std::string_view inside) {
  std::vector<std::string> parts;
  // A single comma selects the comma syntax for the whole list. Empty pieces are kept there so
  // that the check at the end can refuse "1,,3"; in the space syntax they are dropped, since a run
  // of spaces is one separator.
  if (inside.find(',') != std::string_view::npos) {
    parts = base::SplitString(inside, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL);
  } else {
    std::string spaced(inside);
    const size_t slash = spaced.find('/');
    if (slash != std::string::npos) {
      // Replacing the slash with a space lets one split handle "1 2 3/0.5" and "1 2 3 / 0.5"
      // alike, both giving four parts. The position found earlier is kept, as it still tells
      // whether there was a slash.
      spaced.replace(slash, 1, " ");
      if (spaced.find('/') != std::string::npos) {
        return std::nullopt;
      }
    }
    parts = base::SplitString(spaced, " \t\n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    // Without a slash, a fourth value is no alpha.
    if (slash == std::string::npos && parts.size() != 3) {
      return std::nullopt;
    }
  }
  // Callers index parts[0] to parts[2] without checking, and WithAlpha() takes a size of 4 to mean
  // an alpha, so only three or four non-empty parts may leave here.
  if (parts.size() < 3 || parts.size() > 4 ||
      std::any_of(parts.begin(), parts.end(), [](const std::string& part) {
        return part.empty();
      })) {
    return std::nullopt;
  }
  return parts;
}

// Needs at least three parts. The pointer array lets one loop fill the three channels of the local
// colour; 50% becomes 50 * 255 / 100 = 127.5 and is stored as 128.
std::optional<CssColor> RgbOf(const std::vector<std::string>& parts) {
  CssColor color;
  uint8_t* channels[] = {&color.red, &color.green, &color.blue};
  for (size_t i = 0; i < 3; ++i) {
    bool percent = false;
    std::optional<double> value = NumberOf(parts[i], &percent);
    if (!value) {
      return std::nullopt;
    }
    *channels[i] = ToByte(percent ? *value * 255 / 100 : *value);
  }
  return WithAlpha(parts, color);
}

// Needs at least three parts: hue, saturation and lightness, in that order. The first two shape
// the colour around the third; the fourth part, if present, is left to WithAlpha().
std::optional<CssColor> HslOf(const std::vector<std::string>& parts) {
  std::optional<double> hue = HueOf(parts[0]);
  bool percent = false;
  std::optional<double> saturation = NumberOf(parts[1], &percent);
  bool lightness_percent = false;
  std::optional<double> lightness = NumberOf(parts[2], &lightness_percent);
  if (!hue || !saturation || !lightness) {
    return std::nullopt;
  }
  // fmod() keeps the sign of its first operand, so a negative hue needs 360 added and a second
  // fmod() to bring it into one turn: -90 becomes 270 and h is 0.75.
  const double h = std::fmod(std::fmod(*hue, 360) + 360, 360) / 360;
  const double s = std::clamp(*saturation / 100, 0.0, 1.0);
  const double l = std::clamp(*lightness / 100, 0.0, 1.0);
  // The colour module's conversion of HSL to RGB.
  const double t2 = l <= 0.5 ? l * (s + 1) : l + s - l * s;
  // t2 is the highest level a channel can take and t1 the lowest. With a saturation of 0 both
  // equal the lightness, so the three channels match and the result is a grey.
  const double t1 = l * 2 - t2;
  // Gives one channel's level at position t on the colour circle: rising over the first sixth, at
  // t2 up to one half, falling until two thirds, then at t1. Callers pass h shifted by at most a
  // third, so a single step of 1 brings t back into range.
  auto hue_to_rgb = [&](double t) {
    if (t < 0) {
      t += 1;
    }
    if (t > 1) {
      t -= 1;
    }
    if (t * 6 < 1) {
      return t1 + (t2 - t1) * t * 6;
    }
    if (t * 2 < 1) {
      return t2;
    }
    if (t * 3 < 2) {
      return t1 + (t2 - t1) * (2.0 / 3 - t) * 6;
    }
    return t1;
  };
  // Red and blue are read a third of a turn either side of green. For hsl(120, 100%, 50%), h is
  // 1/3, t2 is 1 and t1 is 0: green at 1/3 gets 255, while red at 2/3 and blue at 0 get 0.
  CssColor color{ToByte(hue_to_rgb(h + 1.0 / 3) * 255), ToByte(hue_to_rgb(h) * 255),
                 ToByte(hue_to_rgb(h - 1.0 / 3) * 255), 255};
  return WithAlpha(parts, color);
}

}  // namespace

std::optional<CssColor> ParseCssColor(std::string_view text) {
  // This string owns the characters that the views below point into, so it has to outlive them.
  const std::string lowered =
      base::ToLowerASCII(base::TrimWhitespaceASCII(text, base::TRIM_ALL));
  if (lowered.empty()) {
    return std::nullopt;
  }
  if (lowered == "transparent") {
    return CssColor{0, 0, 0, 0};
  }
  // Reading the first character relies on the empty text having been turned away above.
  if (lowered[0] == '#') {
    return HexColorOf(std::string_view(lowered).substr(1));
  }
  const size_t open = lowered.find('(');
  if (open == std::string::npos) {
    return NamedColorOf(lowered);
  }
  // Since '(' was found and the last character is ')', the two are different positions, so the
  // length open + 2 is subtracted from can't underflow: "rgb()" gives an empty argument text.
  if (lowered.back() != ')') {
    return std::nullopt;
  }
  const std::string_view name = std::string_view(lowered).substr(0, open);
  std::optional<std::vector<std::string>> parts =
      FunctionArguments(std::string_view(lowered).substr(open + 1, lowered.size() - open - 2));
  if (!parts) {
    return std::nullopt;
  }
  // The names with and without "a" are synonyms: either takes three or four arguments. The name
  // must touch the parenthesis, so "rgb (1, 2, 3)" matches neither.
  if (name == "rgb" || name == "rgba") {
    return RgbOf(*parts);
  }
  if (name == "hsl" || name == "hsla") {
    return HslOf(*parts);
  }
  return std::nullopt;
}

std::string SerializeCssColor(const CssColor& color) {
  const std::string channels = base::NumberToString(color.red) + ", " +
                               base::NumberToString(color.green) + ", " +
                               base::NumberToString(color.blue);
  // Opaque colours use the shorter form, which parses back to an alpha of 255.
  if (color.alpha == 255) {
    return "rgb(" + channels + ")";
  }
  // The shortest of two or three decimals that gives the same 8-bit alpha.
  const double alpha = color.alpha / 255.0;
  double rounded = std::round(alpha * 100) / 100;
  // Two decimals are kept only if they round back to the same byte. For 128, 0.5 * 255 = 127.5
  // rounds to 128, so "0.5" will do; for 127 the same 0.5 would give 128, so it is written as
  // 0.498.
  if (std::lround(rounded * 255) != color.alpha) {
    rounded = std::round(alpha * 1000) / 1000;
  }
  char text[16];
  std::snprintf(text, sizeof(text), "%.3f", rounded);
  std::string alpha_text(text);
  // The loop stops at the decimal point at the latest, so it can't eat the digit before it:
  // "0.500" becomes "0.5", and "0.000" becomes "0." and then "0".
  while (alpha_text.back() == '0') {
    alpha_text.pop_back();
  }
  if (alpha_text.back() == '.') {
    alpha_text.pop_back();
  }
  return "rgba(" + channels + ", " + alpha_text + ")";
}

// The comparison is exact, so the name must already be in lower case. Shorthands such as
// "background" that aren't in the list give false.
bool IsColorProperty(std::string_view property) {
  constexpr std::string_view kColorProperties[] = {
      "background-color",  "border-bottom-color", "border-color", "border-left-color",
      "border-right-color", "border-top-color",   "caret-color",  "color",
      "column-rule-color", "fill",                "outline-color", "stroke",
      "text-decoration-color"};
  return std::find(std::begin(kColorProperties), std::end(kColorProperties), property) !=
         std::end(kColorProperties);
}

std::optional<std::string> SpecifiedColorText(std::string_view value) {
  const std::string lowered =
      base::ToLowerASCII(base::TrimWhitespaceASCII(value, base::TRIM_ALL));
  // Keywords have to be caught before parsing: ParseCssColor() would turn "red" into channels and
  // lose the word, and it has no answer for currentcolor. "#F00", by contrast, goes on to become
  // "rgb(255, 0, 0)".
  if (lowered == "currentcolor" || lowered == "transparent" || NamedColorOf(lowered)) {
    return lowered;
  }
  std::optional<CssColor> color = ParseCssColor(lowered);
  if (!color) {
    return std::nullopt;
  }
  return SerializeCssColor(*color);
}

}  // namespace dom
