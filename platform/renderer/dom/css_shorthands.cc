/*
 * Answers what one longhand property gets from a block of style declarations in which shorthands
 * may stand, working on the text of values. The lookup names the shorthands that can set the
 * longhand, walks the block in order and hands the value of each shorthand it meets to a parser
 * picked by the shorthand's name. The parsers cut a value into tokens outside quotes and
 * parentheses, give each token to a slot by its type and fill empty slots with initial values. A
 * value that does not parse gives nullopt, and the lookup then passes over that declaration. The
 * constant tables of sides, corners and value shorthands drive both directions, longhand to
 * shorthand and back, so their names and order must agree with what the parsers return.
 */
#include "renderer/dom/css_shorthands.h"

#include "renderer/dom/css_variables.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/strings/string_util.h"
#include "renderer/dom/css_supports.h"

namespace dom {

// Cuts at separators that stand outside quotes and parentheses: "rgb(1, 2, 3), red" at ',' gives
// two parts. With ' ' as separator, runs of whitespace count as one and leave no empty parts; with
// another separator empty parts are kept, so "a,,b" gives "a", "" and "b". The parts are views
// into the given text, which must outlive them.
std::vector<std::string_view> SplitValue(std::string_view value, char separator) {
  std::vector<std::string_view> parts;
  int depth = 0;
  char quote = 0;
  const bool by_space = separator == ' ';
  size_t start = std::string_view::npos;
  // The loop takes one step past the end with the separator as its character, so the last part is
  // closed by the same code as the others.
  for (size_t i = 0; i <= value.size(); ++i) {
    const char c = i < value.size() ? value[i] : separator;
    if (quote && i < value.size()) {
      if (c == '\\') {
        // The character after a backslash is skipped, so an escaped quote does not end the string.
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if ((by_space ? space : c == separator) && depth == 0) {
      if (start != std::string_view::npos || !by_space) {
        // An empty item between two commas has no start; taking the separator's own place gives it
        // a part of length zero.
        const size_t from = start == std::string_view::npos ? i : start;
        parts.push_back(base::TrimWhitespaceASCII(value.substr(from, i - from), base::TRIM_ALL));
        start = std::string_view::npos;
      }
      continue;
    }
    // This comes before the quote and parenthesis checks so that an opening quote or parenthesis
    // belongs to the part it begins.
    if (start == std::string_view::npos && !space) {
      start = i;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      // A stray ')' leaves the depth at zero. Below zero, no later separator would be seen as top
      // level.
      --depth;
    }
  }
  return parts;
}

namespace {

std::vector<std::string_view> Components(std::string_view value) {
  return SplitValue(value, ' ');
}

// The order in which box shorthands list their values; an index here is the "side" that SideOf
// takes.
constexpr std::array<std::string_view, 4> kSides = {"top", "right", "bottom", "left"};

}  // namespace

// Gives the value for one side, 0 to 3 for top, right, bottom and left, from a list of one to four
// values. The number of values is checked here, not their kind, and the side is used as an index
// unchecked.
std::optional<std::string> SideOf(std::string_view value, size_t side) {
  const std::vector<std::string_view> parts = Components(value);
  if (parts.empty() || parts.size() > 4) {
    return std::nullopt;
  }
  // The row is the number of values less one and the column the side. For "1px 2px 3px" the left
  // side reads row 2, column 3, which is 1, so it takes "2px" as the right side does.
  static constexpr size_t kPick[4][4] = {
      {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
  return std::string(parts[kPick[parts.size() - 1][side]]);
}

bool IsBorderStyle(std::string_view token) {
  static constexpr std::string_view kStyles[] = {"none",  "hidden", "dotted", "dashed",
                                                 "solid", "double", "groove", "ridge",
                                                 "inset", "outset"};
  for (std::string_view style : kStyles) {
    if (base::EqualsCaseInsensitiveASCII(token, style)) {
      return true;
    }
  }
  return false;
}

// Judges a length by how it starts and ignores the unit: "2px", ".5em", "-1px" and "calc(" pass.
// That is enough to part a width from a colour name, a "#" colour or "rgb(", which the callers
// take as the remaining kind.
bool IsBorderWidth(std::string_view token) {
  if (base::EqualsCaseInsensitiveASCII(token, "thin") ||
      base::EqualsCaseInsensitiveASCII(token, "medium") ||
      base::EqualsCaseInsensitiveASCII(token, "thick")) {
    return true;
  }
  // A number with a unit, or zero.
  return !token.empty() && (base::IsAsciiDigit(token[0]) || token[0] == '.' ||
                            ((token[0] == '+' || token[0] == '-') && token.size() > 1 &&
                             (base::IsAsciiDigit(token[1]) || token[1] == '.')) ||
                            base::StartsWith(token, "calc(", base::CompareCase::INSENSITIVE_ASCII));
}

namespace {

// The width, style or colour of a "border"/"border-<side>" value: each
// component once, in any order; what is left out is its initial value.
std::optional<std::string> BorderPartOf(std::string_view value, std::string_view part) {
  // What is neither a style nor a width is taken for the colour, so the order of the two tests
  // decides the slot. "1px solid" fills width and style and leaves the colour to "currentcolor".
  std::optional<std::string> width, style, color;
  for (std::string_view token : Components(value)) {
    std::optional<std::string>* slot =
        IsBorderStyle(token) ? &style : IsBorderWidth(token) ? &width : &color;
    // A second component of the same kind refuses the whole value: in "solid red blue" both names
    // go to the colour slot.
    if (*slot) {
      return std::nullopt;
    }
    *slot = std::string(token);
  }
  if (part == "width") {
    return width.value_or("medium");
  }
  if (part == "style") {
    return style.value_or("none");
  }
  return color.value_or("currentcolor");
}

bool IsKeyword(std::string_view token, std::initializer_list<std::string_view> keywords) {
  for (std::string_view keyword : keywords) {
    if (base::EqualsCaseInsensitiveASCII(token, keyword)) {
      return true;
    }
  }
  return false;
}

// The longhands a value shorthand sets, in its grammar's terms; the
// components of one item of the shorthand are assigned to them by type.
using Parts = std::vector<std::pair<std::string_view, std::string>>;

// Joins the value each item of a comma-separated shorthand gives
// `longhand` ("a 1s, b 2s" gives transition-duration "1s, 2s"), each
// item expanded by `expand`; nothing when an item does not parse.
template <typename Expand>
std::optional<std::string> PerItem(std::string_view value, std::string_view longhand,
                                   Expand expand) {
  // For "url(a), red" the first layer gives the image "url(a)" and the last gives "none", so
  // background-image joins to "url(a), none" while background-color is just "red".
  std::string joined;
  const std::vector<std::string_view> items = SplitValue(value, ',');
  for (size_t i = 0; i < items.size(); ++i) {
    // The second argument tells the parser that this is the last item, which BackgroundLayer needs
    // in order to accept a colour. One item that does not parse refuses the whole list.
    std::optional<Parts> parts = expand(items[i], i + 1 == items.size());
    if (!parts) {
      return std::nullopt;
    }
    std::optional<std::string> part;
    for (auto& [name, text] : *parts) {
      if (name == longhand) {
        part = text;
      }
    }
    if (!part) {
      // A longhand only the last item sets (background-color).
      continue;
    }
    joined += (joined.empty() ? "" : ", ") + *part;
  }
  return joined;
}

// A time as computed style writes it: in seconds ("300ms" is "0.3s").
std::string ComputedTime(std::string_view token) {
  // A bare "ms" has no number before it, so the token must be longer than the unit. Tokens that
  // are not converted here are only put in lower case: "1S" becomes "1s".
  if (token.size() > 2 && base::EndsWith(token, "ms", base::CompareCase::INSENSITIVE_ASCII)) {
    char* end = nullptr;
    const std::string number(token.substr(0, token.size() - 2));
    const double ms = std::strtod(number.c_str(), &end);
    // The conversion counts only when the number filled all the text before the unit.
    if (end && *end == '\0') {
      char text[32];
      // The %g form drops trailing zeros and keeps six significant digits, so "1500ms" gives
      // "1.5s" and "200ms" gives "0.2s".
      std::snprintf(text, sizeof(text), "%gs", ms / 1000);
      return text;
    }
  }
  return base::ToLowerASCII(token);
}

// One item of `transition`: [property] [duration] [easing] [delay].
std::optional<Parts> TransitionItem(std::string_view item, bool) {
  // Slots fill by type in any order, except that the first time is the duration and the second the
  // delay. "opacity 1s ease 200ms" gives a duration of "1s" and a delay of "0.2s".
  std::optional<std::string> property, duration, timing, delay;
  for (std::string_view token : Components(item)) {
    if (IsValueOfType("time", token) && (!duration || !delay)) {
      (duration ? delay : duration) = ComputedTime(token);
    } else if (IsValueOfType("easing", token) && !timing) {
      // Easing is tried before the identifier because words such as "ease" are identifiers too and
      // would otherwise be taken for the property name.
      timing = base::ToLowerASCII(token);
    } else if (IsValueOfType("ident", token) && !property) {
      property = std::string(token);
    } else {
      return std::nullopt;
    }
  }
  return Parts{{"transition-property", property.value_or("all")},
               {"transition-duration", duration.value_or("0s")},
               {"transition-timing-function", timing.value_or("ease")},
               {"transition-delay", delay.value_or("0s")}};
}

// One item of `animation`: its keywords by kind, the first time its
// duration and the second its delay, and an identifier its name.
std::optional<Parts> AnimationItem(std::string_view item, bool) {
  // Each test also asks that its slot is still empty, so a repeated keyword goes on to the later
  // tests instead of overwriting the first. A token that no test takes refuses the item.
  std::optional<std::string> name, duration, timing, delay, count, direction, fill, state;
  for (std::string_view token : Components(item)) {
    const std::string lower = base::ToLowerASCII(token);
    if (IsValueOfType("time", token) && (!duration || !delay)) {
      (duration ? delay : duration) = ComputedTime(token);
    } else if (IsValueOfType("easing", token) && !timing) {
      timing = lower;
    } else if ((lower == "infinite" || IsValueOfType("number", token)) && !count) {
      count = lower;
    } else if (IsKeyword(lower, {"normal", "reverse", "alternate", "alternate-reverse"}) &&
               !direction) {
      direction = lower;
    } else if (IsKeyword(lower, {"forwards", "backwards", "both"}) && !fill) {
      fill = lower;
    } else if (IsKeyword(lower, {"running", "paused"}) && !state) {
      state = lower;
    } else if ((IsValueOfType("ident", token) || IsValueOfType("string", token)) && !name) {
      // The name comes after the keywords, which are identifiers as well. A second "reverse" can
      // thus still be the name once the direction is set. The name keeps its case, where the
      // keywords are stored in lower case.
      name = std::string(token);
    } else if (lower == "none" && !fill) {
      // A "none" that did not become the name, as when a name is already set, is the fill mode.
      fill = lower;
    } else {
      return std::nullopt;
    }
  }
  return Parts{{"animation-name", name.value_or("none")},
               {"animation-duration", duration.value_or("0s")},
               {"animation-timing-function", timing.value_or("ease")},
               {"animation-delay", delay.value_or("0s")},
               {"animation-iteration-count", count.value_or("1")},
               {"animation-direction", direction.value_or("normal")},
               {"animation-fill-mode", fill.value_or("none")},
               {"animation-play-state", state.value_or("running")}};
}

// A background position as computed style writes it: two values,
// keywords as percentages ("center" is "50% 50%", "top" is "50% 0%").
std::optional<std::string> ComputedPosition(const std::vector<std::string_view>& tokens) {
  // Turns one keyword into its percentage on whichever axis it belongs to; the code below settles
  // which axis that is. Lengths and percentages stay as written, and anything else refuses the
  // position.
  auto percent = [](std::string_view token) -> std::optional<std::string> {
    const std::string lower = base::ToLowerASCII(token);
    if (lower == "left" || lower == "top") return "0%";
    if (lower == "center") return "50%";
    if (lower == "right" || lower == "bottom") return "100%";
    if (IsValueOfType("length-percentage", token)) return std::string(token);
    return std::nullopt;
  };
  auto vertical = [](std::string_view token) { return IsKeyword(token, {"top", "bottom"}); };
  auto horizontal = [](std::string_view token) { return IsKeyword(token, {"left", "right"}); };
  if (tokens.size() == 1) {
    std::optional<std::string> one = percent(tokens[0]);
    if (!one) return std::nullopt;
    // The axis that is not named is centred: "bottom" gives "50% 100%" and "10px" gives "10px
    // 50%".
    return vertical(tokens[0]) ? "50% " + *one : *one + " 50%";
  }
  if (tokens.size() == 2) {
    std::optional<std::string> first = percent(tokens[0]), second = percent(tokens[1]);
    if (!first || !second) return std::nullopt;
    // The result puts the horizontal value first, so the pair is turned round when either keyword
    // shows it was written the other way. "bottom left" reads as "100%" and "0%" and comes out as
    // "0% 100%"; "center left" gives "0% 50%".
    if (vertical(tokens[0]) || horizontal(tokens[1])) {
      std::swap(first, second);
    }
    return *first + " " + *second;
  }
  // The three- and four-value forms (offsets from an edge) as written.
  std::string written;
  for (std::string_view token : tokens) {
    written += (written.empty() ? "" : " ") + std::string(token);
  }
  return written;
}

// One layer of `background`; the colour stands only in the last.
std::optional<Parts> BackgroundLayer(std::string_view layer, bool last) {
  // Works in two passes: first slashes become tokens of their own, then each token goes to a slot.
  // Position and size collect in lists, since both may have several values.
  std::optional<std::string> color, image, repeat, attachment, origin, clip, position, size;
  // "center/cover": the slash parts a position from its size.
  std::vector<std::string_view> tokens;
  for (std::string_view component : Components(layer)) {
    // A component with a parenthesis is left whole, because the slashes in "url(a/b)" belong to
    // the address.
    if (component.find('/') != std::string_view::npos && component.find('(') == std::string_view::npos) {
      const std::vector<std::string_view> pieces = SplitValue(component, '/');
      for (size_t i = 0; i < pieces.size(); ++i) {
        // The slash goes in before each piece but the first and empty pieces are dropped, so
        // "center/cover", "center /cover" and "center / cover" all give the same three tokens.
        if (i > 0) tokens.push_back("/");
        if (!pieces[i].empty()) tokens.push_back(pieces[i]);
      }
    } else {
      tokens.push_back(component);
    }
  }
  std::vector<std::string_view> position_tokens, size_tokens;
  bool after_slash = false;
  for (std::string_view token : tokens) {
    const std::string lower = base::ToLowerASCII(token);
    if (token == "/") {
      // A size can only follow a position, and a layer has at most one slash.
      if (position_tokens.empty() || after_slash) return std::nullopt;
      after_slash = true;
    } else if (after_slash && size_tokens.size() < 2 &&
               (IsKeyword(lower, {"auto", "cover", "contain"}) ||
                IsValueOfType("length-percentage", token))) {
      // After the slash the first two lengths or size keywords are the size. This test stands
      // before the position test, which would otherwise claim the lengths.
      size_tokens.push_back(token);
    } else if (IsKeyword(lower, {"left", "right", "top", "bottom", "center"}) ||
               IsValueOfType("length-percentage", token)) {
      // A third length after the slash, or a side keyword there, ends up here and is refused, as
      // is a fifth position value.
      if (after_slash || position_tokens.size() >= 4) return std::nullopt;
      position_tokens.push_back(token);
    } else if (IsKeyword(lower, {"repeat-x", "repeat-y", "repeat", "space", "round", "no-repeat"})) {
      // Repeat may name both axes, so a further keyword is added to the first: "repeat space"
      // stays a pair.
      repeat = repeat ? *repeat + " " + lower : lower;
    } else if (IsKeyword(lower, {"scroll", "fixed", "local"}) && !attachment) {
      attachment = lower;
    } else if (IsKeyword(lower, {"border-box", "padding-box", "content-box"}) && !clip) {
      (origin ? clip : origin) = lower;
    } else if ((lower == "none" || IsValueOfType("image", token)) && !image) {
      image = std::string(token);
    } else if (last && !color && IsValueOfType("color", token)) {
      // A colour in an earlier layer fails this test and makes the layer, and with it the whole
      // list, invalid.
      color = std::string(token);
    } else {
      return std::nullopt;
    }
  }
  // A slash with no size after it, as in "center /", is refused.
  if (after_slash && size_tokens.empty()) {
    return std::nullopt;
  }
  if (!position_tokens.empty()) {
    position = ComputedPosition(position_tokens);
    if (!position) return std::nullopt;
  }
  if (!size_tokens.empty()) {
    size = std::string(size_tokens[0]) +
           (size_tokens.size() > 1 ? " " + std::string(size_tokens[1]) : "");
  }
  // One box keyword serves both origin and clip: "content-box" alone sets both, and two keywords
  // set origin, then clip. With none, the two have different initial values, "padding-box" and
  // "border-box".
  Parts parts = {{"background-image", image.value_or("none")},
                 {"background-position", position.value_or("0% 0%")},
                 {"background-size", size.value_or("auto")},
                 {"background-repeat", repeat.value_or("repeat")},
                 {"background-attachment", attachment.value_or("scroll")},
                 {"background-origin", origin.value_or("padding-box")},
                 {"background-clip", clip ? *clip : origin.value_or("border-box")}};
  // Earlier layers leave the colour out instead of giving "transparent", so that PerItem passes
  // over them and the result is a single colour, not a list.
  if (last) {
    parts.emplace_back("background-color", color.value_or("transparent"));
  }
  return parts;
}

// `font`: [style || variant || weight || stretch]? size [/ line-height]?
// family. A system font (caption, menu...) sets nothing here.
std::optional<Parts> FontValue(std::string_view value, bool) {
  std::optional<std::string> style, variant, weight, stretch, size, line_height;
  const std::vector<std::string_view> tokens = Components(value);
  size_t i = 0;
  // Reads the optional leading keywords in any order and stops at the first token it cannot place,
  // which then has to be the size.
  for (; i < tokens.size(); ++i) {
    const std::string lower = base::ToLowerASCII(tokens[i]);
    // "normal" is the initial value of all four optional parts, so it does not matter which one it
    // stands for and no slot is filled.
    if (lower == "normal") {
      continue;
    }
    if (IsKeyword(lower, {"italic", "oblique"}) && !style) {
      style = lower;
    } else if (lower == "small-caps" && !variant) {
      variant = lower;
    } else if ((IsKeyword(lower, {"bold", "bolder", "lighter"}) ||
                (IsValueOfType("number", lower) && lower.find_first_not_of("0123456789.") ==
                                                       std::string::npos)) &&
               !weight) {
      // The test on digits keeps signs, exponents and functions from being read as a weight; such
      // a token ends the loop and is tried as the size.
      weight = lower;
    } else if (IsKeyword(lower, {"ultra-condensed", "extra-condensed", "condensed",
                                 "semi-condensed", "semi-expanded", "expanded",
                                 "extra-expanded", "ultra-expanded"}) &&
               !stretch) {
      stretch = lower;
    } else {
      break;
    }
  }
  if (i >= tokens.size()) {
    return std::nullopt;
  }
  // The size, with the line height after a slash ("12px/1.5", "12px / 1.5").
  std::string_view size_token = tokens[i++];
  std::string_view height_token;
  // The slash may touch the size, the height, both or neither. "12px/1.5" is cut in one token,
  // "12px/ 1.5" takes the next token, "12px /1.5" drops the slash from the next token, and "12px /
  // 1.5" moves on by two. In each case i ends at the first token of the family.
  if (const size_t slash = size_token.find('/'); slash != std::string_view::npos) {
    height_token = size_token.substr(slash + 1);
    size_token = size_token.substr(0, slash);
    if (height_token.empty()) {
      if (i >= tokens.size()) return std::nullopt;
      height_token = tokens[i++];
    }
  } else if (i < tokens.size() && tokens[i].starts_with("/")) {
    height_token = tokens[i++].substr(1);
    if (height_token.empty()) {
      if (i >= tokens.size()) return std::nullopt;
      height_token = tokens[i++];
    }
  }
  if (!(IsKeyword(size_token, {"xx-small", "x-small", "small", "medium", "large", "x-large",
                               "xx-large", "xxx-large", "smaller", "larger"}) ||
        IsValueOfType("length-percentage", size_token))) {
    return std::nullopt;
  }
  if (!height_token.empty() && !(base::EqualsCaseInsensitiveASCII(height_token, "normal") ||
                                 IsValueOfType("number", height_token) ||
                                 IsValueOfType("length-percentage", height_token))) {
    return std::nullopt;
  }
  if (i >= tokens.size()) {
    // The family is not optional.
    return std::nullopt;
  }
  // The family is cut from the source text so that its commas and inner spaces stay: "12px Arial,
  // serif" gives "Arial, serif". The pointer difference is valid because SplitValue returns views
  // into this same value.
  const std::string_view family = value.substr(tokens[i].data() - value.data());
  return Parts{{"font-style", style.value_or("normal")},
               {"font-variant", variant.value_or("normal")},
               {"font-weight", weight.value_or("400")},
               {"font-stretch", stretch.value_or("normal")},
               {"font-size", base::ToLowerASCII(size_token)},
               {"line-height", height_token.empty() ? "normal" : std::string(height_token)},
               {"font-family", std::string(base::TrimWhitespaceASCII(family, base::TRIM_ALL))}};
}

// `flex`: none, auto, or [grow [shrink]?] || basis.
std::optional<Parts> FlexValue(std::string_view value, bool) {
  const std::string lower = base::ToLowerASCII(value);
  if (lower == "none") {
    return Parts{{"flex-grow", "0"}, {"flex-shrink", "0"}, {"flex-basis", "auto"}};
  }
  if (lower == "auto") {
    return Parts{{"flex-grow", "1"}, {"flex-shrink", "1"}, {"flex-basis", "auto"}};
  }
  // A basis alone leaves both numbers at 1: "10px" gives grow 1, shrink 1 and basis "10px".
  std::optional<std::string> grow, shrink, basis;
  for (std::string_view token : Components(value)) {
    // The first number is grow. A second is shrink only while no basis has been read, which keeps
    // the two next to each other: "1 10px 2" is refused. With both set, a third number goes on to
    // the basis test, so the 0 of "1 2 0" becomes the basis.
    if (IsValueOfType("number", token) && (!grow || (!shrink && !basis))) {
      (grow ? shrink : grow) = std::string(token);
    } else if (!basis && (IsValueOfType("length-percentage", token) ||
                          IsKeyword(token, {"auto", "content", "min-content", "max-content",
                                            "fit-content"}))) {
      basis = base::ToLowerASCII(token);
    } else {
      return std::nullopt;
    }
  }
  if (!grow && !basis) {
    return std::nullopt;
  }
  // A basis written as a bare zero is given its unit, as lengths in computed style have one.
  if (basis == "0") {
    basis = "0px";
  }
  // A number alone makes the basis 0%.
  return Parts{{"flex-grow", grow.value_or("1")},
               {"flex-shrink", shrink.value_or("1")},
               {"flex-basis", basis.value_or("0%")}};
}

// Two-value shorthands whose second value defaults to the first
// (overflow, gap) or keyword pairs in any order (flex-flow).
std::optional<Parts> PairValue(std::string_view value, std::string_view first,
                               std::string_view second) {
  // Splits one or two values over two longhands in the order given and puts them in lower case.
  // The count is checked here, not what the values are.
  const std::vector<std::string_view> tokens = Components(value);
  if (tokens.empty() || tokens.size() > 2) {
    return std::nullopt;
  }
  const std::string a = base::ToLowerASCII(tokens[0]);
  // A single value serves both: "hidden" sets overflow-x and overflow-y alike.
  const std::string b = tokens.size() > 1 ? base::ToLowerASCII(tokens[1]) : a;
  return Parts{{first, a}, {second, b}};
}

// The two keyword sets share no word, so "wrap column" and "column wrap" give the same result. A
// second keyword from the same set is refused.
std::optional<Parts> FlexFlowValue(std::string_view value, bool) {
  std::optional<std::string> direction, wrap;
  for (std::string_view token : Components(value)) {
    const std::string lower = base::ToLowerASCII(token);
    if (IsKeyword(lower, {"row", "row-reverse", "column", "column-reverse"}) && !direction) {
      direction = lower;
    } else if (IsKeyword(lower, {"nowrap", "wrap", "wrap-reverse"}) && !wrap) {
      wrap = lower;
    } else {
      return std::nullopt;
    }
  }
  return Parts{{"flex-direction", direction.value_or("row")},
               {"flex-wrap", wrap.value_or("nowrap")}};
}

// `list-style`: type || position || image ("none" sets whichever of type
// and image the others leave).
std::optional<Parts> ListStyleValue(std::string_view value, bool) {
  std::optional<std::string> type, position, image;
  // What a "none" stands for depends on the other tokens, so they are only counted until all
  // tokens are read.
  int nones = 0;
  for (std::string_view token : Components(value)) {
    const std::string lower = base::ToLowerASCII(token);
    if (lower == "none") {
      ++nones;
    } else if (IsKeyword(lower, {"inside", "outside"}) && !position) {
      position = lower;
    } else if (IsValueOfType("image", token) && !image) {
      image = std::string(token);
    } else if ((IsValueOfType("ident", token) || IsValueOfType("string", token)) && !type) {
      type = std::string(token);
    } else {
      return std::nullopt;
    }
  }
  // There may be as many "none" as there are empty slots among type and image. "none none" fits
  // with both empty, "none disc" leaves one for the image, and "none disc url(a)" has no slot left
  // and is refused.
  if (nones > (type ? 0 : 1) + (image ? 0 : 1)) {
    return std::nullopt;
  }
  // Without a type, "none" anywhere in the value makes the type "none"; only a value with no
  // "none" falls back to "disc".
  return Parts{{"list-style-type", type.value_or(nones ? "none" : "disc")},
               {"list-style-position", position.value_or("outside")},
               {"list-style-image", image.value_or("none")}};
}

// `outline`: width || style || colour, as `border` is.
std::optional<Parts> OutlineValue(std::string_view value, bool) {
  std::optional<std::string> width, style, color;
  for (std::string_view token : Components(value)) {
    // Unlike a border, an outline takes "auto" as a style; untested it would land in the colour
    // slot. A slot filled twice refuses the value.
    std::optional<std::string>* slot =
        IsBorderStyle(token) || base::EqualsCaseInsensitiveASCII(token, "auto") ? &style
        : IsBorderWidth(token)                                                  ? &width
                                                                                : &color;
    if (*slot) {
      return std::nullopt;
    }
    *slot = std::string(token);
  }
  return Parts{{"outline-width", width.value_or("medium")},
               {"outline-style", style.value_or("none")},
               {"outline-color", color.value_or("currentcolor")}};
}

// A corner of `border-radius` ("4px 8px / 2px"): its horizontal and
// vertical radii, written once when they are the same.
std::optional<std::string> CornerOf(std::string_view value, size_t corner) {
  // In "4px 8px / 2px" corner 1 takes "8px" from the first half and "2px" from the second, giving
  // "8px 2px". An empty half, as in "4px /", has no values and is refused.
  const std::vector<std::string_view> halves = SplitValue(value, '/');
  if (halves.empty() || halves.size() > 2) {
    return std::nullopt;
  }
  std::optional<std::string> horizontal = SideOf(halves[0], corner);
  // Without a slash the vertical radius is the horizontal one, so the corner is written once.
  std::optional<std::string> vertical =
      halves.size() > 1 ? SideOf(halves[1], corner) : horizontal;
  if (!horizontal || !vertical) {
    return std::nullopt;
  }
  return *horizontal == *vertical ? *horizontal : *horizontal + " " + *vertical;
}

// Clockwise from the top left, as the shorthand lists them. The index is passed on to SideOf,
// whose table repeats missing values the same way for corners as for sides.
constexpr std::string_view kCorners[] = {"border-top-left-radius", "border-top-right-radius",
                                         "border-bottom-right-radius",
                                         "border-bottom-left-radius"};

// The value shorthands: each with the longhands it sets and how an item
// of it parses (a comma-separated list where `per_item`).
struct ValueShorthand {
  std::string_view name;
  // LonghandsOf returns these names in this order. The list only refers to its elements, which
  // here last as long as the table itself.
  std::initializer_list<std::string_view> longhands;
  // Parses one item, or the whole value, into name and text pairs. The flag is true for the last
  // item of a list and for a value that is not a list.
  std::optional<Parts> (*expand)(std::string_view, bool);
  // Must stay false for "font", whose family list has commas of its own.
  bool per_item;
};

// The table holds plain function pointers with one signature, so the two longhand names are bound
// in small functions such as this one.
std::optional<Parts> OverflowValue(std::string_view value, bool) {
  return PairValue(value, "overflow-x", "overflow-y");
}
std::optional<Parts> GapValue(std::string_view value, bool) {
  return PairValue(value, "row-gap", "column-gap");
}

// To add a shorthand, name its longhands here exactly as its parser names them in Parts: this list
// answers which shorthand to look for, the parser's names decide whether a value is found.
// ShorthandsOf stops at the first entry with a given longhand, so a longhand belongs in one entry
// only.
const ValueShorthand kValueShorthands[] = {
    {"animation",
     {"animation-name", "animation-duration", "animation-timing-function", "animation-delay",
      "animation-iteration-count", "animation-direction", "animation-fill-mode",
      "animation-play-state"},
     AnimationItem, true},
    {"background",
     {"background-color", "background-image", "background-position", "background-size",
      "background-repeat", "background-attachment", "background-origin", "background-clip"},
     BackgroundLayer, true},
    {"flex", {"flex-grow", "flex-shrink", "flex-basis"}, FlexValue, false},
    {"flex-flow", {"flex-direction", "flex-wrap"}, FlexFlowValue, false},
    {"font",
     {"font-style", "font-variant", "font-weight", "font-stretch", "font-size", "line-height",
      "font-family"},
     FontValue, false},
    {"gap", {"row-gap", "column-gap"}, GapValue, false},
    {"list-style", {"list-style-type", "list-style-position", "list-style-image"},
     ListStyleValue, false},
    {"outline", {"outline-width", "outline-style", "outline-color"}, OutlineValue, false},
    {"overflow", {"overflow-x", "overflow-y"}, OverflowValue, false},
    {"transition",
     {"transition-property", "transition-duration", "transition-timing-function",
      "transition-delay"},
     TransitionItem, true},
};

// Parses the whole value even though one longhand is asked for, so an error in another part still
// refuses it.
std::optional<std::string> ExpandValueShorthand(const ValueShorthand& shorthand,
                                                std::string_view value,
                                                std::string_view longhand) {
  if (shorthand.per_item) {
    return PerItem(value, longhand, shorthand.expand);
  }
  std::optional<Parts> parts = shorthand.expand(value, true);
  if (!parts) {
    return std::nullopt;
  }
  for (auto& [name, text] : *parts) {
    if (name == longhand) {
      return text;
    }
  }
  return std::nullopt;
}

// What `shorthand: value` sets `longhand` to, or nothing when the
// shorthand does not set it (or its value does not parse).
std::optional<std::string> ExpandInto(std::string_view shorthand, std::string_view value,
                                      std::string_view longhand) {
  // Parsers that look at the value as a whole rely on this trim: FlexValue would not recognise
  // "none" with a space around it.
  const std::string trimmed(base::TrimWhitespaceASCII(value, base::TRIM_ALL));
  // A CSS-wide keyword sets every longhand to itself.
  for (std::string_view keyword : {"inherit", "initial", "unset", "revert"}) {
    // This has to come before the parsers, which would take the keyword for an ordinary token:
    // "border: inherit" would give the colour "inherit" and a width of "medium".
    if (base::EqualsCaseInsensitiveASCII(trimmed, keyword)) {
      return trimmed;
    }
  }
  if (shorthand == "border-radius") {
    for (size_t corner = 0; corner < std::size(kCorners); ++corner) {
      if (longhand == kCorners[corner]) {
        return CornerOf(trimmed, corner);
      }
    }
    return std::nullopt;
  }
  for (const ValueShorthand& value_shorthand : kValueShorthands) {
    if (value_shorthand.name == shorthand) {
      return ExpandValueShorthand(value_shorthand, trimmed, longhand);
    }
  }
  // What remains are the box and border shorthands, whose longhand names are built from a side and
  // compared one by one.
  for (size_t side = 0; side < kSides.size(); ++side) {
    const std::string s(kSides[side]);
    if (longhand == "padding-" + s && shorthand == "padding") {
      return SideOf(trimmed, side);
    }
    if (longhand == "margin-" + s && shorthand == "margin") {
      return SideOf(trimmed, side);
    }
    if (longhand == s && shorthand == "inset") {
      return SideOf(trimmed, side);
    }
    for (std::string_view part : {"width", "style", "color"}) {
      if (longhand != "border-" + s + "-" + std::string(part)) {
        continue;
      }
      // "border-width" and its like hold up to four values, one of which is picked by side.
      if (shorthand == "border-" + std::string(part)) {
        return SideOf(trimmed, side);
      }
      // "border" and "border-top" hold one width, style and colour, so the side plays no part in
      // the value and only the part is picked.
      if (shorthand == "border" || shorthand == "border-" + s) {
        return BorderPartOf(trimmed, part);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// Gives the shorthands that can set a longhand, or an empty list. Names are compared exactly, so
// they must be in lower case. The order of the result gives no precedence; the place in the block
// does.
std::vector<std::string> ShorthandsOf(std::string_view longhand) {
  for (std::string_view corner : kCorners) {
    if (longhand == corner) {
      return {"border-radius"};
    }
  }
  for (const ValueShorthand& shorthand : kValueShorthands) {
    for (std::string_view name : shorthand.longhands) {
      if (name == longhand) {
        return {std::string(shorthand.name)};
      }
    }
  }
  // Most lookups are of other properties: no strings are built for them.
  if (!longhand.starts_with("padding-") && !longhand.starts_with("margin-") &&
      !longhand.starts_with("border-") && longhand != "top" && longhand != "right" &&
      longhand != "bottom" && longhand != "left") {
    return {};
  }
  for (std::string_view side : kSides) {
    const std::string s(side);
    if (longhand == "padding-" + s) return {"padding"};
    if (longhand == "margin-" + s) return {"margin"};
    if (longhand == s) return {"inset"};
    for (std::string_view part : {"width", "style", "color"}) {
      if (longhand == "border-" + s + "-" + std::string(part)) {
        // A border longhand is reached three ways: "border-top-width" is set by "border",
        // "border-top" and "border-width".
        return {"border", "border-" + s, "border-" + std::string(part)};
      }
    }
  }
  // Names that share a prefix but name no side and part, such as "border-collapse", end up here.
  return {};
}

// The reverse of ShorthandsOf. A property that is not a shorthand gives itself, so the result is
// not empty and a caller can treat both kinds alike.
std::vector<std::string> LonghandsOf(std::string_view property) {
  std::vector<std::string> longhands;
  if (property == "border-radius") {
    longhands.assign(std::begin(kCorners), std::end(kCorners));
    return longhands;
  }
  for (const ValueShorthand& shorthand : kValueShorthands) {
    if (shorthand.name == property) {
      longhands.assign(shorthand.longhands.begin(), shorthand.longhands.end());
      return longhands;
    }
  }
  const std::string name(property);
  for (std::string_view box : {"margin", "padding"}) {
    if (property == box) {
      for (std::string_view side : kSides) {
        longhands.push_back(name + "-" + std::string(side));
      }
      return longhands;
    }
  }
  if (property == "inset") {
    longhands.assign(kSides.begin(), kSides.end());
    return longhands;
  }
  // border, border-<side> and border-<part>: each side's width, style and
  // colour that they set, parts outermost.
  const bool border = property == "border";
  // One pair of loops serves three kinds of name: "border" takes all twelve longhands,
  // "border-top" the three of its side and "border-width" the four of its part.
  for (std::string_view part : {"width", "style", "color"}) {
    for (std::string_view side : kSides) {
      const std::string longhand = "border-" + std::string(side) + "-" + std::string(part);
      if (border || property == "border-" + std::string(side) ||
          property == "border-" + std::string(part)) {
        longhands.push_back(longhand);
      }
    }
  }
  if (longhands.empty()) {
    longhands.push_back(name);
  }
  return longhands;
}

// Works out the shorthands anew at each call; a caller that looks up the same property in many
// blocks can do that once and use the overload that takes them.
std::optional<StyleDeclaration> FindThroughShorthands(const StyleDeclarations& block,
                                                      std::string_view property) {
  return FindThroughShorthands(block, property, ShorthandsOf(property));
}

// Finds the declaration that decides a property in one block, whether written directly or through
// one of the given shorthands. The result is a copy under the property's own name, with the
// importance of the declaration it came from.
std::optional<StyleDeclaration> FindThroughShorthands(const StyleDeclarations& block,
                                                      std::string_view property,
                                                      const std::vector<std::string>& shorthands,
                                                      PendingSubstitution pending) {
  const std::vector<StyleDeclaration>& declarations = block.declarations();
  // With no shorthand to expand, the block's own lookup is enough and no values are parsed.
  if (shorthands.empty()) {
    const StyleDeclaration* found = block.Find(property);
    return found ? std::optional<StyleDeclaration>(*found) : std::nullopt;
  }
  // The last of them in the block wins, but an important declaration
  // beats a normal one whatever their order.
  std::optional<StyleDeclaration> best;
  for (const StyleDeclaration& declaration : declarations) {
    std::optional<std::string> value;
    std::string via;
    if (declaration.property == property) {
      value = declaration.value;
    } else {
      for (const std::string& shorthand : shorthands) {
        if (declaration.property == shorthand) {
          // A value that still refers to variables cannot be divided among longhands before they
          // are substituted. In this mode it is kept whole, and the shorthand's name goes with it
          // so that it can be expanded later.
          if (pending == PendingSubstitution::kKeepWhole &&
              HasVariableReference(declaration.value)) {
            value = declaration.value;
            via = shorthand;
          } else {
            // Nothing comes back when the value does not parse; the declaration is then passed
            // over and an earlier one stays in force.
            value = ExpandInto(shorthand, declaration.value, property);
          }
          break;
        }
      }
    }
    // For margin-left, "margin: 1px !important; margin-left: 2px" keeps "1px": the second
    // declaration is later but not important. Between two of equal importance the later one
    // replaces the earlier.
    if (!value || (best && best->important && !declaration.important)) {
      continue;
    }
    best = StyleDeclaration{std::string(property), std::move(*value), declaration.important,
                            std::move(via)};
  }
  return best;
}

}  // namespace dom
