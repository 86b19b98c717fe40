// The product's browser commands in real windows: the wallet panel
// commands open and close the panel of the active tab of the window the
// user used last (through that tab's wallet helper and the window's wallet
// button), and closing duplicate tabs lets each page unload.
#include <memory>

#include "base/run_loop.h"
#include "browser/test/run_script_in_page.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/talvex_wallet/wallet_panel_bubble.h"
#include "browser/ui/wallet_bubble_manager_delegate_impl.h"
#include "browser/ui/views/toolbar/wallet_button.h"
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/render_process_host.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/views/widget/widget.h"

namespace zelko {
namespace {

class BrowserCommandsEndToEndTest : public testing::Test {
 protected:
  BrowserCommandsEndToEndTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    profile_ = TestingProfile::Builder().Build();
  }
  ~BrowserCommandsEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  Browser* OpenWindow() {
    Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
    browser->window()->Show();
    browser->AddTabAt(GURL("about:blank"), -1, true);
    task_environment_.RunUntilIdle();
    return browser;
  }

  static WalletButton* ButtonOf(Browser* browser) {
    ZelkoBrowserView* view = ZelkoBrowserView::From(browser->window());
    return view ? static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button() : nullptr;
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
};

TEST_F(BrowserCommandsEndToEndTest, TheCommandsShowAndCloseThePanelOfTheLastUsedWindowsTab) {
  Browser* first = OpenWindow();
  Browser* second = OpenWindow();
  ASSERT_EQ(second, BrowserList::GetInstance()->GetLastActive());
  WalletButton* first_button = ButtonOf(first);
  WalletButton* second_button = ButtonOf(second);
  ASSERT_TRUE(first_button && second_button);
  content::WebContents* tab = second->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(WalletTabHelper::FromWebContents(tab));

  // Asked from the first window: the panel opens where the user is.
  ASSERT_TRUE(first->command_controller()->ExecuteCommand(IDC_SHOW_ZELKO_WALLET_PANEL));
  WalletTabHelper* helper = WalletTabHelper::FromWebContents(tab);
  EXPECT_TRUE(helper->IsShowingBubble());
  WalletPanelBubbleDelegate* panel = WalletPanelBubbleDelegate::FromTab(tab);
  ASSERT_TRUE(panel);
  EXPECT_EQ(second_button, panel->manager()->anchor_view());
  EXPECT_FALSE(WalletTabHelper::FromWebContents(first->tab_strip_model()->GetActiveWebContents())
                   ->IsShowingBubble());

  ASSERT_TRUE(second->command_controller()->ExecuteCommand(IDC_CLOSE_ZELKO_WALLET_PANEL));
  EXPECT_TRUE(base::test::RunUntil([&] { return !helper->IsShowingBubble(); }));
}

// Closing the duplicates of the active tab asks each page to close itself:
// their unload listeners run (here they count themselves in the site's
// local storage) before the tabs go, and the other tabs stay.
TEST_F(BrowserCommandsEndToEndTest, ClosingDuplicatesRunsEachPagesUnload) {
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content(
            "<html><body><script>"
            "addEventListener('pagehide', () => { window.hid = true; });"
            // A key of each page's own: two pages unloading at once would
            // lose a count kept under one key.
            "addEventListener('unload', () => localStorage.setItem("
            "'unload-' + Math.random(), window.hid ? 'after pagehide' : 'without pagehide'));"
            "</script></body></html>");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  const GURL a = server.GetURL("/a");
  const GURL b = server.GetURL("/b");
  Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
  browser->window()->Show();
  for (const GURL& url : {a, b, a, a}) {
    content::WebContents* tab = browser->AddTabAt(url, -1, /*foreground=*/false);
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
  }
  TabStripModel* tabs = browser->tab_strip_model();
  tabs->ActivateTabAt(2);
  content::WebContents* kept = tabs->GetWebContentsAt(2);
  content::WebContents* other = tabs->GetWebContentsAt(1);
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_CLOSE_DUPLICATE_TABS));
  ASSERT_TRUE(base::test::RunUntil([&] { return tabs->count() == 2; }));
  EXPECT_EQ(kept, tabs->GetWebContentsAt(1));
  EXPECT_EQ(other, tabs->GetWebContentsAt(0));
  // Each closed page saw pagehide, then unload.
  base::Value seen = RunScriptInPage(
      kept,
      "(() => { const seen = []; for (let i = 0; i < localStorage.length; ++i) {"
      " const key = localStorage.key(i);"
      " if (key.startsWith('unload-')) seen.push(localStorage.getItem(key)); }"
      " return seen.join(','); })()");
  ASSERT_TRUE(seen.is_string());
  EXPECT_EQ("after pagehide,after pagehide", seen.GetString());
}

}  // namespace
}  // namespace zelko
