/*
 * Builds a SelectorList from CSS tokens by recursive descent over half-open index ranges.
 * ParseList splits a range at its own commas, ParseComplex splits a member at combinators, and
 * ParseCompound gathers the simple selectors through ParseSubclass and the pseudo-class and
 * pseudo-element methods. Those go back into ParseList or ParseWholeCompound for nested arguments,
 * with depth raised by one. Names the grammar does not know are put to the caller's policy.
 * Failure travels up as false or nullopt, and whatever was half built is discarded; only a
 * forgiving list drops the bad member and goes on.
 */
#include "components/talvex_shields/engine/css/selector_parser.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "components/talvex_shields/engine/css/css_rule_list.h"

namespace adblock::css {

namespace {

// Deeper nesting of :not(), :is(), :where(), :host() and ::slotted() is
// refused rather than recursed into.
constexpr int kMaxNesting = 32;

// Changes ASCII letters only, so the bytes of other UTF-8 characters pass through untouched and
// the result does not depend on the locale.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Expects a name already in lower case. "host" stands here for the form without parentheses;
// ":host(...)" is handled with the functional pseudo-classes.
bool IsStructuralPseudoClass(std::string_view lower) {
  static constexpr std::string_view kNames[] = {
      "first-child",  "last-child",    "only-child",   "root",
      "empty",        "scope",         "first-of-type", "last-of-type",
      "only-of-type", "host"};
  return std::find(std::begin(kNames), std::end(kNames), lower) !=
         std::end(kNames);
}

// Pseudo-elements that may also be written with a single colon, as in ":before".
bool IsLegacyPseudoElement(std::string_view lower) {
  return lower == "before" || lower == "after" || lower == "first-line" ||
         lower == "first-letter";
}

bool IsNth(std::string_view lower) {
  return lower == "nth-child" || lower == "nth-last-child" ||
         lower == "nth-of-type" || lower == "nth-last-of-type";
}

// Converting a double outside the int32_t range is undefined behaviour, so the ends are clamped
// first: 3000000000 becomes 2147483647.
int32_t Saturate(double value) {
  // True only for NaN, which compares unequal to itself.
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Parses `text`, which must be one or more ASCII digits.
std::optional<int32_t> ParseDigits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Clamping after each digit keeps value at or below the int32_t maximum, so the next
    // multiplication by ten stays far inside int64_t however long the text is.
    value = std::min<int64_t>(value * 10 + (c - '0'),
                              std::numeric_limits<int32_t>::max());
  }
  return static_cast<int32_t>(value);
}

// The minimum has no positive counterpart in int32_t, and negating it would overflow.
int32_t Negate(int32_t value) {
  return value == std::numeric_limits<int32_t>::min()
             ? std::numeric_limits<int32_t>::max()
             : -value;
}

bool IsWhitespace(const Token& t) { return t.type == TokenType::kWhitespace; }

// Whitespace is not included: whether it means a descendant combinator depends on what follows,
// which ParseComplex decides.
bool IsCombinator(const Token& t) {
  return t.IsDelim('>') || t.IsDelim('+') || t.IsDelim('~');
}

// An+B over the argument tokens.
std::optional<std::pair<int32_t, int32_t>> ParseAnB(
    std::span<const Token> toks) {
  while (!toks.empty() && IsWhitespace(toks.front())) toks = toks.subspan(1);
  while (!toks.empty() && IsWhitespace(toks.back()))
    toks = toks.first(toks.size() - 1);
  if (toks.empty()) return std::nullopt;

  // The tokenizer cuts the same notation in different ways: "2n+1" is a dimension and a signed
  // number, "2n-1" a single dimension with unit "n-1", and "-n-3" a single identifier. The first
  // part finds a and keeps the text after "n" in rest; the second part reads b from rest and the
  // remaining tokens.
  const Token& first = toks[0];
  int32_t a = 0;
  std::string rest;  // what follows the "n" inside the token that holds it
  size_t next = 1;
  if (first.type == TokenType::kNumber) {
    // A lone integer is b with a = 0, so "3" gives (0, 3). Nothing may follow it.
    if (!first.is_integer || toks.size() != 1) return std::nullopt;
    return std::make_pair(0, Saturate(first.number));
  }
  if (first.type == TokenType::kIdent) {
    std::string lower = AsciiLower(first.value);
    if (lower == "odd" || lower == "even") {
      if (toks.size() != 1) return std::nullopt;
      // "odd" is 2n+1 and "even" is 2n+0.
      return std::make_pair(2, lower == "odd" ? 1 : 0);
    }
    // The sign is part of the identifier here, so "-n" gives a = -1 with nothing left over.
    if (lower.starts_with("-n")) {
      a = -1;
      rest = lower.substr(2);
    } else if (lower.starts_with("n")) {
      a = 1;
      rest = lower.substr(1);
    } else {
      return std::nullopt;
    }
  } else if (first.IsDelim('+') && toks.size() > 1 &&
             toks[1].type == TokenType::kIdent) {
    // "+n" arrives as a delimiter and an identifier. They must be adjacent: in "+ n" the second
    // token is whitespace and this branch is not taken.
    std::string lower = AsciiLower(toks[1].value);
    if (!lower.starts_with("n")) return std::nullopt;
    a = 1;
    rest = lower.substr(1);
    next = 2;
  } else if (first.type == TokenType::kDimension && first.is_integer) {
    // The number token already carries its sign, so "-2n" gives a = -2.
    std::string lower = AsciiLower(first.value);
    if (!lower.starts_with("n")) return std::nullopt;
    a = Saturate(first.number);
    rest = lower.substr(1);
  } else {
    return std::nullopt;
  }

  auto skip_ws = [&]() {
    while (next < toks.size() && IsWhitespace(toks[next])) ++next;
  };
  // Used where the sign has already been read, so a second one, as in "2n + +1", is refused.
  auto signless_integer = [&]() -> std::optional<int32_t> {
    if (next >= toks.size()) return std::nullopt;
    const Token& t = toks[next];
    if (t.type != TokenType::kNumber || !t.is_integer || t.has_sign)
      return std::nullopt;
    ++next;
    return Saturate(t.number);
  };

  int32_t b = 0;
  // Nothing is attached to "n". Either the argument ends here and b is 0, or b follows as a signed
  // number ("2n +1") or as a separate sign and number ("2n + 1"). A bare "2n 1" is refused.
  if (rest.empty()) {
    skip_ws();
    if (next < toks.size()) {
      const Token& t = toks[next];
      if (t.type == TokenType::kNumber && t.is_integer && t.has_sign) {
        b = Saturate(t.number);
        ++next;
      } else if (t.IsDelim('+') || t.IsDelim('-')) {
        bool negative = t.IsDelim('-');
        ++next;
        skip_ws();
        std::optional<int32_t> value = signless_integer();
        if (!value) return std::nullopt;
        b = negative ? Negate(*value) : *value;
      } else {
        return std::nullopt;
      }
    }
  } else if (rest == "-") {
    // The minus was absorbed into the name, as in "2n- 1", so the number after it must carry no
    // sign of its own.
    skip_ws();
    std::optional<int32_t> value = signless_integer();
    if (!value) return std::nullopt;
    b = Negate(*value);
  } else if (rest[0] == '-') {
    // Sign and digits were both absorbed into the name: for "-n-3" rest is "-3", and b becomes -3.
    // Other text after the minus, as in "n-3x", fails in ParseDigits.
    std::optional<int32_t> value =
        ParseDigits(std::string_view(rest).substr(1));
    if (!value) return std::nullopt;
    b = Negate(*value);
  } else {
    return std::nullopt;
  }
  // Leftover tokens, as in "2n+1 x", make the whole argument invalid.
  if (next != toks.size()) return std::nullopt;
  return std::make_pair(a, b);
}

// What the compound has met so far: no pseudo-element, ::part(), or another one. MayFollow uses it
// to decide what may come next.
enum class AfterPseudoElement : uint8_t { kNone, kOther, kPart };

class Parser {
 public:
  // A strict list fails as a whole on one bad member or when empty; a forgiving list leaves bad
  // members out and may end up empty.
  enum class ListMode : uint8_t { kStrict, kForgiving };

