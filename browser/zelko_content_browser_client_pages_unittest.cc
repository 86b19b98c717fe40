// What pages get from the browser: the windows they open, the schemes they
// hand to other programs, the sign-in permission gate, the preferences
// their documents are set up with and the site they count as, end to end:
// the product's browser-process
// object and content browser client, a profile with its content settings
// and permission manager, a real window with its tab strip, renderers on
// their own threads, and pages on the loopback server.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/run_until.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/test/simulate_user_input.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/pref_service.h"
#include "components/request_otr/browser/request_otr_features.h"
#include "components/request_otr/browser/request_otr_tab_storage.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "browser/zelko_features.h"
#include "extensions/common/extension.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/durezevi_content_browser_client.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "ui/native_theme/native_theme.h"
#include "components/talvex_shields/content/browser/rozido_sign_in_throttle.h"
#include "content/public/browser/new_window_request.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/resource_type.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/external_protocol/external_protocol_handler.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "services/network/public/cpp/resource_request.h"
#include "ui/views/widget/widget.h"

namespace {

// The sign-in provider's authorization endpoint, as a site's sign-in
// button opens it.
constexpr char kSignInUrl[] =
    "https://accounts.rozido.com/o/oauth2/auth/x?client_id=1&redirect_uri=storagerelay://site";

// Waits for the end of a navigation to a URL.
class NavigationWaiter : public content::WebContentsObserver {
 public:
  NavigationWaiter(content::WebContents* tab, const GURL& url)
      : content::WebContentsObserver(tab), url_(url) {}
  void DidStartNavigation(content::NavigationHandle* handle) override {
    started_ |= handle->GetURL() == url_;
  }
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    if (handle->GetURL() == url_) {
      finished_ = true;
      committed_ = handle->HasCommitted();
    }
  }
  bool started() const { return started_; }
  bool finished() const { return finished_; }
  bool committed() const { return committed_; }

 private:
  const GURL url_;
  bool started_ = false;
  bool finished_ = false;
  bool committed_ = false;
};

class PageWindowsTest : public testing::Test {
 protected:
  PageWindowsTest() {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile_ = TestingProfile::Builder().Build();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestMonitor(
        base::BindRepeating(&PageWindowsTest::Monitor, base::Unretained(this)));
    server_.RegisterRequestHandler(base::BindRepeating(&PageWindowsTest::Serve));
    EXPECT_TRUE(server_.Start());
    for (const char* host :
         {"site.test", "other.test", "accounts.rozido.com", "strict.test", "app.test", "mail.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
    browser_->window()->Show();
  }

  ~PageWindowsTest() override {
    // The monitor writes the request lists declared after the server.
    server_.ShutdownAndWaitUntilComplete();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    views::Widget::SetColorMixerHook(nullptr);
    task_environment_.RunUntilIdle();
  }

  void Monitor(const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> lock(requests_lock_);
    auto referer = request.headers.find("Referer");
    requests_.push_back({request.relative_url,
                         referer == request.headers.end() ? "" : referer->second});
    headers_[request.relative_url] = request.headers;
  }
  // A request header the server saw for `path` ("<none>" when missing).
  std::string HeaderOf(const std::string& path, const std::string& name) {
    std::lock_guard<std::mutex> lock(requests_lock_);
    auto request = headers_.find(path);
    if (request == headers_.end()) {
      return "<no request>";
    }
    auto header = request->second.find(name);
    return header == request->second.end() ? "<none>" : header->second;
  }
  // The Referer the server saw for `path` ("<none>" when never asked for).
  std::string RefererOf(const std::string& path) {
    std::lock_guard<std::mutex> lock(requests_lock_);
    for (const auto& [seen_path, referer] : requests_) {
      if (seen_path == path) {
        return referer;
      }
    }
    return "<none>";
  }
  int TimesRequested(const std::string& path) {
    std::lock_guard<std::mutex> lock(requests_lock_);
    int times = 0;
    for (const auto& [seen_path, referer] : requests_) {
      times += seen_path == path;
    }
    return times;
  }

  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    if (request.relative_url.starts_with("/hints")) {
      response->AddCustomHeader("Accept-CH", "Sec-CH-UA-Full-Version-List, Sec-CH-UA-Full-Version");
    }
    response->set_content_type("text/html");
    response->set_content("<html><body>" + request.relative_url + "</body></html>");
    return response;
  }

  GURL SiteUrl(const std::string& path) const { return server_.GetURL("site.test", path); }
  HostContentSettingsMap* map() {
    return HostContentSettingsMapFactory::GetForProfile(profile_.get());
  }
  void AllowPopUps(const GURL& site) {
    map()->SetContentSettingDefaultScope(site, GURL(), ContentSettingsType::POPUPS,
                                         CONTENT_SETTING_ALLOW);
  }
  TabStripModel* tabs() { return browser_->tab_strip_model(); }

  // Installs and enables the web application "Mail" of `app_id` in the
  // profile, owning the pages under `urls`; null when it could not be made.
  scoped_refptr<const extensions::Extension> InstallWebApplication(
      const char* app_id, base::Value::List urls, base::Value::Dict launch = {}) {
    base::Value::Dict app;
    app.Set("urls", std::move(urls));
    if (!launch.empty()) {
      app.Set("launch", std::move(launch));
    }
    base::Value::Dict manifest;
    manifest.Set("name", "Mail");
    manifest.Set("app", std::move(app));
    std::string error;
    scoped_refptr<const extensions::Extension> extension = extensions::Extension::Create(
        app_id, extensions::Extension::Location::kInternal, std::move(manifest), &error);
    EXPECT_TRUE(extension) << error;
    if (extension) {
      registry()->AddExtension(extension);
      registry()->AddEnabled(app_id);
    }
    return extension;
  }
  extensions::ExtensionRegistry* registry() {
    return extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get());
  }

