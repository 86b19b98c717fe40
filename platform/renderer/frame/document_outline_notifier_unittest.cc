#include "renderer/frame/document_outline_notifier.h"

#include <string>

#include "gtest/gtest.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/html_parser.h"

namespace content {
namespace {

std::string OutlineOf(const std::string& body) {
  dom::HtmlDocumentParser parser(
      "<html><head><style>.gone { display: none }</style></head><body>" + body + "</body></html>",
      "https://site.test/");
  while (!parser.finished()) {
    parser.BuildToNextScript();
  }
  return DocumentOutlineNotifier::Outline(*parser.document());
}

// What the window draws for a page: its visible blocks in tree order, the
// text of inline elements in their block's line, controls as pieces of
// their own, and nothing the style or the hidden attribute hides.
TEST(DocumentOutlineNotifierTest, TheOutlineListsWhatThePageShowsInOrder) {
  const struct {
    const char* name;
    const char* body;
    const char* outline;
  } kCases[] = {
      {"headings and text", "<h1>Wallet  <span>panel</span></h1><p>Two <b>bold</b>\n words</p>",
       "h1 Wallet panel\np Two bold words\n"},
      {"text around a block splits into lines", "before<div>inside</div>after",
       "p before\np inside\np after\n"},
      {"list items", "<ul><li>first <em>item</em></li><li>second</li></ul>",
       "li first item\nli second\n"},
      {"hidden and styled away", "<div hidden><p>no</p></div><p class=gone>no</p><p>yes</p>",
       "p yes\n"},
      {"scripts and styles say nothing", "<script>var no = 1;</script><style>p{}</style><p>x</p>",
       "p x\n"},
      {"buttons", "<p>Send <button>Now</button> or later</p><input type=submit value=Go>",
       "p Send\nbutton Now\np or later\nbutton Go\n"},
      {"check boxes with their labels",
       "<label><input type=checkbox checked> Keep open</label><input type=radio>",
       "checked \np Keep open\ncheck \n"},
      {"fields: value, placeholder, a password unseen, hidden inputs none",
       "<input value=12><input placeholder=Amount><input type=password value=secret>"
       "<input type=hidden value=x><textarea>note</textarea>",
       "field 12\nfield Amount\nfield ********\nfield note\n"},
      {"an empty page", "", ""},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.outline, OutlineOf(test.body));
  }
}

// A huge page costs no more than the bounds: so many blocks, each cut at a
// character's start.
TEST(DocumentOutlineNotifierTest, TheOutlineIsBounded) {
  std::string many;
  for (int i = 0; i < 500; ++i) {
    many += "<p>line " + std::to_string(i) + "</p>";
  }
  const std::string outline = OutlineOf(many);
  size_t lines = 0;
  for (char c : outline) {
    lines += c == '\n';
  }
  EXPECT_EQ(DocumentOutlineNotifier::kMaxBlocks, lines);
  EXPECT_EQ(0u, outline.rfind("p line 0\n", 0));

  // 199 ASCII bytes and a two-byte character across the bound.
  const std::string text = std::string(DocumentOutlineNotifier::kMaxTextBytes - 1, 'a') + "\xC3\xA9";
  EXPECT_EQ("p " + std::string(DocumentOutlineNotifier::kMaxTextBytes - 1, 'a') + "\n",
            OutlineOf("<p>" + text + "</p>"));
}

}  // namespace
}  // namespace content
