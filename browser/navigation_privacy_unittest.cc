// The navigation privacy features end to end: the real browser-process
// object, content browser client, profile and keyed services, rule files
// delivered through the local-data component, and pages on the loopback
// server under several host names.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/adblock_demo/page_load_report.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/talvex_content_browser_client.h"
#include "components/debounce/core/browser/debounce_component_installer.h"
#include "components/https_upgrade_exceptions/local_data_updater_service.h"
#include "components/local_data_rules/local_data_file_consumer.h"
#include "components/request_otr/browser/request_otr_features.h"
#include "components/request_otr/browser/request_otr_service.h"
#include "components/request_otr/browser/request_otr_tab_storage.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "content/public/browser/cookie_manager.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "components/talvex_shields/content/browser/domain_block_page.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "url/origin.h"

namespace {

// The fixture gives each of these names a resolver rule to 127.0.0.1. A host that a new test loads
// belongs in this list too.
constexpr const char* kHosts[] = {"site.example.org", "bounce.example.com", "dest.example.net",
                                  "cdn.example.net", "otr.example.com", "ads.example.net"};

// Keeps three parallel vectors with one entry per finished main-frame navigation, so index 0 in
// each is the same navigation. When a loop is set, it is quit as soon as the tab stops loading.
class Recorder : public content::WebContentsObserver {
 public:
  explicit Recorder(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    // Subframe navigations are left out, which lets tests address entries by index, as in
    // navigations[0] for the AMP page and the next entry for its canonical page.
    if (!handle->IsInPrimaryMainFrame()) return;
    talvex_demo::NavigationDecisions navigation;
    // The first URL of the chain is where the journey began, not always the URL loaded. With a
    // redirect_chain of {from} and a load of amp, this is from.
    navigation.url = handle->GetRedirectChain().front();
    navigation.decisions = handle->GetThrottleDecisions();
    navigation.committed = handle->HasCommitted();
    navigations.push_back(std::move(navigation));
    chains.push_back(handle->GetRedirectChain());
    gestures.push_back(handle->HasUserGesture());
  }
  // Waits for the tab to stop, not for one navigation to finish. A throttle that cancels a load
  // and starts another therefore has both recorded by the time the loop ends.
  void DidStopLoading() override {
    if (loop) loop->Quit();
  }
  std::vector<talvex_demo::NavigationDecisions> navigations;
  // Per navigation: the URLs that led to its document, and whether the
  // user's gesture started it.
  std::vector<std::vector<GURL>> chains;
  std::vector<bool> gestures;
  // Borrowed, not owned; null while nobody is waiting. It must not be followed once the loop has
  // gone out of scope.
  base::RunLoop* loop = nullptr;
};

class NavigationPrivacyTest : public testing::Test {
 protected:
  NavigationPrivacyTest() {
    // The feature is switched on before the process object is built, so anything that looks at it
    // during construction sees it enabled.
    features_.InitAndEnableFeature(request_otr::features::kZelkoRequestOTRTab);
    // The command line belongs to the whole process while this fixture is built anew for each
    // test, so a later test in the same run finds it initialised already.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(user_data_.GetPath()));
    // Takes a raw pointer to the startup data, which is why startup_data_ is declared before
    // process_ and so is destroyed after it.
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    // Blocks until the first ad-block engines exist. Tests that change the filters have to wait
    // again in the same way.
    base::test::TestFuture<void> built;
    process_->GetAdBlockService()->RunWhenEnginesBuilt(built.GetCallback());
    EXPECT_TRUE(built.Wait());
    // Both clients are registered globally by address although they are members of this fixture,
    // so the destructor has to unregister them.
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    // Keyed service factories are registered before the first profile is created, so that the
    // profile is built with all of them known.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();

    // Monitors and handlers have to be registered before Start. The monitor runs on the server's
    // own thread; the unretained pointer holds because the destructor stops the server first.
    server_.RegisterRequestMonitor(
        base::BindRepeating(&NavigationPrivacyTest::Monitor, base::Unretained(this)));
    server_.RegisterRequestHandler(base::BindRepeating(&NavigationPrivacyTest::Serve));
    EXPECT_TRUE(server_.Start());
    // The rules belong to this profile's default storage partition, so every test profile needs
    // them set afresh.
    for (const char* host : kHosts) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
  }

