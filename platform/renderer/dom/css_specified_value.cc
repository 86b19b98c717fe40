#include "renderer/dom/css_specified_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/strings/string_util.h"
#include "renderer/dom/css_color.h"
#include "renderer/dom/css_shorthands.h"

namespace dom {
namespace {

// What a bare zero is where the property reads it: a length ("0px"), or
// the number it is (opacity, line-height, z-index).
enum class Zero { kLength, kNumber };

constexpr std::string_view kLengthProperties[] = {
    "width", "height", "min-width", "min-height", "max-width", "max-height", "top", "right",
    "bottom", "left", "margin-top", "margin-right", "margin-bottom", "margin-left",
    "padding-top", "padding-right", "padding-bottom", "padding-left", "border-top-width",
    "border-right-width", "border-bottom-width", "border-left-width", "border-top-left-radius",
    "border-top-right-radius", "border-bottom-right-radius", "border-bottom-left-radius",
    "font-size", "flex-basis", "letter-spacing", "word-spacing", "text-indent", "outline-width",
    "outline-offset", "vertical-align", "border-spacing", "background-position",
    "background-size", "column-gap", "row-gap", "gap", "perspective"};
// Numbers, and the keywords of properties whose values are keywords.
constexpr std::string_view kNumberOrKeywordProperties[] = {
    "opacity", "z-index", "flex-grow", "flex-shrink", "order", "line-height", "font-weight",
    "display", "position", "visibility", "float", "clear", "overflow", "overflow-x",
    "overflow-y", "box-sizing", "text-align", "white-space", "pointer-events", "font-style",
    "font-variant", "text-transform", "border-top-style", "border-right-style",
    "border-bottom-style", "border-left-style", "list-style-type", "user-select",
    "justify-content", "align-items", "align-self", "align-content", "flex-direction",
    "flex-wrap", "table-layout", "word-break", "overflow-wrap", "resize", "object-fit",
    "background-image", "background-repeat", "background-attachment", "background-clip",
    "background-origin",
    "transition-duration", "transition-delay", "transition-property",
    "transition-timing-function"};
// The box shorthands: one to four sides, each as its longhands read it.
struct Box {
  std::string_view shorthand;
  std::array<std::string_view, 4> sides;
};
constexpr Box kBoxes[] = {
    {"margin", {"margin-top", "margin-right", "margin-bottom", "margin-left"}},
    {"padding", {"padding-top", "padding-right", "padding-bottom", "padding-left"}},
    {"inset", {"top", "right", "bottom", "left"}},
    {"border-width",
     {"border-top-width", "border-right-width", "border-bottom-width", "border-left-width"}},
    {"border-style",
     {"border-top-style", "border-right-style", "border-bottom-style", "border-left-style"}},
    {"border-color",
     {"border-top-color", "border-right-color", "border-bottom-color", "border-left-color"}},
};
constexpr std::string_view kBorders[] = {"border", "border-top", "border-right", "border-bottom",
                                         "border-left"};
constexpr std::string_view kGenericFamilies[] = {
    "serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui", "ui-serif",
    "ui-sans-serif", "ui-monospace", "ui-rounded", "math", "emoji", "fangsong"};

template <size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

const Box* BoxNamed(std::string_view shorthand) {
  for (const Box& box : kBoxes) {
    if (box.shorthand == shorthand) {
      return &box;
    }
  }
  return nullptr;
}

const Box* BoxOfSide(std::string_view longhand) {
  for (const Box& box : kBoxes) {
    if (std::find(box.sides.begin(), box.sides.end(), longhand) != box.sides.end()) {
      return &box;
    }
  }
  return nullptr;
}

// A number with its unit ("1.5em", "50%", "0"), as CSS's number grammar
// reads it: a sign, digits with a fraction, an exponent.
struct Dimension {
  double number = 0;
  std::string unit;  // In lower case; empty for a bare number.
};
std::optional<Dimension> ParseDimension(std::string_view token) {
  size_t i = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    ++i;
  }
  const size_t start = i;
  size_t digits = 0;
  while (i < token.size() && base::IsAsciiDigit(token[i])) {
    ++i, ++digits;
  }
  if (i < token.size() && token[i] == '.') {
    ++i;
    size_t fraction = 0;
    while (i < token.size() && base::IsAsciiDigit(token[i])) {
      ++i, ++fraction;
    }
    if (fraction == 0) {
      return std::nullopt;
    }
    digits += fraction;
  }
  if (digits == 0) {
    return std::nullopt;
  }
  // An exponent only where a digit follows it ("1em" is a unit).
  if (i + 1 < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    size_t j = i + 1;
    if (token[j] == '+' || token[j] == '-') {
      ++j;
    }
    if (j < token.size() && base::IsAsciiDigit(token[j])) {
      i = j;
      while (i < token.size() && base::IsAsciiDigit(token[i])) {
        ++i;
      }
    }
  }
  Dimension dimension;
  const std::string_view number = token.substr(start, i - start);
  const std::from_chars_result read =
      std::from_chars(number.data(), number.data() + number.size(), dimension.number);
  if (read.ec != std::errc() || read.ptr != number.data() + number.size()) {
    return std::nullopt;
  }
  if (negative) {
    dimension.number = -dimension.number;
  }
  const std::string_view unit = token.substr(i);
  if (unit != "%" && !std::all_of(unit.begin(), unit.end(), [](char c) { return base::IsAsciiAlpha(c); })) {
    return std::nullopt;
  }
  dimension.unit = base::ToLowerASCII(unit);
  return dimension;
}

// The shortest text of `number` without an exponent; nothing for one too
// large or too small to write so ("1e300px" stays as written).
std::optional<std::string> FormatNumber(double number) {
  if (number == 0) {
    return "0";
  }
  const double magnitude = std::fabs(number);
  if (!std::isfinite(number) || magnitude >= 1e15 || magnitude < 1e-6) {
    return std::nullopt;
  }
  char text[64];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof(text), number, std::chars_format::fixed);
  if (written.ec != std::errc()) {
    return std::nullopt;
  }
  return std::string(text, written.ptr);
}

