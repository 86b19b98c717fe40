#include "content/public/browser/download_manager.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace content {
namespace {

class CreatedItems : public DownloadManager::Observer {
 public:
  void OnDownloadCreated(DownloadManager*, download::DownloadItem* item) override {
    items.push_back(item);
  }
  void ManagerGoingDown(DownloadManager*) override { going_down = true; }
  std::vector<download::DownloadItem*> items;
  bool going_down = false;
};

TEST(DownloadManagerTest, ASavedPageKeepsItsResourcesInsideTheirFolderUnderNamesOfTheirOwn) {
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  CreatedItems created;
  auto manager = std::make_unique<DownloadManager>();
  manager->AddObserver(&created);
  const base::FilePath main_file = dir.GetPath().Append("index.html");
  const base::FilePath resources = dir.GetPath().Append("index_files");
  download::DownloadItem* item = manager->SavePage(
      GURL("https://site.test/page"), main_file, resources, "<p>page</p>",
      {{GURL("https://site.test/img/a.png"), "first"},
       {GURL("https://cdn.test/a.png"), "second"},
       {GURL("https://site.test/"), "no name"},
       {GURL("https://site.test/x/..%2F..%2Foutside"), "escaping"},
       {GURL("https://site.test/a%20b.css?v=1"), "spaced"}});
  ASSERT_EQ(created.items, std::vector<download::DownloadItem*>{item});
  EXPECT_TRUE(item->IsSavePackageDownload());
  EXPECT_EQ(download::DownloadItem::IN_PROGRESS, item->GetState());
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return item->GetState() == download::DownloadItem::COMPLETE; }));

  struct Expected {
    const char* name;
    const char* content;
  } expected[] = {{"a.png", "first"},          {"a(1).png", "second"},
                  {"resource", "no name"},     {".._2F.._2Foutside", "escaping"},
                  {"a_20b.css", "spaced"}};
  for (const Expected& e : expected) {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(resources.Append(e.name), &text)) << e.name;
    EXPECT_EQ(e.content, text) << e.name;
  }
  std::string page;
  ASSERT_TRUE(base::ReadFileToString(main_file, &page));
  EXPECT_EQ("<p>page</p>", page);
  EXPECT_FALSE(base::PathExists(dir.GetPath().DirName().Append("outside")));

  // A save cancelled before it is written stays cancelled; one that cannot
  // be written is interrupted, not complete.
  download::DownloadItem* cancelled = manager->SavePage(
      GURL("https://site.test/b"), dir.GetPath().Append("b.html"), base::FilePath(), "b", {});
  cancelled->Cancel();
  download::DownloadItem* failed = manager->SavePage(
      GURL("https://site.test/c"), dir.GetPath().Append("missing").Append("c.html"),
      base::FilePath(), "c", {});
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return failed->GetState() != download::DownloadItem::IN_PROGRESS; }));
  task_environment.RunUntilIdle();
  EXPECT_EQ(download::DownloadItem::CANCELLED, cancelled->GetState());
  EXPECT_EQ(download::DownloadItem::INTERRUPTED, failed->GetState());

  manager.reset();
  EXPECT_TRUE(created.going_down);
}

}  // namespace
}  // namespace content
