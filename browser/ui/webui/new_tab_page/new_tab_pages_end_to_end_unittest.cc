// The new tab pages and the product pages' interface guards, end to end:
// pages opened in real tabs of product windows, their script run by real
// renderers with the product's renderer client, asking the browser over the
// frame's interfaces as they do in the running browser.
#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/talvex_content_browser_client.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/keyboard_shortcuts/commands.mojom.h"
#include "browser/ui/webui/new_tab_page/new_tab_page.mojom.h"
#include "browser/ui/webui/new_tab_page/new_tab_page_ui.h"
#include "browser/ui/webui/new_tab_page/private_new_tab.mojom.h"
#include "browser/ui/webui/shields/ad_block_settings_ui.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_drm/talvex_drm.mojom.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace zelko {
namespace {

// Runs the browser and its renderers in one process, over a profile kept in the test process's
// user data directory and a loopback server. Tests open pages with OpenTab, then read them with
// StateOf and TextOf or ask for interfaces on the tab's main frame. The constructor and destructor
// hold the order that the global registrations need.
class NewTabPagesEndToEndTest : public testing::Test {
 protected:
  NewTabPagesEndToEndTest() {
    // The cookie-list page's handlers exist only with the offer switched on.
    features_.InitAndEnableFeature(zelko_shields::features::kZelkoAdblockCookieListOptIn);
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    // The factory is given the address of `renderer_client_`, a member, which is why the
    // destructor replaces it with an empty one before the members go.
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    // Any path gets this same small page; the tests need only a page that is not the product's
    // own.
    server_.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest&) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("text/html");
      response->set_content("<html><body><p>news</p></body></html>");
      // The conversion is spelled out so that the lambda's return type is the base response the
      // handler signature asks for.
      return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
    }));
    EXPECT_TRUE(server_.Start());
    profile_ = ProfileImpl::Create(process_.user_data_dir().Append("Default"),
                                   Profile::Kind::kRegular);
    // The profile's keyed services are built here, after the factories were registered above and
    // before any window uses the profile.
    BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(profile_.get());
    // Lets the web pages load under a host name of their own while the connection still goes to
    // the loopback server.
    profile_->GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
  }

  ~NewTabPagesEndToEndTest() override {
    // Windows go first because they use the profile. Running the loop between the steps lets the
    // tasks each one posts finish while what they refer to still exists.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    profile_.reset();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
  }

  // A window of `profile` whose one tab shows `url`, loaded.
  content::WebContents* OpenTab(Profile* profile, const GURL& url) {
    Browser* browser = Browser::Create(Browser::CreateParams(profile, true));
    content::WebContents* tab = browser->AddTabAt(url, -1, true);
    // Both conditions are needed: a tab whose load has not begun is also not loading, and only the
    // committed address tells the two apart.
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
    return tab;
  }

  // The page's `data-state` once its script settles (it asks the browser
  // first).
  static std::string StateOf(content::WebContents* tab) {
    std::string state;
    for (int i = 0; i < 100; ++i) {
      base::Value value = RunScriptInPage(tab, "document.body.getAttribute('data-state')");
      state = value.is_string() ? value.GetString() : "<none>";
      if (state != "starting") {
        break;
      }
      base::RunLoop().RunUntilIdle();
    }
    return state;
  }
  static std::string TextOf(content::WebContents* tab, const std::string& id) {
    // `id` is pasted into a quoted script string, so it must hold no quote or backslash.
    base::Value value =
        RunScriptInPage(tab, "document.getElementById('" + id + "').textContent");
    return value.is_string() ? value.GetString() : "<none>";
  }

  // Declared first and so destroyed last: the members below may still need its task queue as they
  // go. `process_` likewise stands before `profile_`, whose directory it provides.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::test::ScopedFeatureList features_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<ProfileImpl> profile_;
};