  // A tab of the window showing `url`, once its page has loaded.
  content::WebContents* OpenPage(const GURL& url) {
    content::WebContents* tab = browser_->AddTabAt(url, -1, /*foreground=*/true);
    EXPECT_TRUE(base::test::RunUntil([&] {
      return tab->IsDocumentOnLoadCompletedInPrimaryMainFrame() &&
             tab->GetLastCommittedURL() == url;
    }));
    return tab;
  }
  // The tab of any window that shows (or loads) `url`; null when none.
  content::WebContents* FindTab(const GURL& url) {
    for (Browser* browser : BrowserList::GetInstance()->browsers()) {
      for (int i = 0; i < browser->tab_strip_model()->count(); ++i) {
        content::WebContents* tab = browser->tab_strip_model()->GetWebContentsAt(i);
        if (tab->GetLastCommittedURL() == url || tab->GetVisibleURL() == url) {
          return tab;
        }
      }
    }
    return nullptr;
  }

  base::Value RunInPage(content::WebContents* tab, const std::string& script) {
    return RunScriptInPage(tab, script);
  }
  // What window.open() gave the page: "null" or "window".
  std::string OpenFromPage(content::WebContents* tab, const std::string& args) {
    base::Value answer =
        RunInPage(tab, "open(" + args + ") === null ? 'null' : 'window'");
    return answer.is_string() ? answer.GetString() : answer.DebugString();
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  std::mutex requests_lock_;
  std::vector<std::pair<std::string, std::string>> requests_;
  std::map<std::string, net::test_server::HttpRequest::HeaderMap> headers_;
  Browser* browser_ = nullptr;
};

TEST_F(PageWindowsTest, WindowOpenOpensATabBesideItsOpenerThatLoadsTheTarget) {
  AllowPopUps(SiteUrl("/"));
  content::WebContents* opener = OpenPage(SiteUrl("/page"));
  const int opener_index = tabs()->GetIndexOfWebContents(opener);

  EXPECT_EQ(OpenFromPage(opener, "'/opened?1'"), "window");
  ASSERT_TRUE(base::test::RunUntil([&] { return FindTab(SiteUrl("/opened?1")) != nullptr; }));
  content::WebContents* opened = FindTab(SiteUrl("/opened?1"));
  // Right of its opener, in front, with the product's helpers, loading
  // the target with the opener's document as its referrer.
  EXPECT_EQ(tabs()->GetIndexOfWebContents(opened), opener_index + 1);
  EXPECT_EQ(tabs()->GetActiveWebContents(), opened);
  EXPECT_EQ(opened->GetOpener(), opener);
  EXPECT_NE(ZelkoShieldsTabHelper::FromWebContents(opened), nullptr);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return opened->GetLastCommittedURL() == SiteUrl("/opened?1"); }));
  EXPECT_EQ(RefererOf("/opened?1"), SiteUrl("/page").spec());
  // The document reads the referrer its load sent; a typed page has none.
  EXPECT_EQ(RunInPage(opened, "document.referrer"), base::Value(SiteUrl("/page").spec()));
  EXPECT_EQ(RunInPage(opener, "document.referrer"), base::Value(""));

  // "noopener": the page gets no window, the tab has no opener.
  EXPECT_EQ(OpenFromPage(opener, "'/opened?2', '', 'noopener'"), "null");
  ASSERT_TRUE(base::test::RunUntil([&] { return FindTab(SiteUrl("/opened?2")) != nullptr; }));
  EXPECT_EQ(FindTab(SiteUrl("/opened?2"))->GetOpener(), nullptr);
  EXPECT_TRUE(FindTab(SiteUrl("/opened?2"))->WasOpenedByPage());

  // "noreferrer": no referrer either.
  EXPECT_EQ(OpenFromPage(opener, "'/opened?3', '', 'noreferrer'"), "null");
  ASSERT_TRUE(base::test::RunUntil([&] { return TimesRequested("/opened?3") == 1; }));
  EXPECT_EQ(RefererOf("/opened?3"), "");
  ASSERT_TRUE(base::test::RunUntil([&] { return FindTab(SiteUrl("/opened?3")) != nullptr; }));
  content::WebContents* unreferred = FindTab(SiteUrl("/opened?3"));
  ASSERT_TRUE(base::test::RunUntil([&] {
    return unreferred->IsDocumentOnLoadCompletedInPrimaryMainFrame() &&
           unreferred->GetLastCommittedURL() == SiteUrl("/opened?3");
  }));
  EXPECT_EQ(RunInPage(unreferred, "document.referrer"), base::Value(""));

  // A size asks for a window of its own: a pop-up window.
  EXPECT_EQ(OpenFromPage(opener, "'/opened?4', 'w', 'width=300,height=200'"), "window");
  ASSERT_TRUE(base::test::RunUntil([&] { return FindTab(SiteUrl("/opened?4")) != nullptr; }));
  Browser* popup = nullptr;
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(FindTab(SiteUrl("/opened?4"))) !=
        TabStripModel::kNoTab) {
      popup = browser;
    }
  }
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->type(), Browser::TYPE_POPUP);
  EXPECT_NE(popup, browser_);

  // A blank window opens empty; a script URL, the browser's own pages or
  // a local file open nothing from a web page.
  const int count = tabs()->count();
  EXPECT_EQ(OpenFromPage(opener, ""), "window");
  EXPECT_EQ(tabs()->count(), count + 1);
  for (const char* refused : {"'javascript:1'", "'redoze://settings/'",
                              "'redoze-extension://abcdefghijklmnopabcdefghijklmnop/a.html'",
                              "'file:///etc/passwd'"}) {
    EXPECT_EQ(OpenFromPage(opener, refused), "null") << refused;
  }
  EXPECT_EQ(tabs()->count(), count + 1);
  // Nor may the page navigate itself there.
  NavigationWaiter to_settings(opener, GURL("redoze://settings/"));
  RunInPage(opener, "location.assign('redoze://settings/'); 'sent'");
  RunInPage(opener, "location.assign('/after'); 'sent'");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return opener->GetLastCommittedURL() == SiteUrl("/after"); }));
  EXPECT_FALSE(to_settings.started());
}

