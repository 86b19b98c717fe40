/*
 * Checks the selector parser and serializer together by turning source text into tokens, tokens
 * into a selector list, and the list back into text that is compared with an expected canonical
 * form. A small policy stands in for the caller and answers the questions the standard grammar
 * leaves open, so a row can also show how those answers reach the output. Nesting depth has a test
 * of its own, and the An+B writer is also called directly with number pairs.
 */
#include "components/talvex_shields/engine/css/selector_parser.h"

#include <string>

#include "components/talvex_shields/engine/css/css_serializer.h"
#include "components/talvex_shields/engine/css/selector_serializer.h"
#include "gtest/gtest.h"

namespace adblock::css {
namespace {

// Accepts every custom pseudo-class and pseudo-element, keeps arguments as
// their token text, and declares the one namespace prefix "svg".
class PermissivePolicy : public SelectorParserPolicy {
 public:
  std::optional<CustomPseudo> parse_pseudo_class(
      std::string_view name) const override {
    return CustomPseudo{std::string(name), std::nullopt};
  }
  std::optional<CustomPseudo> parse_functional_pseudo_class(
      std::string_view name, std::span<const Token> args) const override {
    // The one name this policy turns down, so that the row ":refused(x)" can show a policy's
    // refusal rejecting the whole selector.
    if (name == "refused") return std::nullopt;
    std::string text;
    serialize_tokens(args, text);
    return CustomPseudo{std::string(name), text};
  }
  std::optional<CustomPseudo> parse_pseudo_element(
      std::string_view name,
      std::optional<std::span<const Token>> args) const override {
    CustomPseudo pseudo{std::string(name), std::nullopt};
    // No arguments and empty arguments are different: emplace() makes an empty string even for an
    // empty span, and the serializer writes parentheses whenever the string is present.
    if (args) {
      pseudo.arguments.emplace();
      serialize_tokens(*args, *pseudo.arguments);
    }
    return pseudo;
  }
  bool is_namespace_prefix_declared(std::string_view prefix) const override {
    return prefix == "svg";
  }
};

// The canonical text, or "<refused>".
std::string Parse(std::string_view text) {
  // The parser takes a span, so the tokens need an owner that outlives the call.
  std::vector<Token> tokens = tokenize_css(text);
  PermissivePolicy policy;
  std::optional<SelectorList> list = parse_selector_list(tokens, policy);
  // The marker keeps a refusal distinct from a list that serializes to nothing.
  if (!list) return "<refused>";
  std::string out;
  serialize_selector_list(*list, out);
  return out;
}

// The right side must be canonical text, not the input: ":nth-child(0n+5)" has a step of 0 and
// comes back as ":nth-child(5)". Rows in pairs mark the edges of a rule, such as ":is(div,
// ::before)", which loses its bad member, against ":not(div,)", which fails as a whole.
TEST(SelectorParserTest, ParsesAndSerializesTable) {
  // Backslashes are doubled for C++, so "di\\76" holds the CSS escape \76, hex for "v", and gives
  // "div". In ".\\31 a" the space ends the escape for "1" and the class name is "1a".
  const std::pair<const char*, const char*> kCases[] = {
      {"div", "div"},
      {"  div  ", "div"},
      {"div>p", "div > p"},
      {"div  p", "div p"},
      {"a+b~c", "a + b ~ c"},
      {"*", "*"},
      {"*.a", "*.a"},
      {"*|*", "*|*"},
      {"|a", "|a"},
      {"svg|a", "svg|a"},
      {"ns|a", "<refused>"},
      {"[svg|href]", "<refused>"},
      {"[*|href]", "[*|href]"},
      {"[|href]", "[|href]"},
      {"[a|=b]", "[a|=\"b\"]"},
      {"[ a = b i ]", "[a=\"b\" i]"},
      {"[a=b S]", "[a=\"b\" s]"},
      {"[a=b x]", "<refused>"},
      {"[a b]", "<refused>"},
      {"[a=]", "<refused>"},
      {"[a]", "[a]"},
      {"[a=1]", "<refused>"},
      {"a[b][c]", "a[b][c]"},
      {"#123", "<refused>"},
      {".1a", "<refused>"},
      {".\\31 a", ".\\31 a"},
      {"di\\76", "div"},
      {"a\\:b", "a\\:b"},
      {"\\}body", "\\}body"},
      {":FIRST-CHILD", ":first-child"},
      {":nth-child(odd)", ":nth-child(2n+1)"},
      {":nth-child(EVEN)", ":nth-child(2n)"},
      {":nth-child(-n+0)", ":nth-child(-n)"},
      {":nth-child( 3 )", ":nth-child(3)"},
      {":nth-child(+n)", ":nth-child(n)"},
      {":nth-child(+ n)", "<refused>"},
      {":nth-child(2n + 1)", ":nth-child(2n+1)"},
      {":nth-child(2n- 1)", ":nth-child(2n-1)"},
      {":nth-child(2n -1)", ":nth-child(2n-1)"},
      {":nth-child(-n-3)", ":nth-child(-n-3)"},
      {":nth-of-type(n-3)", ":nth-of-type(n-3)"},
      {":nth-child(1n+0)", ":nth-child(n)"},
      {":nth-child(0n+5)", ":nth-child(5)"},
      {":nth-child(2.5n)", "<refused>"},
      {":nth-child(2n+ +1)", "<refused>"},
      {":nth-child()", "<refused>"},
      {":nth-child(2n of .a)", "<refused>"},
      {":not(div, p)", ":not(div, p)"},
      {":not()", "<refused>"},
      {":not(div,)", "<refused>"},
      {":is(div, ::before)", ":is(div)"},
      {":where(!, p)", ":where(p)"},
      {":is()", ":is()"},
      {":host", ":host"},
      {":host(.a)", ":host(.a)"},
      {":host(.a .b)", "<refused>"},
      {"::part(a b)", "::part(a b)"},
      {"::part()", "<refused>"},
      {"::part(a):hover", "::part(a):hover"},
      {"::part(a):hover(x)", "<refused>"},
      {"::part(a):first-child", "<refused>"},
      {"::slotted(span.a)", "::slotted(span.a)"},
      {"::slotted(span):hover", "<refused>"},
      {"div:before", "div::before"},
      {"div::before:hover", "<refused>"},
      {"div:hover::before", "div:hover::before"},
      {"div::before p", "<refused>"},
      {"div::before::after", "<refused>"},
      {"div::x(a b)", "div::x(a b)"},
      {":custom(x)", ":custom(x)"},
      {":refused(x)", "<refused>"},
      {"div,p", "div, p"},
      {"div,,p", "<refused>"},
      {"div,", "<refused>"},
      {"", "<refused>"},
      {"> div", "<refused>"},
      {"div >", "<refused>"},
      {"div }", "<refused>"},
      {"div;", "<refused>"},
      {"a||b", "<refused>"},
      {".a*", "<refused>"},
  };
  for (const auto& [input, expected] : kCases) {
    EXPECT_EQ(Parse(input), expected) << "input: " << input;
  }
}

TEST(SelectorParserTest, RefusesNestingBeyondTheLimit) {
  std::string deep;
  // The parentheses balance, so the depth is the only thing wrong with this selector.
  for (int i = 0; i < 200; ++i) deep += ":not(";
  deep += "a";
  for (int i = 0; i < 200; ++i) deep += ")";
  EXPECT_EQ(Parse(deep), "<refused>");

  // Three levels must survive unchanged, which leaves the exact limit open between 3 and 200.
  std::string shallow = ":not(:not(:not(a)))";
  EXPECT_EQ(Parse(shallow), shallow);
}

// Covers each special case of the writer: a step of 0, 1 or -1, and a zero, positive or negative
// offset.
TEST(SelectorParserTest, SerializesAnB) {
  const struct {
    int32_t a, b;
    const char* text;
  } kCases[] = {{0, 0, "0"}, {0, -3, "-3"}, {1, 0, "n"},     {-1, 2, "-n+2"},
                {5, -1, "5n-1"}, {-2, 0, "-2n"}, {2, 1, "2n+1"}};
  for (const auto& c : kCases) {
    std::string out;
    serialize_anb(c.a, c.b, out);
    EXPECT_EQ(out, c.text);
  }
}

}  // namespace
}  // namespace adblock::css
