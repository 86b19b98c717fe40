/*
 * Answers whether a CSS declaration or a whole supports condition holds, by checking values
 * against a table of small patterns. A condition is read by recursive descent: each bracketed part
 * is tried first as a nested condition and then as a declaration, whose property is looked up in
 * the table and whose value is split into components matched one at a time. Two kinds of "no" are
 * kept apart on the way: an empty optional means the text does not parse as a condition, while
 * false means it parses but is not supported. Apart from the parser's own read position there is
 * no mutable state, so the entry points can be called in any order.
 */
#include "renderer/dom/css_supports.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "base/strings/string_util.h"
#include "renderer/dom/css_color.h"
#include "renderer/dom/css_shorthands.h"
#include "renderer/dom/selector.h"

namespace dom {
namespace {

// A property's grammar, as a small pattern: alternatives separated by '|',
// each a keyword or a type (<length>, <length-percentage>, <percentage>,
// <number>, <integer>, <color>, <time>, <angle>, <easing>, <image>,
// <string>, <ident>), and
// how many of them a value holds (each component matches one
// alternative). A leading '#' makes it a comma-separated list of such
// items. "*" takes any well-formed value.
struct PropertyGrammar {
  std::string_view name;
  // A view, like the name, so table entries must point at text with static storage, as the
  // literals and the constants below do.
  std::string_view pattern;
  // Bounds on the space-separated components. In a '#' list they apply to each comma-separated
  // item, not to the whole value; an entry that gives neither takes exactly one component.
  int min = 1;
  int max = 1;
};

// "first baseline" and "safe center" are two components each, so the modifiers stand here as words
// of their own and the entries using this list allow two components.
constexpr std::string_view kAlign =
    "normal|stretch|center|start|end|flex-start|flex-end|self-start|self-end|baseline|first|"
    "last|safe|unsafe|left|right|space-between|space-around|space-evenly|auto|legacy";
constexpr std::string_view kLineStyle =
    "none|hidden|dotted|dashed|solid|double|groove|ridge|inset|outset";
// Shared by the border and outline widths. <length> also lets a unitless 0 through, so "0" is a
// width but "2" is not.
constexpr std::string_view kLineWidth = "thin|medium|thick|<length>";
constexpr std::string_view kSize =
    "auto|min-content|max-content|fit-content|<length-percentage>";
constexpr std::string_view kMaxSize =
    "none|min-content|max-content|fit-content|<length-percentage>";
// Used for the offsets and for the single margin sides, which take the same values. Padding spells
// out its own pattern because it has no auto.
constexpr std::string_view kInset = "auto|<length-percentage>";
constexpr std::string_view kOverflow = "visible|hidden|clip|scroll|auto|overlay";

// Sorted by name: every property the style declarations have an
// attribute for (cssom.idl's list; a test holds the two together).
constexpr PropertyGrammar kGrammars[] = {
    {"accent-color", "auto|<color>"},
    {"align-content", kAlign, 1, 2},
    {"align-items", kAlign, 1, 2},
    {"align-self", kAlign, 1, 2},
    {"animation", "*"},
    {"animation-delay", "#<time>"},
    {"animation-direction", "#normal|reverse|alternate|alternate-reverse"},
    {"animation-duration", "#<time>|auto"},
    {"animation-fill-mode", "#none|forwards|backwards|both"},
    {"animation-iteration-count", "#infinite|<number>"},
    {"animation-name", "#none|<ident>|<string>"},
    {"animation-play-state", "#running|paused"},
    {"animation-timing-function", "#<easing>"},
    {"appearance", "none|auto|menulist-button|textfield|button|checkbox|radio|menulist|listbox|"
                   "meter|progress-bar|push-button|searchfield|slider-horizontal|square-button|"
                   "textarea"},
    {"aspect-ratio", "*"},
    {"backface-visibility", "visible|hidden"},
    {"background", "*"},
    {"background-attachment", "#scroll|fixed|local"},
    {"background-clip", "#border-box|padding-box|content-box|text"},
    {"background-color", "<color>"},
    {"background-image", "#none|<image>"},
    {"background-origin", "#border-box|padding-box|content-box"},
    {"background-position", "*"},
    {"background-repeat", "#repeat-x|repeat-y|repeat|space|round|no-repeat", 1, 2},
    {"background-size", "#auto|cover|contain|<length-percentage>", 1, 2},
    {"border", "*"},
    {"border-bottom", "*"},
    {"border-bottom-color", "<color>"},
    {"border-bottom-left-radius", "<length-percentage>", 1, 2},
    {"border-bottom-right-radius", "<length-percentage>", 1, 2},
    {"border-bottom-style", kLineStyle},
    {"border-bottom-width", kLineWidth},
    {"border-collapse", "collapse|separate"},
    {"border-color", "<color>", 1, 4},
    {"border-left", "*"},
    {"border-left-color", "<color>"},
    {"border-left-style", kLineStyle},
    {"border-left-width", kLineWidth},
    {"border-radius", "*"},
    {"border-right", "*"},
    {"border-right-color", "<color>"},
    {"border-right-style", kLineStyle},
    {"border-right-width", kLineWidth},
    {"border-spacing", "<length>", 1, 2},
    {"border-style", kLineStyle, 1, 4},
    {"border-top", "*"},
    {"border-top-color", "<color>"},
    {"border-top-left-radius", "<length-percentage>", 1, 2},
    {"border-top-right-radius", "<length-percentage>", 1, 2},
    {"border-top-style", kLineStyle},
    {"border-top-width", kLineWidth},
    {"border-width", kLineWidth, 1, 4},
    {"bottom", kInset},
    {"box-shadow", "*"},
    {"box-sizing", "content-box|border-box"},
    {"caption-side", "top|bottom"},
    {"clear", "none|left|right|both|inline-start|inline-end"},
    {"clip", "*"},
    {"clip-path", "*"},
    {"color", "<color>"},
    {"column-gap", "normal|<length-percentage>"},
    {"content", "*"},
    {"counter-increment", "*"},
    {"counter-reset", "*"},
    {"cursor", "*"},
    {"direction", "ltr|rtl"},
    {"display", "none|contents|block|inline|inline-block|flex|inline-flex|grid|inline-grid|"
                "flow|flow-root|table|inline-table|table-row|table-cell|table-column|"
                "table-column-group|table-header-group|table-footer-group|table-row-group|"
                "table-caption|list-item|run-in|ruby|ruby-text",
     1, 3},
    {"empty-cells", "show|hide"},
    {"fill", "*"},
    {"filter", "*"},
    {"flex", "*"},
    {"flex-basis", "auto|content|min-content|max-content|fit-content|<length-percentage>"},
    {"flex-direction", "row|row-reverse|column|column-reverse"},
    {"flex-flow", "row|row-reverse|column|column-reverse|nowrap|wrap|wrap-reverse", 1, 2},
    {"flex-grow", "<number>"},
    {"flex-shrink", "<number>"},
    {"flex-wrap", "nowrap|wrap|wrap-reverse"},
    {"float", "none|left|right|inline-start|inline-end"},
    {"font", "*"},
    {"font-family", "*"},
    {"font-size", "xx-small|x-small|small|medium|large|x-large|xx-large|xxx-large|smaller|"
                  "larger|math|<length-percentage>"},
    {"font-style", "normal|italic|oblique|<angle>", 1, 2},
    {"font-variant", "*"},
    {"font-weight", "normal|bold|bolder|lighter|<number>"},
    {"gap", "normal|<length-percentage>", 1, 2},
    {"grid", "*"},
    {"grid-area", "*"},
    {"grid-column", "*"},
    {"grid-row", "*"},
    {"grid-template-areas", "*"},
    {"grid-template-columns", "*"},
    {"grid-template-rows", "*"},
    {"height", kSize},
    {"inset", kInset, 1, 4},
    {"justify-content", kAlign, 1, 2},
    {"justify-items", kAlign, 1, 2},
    {"left", kInset},
    {"letter-spacing", "normal|<length>"},
    {"line-height", "normal|<number>|<length-percentage>"},
    {"list-style", "*"},
    {"list-style-image", "none|<image>"},
    {"list-style-position", "inside|outside"},
    {"list-style-type", "none|<ident>|<string>"},
    {"margin", "auto|<length-percentage>", 1, 4},
    {"margin-bottom", kInset},
    {"margin-left", kInset},
    {"margin-right", kInset},
    {"margin-top", kInset},
    {"max-height", kMaxSize},
    {"max-width", kMaxSize},
    {"min-height", kSize},
    {"min-width", kSize},
    {"object-fit", "fill|contain|cover|none|scale-down"},
    {"object-position", "*"},
    {"opacity", "<number>|<percentage>"},
    {"order", "<integer>"},
    {"outline", "*"},
    {"outline-color", "<color>|invert|auto"},
    {"outline-offset", "<length>"},
    {"outline-style", "auto|none|hidden|dotted|dashed|solid|double|groove|ridge|inset|outset"},
    {"outline-width", kLineWidth},
    {"overflow", kOverflow, 1, 2},
    {"overflow-wrap", "normal|break-word|anywhere"},
    {"overflow-x", kOverflow},
    {"overflow-y", kOverflow},
    {"padding", "<length-percentage>", 1, 4},
    {"padding-bottom", "<length-percentage>"},
    {"padding-left", "<length-percentage>"},
    {"padding-right", "<length-percentage>"},
    {"padding-top", "<length-percentage>"},
    {"perspective", "none|<length>"},
    {"pointer-events", "auto|none|visiblepainted|visiblefill|visiblestroke|visible|painted|fill|"
                       "stroke|all|bounding-box"},
    {"position", "static|relative|absolute|fixed|sticky"},
    {"quotes", "*"},
    {"resize", "none|both|horizontal|vertical|block|inline"},
    {"right", kInset},
    {"row-gap", "normal|<length-percentage>"},
    {"scroll-behavior", "auto|smooth"},
    {"stroke", "*"},
    {"stroke-width", "<length-percentage>|<number>"},
    {"tab-size", "<number>|<length>"},
    {"table-layout", "auto|fixed"},
    {"text-align", "start|end|left|right|center|justify|match-parent|justify-all"},
    {"text-decoration", "*"},
    {"text-indent", "<length-percentage>|hanging|each-line", 1, 3},
    {"text-overflow", "clip|ellipsis|<string>", 1, 2},
    {"text-shadow", "*"},
    {"text-transform", "none|capitalize|uppercase|lowercase|full-width|full-size-kana", 1, 3},
    {"top", kInset},
    {"touch-action", "*"},
    {"transform", "*"},
    {"transform-origin", "left|center|right|top|bottom|<length-percentage>", 1, 3},
    {"transition", "*"},
    {"transition-delay", "#<time>"},
    {"transition-duration", "#<time>"},
    {"transition-property", "#none|all|<ident>"},
    {"transition-timing-function", "#<easing>"},
    {"unicode-bidi", "normal|embed|isolate|bidi-override|isolate-override|plaintext"},
    {"user-select", "auto|text|none|contain|all"},
    {"vertical-align", "baseline|sub|super|text-top|text-bottom|middle|top|bottom|"
                       "<length-percentage>"},
    {"visibility", "visible|hidden|collapse"},
    {"white-space", "normal|pre|nowrap|pre-wrap|break-spaces|pre-line"},
    {"width", kSize},
    {"will-change", "#auto|<ident>"},
    {"word-break", "normal|keep-all|break-all|break-word"},
    {"word-spacing", "normal|<length>"},
    {"word-wrap", "normal|break-word|anywhere"},
    {"z-index", "auto|<integer>"},
};

// The result points into the static table, so it stays valid and is not owned by the caller; null
// means the property has no entry. The comparison is exact, so an alias must be resolved to its
// table name before the call.
const PropertyGrammar* GrammarOf(std::string_view property) {
  // A binary search, which finds entries only while the table stays in byte order: '-' sorts
  // before the letters, so "tab-size" precedes "table-layout", and a name precedes its own
  // extensions. An entry out of order could make itself or others unfindable.
  const auto* it = std::lower_bound(
      std::begin(kGrammars), std::end(kGrammars), property,
      [](const PropertyGrammar& grammar, std::string_view name) { return grammar.name < name; });
  // lower_bound gives the first name not less than the one sought, which may be a different
  // property, so equality still has to be tested.
  return it != std::end(kGrammars) && it->name == property ? it : nullptr;
}

bool IsIdentifier(std::string_view token) {
  // Refuses what would read as a number: "3d" and "-3d" fail, "-webkit-box" passes. The empty test
  // comes first because the others index the token.
  if (token.empty() || base::IsAsciiDigit(token[0]) ||
      (token[0] == '-' && token.size() > 1 && base::IsAsciiDigit(token[1]))) {
    return false;
  }
  return std::all_of(token.begin(), token.end(), [](char c) {
    return base::IsAsciiAlpha(c) || base::IsAsciiDigit(c) || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
  });
}

// A number ("-1.5e3") at the start of `token`: the length of its text, 0
// when there is none.
size_t NumberLength(std::string_view token) {
  // Scans sign, digits, fraction and exponent in turn and stops at the first character that does
  // not fit, so the caller finds the unit from the returned length on: "1.5em" gives 3, leaving
  // "em".
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    ++i;
  }
  // Counts digits on both sides of the point together, so ".5" is a number while "+", "." and "-."
  // are not.
  size_t digits = 0;
  while (i < token.size() && base::IsAsciiDigit(token[i])) {
    ++i;
    ++digits;
  }
  if (i < token.size() && token[i] == '.') {
    ++i;
    while (i < token.size() && base::IsAsciiDigit(token[i])) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) {
    return 0;
  }
  // The 'e' is taken as an exponent only when a digit, or a sign and a digit, follows. Otherwise
  // it starts a unit: "1em" stops after "1", while "1e3px" stops after "1e3".
  if (i + 1 < token.size() && (token[i] == 'e' || token[i] == 'E') &&
      (base::IsAsciiDigit(token[i + 1]) ||
       ((token[i + 1] == '+' || token[i + 1] == '-') && i + 2 < token.size() &&
        base::IsAsciiDigit(token[i + 2])))) {
    i += 2;
    while (i < token.size() && base::IsAsciiDigit(token[i])) {
      ++i;
    }
  }
  return i;
}

bool IsOneOf(std::string_view unit, std::span<const std::string_view> units) {
  // Case is ignored, so "10PX" matches "px" and the unit tables need only lower-case entries.
  return std::any_of(units.begin(), units.end(), [&](std::string_view candidate) {
    return base::EqualsCaseInsensitiveASCII(unit, candidate);
  });
}

// A math function's value (calc(), min(), max(), clamp()): taken for any
// numeric type, its inside unchecked.
bool IsMathFunction(std::string_view token) {
  // Each name includes its opening bracket, so the bare keyword "min" or an identifier such as
  // "minimum" is not mistaken for a function.
  for (std::string_view name : {"calc(", "min(", "max(", "clamp(", "-webkit-calc("}) {
    // The prefix test has to come first: it fails on an empty token, for which back() would be
    // undefined.
    if (base::StartsWith(token, name, base::CompareCase::INSENSITIVE_ASCII) &&
        token.back() == ')') {
      return true;
    }
  }
  return false;
}

// A dimension of `units`, or (where `zero`) a unitless 0.
bool IsDimension(std::string_view token, std::span<const std::string_view> units, bool zero) {
  // Comes before any look at units, so a calc() passes for whichever unit set was asked for.
  if (IsMathFunction(token)) {
    return true;
  }
  const size_t length = NumberLength(token);
  if (length == 0) {
    return false;
  }
  const std::string_view unit = token.substr(length);
  if (unit.empty()) {
    // With no unit, only a number written entirely with signs, points and zeros can pass: "0" and
    // "-0.0" do where `zero` allows it, and "5" does not.
    return zero && token.substr(0, length).find_first_not_of("+-0.") == std::string_view::npos;
  }
  return IsOneOf(unit, units);
}

constexpr std::string_view kLengthUnits[] = {
    "px", "em", "rem", "ex", "rex", "ch", "rch", "cap", "ic", "lh", "rlh", "vw", "vh", "vi",
    "vb", "vmin", "vmax", "svw", "svh", "lvw", "lvh", "dvw", "dvh", "cqw", "cqh", "cqi", "cqb",
    "cqmin", "cqmax", "cm", "mm", "q", "in", "pt", "pc"};

// The percent sign is handled as just another unit, so percentages go through the same check as
// lengths.
constexpr std::string_view kPercent[] = {"%"};
constexpr std::string_view kTimeUnits[] = {"s", "ms"};
constexpr std::string_view kAngleUnits[] = {"deg", "grad", "rad", "turn"};

// `type` is the name without its angle brackets. It is compared exactly, and the token is expected
// to be one component already split from its value.
bool MatchesType(std::string_view type, std::string_view token) {
  if (type == "length") {
    return IsDimension(token, kLengthUnits, true);
  }
  if (type == "percentage") {
    // A bare "0" is not a percentage here. It still passes as <length-percentage>, through the
    // length half of that test.
    return IsDimension(token, kPercent, false);
  }
  if (type == "length-percentage") {
    return IsDimension(token, kLengthUnits, true) || IsDimension(token, kPercent, false);
  }
  if (type == "number") {
    // The number has to fill the whole token, so "2px" fails. The empty test matters because
    // NumberLength of an empty token is 0, equal to its size.
    return IsMathFunction(token) || (NumberLength(token) == token.size() && !token.empty());
  }
  if (type == "integer") {
    const size_t sign = !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
    return IsMathFunction(token) ||
           (token.size() > sign &&
            std::all_of(token.begin() + sign, token.end(),
                        [](char c) { return base::IsAsciiDigit(c); }));
  }
  if (type == "time") {
    // Unlike lengths and angles, a time needs its unit even for zero: "0s" matches and "0" does
    // not.
    return IsDimension(token, kTimeUnits, false);
  }
  if (type == "angle") {
    return IsDimension(token, kAngleUnits, true);
  }
  if (type == "easing") {
    for (std::string_view keyword :
         {"ease", "linear", "ease-in", "ease-out", "ease-in-out", "step-start", "step-end"}) {
      if (base::EqualsCaseInsensitiveASCII(token, keyword)) {
        return true;
      }
    }
    // Only the function name and the closing bracket are looked at; the arguments are not
    // examined.
    for (std::string_view name : {"cubic-bezier(", "steps(", "linear("}) {
      if (base::StartsWith(token, name, base::CompareCase::INSENSITIVE_ASCII) &&
          token.back() == ')') {
        return true;
      }
    }
    return false;
  }
  if (type == "color") {
    // Only whether the color code can read the token counts here; the text it produces is
    // discarded.
    return SpecifiedColorText(token).has_value();
  }
  if (type == "string") {
    // The size test keeps a lone quote character from serving as both its own opening and closing
    // quote.
    return token.size() >= 2 && (token.front() == '"' || token.front() == '\'') &&
           token.back() == token.front();
  }
  if (type == "ident") {
    return IsIdentifier(token);
  }
  if (type == "image") {
    // As with easing functions, a name and a closing bracket are enough, and what stands between
    // them is not examined.
    for (std::string_view name : {"url(", "linear-gradient(", "radial-gradient(",
                                  "conic-gradient(", "repeating-linear-gradient(",
                                  "repeating-radial-gradient(", "repeating-conic-gradient(",
                                  "image-set(", "-webkit-image-set(", "cross-fade("}) {
      if (base::StartsWith(token, name, base::CompareCase::INSENSITIVE_ASCII) &&
          token.back() == ')') {
        return true;
      }
    }
    return false;
  }
  // A type name unknown to this function matches nothing, so a new <type> in the table needs a
  // branch above or its alternative can never match.
  return false;
}

bool MatchesAlternative(std::string_view alternatives, std::string_view token) {
  size_t start = 0;
  // Walks the pattern without copying it. For "auto|<color>" (12 characters) the first pass takes
  // 0 to 4 and sets start to 5; the second finds no '|', takes 5 to 12 and sets start to 13, which
  // ends the loop.
  while (start <= alternatives.size()) {
    size_t end = alternatives.find('|', start);
    if (end == std::string_view::npos) {
      end = alternatives.size();
    }
    const std::string_view alternative = alternatives.substr(start, end - start);
    // Angle brackets mark a type, and their content goes to MatchesType; any other alternative is
    // a keyword compared with the whole token, ignoring case.
    if (alternative.size() > 2 && alternative.front() == '<' && alternative.back() == '>'
            ? MatchesType(alternative.substr(1, alternative.size() - 2), token)
            : base::EqualsCaseInsensitiveASCII(alternative, token)) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

bool MatchesGrammar(const PropertyGrammar& grammar, std::string_view value) {
  std::string_view pattern = grammar.pattern;
  if (pattern == "*") {
    return true;
  }
  // Without a '#' the whole value is the single item, so lists and plain values share the loop
  // below.
  std::vector<std::string_view> items = {value};
  if (pattern.front() == '#') {
    // The '#' governs the whole pattern, not its first alternative, so it is removed before the
    // alternatives are split.
    pattern.remove_prefix(1);
    items = SplitValue(value, ',');
  }
  for (std::string_view item : items) {
    // Components are matched independently of each other: "margin: 0 auto" is two components, each
    // tested against the same alternatives.
    const std::vector<std::string_view> components = SplitValue(item, ' ');
    const int count = static_cast<int>(components.size());
    // Counted for each item, so "background-size: auto, 10px 20px" passes with one and then two.
    // As every minimum is at least 1, an item with no components fails.
    if (count < grammar.min || count > grammar.max) {
      return false;
    }
    for (std::string_view component : components) {
      if (!MatchesAlternative(pattern, component)) {
        return false;
      }
    }
  }
  return true;
}

// The parse of a condition, over the text from `pos`.
class ConditionParser {
 public:
  // Keeps only a view, so the text must outlive the parser.
  explicit ConditionParser(std::string_view text) : text_(text) {}

  // The whole text as one condition.
  std::optional<bool> ParseAll() {
    std::optional<bool> value = Condition(0);
    SkipSpace();
    // Text left over after a condition voids the whole result: "(color: red) x" gives an empty
    // optional even though its first part holds.
    return value && pos_ == text_.size() ? value : std::nullopt;
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && (base::IsAsciiWhitespace(text_[pos_]) ||
                                   text_.substr(pos_, 2) == "/*")) {
      if (text_[pos_] == '/') {
        const size_t end = text_.find("*/", pos_ + 2);
        // A comment that is never closed runs to the end of the text.
        pos_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else {
        ++pos_;
      }
    }
  }

  // The keyword `word` (and, or, not) at pos_, followed by white space
  // ("not(" is a function, unknown); consumed when there.
  bool Keyword(std::string_view word) {
    if (!base::StartsWith(text_.substr(pos_), word, base::CompareCase::INSENSITIVE_ASCII)) {
      return false;
    }
    const size_t after = pos_ + word.size();
    // pos_ moves only on success, so a failed attempt at "and" leaves the text in place for the
    // attempt at "or".
    if (after >= text_.size() || !base::IsAsciiWhitespace(text_[after])) {
      return false;
    }
    pos_ = after;
    return true;
  }

  // <supports-condition>: not X | X [and X]* | X [or X]*.
  std::optional<bool> Condition(int depth) {
    // Bounds the recursion through InParens, which adds one for each level of brackets, so deeply
    // nested text cannot exhaust the stack.
    if (depth > kMaxConditionDepth) {
      return std::nullopt;
    }
    SkipSpace();
    if (Keyword("not")) {
      SkipSpace();
      // "not" takes a single bracketed operand and nothing may be joined to it: after "not (a: b)
      // and (c: d)" the rest stays unread, and ParseAll reports no condition.
      std::optional<bool> value = InParens(depth);
      // Only a real answer is negated. An operand that does not parse stays empty instead of
      // turning into true.
      return value ? std::optional<bool>(!*value) : std::nullopt;
    }
    std::optional<bool> value = InParens(depth);
    if (!value) {
      return std::nullopt;
    }
    std::string_view joiner;
    while (true) {
      // Remembered so that white space skipped in search of a joiner is given back when there is
      // none; callers skip trailing space themselves.
      const size_t before = pos_;
      SkipSpace();
      std::string_view word;
      if (Keyword("and")) {
        word = "and";
      } else if (Keyword("or")) {
        word = "or";
      } else {
        pos_ = before;
        return value;
      }
      // "a and b or c" mixes them without brackets: no condition.
      if (!joiner.empty() && joiner != word) {
        return std::nullopt;
      }
      joiner = word;
      SkipSpace();
      // The right side is parsed even when the left already settles the answer, because pos_ has
      // to move past it and a malformed operand must void the condition.
      std::optional<bool> next = InParens(depth);
      if (!next) {
        return std::nullopt;
      }
      // Plain left-to-right folding is enough: the joiners of one level are all the same, so
      // precedence never arises.
      value = word == "and" ? (*value && *next) : (*value || *next);
    }
  }

  // The end of the bracketed text opening at `open` (its ')'), or npos.
  size_t MatchingClose(size_t open) const {
    // `open` is the bracket itself, so the count becomes 1 on the first pass and returns to 0 at
    // its partner: in "(a (b) c)" it goes 1, 2, 1, 0 and the result is 8.
    int brackets = 0;
    char quote = 0;
    for (size_t i = open; i < text_.size(); ++i) {
      const char c = text_[i];
      if (quote) {
        // Skips the escaped character, so a \" inside a string does not end it. Brackets within
        // strings are not counted at all.
        if (c == '\\') {
          ++i;
        } else if (c == quote) {
          quote = 0;
        }
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '(' || c == '[') {
        ++brackets;
      } else if ((c == ')' || c == ']') && --brackets == 0) {
        // Round and square brackets share one count, so the bracket that brings it to 0 may be a
        // ']'; that cannot close the opening '(' and gives npos.
        return c == ')' ? i : std::string_view::npos;
      }
    }
    return std::string_view::npos;
  }

  // <supports-in-parens>: ( condition ) | ( declaration ) | selector(...)
  // | <general-enclosed> (false).
  std::optional<bool> InParens(int depth) {
    if (pos_ >= text_.size()) {
      return std::nullopt;
    }
    size_t open = pos_;
    std::string_view function;
    if (text_[pos_] != '(') {
      // A function: its name, then its bracket.
      size_t name_end = pos_;
      while (name_end < text_.size() && (base::IsAsciiAlpha(text_[name_end]) ||
                                         base::IsAsciiDigit(text_[name_end]) ||
                                         text_[name_end] == '-' || text_[name_end] == '_')) {
        ++name_end;
      }
      if (name_end == pos_ || name_end >= text_.size() || text_[name_end] != '(') {
        // Neither a bracket nor a function call, so not an operand. A bare "color: red" ends here,
        // as its name is followed by ':'.
        return std::nullopt;
      }
      function = text_.substr(pos_, name_end - pos_);
      open = name_end;
    }
    const size_t close = MatchingClose(open);
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    const std::string_view inside = text_.substr(open + 1, close - open - 1);
    // Moved past the bracket before the content is judged, so even a false result leaves the
    // caller able to read on to the next "and" or "or".
    pos_ = close + 1;
    if (!function.empty()) {
      if (!base::EqualsCaseInsensitiveASCII(function, "selector")) {
        // An unknown function is false, not a parse failure, so "foo(x) or (color: red)" can still
        // be true and "not foo(x)" is true.
        return false;
      }
      // One complex selector, not a list.
      std::optional<SelectorList> selectors =
          SelectorList::Parse(base::TrimWhitespaceASCII(inside, base::TRIM_ALL));
      // "selector(a, b)" is false even when both selectors parse, because the list then holds two.
      return selectors && selectors->selectors().size() == 1;
    }
    // Reads the content with its own position, so a failed try leaves nothing to undo here. For
    // "(color: red)" the try fails at the ':' and the declaration branch takes over.
    ConditionParser nested(inside);
    std::optional<bool> condition = nested.Condition(depth + 1);
    nested.SkipSpace();
    // The content has to be used up completely; a condition followed by other text is not accepted
    // as one.
    if (condition && nested.pos_ == inside.size()) {
      return condition;
    }
    // Splits at the first colon, so later ones, as in a url(), stay in the value.
    const size_t colon = inside.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view property =
          base::TrimWhitespaceASCII(inside.substr(0, colon), base::TRIM_ALL);
      // Keeps bracketed text that merely contains a colon from being taken for a declaration: in
      // "(a: b) x" the part before the colon is "(a", which is no identifier.
      if (IsIdentifier(property)) {
        return SupportsDeclaration(property, inside.substr(colon + 1));
      }
    }
    // Anything else in brackets is <general-enclosed>: false.
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

bool IsValueOfType(std::string_view type, std::string_view token) {
  // An empty token is refused up front for every type.
  return !token.empty() && MatchesType(type, token);
}

bool IsKnownProperty(std::string_view property) {
  return property.starts_with("--") ||
         GrammarOf(StyleDeclarations::UnaliasedName(property)) != nullptr;
}

bool SupportsDeclaration(std::string_view property, std::string_view value) {
  value = base::TrimWhitespaceASCII(value, base::TRIM_ALL);
  // "!important" may close the value.
  if (const size_t bang = value.rfind('!'); bang != std::string_view::npos &&
      base::EqualsCaseInsensitiveASCII(
          base::TrimWhitespaceASCII(value.substr(bang + 1), base::TRIM_ALL), "important")) {
    value = base::TrimWhitespaceASCII(value.substr(0, bang), base::TRIM_ALL);
  }
  // Applied before the custom property branch, so a value that could end its block, such as "0;
  // color: red", is refused there too.
  if (!StyleDeclarations::IsSafeValue(value)) {
    return false;
  }
  if (property.starts_with("--")) {
    // A custom property takes any value, the empty one too.
    return property.size() > 2;
  }
  const PropertyGrammar* grammar = GrammarOf(StyleDeclarations::UnaliasedName(property));
  // An empty value is refused only from here on, since the branch for custom properties above has
  // already returned.
  if (!grammar || value.empty()) {
    return false;
  }
  const std::string lowered = base::ToLowerASCII(value);
  // These keywords apply to any property in the table, but only as the entire value; "inherit 1px"
  // goes on to the grammar.
  for (std::string_view keyword : {"inherit", "initial", "unset", "revert", "revert-layer"}) {
    if (lowered == keyword) {
      return true;
    }
  }
  // What var() stands for is known only at computed-value time.
  if (lowered.find("var(") != std::string::npos || lowered.find("env(") != std::string::npos) {
    // The search covers the whole value, so a var() nested in another function, as in
    // "calc(var(--a) * 2)", also skips the grammar.
    return true;
  }
  return MatchesGrammar(*grammar, value);
}

std::optional<bool> EvaluateSupportsCondition(std::string_view condition) {
  // An empty result means the text is not a condition at all, which SupportsConditionText relies
  // on to decide whether to retry.
  return ConditionParser(condition).ParseAll();
}

bool SupportsConditionText(std::string_view text) {
  // A condition that parses to false is final; only text that does not parse is tried again in
  // brackets.
  if (std::optional<bool> value = EvaluateSupportsCondition(text)) {
    return *value;
  }
  // Lets a bare declaration through: "color: red" does not parse as it stands, but "(color: red)"
  // does. The string is a named local because the parser holds a view of it.
  const std::string wrapped = "(" + std::string(text) + ")";
  return EvaluateSupportsCondition(wrapped).value_or(false);
}

}  // namespace dom