TEST_F(PageWindowsTest, APopUpWithoutTheSitesPermissionIsBlocked) {
  content::WebContents* opener = OpenPage(SiteUrl("/page"));
  // Pop-ups are allowed for another site only.
  AllowPopUps(server_.GetURL("other.test", "/"));
  EXPECT_EQ(OpenFromPage(opener, "'/opened'"), "null");
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(tabs()->count(), 1);
  EXPECT_EQ(TimesRequested("/opened"), 0);
}

// Records whether each navigation of a tab counted as the user's act.
class NavigationGestureRecorder : public content::WebContentsObserver {
 public:
  explicit NavigationGestureRecorder(content::WebContents* tab)
      : content::WebContentsObserver(tab) {}
  void DidStartNavigation(content::NavigationHandle* handle) override {
    gestures[handle->GetURL()] = handle->HasUserGesture();
  }
  std::map<GURL, bool> gestures;
};

// A renderer's word that its page acts for the user counts only after the
// browser delivered the user's input to it: at the pop-up blocker, for the
// navigation's own record and for a scheme handed to another program.
TEST_F(PageWindowsTest, APageActsForTheUserOnlyAfterInputTheBrowserDelivered) {
  content::WebContents* opener = OpenPage(SiteUrl("/page"));
  content::RenderFrameHost* frame = opener->GetPrimaryMainFrame();
  NavigationGestureRecorder navigations(opener);
  // The renderer's message as a compromised renderer would send it.
  auto forged_window = [&](const std::string& path) {
    auto params = content::mojom::CreateNewWindowParams::New();
    params->target_url = SiteUrl(path).spec();
    params->user_gesture = true;
    base::test::TestFuture<content::mojom::CreateNewWindowReplyPtr> reply;
    frame->CreateNewWindow(std::move(params), reply.GetCallback());
    return reply.Take()->status;
  };
  auto last_launch = [&]() -> const ExternalProtocolHandler::Launch* {
    auto* launches = ExternalProtocolHandler::TabLaunches::FromWebContents(opener);
    return launches && !launches->launches().empty() ? &launches->launches().back() : nullptr;
  };
  auto launched = [&](const char* url) {
    return base::test::RunUntil([&] { return last_launch() && last_launch()->url == GURL(url); });
  };

  // 1. No input: the site has no pop-up permission, and the renderer's
  // claim is not believed at any gate.
  EXPECT_EQ(OpenFromPage(opener, "'/opened?1'"), "null");
  EXPECT_EQ(forged_window("/opened?2"), content::mojom::CreateNewWindowStatus::kBlocked);
  frame->BeginNavigation("mailto:forged@site.test", false, /*user_gesture=*/true);
  ASSERT_TRUE(launched("mailto:forged@site.test"));
  EXPECT_FALSE(last_launch()->has_user_gesture);
  frame->BeginNavigation(SiteUrl("/forged").spec(), false, /*user_gesture=*/true);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return opener->GetLastCommittedURL() == SiteUrl("/forged"); }));
  EXPECT_FALSE(navigations.gestures.at(SiteUrl("/forged")));
  frame = opener->GetPrimaryMainFrame();

  // 2. The user clicks: one window opens, the next is blocked again.
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return opener->IsDocumentOnLoadCompletedInPrimaryMainFrame(); }));
  ClickInPage(opener);
  EXPECT_EQ(OpenFromPage(opener, "'/opened?3'"), "window");
  ASSERT_TRUE(base::test::RunUntil([&] { return FindTab(SiteUrl("/opened?3")) != nullptr; }));
  EXPECT_EQ(OpenFromPage(opener, "'/opened?4'"), "null");
  EXPECT_EQ(forged_window("/opened?5"), content::mojom::CreateNewWindowStatus::kBlocked);
  EXPECT_EQ(TimesRequested("/opened?1") + TimesRequested("/opened?2") +
                TimesRequested("/opened?4") + TimesRequested("/opened?5"),
            0);

  // 3. After a click the page's hand-off of a scheme and its navigation are
  // the user's.
  ClickInPage(opener);
  RunInPage(opener, "location.assign('mailto:clicked@site.test'); 'sent'");
  ASSERT_TRUE(launched("mailto:clicked@site.test"));
  EXPECT_TRUE(last_launch()->has_user_gesture);
  RunInPage(opener, "location.assign('/clicked'); 'sent'");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return opener->GetLastCommittedURL() == SiteUrl("/clicked"); }));
  EXPECT_TRUE(navigations.gestures.at(SiteUrl("/clicked")));
}

