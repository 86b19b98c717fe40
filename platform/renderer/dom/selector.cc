/*
 * Parses CSS selector text into compounds joined by combinators and tests elements against them.
 * SelectorList::Parse runs a recursive descent Parser that sums specificity while it reads; an
 * error refuses the whole text, except in an item of :is() or :where(). Matching goes right to
 * left: the last compound is tested on the subject, then MatchFrom and ClimbFrom follow the
 * combinators to siblings and ancestors. The public calls set the thread-local shadow state
 * through ShadowScope, and nested arguments go through MatchesComplexHere so that they keep it. A
 * MatchBudget, where given, limits the work and remembers long climbs.
 */
#include "renderer/dom/selector.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/form_controls.h"
#include "renderer/dom/shadow_tree.h"

namespace dom {

// Adds field by field with no carry from one to the next. The parser uses it to fold an argument's
// specificity into that of the selector around it.
Specificity& Specificity::operator+=(const Specificity& other) {
  a += other.a;
  b += other.b;
  c += other.c;
  return *this;
}

SimpleSelector::SimpleSelector() = default;
SimpleSelector::SimpleSelector(SimpleSelector&&) noexcept = default;
SimpleSelector& SimpleSelector::operator=(SimpleSelector&&) noexcept = default;
SimpleSelector::~SimpleSelector() = default;

namespace {

// Arguments nest (":not(:is(:has(...)))"); deeper text is refused.
constexpr int kMaxNesting = 16;

bool IsWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Bytes from 0x80 up are parts of UTF-8 sequences, so names beyond ASCII pass byte by byte without
// being decoded. The cast matters where char is signed: there such bytes are negative and the
// comparison would fail.
bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-';
}

// Writes what a hex escape stands for. Zero, surrogates and values above 0x10FFFF become U+FFFD,
// so the output stays valid UTF-8. For 0xE9 the second branch gives 0xC0 | 3 = 0xC3 and 0x80 |
// 0x29 = 0xA9.
void AppendUtf8(uint32_t code_point, std::string& out) {
  if (code_point == 0 || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    code_point = 0xFFFD;
  }
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// A cursor over the text: methods read from pos_ and move it on. A failed method may leave pos_
// anywhere, since failure normally refuses the whole text; ParseForgivingList, which carries on
// after one, puts it back itself. The text is not copied and must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // Reads a strict list: one bad or empty item, as in "a,,b" or "a,", refuses all of it.
  // `relative` lets items start with a combinator, as :has() needs. `depth` is 0 for the outermost
  // list and grows by one for each level of arguments, which bounds the recursion.
  std::optional<std::vector<ComplexSelector>> ParseList(bool relative, int depth) {
    if (depth > kMaxNesting) {
      return std::nullopt;
    }
    std::vector<ComplexSelector> list;
    while (true) {
      SkipWhitespace();
      std::optional<ComplexSelector> complex = ParseComplex(relative, depth);
      if (!complex) {
        return std::nullopt;
      }
      list.push_back(std::move(*complex));
      SkipWhitespace();
      if (!Consume(',')) {
        break;
      }
    }
    return list;
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

 private:
  bool Consume(char c) {
    if (Peek(c)) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Comments count as white space, and the loop takes any mix of the two.
  void SkipWhitespace() {
    while (pos_ < text_.size()) {
      if (IsWhitespace(text_[pos_])) {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "/*") {
        size_t end = text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) {
          // An unterminated comment: leave it for the caller to refuse.
          return;
        }
        pos_ = end + 2;
      } else {
        return;
      }
    }
  }

  // White space is a combinator of its own only if no sign follows it: "a > b" gives kChild, "a b"
  // gives kDescendant. The white space stays consumed even when nothing is returned.
  std::optional<Combinator> ParseCombinator() {
    size_t start = pos_;
    SkipWhitespace();
    if (Consume('>')) {
      return Combinator::kChild;
    }
    if (Consume('+')) {
      return Combinator::kNextSibling;
    }
    if (Consume('~')) {
      return Combinator::kSubsequentSibling;
    }
    // White space before a ',', a ')' or the end of the text just trails the selector, so "a , b"
    // is two selectors and not a descendant relation.
    if (pos_ > start && !AtEnd() && !Peek(',') && !Peek(')')) {
      return Combinator::kDescendant;
    }
    return std::nullopt;
  }

  // On success there is at least one compound and exactly one combinator fewer, with
  // combinators[i] standing between compounds[i] and compounds[i + 1]. "ul > li a" gives three
  // compounds with kChild and kDescendant. The matcher subtracts one from compounds.size() without
  // a check and relies on this.
  std::optional<ComplexSelector> ParseComplex(bool relative, int depth) {
    ComplexSelector complex;
    if (relative) {
      SkipWhitespace();
      // Without a sign in front, `leading` keeps the value ComplexSelector gives it.
      if (Consume('>')) {
        complex.leading = Combinator::kChild;
      } else if (Consume('+')) {
        complex.leading = Combinator::kNextSibling;
      } else if (Consume('~')) {
        complex.leading = Combinator::kSubsequentSibling;
      }
      SkipWhitespace();
    }
    while (true) {
      // All compounds add to the one specificity of the complex selector.
      std::optional<Compound> compound = ParseCompound(depth, complex.specificity);
      if (!compound) {
        return std::nullopt;
      }
      // Has to be worked out before the compound is moved into the list below.
      const bool ends_in_pseudo_element = std::any_of(
          compound->simples.begin(), compound->simples.end(), [](const SimpleSelector& simple) {
            return simple.kind == SimpleSelector::Kind::kPseudoElement;
          });
      complex.compounds.push_back(std::move(*compound));
      std::optional<Combinator> combinator = ParseCombinator();
      if (!combinator) {
        break;
      }
      // A pseudo-element is the last thing a selector names.
      if (ends_in_pseudo_element) {
        return std::nullopt;
      }
      SkipWhitespace();
      complex.combinators.push_back(*combinator);
    }
    return complex;
  }

  std::optional<std::string> ParseEscape() {
    // After the backslash.
    if (AtEnd() || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\f') {
      return std::nullopt;
    }
    std::string out;
    if (IsHexDigit(text_[pos_])) {
      uint32_t code_point = 0;
      int digits = 0;
      // Six hex digits reach at most 0xFFFFFF, which fits; AppendUtf8 replaces what is no code
      // point.
      while (digits < 6 && !AtEnd() && IsHexDigit(text_[pos_])) {
        char c = text_[pos_++];
        code_point = code_point * 16 +
                     (c <= '9' ? c - '0' : (base::ToLowerASCII(c) - 'a' + 10));
        ++digits;
      }
      // One white space character ends the escape and belongs to it: "\31 23" reads as "123", not
      // as "1" followed by a descendant.
      if (!AtEnd() && IsWhitespace(text_[pos_])) {
        ++pos_;
      }
      AppendUtf8(code_point, out);
      return out;
    }
    // Any other character stands for itself, so "\:" is a plain colon in a name. Of a multi-byte
    // character this copies the first byte; the rest follow as ordinary characters in the caller's
    // loop.
    out += text_[pos_++];
    return out;
  }

  // An identifier (with escapes resolved), or nothing.
  std::optional<std::string> ParseIdentifier() {
    std::string out;
    // Kept so that a text that holds no identifier, such as a lone "-", can be given back unread.
    size_t start = pos_;
    if (Peek('-')) {
      out += '-';
      ++pos_;
      if (Peek('-')) {
        out += '-';
        ++pos_;
      }
    }
    bool first = true;
    while (!AtEnd()) {
      char c = text_[pos_];
      if (c == '\\') {
        ++pos_;
        std::optional<std::string> escaped = ParseEscape();
        if (!escaped) {
          return std::nullopt;
        }
        // The first character after at most one hyphen must be able to start a name, so "-1a" is
        // none. After two hyphens any name character will do, and "--1" is one. An escape is
        // accepted in either place.
        out += *escaped;
      } else if (first && out.size() < 2 ? IsNameStart(c) : IsNameChar(c)) {
        out += c;
        ++pos_;
      } else {
        break;
      }
      first = false;
    }
    // `first` still set means nothing followed the hyphens; "--" by itself is nevertheless an
    // identifier.
    if (first && out != "--") {
      pos_ = start;
      return std::nullopt;
    }
    return out;
  }

  // A name made of name characters (after # a name may start with a digit).
  std::optional<std::string> ParseName() {
    std::string out;
    while (!AtEnd()) {
      char c = text_[pos_];
      if (c == '\\') {
        ++pos_;
        std::optional<std::string> escaped = ParseEscape();
        if (!escaped) {
          return std::nullopt;
        }
        out += *escaped;
      } else if (IsNameChar(c)) {
        out += c;
        ++pos_;
      } else {
        break;
      }
    }
    if (out.empty()) {
      return std::nullopt;
    }
    return out;
  }

  // Expects pos_ on the opening quote and leaves it after the closing one. A string that meets a
  // bare line end or the end of the text is refused.
  std::optional<std::string> ParseString() {
    char quote = text_[pos_++];
    std::string out;
    while (!AtEnd()) {
      char c = text_[pos_++];
      if (c == quote) {
        return out;
      }
      if (c == '\n' || c == '\r' || c == '\f') {
        return std::nullopt;
      }
      if (c == '\\') {
        if (AtEnd()) {
          return std::nullopt;
        }
        // A backslash before a line feed continues the string on the next line and adds nothing to
        // it. ParseEscape would refuse it, hence the test comes first.
        if (text_[pos_] == '\n') {
          ++pos_;
          continue;
        }
        std::optional<std::string> escaped = ParseEscape();
        if (!escaped) {
          return std::nullopt;
        }
        out += *escaped;
        continue;
      }
      out += c;
    }
    return std::nullopt;
  }

  std::optional<SimpleSelector> ParseAttribute() {
    // After '['.
    SkipWhitespace();
    SimpleSelector simple;
    simple.kind = SimpleSelector::Kind::kAttribute;
    std::optional<std::string> name = ParseIdentifier();
    if (!name) {
      return std::nullopt;
    }
    // Attribute names are kept in lower case; the value further down keeps its case.
    simple.name = base::ToLowerASCII(*name);
    SkipWhitespace();
    if (Consume(']')) {
      return simple;
    }
    using Match = SimpleSelector::AttributeMatch;
    static constexpr struct {
      char first;
      Match match;
    } kOperators[] = {{'~', Match::kIncludes}, {'|', Match::kDashMatch}, {'^', Match::kPrefix},
                      {'$', Match::kSuffix},   {'*', Match::kSubstring}};
    bool found = false;
    if (Consume('=')) {
      simple.match = Match::kEquals;
      found = true;
    } else {
      for (const auto& op : kOperators) {
        // Both characters are needed, as in "~=". Peek has shown that pos_ is inside the text, so
        // the substr after it cannot throw; at the end it is empty and does not match.
        if (Peek(op.first) && text_.substr(pos_ + 1, 1) == "=") {
          pos_ += 2;
          simple.match = op.match;
          found = true;
          break;
        }
      }
    }
    if (!found) {
      return std::nullopt;
    }
    SkipWhitespace();
    std::optional<std::string> value;
    if (Peek('"') || Peek('\'')) {
      value = ParseString();
    } else {
      // An unquoted value must be an identifier: [data-n=1] is refused while [data-n="1"] is read.
      value = ParseIdentifier();
    }
    if (!value) {
      return std::nullopt;
    }
    simple.value = std::move(*value);
    SkipWhitespace();
    // The flag may follow a quoted value directly, but needs white space after an unquoted one,
    // whose identifier would otherwise take the letter in. An "s" asks for an exact comparison and
    // leaves the field false.
    if (Peek('i') || Peek('I') || Peek('s') || Peek('S')) {
      simple.case_insensitive = base::ToLowerASCII(text_[pos_]) == 'i';
      ++pos_;
      SkipWhitespace();
    }
    if (!Consume(']')) {
      return std::nullopt;
    }
    return simple;
  }

  // An+B, up to the closing parenthesis or " of ".
  bool ParseNth(SimpleSelector& simple) {
    // Finds where the expression ends, drops its white space, puts it in lower case and reads the
    // result. "2N + 1 of .a" becomes "2n+1", giving step 2 and offset 1, and pos_ stays on the
    // white space before "of" for the caller.
    SkipWhitespace();
    size_t end = pos_;
    while (end < text_.size() && text_[end] != ')' &&
           !(IsWhitespace(text_[end]) && end + 3 < text_.size() &&
             base::ToLowerASCII(std::string(text_.substr(end + 1, 3))) == "of ")) {
      ++end;
    }
    std::string expression;
    for (char c : text_.substr(pos_, end - pos_)) {
      if (!IsWhitespace(c)) {
        expression += base::ToLowerASCII(c);
      }
    }
    pos_ = end;
    // The keywords are tested before the search for 'n', since "even" contains one.
    if (expression == "odd") {
      simple.step = 2;
      simple.offset = 1;
      return true;
    }
    if (expression == "even") {
      simple.step = 2;
      simple.offset = 0;
      return true;
    }
    size_t n = expression.find('n');
    auto parse_int = [](std::string_view digits, int32_t& out) {
      // Six digits at most keeps values within 999999, so neither the sum here nor the sign
      // applied later can overflow. Longer numbers refuse the selector.
      if (digits.empty() || digits.size() > 6) {
        return false;
      }
      int32_t value = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') {
          return false;
        }
        value = value * 10 + (c - '0');
      }
      out = value;
      return true;
    };
    // A bare number is step 0 with that offset: "5" matches position 5 and no other.
    if (n == std::string::npos) {
      std::string_view b = expression;
      int sign = 1;
      if (!b.empty() && (b[0] == '+' || b[0] == '-')) {
        sign = b[0] == '-' ? -1 : 1;
        b.remove_prefix(1);
      }
      int32_t value = 0;
      if (!parse_int(b, value)) {
        return false;
      }
      simple.step = 0;
      simple.offset = sign * value;
      return true;
    }
    std::string_view a = std::string_view(expression).substr(0, n);
    std::string_view b = std::string_view(expression).substr(n + 1);
    // A missing number before the 'n' counts as one: "-n+3" gives step -1 and offset 3, the first
    // three positions.
    if (a.empty() || a == "+") {
      simple.step = 1;
    } else if (a == "-") {
      simple.step = -1;
    } else {
      int sign = 1;
      if (a[0] == '+' || a[0] == '-') {
        sign = a[0] == '-' ? -1 : 1;
        a.remove_prefix(1);
      }
      int32_t value = 0;
      if (!parse_int(a, value)) {
        return false;
      }
      simple.step = sign * value;
    }
    if (b.empty()) {
      simple.offset = 0;
      return true;
    }
    // The offset after 'n' needs its sign, so "2n1" is refused.
    if (b[0] != '+' && b[0] != '-') {
      return false;
    }
    int sign = b[0] == '-' ? -1 : 1;
    b.remove_prefix(1);
    int32_t value = 0;
    if (!parse_int(b, value)) {
      return false;
    }
    simple.offset = sign * value;
    return true;
  }