TEST_F(NewTabPagesEndToEndTest, TheNewTabPageShowsTheProfilesTotalsThroughItsBrokeredFactory) {
  // Stored before the page opens, so that its first request finds them. The bandwidth total is
  // left unset and reads as 0, hence "0 KB" below.
  profile_->GetPrefs()->SetUint64(kAdsBlockedStatPref, 7);
  profile_->GetPrefs()->SetUint64(kHttpsUpgradesStatPref, 3);
  content::WebContents* tab = OpenTab(profile_.get(), GURL(talvex_new_tab::kNewTabPageUrl));
  ASSERT_TRUE(tab->GetWebUI());
  EXPECT_TRUE(tab->GetWebUI()->GetController()->GetAs<talvex_new_tab::NewTabPageUI>());
  // The page's script asked its factory for a handler and drew the answer.
  ASSERT_EQ("ready", StateOf(tab));
  EXPECT_EQ("7", TextOf(tab, "ads-blocked"));
  EXPECT_EQ("3", TextOf(tab, "https-upgrades"));
  EXPECT_EQ("0 KB", TextOf(tab, "bandwidth-saved"));
  // Its texts are the host's table's.
  EXPECT_NE("", TextOf(tab, "ads-blocked-label"));

  // The factory is the brokers', not a binder of the frame: a web page
  // asking for it gets nothing and keeps its renderer.
  content::WebContents* web = OpenTab(profile_.get(), server_.GetURL("site.test", "/"));
  // Taken before the request, so that the last check looks at the very renderer that asked.
  content::RenderProcessHost* process =
      content::RenderProcessHost::FromID(web->GetPrimaryMainFrame()->GetProcessId());
  mojo::Remote<talvex_new_tab_page::mojom::PageHandlerFactory> factory;
  web->GetPrimaryMainFrame()->GetInterface(talvex_new_tab_page::mojom::PageHandlerFactory::Name_,
                                           factory.BindNewPipeAndPassReceiver().PassPipe());
  // The remote learns that its far end was closed only when the loop runs; until then it would
  // still report itself connected.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(factory.is_connected());
  EXPECT_TRUE(process->IsInitialized());
}

TEST_F(NewTabPagesEndToEndTest, APrivateWindowsNoticeOnceDismissedStaysDismissedForTheProfile) {
  // `true` creates the off-the-record profile if there is none yet.
  Profile* incognito = profile_->GetPrimaryOTRProfile(true);
  content::WebContents* tab = OpenTab(incognito, GURL(talvex_new_tab::kNewTabPageUrl));
  ASSERT_TRUE(tab->GetWebUI());
  EXPECT_TRUE(tab->GetWebUI()->GetController()->GetAs<talvex_new_tab::PrivateNewTabUI>());
  EXPECT_FALSE(tab->GetWebUI()->GetController()->GetAs<talvex_new_tab::NewTabPageUI>());
  ASSERT_EQ("ready", StateOf(tab));
  // Read from the regular profile, since the private page's handler keeps the answer there. It
  // also shows that the later change comes from the click.
  EXPECT_FALSE(profile_->GetPrefs()->GetBoolean(talvex_new_tab::kPrivateDisclaimerDismissedPref));

  RunScriptInPage(tab, "document.getElementById('dismiss').click()");
  // The click only sends a message to the handler, so the preference changes some time after the
  // script has returned.
  EXPECT_TRUE(base::test::RunUntil([&] {
    return profile_->GetPrefs()->GetBoolean(talvex_new_tab::kPrivateDisclaimerDismissedPref);
  }));

  // A later private tab opens with the notice gone.
  content::WebContents* later = OpenTab(incognito, GURL(talvex_new_tab::kNewTabPageUrl));
  // This tab has a controller and handler of its own, so what it shares with the first is the
  // stored preference. Its script settles on "dismissed" where the first tab's settled on "ready".
  EXPECT_EQ("dismissed", StateOf(later));
}

// Each product page's handlers go to that page only: a web page's renderer
// that asks for one is ended as misbehaving.
TEST_F(NewTabPagesEndToEndTest, AWebPageAskingForAnyProductPagesHandlersHasItsRendererEnded) {
  // The regular new tab page's factory is not in this list: asking for that one leaves the
  // renderer running, as the first test shows.
  const char* const kNames[] = {
      zelko_wallet::mojom::PageHandlerFactory::Name_,
      zelko_wallet::mojom::PanelHandlerFactory::Name_,
      talvex_private_new_tab::mojom::PageHandler::Name_,
      zelko_shields::mojom::PanelHandlerFactory::Name_,
      zelko_shields::mojom::CookieListOptInPageHandlerFactory::Name_,
      commands::mojom::CommandsService::Name_,
  };
  for (const char* name : kNames) {
    // Each name needs a fresh tab, because the previous round ended the renderer of the last one.
    content::WebContents* web = OpenTab(profile_.get(), server_.GetURL("site.test", "/"));
    content::RenderProcessHost* process =
        content::RenderProcessHost::FromID(web->GetPrimaryMainFrame()->GetProcessId());
    ASSERT_TRUE(process && process->IsInitialized()) << name;
    // The other end stays open in `pipe` until the round is over, so the request is judged by its
    // name and not by a closed peer.
    mojo::MessagePipe pipe;
    web->GetPrimaryMainFrame()->GetInterface(name, std::move(pipe.handle0));
    EXPECT_TRUE(base::test::RunUntil([&] { return !process->IsInitialized(); })) << name;
  }
}