bool IsIdentifier(std::string_view token) {
  if (token.empty() || token.starts_with("--")) {
    return false;
  }
  const size_t first = token[0] == '-' ? 1 : 0;
  return first < token.size() && (base::IsAsciiAlpha(token[first]) || token[first] == '_') &&
         std::all_of(token.begin(), token.end(), [](char c) {
           return base::IsAsciiAlpha(c) || base::IsAsciiDigit(c) || c == '-' || c == '_';
         });
}

// url(x), url('x') and url("x") as url("x"); nothing for a URL with a
// quote, escape or white space of its own (kept as written).
std::optional<std::string> UrlText(std::string_view token) {
  if (token.size() < 5 || !base::StartsWith(token, "url(", base::CompareCase::INSENSITIVE_ASCII) ||
      token.back() != ')') {
    return std::nullopt;
  }
  std::string_view inner =
      base::TrimWhitespaceASCII(token.substr(4, token.size() - 5), base::TRIM_ALL);
  if (inner.size() >= 2 && (inner[0] == '"' || inner[0] == '\'') && inner.back() == inner[0]) {
    inner = inner.substr(1, inner.size() - 2);
  }
  if (inner.find_first_of("\"'\\() \t\n\r\f") != std::string_view::npos) {
    return std::nullopt;
  }
  return "url(\"" + std::string(inner) + "\")";
}

// One component of a value: a number with its unit, a bare zero as
// `zero` says, an identifier in lower case, url() quoted; anything else
// (another function, a string, a hex colour) as written.
std::string Component(std::string_view token, Zero zero) {
  if (std::optional<Dimension> dimension = ParseDimension(token)) {
    std::optional<std::string> number = FormatNumber(dimension->number);
    if (!number) {
      return std::string(token);
    }
    if (dimension->unit.empty() && dimension->number == 0 && zero == Zero::kLength) {
      return "0px";
    }
    return *number + dimension->unit;
  }
  if (IsIdentifier(token)) {
    return base::ToLowerASCII(token);
  }
  if (std::optional<std::string> url = UrlText(token)) {
    return *url;
  }
  return std::string(token);
}

