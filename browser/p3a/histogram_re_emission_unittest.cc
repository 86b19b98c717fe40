// The platform's counts of windows, tabs (also per page load), bookmarks and
// extensions reach the usage statistics' coarse histograms in the running
// browser: the real browser-process object (which holds the re-emitter), a
// profile, windows with tabs, its bookmark model and its installed
// extensions.
#include <memory>

#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/extensions/extension_installer.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

class HistogramReEmissionTest : public testing::Test {
 protected:
  HistogramReEmissionTest() {
    const base::FilePath& user_data = browser_process_.user_data_dir();
    EXPECT_TRUE(base::PathService::Override(durezevi::DIR_USER_DATA, user_data));
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().SetPath(user_data.Append("Default")).Build();
    // Pages commit in renderers of their own.
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }
  ~HistogramReEmissionTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
    base::PathService::RemoveOverrideForTests(durezevi::DIR_USER_DATA);
  }

  Browser* NewBrowser(int tabs) {
    Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
    // Tabs that load nothing (a new tab page is a load of its own): the
    // one page load below is the only load counted.
    for (int i = 0; i < tabs; ++i) {
      auto contents =
          content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
      TabHelpers::AttachTabHelpers(contents.get());
      browser->tab_strip_model()->AppendWebContents(std::move(contents), /*foreground=*/true);
    }
    return browser;
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess browser_process_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
};

TEST_F(HistogramReEmissionTest, WindowsTabsBookmarksAndExtensionsAreAnsweredCoarsely) {
  base::HistogramTester histograms;
  // Two windows: one tab, then six more in the second (1, 2, ... 7 tabs).
  NewBrowser(1);
  NewBrowser(6);
  // The re-emitter hears each sample in a posted task.
  base::RunLoop().RunUntilIdle();
  histograms.ExpectTotalCount("Tabs.WindowCount", 2);
  histograms.ExpectBucketCount("Zelko.Core.WindowCount.2", 1, 1);
  histograms.ExpectBucketCount("Zelko.Core.WindowCount.2", 2, 1);
  histograms.ExpectTotalCount("Tabs.TabCount", 7);
  // 1 tab gives 0; 2 to 5 give 1; 6 and 7 give 2.
  histograms.ExpectBucketCount("Zelko.Core.TabCount", 0, 1);
  histograms.ExpectBucketCount("Zelko.Core.TabCount", 1, 4);
  histograms.ExpectBucketCount("Zelko.Core.TabCount", 2, 2);

  // A page loads in a tab that has not joined a window yet: 8 tabs then,
  // answer 2.
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(tab.get());
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest&) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    response->set_content("<p>loaded</p>");
    return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
  }));
  ASSERT_TRUE(server.Start());
  tab->GetController().LoadURL(server.GetURL("/"));
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return histograms.GetAllSamples("Tabs.TabCountPerLoad").size() == 1; },
      base::Seconds(30)));
  histograms.ExpectUniqueSample("Tabs.TabCountPerLoad", 8, 1);
  base::RunLoop().RunUntilIdle();
  histograms.ExpectBucketCount("Zelko.Core.TabCount", 2, 3);
  tab.reset();

  // The profile's bookmarks load (none yet): answer 0.
  bookmarks::BookmarkModel* model = BookmarkModelFactory::GetForProfile(profile_.get());
  ASSERT_TRUE(model);
  base::RunLoop loaded;
  model->RunWhenLoaded(loaded.QuitClosure());
  loaded.Run();
  base::RunLoop().RunUntilIdle();
  histograms.ExpectUniqueSample("Zelko.Core.BookmarksCountOnProfileLoad.2", 0, 1);

  // Its installed extensions load (none): answer 0.
  base::RunLoop extensions_loaded;
  extensions::LoadInstalledExtensions(profile_.get(), extensions_loaded.QuitClosure());
  extensions_loaded.Run();
  base::RunLoop().RunUntilIdle();
  histograms.ExpectUniqueSample("Extensions.LoadExtension", 0, 1);
  histograms.ExpectUniqueSample("Zelko.Core.NumberOfExtensions", 0, 1);
}

}  // namespace
