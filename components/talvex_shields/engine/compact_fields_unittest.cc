#include "components/talvex_shields/engine/compact_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Lengths from 255 on are stored in a longer form; texts on both sides of
// that edge, and empty ones, must read back whole, owned or pooled.
TEST(CompactFieldsTest, TextsReadBackWholeOwnedPooledAndInLists) {
  const std::string cases[] = {"", "a", std::string(254, 'b'), std::string(255, 'c'),
                               std::string(70000, 'd') + "e"};
  size_t pool_bytes = 0;
  std::vector<CompactText> texts;
  for (const std::string& text : cases) {
    texts.emplace_back(text);
    pool_bytes += CompactTextPool::SizeFor(texts.back());
  }
  CompactTextList pooled_list{cases[2], cases[0], cases[1]};
  pool_bytes += CompactTextPool::SizeFor(pooled_list);
  auto pool = std::make_unique<CompactTextPool>(pool_bytes);
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(*texts[i], cases[i]);
    pool->Adopt(&texts[i]);
    EXPECT_EQ(*texts[i], cases[i]);
    EXPECT_EQ(texts[i]->size(), cases[i].size());
  }
  pool->Adopt(&pooled_list);
  ASSERT_EQ(pooled_list.size(), 3u);
  EXPECT_EQ(pooled_list[0], cases[2]);
  EXPECT_EQ(pooled_list[1], "");
  EXPECT_EQ(pooled_list[2], "a");
  // Copies of pooled texts own their bytes and outlive the pool.
  std::vector<CompactText> copies(texts.begin(), texts.end());
  CompactTextList list_copy = pooled_list;
  texts.clear();  // pooled texts free nothing
  pooled_list = CompactTextList();
  pool.reset();
  for (size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(*copies[i], cases[i]);
  EXPECT_TRUE(list_copy == (CompactTextList{cases[2], cases[0], cases[1]}));

  CompactTextList list{cases[1], cases[0], cases[3], cases[4]};
  ASSERT_EQ(list.size(), 4u);
  std::vector<std::string> read(list.begin(), list.end());
  EXPECT_EQ(read, (std::vector<std::string>{cases[1], cases[0], cases[3], cases[4]}));
  EXPECT_EQ(list.front(), "a");
  EXPECT_EQ(list[1], "");
  EXPECT_TRUE(list == CompactTextList(read));
  read[1] = "x";
  EXPECT_FALSE(list == CompactTextList(read));
  // A list of one empty text is not an empty list.
  EXPECT_FALSE(CompactTextList{""} == CompactTextList());
  EXPECT_EQ(CompactTextList{""}.size(), 1u);
}

}  // namespace
}  // namespace adblock