std::string Components(std::string_view value, Zero zero) {
  std::string text;
  for (std::string_view token : SplitValue(value, ' ')) {
    text += (text.empty() ? "" : " ") + Component(token, zero);
  }
  return text;
}

// A box of one to four sides at its fewest ("0px 0px" is "0px").
std::string CollapseBox(std::array<std::string, 4> sides) {
  size_t count = 4;
  if (sides[3] == sides[1]) {
    count = 3;
    if (sides[2] == sides[0]) {
      count = 2;
      if (sides[1] == sides[0]) {
        count = 1;
      }
    }
  }
  std::string text = sides[0];
  for (size_t i = 1; i < count; ++i) {
    text += " " + sides[i];
  }
  return text;
}

std::optional<std::string> BoxValue(const Box& box, std::string_view value) {
  std::array<std::string, 4> sides;
  for (size_t side = 0; side < 4; ++side) {
    std::optional<std::string> part = SideOf(value, side);
    if (!part) {
      return std::nullopt;
    }
    sides[side] = SerializeSpecifiedValue(box.sides[side], *part);
  }
  return CollapseBox(sides);
}

// A border's width, style and colour, each at most once, in that order.
std::optional<std::string> BorderValue(std::string_view value) {
  std::optional<std::string> width, style, color;
  for (std::string_view token : SplitValue(value, ' ')) {
    std::optional<std::string>* slot = IsBorderStyle(token)   ? &style
                                       : IsBorderWidth(token) ? &width
                                                              : &color;
    std::optional<std::string> text =
        slot == &color ? SpecifiedColorText(token) : Component(token, Zero::kLength);
    if (*slot || !text) {
      return std::nullopt;
    }
    *slot = std::move(text);
  }
  std::string text;
  for (const std::optional<std::string>* part : {&width, &style, &color}) {
    if (*part) {
      text += (text.empty() ? "" : " ") + **part;
    }
  }
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// Each layer's components, its colour last.
std::optional<std::string> BackgroundValue(std::string_view value) {
  std::string text;
  for (std::string_view layer : SplitValue(value, ',')) {
    std::string parts, color;
    for (std::string_view token : SplitValue(layer, ' ')) {
      if (std::optional<std::string> as_color = SpecifiedColorText(token)) {
        if (!color.empty()) {
          return std::nullopt;
        }
        color = *as_color;
        continue;
      }
      parts += (parts.empty() ? "" : " ") + Component(token, Zero::kLength);
    }
    if (!color.empty()) {
      parts += (parts.empty() ? "" : " ") + color;
    }
    if (parts.empty()) {
      return std::nullopt;
    }
    text += (text.empty() ? "" : ", ") + parts;
  }
  return text;
}

// Nothing for a list with an empty item.
std::optional<std::string> FamilyValue(std::string_view value) {
  std::string text;
  for (std::string_view item : SplitValue(value, ',')) {
    if (item.empty()) {
      return std::nullopt;
    }
    const std::string lowered = base::ToLowerASCII(item);
    text += (text.empty() ? "" : ", ") +
            (IsOneOf(lowered, kGenericFamilies) ? lowered : std::string(item));
  }
  return text;
}

bool IsFontSize(std::string_view token) {
  static constexpr std::string_view kSizes[] = {"xx-small", "x-small",  "small",     "medium",
                                                "large",    "x-large",  "xx-large",  "xxx-large",
                                                "larger",   "smaller"};
  std::optional<Dimension> dimension = ParseDimension(token);
  return (dimension && (!dimension->unit.empty() || dimension->number == 0)) ||
         IsOneOf(base::ToLowerASCII(token), kSizes);
}

// [style variant weight stretch] size[ / line-height] family: the size and
// keywords as their longhands read them, the slash spaced, the families'
// generic names in lower case.
std::optional<std::string> FontValue(std::string_view value) {
  const std::vector<std::string_view> tokens = SplitValue(value, ' ');
  std::string text;
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string_view token = tokens[i];
    const size_t slash = token.find('/');
    const std::string_view size = token.substr(0, slash);
    if (!IsFontSize(size)) {
      if (slash != std::string_view::npos) {
        return std::nullopt;
      }
      text += Component(token, Zero::kNumber) + " ";
      continue;
    }
    text += Component(size, Zero::kLength);
    // The line height: in this token after its slash, or in the next ones.
    std::string_view line_height;
    size_t next = i + 1;
    if (slash != std::string_view::npos) {
      line_height = token.substr(slash + 1);
      if (line_height.empty() && next < tokens.size()) {
        line_height = tokens[next++];
      }
    } else if (next < tokens.size() && tokens[next].starts_with("/")) {
      line_height = tokens[next].substr(1);
      ++next;
      if (line_height.empty() && next < tokens.size()) {
        line_height = tokens[next++];
      }
    }
    if (!line_height.empty()) {
      text += " / " + Component(line_height, Zero::kNumber);
    }
    if (next >= tokens.size()) {
      return std::nullopt;
    }
    // The families, from where they start in the value.
    std::optional<std::string> families =
        FamilyValue(value.substr(tokens[next].data() - value.data()));
    return families ? std::optional<std::string>(text + " " + *families) : std::nullopt;
  }
  // A system font's keyword alone (caption, menu).
  return tokens.size() == 1 && IsIdentifier(tokens[0])
             ? std::optional<std::string>(base::ToLowerASCII(tokens[0]))
             : std::nullopt;
}

