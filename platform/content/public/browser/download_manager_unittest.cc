/*
 * Exercises the download manager against real files in a temporary folder. The first test saves
 * pages and checks the names, contents and end states that result; the second fetches files from a
 * local server and has a delegate accept, refuse or outlive them. Both start a download, run the
 * task loop until the item leaves its in-progress state or the delegate is asked, and then compare
 * the item with what is on disk.
 */
#include "content/public/browser/download_manager.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "services/network/network_url_loader_factory.h"

namespace content {
namespace {

// Holds raw pointers to items the manager owns, so they may be used only while the manager lives.
class CreatedItems : public DownloadManager::Observer {
 public:
  void OnDownloadCreated(DownloadManager*, download::DownloadItem* item) override {
    items.push_back(item);
  }
  void ManagerGoingDown(DownloadManager*) override { going_down = true; }
  std::vector<download::DownloadItem*> items;
  bool going_down = false;
};

// The five resources cover a plain name, a clash, a missing name, an escaped path and an escaped
// space with a query.
TEST(DownloadManagerTest, ASavedPageKeepsItsResourcesInsideTheirFolderUnderNamesOfTheirOwn) {
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  CreatedItems created;
  // Held by pointer so that the test can destroy the manager while the observer, declared earlier,
  // is still there to hear of it.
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
  // The observer is told before SavePage returns, since no task has run yet.
  ASSERT_EQ(created.items, std::vector<download::DownloadItem*>{item});
  EXPECT_TRUE(item->IsSavePackageDownload());
  EXPECT_EQ(download::DownloadItem::IN_PROGRESS, item->GetState());
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return item->GetState() == download::DownloadItem::COMPLETE; }));

  // Names come from the last path segment with escapes left undecoded: a%20b.css?v=1 loses its
  // query and its percent sign becomes an underscore, giving a_20b.css. The second a.png is from
  // another host but shares the folder, so it gets (1), and an address without a last segment
  // falls back to resource.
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
  // Were %2F decoded, index_files/../../outside would climb two levels and land beside the
  // temporary folder, so a stray file would show up here.
  EXPECT_FALSE(base::PathExists(dir.GetPath().DirName().Append("outside")));

  // A save cancelled before it is written stays cancelled; one that cannot
  // be written is interrupted, not complete.
  download::DownloadItem* cancelled = manager->SavePage(
      GURL("https://site.test/b"), dir.GetPath().Append("b.html"), base::FilePath(), "b", {});
  // Cancelling before the loop runs means the result of the write can reach the item only after it
  // is cancelled.
  cancelled->Cancel();
  // The folder named missing is never created, so the write has nowhere to go and fails.
  download::DownloadItem* failed = manager->SavePage(
      GURL("https://site.test/c"), dir.GetPath().Append("missing").Append("c.html"),
      base::FilePath(), "c", {});
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return failed->GetState() != download::DownloadItem::IN_PROGRESS; }));
  // Waiting for the failed item says nothing about the cancelled one; draining the loop lets its
  // late result arrive before the states are compared.
  task_environment.RunUntilIdle();
  EXPECT_EQ(download::DownloadItem::CANCELLED, cancelled->GetState());
  EXPECT_EQ(download::DownloadItem::INTERRUPTED, failed->GetState());

  manager.reset();
  EXPECT_TRUE(created.going_down);
}

// Holds every finished file for the test to answer, noting what the file
// held when it was asked.
class HoldingDelegate : public DownloadManagerDelegate {
 public:
  // Reads the file at the moment of asking, which shows that the bytes were already complete then.
  // Returning true drops the callback, so only held files leave one in the list.
  bool ShouldCompleteDownload(download::DownloadItem* item, const base::FilePath& file,
                              CompletionCallback callback) override {
    std::string content;
    EXPECT_TRUE(base::ReadFileToString(file, &content));
    contents.push_back(content);
    if (complete_at_once) return true;
    callbacks.push_back(std::move(callback));
    return false;
  }
  bool complete_at_once = false;
  std::vector<std::string> contents;
  std::vector<CompletionCallback> callbacks;
};