// The settings page edits the shortcuts; another internal page may not.
TEST_F(NewTabPagesEndToEndTest, OnlyTheSettingsPageGetsTheShortcutsService) {
  content::WebContents* settings =
      OpenTab(profile_.get(), GURL(AdBlockSettingsWebUI::kSettingsPageUrl));
  ASSERT_TRUE(settings->GetWebUI());
  mojo::Remote<commands::mojom::CommandsService> service;
  settings->GetPrimaryMainFrame()->GetInterface(commands::mojom::CommandsService::Name_,
                                                service.BindNewPipeAndPassReceiver().PassPipe());
  base::RunLoop loop;
  std::string key;
  // The call can be made at once, as messages wait in the pipe until the far end is bound. Its
  // reply is the proof of binding: had the request been refused, the callback would not run and
  // the loop would not be quit here.
  service->KeyNameForCode("Numpad0", base::BindOnce(
                                      [](std::string* out, base::OnceClosure done,
                                         const std::string& name) {
                                        *out = name;
                                        std::move(done).Run();
                                      },
                                      &key, loop.QuitClosure()));
  loop.Run();
  // The key code "Numpad0" comes back under its display name, "Num0".
  EXPECT_EQ("Num0", key);

  // This page has a web UI as well, so having one is not enough to get the service.
  content::WebContents* adblock = OpenTab(profile_.get(), GURL("redoze://adblock-internals/"));
  ASSERT_TRUE(adblock->GetWebUI());
  content::RenderProcessHost* process =
      content::RenderProcessHost::FromID(adblock->GetPrimaryMainFrame()->GetProcessId());
  mojo::MessagePipe pipe;
  adblock->GetPrimaryMainFrame()->GetInterface(commands::mojom::CommandsService::Name_,
                                               std::move(pipe.handle0));
  EXPECT_TRUE(base::test::RunUntil([&] { return !process->IsInitialized(); }));
}

// The older DRM name is always closed; the product's DRM interface binds.
TEST_F(NewTabPagesEndToEndTest, TheOldDrmInterfaceIsClosedAndTheProductsIsBound) {
  content::WebContents* web = OpenTab(profile_.get(), server_.GetURL("site.test", "/"));
  // The remote has the current interface's type only to obtain a pipe. The name passed to
  // GetInterface decides what is asked for, and no message is sent on either pipe.
  mojo::Remote<talvex_drm::mojom::TalvexDRM> old_drm;
  web->GetPrimaryMainFrame()->GetInterface("talvex.mojom.ZelkoDRM",
                                           old_drm.BindNewPipeAndPassReceiver().PassPipe());
  mojo::Remote<talvex_drm::mojom::TalvexDRM> drm;
  web->GetPrimaryMainFrame()->GetInterface(talvex_drm::mojom::TalvexDRM::Name_,
                                           drm.BindNewPipeAndPassReceiver().PassPipe());
  // Gives a refusal time to arrive; without it the old remote would still look connected.
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(old_drm.is_connected());
  EXPECT_TRUE(drm.is_connected());
}

// Safe browsing's interfaces belong to the renderer as a whole: its
// process serves them (none is a frame's own binder), once the client holds
// the safe-browsing service; a renderer launched before gets none.
TEST_F(NewTabPagesEndToEndTest, SafeBrowsingsInterfacesAreExposedToTheRendererProcess) {
  const char* const kNames[] = {"talvex_safe_browsing.mojom.SafeBrowsing",
                                "talvex_safe_browsing.mojom.ExtensionWebRequestReporter"};
  // Tells only whether the process accepts the name. The near end of the pipe closes when the
  // lambda returns, so no call could follow.
  auto exposed = [](content::WebContents* tab, const char* name) {
    content::RenderProcessHost* process =
        content::RenderProcessHost::FromID(tab->GetPrimaryMainFrame()->GetProcessId());
    mojo::MessagePipe pipe;
    return process && process->BindHostReceiver(name, std::move(pipe.handle0));
  };
  // Opened while the client has no safe-browsing service yet, so this renderer stands for those
  // launched too early.
  content::WebContents* before = OpenTab(profile_.get(), server_.GetURL("site.test", "/"));
  for (const char* name : kNames) {
    EXPECT_FALSE(exposed(before, name)) << name;
  }

  std::unique_ptr<TalvexSafeBrowsingPart> part = process_.client().CreateSafeBrowsingPart();
  // The service must be in place before the next tab opens, as a renderer gets the interfaces only
  // if it is launched afterwards.
  part->PostCreateThreads();
  ASSERT_TRUE(process_.client().safe_browsing_service());
  content::WebContents* after = OpenTab(profile_.get(), server_.GetURL("site.test", "/"));
  for (const char* name : kNames) {
    EXPECT_TRUE(exposed(after, name)) << name;
  }
  // A made-up name under the same prefix is refused, so the acceptances above are not given to
  // whatever is asked.
  EXPECT_FALSE(exposed(after, "talvex_safe_browsing.mojom.NoSuchThing"));
  // Lets the bindings just accepted run their course before the part is shut down, which happens
  // while the profile and its windows still exist.
  base::RunLoop().RunUntilIdle();
  part->PostMainMessageLoopRun();
}

}  // namespace
}  // namespace zelko