  // Takes things down against the order of use: the server, the profile, the global clients, then
  // the process, and last the tasks they left behind. Tabs are locals of the test bodies, so they
  // are gone before the profile is reset.
  ~NavigationPrivacyTest() override {
    // The monitor writes the state declared after the server.
    server_.ShutdownAndWaitUntilComplete();
    profile_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    task_environment_.RunUntilIdle();
  }

  // Runs on the server thread for each request. Entries are the host without its port plus path
  // and query: a Host of "site.example.org:4000" and "/page?id=7" give
  // "site.example.org/page?id=7", so expectations don't depend on the port.
  void Monitor(const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto host = request.headers.find("Host");
    const std::string name = host == request.headers.end() ? "" : host->second;
    requested_.push_back(name.substr(0, name.find(':')) + request.relative_url);
    // A leaked chain header becomes an additional entry, so a test that compares the whole request
    // list fails without checking for the header itself.
    if (request.headers.count("X-Zelko-De-AMP")) {
      requested_.push_back("(the AMP chain header reached the server)");
    }
    // A request without a Cookie header is stored as an empty string, which keeps it apart from
    // one never made. A repeated request overwrites the earlier value.
    auto cookie = request.headers.find("Cookie");
    cookies_[name.substr(0, name.find(':')) + request.relative_url] =
        cookie == request.headers.end() ? "" : cookie->second;
  }
  // Three outcomes: "(not requested)" if the server never saw the URL, an empty string if it came
  // without cookies, else the Cookie header as sent.
  std::string CookieSentTo(const std::string& host_and_path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cookies_.find(host_and_path);
    return it == cookies_.end() ? "(not requested)" : it->second;
  }
  // Returns a copy made under the lock, so the caller can compare it while the server thread goes
  // on adding entries.
  std::vector<std::string> Requested() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
  }