TEST_F(PageWindowsTest, AnOffTheRecordRequestTabsWindowHasNoWayBackToItsOpener) {
  base::test::ScopedFeatureList feature(request_otr::features::kZelkoRequestOTRTab);
  content::WebContents* opener = OpenPage(SiteUrl("/page"));
  request_otr::RequestOTRTabStorage::GetOrCreate(opener)->requested_otr = true;

  // Refused by the pop-up blocker: still without script access.
  content::NewWindowRequest request;
  request.opener_url = request.opener_top_level_url = SiteUrl("/page");
  request.target_url = SiteUrl("/opened");
  bool no_javascript_access = false;
  EXPECT_FALSE(process_.client().CanCreateWindow(opener->GetPrimaryMainFrame(), request,
                                                 &no_javascript_access));
  EXPECT_TRUE(no_javascript_access);

  // Allowed: the new tab opens without an opener.
  AllowPopUps(SiteUrl("/"));
  EXPECT_EQ(OpenFromPage(opener, "'/opened'"), "window");
  ASSERT_TRUE(base::test::RunUntil([&] { return FindTab(SiteUrl("/opened")) != nullptr; }));
  EXPECT_EQ(FindTab(SiteUrl("/opened"))->GetOpener(), nullptr);
}

TEST_F(PageWindowsTest, SchemesTheBrowserDoesNotLoadGoToTheExternalProtocolHandler) {
  profile_->GetPrefs()->SetDict("protocol_handler.excluded_schemes",
                                base::Value::Dict().Set("tel", true));
  content::WebContents* tab = OpenPage(SiteUrl("/page"));
  struct Case {
    const char* url;
    ExternalProtocolHandler::BlockState state;
  };
  const Case kCases[] = {
      {"mailto:someone@site.test", ExternalProtocolHandler::BlockState::kDontBlock},
      {"zoommtg://meet.site.test/join", ExternalProtocolHandler::BlockState::kDontBlock},
      // Refused by the profile's preference.
      {"tel:+43123", ExternalProtocolHandler::BlockState::kBlock},
      // Never handed on.
      {"view-source:http://site.test/", ExternalProtocolHandler::BlockState::kBlock},
  };
  size_t expected = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(RunInPage(tab, std::string("location.assign('") + c.url + "'); 'sent'"),
              base::Value("sent"));
    ++expected;
    ASSERT_TRUE(base::test::RunUntil([&] {
      auto* launches = ExternalProtocolHandler::TabLaunches::FromWebContents(tab);
      return launches && launches->launches().size() == expected;
    }));
    const ExternalProtocolHandler::Launch& launch =
        ExternalProtocolHandler::TabLaunches::FromWebContents(tab)->launches().back();
    EXPECT_EQ(launch.url, GURL(c.url));
    EXPECT_EQ(launch.state, c.state);
    EXPECT_EQ(launch.initiating_origin, url::Origin::Create(SiteUrl("/")));
    // The page stays.
    EXPECT_EQ(tab->GetLastCommittedURL(), SiteUrl("/page"));
  }
  // A page's own navigation to a loaded scheme is no launch.
  RunInPage(tab, "location.href = '/next'; 'sent'");
  ASSERT_TRUE(base::test::RunUntil([&] { return tab->GetLastCommittedURL() == SiteUrl("/next"); }));
  EXPECT_EQ(ExternalProtocolHandler::TabLaunches::FromWebContents(tab)->launches().size(),
            expected);

  // A window opened on such a scheme hands it on from the new tab.
  AllowPopUps(SiteUrl("/"));
  EXPECT_EQ(OpenFromPage(tab, "'mailto:other@site.test'"), "window");
  ASSERT_TRUE(base::test::RunUntil([&] {
    for (int i = 0; i < tabs()->count(); ++i) {
      auto* launches =
          ExternalProtocolHandler::TabLaunches::FromWebContents(tabs()->GetWebContentsAt(i));
      if (tabs()->GetWebContentsAt(i) != tab && launches && launches->launches().size() == 1 &&
          launches->launches()[0].url == GURL("mailto:other@site.test")) {
        return true;
      }
    }
    return false;
  }));
}