  Parser(std::span<const Token> tokens, const SelectorParserPolicy& policy)
      : tokens_(tokens), ends_(find_block_ends(tokens)), policy_(policy) {}

  std::optional<SelectorList> ParseList(size_t begin, size_t end,
                                        ListMode mode,
                                        bool allow_pseudo_elements,
                                        int depth) {
    // Bounds the recursion, and so the stack, for deeply nested input.
    if (depth > kMaxNesting) return std::nullopt;
    SelectorList list;
    size_t member_start = begin;
    // Runs one step past the last token so that the end of the range closes the final member just
    // as a comma would. "a," thus has an empty second member, which a strict list refuses.
    for (size_t i = begin; i <= end; ++i) {
      // Blocks are jumped over so that the comma in ":is(a, b)" does not split the outer list. For
      // an open block i becomes end - 1, and the loop's increment then lands on end and closes the
      // member.
      if (i < end && tokens_[i].type != TokenType::kComma) {
        // A block that the input leaves open runs to the end of the range.
        if (Opens(i)) i = std::min(BlockEnd(i, end), end - 1);
        continue;
      }
      std::optional<ComplexSelector> complex =
          ParseComplex(member_start, i, allow_pseudo_elements, depth);
      // In forgiving mode ":is(.a, #1, .b)" keeps .a and .b, because "#1" is no valid id selector.
      if (complex) {
        list.push_back(std::move(*complex));
      } else if (mode == ListMode::kStrict) {
        return std::nullopt;
      }
      member_start = i + 1;
    }
    if (list.empty() && mode == ListMode::kStrict) return std::nullopt;
    return list;
  }