  // Answers every path, by default with a page that echoes the URL. It is static and keeps no
  // state, since it runs on the server thread.
  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    // Only adds the header and falls through to the echo page. Path=/ makes the cookie go to the
    // host's other paths too, which the later "/echo" request relies on.
    if (request.relative_url == "/set-cookie") {
      response->AddCustomHeader("Set-Cookie", "sid=otr; Path=/");
    }
    if (request.relative_url == "/amp-article") {
      // An AMP page whose canonical page is on the same server.
      const std::string port = std::to_string(request.base_url.IntPort());
      // The port is known only once the server has started, so the link is built from the
      // request's own base URL. It stands in the head, ahead of a body of 100,000 characters.
      response->set_content("<!doctype html><html amp lang=en><head><link rel=\"canonical\" "
                            "href=\"http://site.example.org:" + port + "/article\"></head>"
                            "<body>" + std::string(100000, 'x') + "</body></html>");
      return response;
    }
    if (request.relative_url == "/amp-loop-a" || request.relative_url == "/amp-loop-b") {
      // Two AMP pages, each the other's canonical page.
      const std::string port = std::to_string(request.base_url.IntPort());
      // The hosts matter: page a is loaded from cdn.example.net, so page b's canonical link is
      // exactly the URL that was left, port included.
      const std::string other = request.relative_url == "/amp-loop-a"
                                    ? "http://site.example.org:" + port + "/amp-loop-b"
                                    : "http://cdn.example.net:" + port + "/amp-loop-a";
      response->set_content("<!doctype html><html amp><head><link rel=\"canonical\" href=\"" +
                            other + "\"></head><body>" + request.relative_url + "</body></html>");
      return response;
    }
    response->set_content("<p>" + request.relative_url + "</p>");
    return response;
  }

  // Delivers a version of the local-data component holding `files`.
  void DeliverRules(const std::vector<std::pair<std::string, std::string>>& files) {
    // Each delivery gets its own directory, local_data/1 and then local_data/2, with the rule
    // files one level down in "1". The components are handed the outer directory. A failed ASSERT
    // here leaves this helper only, not the calling test.
    const base::FilePath install = user_data_.GetPath().Append("local_data").Append(
        std::to_string(++versions_));
    ASSERT_TRUE(base::CreateDirectory(install.Append("1")));
    for (const auto& [name, contents] : files) {
      ASSERT_TRUE(base::WriteFile(install.Append("1").Append(name), contents));
    }
    // Both components receive the same directory, even when it holds a rule file for just one of
    // them.
    process_->GetDebounceComponent()->OnComponentReady("local-data", install, "{}");
    if (request_otr::RequestOTRComponent* otr = process_->GetRequestOTRComponent()) {
      otr->OnComponentReady("local-data", install, "{}");
    }
    // Lets the tasks posted by the delivery finish before the test navigates; otherwise the first
    // load could run ahead of the new rules.
    task_environment_.RunUntilIdle();
  }

  // Loads the URL and returns once the tab stops loading. The recorder and its loop are in place
  // before LoadURL, so no navigation is missed and an early stop still ends the wait. The tab must
  // outlive the call.
  std::unique_ptr<Recorder> Load(content::WebContents* tab, const GURL& url) {
    auto recorder = std::make_unique<Recorder>(tab);
    base::RunLoop loop;
    recorder->loop = &loop;
    tab->GetController().LoadURL(url);
    loop.Run();
    // The loop dies on return while the recorder lives on and may see further loads, so the
    // pointer is cleared.
    recorder->loop = nullptr;
    return recorder;
  }

  // Gives the full URL with the server's port, so it works only after the server has started.
  std::string At(const std::string& host, const std::string& path) {
    return server_.GetURL(host, path).spec();
  }

  // Members are destroyed in reverse order of declaration. The feature list and the task
  // environment come first so that they outlive the process, the profile and the server.
  base::test::ScopedFeatureList features_;
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  base::ScopedTempDir user_data_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  // Guards requested_ and cookies_, which the server thread writes and the test thread reads.
  // versions_ is used on the test thread alone and needs no lock.
  std::mutex mutex_;
  std::vector<std::string> requested_;
  std::map<std::string, std::string> cookies_;
  int versions_ = 0;
};

// The rule says that a bounce.example.com URL carries its real target in the "url" parameter.
// Comparing the whole request list shows both that the target was fetched and that the bouncer got
// nothing.
TEST_F(NavigationPrivacyTest, ADebouncedTrackerURLNeverReachesTheBouncer) {
  DeliverRules({{"debounce.json",
                 R"([{"include": ["*://bounce.example.com/*"], "action": "redirect",
                      "param": "url"}])"}});
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const std::string target = At("dest.example.net", "/article");
  std::string escaped;
  for (char c : target) {
    escaped += c == ':' ? std::string("%3A") : c == '/' ? std::string("%2F") : std::string(1, c);
  }
  std::unique_ptr<Recorder> recorder =
      Load(tab.get(), GURL(At("bounce.example.com", "/click?url=" + escaped)));
  EXPECT_EQ((std::vector<std::string>{"dest.example.net/article"}), Requested());
  EXPECT_EQ(GURL(target), tab->GetLastCommittedURL());
  // The main job's report of it.
  const std::string report = talvex_demo::DescribeThrottleDecisions(recorder->navigations);
  EXPECT_NE(std::string::npos,
            report.find("  DebounceNavigationThrottle: skipped to " + target + "\n"))
      << report;
  // The navigation to the target itself passes the debounce throttle (its
  // place among the throttles is the registration order's own test).
  const size_t target_block = report.find("navigation: " + target + "\n");
  ASSERT_NE(std::string::npos, target_block) << report;
  const std::string block = report.substr(target_block);
  // The search for the next heading starts at 1 to step over this block's own heading. If there is
  // no further block, find returns npos and substr keeps the rest, so the "proceed" line must
  // belong to this navigation.
  EXPECT_NE(std::string::npos,
            block.substr(0, block.find("navigation: ", 1)).find("  DebounceNavigationThrottle: proceed\n"))
      << report;
}

