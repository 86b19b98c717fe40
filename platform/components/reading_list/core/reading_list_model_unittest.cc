/*
 * Tests the reading list against an in-memory pref service that outlives the models built on it.
 * Since a model reads the preference only in its constructor, building another model on the same
 * service shows what was really stored.
 */
#include "components/reading_list/core/reading_list_model.h"

#include <memory>
#include <string>

#include "base/values.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

class ReadingListModelTest : public testing::Test {
 protected:
  // Registration comes before any test body, because the model reads the preference as it is
  // constructed.
  ReadingListModelTest() { ReadingListModel::RegisterProfilePrefs(prefs_.registry()); }

  TestingPrefServiceSimple prefs_;
};

TEST_F(ReadingListModelTest, EntriesAreAddedMarkedAndRemovedAndOutliveTheModel) {
  const GURL a("https://a.test/"), b("http://b.test/page");
  {
    ReadingListModel model(&prefs_);
    EXPECT_TRUE(model.AddOrReplaceEntry(a, "A"));
    EXPECT_TRUE(model.AddOrReplaceEntry(b, "B"));
    // Marked before the second model is opened, so the flag has to survive storing.
    EXPECT_TRUE(model.SetReadStatusIfExists(a, true));
    // Adding again makes it unread and newest.
    EXPECT_TRUE(model.AddOrReplaceEntry(b, "B again"));
    EXPECT_FALSE(model.SetReadStatusIfExists(GURL("https://c.test/"), true));
    EXPECT_FALSE(model.RemoveEntryByURL(GURL("https://c.test/")));
    // One URL of another scheme, one local file and one text that is no URL at all; none may
    // change the list.
    for (const char* unsupported : {"redoze://settings/", "file:///etc/passwd", "not a url"}) {
      EXPECT_FALSE(model.AddOrReplaceEntry(GURL(unsupported), "x")) << unsupported;
    }
  }
  // Expected order is b, then a: adding b again moved it to the front.
  ReadingListModel reopened(&prefs_);
  ASSERT_EQ(2u, reopened.entries().size());
  EXPECT_EQ(b, reopened.entries()[0].url);
  EXPECT_EQ("B again", reopened.entries()[0].title);
  EXPECT_FALSE(reopened.entries()[0].read);
  // Stops the test on null, as the next line dereferences the result.
  ASSERT_TRUE(reopened.GetEntryByURL(a));
  EXPECT_TRUE(reopened.GetEntryByURL(a)->read);
  EXPECT_TRUE(reopened.RemoveEntryByURL(a));
  // A temporary model reads the preference afresh, so this checks the stored list and not just the
  // vector in memory.
  EXPECT_FALSE(ReadingListModel(&prefs_).GetEntryByURL(a));
}

TEST_F(ReadingListModelTest, StoredEntriesThatDoNotParseAreDroppedAndTheListIsBounded) {
  base::Value::List stored;
  stored.Append(base::Value("just text"));
  stored.Append(base::Value(base::Value::Dict().Set("title", "no url")));
  stored.Append(base::Value(base::Value::Dict().Set("url", "javascript:alert(1)")));
  stored.Append(base::Value(base::Value::Dict().Set("url", "https://ok.test/").Set("read", true)));
  // Repeats the URL above without the read flag. The first one wins, which is why the single entry
  // left is read.
  stored.Append(base::Value(base::Value::Dict().Set("url", "https://ok.test/")));
  // Must precede the model's construction; a later write to the preference would not be loaded.
  prefs_.SetList(ReadingListModel::kEntriesPref, std::move(stored));
  ReadingListModel model(&prefs_);
  ASSERT_EQ(1u, model.entries().size());
  EXPECT_TRUE(model.entries()[0].read);

  // With ok.test already there, the 1000th addition brings the list to 1001 and pushes that entry
  // out.
  for (size_t i = 0; i < ReadingListModel::kMaxEntries; ++i) {
    ASSERT_TRUE(model.AddOrReplaceEntry(GURL("https://p" + std::to_string(i) + ".test/"), ""));
  }
  EXPECT_EQ(ReadingListModel::kMaxEntries, model.entries().size());
  // The oldest went.
  EXPECT_FALSE(model.GetEntryByURL(GURL("https://ok.test/")));
  EXPECT_EQ(ReadingListModel::kMaxEntries,
            prefs_.GetList(ReadingListModel::kEntriesPref).size());
}

}  // namespace