  size_t size() const { return tokens_.size(); }

 private:
  // Function tokens count as openers because their "(" is part of the token.
  bool Opens(size_t i) const {
    TokenType type = tokens_[i].type;
    return type == TokenType::kFunction || type == TokenType::kOpenParen ||
           type == TokenType::kOpenSquare || type == TokenType::kOpenCurly;
  }
  // Index of the closer of the block opened at i, bounded by `end`.
  size_t BlockEnd(size_t i, size_t end) const {
    // A result equal to end means that the block has no closer inside the range; callers that need
    // the closer test for that.
    return std::min<size_t>(ends_[i], end);
  }

  void Trim(size_t& begin, size_t& end) const {
    while (begin < end && IsWhitespace(tokens_[begin])) ++begin;
    while (end > begin && IsWhitespace(tokens_[end - 1])) --end;
  }

  std::optional<ComplexSelector> ParseComplex(size_t begin, size_t end,
                                              bool allow_pseudo_elements,
                                              int depth) {
    Trim(begin, end);
    // An empty member, as between two commas, is no selector. Past this point tokens_[begin]
    // exists, which ParseCompound relies on.
    if (begin == end) return std::nullopt;
    ComplexSelector complex;
    size_t pos = begin;
    while (true) {
      CompoundSelector compound;
      AfterPseudoElement state = AfterPseudoElement::kNone;
      // A leading combinator, as in "> p", fails here because the compound in front of it is
      // empty.
      if (!ParseCompound(pos, end, allow_pseudo_elements, depth, compound,
                         state)) {
        return std::nullopt;
      }
      complex.compounds.push_back(std::move(compound));
      if (pos == end) return complex;
      // A pseudo-element ends the selector.
      if (state != AfterPseudoElement::kNone) return std::nullopt;
      // Whitespace is remembered rather than acted on: in "a > b" it only surrounds the
      // combinator, while in "a b" it is the combinator.
      bool saw_whitespace = false;
      while (pos < end && IsWhitespace(tokens_[pos])) {
        saw_whitespace = true;
        ++pos;
      }
      if (pos == end) return complex;
      Combinator combinator = Combinator::kDescendant;
      if (IsCombinator(tokens_[pos])) {
        switch (tokens_[pos].delim) {
          case '>':
            combinator = Combinator::kChild;
            break;
          case '+':
            combinator = Combinator::kNextSibling;
            break;
          default:
            combinator = Combinator::kSubsequentSibling;
            break;
        }
        ++pos;
        while (pos < end && IsWhitespace(tokens_[pos])) ++pos;
        // A combinator needs a right-hand side, so "a >" is refused.
        if (pos == end) return std::nullopt;
      } else if (!saw_whitespace) {
        return std::nullopt;
      }
      // Stored only when more tokens follow. The next round either adds a compound or fails, which
      // keeps one more compound than combinators in a returned selector.
      complex.combinators.push_back(combinator);
    }
  }

