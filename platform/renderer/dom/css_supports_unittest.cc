/*
 * Checks feature queries by running fixed texts through the public functions and comparing the
 * verdicts. Whole conditions sit in a table whose expected value has three states: true, false, or
 * nothing for text that is no condition. Nested conditions are built in loops, one exactly at the
 * depth limit and one far past it. The last test covers the form that also takes a bare
 * declaration, and single declarations given as a name and a value. The tests share no state, so
 * they can run in any order.
 */
#include "renderer/dom/css_supports.h"

#include <string>

#include <gtest/gtest.h>

namespace dom {
namespace {

// An empty `value` is not the same as false: "(nosuch: 1px)" is a condition that fails, while
// "(display: grid" is no condition.
struct ConditionCase {
  const char* condition;
  std::optional<bool> value;
};

TEST(CssSupportsTest, ConditionsAreTestedAgainstWhatTheCascadeTakes) {
  const ConditionCase kCases[] = {
      {"(display: grid)", true},
      {"(display: inline-flex)", true},
      {"(display: block flow-root)", true},
      {"(display: nonsense)", false},
      {"(position: sticky)", true},
      {"(gap: 1rem)", true},
      {"(gap: red)", false},
      {"(color: rgb(1 2 3 / 50%))", true},
      {"(color: 12px)", false},
      {"(width: calc(100% - 3px))", true},
      {"(width: 10 px)", false},
      {"(width: var(--w))", true},
      {"(opacity: 0.5 !important)", true},
      {"(z-index: 1.5)", false},
      {"(transition-timing-function: cubic-bezier(0.1, 0.7, 1, 0.1), ease)", true},
      {"(animation-duration: 1s, 300ms)", true},
      {"(animation-duration: 1px)", false},
      {"(--anything: { })", false},
      {"(--anything: 1 2 3)", true},
      {"(-webkit-backdrop-filter: blur(2px))", false},
      {"(nosuch: 1px)", false},
      {"(color: inherit)", true},
      {"not (display: nonsense)", true},
      {"not (display: grid)", false},
      {"(display: grid) and (gap: 1px)", true},
      {"(display: grid) and (display: nonsense)", false},
      {"(display: nonsense) or (display: flex)", true},
      {"((display: grid) or (x: y)) and (not (color: 1px))", true},
      {"selector(a > b:hover)", true},
      {"selector(:has(img))", true},
      {"selector(a, b)", false},
      {"selector(:nosuch)", false},
      {"font-tech(color-COLRv1)", false},
      {"(unknown stuff here)", false},
      {"NOT (display: grid)", false},
      {"not(display: grid)", false},
      // Not conditions at all: an @supports rule with one is dropped.
      {"display: grid", std::nullopt},
      {"(display: grid) and (gap: 1px) or (color: red)", std::nullopt},
      {"not (a: b) and (c: d)", std::nullopt},
      {"(display: grid) and", std::nullopt},
      {"(display: grid", std::nullopt},
      {"(display: grid))", std::nullopt},
      {"", std::nullopt},
      {"(display: grid)and(gap: 1px)", std::nullopt},
  };
  for (const ConditionCase& c : kCases) {
    // Every row fails at the same EXPECT line, so the trace is what names the row.
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(EvaluateSupportsCondition(c.condition), c.value);
  }
}

TEST(CssSupportsTest, DeeplyNestedConditionsStopAtTheDepthLimit) {
  // One pair of brackets here and 31 from the loop make 32, exactly kMaxConditionDepth, which must
  // still evaluate.
  std::string shallow = "(display: grid)";
  for (int i = 0; i < kMaxConditionDepth - 1; ++i) {
    shallow = "(" + shallow + ")";
  }
  EXPECT_EQ(EvaluateSupportsCondition(shallow), true);
  std::string deep;
  for (int i = 0; i < 100000; ++i) {
    deep += "(not ";
  }
  // One ")" for each "(not " keeps the text balanced; an unclosed one would give nothing and fail
  // the check below.
  deep += "(display: grid)" + std::string(100000, ')');
  // Past the limit the nested text is no condition, and so (in brackets)
  // unknown text: the whole is still a condition, read without a deep
  // recursion.
  EXPECT_TRUE(EvaluateSupportsCondition(deep).has_value());
}

TEST(CssSupportsTest, CssSupportsTakesADeclarationWithoutBrackets) {
  EXPECT_TRUE(SupportsConditionText("display: grid"));
  EXPECT_TRUE(SupportsConditionText("(display: grid) or (x: y)"));
  EXPECT_FALSE(SupportsConditionText("display: nonsense"));
  // With no colon, the text is not a declaration even in brackets.
  EXPECT_FALSE(SupportsConditionText("display"));
  EXPECT_TRUE(SupportsDeclaration("DISPLAY", "Flex"));
  EXPECT_FALSE(SupportsDeclaration("display", ""));
  // An empty value is refused for `display` just above but taken for a custom property.
  EXPECT_TRUE(SupportsDeclaration("--x", ""));
  EXPECT_FALSE(SupportsDeclaration("--", "1"));
  EXPECT_FALSE(SupportsDeclaration("color", "red; display: none"));
}

}  // namespace
}  // namespace dom