  // Moves past strings, escapes and balanced brackets: to just after the
  // ')' that closes the argument pos_ is in (`list_item` false: an
  // argument this parser does not read, such as ::part() or :host()), or
  // to the end of the list item at pos_, a top-level ',' or the ')' that
  // ends the list, left unread. False when the text ends first.
  bool SkipBalanced(bool list_item) {
    // An argument starts at depth 1 because its '(' has been consumed already.
    int depth = list_item ? 0 : 1;
    while (!AtEnd()) {
      const char c = text_[pos_];
      // Strings are passed as a whole, so brackets and commas inside quotes do not count.
      if (c == '"' || c == '\'') {
        if (!ParseString()) {
          return false;
        }
        continue;
      }
      if (c == '\\') {
        // May step past the end after a trailing backslash; AtEnd compares with >= and copes with
        // that.
        pos_ += 2;
        continue;
      }
      if (c == '{' || c == '}' || c == ';') {
        return false;
      }
      // Tested before the character is consumed, so the list's own ',' or ')' is left for
      // ParseForgivingList.
      if (list_item && depth == 0 && (c == ',' || c == ')')) {
        return true;
      }
      ++pos_;
      if (c == '(' || c == '[') {
        // The decrement stands ahead of the list_item test because it has to happen in both modes.
        // Round and square brackets share one counter; in argument mode the bracket that brings it
        // to zero must be a ')'.
        ++depth;
      } else if ((c == ')' || c == ']') && --depth == 0 && !list_item) {
        return c == ')';
      }
    }
    return false;
  }
  bool SkipListItem() { return SkipBalanced(/*list_item=*/true); }
  bool SkipArgument() { return SkipBalanced(/*list_item=*/false); }

  // The forgiving list of :is() and :where(): an item that does not parse
  // is dropped, and the list may be empty (it then matches nothing).
  std::optional<std::vector<ComplexSelector>> ParseForgivingList(int depth) {
    // Stands in for ParseList where a bad item must not spoil its neighbours. It still refuses
    // everything when the nesting is too deep or when the text ends inside an item.
    if (depth > kMaxNesting) {
      return std::nullopt;
    }
    std::vector<ComplexSelector> list;
    while (true) {
      SkipWhitespace();
      if (Peek(')')) {
        break;
      }
      // Remembered so that a failed item can be skipped from its start. In ":is(a:foo(b,c), .x)"
      // the first item fails, SkipListItem passes the inner comma at depth 1 and stops at the
      // outer one, and the list holds .x alone.
      const size_t start = pos_;
      std::optional<ComplexSelector> complex = ParseComplex(false, depth);
      SkipWhitespace();
      // An item that parses but is followed by something other than ',' or ')' is dropped just the
      // same.
      if (complex && (Peek(',') || Peek(')'))) {
        list.push_back(std::move(*complex));
      } else {
        pos_ = start;
        if (!SkipListItem()) {
          return std::nullopt;
        }
      }
      if (!Consume(',')) {
        break;
      }
    }
    return list;
  }