  // Reads an optional namespace prefix and a local name ("*" too when
  // `allow_star`). On success `pos` stands after them.
  bool ParseQualifiedName(size_t& pos, size_t end, bool allow_star,
                          NamespaceConstraint& ns, std::string& prefix,
                          std::string& name, bool& is_star) {
    auto is_name = [&](size_t i) {
      return i < end && (tokens_[i].type == TokenType::kIdent ||
                         (allow_star && tokens_[i].IsDelim('*')));
    };
    auto is_bar = [&](size_t i) { return i < end && tokens_[i].IsDelim('|'); };
    auto take_name = [&](size_t i) {
      // A star yields an empty name with is_star set, so the two can be told apart from the flag.
      is_star = tokens_[i].type != TokenType::kIdent;
      name = is_star ? std::string() : tokens_[i].value;
    };
    if (is_bar(pos)) {
      if (!is_name(pos + 1)) return false;
      ns = NamespaceConstraint::kNone;
      take_name(pos + 1);
      pos += 2;
      return true;
    }
    bool prefix_like = pos < end && (tokens_[pos].type == TokenType::kIdent ||
                                     tokens_[pos].IsDelim('*'));
    if (!prefix_like) return false;
    // The bar is a namespace separator only if a name follows it. In "[a|=v]" the "=" comes next,
    // so "a" is taken as a plain name and "|=" is left for ParseAttribute.
    if (is_bar(pos + 1) && is_name(pos + 2)) {
      if (tokens_[pos].IsDelim('*')) {
        ns = NamespaceConstraint::kAny;
      } else {
        // An undeclared prefix makes the selector invalid instead of being ignored.
        if (!policy_.is_namespace_prefix_declared(tokens_[pos].value))
          return false;
        ns = NamespaceConstraint::kPrefix;
        prefix = tokens_[pos].value;
      }
      take_name(pos + 2);
      pos += 3;
      return true;
    }
    // Reached with "*" when stars are not allowed, which is how "[*]" is refused.
    if (!is_name(pos)) return false;
    ns = NamespaceConstraint::kUnspecified;
    take_name(pos);
    pos += 1;
    return true;
  }

  bool ParseCompound(size_t& pos, size_t end, bool allow_pseudo_elements,
                     int depth, CompoundSelector& compound,
                     AfterPseudoElement& state) {
    const Token& first = tokens_[pos];
    if (first.type == TokenType::kIdent || first.IsDelim('*') ||
        first.IsDelim('|')) {
      SimpleSelector type;
      bool is_star = false;
      if (!ParseQualifiedName(pos, end, /*allow_star=*/true, type.ns,
                              type.value, type.name, is_star)) {
        return false;
      }
      type.kind = is_star ? SimpleSelector::Kind::kUniversal
                          : SimpleSelector::Kind::kType;
      compound.push_back(std::move(type));
    }
    while (pos < end) {
      const Token& t = tokens_[pos];
      // Leaves pos on the separator, which ParseComplex reads next.
      if (IsWhitespace(t) || IsCombinator(t)) break;
      if (!ParseSubclass(pos, end, allow_pseudo_elements, depth, compound,
                         state)) {
        return false;
      }
    }
    return !compound.empty();
  }

  // Whether a simple selector may follow what came before it: nothing may
  // follow a pseudo-element, except a non-functional custom pseudo-class
  // after ::part().
  static bool MayFollow(AfterPseudoElement state, bool is_plain_custom_class) {
    switch (state) {
      case AfterPseudoElement::kNone:
        return true;
      case AfterPseudoElement::kPart:
        return is_plain_custom_class;
      case AfterPseudoElement::kOther:
        return false;
    }
    return false;
  }

