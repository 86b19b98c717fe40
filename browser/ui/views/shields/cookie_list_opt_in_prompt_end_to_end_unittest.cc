// The cookie-list offer end to end: the product's browser process with a
// catalogue that names the cookie list, windows of the product's views over
// pages of the loopback server, the controller the installer gives each
// window, and the offer page in its bubble, its script running in its own
// renderer.
#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/test/bind.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/run_until.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/resources/shields/shields_resource_ids.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/views/shields/cookie_list_opt_in_prompt_controller.h"
#include "browser/ui/views/shields/cookie_list_opt_in_prompt_installer.h"
#include "browser/ui/views/shields/shields_panel_bubble.h"
#include "browser/ui/webui/shields/cookie_list_opt_in_ui.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/common/pref_names.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/common/durezevi_paths.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/sessions/session_restore.h"
#include "redoze/browser/ui/startup/startup_browser_creator.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/views/widget/widget.h"

namespace zelko {
namespace {

constexpr char kPromptCatalog[] =
    R"(", "title": "Cookie notices", "langs": [], "list_text_component": {)"
    R"("component_id": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "base64_public_key": "a2V5"}}])";

class CookieListOptInPromptTest : public testing::Test {
 protected:
  CookieListOptInPromptTest() {
    features_.InitAndEnableFeature(zelko_shields::features::kZelkoAdblockCookieListOptIn);
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    // Not the first run: the sentinel is there.
    EXPECT_TRUE(base::PathService::Override(durezevi::DIR_USER_DATA, process_.user_data_dir()));
    EXPECT_TRUE(base::WriteFile(process_.user_data_dir().Append("First Run"), ""));
    first_run::ResetCachedSentinelDataForTesting();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(
        base::BindRepeating([](const net::test_server::HttpRequest& request)
                                -> std::unique_ptr<net::test_server::HttpResponse> {
          // A page that never finishes loading.
          if (request.relative_url == "/hung") {
            return std::make_unique<net::test_server::HungResponse>();
          }
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content("<html><body><p>news</p></body></html>");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile_ = ProfileImpl::Create(process_.user_data_dir().Append("Default"),
                                   Profile::Kind::kRegular);
    BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(profile_.get());
    profile_->GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
  }

  ~CookieListOptInPromptTest() override {
    installer_.reset();
    SessionRestore::CancelForProfile(profile_.get());
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    profile_.reset();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
    first_run::ResetCachedSentinelDataForTesting();
    base::PathService::RemoveOverrideForTests(durezevi::DIR_USER_DATA);
  }

  talvex_shields::AdBlockComponentServiceManager* Lists() {
    return process_->GetAdBlockService()->component_service_manager();
  }

  // The catalogue names the cookie list, which the user has switched off.
  void LoadCatalogWithCookieListOff() {
    Lists()->OnFilterListCatalogLoaded(std::string(R"([{"uuid": ")") +
                                       talvex_shields::kCookieListUuid + kPromptCatalog);
    Lists()->EnableFilterList(talvex_shields::kCookieListUuid, false);
  }

  bool OfferShown() {
    return g_browser_process->local_state()->GetBoolean(
        talvex_shields::prefs::kAdBlockCookieListOptInShown);
  }

  // A shown window whose tab then loads a page, as a user opens one.
  Browser* OpenWindow() {
    Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
    browser->window()->Show();
    const GURL url = server_.GetURL("site.test", "/");
    content::WebContents* tab = browser->AddTabAt(url, -1, true);
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
    base::RunLoop().RunUntilIdle();
    return browser;
  }

  static void Reload(Browser* browser) {
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    tab->GetController().Reload(content::ReloadType::NORMAL, true);
    EXPECT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
    base::RunLoop().RunUntilIdle();
  }

  static ShieldsPanelBubbleManager* BubbleOf(Browser* browser) {
    CookieListOptInPromptController* controller =
        CookieListOptInPromptController::FromBrowser(browser);
    return controller ? controller->bubble_manager() : nullptr;
  }

  static std::string Eval(content::WebContents* page, const std::string& script) {
    base::Value value = RunScriptInPage(page, script);
    return value.is_string() ? value.GetString() : "<not a string>";
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedFeatureList features_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  // The offer's texts as the shipped locale pack holds them.
  ScopedProductResourcesForTesting resources_{process_.user_data_dir()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<ProfileImpl> profile_;
  std::unique_ptr<CookieListOptInPromptInstaller> installer_;
};

// The first window whose tab has loaded shows the offer under its location
// bar, once for the installation: a second window gets no controller, and
// the first one's controller goes once its bubble is closed.
TEST_F(CookieListOptInPromptTest, TheOfferIsShownOnceUnderTheLocationBarOfTheActiveWindow) {
  LoadCatalogWithCookieListOff();
  base::HistogramTester histograms;
  installer_ = std::make_unique<CookieListOptInPromptInstaller>();
  Browser* first = OpenWindow();
  ASSERT_TRUE(CookieListOptInPromptController::FromBrowser(first));
  ShieldsPanelBubbleManager* bubble = BubbleOf(first);
  ASSERT_TRUE(bubble);
  ASSERT_TRUE(bubble->bubble_widget());
  EXPECT_TRUE(OfferShown());
  EXPECT_GE(histograms.GetBucketCount(CookieListOptInPageHandlerImpl::kHistogram, 0), 1);

  // The offer page, in its own renderer, asked for its bubble.
  content::WebContents* offer = bubble->contents();
  ASSERT_TRUE(offer);
  EXPECT_TRUE(base::test::RunUntil([&] {
    return Eval(offer, "String(document.body.getAttribute('data-state'))") == "ready";
  }));
  EXPECT_EQ(GURL(CookieListOptInWebUI::kPageUrl), offer->GetLastCommittedURL());
  EXPECT_EQ(1, histograms.GetBucketCount(CookieListOptInPageHandlerImpl::kHistogram, 1));
  EXPECT_EQ(ScopedProductResourcesForTesting::ShippedTexts().at(
                talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_BUTTON_TEXT),
            Eval(offer, "document.getElementById('enable').textContent"));
  {
    std::unique_ptr<gfx::Canvas> canvas =
        DrawWindowWithChildren(first->window()->GetWidget());
    ASSERT_TRUE(canvas);
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    ASSERT_TRUE(base::CreateDirectory(dir));
    EXPECT_TRUE(canvas->WriteToPng(dir.AppendASCII("shields_cookie_list_prompt.png")));
  }

  // A second window: the offer was made, it gets nothing.
  Browser* second = OpenWindow();
  EXPECT_FALSE(CookieListOptInPromptController::FromBrowser(second));

  // "No thanks" closes the bubble; the first window's controller goes at
  // its next load, the list still off.
  first->window()->GetWidget()->Activate();
  Eval(offer, "document.getElementById('no-thanks').dispatchEvent(new Event('click')); 'ok'");
  EXPECT_TRUE(base::test::RunUntil([&] { return !bubble->bubble_widget(); }));
  Reload(first);
  EXPECT_FALSE(CookieListOptInPromptController::FromBrowser(first));
  EXPECT_FALSE(Lists()->IsFilterListEnabled(talvex_shields::kCookieListUuid));
}

// Accepting in the bubble switches the list on.
TEST_F(CookieListOptInPromptTest, AcceptingTheOfferSwitchesTheCookieListOn) {
  LoadCatalogWithCookieListOff();
  installer_ = std::make_unique<CookieListOptInPromptInstaller>();
  Browser* browser = OpenWindow();
  ShieldsPanelBubbleManager* bubble = BubbleOf(browser);
  ASSERT_TRUE(bubble && bubble->contents());
  content::WebContents* offer = bubble->contents();
  EXPECT_TRUE(base::test::RunUntil([&] {
    return Eval(offer, "String(document.body.getAttribute('data-state'))") == "ready";
  }));
  Eval(offer, "document.getElementById('enable').dispatchEvent(new Event('click')); 'ok'");
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return Lists()->IsFilterListEnabled(talvex_shields::kCookieListUuid); }));
}

// What keeps the offer back: a list already on, a catalogue that does not
// name it yet (the controller waits and offers once it does), an inactive
// window (offered when it becomes active).
TEST_F(CookieListOptInPromptTest, TheOfferWaitsForItsListAndAnActiveWindowAndIsNotMadeWhenOn) {
  // 1. The list is on: nothing to offer, and no window gets a controller.
  Lists()->OnFilterListCatalogLoaded(std::string(R"([{"uuid": ")") +
                                     talvex_shields::kCookieListUuid + kPromptCatalog);
  Lists()->EnableFilterList(talvex_shields::kCookieListUuid, true);
  installer_ = std::make_unique<CookieListOptInPromptInstaller>();
  Browser* on = OpenWindow();
  EXPECT_FALSE(ShouldShowCookieListOptIn());
  EXPECT_FALSE(CookieListOptInPromptController::FromBrowser(on));
  EXPECT_FALSE(OfferShown());

  // 2. Off, but the catalogue (say, an older one) does not name it: the
  // window keeps waiting, nothing is marked.
  Lists()->EnableFilterList(talvex_shields::kCookieListUuid, false);
  Lists()->OnFilterListCatalogLoaded("[]");
  Browser* waiting = OpenWindow();
  ASSERT_TRUE(CookieListOptInPromptController::FromBrowser(waiting));
  EXPECT_FALSE(BubbleOf(waiting));
  EXPECT_FALSE(OfferShown());

  // 3. The catalogue names it now, but the window is in the background.
  LoadCatalogWithCookieListOff();
  waiting->window()->GetWidget()->Deactivate();
  Reload(waiting);
  EXPECT_FALSE(BubbleOf(waiting));
  EXPECT_FALSE(OfferShown());

  // 4. Active again: its next load offers it.
  waiting->window()->GetWidget()->Activate();
  Reload(waiting);
  ASSERT_TRUE(BubbleOf(waiting));
  EXPECT_TRUE(BubbleOf(waiting)->bubble_widget());
  EXPECT_TRUE(OfferShown());
}

// While the start-up restores the profile's tabs, the active tab's load
// does not offer the list: the offer waits for the end of the restore and
// is then made at once, without another change of the tab.
TEST_F(CookieListOptInPromptTest, TheOfferWaitsForTheEndOfTheProfilesRestore) {
  LoadCatalogWithCookieListOff();
  installer_ = std::make_unique<CookieListOptInPromptInstaller>();
  int restores_ended = 0;
  int tabs_restored = -1;
  base::CallbackListSubscription restored = SessionRestore::RegisterOnSessionRestoredCallback(
      base::BindLambdaForTesting([&](Profile* profile, int tabs) {
        EXPECT_EQ(profile, profile_.get());
        ++restores_ended;
        tabs_restored = tabs;
      }));

  // The restore opens the active tab and a background one that never
  // finishes loading.
  SessionRestore::OnWillRestoreTabs(profile_.get());
  EXPECT_TRUE(SessionRestore::IsRestoring(profile_.get()));
  Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
  browser->window()->Show();
  const GURL url = server_.GetURL("site.test", "/");
  content::WebContents* tab = browser->AddTabAt(url, -1, true);
  content::WebContents* hung = browser->AddTabAt(server_.GetURL("site.test", "/hung"), -1, false);
  SessionRestore::OnTabsRestored(profile_.get(), {tab, hung});
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(SessionRestore::IsRestoring(profile_.get()));
  ASSERT_TRUE(CookieListOptInPromptController::FromBrowser(browser));
  EXPECT_FALSE(BubbleOf(browser));
  EXPECT_FALSE(OfferShown());
  // Another load of the active tab while the restore goes on: still waiting.
  Reload(browser);
  EXPECT_FALSE(BubbleOf(browser));

  // The last restored tab goes: the restore is over, and the offer is made.
  browser->tab_strip_model()->CloseWebContentsAt(browser->tab_strip_model()->GetIndexOfWebContents(hung),
                                                 TabStripModel::CLOSE_NONE);
  ASSERT_TRUE(base::test::RunUntil([&] { return restores_ended == 1; }));
  EXPECT_EQ(2, tabs_restored);
  EXPECT_FALSE(SessionRestore::IsRestoring(profile_.get()));
  ASSERT_TRUE(BubbleOf(browser));
  EXPECT_TRUE(BubbleOf(browser)->bubble_widget());
  EXPECT_TRUE(OfferShown());
  EXPECT_EQ(1u, browser->tab_strip_model()->count());
}

// The browser's start-up window is such a restore: it ends once the tab the
// start-up opened has loaded, and the window then offers the list.
TEST_F(CookieListOptInPromptTest, TheStartupWindowIsARestoreThatEndsWhenItsTabsHaveLoaded) {
  LoadCatalogWithCookieListOff();
  installer_ = std::make_unique<CookieListOptInPromptInstaller>();
  int tabs_restored = -1;
  base::CallbackListSubscription restored = SessionRestore::RegisterOnSessionRestoredCallback(
      base::BindLambdaForTesting([&](Profile*, int tabs) { tabs_restored = tabs; }));
  Browser* browser = durezevi::OpenStartupBrowser(profile_.get());
  ASSERT_TRUE(browser);
  ASSERT_TRUE(base::test::RunUntil([&] { return tabs_restored >= 0; }));
  EXPECT_EQ(browser->tab_strip_model()->count(), tabs_restored);
  EXPECT_FALSE(SessionRestore::IsRestoring(profile_.get()));
  // Its tab's next load offers the list.
  browser->tab_strip_model()->GetActiveWebContents()->GetController().LoadURL(
      server_.GetURL("site.test", "/"));
  ASSERT_TRUE(base::test::RunUntil([&] { return BubbleOf(browser) != nullptr; }));
  EXPECT_TRUE(OfferShown());
}

}  // namespace
}  // namespace zelko