  // After "::name" (or ":before" and the other CSS2 ones).
  std::optional<SimpleSelector> ParsePseudoElement(const std::string& name, int depth,
                                                   Specificity& specificity) {
    // A pseudo-element is no argument of :is() and the like.
    if (depth > 0) {
      return std::nullopt;
    }
    static constexpr const char* kPlain[] = {
        "before", "after", "first-line", "first-letter", "marker", "placeholder", "selection",
        "backdrop", "file-selector-button", "cue", "cue-region", "grammar-error",
        "spelling-error", "target-text", "details-content", "view-transition"};
    static constexpr const char* kFunctional[] = {
        "part", "slotted", "highlight", "cue", "cue-region", "view-transition-group",
        "view-transition-image-pair", "view-transition-old", "view-transition-new"};
    // Browsers take their own prefixed ones (scroll bars, inner parts of
    // form controls) and pages write them for those browsers.
    const bool vendor = name.starts_with("-webkit-") || name.starts_with("-moz-");
    bool known = false;
    SimpleSelector simple;
    // Without a '(' neither this branch nor the one for "part" is taken, and the plain names do
    // not include the two, so "::slotted" and "::part" alone are refused.
    if (name == "slotted" && Consume('(')) {
      std::optional<ComplexSelector> argument = ParseCompoundArgument(depth);
      if (!argument) {
        return std::nullopt;
      }
      // The argument counts on top of the pseudo-element itself: "::slotted(.x)" adds one to b
      // here and one to c below.
      specificity += argument->specificity;
      simple.arguments.push_back(std::move(*argument));
    } else if (name == "part" && Consume('(')) {
      // The names, one or more identifiers, kept space-separated.
      for (;;) {
        SkipWhitespace();
        if (Consume(')')) {
          break;
        }
        std::optional<std::string> part = ParseIdentifier();
        if (!part) {
          return std::nullopt;
        }
        // Names keep their case and are joined with one space, the form HasEveryPartName takes
        // apart again.
        simple.value += (simple.value.empty() ? "" : " ") + *part;
      }
      if (simple.value.empty()) {
        return std::nullopt;
      }
    } else if (Consume('(')) {
      for (const char* functional : kFunctional) {
        known = known || name == functional;
      }
      // The argument is skipped and not kept, which is enough because MatchesSimples lets no
      // element match these names.
      if ((!known && !vendor) || !SkipArgument()) {
        return std::nullopt;
      }
    } else {
      for (const char* plain : kPlain) {
        known = known || name == plain;
      }
      if (!known && !vendor) {
        return std::nullopt;
      }
    }
    simple.kind = SimpleSelector::Kind::kPseudoElement;
    simple.name = name;
    specificity.c += 1;
    return simple;
  }

  // The one compound that is the argument of :host(), :host-context() and
  // ::slotted(), up to its ')', as a selector of that compound alone.
  std::optional<ComplexSelector> ParseCompoundArgument(int depth) {
    // Each argument is a level of nesting, as :is()'s are.
    if (depth + 1 > kMaxNesting) {
      return std::nullopt;
    }
    SkipWhitespace();
    ComplexSelector complex;
    std::optional<Compound> compound = ParseCompound(depth + 1, complex.specificity);
    SkipWhitespace();
    // Requiring the ')' right after one compound is what refuses ":host(a b)" and ":host(a, b)".
    if (!compound || !Consume(')')) {
      return std::nullopt;
    }
    complex.compounds.push_back(std::move(*compound));
    return complex;
  }

  // A pseudo-class after a pseudo-element: the user-action ones and a
  // scroll bar part's states, none of which holds here.
  std::optional<SimpleSelector> ParseStateOfPseudoElement() {
    // The states found here parse so that the rest of a list stays usable, but become kNever,
    // which matches nothing. A name not in the table refuses the selector.
    std::optional<std::string> name_text = ParseIdentifier();
    if (!name_text) {
      return std::nullopt;
    }
    static constexpr const char* kStates[] = {
        "hover", "active", "focus", "focus-visible", "focus-within", "window-inactive",
        "horizontal", "vertical", "decrement", "increment", "start", "end", "double-button",
        "single-button", "no-button", "corner-present", "enabled", "disabled"};
    const std::string name = base::ToLowerASCII(*name_text);
    for (const char* state : kStates) {
      if (name == state) {
        SimpleSelector simple;
        simple.kind = SimpleSelector::Kind::kPseudoClass;
        simple.pseudo = SimpleSelector::Pseudo::kNever;
        return simple;
      }
    }
    return std::nullopt;
  }

