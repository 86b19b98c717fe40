// Split view with its feature on, end to end through a real window: the
// window's command controller runs the split-view commands on tabs whose
// pages run in real renderers; the window shows the tile's two pages side
// by side, as each page's renderer outlined it, the tab strip marks the
// tile, and breaking it returns the window to one page.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/page_outline.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/tabs/zelko_tab_strip.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/ui/zelko_command_ids.h"
#include "browser/zelko_features.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/views/widget/widget.h"

namespace {

// Sets up what a window needs to show real pages: a loopback server, in-process renderers, the
// keyed services and a test profile. The renderer factory and the colour mixer hook are registered
// globally, so the destructor has to take them back.
class SplitViewEndToEndTest : public testing::Test {
 protected:
  SplitViewEndToEndTest() {
    // Turned on before the factories and any window are built, so that code reading the feature
    // during setup sees it enabled.
    features_.InitAndEnableFeature(zelko::features::kZelkoSplitView);
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    profile_ = TestingProfile::Builder().Build();
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          // Any path gets a page named after it: "/a" yields the heading "Page a", because
          // substr(1) drops the slash.
          response->set_content("<html><body><h1>Page " + request.relative_url.substr(1) +
                                "</h1><p>its own text</p></body></html>");
          return response;
        }));
    // EXPECT, as the ASSERT macros return from the function and cannot be used in a constructor.
    EXPECT_TRUE(server_.Start());
  }
  ~SplitViewEndToEndTest() override {
    // Windows go first, since they use the profile. The first idle run lets their closing tasks
    // finish while the profile and the renderer factory are still there; the second drains what
    // the profile's own teardown posts.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    // The registered factory was given a pointer to renderer_client_, so it is replaced before
    // that member is destroyed.
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  content::WebContents* AddPage(Browser* browser, const std::string& name) {
    const GURL url = server_.GetURL("/" + name);
    // Index -1 appends, so the pages stand in the strip in the order they are added, which the
    // test's fixed indices rely on.
    content::WebContents* tab = browser->AddTabAt(url, -1, /*foreground=*/true);
    // Both conditions are needed: a tab that has not started its load may also report that it is
    // not loading.
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
    // The name is widened one char at a time, which is right for ASCII names only.
    EXPECT_TRUE(PageOutlineShows(tab, u"Page " + std::u16string(name.begin(), name.end())));
    return tab;
  }

  // Runs the layout at once, so that bounds can be read on the next line without waiting for a
  // frame.
  static void Settle(ZelkoBrowserView* view) {
    view->InvalidateLayout();
    view->GetWidget()->LayoutRootViewIfNecessary();
  }

  // Members are destroyed in reverse order: the server, the profile and the renderer client go
  // before the task environment, and the feature list goes last.
  base::test::ScopedFeatureList features_;
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(SplitViewEndToEndTest, TheCommandsTileTwoPagesTheWindowShowsSideBySide) {
  Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
  browser->window()->Show();
  content::WebContents* a = AddPage(browser, "a");
  content::WebContents* b = AddPage(browser, "b");
  // Opened last, this page is active until the selection below and stays outside the first tile.
  AddPage(browser, "c");
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser->window());
  ASSERT_TRUE(view);
  ASSERT_TRUE(SplitViewBrowserData::FromBrowser(browser)) << "the window's view makes it";
  TabStripModel* tabs = browser->tab_strip_model();
  BrowserCommandController* commands = browser->command_controller();

  // Select the first two pages: the tile command is enabled for them.
  tabs->ActivateTabAt(1);
  tabs->ToggleSelectionAt(0);
  ASSERT_EQ(2u, tabs->selection_model().selected_indices().size());
  EXPECT_TRUE(commands->IsCommandEnabled(IDC_TILE_TABS));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_TILE_TABS));
  std::optional<TabTile> tile =
      SplitViewBrowserData::FromBrowser(browser)->FindTile(tabs->GetTabHandleAt(0));
  ASSERT_TRUE(tile);
  // The tile was found by tab 0 and its second handle is tab 1, so it keeps the order of the
  // strip.
  EXPECT_EQ(tabs->GetTabHandleAt(1), tile->second);
  // The active tab is in a tile now, so no further split can be started from it.
  EXPECT_FALSE(commands->IsCommandEnabled(IDC_NEW_SPLIT_VIEW));

  // The window: both pages of the tile, each where its half is, as its
  // renderer outlined it.
  Settle(view);
  ASSERT_TRUE(view->secondary_contents_web_view()->GetVisible());
  // A set, because either page may be the active one in the main view. One page in both views
  // would leave a single entry and fail the comparison.
  const std::set<content::WebContents*> shown = {
      view->contents_web_view()->web_contents(),
      view->secondary_contents_web_view()->web_contents()};
  EXPECT_EQ((std::set<content::WebContents*>{a, b}), shown);
  // Side by side: two halves of one row that do not overlap.
  const gfx::Rect first = view->secondary_contents_web_view()->bounds();
  const gfx::Rect second = view->contents_web_view()->bounds();
  // An empty rectangle intersects nothing, so the overlap check below would pass for a view that
  // was never laid out.
  EXPECT_FALSE(first.IsEmpty());
  EXPECT_FALSE(second.IsEmpty());
  EXPECT_FALSE(first.Intersects(second));
  EXPECT_EQ(first.y(), second.y());
  EXPECT_EQ(first.height(), second.height());
  auto* strip = static_cast<ZelkoTabStrip*>(view->tab_strip_region_view()->tab_strip());
  EXPECT_TRUE(strip->IsTabTiled(strip->tab_at(0)));
  EXPECT_TRUE(strip->IsFirstTabInTile(strip->tab_at(0)));
  // Tab 2 is page "c", which was not selected when the tile was made.
  EXPECT_FALSE(strip->IsTabTiled(strip->tab_at(2)));
  // Finishes the strip's animations, so the picture shows the tabs in their final places.
  strip->tab_container()->CompleteAnimationAndLayout();
  EXPECT_TRUE(WriteWindowWithChildrenPng(view->GetWidget(), "split_view_end_to_end.png"));

  // A new split view beside the third page: a new tab page tiled with it.
  tabs->ActivateTabAt(2);
  ASSERT_TRUE(commands->IsCommandEnabled(IDC_NEW_SPLIT_VIEW));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_NEW_SPLIT_VIEW));
  ASSERT_EQ(4, tabs->count());
  // The visible URL is enough here, since the test does not wait for the new tab's load to commit.
  EXPECT_EQ(GURL("redoze://newtab/"), tabs->GetWebContentsAt(3)->GetVisibleURL());
  EXPECT_TRUE(SplitViewBrowserData::FromBrowser(browser)->FindTile(tabs->GetTabHandleAt(3)));

  // Breaking the first tile: its pages go back to one at a time.
  tabs->ActivateTabAt(0);
  // Two tiles exist at this point; activating tab 0 makes the first one the command's target.
  ASSERT_TRUE(commands->IsCommandEnabled(IDC_BREAK_TILE));
  ASSERT_TRUE(commands->ExecuteCommand(IDC_BREAK_TILE));
  EXPECT_FALSE(SplitViewBrowserData::FromBrowser(browser)->FindTile(tabs->GetTabHandleAt(0)));
  // The data drops the tile at once, but the split view controller refreshes in a posted task.
  // Without this run the second view would still be visible below.
  base::RunLoop().RunUntilIdle();
  Settle(view);
  EXPECT_FALSE(view->secondary_contents_web_view()->GetVisible());
  // Tab 0 was activated before the break, so its page is the one left in the main view.
  EXPECT_EQ(a, view->contents_web_view()->web_contents());
}

}  // namespace
