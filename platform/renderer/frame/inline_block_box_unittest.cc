// The box of an element laid out on its own (inline-block, or placed
// absolutely) that is given a width in px: that width, with its height
// or its line's, as positioning libraries read it (Floating UI sizes a
// tooltip from it); a plain inline element's width does not apply.
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kSizedBoxesPage[] =
    "<!DOCTYPE html><style>#tip{position:absolute;width:120px;height:40px}"
    "#ref{position:absolute;width:80px;padding:0 5px;border:1px solid}</style><body>"
    "<div id=tip>tip</div><button id=ref>ref</button>"
    "<span id=inline style='width: 300px'>abc</span>"
    "<span id=block style='display: inline-block; width: 50px; height: 10px; "
    "box-sizing: border-box; padding: 2px'>abc</span>"
    "<span id=free style='position: absolute'>abc</span></body>";

TEST(InlineBlockBoxTest, AnElementOnItsOwnTakesItsWidthInPx) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit(kSizedBoxesPage));
  const std::string prelude =
      "const $ = id => document.getElementById(id);"
      "const size = e => { const r = e.getBoundingClientRect();"
      " return [Math.round(r.width), Math.round(r.height), e.offsetWidth, e.clientWidth].join(); };"
      "const line = e => Math.round(e.getBoundingClientRect().height);";
  const ExpressionCase kCases[] = {
      {"size($('tip'))", "120,40,120,120"},
      // Its height is its line's, inside its border (1px each side).
      {"size($('ref')) === [92, line($('inline')) + 2, 92, 90].join()", "true"},
      {"[size($('block')), $('block').clientHeight].join()", "50,10,50,50,10"},
      // The width of a plain inline element, and the box of one with none
      // given, are its text's.
      {"$('inline').getBoundingClientRect().width === $('free').getBoundingClientRect().width",
       "true"},
      {"$('inline').getBoundingClientRect().width < 40", "true"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

}  // namespace
}  // namespace content