  bool ParseSubclass(size_t& pos, size_t end, bool allow_pseudo_elements,
                     int depth, CompoundSelector& compound,
                     AfterPseudoElement& state) {
    const Token& t = tokens_[pos];
    SimpleSelector simple;
    if (t.type == TokenType::kHash) {
      // A hash that is not an identifier, such as "#123", is a valid token but no id selector.
      if (!t.hash_is_id || !MayFollow(state, false)) return false;
      simple.kind = SimpleSelector::Kind::kId;
      simple.name = t.value;
      ++pos;
    } else if (t.IsDelim('.')) {
      if (pos + 1 >= end || tokens_[pos + 1].type != TokenType::kIdent ||
          !MayFollow(state, false)) {
        return false;
      }
      simple.kind = SimpleSelector::Kind::kClass;
      simple.name = tokens_[pos + 1].value;
      pos += 2;
    } else if (t.type == TokenType::kOpenSquare) {
      size_t close = BlockEnd(pos, end);
      // An open "[" is refused here, since BlockEnd then returns end.
      if (close >= end || !MayFollow(state, false)) return false;
      if (!ParseAttribute(pos + 1, close, simple)) return false;
      pos = close + 1;
    } else if (t.type == TokenType::kColon) {
      ++pos;
      if (pos < end && tokens_[pos].type == TokenType::kColon) {
        ++pos;
        // Two colons introduce a pseudo-element. pos already stands on its name or function token,
        // as both parsers below expect.
        return ParsePseudoElement(pos, end, allow_pseudo_elements, depth,
                                  compound, state);
      }
      return ParsePseudoClass(pos, end, allow_pseudo_elements, depth, compound,
                              state);
    } else {
      return false;
    }
    compound.push_back(std::move(simple));
    return true;
  }

  bool ParseAttribute(size_t pos, size_t end, SimpleSelector& simple) {
    simple.kind = SimpleSelector::Kind::kAttribute;
    Trim(pos, end);
    bool is_star = false;
    std::string prefix;
    if (!ParseQualifiedName(pos, end, /*allow_star=*/false, simple.ns, prefix,
                            simple.name, is_star)) {
      return false;
    }
    // A declared prefix is refused for attributes: SimpleSelector keeps a prefix in value, and
    // here that field holds the attribute's value.
    if (simple.ns == NamespaceConstraint::kPrefix) return false;
    while (pos < end && IsWhitespace(tokens_[pos])) ++pos;
    // No operator, so this is "[a]" and the matcher keeps its default, kExists.
    if (pos == end) return true;
    const Token& op = tokens_[pos];
    if (op.IsDelim('=')) {
      simple.matcher = AttributeMatcher::kEquals;
      // "=" is one delimiter, while the other operators are two adjacent ones. "[a^ =v]" is
      // refused because whitespace separates them.
      ++pos;
    } else if (op.type == TokenType::kDelim && pos + 1 < end &&
               tokens_[pos + 1].IsDelim('=')) {
      switch (op.delim) {
        case '~':
          simple.matcher = AttributeMatcher::kIncludes;
          break;
        case '|':
          simple.matcher = AttributeMatcher::kDashMatch;
          break;
        case '^':
          simple.matcher = AttributeMatcher::kPrefix;
          break;
        case '$':
          simple.matcher = AttributeMatcher::kSuffix;
          break;
        case '*':
          simple.matcher = AttributeMatcher::kSubstring;
          break;
        default:
          return false;
      }
      pos += 2;
    } else {
      return false;
    }
    while (pos < end && IsWhitespace(tokens_[pos])) ++pos;
    if (pos == end) return false;
    const Token& value = tokens_[pos];
    // A number is not accepted without quotes, so "[a=1]" fails and "[a='1']" passes.
    if (value.type != TokenType::kIdent && value.type != TokenType::kString)
      return false;
    simple.value = value.value;
    ++pos;
    while (pos < end && IsWhitespace(tokens_[pos])) ++pos;
    // The flag may touch a quoted value, as in "[a='v'i]". It is stored in lower case.
    if (pos < end && tokens_[pos].type == TokenType::kIdent) {
      std::string flag = AsciiLower(tokens_[pos].value);
      if (flag != "i" && flag != "s") return false;
      simple.case_flag = flag[0];
      ++pos;
      while (pos < end && IsWhitespace(tokens_[pos])) ++pos;
    }
    // Tokens left after the value and flag, as in "[a=v i x]", make the selector invalid.
    return pos == end;
  }