  std::optional<SimpleSelector> ParsePseudo(int depth, Specificity& specificity) {
    // After ':'.
    const bool element_syntax = Consume(':');
    std::optional<std::string> name_text = ParseIdentifier();
    if (!name_text) {
      return std::nullopt;
    }
    std::string name = base::ToLowerASCII(*name_text);
    // The four old pseudo-elements may be written with one colon. Followed by a '(' they go on as
    // pseudo-classes instead, where no table has them, and are refused.
    if (element_syntax || ((name == "before" || name == "after" || name == "first-line" ||
                            name == "first-letter") &&
                           !Peek('('))) {
      return ParsePseudoElement(name, depth, specificity);
    }
    SimpleSelector simple;
    simple.kind = SimpleSelector::Kind::kPseudoClass;
    using Pseudo = SimpleSelector::Pseudo;
    // Consumes the '(' when there is one, so everything after this block reads from just inside
    // the argument.
    if (!Consume('(')) {
      static constexpr struct {
        const char* name;
        Pseudo pseudo;
      } kPlain[] = {{"root", Pseudo::kRoot},
                    {"scope", Pseudo::kScope},
                    {"empty", Pseudo::kEmpty},
                    {"first-child", Pseudo::kFirstChild},
                    {"last-child", Pseudo::kLastChild},
                    {"only-child", Pseudo::kOnlyChild},
                    {"first-of-type", Pseudo::kFirstOfType},
                    {"last-of-type", Pseudo::kLastOfType},
                    {"only-of-type", Pseudo::kOnlyOfType},
                    {"checked", Pseudo::kChecked},
                    {"default", Pseudo::kDefault},
                    {"focus", Pseudo::kFocus},
                    {"focus-within", Pseudo::kFocusWithin},
                    {"modal", Pseudo::kModal},
                    {"in-range", Pseudo::kInRange},
                    {"out-of-range", Pseudo::kOutOfRange},
                    {"open", Pseudo::kOpen},
                    {"disabled", Pseudo::kDisabled},
                    {"enabled", Pseudo::kEnabled},
                    {"any-link", Pseudo::kAnyLink},
                    // Nothing is visited here.
                    {"link", Pseudo::kAnyLink},
                    {"required", Pseudo::kRequired},
                    {"optional", Pseudo::kOptional},
                    {"read-only", Pseudo::kReadOnly},
                    {"read-write", Pseudo::kReadWrite},
                    {"placeholder-shown", Pseudo::kPlaceholderShown},
                    {"defined", Pseudo::kDefined},
                    {"indeterminate", Pseudo::kIndeterminate},
                    {"valid", Pseudo::kValid},
                    {"invalid", Pseudo::kInvalid},
                    {"host", Pseudo::kHost},
                    // States of a user, a view or a shadow tree that no
                    // element of this tree is in.
                    {"hover", Pseudo::kNever},
                    {"active", Pseudo::kNever},
                    {"focus-visible", Pseudo::kNever},
                    {"visited", Pseudo::kNever},
                    {"target", Pseudo::kNever},
                    {"target-within", Pseudo::kNever},
                    {"autofill", Pseudo::kNever},
                    {"-webkit-autofill", Pseudo::kNever},
                    {"-moz-focusring", Pseudo::kNever},
                    {"-moz-ui-invalid", Pseudo::kNever},
                    {"user-invalid", Pseudo::kNever},
                    {"user-valid", Pseudo::kNever},
                    {"fullscreen", Pseudo::kNever},
                    {"-webkit-full-screen", Pseudo::kNever},
                    {"-moz-full-screen", Pseudo::kNever},
                    {"popover-open", Pseudo::kNever},
                    {"playing", Pseudo::kNever},
                    {"paused", Pseudo::kNever}};
      // An unknown name fails the parse here instead of becoming kNever: it refuses the whole
      // list, or the one item inside :is() or :where().
      for (const auto& plain : kPlain) {
        if (name == plain.name) {
          simple.pseudo = plain.pseudo;
          specificity.b += 1;
          return simple;
        }
      }
      return std::nullopt;
    }
    static constexpr struct {
      const char* name;
      Pseudo pseudo;
    } kNth[] = {{"nth-child", Pseudo::kNthChild},
                {"nth-last-child", Pseudo::kNthLastChild},
                {"nth-of-type", Pseudo::kNthOfType},
                {"nth-last-of-type", Pseudo::kNthLastOfType}};
    for (const auto& nth : kNth) {
      if (name != nth.name) {
        continue;
      }
      simple.pseudo = nth.pseudo;
      if (!ParseNth(simple)) {
        return std::nullopt;
      }
      // The pseudo-class counts one, and an "of" list adds its most specific item: ":nth-child(2n
      // of .x, #y)" adds one to b here and one to a for #y.
      specificity.b += 1;
      SkipWhitespace();
      if (!Peek(')')) {
        // "of S" (only for the -child forms).
        std::optional<std::string> of = ParseIdentifier();
        if (!of || base::ToLowerASCII(*of) != "of" ||
            (nth.pseudo != Pseudo::kNthChild && nth.pseudo != Pseudo::kNthLastChild)) {
          return std::nullopt;
        }
        // This list is strict, unlike that of :is(), so one bad item refuses the selector.
        std::optional<std::vector<ComplexSelector>> list = ParseList(false, depth + 1);
        if (!list) {
          return std::nullopt;
        }
        specificity += MaxSpecificity(*list);
        simple.arguments = std::move(*list);
        SkipWhitespace();
      }
      if (!Consume(')')) {
        return std::nullopt;
      }
      return simple;
    }
    if (name == "lang" || name == "dir") {
      // Ranges (identifiers or strings, comma-separated) or a direction.
      simple.pseudo = name == "lang" ? Pseudo::kLang : Pseudo::kDir;
      while (true) {
        SkipWhitespace();
        std::optional<std::string> value =
            Peek('"') || Peek('\'') ? ParseString() : ParseIdentifier();
        if (!value || value->empty()) {
          return std::nullopt;
        }
        if (!simple.value.empty()) {
          simple.value += ',';
        }
        // Ranges go in lower case and are joined with commas, the form MatchesLang splits; it puts
        // the element's language in lower case as well.
        simple.value += base::ToLowerASCII(*value);
        SkipWhitespace();
        // A second value is read for :lang() alone. After :dir() a comma stays unread, so the test
        // for ')' below fails.
        if (simple.pseudo == Pseudo::kLang && Consume(',')) {
          continue;
        }
        break;
      }
      if (!Consume(')') ||
          (simple.pseudo == Pseudo::kDir && simple.value != "ltr" && simple.value != "rtl")) {
        return std::nullopt;
      }
      specificity.b += 1;
      return simple;
    }
    if (name == "state") {
      SkipWhitespace();
      std::optional<std::string> state = ParseIdentifier();
      SkipWhitespace();
      if (!state || state->empty() || !Consume(')')) {
        return std::nullopt;
      }
      simple.pseudo = Pseudo::kState;
      // State names keep their case and are compared exactly in MatchesPseudo.
      simple.value = std::move(*state);
      specificity.b += 1;
      return simple;
    }
    if (name == "host" || name == "host-context") {
      std::optional<ComplexSelector> argument = ParseCompoundArgument(depth);
      if (!argument) {
        return std::nullopt;
      }
      simple.pseudo = name == "host" ? Pseudo::kHost : Pseudo::kHostContext;
      specificity.b += 1;
      // ":host(.x)" adds one to b for itself and one more for the class. A plain ":host" is read
      // from the table above and leaves the arguments empty, which MatchesHostArgument takes as a
      // match.
      specificity += argument->specificity;
      simple.arguments.push_back(std::move(*argument));
      return simple;
    }
    static constexpr struct {
      const char* name;
      Pseudo pseudo;
    } kLogical[] = {{"not", Pseudo::kNot},
                    {"is", Pseudo::kIs},
                    {"matches", Pseudo::kIs},
                    {"-webkit-any", Pseudo::kIs},
                    {"-moz-any", Pseudo::kIs},
                    {"where", Pseudo::kWhere},
                    {"has", Pseudo::kHas}};
    for (const auto& logical : kLogical) {
      if (name != logical.name) {
        continue;
      }
      simple.pseudo = logical.pseudo;
      // :is() and its older names share the forgiving list with :where(); :not() and :has() take
      // the strict one. Only :has() lets its items start with a combinator.
      std::optional<std::vector<ComplexSelector>> list =
          logical.pseudo == Pseudo::kIs || logical.pseudo == Pseudo::kWhere
              ? ParseForgivingList(depth + 1)
              : ParseList(logical.pseudo == Pseudo::kHas, depth + 1);
      SkipWhitespace();
      if (!list || !Consume(')')) {
        return std::nullopt;
      }
      // :where() adds nothing. The others add no point of their own, just their most specific
      // item: ":is(#x, p)" counts like #x, even when it is p that matches.
      if (logical.pseudo != Pseudo::kWhere) {
        specificity += MaxSpecificity(*list);
      }
      simple.arguments = std::move(*list);
      return simple;
    }
    return std::nullopt;
  }

  // An empty list, which the forgiving parser can give, leaves the value a new Specificity has.
  static Specificity MaxSpecificity(const std::vector<ComplexSelector>& list) {
    Specificity max;
    for (const ComplexSelector& complex : list) {
      max = std::max(max, complex.specificity);
    }
    return max;
  }

  // `specificity` is the running total of the selector this compound belongs to. A failure can
  // leave part of the compound added, which does not matter because the callers then drop that
  // selector.
  std::optional<Compound> ParseCompound(int depth, Specificity& specificity) {
    Compound compound;
    // A type or '*' can stand only at the front; the loop below takes nothing but '#', '.', '['
    // and ':'. The '*' adds no specificity.
    if (Consume('*')) {
      compound.simples.emplace_back();
    } else if (!AtEnd() && (IsNameStart(text_[pos_]) || text_[pos_] == '-' ||
                            text_[pos_] == '\\')) {
      std::optional<std::string> name = ParseIdentifier();
      if (!name) {
        return std::nullopt;
      }
      SimpleSelector simple;
      simple.kind = SimpleSelector::Kind::kType;
      // Type names are put in lower case, ids and classes below keep theirs; MatchesSimples
      // depends on the former.
      simple.name = base::ToLowerASCII(*name);
      compound.simples.push_back(std::move(simple));
      specificity.c += 1;
    }
    if (Peek('|')) {
      // Namespaces are not declared in pages' sheets here.
      return std::nullopt;
    }
    bool after_pseudo_element = false;
    while (!AtEnd()) {
      char c = text_[pos_];
      if (after_pseudo_element) {
        // Only a state of the pseudo-element may follow it.
        if (c != ':' || text_.substr(pos_, 2) == "::") {
          break;
        }
        ++pos_;
        std::optional<SimpleSelector> state = ParseStateOfPseudoElement();
        if (!state) {
          return std::nullopt;
        }
        compound.simples.push_back(std::move(*state));
        continue;
      }
      if (c == '#') {
        ++pos_;
        std::optional<std::string> name = ParseName();
        if (!name) {
          return std::nullopt;
        }
        SimpleSelector simple;
        simple.kind = SimpleSelector::Kind::kId;
        simple.name = std::move(*name);
        compound.simples.push_back(std::move(simple));
        specificity.a += 1;
      } else if (c == '.') {
        ++pos_;
        std::optional<std::string> name = ParseIdentifier();
        if (!name) {
          return std::nullopt;
        }
        SimpleSelector simple;
        simple.kind = SimpleSelector::Kind::kClass;
        simple.name = std::move(*name);
        compound.simples.push_back(std::move(simple));
        specificity.b += 1;
      } else if (c == '[') {
        ++pos_;
        std::optional<SimpleSelector> simple = ParseAttribute();
        if (!simple) {
          return std::nullopt;
        }
        compound.simples.push_back(std::move(*simple));
        specificity.b += 1;
      } else if (c == ':') {
        ++pos_;
        std::optional<SimpleSelector> simple = ParsePseudo(depth, specificity);
        if (!simple) {
          return std::nullopt;
        }
        // Read before the move on the next line, and it switches the loop to states for the rest
        // of the compound.
        after_pseudo_element = simple->kind == SimpleSelector::Kind::kPseudoElement;
        compound.simples.push_back(std::move(*simple));
      } else {
        break;
      }
    }
    // Reached when a selector is expected but none starts, as in "a > , b".
    if (compound.simples.empty()) {
      return std::nullopt;
    }
    return compound;
  }

  std::string_view text_;
  // Can lie past the end of text_ after SkipBalanced, so compare with >= or go through AtEnd and
  // Peek.
  size_t pos_ = 0;
};

// The shadow tree a match is made in, for the duration of one public call
// (ShadowScope): given by the caller, or found on the way up from the
// subject (the first shadow root its ancestors reach).
struct ShadowMatchState {
  // Null means not known yet: MatchParent then fills it with the first shadow root it reaches.
  const Node* shadow_root = nullptr;
  // What ::slotted() tests its argument on; while it is null no ::slotted() matches.
  const Element* slotted = nullptr;
  // The names ::part() is checked against; null makes each ::part() fail. Borrowed from the caller
  // for the length of the call.
  const std::vector<std::string>* part_names = nullptr;
  // While the argument of :host() or :host-context() is tested, the host
  // has its features.
  bool host_has_features = false;
};
// One state per thread, read by IsContextHost, MatchParent and MatchesSimples without being passed
// along. Matching outside a ShadowScope would let a root found by MatchParent linger into later
// calls.
thread_local ShadowMatchState t_shadow;

