// The window's shields commands end to end: a product window whose tab (with
// the tab helpers every tab gets) shows a page on the loopback server; the
// commands change the site's settings through the tab's shields helper and
// reload the page, and the report-a-broken-site form reads the same helper.
#include <memory>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/webcompat_reporter/webcompat_reporter_dialog.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

// Members are destroyed in reverse order of declaration: the task environment comes first so that
// it outlives the rest, and the embedders and the process object stand before the profile and so
// are in place when the constructor body builds it.
class ShieldsCommandsTest : public testing::Test {
 protected:
  ShieldsCommandsTest() {
    // Keyed service factories have to exist before the profile is built, since a profile sets up
    // its services from the factories registered by then.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    // The request is ignored: each path gets the same small page, so a reload succeeds whatever
    // address the test picked.
    server_.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest&) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("text/html");
      response->set_content("<p>page</p>");
      // The conversion to the base type is spelled out because the lambda's return type is deduced
      // from it; returning the derived pointer would not fit the handler's signature.
      return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
    }));
    // An EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(server_.Start());
    // Lets the test use a named site while the connection goes to the loopback server.
    profile_->GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
    browser_->window()->Show();
  }
  ~ShieldsCommandsTest() override {
    // Windows go first because they use the profile. The first idle run lets tasks posted by
    // closing them finish while the profile is still alive, the second drains what the profile's
    // own destruction posts.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  content::WebContents* tab() { return browser_->tab_strip_model()->GetActiveWebContents(); }
  HostContentSettingsMap* map() {
    return HostContentSettingsMapFactory::GetForProfile(profile_.get());
  }

  // Runs `command` and waits for the reload it asks for.
  void RunAndWaitForReload(int command) {
    // Created before the command runs, so that the end of the load cannot slip by unobserved.
    content::LoadStopWaiter waiter(tab());
    ASSERT_TRUE(browser_->command_controller()->ExecuteCommand(command));
    // Checked with no task run in between: the command itself must have started the reload,
    // otherwise the wait would be for some other load.
    EXPECT_TRUE(tab()->IsLoading());
    waiter.Wait();
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  // Not owned; it must not be used once the destructor has closed the windows.
  Browser* browser_ = nullptr;
};

TEST_F(ShieldsCommandsTest, TheTogglesChangeTheSitesShieldsAndScriptsAndReload) {
  const GURL page = server_.GetURL("site.test", "/");
  content::WebContents* contents = browser_->AddTabAt(page, -1, /*foreground=*/true);
  // The first load has to end before any command, or its stop could be taken for the end of the
  // reload.
  content::LoadStopWaiter(contents).Wait();
  ASSERT_TRUE(ZelkoShieldsTabHelper::FromWebContents(tab()));
  EXPECT_TRUE(zelko_shields::GetZelkoShieldsEnabled(map(), page));
  // The lookup gives an optional, so comparing it with true also fails when the key is absent, not
  // just when it is false.
  EXPECT_EQ(true, webcompat_reporter::MakeDialogArgs(tab(), webcompat_reporter::UISource::kBrowserCommand)
                      .FindBool("shieldsEnabled"));

  RunAndWaitForReload(IDC_TOGGLE_SHIELDS);
  EXPECT_FALSE(zelko_shields::GetZelkoShieldsEnabled(map(), page));
  EXPECT_EQ(false, webcompat_reporter::MakeDialogArgs(tab(), webcompat_reporter::UISource::kBrowserCommand)
                       .FindBool("shieldsEnabled"));
  // The same command again returns the site to its starting state, which shows that it toggles and
  // does not merely switch off.
  RunAndWaitForReload(IDC_TOGGLE_SHIELDS);
  EXPECT_TRUE(zelko_shields::GetZelkoShieldsEnabled(map(), page));

  // This reads the opposite way to the command's name: true means scripts are blocked. It goes
  // from false to true and back to false over the two toggles.
  EXPECT_FALSE(zelko_shields::GetNoScriptEnabled(map(), page));
  RunAndWaitForReload(IDC_TOGGLE_JAVASCRIPT);
  EXPECT_TRUE(zelko_shields::GetNoScriptEnabled(map(), page));
  RunAndWaitForReload(IDC_TOGGLE_JAVASCRIPT);
  EXPECT_FALSE(zelko_shields::GetNoScriptEnabled(map(), page));

  // The form's modes are the helper's levels.
  ZelkoShieldsTabHelper::FromWebContents(tab())->SetTrackersAndAdsLevel(
      TrackersAndAdsLevel::kAggressive);
  // The level is set on the helper directly, not by a command, so the resulting load is awaited
  // here instead of through the fixture's method.
  content::LoadStopWaiter(tab()).Wait();
  // Built anew after the change, as the arguments are a dictionary of values taken at the time of
  // the call.
  const base::Value::Dict args =
      webcompat_reporter::MakeDialogArgs(tab(), webcompat_reporter::UISource::kShieldsPanel);
  EXPECT_EQ("aggressive", *args.FindString("adBlockSetting"));
  // Only the trackers and ads level was changed, so the fingerprinting mode still shows its
  // default.
  EXPECT_EQ("standard", *args.FindString("fpBlockSetting"));
}

}  // namespace