  bool AddPseudoElement(std::optional<CustomPseudo> custom,
                        bool allow_pseudo_elements, CompoundSelector& compound,
                        AfterPseudoElement& state) {
    // An empty custom means that the policy refused the name.
    if (!custom || !allow_pseudo_elements ||
        state != AfterPseudoElement::kNone) {
      return false;
    }
    SimpleSelector simple;
    simple.kind = SimpleSelector::Kind::kCustomPseudoElement;
    simple.name = std::move(custom->name);
    simple.arguments = std::move(custom->arguments);
    compound.push_back(std::move(simple));
    // Closes the compound: MayFollow now rejects whatever comes next.
    state = AfterPseudoElement::kOther;
    return true;
  }

  bool ParsePseudoElement(size_t& pos, size_t end, bool allow_pseudo_elements,
                          int depth, CompoundSelector& compound,
                          AfterPseudoElement& state) {
    // Also refuses a second pseudo-element after a first, and pseudo-elements inside :not(),
    // :is(), :where(), :host() and ::slotted(), whose arguments are parsed with the permission
    // turned off.
    if (pos >= end || !allow_pseudo_elements ||
        state != AfterPseudoElement::kNone) {
      return false;
    }
    const Token& t = tokens_[pos];
    if (t.type == TokenType::kIdent) {
      ++pos;
      return AddPseudoElement(
          policy_.parse_pseudo_element(t.value, std::nullopt),
          allow_pseudo_elements, compound, state);
    }
    if (t.type != TokenType::kFunction) return false;
    size_t close = BlockEnd(pos, end);
    if (close >= end) return false;
    size_t args_begin = pos + 1;
    size_t args_end = close;
    pos = close + 1;
    std::string lower = AsciiLower(t.value);
    SimpleSelector simple;
    if (lower == "part") {
      simple.kind = SimpleSelector::Kind::kPart;
      // ::part() takes one or more identifiers separated by whitespace; a comma or string among
      // them fails.
      for (size_t i = args_begin; i < args_end; ++i) {
        if (IsWhitespace(tokens_[i])) continue;
        if (tokens_[i].type != TokenType::kIdent) return false;
        simple.names.push_back(tokens_[i].value);
      }
      if (simple.names.empty()) return false;
      compound.push_back(std::move(simple));
      // This state stays in place after a custom pseudo-class, so several may follow, as in
      // "::part(x):hover:focus", if the policy accepts them.
      state = AfterPseudoElement::kPart;
      return true;
    }
    if (lower == "slotted") {
      simple.kind = SimpleSelector::Kind::kSlotted;
      if (!ParseWholeCompound(args_begin, args_end, depth, simple.compound))
        return false;
      compound.push_back(std::move(simple));
      state = AfterPseudoElement::kOther;
      return true;
    }
    return AddPseudoElement(
        policy_.parse_pseudo_element(
            t.value, tokens_.subspan(args_begin, args_end - args_begin)),
        allow_pseudo_elements, compound, state);
  }

  // One compound selector filling the whole range (whitespace trimmed),
  // without pseudo-elements.
  bool ParseWholeCompound(size_t begin, size_t end, int depth,
                          CompoundSelector& out) {
    // The same limit as in ParseList, tested before going one level deeper.
    if (depth + 1 > kMaxNesting) return false;
    Trim(begin, end);
    if (begin == end) return false;
    AfterPseudoElement state = AfterPseudoElement::kNone;
    size_t pos = begin;
    if (!ParseCompound(pos, end, /*allow_pseudo_elements=*/false, depth + 1,
                       out, state)) {
      return false;
    }
    // ParseCompound stops at whitespace or a combinator, so "a b" leaves tokens behind and is
    // refused.
    return pos == end;
  }

