#include "renderer/dom/html_parser.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "renderer/dom/html_serializer.h"

namespace dom {
namespace {

std::string Serialized(const Document& document) {
  return SerializeHtml(document, SerializationRoot::kChildrenOnly);
}

// Builds `html` script by script, as the frame does with nothing written;
// the tree at each script's run (innerHTML of the document) and the tree
// at the end.
struct Stepwise {
  std::vector<std::string> at_scripts;
  std::string whole;
};
Stepwise BuildStepwise(const std::string& html) {
  HtmlDocumentParser parser(html, "https://site.test/");
  Stepwise result;
  while (Element* script = parser.BuildToNextScript()) {
    EXPECT_TRUE(script->HasTag("script"));
    result.at_scripts.push_back(Serialized(*parser.document()));
  }
  EXPECT_TRUE(parser.finished());
  result.whole = Serialized(*parser.document());
  return result;
}

// Built with pauses at its scripts, a document ends as the one-pass build
// makes it, for the tree builder's moves too: implied elements, text the
// table moves before itself, the adoption agency's re-parenting, template
// contents, white space after the body, the depth limit.
TEST(HtmlDocumentParserTest, BuiltScriptByScriptADocumentEndsAsBuiltWhole) {
  std::string deep = "<body>";
  for (int i = 0; i < kMaxTreeDepth + 20; ++i) {
    deep += i == kMaxTreeDepth - 3 ? "<div><script>d</script>" : "<div>";
  }
  deep += "x";
  const std::string documents[] = {
      "<p>a</p><script>s</script><p>b</p>",
      "<!DOCTYPE html><html><head><script>h</script></head><body>t<script>b</script></body>"
      "</html>\n",
      "<table><script>t</script>x<tr><td>c<script>u</script></td></tr>y</table>z",
      "<b>1<p>2<script>s</script>3</b>4</p>5",
      "<template><script>never</script><p>in</p></template><script>s</script><i>after</i>",
      "<ul><li>a<script>s</script><li>b</ul><select><option>o<script>t</script></select>",
      "<svg><script>svg</script><foreignObject><p>f</p></foreignObject></svg>",
      "<script>unterminated <p>text",
      "text only",
      deep,
  };
  for (const std::string& html : documents) {
    SCOPED_TRACE(html.substr(0, 80));
    EXPECT_EQ(BuildStepwise(html).whole, Serialized(*ParseHtmlDocument(html, "https://site.test/")));
  }
}

// Text just before a form's end tag is the form's last child, whichever
// builder makes the tree (gumbo alone puts it after the form); text after
// the end tag and an implied end keep their place.
TEST(HtmlDocumentParserTest, TextBeforeAFormsEndTagStaysInTheForm) {
  const struct {
    const char* html;
    const char* body;
  } kCases[] = {
      {"<form><input>\n</form>", "<form><input>\n</form>"},
      {"<form>a</form>b", "<form>a</form>b"},
      {"<form><output></output>\n  </form>\n<p>x</p>",
       "<form><output></output>\n  </form>\n<p>x</p>"},
      {"<form><p>in</p> </form><script>s</script> ", "<form><p>in</p> </form><script>s</script> "},
      {"<div><form><input> </form></div>", "<div><form><input> </form></div>"},
      {"<FORM><b>x</b> </FORM >y", "<form><b>x</b> </form>y"},
      {"<form>open", "<form>open</form>"},
      // Character references and carriage returns read otherwise than
      // they are written: the form keeps the text they read as.
      {"<form><input>a&amp;b</form>c", "<form><input>a&amp;b</form>c"},
      {"<form><input>&lt;&#x41;&nbsp;&copy</form>&gt;", "<form><input>&lt;A&nbsp;\u00a9</form>&gt;"},
      {"<form><input>\r\n\r</form>\r\nz", "<form><input>\n\n</form>\nz"},
      {"<form><input>\u00e9&eacute;</form>", "<form><input>\u00e9\u00e9</form>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.html);
    const std::string html = std::string("<!DOCTYPE html><html><head></head><body>") + c.html;
    const std::string expected =
        std::string("<!DOCTYPE html><html><head></head><body>") + c.body + "</body></html>";
    EXPECT_EQ(Serialized(*ParseHtmlDocument(html, "https://site.test/")), expected);
    EXPECT_EQ(BuildStepwise(html).whole, expected);
  }
  scoped_refptr<Document> document = ParseHtmlDocument("", "https://site.test/");
  scoped_refptr<Node> fragment =
      ParseHtmlFragment(document.get(), "<form><i>x</i>\n</form>y", "div");
  ASSERT_TRUE(fragment);
  EXPECT_EQ(SerializeHtml(*fragment, SerializationRoot::kChildrenOnly), "<form><i>x</i>\n</form>y");
}

// A script sees the tree up to its own end tag, not what follows.
TEST(HtmlDocumentParserTest, AScriptSeesTheTreeUpToItsEndTag) {
  const Stepwise built =
      BuildStepwise("<html><head><script>h</script></head><body><p>a</p><script>b</script>"
                    "<p>c</p></body></html>\n");
  ASSERT_EQ(built.at_scripts.size(), 2u);
  EXPECT_EQ(built.at_scripts[0], "<html><head><script>h</script></head></html>");
  EXPECT_EQ(built.at_scripts[1],
            "<html><head><script>h</script></head><body><p>a</p><script>b</script></body>"
            "</html>");
  // The line break after </html> is the body's last text.
  EXPECT_EQ(built.whole,
            "<html><head><script>h</script></head><body><p>a</p><script>b</script><p>c</p>\n"
            "</body></html>");
}

// What a running script writes is parsed right after its end tag, with
// the input that follows: unclosed markup takes that input in, a written
// script is the next to run, a nested write goes after that script, and
// the tree built before the write stays the same nodes.
TEST(HtmlDocumentParserTest, WrittenTextIsParsedAfterTheRunningScript) {
  struct Case {
    const char* html;
    std::vector<std::string> writes;  // by the nth script to run
    const char* body;                 // the body's markup at the end
  } cases[] = {
      {"<body><p>a</p><script>1</script><p>b</p>", {"<i>w</i>"},
       "<p>a</p><script>1</script><i>w</i><p>b</p>"},
      {"<body><script>1</script>x</b>y", {"<b>"}, "<script>1</script><b>x</b>y"},
      {"<body><script>1</script>tail", {"<script>2</script>", "<em>nested</em>"},
       "<script>1</script><script>2</script><em>nested</em>tail"},
      {"<body><script>1</script><script>2</script>", {"", "<p>after two</p>"},
       "<script>1</script><script>2</script><p>after two</p>"},
      {"<body><table><tr><td><script>1</script></td></tr></table>", {"<b>cell</b>"},
       "<table><tbody><tr><td><script>1</script><b>cell</b></td></tr></tbody></table>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    HtmlDocumentParser parser(c.html, "https://site.test/");
    size_t ran = 0;
    Element* first_paragraph = nullptr;
    while (Element* script = parser.BuildToNextScript()) {
      if (ran == 0) {
        first_paragraph = parser.document()->Body()->FirstChild()->AsElement();
      }
      parser.BeginScript();
      if (ran < c.writes.size()) {
        EXPECT_TRUE(parser.Write(c.writes[ran]));
      }
      parser.EndScript();
      ++ran;
      ASSERT_LT(ran, 10u);
      (void)script;
    }
    EXPECT_EQ(ran, c.writes.size());
    EXPECT_EQ(SerializeHtml(*parser.document()->Body(), SerializationRoot::kChildrenOnly), c.body);
    // The nodes there before the write are the ones still there.
    EXPECT_EQ(parser.document()->Body()->FirstChild()->AsElement(), first_paragraph);
  }
}

// No running script, nothing to write to; a script that writes itself
// again and again stops after the write limit.
TEST(HtmlDocumentParserTest, WritesNeedARunningScriptAndAreBounded) {
  HtmlDocumentParser parser("<script>1</script>", "https://site.test/");
  EXPECT_FALSE(parser.Write("<p>early</p>"));
  size_t ran = 0;
  while (parser.BuildToNextScript()) {
    parser.BeginScript();
    parser.Write("<script>again</script>");
    parser.EndScript();
    EXPECT_FALSE(parser.Write("<p>between</p>"));
    ++ran;
    ASSERT_LE(ran, HtmlDocumentParser::kMaxWrites + 1);
  }
  EXPECT_EQ(ran, HtmlDocumentParser::kMaxWrites + 1);
  EXPECT_EQ(Serialized(*parser.document()).find("<p>"), std::string::npos);
}

// Each script that writes has the whole input parsed again: on a long page
// of many writing scripts, writes stop being taken once that work passes
// its bound, and the page itself is still built whole.
TEST(HtmlDocumentParserTest, WritesStopWhenParsingThemAgainCostsTooMuch) {
  std::string html;
  for (int i = 0; i < 200; ++i) {
    html += "<script>w</script>";
  }
  html += "<p id=end>" + std::string(1u << 20, 'x') + "</p>";
  HtmlDocumentParser parser(html, "https://site.test/");
  size_t honoured = 0;
  while (parser.BuildToNextScript()) {
    parser.BeginScript();
    honoured += parser.Write("<b>w</b>") ? 1 : 0;
    parser.EndScript();
  }
  size_t written = 0;
  for (Node* node = parser.document(); node; node = node->NextInTree(parser.document())) {
    written += node->AsElement() && node->AsElement()->HasTag("b") ? 1 : 0;
  }
  EXPECT_EQ(written, honoured);
  EXPECT_GE(honoured, 16u);
  EXPECT_LT(honoured, 200u);
  EXPECT_TRUE(parser.document()->GetElementById("end"));
}

// The deepest element nesting of `document`'s tree.
int DepthOf(Document& document) {
  int deepest = 0;
  for (Node* node = &document; node; node = node->NextInTree(&document)) {
    int depth = 0;
    for (Node* up = node; up; up = up->parent()) {
      ++depth;
    }
    deepest = std::max(deepest, depth);
  }
  return deepest;
}

std::string Repeated(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) {
    out += piece;
  }
  return out;
}

// Markup nested far too deep is cut where it gets too deep (gumbo's steps
// walk its whole open-element stack, and each element left open at the end
// used to keep a copy of it), and so is markup whose many tags sit deep
// enough to keep the parser busy for minutes; markup that only looks deep
// to a rough count keeps all of itself, and so does a long page.
TEST(HtmlDocumentParserTest, MarkupNestedTooDeepIsCutWhereItGetsTooDeep) {
  struct Case {
    std::string html;
    bool keeps_end;  // Whether <i id=end> is in the document.
  } cases[] = {
      // Never closed: every element stays open to the end.
      {Repeated("<div>", kMaxParserNesting + 1) + "<i id=end></i>", false},
      {Repeated("<span><b>", 30000) + "<i id=end></i>", false},
      // Deep but closed as it goes: never deeper than one.
      {Repeated("<div></div>", 20000) + "<i id=end></i>", true},
      // Implied end tags, void and self-closed elements open nothing deeper.
      {Repeated("<p>a<li>b<br><img src=x><td>c", 9000) + "<i id=end></i>", true},
      {Repeated("<svg/>", 9000) + "<i id=end></i>", true},
      // Tags inside raw text, comments and attribute values are no tags.
      {"<script>" + Repeated("<div>", 9000) + "</script><i id=end></i>", true},
      {"<!--" + Repeated("<div>", 9000) + "--><i id=end></i>", true},
      {"<textarea>" + Repeated("<b>", 9000) + "</TEXTAREA><i id=end></i>", true},
      {"<a title='" + Repeated("<div>", 9000) + "'>x</a><i id=end></i>", true},
      // A long table: far more tags than a small page has.
      {"<table>" + Repeated("<tr><td>cell</td></tr>", 40000) + "</table><i id=end></i>", true},
      // Many tags deep inside elements left open: each walks them all.
      {Repeated("<div>", 4000) + Repeated("<p>x", 200000) + "<i id=end></i>", false},
      // Just at the limit.
      {Repeated("<div>", kMaxParserNesting) + "<i id=end></i>", false},
      {Repeated("<div>", kMaxParserNesting - 3) + "<i id=end></i>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html.substr(0, 40));
    scoped_refptr<Document> document = ParseHtmlDocument(c.html, "https://site.test/");
    EXPECT_EQ(document->GetElementById("end") != nullptr, c.keeps_end);
    EXPECT_LE(DepthOf(*document), kMaxTreeDepth + 2);
    // The parser that builds script by script cuts at the same place.
    HtmlDocumentParser parser(c.html, "https://site.test/");
    while (parser.BuildToNextScript()) {
    }
    EXPECT_EQ(Serialized(*parser.document()), Serialized(*document));
  }
}

}  // namespace
}  // namespace dom