// A fetched file is the embedder's to check once all of it is in: held
// in progress under its partial name until the answer, then complete under
// its name, or refused (cancelled, no file left); a download cancelled
// meanwhile ignores a late answer.
TEST(DownloadManagerTest, TheDelegateDecidesWhetherAFinishedFileCompletes) {
  base::test::TaskEnvironment task_environment;
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        // The body names the requested path, so the content seen by the delegate shows which file
        // it was asked about.
        response->set_content("bytes of " + request.relative_url);
        return response;
      }));
  ASSERT_TRUE(server.Start());
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  auto factory = network::NetworkURLLoaderFactory::Create();
  // Declared before the manager, and so destroyed after it, because the manager keeps a bare
  // pointer to it.
  HoldingDelegate delegate;
  DownloadManager manager;
  manager.SetDelegate(&delegate);

  // kCancelFirst cancels the item and then still answers yes, while kAtOnce completes without
  // using the callback.
  enum class Answer { kComplete, kRefuse, kCancelFirst, kAtOnce };
  const struct {
    const char* name;
    Answer answer;
    download::DownloadItem::DownloadState state;
    bool file_kept;
  } kCases[] = {
      {"kept.bin", Answer::kComplete, download::DownloadItem::COMPLETE, true},
      {"refused.bin", Answer::kRefuse, download::DownloadItem::CANCELLED, false},
      {"cancelled.bin", Answer::kCancelFirst, download::DownloadItem::CANCELLED, false},
      {"direct.bin", Answer::kAtOnce, download::DownloadItem::COMPLETE, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The cases share one delegate; contents left from the previous case would end the next wait
    // before its file had arrived.
    delegate.contents.clear();
    delegate.callbacks.clear();
    delegate.complete_at_once = c.answer == Answer::kAtOnce;
    const base::FilePath target = dir.GetPath().Append(c.name);
    download::DownloadItem* item = manager.DownloadUrl(server.GetURL(std::string("/") + c.name),
                                                       target, factory);
    // Also ends when the item stops early, so a failed fetch shows as a mismatch in the next
    // assertion and not as a timeout.
    ASSERT_TRUE(base::test::RunUntil([&] {
      return !delegate.contents.empty() || item->GetState() != download::DownloadItem::IN_PROGRESS;
    }));
    // Comparing the whole list also proves that the delegate was asked exactly once.
    ASSERT_EQ(std::vector<std::string>{std::string("bytes of /") + c.name}, delegate.contents);
    if (c.answer != Answer::kAtOnce) {
      // Held: the whole file is there, but not under its name.
      task_environment.RunUntilIdle();
      EXPECT_EQ(download::DownloadItem::IN_PROGRESS, item->GetState());
      EXPECT_FALSE(base::PathExists(target));
      ASSERT_EQ(1u, delegate.callbacks.size());
      if (c.answer == Answer::kCancelFirst) {
        item->Cancel();
        // A yes after the cancel must change nothing: the table still expects CANCELLED and no
        // file.
        std::move(delegate.callbacks[0]).Run(true);
      } else {
        std::move(delegate.callbacks[0]).Run(c.answer == Answer::kComplete);
      }
    }
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return item->GetState() != download::DownloadItem::IN_PROGRESS; }));
    // Lets file work that is still queued finish before the disk is inspected.
    task_environment.RunUntilIdle();
    EXPECT_EQ(c.state, item->GetState());
    EXPECT_EQ(c.file_kept, base::PathExists(target));
    // The partial file is the target with .part added, as in kept.bin.part, and must be gone
    // whichever way the case ended.
    EXPECT_FALSE(base::PathExists(target.AddExtension(".part")));
  }
  manager.SetDelegate(nullptr);
}

}  // namespace
}  // namespace content