  bool ParsePseudoClass(size_t& pos, size_t end, bool allow_pseudo_elements,
                        int depth, CompoundSelector& compound,
                        AfterPseudoElement& state) {
    if (pos >= end) return false;
    const Token& t = tokens_[pos];
    SimpleSelector simple;
    if (t.type == TokenType::kIdent) {
      ++pos;
      std::string lower = AsciiLower(t.value);
      if (IsStructuralPseudoClass(lower)) {
        // Standard pseudo-classes may not follow ::part() either; MayFollow is told that this is
        // not a custom one.
        if (!MayFollow(state, false)) return false;
        simple.kind = SimpleSelector::Kind::kPseudoClass;
        simple.name = std::move(lower);
        compound.push_back(std::move(simple));
        return true;
      }
      if (IsLegacyPseudoElement(lower)) {
        if (!allow_pseudo_elements || state != AfterPseudoElement::kNone)
          return false;
        // Takes the same path as the two-colon form, so ":before" and "::before" are put to the
        // policy alike and stored as the same kind.
        return AddPseudoElement(
            policy_.parse_pseudo_element(t.value, std::nullopt),
            allow_pseudo_elements, compound, state);
      }
      // Not a name of the grammar, so the policy decides. Passing true lets it stand after
      // ::part().
      if (!MayFollow(state, true)) return false;
      std::optional<CustomPseudo> custom = policy_.parse_pseudo_class(t.value);
      if (!custom) return false;
      simple.kind = SimpleSelector::Kind::kCustomPseudoClass;
      simple.name = std::move(custom->name);
      simple.arguments = std::move(custom->arguments);
      compound.push_back(std::move(simple));
      return true;
    }
    if (t.type != TokenType::kFunction) return false;
    size_t close = BlockEnd(pos, end);
    if (close >= end) return false;
    size_t args_begin = pos + 1;
    size_t args_end = close;
    pos = close + 1;
    // No functional pseudo-class may follow a pseudo-element, not even ::part().
    if (!MayFollow(state, false)) return false;
    std::string lower = AsciiLower(t.value);
    if (lower == "not" || lower == "is" || lower == "where") {
      simple.kind = lower == "not"  ? SimpleSelector::Kind::kNot
                    : lower == "is" ? SimpleSelector::Kind::kIs
                                    : SimpleSelector::Kind::kWhere;
      // ":not()" fails because its list is strict, while ":is()" and ":where()" are accepted with
      // no selectors at all.
      std::optional<SelectorList> inner = ParseList(
          args_begin, args_end,
          lower == "not" ? ListMode::kStrict : ListMode::kForgiving,
          /*allow_pseudo_elements=*/false, depth + 1);
      if (!inner) return false;
      simple.selectors = std::move(*inner);
    } else if (lower == "host") {
      simple.kind = SimpleSelector::Kind::kHost;
      // The argument is a single compound, so ":host(.a .b)" and an empty ":host()" are refused.
      if (!ParseWholeCompound(args_begin, args_end, depth, simple.compound))
        return false;
    } else if (IsNth(lower)) {
      std::optional<std::pair<int32_t, int32_t>> anb =
          ParseAnB(tokens_.subspan(args_begin, args_end - args_begin));
      // A bad An+B argument, such as "2n 1", fails the whole selector.
      if (!anb) return false;
      simple.kind = SimpleSelector::Kind::kNth;
      simple.name = std::move(lower);
      simple.a = anb->first;
      simple.b = anb->second;
    } else {
      // The policy gets the name as written and the argument tokens without the parentheses.
      std::optional<CustomPseudo> custom =
          policy_.parse_functional_pseudo_class(
              t.value, tokens_.subspan(args_begin, args_end - args_begin));
      if (!custom) return false;
      simple.kind = SimpleSelector::Kind::kCustomPseudoClass;
      simple.name = std::move(custom->name);
      simple.arguments = std::move(custom->arguments);
    }
    compound.push_back(std::move(simple));
    return true;
  }

  // A view of the caller's tokens, which must outlive the parser. Names and values are copied into
  // the selectors, so the resulting list does not depend on them.
  std::span<const Token> tokens_;
  // Indexed like tokens_ and computed once in the constructor, so jumping over a block needs no
  // rescan.
  std::vector<uint32_t> ends_;
  const SelectorParserPolicy& policy_;
};

}  // namespace

std::optional<SelectorList> parse_selector_list(
    std::span<const Token> tokens, const SelectorParserPolicy& policy) {
  // At the top level the list is strict, so one invalid member rejects the whole of it, and
  // pseudo-elements are allowed. Nesting starts at zero.
  Parser parser(tokens, policy);
  return parser.ParseList(0, parser.size(), Parser::ListMode::kStrict,
                          /*allow_pseudo_elements=*/true, /*depth=*/0);
}

}  // namespace adblock::css