// The pop-up check of a cross-site sign-in window, for each answer.
TEST_F(PageWindowsTest, ASignInPopUpWaitsForTheSitesSignInPermission) {
  base::test::ScopedFeatureList feature(zelko_shields::features::kZelkoRozidoSignInPermission);
  AllowPopUps(SiteUrl("/"));
  AllowPopUps(server_.GetURL("other.test", "/"));
  for (const bool grant : {true, false}) {
    SCOPED_TRACE(grant ? "granted" : "denied");
    const GURL page = grant ? SiteUrl("/page") : server_.GetURL("other.test", "/page");
    content::WebContents* opener = OpenPage(page);
    const int windows = tabs()->count();
    // Undecided: the window is refused and the user is asked.
    EXPECT_EQ(OpenFromPage(opener, std::string("'") + kSignInUrl + "'"), "null");
    auto* prompts = permissions::PermissionRequestManager::FromWebContents(opener);
    ASSERT_TRUE(prompts->IsRequestInProgress());
    EXPECT_EQ(tabs()->count(), windows);

    prompts->FinalizeCurrentRequest(grant);
    EXPECT_EQ(map()->GetContentSetting(page, page, ContentSettingsType::ZELKO_ROZIDO_SIGN_IN),
              grant ? CONTENT_SETTING_ALLOW : CONTENT_SETTING_BLOCK);
    if (grant) {
      // The opener's page reloads, and may open its window now.
      ASSERT_TRUE(base::test::RunUntil([&] { return TimesRequested("/page") == 2; }));
      ASSERT_TRUE(base::test::RunUntil(
          [&] { return opener->IsDocumentOnLoadCompletedInPrimaryMainFrame(); }));
      EXPECT_EQ(OpenFromPage(opener, std::string("'") + kSignInUrl + "'"), "window");
      EXPECT_EQ(tabs()->count(), windows + 1);
    } else {
      // Refused without asking again.
      EXPECT_EQ(OpenFromPage(opener, std::string("'") + kSignInUrl + "'"), "null");
      EXPECT_FALSE(prompts->IsRequestInProgress());
      EXPECT_EQ(tabs()->count(), windows);
    }
  }
}

