// The HTML parser's trees against the reference DOM's: markup that real
// pages get wrong or that the tree builder must repair (foster parenting,
// the adoption agency, implied end tags, foreign content, raw text, NULs),
// read back as markup from innerHTML, a document DOMParser made and
// the fragment parsing of a context element.
#include <string>
#include <vector>

#include "base/json/json_writer.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kHelpers[] = R"(
const inner = markup => { const d = document.createElement('div'); d.innerHTML = markup; return d.innerHTML; };
const parsed = markup => new DOMParser().parseFromString(markup, 'text/html').documentElement.outerHTML;
const inContext = (tag, markup) => { const e = document.createElement(tag); e.innerHTML = markup; return e.outerHTML; };
)";

class HtmlParsingTest : public JsdomRowsTest<kHelpers> {};

TEST_F(HtmlParsingTest, TreesAreTheReferenceDomsTrees) {
  const char* const kMarkup[] = {
      "<b><i>1</b>2</i>3",
      "<a href=x><p>one<a href=y>two</a></p></a>",
      "<p><b><i><u>x</p>y",
      "<select><option>a<option>b<optgroup label=g><option>c</select>",
      "<table><td>1<td>2<tr><th>3</table>",
      "<form id=f1><form id=f2><input></form></form>",
      "<h1>a<h2>b</h2></h1>",
      "<ul><li>a<li>b<ul><li>c</ul></ul>",
      "<dl><dt>a<dd>b<dt>c</dl>",
      "<p>a<button>b<p>c</button>",
      "&amp;&lt;&notit;&notin;&#x41;&#65;&#0;&#x110000;&copy &AMP;",
      "<div a=1 A=2 b=\"x\" b=y c='q'></div>",
      "<!--a--><!-- b -- c --><!--->d<!---->",
      "<div><![CDATA[x]]></div>",
      "<svg viewbox=\"0 0 1 1\"><foreignObject><p>x</p></foreignObject><clippath></clippath></svg>",
      "<math><mi>x</mi><annotation-xml encoding=\"text/html\"><b>y</b></annotation-xml></math>",
      "<template><td>x</td><tr></tr></template>",
      "<textarea>\n<b>x</b></textarea><title>&amp;<i></title>",
      "<script>a</script><style>b</s></style>",
      "<pre>\nx</pre><pre>\n\ny</pre>",
      "<image src=x>",
      "<body class=z><div>q</div>",
      "<table><caption><div>x</div></table>",
      "<table><col span=2><colgroup><col></table>",
      "<ruby>a<rt>b<rp>c</ruby>",
      "<button><button>x</button></button>",
      "<table><a>x</a><tr><td>y</td></tr></table>",
      "<div title=\"abc",
      "<div><span",
      "<a href=\"?a=1&copy=2&lt=3\">x</a>",
  };
  std::vector<std::string> rows;
  for (const char* markup : kMarkup) {
    std::string quoted;
    ASSERT_TRUE(base::JSONWriter::Write(base::Value(markup), &quoted));
    rows.push_back("inner(" + quoted + ")");
    rows.push_back("parsed(" + quoted + ")");
  }
  rows.insert(rows.end(), {
      // A NUL is dropped from text and is U+FFFD in a tag name.
      "inner('a\\u0000b<div\\u0000x>c</div\\u0000x>')",
      "parsed('<p\\u0000>x')",
      "inContext('table', '<tr><td>1')",
      "inContext('select', '<option>1<div>2</div>')",
      "inContext('tr', '<td>1<td>2')",
      "(d => { d.innerHTML = '<p>x</p>'; d.firstChild.insertAdjacentHTML('afterend',"
      " '<td>y</td><i>z</i>'); return d.innerHTML; })(document.createElement('div'))",
      "(d => { d.innerHTML = '<p>x</p>'; d.firstChild.outerHTML = '<b>1</b><b>2</b>';"
      " return d.innerHTML; })(document.createElement('div'))",
  });
  ExpectRowsAsJsdomHasThem(rows);
}

// Text that is not white space, met in a table, is put before the table
// (foster parenting). jsdom's tree puts it after the table, where the
// parser it uses (parse5) puts it before, as here.
TEST_F(HtmlParsingTest, TextInATableGoesBeforeTheTable) {
  ASSERT_TRUE(site_.Commit(std::string("<!DOCTYPE html><body><script>") + kHelpers +
                           "</script></body>"));
  const ExpressionCase kCases[] = {
      {"inner('<table><tr><td>a</td></tr>x<div>y</div></table>')",
       "x<div>y</div><table><tbody><tr><td>a</td></tr></tbody></table>"},
      {"inner('<table> x <tr> <td>1</td> </tr></table>')",
       " x <table><tbody><tr> <td>1</td> </tr></tbody></table>"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

}  // namespace
}  // namespace content
