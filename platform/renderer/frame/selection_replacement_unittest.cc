// The browser's replacement of the selection, as a table over documents:
// where the text goes in text controls and editable elements, what stays,
// and what is refused.
#include "renderer/frame/selection_replacement.h"

#include <cstddef>
#include <string>

#include "gtest/gtest.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/live_range.h"

namespace content {
namespace {

constexpr char kPage[] = R"(<body>
<input id="field" value="start">
<textarea id="area">hello world</textarea>
<div id="notes" contenteditable>one <b id="bold">two</b> three<script>var s;</script></div>
<div id="off" contenteditable="false">fixed</div>
<p id="plain">plain</p>
</body>)";

constexpr size_t kAll = static_cast<size_t>(-1);

TEST(SelectionReplacementTest, TheTextGoesWhereTheUserEdits) {
  struct Case {
    const char* name;
    const char* target;
    // The selection: the node's id ("" for none), start and length.
    const char* selected;
    size_t start;
    size_t length;
    bool replaced;
    // What the target holds after: its value for a control, else its text.
    const char* after;
  } cases[] = {
      {"a field without a selection in it: at the end of its value", "field", "", 0, 0, true,
       "startXY"},
      {"a textarea's selected run", "area", "area", 6, 5, true, "hello XY"},
      {"a selection elsewhere leaves the textarea's text, adds at the end", "area", "plain", 0,
       kAll, true, "hello worldXY"},
      {"an editable element's run across its text nodes", "notes", "notes", 2, 7, true,
       "onXYhree"},
      {"the run inside one descendant", "notes", "bold", 1, 1, true, "one tXYo three"},
      {"nothing selected inside: a text node at the end", "notes", "", 0, 0, true,
       "one two threeXY"},
      {"contenteditable=false is not editable", "off", "off", 0, kAll, false, "fixed"},
      {"a plain paragraph is not editable", "plain", "plain", 0, kAll, false, "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scoped_refptr<dom::Document> document = dom::ParseHtmlDocument(kPage, "https://a.test/");
    dom::Element* target = document->GetElementById(c.target);
    ASSERT_TRUE(target);
    if (*c.selected) {
      document->SetSelection(document->GetElementById(c.selected), c.start, c.length);
    }
    EXPECT_EQ(c.replaced, ReplaceSelectionIn(*document, *target, "XY"));
    const bool control = target->HasTag("input") || target->HasTag("textarea");
    if (control) {
      EXPECT_EQ(c.after, target->dirty_value().value_or("<unchanged>"));
    } else {
      std::string text;
      for (const dom::Node* node = target->FirstChild(); node; node = node->NextSibling()) {
        if (const dom::Element* element = node->AsElement(); element && element->HasTag("script")) {
          continue;
        }
        text += node->TextContent();
      }
      EXPECT_EQ(c.after, text);
    }
    // A replacement leaves no selection behind; a refusal keeps it.
    EXPECT_EQ(c.replaced || !*c.selected, document->SelectedText().empty());
  }
}

// Typed text moves a page's ranges in the edited text as replaceData()
// does: a point before the run stays, one inside it goes to its start, one
// after it moves by what the run became (in UTF-16 units).
TEST(SelectionReplacementTest, TypedTextMovesTheRangesInTheEditedText) {
  struct Case {
    uint32_t offset;
    uint32_t after;
  } cases[] = {{1, 1}, {5, 4}, {7, 4}, {8, 7}, {13, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    scoped_refptr<dom::Document> document = dom::ParseHtmlDocument(
        "<div id=ed contenteditable>\xc3\xa9ne two three</div>", "https://a.test/");
    dom::Element* editor = document->GetElementById("ed");
    dom::Node* text = editor->FirstChild();
    dom::LiveRange range(text);
    range.Set(text, c.offset, text, c.offset);
    // "two" (bytes 5 to 8, UTF-16 units 4 to 7) becomes "XY".
    document->SetSelection(editor, 5, 3);
    ASSERT_TRUE(ReplaceSelectionIn(*document, *editor, "XY"));
    EXPECT_EQ(text->data(), "\xc3\xa9ne XY three");
    EXPECT_EQ(range.start_container(), text);
    EXPECT_EQ(range.start_offset(), c.after);
    EXPECT_EQ(range.end_offset(), c.after);
  }
}

TEST(SelectionReplacementTest, AnElementOutOfTheDocumentIsRefused) {
  scoped_refptr<dom::Document> document = dom::ParseHtmlDocument(kPage, "https://a.test/");
  scoped_refptr<dom::Element> field(document->GetElementById("field"));
  field->Remove();
  EXPECT_FALSE(ReplaceSelectionIn(*document, *field, "XY"));
  EXPECT_FALSE(field->dirty_value());
  scoped_refptr<dom::Document> other = dom::ParseHtmlDocument(kPage, "https://b.test/");
  EXPECT_FALSE(ReplaceSelectionIn(*other, *document->GetElementById("area"), "XY"));
}

}  // namespace
}  // namespace content
