// The product's browser commands in real windows: the wallet panel
// commands open and close the panel of the active tab of the window the
// user used last (through that tab's wallet helper and the window's wallet
// button), closing duplicate tabs lets each page unload, the scroll
// commands move the page's document (its script reads scrollY and hears
// scroll) and the mute command records the user's reason.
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
#include "redoze/browser/ui/tab_utils.h"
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

// The scroll commands move the active page's document to its end and back
// to its top: the page reads the position as scrollY and hears one scroll
// event for each move. Its own scrollTo() and scrollBy() move the same
// position, within the document; a page shorter than the window does not
// scroll at all.
TEST_F(BrowserCommandsEndToEndTest, TheScrollCommandsMoveThePageTheWayItsScriptSeesIt) {
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        const std::string body = request.relative_url == "/long"
                                     ? "<body style=\"height: 5000px\"><p>a long page</p>"
                                     : "<body><p>one</p><p>two</p>";
        response->set_content("<html>" + body +
                              "<script>var scrolls = 0;"
                              "addEventListener('scroll', () => { ++scrolls; });</script>"
                              "</body></html>");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
  browser->window()->Show();
  const GURL url = server.GetURL("/long");
  content::WebContents* tab = browser->AddTabAt(url, -1, /*foreground=*/true);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
  auto eval = [&](const std::string& script) { return RunScriptInPageForString(tab, script); };
  auto seen = [&] { return eval("scrollY + '/' + pageYOffset + '/' + scrollX + ':' + scrolls"); };
  EXPECT_EQ("0/0/0:0", seen());

  // 5000 pixels of document in an 800-pixel window.
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_SCROLL_TAB_TO_BOTTOM));
  EXPECT_TRUE(base::test::RunUntil([&] { return seen() == "4200/4200/0:1"; })) << seen();
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_SCROLL_TAB_TO_TOP));
  EXPECT_TRUE(base::test::RunUntil([&] { return seen() == "0/0/0:2"; })) << seen();
  // Already at the top: no move, no event.
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_SCROLL_TAB_TO_TOP));
  task_environment_.RunUntilIdle();
  EXPECT_EQ("0/0/0:2", seen());

  const struct {
    const char* call;
    const char* y;
  } calls[] = {
      {"scrollTo(0, 100)", "100"},
      {"scrollBy({top: 50})", "150"},
      {"scroll({left: 9})", "150"},
      {"scrollBy(0, -1000)", "0"},
      {"scrollTo(0, 1e9)", "4200"},
      {"scrollTo(0, NaN)", "0"},
      {"scrollTo({top: Infinity})", "0"},
      {"scrollTo({top: 300.5})", "300.5"},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call.call);
    EXPECT_EQ(call.y, eval("(() => { " + std::string(call.call) + "; return String(scrollY); })()"));
  }
  // A number alone is no options dictionary.
  EXPECT_EQ("TypeError",
            eval("(() => { try { scrollTo(5); return 'none'; } catch (e) { return e.name; } })()"));

  // A page shorter than the window has nowhere to go.
  const GURL short_url = server.GetURL("/short");
  content::WebContents* short_tab = browser->AddTabAt(short_url, -1, /*foreground=*/true);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !short_tab->IsLoading() && short_tab->GetLastCommittedURL() == short_url; }));
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_SCROLL_TAB_TO_BOTTOM));
  task_environment_.RunUntilIdle();
  EXPECT_EQ("0:0", RunScriptInPageForString(short_tab, "scrollY + ':' + scrolls"));
}

// The mute command mutes an audible active tab as the user's act, and
// unmutes it again; a silent tab is left alone.
TEST_F(BrowserCommandsEndToEndTest, TheMuteCommandRecordsTheUsersReason) {
  Browser* browser = OpenWindow();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_TOGGLE_TAB_MUTE));
  EXPECT_FALSE(tab->IsAudioMuted());
  EXPECT_EQ(TabMutedReason::kNone, GetTabAudioMutedReason(tab));
  tab->SetCurrentlyAudible(true);
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_TOGGLE_TAB_MUTE));
  EXPECT_TRUE(tab->IsAudioMuted());
  EXPECT_EQ(TabMutedReason::kContextMenu, GetTabAudioMutedReason(tab));
  const LastMuteMetadata* metadata = LastMuteMetadata::FromWebContents(tab);
  ASSERT_TRUE(metadata);
  EXPECT_TRUE(metadata->extension_id.empty());
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_TOGGLE_TAB_MUTE));
  EXPECT_FALSE(tab->IsAudioMuted());
  // The helper refuses an extension's reason without its id.
  EXPECT_FALSE(SetTabAudioMuted(tab, true, TabMutedReason::kExtension, std::string()));
  EXPECT_FALSE(tab->IsAudioMuted());
}

}  // namespace
}  // namespace zelko