// Whether each of ::part()'s space-separated `wanted` names is in `names`.
bool HasEveryPartName(std::string_view wanted, const std::vector<std::string>& names) {
  for (size_t start = 0; start < wanted.size();) {
    // For "x y" the first round has end 1 and the second end 3. When no space is left, find gives
    // npos and min brings it down to the size.
    const size_t end = std::min(wanted.find(' ', start), wanted.size());
    if (std::find(names.begin(), names.end(), wanted.substr(start, end - start)) == names.end()) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

class ShadowScope {
 public:
  // saved_ is filled before t_shadow is overwritten, so scopes nest. The destructor also undoes
  // what MatchParent wrote in the meantime; a copy would restore twice, so there is none.
  explicit ShadowScope(ShadowMatchState state) : saved_(t_shadow) { t_shadow = state; }
  ShadowScope(const ShadowScope&) = delete;
  ShadowScope& operator=(const ShadowScope&) = delete;
  ~ShadowScope() { t_shadow = saved_; }

 private:
  const ShadowMatchState saved_;
};

// Whether `element` is the host of the tree matched in: featureless, and
// the top of what the selector sees.
bool IsContextHost(const Element& element) {
  return t_shadow.shadow_root && t_shadow.shadow_root->ShadowHost() == &element;
}

// The parent a selector sees: a shadow tree's top elements have its host,
// and the host has none.
const Element* MatchParent(const Element& element) {
  // Stops here even if the host has ancestors, so a selector matched in a shadow tree does not see
  // the elements outside it.
  if (IsContextHost(element)) {
    return nullptr;
  }
  const Node* parent = element.parent();
  if (!parent) {
    return nullptr;
  }
  if (parent->IsElement()) {
    return parent->AsElement();
  }
  if (!parent->IsShadowRoot()) {
    return nullptr;
  }
  // The first shadow root reached decides the tree for the rest of the scope. From then on
  // IsContextHost holds for its host, and the climb ends there.
  if (!t_shadow.shadow_root) {
    t_shadow.shadow_root = parent;
  }
  // Elements under some other shadow root get no parent from here.
  return t_shadow.shadow_root == parent ? parent->ShadowHost() : nullptr;
}

bool MatchesAttribute(const SimpleSelector& simple, const Element& element) {
  // Null means the attribute is absent; an empty value counts as present.
  const std::string* actual = element.GetAttribute(simple.name);
  if (!actual) {
    return false;
  }
  using Match = SimpleSelector::AttributeMatch;
  if (simple.match == Match::kExists) {
    return true;
  }
  // The two strings back the views below and have to live as long as they do, which is why they
  // are declared out here.
  std::string value_storage;
  std::string actual_storage;
  std::string_view value = simple.value;
  std::string_view text = *actual;
  if (simple.case_insensitive) {
    value_storage = base::ToLowerASCII(value);
    actual_storage = base::ToLowerASCII(text);
    value = value_storage;
    text = actual_storage;
  }
  switch (simple.match) {
    case Match::kExists:
      return true;
    case Match::kEquals:
      return text == value;
    case Match::kIncludes: {
      // An empty value, or one with white space in it, can be no single word of the attribute.
      if (value.empty() || value.find_first_of(" \t\n\r\f") != std::string_view::npos) {
        return false;
      }
      size_t start = 0;
      // For "x y" start goes 0, 2 and then 4, past the size 3, which ends the loop.
      while (start <= text.size()) {
        size_t end = text.find_first_of(" \t\n\r\f", start);
        if (end == std::string_view::npos) {
          end = text.size();
        }
        if (text.substr(start, end - start) == value) {
          return true;
        }
        start = end + 1;
      }
      return false;
    }
    case Match::kDashMatch:
      // "en" matches "en" and "en-US" but not "english". The size test comes before the index into
      // text.
      return text == value || (text.starts_with(value) && text.size() > value.size() &&
                               text[value.size()] == '-');
    case Match::kPrefix:
      // The empty value is ruled out first, since any text starts with it; the next two cases do
      // the same.
      return !value.empty() && text.starts_with(value);
    case Match::kSuffix:
      return !value.empty() && text.ends_with(value);
    case Match::kSubstring:
      return !value.empty() && text.find(value) != std::string_view::npos;
  }
  return false;
}

bool MatchesComplexHere(const ComplexSelector& complex, const Element& element,
                        MatchBudget* budget);

// An empty list gives false, so ":is()" matches nothing.
bool MatchesAny(const std::vector<ComplexSelector>& list, const Element& element,
                MatchBudget* budget) {
  for (const ComplexSelector& complex : list) {
    if (MatchesComplexHere(complex, element, budget)) {
      return true;
    }
  }
  return false;
}

// Position (1-based) of `element` among its element siblings, counted from
// the start or the end, among those of the same type or matching `of`.
int32_t NthPosition(const Element& element, bool from_end, bool same_type,
                    const std::vector<ComplexSelector>* of, MatchBudget* budget) {
  // Starts at one for the element itself and adds one for each sibling before it, or after it with
  // from_end, that counts. The element is not tested against `of` here; MatchesPseudo does that
  // before it calls.
  int32_t position = 1;
  for (const Element* sibling = from_end ? element.NextElementSibling()
                                         : element.PreviousElementSibling();
       sibling;
       sibling = from_end ? sibling->NextElementSibling() : sibling->PreviousElementSibling()) {
    if (same_type && sibling->tag_name() != element.tag_name()) {
      continue;
    }
    // :nth-child() hands over its arguments even if there are none, so an empty list has to mean
    // that each sibling counts.
    if (of && !of->empty() && !MatchesAny(*of, *sibling, budget)) {
      continue;
    }
    ++position;
  }
  return position;
}

bool MatchesNth(int32_t step, int32_t offset, int32_t position) {
  // Also keeps the division below from having a zero divisor.
  if (step == 0) {
    return position == offset;
  }
  // The position must be offset plus a whole number, zero or more, of steps. With 2n+1, position 3
  // gives 2 / 2 = 1 and matches, and position 4 leaves a remainder. With -n+3, position 2 gives -1
  // / -1 = 1 and matches, while position 4 gives 1 / -1 = -1 and does not.
  int32_t difference = position - offset;
  return difference % step == 0 && difference / step >= 0;
}

bool MatchesRelative(const ComplexSelector& relative, const Element& anchor,
                     MatchBudget* budget);

// The elements that can be disabled, and so enabled.
// A shadow host has the focus while an element of its shadow tree has it.
bool HasFocus(const Element& element) {
  const Document* document = element.document();
  const Element* focused = document ? document->focused_element() : nullptr;
  if (!focused) {
    return false;
  }
  // An element that is itself the focused one is settled here; the shadow root is asked about for
  // other elements only.
  if (focused == &element) {
    return document->HoldsFocus(&element);
  }
  return element.HostsShadowRoot() && document->HoldsFocus(element.shadow_root());
}

bool HasFocusWithin(const Element& element) {
  const Document* document = element.document();
  return document && document->focused_element() && document->HoldsFocus(&element);
}

bool IsFormControl(const Element& element) {
  if (element.IsFormAssociatedCustom()) {
    return true;
  }
  for (std::string_view tag : {"button", "input", "select", "textarea", "option", "optgroup",
                               "fieldset"}) {
    if (element.HasTag(tag)) {
      return true;
    }
  }
  return false;
}

// A control chosen by default: a checkbox or radio checked by its markup,
// an option selected by its markup, its form's default button.
bool IsDefaultControl(const Element& element) {
  if (!element.IsHtml()) {
    return false;
  }
  if (element.HasTag("option")) {
    return element.HasAttribute("selected");
  }
  if (element.HasTag("input")) {
    const std::string type = InputType(element);
    if (type == "checkbox" || type == "radio") {
      return element.HasAttribute("checked");
    }
  }
  return IsDefaultButton(element);
}

bool IsChecked(const Element& element) {
  if (element.HasTag("option")) {
    return OptionSelected(element);
  }
  if (!element.HasTag("input")) {
    return false;
  }
  const std::string* type = element.GetAttribute("type");
  if (!type || (!base::EqualsCaseInsensitiveASCII(*type, "checkbox") &&
                !base::EqualsCaseInsensitiveASCII(*type, "radio"))) {
    return false;
  }
  // A checkedness that has been set wins over the attribute, in both directions; the attribute
  // decides while none is set.
  return element.dirty_checkedness().value_or(element.HasAttribute("checked"));
}

// Whether the input's type (its state: a missing or unknown type is a
// text field's) is one of `types`.
bool InputTypeIn(const Element& element, std::initializer_list<std::string_view> types) {
  const std::string type = InputType(element);
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The controls `required` applies to.
bool IsRequirable(const Element& element) {
  if (element.HasTag("select") || element.HasTag("textarea")) {
    return true;
  }
  return element.HasTag("input") &&
         InputTypeIn(element, {"text", "search", "url", "tel", "email", "password", "date",
                               "month", "week", "time", "datetime-local", "number",
                               "checkbox", "radio", "file"});
}

// The input types whose minimum and maximum apply, where one is given
// (a range has both by default).
bool HasRangeLimitations(const Element& element) {
  if (!element.HasTag("input") ||
      !InputTypeIn(element, {"date", "month", "week", "time", "datetime-local", "number", "range"})) {
    return false;
  }
  return InputTypeIn(element, {"range"}) || element.HasAttribute("min") ||
         element.HasAttribute("max");
}

// Whether a control that constraint validation checks meets its
// constraints (a form or fieldset: whether all of its controls do); none
// for other elements. A pattern and a URL are the script world's to judge
// (the document's validity source); without one a control counts as
// meeting them.
std::optional<bool> IsValidForSelectors(const Element& element) {
  const auto control_valid = [](const Element& control) {
    if (const Document* document = control.document(); document && document->validity_source()) {
      // The document's source may decline to answer, and the tree's own check below then decides.
      if (std::optional<ValidityFlags> flags = document->validity_source().Run(control)) {
        return flags->Valid();
      }
    }
    return ValidityOf(control, ControlValue(control), true, true).Valid();
  };
  if (element.HasTag("form") || element.HasTag("fieldset")) {
    // Stays within the element's subtree and passes over controls that are not validated, so a
    // form without any control to check is valid.
    for (const Node* node = element.FirstChild(); node; node = node->NextInTree(&element)) {
      const Element* control = node->AsElement();
      if (control && WillValidate(*control) && !control_valid(*control)) {
        return false;
      }
    }
    return true;
  }
  // No answer makes both :valid and :invalid false, which a plain bool could not express.
  if (!WillValidate(element)) {
    return std::nullopt;
  }
  return control_valid(element);
}

bool TakesPlaceholder(const Element& element) {
  return element.HasTag("textarea") ||
         (element.HasTag("input") &&
          InputTypeIn(element, {"text", "search", "url", "tel", "email", "password", "number"}));
}

// A required control left empty (the one validity state the tree tells).
bool IsReadWrite(const Element& element) {
  // For these controls their own attributes settle it, and a contenteditable ancestor is not
  // looked at. Other input types, a checkbox for one, go on to the search below.
  if (element.HasTag("textarea") ||
      (element.HasTag("input") &&
       InputTypeIn(element, {"text", "search", "url", "tel", "email", "password", "date",
                             "month", "week", "time", "datetime-local", "number"}))) {
    return !element.HasAttribute("readonly") && !element.HasAttribute("disabled");
  }
  // Editable content: the nearest contenteditable attribute says.
  for (const Element* up = &element; up; up = up->ParentElement()) {
    // The first attribute found ends the search, so a "false" close by wins over a "true" further
    // up.
    if (const std::string* editable = up->GetAttribute("contenteditable")) {
      return editable->empty() || base::EqualsCaseInsensitiveASCII(*editable, "true") ||
             base::EqualsCaseInsensitiveASCII(*editable, "plaintext-only");
    }
  }
  return false;
}

// :lang(): the language of the nearest lang attribute, against each of
// the comma-joined ranges (a range matches itself and its subtags).
bool MatchesLang(std::string_view ranges, const Element& element) {
  const std::string* language = nullptr;
  // On one element xml:lang goes before lang. The search ends at the first element that has
  // either, even with an empty value, which then matches no range.
  for (const Element* up = &element; up && !language; up = up->ParentElement()) {
    language = up->GetAttribute("xml:lang");
    if (!language) {
      language = up->GetAttribute("lang");
    }
  }
  if (!language || language->empty()) {
    return false;
  }
  const std::string lower = base::ToLowerASCII(*language);
  for (std::string_view range : base::SplitStringPiece(ranges, ",", base::TRIM_WHITESPACE,
                                                       base::SPLIT_WANT_NONEMPTY)) {
    if (range == "*" || lower == range ||
        (lower.starts_with(range) && lower[range.size()] == '-')) {
      return true;
    }
  }
  return false;
}

// The direction of the nearest dir attribute that names one; left to
// right by default (and for auto: the text is not looked at).
std::string_view DirectionOf(const Element& element) {
  for (const Element* up = &element; up; up = up->ParentElement()) {
    if (const std::string* dir = up->GetAttribute("dir")) {
      // A dir with some other value is passed over, and the search goes on upwards.
      if (base::EqualsCaseInsensitiveASCII(*dir, "rtl")) {
        return "rtl";
      }
      if (base::EqualsCaseInsensitiveASCII(*dir, "ltr") ||
          base::EqualsCaseInsensitiveASCII(*dir, "auto")) {
        return "ltr";
      }
    }
  }
  return "ltr";
}

bool MatchesSimples(const Compound& compound, const Element& element, MatchBudget* budget);

// :host() and :host-context() on the host: their argument on it, or on it or
// one of its shadow-including ancestors.
bool MatchesHostArgument(const SimpleSelector& simple, const Element& host,
                         MatchBudget* budget) {
  if (simple.arguments.empty()) {
    return true;
  }
  // A copy of the current state with the host's features switched on. Simples in the argument are
  // tested directly, but a nested :is() or :not() comes back through MatchesCompound, which would
  // turn the featureless host down.
  ShadowMatchState state = t_shadow;
  state.host_has_features = true;
  ShadowScope scope(state);
  // ParseCompoundArgument builds exactly one selector with one compound, so both indexes are
  // valid.
  const Compound& argument = simple.arguments[0].compounds[0];
  if (simple.pseudo == SimpleSelector::Pseudo::kHost) {
    return MatchesSimples(argument, host, budget);
  }
  // A node without a parent hands over to its shadow host, so the climb leaves the shadow tree,
  // unlike MatchParent. Each step costs budget, as the way up can be long.
  for (const Node* up = &host; up; up = up->parent() ? up->parent() : up->ShadowHost()) {
    if (budget && !budget->Spend()) {
      return false;
    }
    if (up->IsElement() && MatchesSimples(argument, *up->AsElement(), budget)) {
      return true;
    }
  }
  return false;
}

bool MatchesPseudo(const SimpleSelector& simple, const Element& element, MatchBudget* budget) {
  using Pseudo = SimpleSelector::Pseudo;
  switch (simple.pseudo) {
    case Pseudo::kNone:
      return false;
    case Pseudo::kRoot:
      return element.parent() && element.parent()->IsDocument();
    case Pseudo::kScope:
      // The scope element travels in the budget. Without a budget or a scope in it, :scope means
      // the same as :root.
      if (budget && budget->scope()) {
        return &element == budget->scope();
      }
      return element.parent() && element.parent()->IsDocument();
    case Pseudo::kEmpty:
      for (const scoped_refptr<Node>& child : element.children()) {
        // Comments and text nodes without data do not count, but a text node holding just white
        // space makes the element not empty.
        if (child->IsElement() || (child->type() == Node::Type::kText && !child->data().empty())) {
          return false;
        }
      }
      return true;
    case Pseudo::kFirstChild:
      return !element.PreviousElementSibling();
    case Pseudo::kLastChild:
      return !element.NextElementSibling();
    case Pseudo::kOnlyChild:
      return !element.PreviousElementSibling() && !element.NextElementSibling();
    case Pseudo::kFirstOfType:
      return NthPosition(element, false, true, nullptr, budget) == 1;
    case Pseudo::kLastOfType:
      return NthPosition(element, true, true, nullptr, budget) == 1;
    case Pseudo::kOnlyOfType:
      return NthPosition(element, false, true, nullptr, budget) == 1 &&
             NthPosition(element, true, true, nullptr, budget) == 1;
    case Pseudo::kNthChild:
    case Pseudo::kNthLastChild:
      // The element has to match the "of" list itself before its position among the matching
      // siblings means anything.
      if (!simple.arguments.empty() && !MatchesAny(simple.arguments, element, budget)) {
        return false;
      }
      return MatchesNth(simple.step, simple.offset,
                        NthPosition(element, simple.pseudo == Pseudo::kNthLastChild, false,
                                    &simple.arguments, budget));
    case Pseudo::kNthOfType:
    case Pseudo::kNthLastOfType:
      return MatchesNth(simple.step, simple.offset,
                        NthPosition(element, simple.pseudo == Pseudo::kNthLastOfType, true,
                                    nullptr, budget));
    case Pseudo::kChecked:
      return IsChecked(element);
    case Pseudo::kDefault:
      return IsDefaultControl(element);
    case Pseudo::kDisabled:
      return IsActuallyDisabled(element);
    case Pseudo::kEnabled:
      return IsFormControl(element) && !IsActuallyDisabled(element);
    case Pseudo::kAnyLink:
      return (element.HasTag("a") || element.HasTag("area")) && element.HasAttribute("href");
    case Pseudo::kFocus:
      return HasFocus(element);
    case Pseudo::kFocusWithin:
      return HasFocusWithin(element);
    case Pseudo::kModal:
      return element.document() && element.document()->IsModalDialog(&element);
    case Pseudo::kNever:
      return false;
    case Pseudo::kRequired:
      return IsRequirable(element) && element.HasAttribute("required");
    case Pseudo::kOptional:
      return IsRequirable(element) && !element.HasAttribute("required");
    case Pseudo::kReadWrite:
      return IsReadWrite(element);
    case Pseudo::kReadOnly:
      // Simply the opposite, so ordinary elements such as a paragraph outside editable content are
      // read-only.
      return !IsReadWrite(element);
    case Pseudo::kPlaceholderShown:
      return TakesPlaceholder(element) && element.HasAttribute("placeholder") &&
             ControlValue(element).empty();
    case Pseudo::kDefined:
      // The built-in elements are defined; a custom one (a custom name, or
      // a built-in made with an is value) once its definition made it.
      if (const Element::CustomElementState* state = element.custom_element_state();
          state && state->defined) {
        return true;
      }
      return !element.IsHtml() ||
             (element.tag_name().find('-') == std::string::npos && !element.is_value());
    case Pseudo::kIndeterminate:
      // A progress bar is indeterminate by its markup, a checkbox by the state kept on the
      // element.
      return (element.HasTag("progress") && !element.HasAttribute("value")) ||
             (element.HasTag("input") && element.indeterminate() &&
              InputType(element) == "checkbox");
    case Pseudo::kValid:
    case Pseudo::kInvalid:
      if (std::optional<bool> valid = IsValidForSelectors(element)) {
        return *valid == (simple.pseudo == Pseudo::kValid);
      }
      return false;
    case Pseudo::kInRange:
    case Pseudo::kOutOfRange: {
      if (!HasRangeLimitations(element) || !WillValidate(element)) {
        return false;
      }
      const ValidityFlags flags = ValidityOf(element, ControlValue(element), true, true);
      // Compares two truth values: :out-of-range wants one of the flags set, :in-range wants
      // neither. Elements without limits were sent away above, so they match neither of the two.
      return (flags.range_underflow || flags.range_overflow) ==
             (simple.pseudo == Pseudo::kOutOfRange);
    }
    case Pseudo::kOpen:
      // No select's picker is ever shown.
      return (element.HasTag("details") || element.HasTag("dialog")) &&
             element.HasAttribute("open");
    case Pseudo::kState: {
      const Element::CustomElementState* state = element.custom_element_state();
      // An element without custom element state matches no :state().
      return state && std::find(state->states.begin(), state->states.end(), simple.value) !=
                          state->states.end();
    }
    case Pseudo::kLang:
      return MatchesLang(simple.value, element);
    case Pseudo::kDir:
      return DirectionOf(element) == simple.value;
    case Pseudo::kNot:
      return !MatchesAny(simple.arguments, element, budget);
    case Pseudo::kIs:
    case Pseudo::kWhere:
      return MatchesAny(simple.arguments, element, budget);
    case Pseudo::kHas:
      for (const ComplexSelector& relative : simple.arguments) {
        if (MatchesRelative(relative, element, budget)) {
          return true;
        }
      }
      return false;
    case Pseudo::kHost:
    case Pseudo::kHostContext:
      // Tests for the host first, so neither pseudo-class matches an element inside the tree,
      // whatever its argument says.
      return IsContextHost(element) && MatchesHostArgument(simple, element, budget);
  }
  return false;
}

bool MatchesCompound(const Compound& compound, const Element& element, MatchBudget* budget) {
  // Each compound tested on an element costs one unit, so the budget bounds work and not time. A
  // null budget means no limit.
  if (budget && !budget->Spend()) {
    return false;
  }
  // All simples of the compound must be one of the two, so ":host" passes while ":host.x" and "*"
  // fail on the host.
  if (IsContextHost(element) && !t_shadow.host_has_features) {
    // Only :host and :host-context() say anything of a featureless host.
    for (const SimpleSelector& simple : compound.simples) {
      if (simple.kind != SimpleSelector::Kind::kPseudoClass ||
          (simple.pseudo != SimpleSelector::Pseudo::kHost &&
           simple.pseudo != SimpleSelector::Pseudo::kHostContext)) {
        return false;
      }
    }
  }
  return MatchesSimples(compound, element, budget);
}

bool MatchesSimples(const Compound& compound, const Element& element, MatchBudget* budget) {
  // All simples must hold, and the first that fails ends the test.
  for (const SimpleSelector& simple : compound.simples) {
    switch (simple.kind) {
      case SimpleSelector::Kind::kUniversal:
        break;
      case SimpleSelector::Kind::kType:
        // Type selectors are kept in lower case; an SVG element's name may
        // not be ("foreignObject").
        if (element.tag_name() != simple.name &&
            (element.IsHtml() || !base::EqualsCaseInsensitiveASCII(element.tag_name(),
                                                                   simple.name))) {
          return false;
        }
        break;
      case SimpleSelector::Kind::kId:
        if (element.id() != simple.name) {
          return false;
        }
        break;
      case SimpleSelector::Kind::kClass:
        if (!element.HasClass(simple.name)) {
          return false;
        }
        break;
      case SimpleSelector::Kind::kAttribute:
        if (!MatchesAttribute(simple, element)) {
          return false;
        }
        break;
      case SimpleSelector::Kind::kPseudoClass:
        if (!MatchesPseudo(simple, element, budget)) {
          return false;
        }
        break;
      case SimpleSelector::Kind::kPseudoElement:
        // ::slotted() names the element assigned to the slot matched here,
        // and ::part() one of the tree of the host matched here, where the
        // cascade styles one; any other names a part of a box, never an
        // element.
        if (simple.name == "part") {
          if (!t_shadow.part_names || !HasEveryPartName(simple.value, *t_shadow.part_names)) {
            return false;
          }
          break;
        }
        // The argument is tested on the slotted element, not on `element`, which is the slot here.
        // With no slotted element set this fails, as do the names that were parsed but stand for
        // no element.
        if (simple.name != "slotted" || !t_shadow.slotted || simple.arguments.empty() ||
            !MatchesSimples(simple.arguments[0].compounds[0], *t_shadow.slotted, budget)) {
          return false;
        }
        break;
    }
  }
  return true;
}

// How matching compounds [0, index] from one element ended. A failure
// says how far up (or back) it reaches, so that the combinator loops stop
// as soon as trying further elements cannot help: "div div ... div" (30
// compounds) over 29 nested divs then fails after one climb instead of
// trying every choice of ancestors.
enum class MatchResult {
  kMatches,
  // Fails here; an element further up or back may still match.
  kFailsLocally,
  // Fails here and for every earlier sibling (a sibling combinator ran out
  // of siblings); an ancestor may still match.
  kFailsAllSiblings,
  // Fails for this element and every ancestor: the left side needs an
  // ancestor (or an ancestor's sibling) that is not there.
  kFailsCompletely,
};

// Ties the leftmost compound of a :has() argument to the element :has() is tested on. A miss is
// kFailsLocally, so the loops around it go on to other elements.
MatchResult MatchLeadingRelation(Combinator leading, const Element& element,
                                 const Element& anchor) {
  switch (leading) {
    case Combinator::kDescendant:
      for (const Element* up = element.ParentElement(); up; up = up->ParentElement()) {
        if (up == &anchor) {
          return MatchResult::kMatches;
        }
      }
      return MatchResult::kFailsLocally;
    case Combinator::kChild:
      return element.ParentElement() == &anchor ? MatchResult::kMatches
                                                : MatchResult::kFailsLocally;
    case Combinator::kNextSibling:
      return element.PreviousElementSibling() == &anchor ? MatchResult::kMatches
                                                         : MatchResult::kFailsLocally;
    case Combinator::kSubsequentSibling:
      for (const Element* before = element.PreviousElementSibling(); before;
           before = before->PreviousElementSibling()) {
        if (before == &anchor) {
          return MatchResult::kMatches;
        }
      }
      return MatchResult::kFailsLocally;
  }
  return MatchResult::kFailsLocally;
}

MatchResult MatchFrom(const ComplexSelector& complex, size_t index, const Element& element,
                      const Element* anchor, MatchBudget* budget);

// The first decisive result of compounds [0, index] on `start` or one of its
// ancestors (kFailsCompletely when there is none). Every element the climb
// passed has the same answer; with a budget, long climbs are remembered by
// each, so the next element below finds the answer at its parent.
MatchResult ClimbFrom(const ComplexSelector& complex, size_t index, const Element* start,
                      const Element* anchor, MatchBudget* budget) {
  // Climbs shorter than this are not worth remembering.
  constexpr size_t kRemembered = 8;
  // Without a budget nothing is remembered. The keys hold addresses of the selector and of
  // elements, so neither may be freed or moved, nor the tree changed, while the budget is still in
  // use.
  auto* climbs = budget ? &budget->climbs() : nullptr;
  // One list per thread serves all nested climbs as a stack, which saves an allocation for each. A
  // call may touch only the entries from first_passed on.
  thread_local std::vector<const Element*> passed;
  const size_t first_passed = passed.size();
  MatchResult result = MatchResult::kFailsCompletely;
  for (const Element* up = start; up; up = MatchParent(*up)) {
    if (climbs && !climbs->empty()) {
      // An earlier climb went through this element, so its answer also holds for the elements
      // passed on the way here.
      if (auto it = climbs->find({&complex, index, up, anchor}); it != climbs->end()) {
        result = static_cast<MatchResult>(it->second);
        break;
      }
    }
    const MatchResult here = MatchFrom(complex, index, *up, anchor, budget);
    // These two end the climb. Both kFailsLocally and kFailsAllSiblings leave the ancestors open,
    // so the loop carries on upwards.
    if (here == MatchResult::kMatches || here == MatchResult::kFailsCompletely) {
      result = here;
      break;
    }
    passed.push_back(up);
  }
  // A spent budget makes compounds fail that might have matched, and such answers must not be
  // remembered.
  if (climbs && passed.size() - first_passed >= kRemembered && !budget->exhausted()) {
    // Everything is forgotten at once when the map would grow past its limit. That costs repeated
    // climbs and leaves results unchanged.
    if (climbs->size() + (passed.size() - first_passed) > MatchBudget::kMaxClimbs) {
      climbs->clear();
    }
    for (size_t i = first_passed; i < passed.size(); ++i) {
      climbs->emplace(MatchBudget::ClimbKey{&complex, index, passed[i], anchor},
                      static_cast<uint8_t>(result));
    }
  }
  // Drops this call's entries, so the climb around it finds its own list as it left it.
  passed.resize(first_passed);
  return result;
}

// Whether compounds [0, index] of `complex` match with compound `index` on
// `element`; for relative selectors, compound 0 must also stand in the
// leading relation to `anchor`. Recursion is one level per compound (the
// selector's length, bounded by its text), never per tree level.
MatchResult MatchFrom(const ComplexSelector& complex, size_t index, const Element& element,
                      const Element* anchor, MatchBudget* budget) {
  if (!MatchesCompound(complex.compounds[index], element, budget)) {
    // A spent budget fails everything from here on, at once.
    return budget && budget->exhausted() ? MatchResult::kFailsCompletely
                                         : MatchResult::kFailsLocally;
  }
  // All compounds are placed. What is left is the relation to the anchor, which exists for the
  // arguments of :has() alone.
  if (index == 0) {
    return anchor ? MatchLeadingRelation(complex.leading, element, *anchor)
                  : MatchResult::kMatches;
  }
  switch (complex.combinators[index - 1]) {
    case Combinator::kDescendant:
      // MatchParent and not the plain parent, so the climb stops at the shadow host. For "div p"
      // on a p, ClimbFrom tries "div" on each ancestor in turn.
      return ClimbFrom(complex, index - 1, MatchParent(element), anchor, budget);
    case Combinator::kChild: {
      const Element* parent = MatchParent(element);
      // Without a parent the element is at the top, so no ancestor can do better.
      if (!parent) {
        return MatchResult::kFailsCompletely;
      }
      const MatchResult result = MatchFrom(complex, index - 1, *parent, anchor, budget);
      // A sibling failure of the parent says nothing of this element's
      // ancestors further up.
      return result == MatchResult::kFailsAllSiblings ? MatchResult::kFailsLocally : result;
    }
    case Combinator::kNextSibling: {
      // The host is the top of what the selector sees, so its siblings in the outer tree must not
      // be looked at.
      if (IsContextHost(element)) {
        return MatchResult::kFailsCompletely;
      }
      const Element* before = element.PreviousElementSibling();
      if (!before) {
        return MatchResult::kFailsAllSiblings;
      }
      return MatchFrom(complex, index - 1, *before, anchor, budget);
    }
    case Combinator::kSubsequentSibling:
      if (IsContextHost(element)) {
        return MatchResult::kFailsCompletely;
      }
      for (const Element* before = element.PreviousElementSibling(); before;
           before = before->PreviousElementSibling()) {
        const MatchResult result = MatchFrom(complex, index - 1, *before, anchor, budget);
        // A match, or a failure that reaches further than this sibling, settles it; a local
        // failure alone is worth trying the next sibling back.
        if (result != MatchResult::kFailsLocally) {
          return result;
        }
      }
      return MatchResult::kFailsAllSiblings;
  }
  return MatchResult::kFailsLocally;
}

bool MatchesFrom(const ComplexSelector& complex, size_t index, const Element& element,
                 const Element* anchor, MatchBudget* budget) {
  return MatchFrom(complex, index, element, anchor, budget) == MatchResult::kMatches;
}

bool MatchesRelative(const ComplexSelector& relative, const Element& anchor,
                     MatchBudget* budget) {
  // Safe from wrapping because the parser gives each selector at least one compound.
  const size_t last = relative.compounds.size() - 1;
  // Where the subject of the relative selector can be: below the anchor,
  // or (sibling combinators anywhere) below the anchor's parent.
  const bool below_anchor_only = relative.leading == Combinator::kDescendant ||
                                 relative.leading == Combinator::kChild;
  // With "+" or "~" in front the subject lies beside the anchor, so the search covers all below
  // its parent. Without a parent there are no siblings and nothing to find.
  const Node* root = below_anchor_only ? static_cast<const Node*>(&anchor) : anchor.parent();
  if (!root) {
    return false;
  }
  for (Node* node = root->FirstChild(); node; node = node->NextInTree(root)) {
    const Element* candidate = node->AsElement();
    // Each candidate is tried as the last compound, and MatchFrom works back from it to the
    // anchor. The anchor itself lies in the range when the parent is searched and has to be left
    // out.
    if (candidate && candidate != &anchor &&
        MatchesFrom(relative, last, *candidate, &anchor, budget)) {
      return true;
    }
    // Ends the walk as well, which would otherwise go over the rest of the tree with each test
    // failing.
    if (budget && budget->exhausted()) {
      return false;
    }
  }
  return false;
}

bool MatchesComplexHere(const ComplexSelector& complex, const Element& element,
                        MatchBudget* budget) {
  // Sets up no ShadowScope, so the arguments of :is(), :not() and the like are matched in the same
  // tree as the selector around them.
  return MatchesFrom(complex, complex.compounds.size() - 1, element, nullptr, budget);
}

bool EndsInPseudoElement(const ComplexSelector& complex, std::string_view name) {
  // Looks through the whole last compound, since states such as ":hover" may follow the
  // pseudo-element.
  const std::vector<SimpleSelector>& last = complex.compounds.back().simples;
  return std::any_of(last.begin(), last.end(), [name](const SimpleSelector& simple) {
    return simple.kind == SimpleSelector::Kind::kPseudoElement && simple.name == name;
  });
}

}  // namespace

bool MatchesComplex(const ComplexSelector& complex, const Element& element,
                    MatchBudget* budget) {
  // Starts from an empty state, so the shadow tree, if there is one, is the first one reached
  // above the element.
  ShadowScope scope({});
  return MatchesComplexHere(complex, element, budget);
}

// static
std::optional<SelectorList> SelectorList::Parse(std::string_view text) {
  Parser parser(text);
  std::optional<std::vector<ComplexSelector>> list = parser.ParseList(false, 0);
  // ParseList stops without an error at text it cannot use, such as the ')' in "a)", so leftover
  // text has to be refused here.
  if (!list || !parser.AtEnd()) {
    return std::nullopt;
  }
  return SelectorList(std::move(*list));
}

SelectorList::SelectorList(std::vector<ComplexSelector> selectors)
    : selectors_(std::move(selectors)) {}
SelectorList::SelectorList(SelectorList&&) noexcept = default;
SelectorList& SelectorList::operator=(SelectorList&&) noexcept = default;
SelectorList::~SelectorList() = default;

bool SelectorList::Matches(const Element& element, MatchBudget* budget) const {
  ShadowScope scope({});
  return MatchesAny(selectors_, element, budget);
}

std::optional<Specificity> SelectorList::MatchingSpecificity(const Element& element,
                                                             const MatchContext& context) const {
  ShadowScope scope({.shadow_root = context.shadow_root,
                     .slotted = context.slotted,
                     .part_names = context.part_names});
  std::optional<Specificity> best;
  for (const ComplexSelector& complex : selectors_) {
    // When matching for a slotted element or for parts, a selector without the fitting
    // pseudo-element would match the slot or host itself and is left out.
    if ((context.slotted && !EndsInPseudoElement(complex, "slotted")) ||
        (context.part_names && !EndsInPseudoElement(complex, "part"))) {
      continue;
    }
    // Comparing specificity first saves the costly match where a hit could not raise the result.
    // No budget is passed, so there is no limit here, climbs are not remembered and :scope falls
    // back to the root.
    if ((!best || complex.specificity > *best) &&
        MatchesComplexHere(complex, element, nullptr)) {
      best = complex.specificity;
    }
  }
  return best;
}

}  // namespace dom