// flex: its grow, shrink and basis, each given ("1" is "1 1 0%").
std::optional<std::string> FlexValue(std::string_view value) {
  const std::vector<std::string_view> tokens = SplitValue(value, ' ');
  const auto number = [](std::string_view token) -> std::optional<std::string> {
    std::optional<Dimension> dimension = ParseDimension(token);
    return dimension && dimension->unit.empty() ? FormatNumber(dimension->number) : std::nullopt;
  };
  const auto basis = [](std::string_view token) { return Component(token, Zero::kLength); };
  if (tokens.size() == 1) {
    const std::string lowered = base::ToLowerASCII(tokens[0]);
    if (lowered == "none") {
      return "0 0 auto";
    }
    if (lowered == "auto") {
      return "1 1 auto";
    }
    if (std::optional<std::string> grow = number(tokens[0])) {
      return *grow + " 1 0%";
    }
    return "1 1 " + basis(tokens[0]);
  }
  std::optional<std::string> grow = number(tokens.empty() ? "" : tokens[0]);
  if (!grow || tokens.size() > 3) {
    return std::nullopt;
  }
  std::optional<std::string> shrink = number(tokens[1]);
  if (tokens.size() == 2) {
    return shrink ? *grow + " " + *shrink + " 0%" : *grow + " 1 " + basis(tokens[1]);
  }
  return shrink ? std::optional<std::string>(*grow + " " + *shrink + " " + basis(tokens[2]))
                : std::nullopt;
}

// clip: rect(top, right, bottom, left), its sides comma-separated.
std::optional<std::string> ClipValue(std::string_view value) {
  if (!base::StartsWith(value, "rect(", base::CompareCase::INSENSITIVE_ASCII) ||
      !value.ends_with(")")) {
    return IsIdentifier(value) ? std::optional<std::string>(base::ToLowerASCII(value))
                               : std::nullopt;
  }
  const std::string_view inner = value.substr(5, value.size() - 6);
  if (inner.find_first_of("()") != std::string_view::npos) {
    return std::nullopt;
  }
  std::vector<std::string_view> sides =
      SplitValue(inner, inner.find(',') != std::string_view::npos ? ',' : ' ');
  if (sides.size() != 4) {
    return std::nullopt;
  }
  std::string text = "rect(";
  for (size_t i = 0; i < sides.size(); ++i) {
    text += (i ? ", " : "") + Component(sides[i], Zero::kLength);
  }
  return text + ")";
}

