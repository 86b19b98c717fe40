#include "components/talvex_shields/engine/compact_fields.h"

#include <gtest/gtest.h>

#include <utility>

namespace adblock {
namespace {

// A stored engine tells an absent text (nil) from an empty one (""): both
// must survive copies and moves as they were.
TEST(CompactFieldsTest, AbsentAndEmptyTextsStayApartThroughCopiesAndMoves) {
  const CompactText cases[] = {CompactText(), CompactText(""), CompactText("example.com")};
  for (const CompactText& original : cases) {
    CompactText copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.has_value(), original.has_value());
    if (original) {
      EXPECT_EQ(*copy, *original);
      // The copy owns its own bytes.
      if (!original->empty()) {
        EXPECT_NE(copy->data(), original->data());
      }
    }
    CompactText moved = std::move(copy);
    EXPECT_EQ(moved, original);
    EXPECT_FALSE(copy.has_value());  // NOLINT: a moved-from field is absent
    moved = std::nullopt;
    EXPECT_FALSE(moved.has_value());
  }
  EXPECT_FALSE(CompactText() == CompactText(""));
  EXPECT_FALSE(CompactText("a") == CompactText("b"));
}

TEST(CompactFieldsTest, BoxedValuesAndTextListsCopyDeeplyAndCompareByValue) {
  BoxedOptional<std::vector<uint64_t>> domains = std::vector<uint64_t>{1, 2};
  BoxedOptional<std::vector<uint64_t>> copy = domains;
  copy->push_back(3);
  EXPECT_EQ(domains->size(), 2u);
  EXPECT_FALSE(copy == domains);
  EXPECT_TRUE(BoxedOptional<uint64_t>() == std::nullopt);
  EXPECT_FALSE(BoxedOptional<uint64_t>(0) == BoxedOptional<uint64_t>());
  EXPECT_EQ(BoxedOptional<uint64_t>().value_or(7u), 7u);

  CompactTextList list = std::vector<std::string>{"a", "b"};
  CompactTextList list_copy = list;
  list_copy.push_back("c");
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list_copy[2], "c");
  EXPECT_FALSE(list == list_copy);
  // An emptied list equals one never filled and holds nothing.
  list_copy = std::vector<std::string>();
  EXPECT_TRUE(list_copy == CompactTextList());
  EXPECT_EQ(list_copy.begin(), list_copy.end());
}

}  // namespace
}  // namespace adblock