TEST_F(PageWindowsTest, WithoutTheGateASignInPopUpOpensUnasked) {
  AllowPopUps(SiteUrl("/"));
  content::WebContents* opener = OpenPage(SiteUrl("/page"));
  EXPECT_EQ(OpenFromPage(opener, std::string("'") + kSignInUrl + "'"), "window");
  EXPECT_FALSE(permissions::PermissionRequestManager::FromWebContents(opener)
                   ->IsRequestInProgress());
}

// A page's own navigation to the sign-in endpoint is held until the user
// has answered; either answer lets it go on.
TEST_F(PageWindowsTest, ASignInNavigationIsHeldUntilTheUserAnswers) {
  base::test::ScopedFeatureList feature(zelko_shields::features::kZelkoRozidoSignInPermission);
  for (const bool grant : {true, false}) {
    SCOPED_TRACE(grant ? "granted" : "denied");
    content::WebContents* tab = OpenPage(grant ? SiteUrl("/page")
                                               : server_.GetURL("other.test", "/page"));
    NavigationWaiter navigation(tab, GURL(kSignInUrl));
    RunInPage(tab, std::string("location.assign('") + kSignInUrl + "'); 'sent'");
    auto* prompts = permissions::PermissionRequestManager::FromWebContents(tab);
    ASSERT_TRUE(base::test::RunUntil([&] { return prompts->IsRequestInProgress(); }));
    EXPECT_TRUE(navigation.started());
    // Held: nothing ends while the question is open.
    base::RunLoop().RunUntilIdle();
    EXPECT_FALSE(navigation.finished());

    prompts->FinalizeCurrentRequest(grant);
    // Nobody serves https here: the load goes on and fails.
    ASSERT_TRUE(base::test::RunUntil([&] { return navigation.finished(); }));
  }
}

TEST_F(PageWindowsTest, OnlyCrossSiteMainFrameSignInLoadsGetTheThrottle) {
  const auto getter = base::BindRepeating([]() -> content::WebContents* { return nullptr; });
  struct Case {
    const char* name;
    bool feature;
    content::ResourceType type;
    const char* url;
    const char* initiator;
    bool throttled;
  };
  const Case kCases[] = {
      {"cross-site main frame", true, content::ResourceType::kMainFrame, kSignInUrl,
       "https://site.test/", true},
      {"a hosted application's sign-in", true, content::ResourceType::kMainFrame,
       "https://app.firebaseapp.com/__/auth/handler?authType=signInViaRedirect",
       "https://site.test/", true},
      {"feature off", false, content::ResourceType::kMainFrame, kSignInUrl,
       "https://site.test/", false},
      {"sub-frame", true, content::ResourceType::kSubFrame, kSignInUrl, "https://site.test/",
       false},
      {"from the provider's own site", true, content::ResourceType::kMainFrame, kSignInUrl,
       "https://mail.rozido.com/", false},
      {"not a storage-relay flow", true, content::ResourceType::kMainFrame,
       "https://accounts.rozido.com/o/oauth2/auth/x?client_id=1", "https://site.test/", false},
      {"no initiator", true, content::ResourceType::kMainFrame, kSignInUrl, "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    base::test::ScopedFeatureList feature;
    if (c.feature) {
      feature.InitAndEnableFeature(zelko_shields::features::kZelkoRozidoSignInPermission);
    } else {
      feature.InitAndDisableFeature(zelko_shields::features::kZelkoRozidoSignInPermission);
    }
    network::ResourceRequest request;
    request.url = GURL(c.url);
    request.resource_type = static_cast<int>(c.type);
    if (*c.initiator) {
      request.request_initiator = url::Origin::Create(GURL(c.initiator));
    }
    EXPECT_EQ(talvex_shields::RozidoSignInPermissionThrottle::MaybeCreate(request, getter) !=
                  nullptr,
              c.throttled);
  }
}

// The colour scheme pages see: the system's, except where strict
// fingerprinting protection (with shields up) shows the light one.
TEST_F(PageWindowsTest, StrictFingerprintingProtectionShowsPagesTheLightScheme) {
  ui::NativeTheme* theme = ui::NativeTheme::GetInstanceForNativeUi();
  theme->set_use_dark_colors(true);
  const GURL strict = server_.GetURL("strict.test", "/page");
  zelko_shields::SetFingerprintingControlType(map(), zelko_shields::ControlType::BLOCK, strict);
  struct Case {
    const char* name;
    GURL url;
    bool shields_up;
    bool block_feature;
    const char* scheme;
  };
  const Case kCases[] = {
      {"strict", strict, true, true, "light"},
      // The next page of the same tab: the system's scheme again.
      {"standard", SiteUrl("/page"), true, true, "dark"},
      {"strict again", strict, true, true, "light"},
      {"strict with shields down", strict, false, true, "dark"},
      {"strict without the feature", strict, true, false, "dark"},
  };
  content::WebContents* tab = OpenPage(SiteUrl("/first"));
  int step = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    base::test::ScopedFeatureList feature;
    if (c.block_feature) {
      feature.InitAndEnableFeature(zelko::features::kZelkoDarkModeBlock);
    } else {
      feature.InitAndDisableFeature(zelko::features::kZelkoDarkModeBlock);
    }
    zelko_shields::SetZelkoShieldsEnabled(map(), c.shields_up, c.url);
    // A new address each time, so that the wait sees this load.
    const GURL url = c.url.Resolve("?step=" + std::to_string(++step));
    tab->GetController().LoadURL(url);
    ASSERT_TRUE(base::test::RunUntil([&] {
      return tab->GetLastCommittedURL() == url &&
             tab->IsDocumentOnLoadCompletedInPrimaryMainFrame();
    }));
    EXPECT_EQ(RunInPage(tab, "matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : "
                             "matchMedia('(prefers-color-scheme: light)').matches ? 'light' : "
                             "'neither'"),
              base::Value(c.scheme));
  }
  theme->set_use_dark_colors(false);
}