// A comma-separated list (transition), each item's components read.
std::string ListValue(std::string_view value) {
  std::string text;
  for (std::string_view item : SplitValue(value, ',')) {
    text += (text.empty() ? "" : ", ") + Components(item, Zero::kNumber);
  }
  return text;
}

bool HasControl(std::string_view value) {
  return std::any_of(value.begin(), value.end(), [](char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') ||
           byte == 0x7f;
  });
}

bool HasVar(std::string_view value) {
  return base::ToLowerASCII(value).find("var(") != std::string::npos;
}

bool IsWideKeyword(std::string_view value) {
  for (std::string_view keyword : {"inherit", "initial", "unset", "revert", "revert-layer"}) {
    if (base::EqualsCaseInsensitiveASCII(value, keyword)) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> Serialize(std::string_view property, std::string_view value) {
  if (IsColorProperty(property) && property != "border-color") {
    return SpecifiedColorText(value);
  }
  if (const Box* box = BoxNamed(property)) {
    return BoxValue(*box, value);
  }
  if (IsOneOf(property, kBorders)) {
    return BorderValue(value);
  }
  if (property == "background") {
    return BackgroundValue(value);
  }
  if (property == "font") {
    return FontValue(value);
  }
  if (property == "font-family") {
    return FamilyValue(value);
  }
  if (property == "flex") {
    return FlexValue(value);
  }
  if (property == "clip") {
    return ClipValue(value);
  }
  if (property == "transition" || property == "border-radius") {
    return property == "transition" ? ListValue(value) : Components(value, Zero::kLength);
  }
  if (IsOneOf(property, kLengthProperties)) {
    return Components(value, Zero::kLength);
  }
  if (IsOneOf(property, kNumberOrKeywordProperties)) {
    return property.starts_with("transition-") ? ListValue(value)
                                               : Components(value, Zero::kNumber);
  }
  return std::nullopt;
}

}  // namespace

std::string SerializeSpecifiedValue(std::string_view property, std::string_view written) {
  // Without the white space around it, unless that was escaped.
  std::string_view value = base::TrimWhitespaceASCII(written, base::TRIM_ALL);
  if (!StyleDeclarations::IsSafeValue(value)) {
    return std::string(written);
  }
  // A value of var() is what it is only once substituted; a custom
  // property's value is its text. (Control characters are no CSS white
  // space, and escapes and comments are read by the block's tokens, not
  // the value's components: a value with one is not read here.)
  if (property.starts_with("--") || HasVar(value) || HasControl(value) ||
      value.find('\\') != std::string_view::npos || value.find("/*") != std::string_view::npos) {
    return std::string(value);
  }
  if (IsWideKeyword(value)) {
    return base::ToLowerASCII(value);
  }
  std::optional<std::string> text = Serialize(property, value);
  return text && !text->empty() ? *text : std::string(value);
}

StyleDeclarations SerializeSpecifiedValues(const StyleDeclarations& block,
                                           const StyleDeclarations* already) {
  StyleDeclarations serialized;
  for (const StyleDeclaration& declaration : block.declarations()) {
    const Box* box = BoxOfSide(declaration.property);
    const auto declared = [&block](std::string_view side) { return block.Find(side) != nullptr; };
    if (box && !block.Find(box->shorthand) &&
        std::all_of(box->sides.begin(), box->sides.end(), declared)) {
      // The four sides, each declared with one priority: the box's
      // shorthand, where its first side stood.
      if (serialized.Find(box->shorthand)) {
        continue;
      }
      if (std::optional<std::string> composed = ComposeBox(block, box->shorthand)) {
        serialized.Set(box->shorthand, *composed, declaration.important);
        continue;
      }
    }
    const StyleDeclaration* written = already ? already->Find(declaration.property) : nullptr;
    serialized.Set(declaration.property,
                   written && written->value == declaration.value
                       ? declaration.value
                       : SerializeSpecifiedValue(declaration.property, declaration.value),
                   declaration.important);
  }
  return serialized;
}

std::optional<std::string> ComposeBox(const StyleDeclarations& block,
                                      std::string_view shorthand) {
  const Box* box = BoxNamed(shorthand);
  if (!box || block.Find(shorthand)) {
    return std::nullopt;
  }
  std::array<std::string, 4> sides;
  std::optional<bool> important;
  for (size_t i = 0; i < 4; ++i) {
    const std::optional<StyleDeclaration> side = FindThroughShorthands(block, box->sides[i]);
    if (!side || (important && *important != side->important) ||
        SplitValue(side->value, ' ').size() != 1) {
      return std::nullopt;
    }
    important = side->important;
    sides[i] = SerializeSpecifiedValue(box->sides[i], side->value);
  }
  return CollapseBox(sides);
}

bool SetInlineDeclaration(StyleDeclarations& block, std::string_view property,
                          std::string_view value, bool important) {
  if (!StyleDeclarations::IsSafeValue(value)) {
    return false;
  }
  // 1. A side of a box shorthand the block declares with the same
  // priority goes into its value (not into one of var() or a CSS-wide
  // keyword, whose sides are not its components).
  if (const Box* box = BoxOfSide(property)) {
    const StyleDeclaration* shorthand = block.Find(box->shorthand);
    std::array<std::string, 4> sides;
    bool whole = shorthand && shorthand->important == important &&
                 SplitValue(value, ' ').size() == 1 && !IsWideKeyword(shorthand->value) &&
                 !HasVar(shorthand->value);
    for (size_t i = 0; whole && i < 4; ++i) {
      std::optional<std::string> part = SideOf(shorthand->value, i);
      whole = part.has_value();
      sides[i] = part.value_or("");
    }
    if (whole) {
      sides[std::find(box->sides.begin(), box->sides.end(), property) - box->sides.begin()] =
          std::string(value);
      block.Remove(property);
      return block.Set(box->shorthand, CollapseBox(sides), important);
    }
  }
  // 2. A shorthand takes the place of the longhands it sets (and a border
  // of its sides' and parts' shorthands).
  std::vector<std::string> covered;
  for (const StyleDeclaration& declaration : block.declarations()) {
    const std::vector<std::string> shorthands = ShorthandsOf(declaration.property);
    if (std::find(shorthands.begin(), shorthands.end(), property) != shorthands.end() ||
        (property == "border" && declaration.property.starts_with("border-") &&
         (IsOneOf(declaration.property, kBorders) || BoxNamed(declaration.property)))) {
      covered.push_back(declaration.property);
    }
  }
  for (const std::string& longhand : covered) {
    block.Remove(longhand);
  }
  return block.Set(property, value, important);
}

bool RemoveInlineDeclaration(StyleDeclarations& block, std::string_view property) {
  const std::vector<std::string> removed = LonghandsOf(property);
  const auto is_removed = [&](std::string_view longhand) {
    return std::find(removed.begin(), removed.end(), longhand) != removed.end();
  };
  StyleDeclarations kept;
  bool changed = false;
  for (const StyleDeclaration& declaration : block.declarations()) {
    const std::vector<std::string> longhands = LonghandsOf(declaration.property);
    if (std::none_of(longhands.begin(), longhands.end(), is_removed)) {
      kept.Set(declaration.property, declaration.value, declaration.important);
      continue;
    }
    changed = true;
    // The shorthand's other longhands stay, each with the value it gave
    // them (one it cannot split, as of var(), gives them none).
    StyleDeclarations alone;
    alone.Set(declaration.property, declaration.value, declaration.important);
    for (const std::string& longhand : longhands) {
      if (is_removed(longhand)) {
        continue;
      }
      if (std::optional<StyleDeclaration> part = FindThroughShorthands(alone, longhand)) {
        kept.Set(longhand, part->value, part->important);
      }
    }
  }
  if (changed) {
    block = std::move(kept);
  }
  return changed;
}

}  // namespace dom
