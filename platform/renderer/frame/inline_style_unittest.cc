// What a page's writes to an element's style keep: a declaration CSS would
// drop is dropped there (chart libraries write unitless sizes and count on
// it), a good one replaces the old, and what the cascade does not know is
// left as written.
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

TEST(InlineStyleTest, AWriteThatCssWouldDropLeavesTheStyleAsItWas) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  SiteRenderer site(budget);
  ASSERT_TRUE(site.started());
  ASSERT_TRUE(site.Commit("<!DOCTYPE html><div id=d></div><svg id=s></svg>"));
  const std::string prelude =
      "const d = document.getElementById('d'), s = document.getElementById('s');"
      "const write = (el, text) => { el.style.cssText = text; return String(el.getAttribute('style')); };";
  const ExpressionCase kCases[] = {
      // Chartist sizes its svg with "width: 400; height: 200;".
      {"write(s, 'width: 400; height: 200;')", ""},
      {"write(d, 'color: red; width: 5; margin: 0 auto; opacity: 0.5; line-height: 2; z-index: 2')",
       "color: red; margin: 0 auto; opacity: 0.5; line-height: 2; z-index: 2;"},
      // Frappe Charts writes "stroke: undefined" when it has no colour.
      {"write(d, 'color: undefined; font-size: 12; top: 3; left: NaNpx; display: flex; "
       "margin: null')",
       "display: flex;"},
      // A refused declaration leaves the earlier one of its property.
      {"write(d, 'width: 10px; width: 400; color: red; color: undefined')",
       "width: 10px; color: red;"},
      // Newer colour functions and keywords the grammars do not read stand.
      {"write(d, 'color: oklch(70% 0.1 200); background-color: color-mix(in srgb, red 50%, "
       "blue); width: stretch')",
       "color: oklch(70% 0.1 200); background-color: color-mix(in srgb, red 50%, blue); width: "
       "stretch;"},
      {"(d.style.cssText = '', d.style.width = '10px', d.style.width = undefined,"
       " d.style.setProperty('width', '400'), d.style.width)",
       "10px"},
      {"(d.style.cssText = '', d.style.left = 12, d.style.top = '0', [d.style.left, d.style.top,"
       " d.style.cssText].join('|'))",
       "|0|top: 0;"},
      // Unknown properties, vendor-prefixed values, var() and the CSS-wide
      // keywords are kept as written.
      {"write(d, '-webkit-user-select: none; display: -webkit-box; width: var(--w); "
       "height: inherit; color: RED')",
       "-webkit-user-select: none; display: -webkit-box; width: var(--w); height: inherit; color: "
       "RED;"},
      {"(d.style.cssText = '', d.style.setProperty('width', 'calc(100% - 2px)'),"
       " d.style.setProperty('transform', 'rotate(45deg)'), d.style.cssText)",
       "width: calc(100% - 2px); transform: rotate(45deg);"},
  };
  ExpectEachExpression(site, prelude, kCases);
}

}  // namespace
}  // namespace content