// The site a page counts as: an installed web application's pages are the
// application's; the search provider's new-tab page stays a web page (the
// platform alone would count it as its own search page).
TEST_F(PageWindowsTest, AnInstalledWebApplicationsPagesCountAsTheApplicationsSite) {
  const GURL app_page = server_.GetURL("app.test", "/inbox");
  constexpr char kAppId[] = "abcdefghijklmnopabcdefghijklmnop";
  scoped_refptr<const extensions::Extension> app = InstallWebApplication(
      kAppId, base::Value::List().Append(server_.GetURL("app.test", "/").spec()),
      base::Value::Dict().Set("web_url", app_page.spec()));
  ASSERT_TRUE(app);
  const GURL new_tab_page = SiteUrl("/newtab");
  profile_->GetPrefs()->SetDict(prefs::kDefaultSearchProviderData,
                                base::Value::Dict().Set("new_tab_url", new_tab_page.spec()));

  EXPECT_EQ(OpenPage(app_page)->GetPrimaryMainFrameSiteInstance().GetSiteURL(),
            GURL(std::string("redoze-extension://") + kAppId + "/"));
  EXPECT_EQ(OpenPage(new_tab_page)->GetPrimaryMainFrameSiteInstance().GetSiteURL(),
            GURL("http://site.test/"));
  // Once disabled, the application's pages are pages of their own site.
  registry()->RemoveEnabled(kAppId);
  EXPECT_EQ(OpenPage(app_page)->GetPrimaryMainFrameSiteInstance().GetSiteURL(),
            GURL("http://app.test/"));

  // The platform's own mapping, and the system profile, which keeps URLs.
  DurezeviContentBrowserClient platform;
  EXPECT_EQ(platform.GetEffectiveURL(profile_.get(), new_tab_page),
            GURL("redoze-search://local-ntp/"));
  std::unique_ptr<TestingProfile> system =
      TestingProfile::Builder().SetKind(Profile::Kind::kSystem).Build();
  extensions::ExtensionRegistry* system_registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(system.get());
  if (system_registry) {
    system_registry->AddExtension(app);
    system_registry->AddEnabled(kAppId);
  }
  EXPECT_EQ(process_.client().GetEffectiveURL(system.get(), app_page), app_page);
}

