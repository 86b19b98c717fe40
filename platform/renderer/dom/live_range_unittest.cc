#include "renderer/dom/live_range.h"

#include <memory>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "gtest/gtest.h"
#include "renderer/dom/document.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/node.h"

namespace dom {
namespace {

// A range is listed by the document of its points while it lives, moves to
// the list of the document its nodes go to, and once that document has
// gone (its nodes kept by the range) still follows them.
TEST(LiveRangeListTest, ARangeIsListedWhereItsNodesAre) {
  scoped_refptr<Document> first = ParseHtmlDocument("<p id=p>abcd</p>", "https://site.test/");
  scoped_refptr<Document> second = ParseHtmlDocument("<div id=d></div>", "https://site.test/");
  scoped_refptr<Node> text = first->GetElementById("p")->FirstChild();
  auto range = std::make_unique<LiveRange>(first.get());
  EXPECT_EQ(first->live_ranges().size(), 1u);
  // Removed, the paragraph takes no points with it: they go to its parent.
  scoped_refptr<Node> paragraph = first->GetElementById("p");
  range->Set(text.get(), 1, text.get(), 3);
  paragraph->Remove();
  EXPECT_EQ(range->start_container(), first->Body());
  // Set in the detached paragraph, the range goes with it to the document
  // that adopts it.
  range->Set(text.get(), 1, text.get(), 3);
  paragraph->Adopt(second.get());
  EXPECT_EQ(first->live_ranges().size(), 0u);
  EXPECT_EQ(second->live_ranges().size(), 1u);
  // Moved again by insertion into a third document.
  scoped_refptr<Document> third = ParseHtmlDocument("<i id=i></i>", "https://site.test/");
  third->GetElementById("i")->AppendChild(paragraph);
  EXPECT_EQ(second->live_ranges().size(), 0u);
  ASSERT_EQ(third->live_ranges().size(), 1u);
  text->ReplaceData("xyabcd", 0, 0, 2);
  EXPECT_EQ(range->start_offset(), 3u);
  EXPECT_EQ(range->end_offset(), 5u);
  // The document goes while the range holds its text: the range follows
  // the text still.
  paragraph = nullptr;
  third = nullptr;
  EXPECT_EQ(text->document(), nullptr);
  text->ReplaceData("yabcd", 0, 1, 0);
  EXPECT_EQ(range->start_offset(), 2u);
  EXPECT_EQ(range->end_offset(), 4u);
  EXPECT_EQ(range->Text(), u"bc");
  // Destroyed, it is listed nowhere (the changes after touch nothing).
  range = nullptr;
  text->set_data("z");
  EXPECT_EQ(first->live_ranges().size() + second->live_ranges().size(), 0u);
}

}  // namespace
}  // namespace dom
