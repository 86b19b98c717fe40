// A profile's start-up restore: restoring from the start-up's first step
// until every tab it opened has stopped loading or gone, then its
// callbacks run once, with the number of tabs opened.
#include "redoze/browser/sessions/session_restore.h"

#include <memory>
#include <vector>

#include "base/test/bind.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace {

class SessionRestoreTest : public testing::Test {
 protected:
  SessionRestoreTest() {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          if (request.relative_url == "/hung") {
            return std::make_unique<net::test_server::HungResponse>();
          }
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content("<p>page</p>");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    subscription_ = SessionRestore::RegisterOnSessionRestoredCallback(
        base::BindLambdaForTesting([this](Profile* profile, int tabs) {
          ended_.push_back({profile, tabs});
        }));
  }
  ~SessionRestoreTest() override { SessionRestore::CancelForProfile(&profile_); }

  std::unique_ptr<content::WebContents> Tab(const char* path) {
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(&profile_));
    tab->GetController().LoadURL(server_.GetURL(path));
    return tab;
  }

  struct Ended {
    Profile* profile;
    int tabs;
  };

  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  net::test_server::EmbeddedTestServer server_;
  base::CallbackListSubscription subscription_;
  std::vector<Ended> ended_;
};

TEST_F(SessionRestoreTest, TheRestoreLastsUntilItsLastTabHasLoadedOrGone) {
  EXPECT_FALSE(SessionRestore::IsRestoring(&profile_));
  SessionRestore::OnWillRestoreTabs(&profile_);
  EXPECT_TRUE(SessionRestore::IsRestoring(&profile_));
  EXPECT_TRUE(SessionRestore::IsRestoring(nullptr)) << "some profile restores";
  std::unique_ptr<content::WebContents> page = Tab("/page");
  std::unique_ptr<content::WebContents> hung = Tab("/hung");
  SessionRestore::OnTabsRestored(&profile_, {page.get(), hung.get()});
  ASSERT_TRUE(base::test::RunUntil([&] { return !page->IsLoading(); }));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(SessionRestore::IsRestoring(&profile_)) << "one tab still loads";
  EXPECT_TRUE(ended_.empty());

  hung.reset();
  EXPECT_FALSE(SessionRestore::IsRestoring(&profile_));
  EXPECT_FALSE(SessionRestore::IsRestoring(nullptr));
  ASSERT_EQ(1u, ended_.size());
  EXPECT_EQ(&profile_, ended_[0].profile);
  EXPECT_EQ(2, ended_[0].tabs);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, ended_.size()) << "told once";
}

TEST_F(SessionRestoreTest, ARestoreWithNothingLoadingEndsAtOnceAndACancelledOneIsNotTold) {
  struct Case {
    const char* name;
    bool cancel;
    size_t told;
  } cases[] = {{"nothing loads", false, 1}, {"cancelled", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ended_.clear();
    SessionRestore::OnWillRestoreTabs(&profile_);
    if (c.cancel) {
      SessionRestore::CancelForProfile(&profile_);
    }
    auto blank = content::WebContents::Create(content::WebContents::CreateParams(&profile_));
    SessionRestore::OnTabsRestored(&profile_, {blank.get()});
    EXPECT_FALSE(SessionRestore::IsRestoring(&profile_));
    EXPECT_EQ(c.told, ended_.size());
  }
  // Tabs opened without a restore begun are no restore.
  ended_.clear();
  SessionRestore::OnTabsRestored(&profile_, {});
  EXPECT_TRUE(ended_.empty());
}

}  // namespace
