// Selectors matched by querySelectorAll, against the reference DOM: the
// combinators and structural pseudo-classes, :has(), the forgiving lists of
// :is() and :where() (an item that does not parse is dropped; an empty list
// matches nothing), attribute matching, and the form states constraint
// validation gives (:valid and :invalid of controls, forms and fieldsets,
// :in-range and :out-of-range), and :default (controls checked or selected
// by their markup, a form's first submit button).
#include <string>
#include <vector>

#include "base/json/json_writer.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Each element matched, by its id, else its name, classes and text.
constexpr char kHelpers[] = R"(
const ids = selector => { try {
  return [...document.querySelectorAll(selector)].map(e => e.id || e.localName +
    (typeof e.className === 'string' && e.className ? '.' + e.className.split(' ').join('.') : '') +
    (e.children.length === 0 && e.textContent ? ':' + e.textContent : '')).join(' ');
} catch (e) { return e.name; } };
)";

constexpr char kMarkup[] = R"(<main id="m"><section class="a b" data-x="one two" lang="fr-CA"><h2 id="h">T</h2><p
class="c">1</p><p>2</p><!-- c --><p class="c d">3</p><span></span><div><p>4</p></div></section>
<ul><li>a</li><li class="sel">b</li><li>c</li><li>d</li><li>e</li></ul>
<form><input id="i1" required><input id="i2" type="checkbox" checked><input id="i3" disabled
value="v"><select><option selected>x</option><option>y</option></select><input type="number"
min="1" max="5" value="9" id="i4"><input id="i5" placeholder="p"><input id="i6" readonly></form>
<a href="#x" id="l1">l</a><a id="l2">n</a><svg><rect
class="r"/></svg><x-custom></x-custom><table><tr><td></td></tr></table></main>
<form id="f1"><input id="a" required><input id="b" type="email" value="bad"><input id="c"
type="email" value="x@y.z"><input id="d" type="number" min="1" max="5" value="9"><input id="e"
type="number" min="1" value="3"><input id="f" type="range" min="0" max="10" value="20"><input
id="g" type="date" max="2020-01-01" value="2021-05-05"><input id="h" maxlength="2"
value="abc"><textarea id="i" required></textarea><select id="j" required><option
value="">pick</option><option>x</option></select><input id="k" type="checkbox" required><button
id="l">b</button><input id="m" type="hidden" required><input id="n" disabled required><input
id="o" type="number" step="2" value="3"><input id="p" type="number"></form>
<form id="f2"><input id="q" value="ok"><fieldset id="fs"><input id="r"
required></fieldset></form>
<fieldset id="fs2"><input id="s"></fieldset>)";

class SelectorMatchingTest : public JsdomRowsTest<kHelpers> {};

TEST_F(SelectorMatchingTest, MatchesAsTheReferenceDom) {
  const char* const kSelectors[] = {
      "section > p",
      "h2 ~ p",
      "p:nth-of-type(2)",
      "p:nth-last-child(3)",
      ":is(h2, .d)",
      "p:not(.c, :first-of-type)",
      "section:has(> h2)",
      "section:has(+ ul)",
      "li:has(~ .sel)",
      "li:nth-child(-n+2)",
      "[data-x|=\"one\"]",
      "[data-x*=\"e t\"]",
      "[data-x=\"ONE TWO\" i]",
      "span:empty",
      "input:read-only",
      "input:placeholder-shown",
      "option:checked",
      "td:only-child",
      ":not(:not(p.c))",
      ":has(:is(td))",
      ":valid",
      ":invalid",
      ":in-range",
      ":out-of-range",
      "form:valid",
      "form:invalid",
      "fieldset:invalid",
      "fieldset:valid",
      ":is(p, ::-foo, #a)",
      ":where(#a, :unknown-thing(x), #b)",
      ":is()",
      ":where(  )",
      ":is(#a,)",
      ":is(,#a)",
      ":default",
      "form :not(:default)",
  };
  std::vector<std::string> rows;
  for (const char* selector : kSelectors) {
    std::string quoted;
    ASSERT_TRUE(base::JSONWriter::Write(base::Value(selector), &quoted));
    rows.push_back("ids(" + quoted + ")");
  }
  // A control's state follows its value.
  rows.push_back("(document.getElementById('a').value = 'x',"
                 " document.getElementById('d').value = '4', ids(':invalid'))");
  ExpectRowsAsJsdomHasThem(rows, kMarkup);
}

}  // namespace
}  // namespace content