TEST_F(NavigationPrivacyTest, TrackingParametersAreRemovedFromNavigatedURLs) {
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // fbclid and gclid are dropped from either side of id, which survives with its value:
  // "?fbclid=abc&id=7&gclid=mail" becomes "?id=7".
  Load(tab.get(), GURL(At("site.example.org", "/page?fbclid=abc&id=7&gclid=mail")));
  // Stops the test here if nothing was requested, because back() on an empty vector is undefined.
  ASSERT_FALSE(Requested().empty());
  EXPECT_EQ("site.example.org/page?id=7", Requested().back());
  EXPECT_EQ(GURL(At("site.example.org", "/page?id=7")), tab->GetLastCommittedURL());
}

TEST_F(NavigationPrivacyTest, ARequestOffTheRecordSiteOpensWithAnEmptySeparateCookieJar) {
  DeliverRules({{"request-otr.json", R"([{"include": ["*://otr.example.com/*"]}])"}});
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // The interstitial helper and the off-the-record tab storage are looked up on the tab below, so
  // the tab needs its helpers before the first load.
  TabHelpers::AttachTabHelpers(tab.get());
  // Another site's cookie in the profile's own jar, which must stay put.
  Load(tab.get(), GURL(At("site.example.org", "/set-cookie")));

  // The site asks; the interstitial stands in its place.
  Load(tab.get(), GURL(At("otr.example.com", "/set-cookie")));
  auto* helper = security_interstitials::SecurityInterstitialTabHelper::FromWebContents(tab.get());
  ASSERT_TRUE(helper && helper->IsDisplayingInterstitial());
  // The interstitial came up before any request was sent; a request without cookies would have
  // given an empty string instead.
  EXPECT_EQ("(not requested)", CookieSentTo("otr.example.com/set-cookie"));

  // Off the record: the reload waits for the site's ephemeral storage,
  // then starts with an empty jar and keeps what the site sets apart.
  {
    // Load() can't be used here, since the reload is started by the interstitial's command and not
    // by a LoadURL call. The recorder and loop are therefore set up by hand before the command is
    // sent.
    Recorder recorder(tab.get());
    base::RunLoop loop;
    recorder.loop = &loop;
    ASSERT_TRUE(helper->HandleCommand(tab->GetPrimaryMainFrame(), "1"));
    loop.Run();
  }
  EXPECT_TRUE(request_otr::RequestOTRTabStorage::FromWebContents(tab.get())->requested_otr);
  // Empty now means that the site was requested and got no cookies.
  EXPECT_EQ("", CookieSentTo("otr.example.com/set-cookie"));
  // The second load of the site must send back what the first one set, which shows that the
  // separate jar lasts beyond a single navigation.
  Load(tab.get(), GURL(At("otr.example.com", "/echo")));
  EXPECT_EQ("sid=otr", CookieSentTo("otr.example.com/echo"));
  content::CookieManager* cookies = profile_->GetDefaultStoragePartition()->GetCookieManager();
  // The default jar holds nothing for the off-the-record site and still has the one cookie that
  // site.example.org set at the start.
  EXPECT_TRUE(cookies->GetCookieList(GURL(At("otr.example.com", "/")),
                                     content::CookieJarKey::Default())
                  .empty());
  EXPECT_EQ(1u, cookies->GetCookieList(GURL(At("site.example.org", "/")),
                                       content::CookieJarKey::Default())
                    .size());
}

TEST_F(NavigationPrivacyTest, ABlockedDomainShowsTheWarningAndProceedsOnlyOnItsOwnCommand) {
  talvex_shields::AdBlockService* service = process_->GetAdBlockService();
  ASSERT_TRUE(service->custom_filters_provider()->UpdateCustomFilters("||ads.example.net^\n"));
  // Changing the custom filters calls for new engines. Without this wait the load could be judged
  // by the old ones, which don't know the rule.
  base::test::TestFuture<void> built;
  service->RunWhenEnginesBuilt(built.GetCallback());
  ASSERT_TRUE(built.Wait());
  const GURL blocked(At("ads.example.net", "/landing"));
  // Aggressive blocking for the site: the warning page.
  zelko_shields::SetCosmeticFilteringControlType(
      HostContentSettingsMapFactory::GetForProfile(profile_.get()), zelko_shields::BLOCK, blocked);
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(tab.get());
  std::unique_ptr<Recorder> recorder = Load(tab.get(), blocked);
  EXPECT_TRUE(Requested().empty());
  auto* helper = security_interstitials::SecurityInterstitialTabHelper::FromWebContents(tab.get());
  ASSERT_TRUE(helper && helper->current_page());
  EXPECT_EQ(talvex_shields::DomainBlockPage::kTypeForTesting,
            helper->current_page()->GetTypeForTesting());
  EXPECT_NE(std::string::npos,
            talvex_demo::DescribeThrottleDecisions(recorder->navigations)
                .find("DomainBlockNavigationThrottle: blocked by DomainBlockNavigationThrottle"));

  // Another tab's frame cannot proceed for it.
  auto other = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  // The command must come from the main frame of the tab that shows the warning; a foreign frame
  // is refused with false.
  EXPECT_FALSE(helper->HandleCommand(other->GetPrimaryMainFrame(), "1"));
  // Runs pending tasks, so that a reload started by mistake would have its chance to reach the
  // server before the list is checked.
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(Requested().empty());

  // Its own proceed reloads, and the reload passes.
  Recorder reload(tab.get());
  base::RunLoop loop;
  reload.loop = &loop;
  ASSERT_TRUE(helper->HandleCommand(tab->GetPrimaryMainFrame(), "1"));
  loop.Run();
  // The list covers the whole test, so a single entry also confirms that the blocked attempt never
  // reached the server.
  EXPECT_EQ((std::vector<std::string>{"ads.example.net/landing"}), Requested());
  EXPECT_EQ(blocked, tab->GetLastCommittedURL());
  EXPECT_FALSE(helper->IsDisplayingInterstitial());
}

// The warning speaks with the shipped texts of the locale pack, and names
// the blocked site by its origin.
TEST_F(NavigationPrivacyTest, TheBlockedDomainWarningShowsTheShippedTexts) {
  // Declared before the resources that are built from its path, so the directory is deleted after
  // them.
  base::ScopedTempDir pack_dir;
  ASSERT_TRUE(pack_dir.CreateUniqueTempDir());
  ScopedProductResourcesForTesting resources(pack_dir.GetPath());
  const std::map<uint16_t, std::string> shipped = ScopedProductResourcesForTesting::ShippedTexts();
  talvex_shields::AdBlockService* service = process_->GetAdBlockService();
  ASSERT_TRUE(service->custom_filters_provider()->UpdateCustomFilters("||ads.example.net^\n"));
  base::test::TestFuture<void> built;
  service->RunWhenEnginesBuilt(built.GetCallback());
  ASSERT_TRUE(built.Wait());
  const GURL blocked(At("ads.example.net", "/landing?x=1"));
  zelko_shields::SetCosmeticFilteringControlType(
      HostContentSettingsMapFactory::GetForProfile(profile_.get()), zelko_shields::BLOCK, blocked);
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(tab.get());
  std::unique_ptr<Recorder> recorder = Load(tab.get(), blocked);
  auto* helper = security_interstitials::SecurityInterstitialTabHelper::FromWebContents(tab.get());
  ASSERT_TRUE(helper && helper->current_page());
  const std::string html = helper->current_page()->GetHTMLContents();
  // These texts are looked for verbatim, so an id belongs here only if the page's escaping leaves
  // its text unchanged.
  for (uint16_t id : {47400, 47401, 47402, 47403, 47405, 47406}) {
    SCOPED_TRACE(id);
    // Checked before at(), which fails on a missing id. The next check matters as well: find() of
    // an empty string succeeds at position 0, so an empty text would pass unnoticed.
    ASSERT_TRUE(shipped.count(id));
    ASSERT_FALSE(shipped.at(id).empty());
    EXPECT_NE(std::string::npos, html.find(shipped.at(id)));
  }
  // The don't-warn-again label carries an apostrophe, which the page
  // escapes; its words still stand in the page.
  EXPECT_NE(std::string::npos, html.find("warn me about this site again"));
  // The serialised origin has scheme, host and port but neither "/landing" nor the query.
  EXPECT_NE(std::string::npos, html.find(url::Origin::Create(blocked).Serialize()));
}

TEST_F(NavigationPrivacyTest, AnAmpPageIsLeftForItsCanonicalPage) {
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  std::unique_ptr<Recorder> recorder = Load(tab.get(), GURL(At("cdn.example.net", "/amp-article")));
  EXPECT_EQ(GURL(At("site.example.org", "/article")), tab->GetLastCommittedURL());
  // The AMP page has to be fetched, because its canonical link is in its content, but it is
  // fetched just once. An entry for a leaked chain header would also break this comparison.
  EXPECT_EQ((std::vector<std::string>{"cdn.example.net/amp-article", "site.example.org/article"}),
            Requested());
  // The AMP load was cancelled for the canonical navigation, which carried
  // the chain header only inside the browser.
  ASSERT_EQ(2u, recorder->navigations.size());
  EXPECT_FALSE(recorder->navigations[0].committed);
}

// The canonical page continues the navigation that reached the AMP page:
// the user's gesture and the URLs that led there go with it.
TEST_F(NavigationPrivacyTest, TheCanonicalPageKeepsTheGestureAndTheWayThere) {
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  const GURL from(At("site.example.org", "/search"));
  const GURL amp(At("cdn.example.net", "/amp-article"));
  const GURL canonical(At("site.example.org", "/article"));
  // Both values are tried so that a gesture flag fixed to either one would fail. The tab is
  // reused, but each round has a new recorder, so the indexes start again at 0.
  for (const bool gesture : {true, false}) {
    SCOPED_TRACE(gesture);
    Recorder recorder(tab.get());
    base::RunLoop loop;
    recorder.loop = &loop;
    content::NavigationController::LoadURLParams params(amp);
    params.has_user_gesture = gesture;
    // Holds only the URLs before the one being loaded; the navigation adds its own. "/search" is
    // never fetched, it is merely named as the way there.
    params.redirect_chain = {from};
    tab->GetController().LoadURLWithParams(params);
    loop.Run();
    recorder.loop = nullptr;
    EXPECT_EQ(canonical, tab->GetLastCommittedURL());
    ASSERT_EQ(2u, recorder.chains.size());
    EXPECT_EQ((std::vector<GURL>{from, amp}), recorder.chains[0]);
    // The canonical URL is appended to the AMP navigation's chain rather than starting a new one:
    // {from, amp} grows to {from, amp, canonical}.
    EXPECT_EQ((std::vector<GURL>{from, amp, canonical}), recorder.chains[1]);
    EXPECT_EQ(gesture, recorder.gestures[1]);
  }
}

// Two AMP pages that name each other as canonical: the first is left for
// the second, whose canonical page is one already left, so the second
// loads as it is instead of sending the tab round in circles.
TEST_F(NavigationPrivacyTest, AmpPagesNamingEachOtherAreLeftOnlyOnce) {
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  Load(tab.get(), GURL(At("cdn.example.net", "/amp-loop-a")));
  EXPECT_EQ(GURL(At("site.example.org", "/amp-loop-b")), tab->GetLastCommittedURL());
  // A third entry, for page a again, would mean that the tab had started to go round.
  EXPECT_EQ((std::vector<std::string>{"cdn.example.net/amp-loop-a", "site.example.org/amp-loop-b"}),
            Requested());
}

}  // namespace
