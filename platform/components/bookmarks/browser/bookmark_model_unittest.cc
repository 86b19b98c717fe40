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

  std::unique_ptr<BookmarkModel> Load() {
    auto model = std::make_unique<BookmarkModel>(dir_.GetPath());
    base::RunLoop loop;
    model->RunWhenLoaded(loop.QuitClosure());
    loop.Run();
    return model;
  }
  base::FilePath File() const { return dir_.GetPath().AppendASCII(BookmarkModel::kBookmarksFileName); }

  base::test::TaskEnvironment task_environment_;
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
    model->Shutdown();
    task_environment_.RunUntilIdle();
  }
  std::unique_ptr<BookmarkModel> model = Load();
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
    model->Shutdown();
    task_environment_.RunUntilIdle();
    std::string kept;
    ASSERT_TRUE(base::ReadFileToString(File(), &kept));
    EXPECT_EQ(c.text, kept);
  }
  // Before loading, changes are refused.
  BookmarkModel loading(dir_.GetPath());
  EXPECT_FALSE(loading.loaded());
  EXPECT_FALSE(loading.AddURL(u"A", GURL("https://a.test/")));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(loading.loaded());
}

}  // namespace
}  // namespace bookmarks
