// The 2D context's image and transform surface in a page of a real
// renderer: what each call draws is read back with getImageData, and what
// it refuses is the exception the page gets. jsdom has no canvas: the
// expected values are the standards'.
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

struct ExpressionCase {
  const char* expression;
  const char* expected;
};

// Each expression runs after `prelude` in a function of its own; its value
// as a string is compared.
template <size_t N>
void ExpectEachExpression(SiteRenderer& site, const std::string& prelude,
                          const ExpressionCase (&cases)[N]) {
  for (const ExpressionCase& test : cases) {
    SCOPED_TRACE(test.expression);
    EXPECT_EQ(
        site.EvaluateString("(() => {" + prelude + "return String(" + test.expression + ");})()"),
        test.expected);
  }
}

// A fresh 8x8 canvas per case, `px(x, y)` its pixel there as "r,g,b,a",
// `run(f)` f's value or the name of what it threw.
constexpr char kPrelude[] =
    "const c = document.createElement('canvas'); c.width = 8; c.height = 8;"
    "const ctx = c.getContext('2d'); ctx.fillStyle = '#f00';"
    "const px = (x, y, context = ctx) =>"
    "    Array.from(context.getImageData(x, y, 1, 1).data).join();"
    "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };";

class CanvasBindingTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_;
};

// setTransform takes six numbers or a matrix's dictionary: the overload is
// picked by the argument count, and a count no overload takes is refused.
TEST_F(CanvasBindingTest, SetTransformTakesSixNumbersOrAMatrix) {
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><p>"));
  const ExpressionCase kCases[] = {
      {"(ctx.setTransform(4, 0, 0, 4, 0, 0), ctx.fillRect(0, 0, 1, 1), px(3, 3) + '|' + px(4, 4))",
       "255,0,0,255|0,0,0,0"},
      {"(ctx.setTransform({a: 4, d: 4}), ctx.fillRect(0, 0, 1, 1), px(3, 3) + '|' + px(4, 4))",
       "255,0,0,255|0,0,0,0"},
      {"(ctx.setTransform({m11: 1, m22: 1, m41: 6, m42: 6}), ctx.fillRect(0, 0, 1, 1),"
       " px(6, 6) + '|' + px(0, 0))",
       "255,0,0,255|0,0,0,0"},
      // Both names of a member: equal is fine, different is a TypeError.
      {"run(() => ctx.setTransform({a: 2, m11: 2}))", "undefined"},
      {"run(() => ctx.setTransform({a: 2, m11: 3}))", "throw:TypeError"},
      {"run(() => ctx.setTransform({e: NaN, m41: NaN}))", "undefined"},
      // No argument (or undefined, or null): the identity.
      {"(ctx.scale(4, 4), ctx.setTransform(), ctx.fillRect(0, 0, 1, 1), px(0, 0) + '|' + px(1, 1))",
       "255,0,0,255|0,0,0,0"},
      {"(ctx.scale(4, 4), ctx.setTransform(null), ctx.fillRect(0, 0, 1, 1), px(1, 1))",
       "0,0,0,0"},
      // A non-finite number changes nothing.
      {"(ctx.setTransform(4, 0, 0, 4, 0, 0), ctx.setTransform({a: Infinity}),"
       " ctx.fillRect(0, 0, 1, 1), px(3, 3))",
       "255,0,0,255"},
      {"run(() => ctx.setTransform(1, 0))", "throw:TypeError"},
      {"run(() => ctx.setTransform(1, 0, 0, 1, 0))", "throw:TypeError"},
      {"run(() => ctx.setTransform(5))", "throw:TypeError"},
      {"run(() => ctx.setTransform(1, 0, 0, 1, 0, Symbol()))", "throw:TypeError"},
      {"run(() => ctx.setTransform(1, 0, 0, 1, 0, 0, 'extra'))", "undefined"},
      {"run(() => CanvasRenderingContext2D.prototype.setTransform.call({}, {}))",
       "throw:TypeError"},
      {"ctx.setTransform.length", "0"},
  };
  ExpectEachExpression(site, kPrelude, kCases);
}

}  // namespace
}  // namespace content
