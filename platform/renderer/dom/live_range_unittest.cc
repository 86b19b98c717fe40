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

// The page lets go of the common ancestor of a range's points (a detached
// tree, its elements known to nothing else): the range holds them in one
// tree still, through removals and splits that move its points.
TEST(LiveRangeTreeTest, DroppingTheCommonAncestorLeavesThePointsInOneTree) {
  scoped_refptr<Document> document = ParseHtmlDocument("<body></body>", "https://site.test/");
  const auto root_of = [](Node* node) {
    while (node->parent()) {
      node = node->parent();
    }
    return node;
  };
  struct Case {
    const char* name;
    // What happens to the tree while it is still held: nothing, the first
    // element taken out (the start moves to the root), or the end's text
    // split before the end.
    enum { kNothing, kRemoveFirst, kSplitEnd } step;
  } cases[] = {{"left as it was", Case::kNothing},
               {"the start's element removed first", Case::kRemoveFirst},
               {"the end's text split before the end", Case::kSplitEnd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scoped_refptr<Node> root = document->CreateElement("div");
    scoped_refptr<Node> first = document->CreateElement("i");
    scoped_refptr<Node> second = document->CreateElement("b");
    root->AppendChild(first);
    root->AppendChild(second);
    first->AppendChild(document->CreateTextNode("one"));
    second->AppendChild(document->CreateTextNode("two"));
    Node* start = first->FirstChild();
    Node* end = second->FirstChild();
    LiveRange range(start);
    range.Set(start, 1, end, 2);
    if (c.step == Case::kRemoveFirst) {
      first->Remove();
    } else if (c.step == Case::kSplitEnd) {
      scoped_refptr<Node> rest = document->CreateTextNode("o");
      second->InsertBefore(rest, nullptr);
      LiveRange::DidSplitText(end, rest.get(), 2);
      end->ReplaceData("tw", 2, 1, 0);
    }
    first = nullptr;
    second = nullptr;
    root = nullptr;
    Node* start_root = root_of(range.start_container());
    EXPECT_EQ(start_root, root_of(range.end_container()));
    EXPECT_EQ(start_root->type(), Node::Type::kElement);
    EXPECT_EQ(range.Text(), c.step == Case::kRemoveFirst ? u"tw" : u"ne" u"tw");
  }
}

}  // namespace
}  // namespace dom
