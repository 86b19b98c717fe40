/*
 * Tests the model against a real file in a temporary directory. Most cases run a session in an
 * inner scope, shut the model down, drain the task environment so that the write lands, and then
 * load a second model from the same directory to see what was stored. Others write the file by
 * hand or give text straight to ParseFile. Notifications are counted by an observer, and the
 * totals depend on whether it was added before or after loading.
 */
#include "components/bookmarks/browser/bookmark_model.h"

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace bookmarks {
namespace {

class BookmarkModelTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  // Returns a model that has finished loading. RunWhenLoaded quits the loop, so Run returns after
  // OnLoaded has stored the list; without the wait, AddURL would be refused.
  std::unique_ptr<BookmarkModel> Load() {
    auto model = std::make_unique<BookmarkModel>(dir_.GetPath());
    base::RunLoop loop;
    model->RunWhenLoaded(loop.QuitClosure());
    loop.Run();
    return model;
  }
  base::FilePath File() const { return dir_.GetPath().AppendASCII(BookmarkModel::kBookmarksFileName); }

  base::test::TaskEnvironment task_environment_;
  // A fresh directory for each test, deleted with its contents by ScopedTempDir, so no bookmarks
  // leak from one test to another.
  base::ScopedTempDir dir_;
};

TEST_F(BookmarkModelTest, BookmarksSurviveTheNextSessionAndAreListedOnce) {
  {
    std::unique_ptr<BookmarkModel> model = Load();
    EXPECT_EQ(0u, model->GetUrlCount());
    EXPECT_TRUE(model->AddURL(u"A", GURL("https://a.test/")));
    EXPECT_TRUE(model->AddURL(u"A again", GURL("https://a.test/")));
    EXPECT_TRUE(model->AddURL(u"B", GURL("https://b.test/x")));
    EXPECT_FALSE(model->AddURL(u"bad", GURL("not a url")));
    // Shutdown serializes the pending batch and posts the write; RunUntilIdle carries it out. The
    // next model reads on a sequence of its own, so nothing else would order that read after this
    // write.
    model->Shutdown();
    task_environment_.RunUntilIdle();
  }
  std::unique_ptr<BookmarkModel> model = Load();
  // Four adds, one refused for its invalid URL. Both entries for a.test count here, while
  // GetUniqueUrls below merges them under the earlier title.
  EXPECT_EQ(3u, model->GetUrlCount());
  const std::vector<UrlAndTitle> unique = model->GetUniqueUrls();
  ASSERT_EQ(2u, unique.size());
  EXPECT_EQ(u"A", unique[0].title);
  EXPECT_EQ(GURL("https://b.test/x"), unique[1].url);
  EXPECT_TRUE(model->IsBookmarked(GURL("https://b.test/x")));
}

// A file that is not a bookmarks file leaves the model empty, and is kept
// until the user bookmarks something.
TEST_F(BookmarkModelTest, AnUnreadableFileStartsEmptyAndIsNotOverwrittenAtOnce) {
  // The first two texts are rejected as a whole. The third is accepted, but of its four entries
  // just the first has a valid URL, so the count is 1.
  struct Case {
    const char* text;
    size_t count;
  } cases[] = {
      {"{not json", 0},
      {R"({"other": []})", 0},
      {R"({"bookmarks": [{"url": "https://a.test/"}, {"title": "no url"}, 5, {"url": "x"}]})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(base::WriteFile(File(), c.text));
    std::unique_ptr<BookmarkModel> model = Load();
    EXPECT_EQ(c.count, model->GetUrlCount());
    // Loading schedules no write, so there is nothing to flush and the file must still hold the
    // exact text, skipped entries included.
    model->Shutdown();
    task_environment_.RunUntilIdle();
    std::string kept;
    ASSERT_TRUE(base::ReadFileToString(File(), &kept));
    EXPECT_EQ(c.text, kept);
  }
  // Before loading, changes are refused.
  BookmarkModel loading(dir_.GetPath());
  // The result of the read is delivered by a task on this thread, so the model cannot become
  // loaded before RunUntilIdle.
  EXPECT_FALSE(loading.loaded());
  EXPECT_FALSE(loading.AddURL(u"A", GURL("https://a.test/")));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(loading.loaded());
}

class CountingObserver : public BookmarkModelObserver {
 public:
  void BookmarkModelChanged() override { ++changes; }
  int changes = 0;
};

// Folders are kept with their bookmarks across sessions; a folder that is
// not text, or an overlong one, is read as the top level or cut.
TEST_F(BookmarkModelTest, FoldersSurviveTheNextSessionAndObserversHearOfChanges) {
  // Ten units over the limit: 266, stored as 256.
  const std::u16string long_name(BookmarkModel::kMaxFolderNameLength + 10, u'f');
  {
    BookmarkModel model(dir_.GetPath());
    CountingObserver observer;
    // Added before the load completes, so the load itself is counted.
    model.AddObserver(&observer);
    base::RunLoop loop;
    model.RunWhenLoaded(loop.QuitClosure());
    loop.Run();
    EXPECT_EQ(observer.changes, 1) << "loading is a change";
    EXPECT_TRUE(model.AddURLInFolder(u"Work", u"Tracker", GURL("https://tracker.test/")));
    EXPECT_TRUE(model.AddURL(u"Top", GURL("https://top.test/")));
    EXPECT_TRUE(model.AddURLInFolder(long_name, u"Long", GURL("https://long.test/")));
    EXPECT_FALSE(model.AddURLInFolder(u"Work", u"bad", GURL("nope")));
    // 1 for the load plus 3 accepted adds; the invalid URL is refused before observers are told.
    EXPECT_EQ(observer.changes, 4);
    model.RemoveObserver(&observer);
    model.Shutdown();
    task_environment_.RunUntilIdle();
  }
  std::unique_ptr<BookmarkModel> model = Load();
  const std::vector<UrlAndTitle> all = model->GetBookmarks();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].folder, u"Work");
  EXPECT_EQ(all[0].title, u"Tracker");
  EXPECT_EQ(all[1].folder, u"");
  EXPECT_EQ(all[2].folder, long_name.substr(0, BookmarkModel::kMaxFolderNameLength));

  // Just a text value names a folder. A number, a list or no value at all puts the bookmark at the
  // top level without losing it.
  const struct {
    const char* text;
    const char16_t* folder;
  } cases[] = {
      {R"({"bookmarks": [{"url": "https://a.test/", "folder": "News"}]})", u"News"},
      {R"({"bookmarks": [{"url": "https://a.test/", "folder": 7}]})", u""},
      {R"({"bookmarks": [{"url": "https://a.test/", "folder": ["x"]}]})", u""},
      {R"({"bookmarks": [{"url": "https://a.test/"}]})", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::vector<UrlAndTitle>> parsed = BookmarkModel::ParseFile(c.text);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 1u);
    EXPECT_EQ((*parsed)[0].folder, c.folder);
  }
}

TEST_F(BookmarkModelTest, RenamesAndRemovalsReachTheFileAndTheObservers) {
  const GURL page("https://page.test/");
  const GURL other("https://other.test/");
  {
    BookmarkModel model(dir_.GetPath());
    base::RunLoop loop;
    model.RunWhenLoaded(loop.QuitClosure());
    loop.Run();
    // Added after loading, so unlike in the folder test the count starts with the first add.
    CountingObserver observer;
    model.AddObserver(&observer);
    ASSERT_TRUE(model.AddURL(u"Page", page));
    ASSERT_TRUE(model.AddURLInFolder(u"Work", u"Page again", page));
    ASSERT_TRUE(model.AddURL(u"Other", other));
    EXPECT_EQ(u"Page", model.GetTitle(page));
    EXPECT_FALSE(model.GetTitle(GURL("https://none.test/")));
    // Every bookmark of the page is renamed; an unchanged name or an
    // unknown page changes nothing and tells nobody.
    EXPECT_TRUE(model.SetTitle(page, u"Renamed"));
    EXPECT_FALSE(model.SetTitle(page, u"Renamed"));
    EXPECT_FALSE(model.SetTitle(GURL("https://none.test/"), u"x"));
    // Three adds and one rename. The rename touched two bookmarks but notifies once, since
    // SetTitle reports per call and not per entry.
    EXPECT_EQ(observer.changes, 4);
    // Index 1 is the entry added as "Page again", which shows that the rename went past the first
    // match.
    EXPECT_EQ(u"Renamed", model.GetBookmarks()[1].title);
    // Removing the page takes both of its bookmarks and keeps the other.
    EXPECT_TRUE(model.Remove(page));
    EXPECT_FALSE(model.Remove(page));
    // The removal of both entries adds a single notification: 4 + 1 = 5.
    EXPECT_EQ(observer.changes, 5);
    EXPECT_FALSE(model.IsBookmarked(page));
    model.RemoveObserver(&observer);
    model.Shutdown();
    task_environment_.RunUntilIdle();
  }
  std::unique_ptr<BookmarkModel> model = Load();
  const std::vector<UrlAndTitle> all = model->GetBookmarks();
  // Three bookmarks less the two of the removed page; the edits above reached the disk as one
  // final state.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].url, other);
  EXPECT_EQ(all[0].title, u"Other");
}

}  // namespace
}  // namespace bookmarks