// Process selection: a window that keeps its opener and shows the opener's
// site (by effective URL, so an installed web application's two hosts are
// one site) runs in the opener's renderer; any other gets its own.
TEST_F(PageWindowsTest, AWindowOfItsOpenersSiteRunsInTheOpenersRenderer) {
  for (const char* host : {"site.test", "app.test"}) {
    AllowPopUps(server_.GetURL(host, "/"));
  }
  content::WebContents* opener = OpenPage(SiteUrl("/page"));
  const auto opened_from = [&](content::WebContents* tab, const std::string& args,
                               const GURL& url) -> content::WebContents* {
    RunInPage(tab, "open(" + args + "); 'sent'");
    content::WebContents* opened = nullptr;
    EXPECT_TRUE(base::test::RunUntil([&] {
      opened = FindTab(url);
      return opened && opened->GetLastCommittedURL() == url &&
             opened->IsDocumentOnLoadCompletedInPrimaryMainFrame();
    }));
    return opened;
  };
  content::WebContents* same = opened_from(opener, "'/same'", SiteUrl("/same"));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->GetRenderProcessHost(), opener->GetRenderProcessHost());
  // Both pages run in the one renderer.
  EXPECT_EQ(RunInPage(same, "location.pathname"), base::Value("/same"));
  EXPECT_EQ(RunInPage(opener, "location.pathname"), base::Value("/page"));

  content::WebContents* alone =
      opened_from(opener, "'/alone', '', 'noopener'", SiteUrl("/alone"));
  ASSERT_TRUE(alone);
  EXPECT_NE(alone->GetRenderProcessHost(), opener->GetRenderProcessHost());
  const GURL other = server_.GetURL("other.test", "/page");
  AllowPopUps(SiteUrl("/"));
  content::WebContents* cross = opened_from(opener, "'" + other.spec() + "'", other);
  ASSERT_TRUE(cross);
  EXPECT_NE(cross->GetRenderProcessHost(), opener->GetRenderProcessHost());

  // An installed web application on two hosts: one site.
  ASSERT_TRUE(InstallWebApplication("abcdefghijklmnopabcdefghijklmnop",
                                    base::Value::List()
                                        .Append(server_.GetURL("app.test", "/").spec())
                                        .Append(server_.GetURL("mail.test", "/").spec())));
  content::WebContents* inbox = OpenPage(server_.GetURL("app.test", "/inbox"));
  const GURL compose = server_.GetURL("mail.test", "/compose");
  content::WebContents* composer = opened_from(inbox, "'" + compose.spec() + "'", compose);
  ASSERT_TRUE(composer);
  EXPECT_EQ(composer->GetRenderProcessHost(), inbox->GetRenderProcessHost());

  // The renderer stays while a tab still uses it.
  ASSERT_TRUE(tabs()->CloseWebContentsAt(tabs()->GetIndexOfWebContents(opener),
                                         TabStripModel::CLOSE_NONE));
  EXPECT_EQ(RunInPage(same, "location.pathname"), base::Value("/same"));
}

// Client hints name the browser's major version only, also where the site
// asks for full versions; with a user agent given on the command line they
// carry the full versions as they are.
TEST_F(PageWindowsTest, ClientHintsGiveFullVersionsOnlyAsMajorVersions) {
  constexpr char kBrands[] = R"("Not/A)Brand";v="8", "Durezevi";v="126", "Talvex";v="126")";
  // A loopback address is trustworthy; the site asks for full versions.
  OpenPage(server_.GetURL("/hints?1"));
  EXPECT_EQ(HeaderOf("/hints?1", "Sec-CH-UA"), kBrands);
  EXPECT_EQ(HeaderOf("/hints?1", "Sec-CH-UA-Mobile"), "?0");
  EXPECT_EQ(HeaderOf("/hints?1", "Sec-CH-UA-Full-Version-List"), "<none>");
  OpenPage(server_.GetURL("/hints?2"));
  EXPECT_EQ(HeaderOf("/hints?2", "Sec-CH-UA"), kBrands);
  EXPECT_EQ(HeaderOf("/hints?2", "Sec-CH-UA-Full-Version-List"),
            R"("Not/A)Brand";v="8.0.0.0", "Durezevi";v="126.0.0.0", "Talvex";v="126.0.0.0")");
  EXPECT_EQ(HeaderOf("/hints?2", "Sec-CH-UA-Full-Version"), R"("126.0.0.0")");
  // Not asked for: not sent.
  EXPECT_EQ(HeaderOf("/hints?2", "Sec-CH-UA-Arch"), "<none>");

  base::CommandLine::ForCurrentProcess()->AppendSwitchASCII("user-agent", "Test/1.0");
  OpenPage(server_.GetURL("/hints?3"));
  base::CommandLine::ForCurrentProcess()->RemoveSwitch("user-agent");
  EXPECT_EQ(HeaderOf("/hints?3", "Sec-CH-UA-Full-Version"), R"("126.0.6478.57")");

  // A page that is not trustworthy gets no hints.
  OpenPage(SiteUrl("/hints?4"));
  EXPECT_EQ(HeaderOf("/hints?4", "Sec-CH-UA"), "<none>");
}

}  // namespace
