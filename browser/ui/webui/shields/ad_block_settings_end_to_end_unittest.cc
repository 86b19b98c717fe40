// The ad-block settings page end to end: the product's browser process and
// its ad-block service, the page "redoze://adblock/" served as an internal
// page into its own renderer, its script reaching the handler over the
// internal pages' bridge, and a site on the loopback server whose ad the
// page's filters and subscriptions block (seen from the server's side).
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/run_until.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "base/json/json_writer.h"
#include "services/resource_coordinator/public/cpp/memory_instrumentation/memory_instrumentation.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/resources/shields/cookie_list_opt_in_resources.h"
#include "browser/resources/shields/shields_resource_ids.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/test/run_script_in_page.h"
#include "browser/ui/webui/webui_localized_strings.h"
#include "browser/ui/webui/webui_messages.h"
#include "components/favicon/core/favicon_service.h"
#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "content/public/browser/url_data_source.h"
#include "content/public/common/resource_type.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_completion_status.h"
#include "redoze/browser/favicon/favicon_service_factory.h"
#include "redoze/browser/ui/webui/favicon_source.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/webui/shields/ad_block_internals_ui.h"
#include "browser/ui/webui/shields/ad_block_settings_ui.h"
#include "browser/ui/webui/shields/cookie_list_opt_in_ui.h"
#include "base/test/metrics/histogram_tester.h"
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/zelko_browser_process_impl.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/browser/ad_block_subscription_service_manager.h"
#include "content/public/browser/browser_url_handler.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/base/url_util.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/views/widget/widget.h"

namespace zelko {
namespace {

// What the server was asked for, by host and path.
class SettingsPageRequestLog {
 public:
  void Add(const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[request.HostAndPath()];
  }
  int Count(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_[key];
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int> counts_;
};

class AdBlockSettingsEndToEndTest : public testing::Test {
 protected:
  AdBlockSettingsEndToEndTest() {
    // The address rewrites are the product's: a handler an earlier test made
    // without the product's client would keep "redoze://adblock/" as typed.
    content::BrowserURLHandler::ResetForTesting();
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](SettingsPageRequestLog* log, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          log->Add(request);
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          if (request.relative_url == "/") {
            auto host = request.headers.find("Host");
            const std::string value = host == request.headers.end() ? "" : host->second;
            response->set_content_type("text/html");
            response->set_content("<html><body><p>news</p><img src=\"http://ads.test:" +
                                  value.substr(value.find(':') + 1) +
                                  "/banner.png\"><img src=\"/own.png\"></body></html>");
          } else if (request.relative_url == "/list.txt") {
            response->set_content_type("text/plain");
            response->set_content("! Title: Loopback ads\n||ads.test^\n");
          } else {
            response->set_content_type("image/png");
            response->set_content("");
          }
          return response;
        },
        &log_));
    EXPECT_TRUE(server_.Start());
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    // The browser's own profile: subscriptions download through its
    // download service.
    profile_ = process_->profile_manager()->GetProfile(
        process_.user_data_dir().Append(ProfileManager::kInitialProfile));
    EXPECT_TRUE(profile_);
    for (const char* host : {"site.test", "ads.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    browser_ = Browser::Create(Browser::CreateParams(profile_, /*user_gesture=*/true));
    browser_->window()->Show();
  }

  ~AdBlockSettingsEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  talvex_shields::AdBlockService* service() { return process_->GetAdBlockService(); }

  // A catalogue of one list: the cookie-notice list.
  static void LoadCatalogWithCookieList(talvex_shields::AdBlockComponentServiceManager* lists) {
    lists->OnFilterListCatalogLoaded(
        std::string(R"([{"uuid": ")") + talvex_shields::kCookieListUuid +
        R"(", "title": "Cookie notices", "langs": [], "list_text_component": {)"
        R"("component_id": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "base64_public_key": "a2V5"}}])");
  }

  content::WebContents* Open(const GURL& url) {
    browser_->AddTabAt(GURL(), -1, /*foreground=*/true);
    task_environment_.RunUntilIdle();
    content::WebContents* tab = browser_->tab_strip_model()->GetActiveWebContents();
    tab->WasShown();
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(url);
    waiter.Wait();
    return tab;
  }
  static void Reload(content::WebContents* tab) {
    content::LoadStopWaiter waiter(tab);
    tab->GetController().Reload(content::ReloadType::NORMAL, false);
    waiter.Wait();
  }
  // The settings page, once its script has drawn what the browser sent.
  content::WebContents* OpenSettings() {
    content::WebContents* page = Open(GURL(AdBlockSettingsWebUI::kPageUrl));
    // The typed address lands on the settings' filter section.
    EXPECT_EQ(GURL(AdBlockSettingsWebUI::kSettingsPageUrl), page->GetLastCommittedURL());
    EXPECT_EQ("ready", WaitFor(page, "document.body.getAttribute('data-state')", "ready"))
        << Eval(page, "document.body.getAttribute('data-step') + ' ' + document.getElementById('message').textContent");
    return page;
  }
  void WaitForEngines() {
    base::test::TestFuture<void> built;
    service()->RunWhenEnginesBuilt(built.GetCallback());
    ASSERT_TRUE(built.Wait());
  }

  // "<net error> <body>" of a sub-resource load of `url` by a document of
  // `initiator` in `tab`, through the tab's internal-page loader.
  static std::string InternalLoad(content::WebContents* tab, const GURL& url,
                                  const url::Origin& initiator) {
    class Client : public network::URLLoaderClient {
     public:
      void OnReceiveRedirect(const net::RedirectInfo&, network::mojom::URLResponseHeadPtr) override {}
      void OnReceiveResponse(network::mojom::URLResponseHeadPtr) override {}
      void OnReceiveData(std::string_view data) override { body.append(data); }
      void OnComplete(const network::URLLoaderCompletionStatus& status) override {
        done.SetValue(status.error_code);
      }
      std::string body;
      base::test::TestFuture<int> done;
    } client;
    auto factory = base::MakeRefCounted<content::WebUIURLLoaderFactory>(
        tab->GetPrimaryMainFrame()->GetFrameTreeNodeId(), nullptr);
    network::ResourceRequest request;
    request.url = url;
    request.request_initiator = initiator;
    request.resource_type = static_cast<int>(content::ResourceType::kImage);
    std::unique_ptr<network::URLLoader> loader = factory->CreateLoaderAndStart(
        request, net::MutableNetworkTrafficAnnotationTag(), &client);
    const int error = client.done.Get();
    return std::to_string(error) + " " + client.body;
  }

  static std::string Eval(content::WebContents* tab, const std::string& script) {
    base::Value value = RunScriptInPage(tab, script);
    if (value.is_string()) return value.GetString();
    if (value.is_int()) return base::NumberToString(value.GetInt());
    if (value.is_bool()) return value.GetBool() ? "true" : "false";
    return "<" + std::string(base::Value::GetTypeName(value.type())) + ">";
  }
  static void Type(content::WebContents* tab, const std::string& id, const std::string& value) {
    EXPECT_EQ("typed", Eval(tab, "document.getElementById('" + id + "').value = " + value +
                                     "; 'typed'"));
  }
  static void Click(content::WebContents* tab, const std::string& selector) {
    EXPECT_EQ("clicked", Eval(tab, "document.querySelector('" + selector +
                                       "').dispatchEvent(new Event('click')); 'clicked'"));
  }
  static std::string WaitFor(content::WebContents* tab, const std::string& script,
                             const std::string& expected) {
    std::string seen;
    (void)base::test::RunUntil([&] { return (seen = Eval(tab, script)) == expected; },
                               base::Seconds(30));
    return seen;
  }
  // What the page lists for `url`: "enabled updated" (updated: whether a
  // download succeeded), or "none".
  static std::string Listed(content::WebContents* page, const std::string& url) {
    return Eval(page,
                "(() => { for (const li of document.getElementById('subscription-list').children) {"
                " if (li.getAttribute('data-url') === '" + url + "') return li.getAttribute('data-enabled')"
                " + ' ' + (li.getAttribute('data-updated') !== '0'); } return 'none'; })()");
  }

  static std::string WaitForListed(content::WebContents* page, const std::string& url,
                                   const std::string& expected) {
    std::string seen;
    (void)base::test::RunUntil([&] { return (seen = Listed(page, url)) == expected; },
                               base::Seconds(30));
    return seen;
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  // The pages' texts and images as the shipped packs hold them.
  ScopedProductResourcesForTesting resources_{process_.user_data_dir()};
  ZelkoContentRendererClient renderer_client_;
  SettingsPageRequestLog log_;
  net::test_server::EmbeddedTestServer server_;
  Profile* profile_ = nullptr;
  Browser* browser_ = nullptr;
};

TEST_F(AdBlockSettingsEndToEndTest, ACustomFilterTypedOnThePageBlocksTheSitesAdOnTheNextLoad) {
  content::WebContents* site = Open(server_.GetURL("site.test", "/"));
  EXPECT_EQ(1, log_.Count("ads.test/banner.png"));

  content::WebContents* page = OpenSettings();
  // Nothing saved yet: the page shows an empty text.
  EXPECT_EQ("", Eval(page, "document.getElementById('custom-filters-text').value"));
  Type(page, "custom-filters-text", "'! mine\\n||ads.test^\\n'");
  Click(page, "#save-custom-filters");
  EXPECT_EQ("1", WaitFor(page, "document.body.getAttribute('data-saves') || ''", "1"));
  EXPECT_EQ("saved", Eval(page, "document.getElementById('message').textContent"));
  EXPECT_EQ("! mine\n||ads.test^\n", service()->custom_filters_provider()->GetCustomFilters());
  WaitForEngines();

  Reload(site);
  EXPECT_EQ(2, log_.Count("site.test/own.png"));
  EXPECT_EQ(1, log_.Count("ads.test/banner.png")) << "the custom filter did not block the ad";

  // The page opened anew shows the stored text.
  Reload(page);
  EXPECT_EQ("ready", WaitFor(page, "document.body.getAttribute('data-state')", "ready"));
  EXPECT_EQ("! mine\n||ads.test^\n",
            Eval(page, "document.getElementById('custom-filters-text').value"));

  // Emptied again, the ad loads.
  Type(page, "custom-filters-text", "''");
  Click(page, "#save-custom-filters");
  EXPECT_EQ("1", WaitFor(page, "document.body.getAttribute('data-saves') || ''", "1"));
  WaitForEngines();
  Reload(site);
  EXPECT_EQ(2, log_.Count("ads.test/banner.png"));
}

TEST_F(AdBlockSettingsEndToEndTest, ASubscriptionAddedOnThePageDownloadsAppliesAndCanBeSwitchedOff) {
  const std::string list = server_.GetURL("/list.txt").spec();
  content::WebContents* page = OpenSettings();
  EXPECT_EQ("none", Listed(page, list));

  Type(page, "subscription-url", "'  " + list + " '");
  Click(page, "#add-subscription");
  // Listed at once, then again once the list arrived from the server.
  EXPECT_EQ("true true", WaitForListed(page, list, "true true"));
  EXPECT_EQ(1, log_.Count("127.0.0.1/list.txt"));
  // The title may come with a later push than the first successful update.
  EXPECT_EQ("Loopback ads",
            WaitFor(page, "String(adblockPageState.subscriptions[0].title)", "Loopback ads"));
  WaitForEngines();

  content::WebContents* site = Open(server_.GetURL("site.test", "/"));
  EXPECT_EQ(1, log_.Count("site.test/own.png"));
  EXPECT_EQ(0, log_.Count("ads.test/banner.png")) << "the subscribed list did not apply";

  // Its downloaded text opens in a tab of its own, at the file's URL; the
  // second request selects that tab again.
  TabStripModel* tabs = browser_->tab_strip_model();
  const base::FilePath file =
      service()->subscription_service_manager()->SubscriptionDirectory(GURL(list)).Append(
          talvex_shields::AdBlockSubscriptionDownloadManager::kListFile);
  const GURL file_url = net::FilePathToFileURL(file);
  ASSERT_TRUE(file_url.is_valid());
  content::WebContents* source = nullptr;
  for (int request = 0; request < 2; ++request) {
    SCOPED_TRACE(request);
    tabs->ActivateTabAt(tabs->GetIndexOfWebContents(page));
    Eval(page, "redoze.send('talvex_adblock.viewSubscriptionSource', ['" + list + "']); 'sent'");
    EXPECT_TRUE(base::test::RunUntil([&] { return tabs->GetActiveWebContents() != page; }));
    EXPECT_EQ(3, tabs->count());
    if (!source) {
      source = tabs->GetActiveWebContents();
    }
    EXPECT_EQ(source, tabs->GetActiveWebContents());
    EXPECT_EQ(file_url, source->GetVisibleURL());
  }

  // Switched off on the page: the list no longer applies.
  browser_->tab_strip_model()->ActivateTabAt(browser_->tab_strip_model()->GetIndexOfWebContents(page));
  Click(page, "#subscription-list li input[data-action=\"toggle\"]");
  EXPECT_EQ("false true", WaitForListed(page, list, "false true"));
  EXPECT_FALSE(service()->subscription_service_manager()->GetSubscription(GURL(list))->enabled);
  WaitForEngines();
  Reload(site);
  EXPECT_EQ(1, log_.Count("ads.test/banner.png"));

  // Deleted: gone from the page and from the service.
  Click(page, "#subscription-list li button[data-action=\"delete\"]");
  EXPECT_EQ("0", WaitFor(page, "String(document.getElementById('subscription-list').children.length)", "0"));
  EXPECT_FALSE(service()->subscription_service_manager()->GetSubscription(GURL(list)));
}

// The page's messages are outside input: values of the wrong type, texts
// past the bounds and addresses that are no list to fetch change nothing
// and send nothing back; an unknown message is dropped. Messages are
// handled in order, so the answer to a last "getCustomFilters" comes after
// every message sent before it.
TEST_F(AdBlockSettingsEndToEndTest, BadInputFromThePageChangesNothing) {
  talvex_shields::AdBlockComponentServiceManager* lists = service()->component_service_manager();
  ASSERT_TRUE(lists);
  LoadCatalogWithCookieList(lists);
  lists->EnableFilterList(talvex_shields::kCookieListUuid, false);
  ASSERT_TRUE(service()->custom_filters_provider()->UpdateCustomFilters("||kept.test^"));
  const std::string list = server_.GetURL("/list.txt").spec();
  content::WebContents* page = OpenSettings();
  const std::string uuid = talvex_shields::kCookieListUuid;
  const std::string long_url = "http://127.0.0.1/" + std::string(2100, 'a');
  const std::string sends[] = {
      "['updateCustomFilters', [42]]",
      "['updateCustomFilters', []]",
      "['updateCustomFilters', ['x'.repeat(" +
          base::NumberToString(AdBlockSettingsMessageHandler::kMaxCustomFiltersBytes + 1) + ")]]",
      "['enableFilterList', ['" + uuid + "', 'true']]",
      "['enableFilterList', [1, true]]",
      "['enableFilterList', ['" + uuid + "']]",
      "['setSubscriptionEnabled', [{}, true]]",
      "['setSubscriptionEnabled', ['" + list + "', 'false']]",
      "['submitNewSubscription', [['" + list + "']]]",
      "['submitNewSubscription', ['not a url']]",
      "['submitNewSubscription', ['file:///etc/passwd']]",
      "['submitNewSubscription', ['http://user:pw@127.0.0.1/list.txt']]",
      "['submitNewSubscription', ['" + long_url + "']]",
      "['submitNewSubscription', []]",
      "['deleteSubscription', [7]]",
      "['refreshSubscription', [null]]",
      "['viewSubscriptionSource', [{}]]",
      "['noSuchMessage', ['" + list + "']]",
  };
  std::string table;
  for (const std::string& send : sends) {
    table += send + ",";
  }
  // Only the two addresses that parse (a file and one with credentials,
  // both refused by the service) push the list, unchanged.
  EXPECT_EQ("0 0|||kept.test^",
            Eval(page, "(async () => {"
                       "  const pushes = [];"
                       "  talvex_adblock.onGetListSubscriptions = (l) => pushes.push(l.length);"
                       "  const answered = new Promise((r) => { talvex_adblock.onGetCustomFilters = r; });"
                       "  for (const [name, args] of [" + table + "])"
                       "    redoze.send('talvex_adblock.' + name, args);"
                       "  redoze.send('talvex_adblock.getCustomFilters', []);"
                       "  const text = await answered;"
                       "  return pushes.join(' ') + '|' + text; })()"));
  EXPECT_EQ("||kept.test^", service()->custom_filters_provider()->GetCustomFilters());
  EXPECT_FALSE(lists->IsFilterListEnabled(talvex_shields::kCookieListUuid));
  EXPECT_TRUE(service()->subscription_service_manager()->GetSubscriptions().empty());
  EXPECT_EQ(1, browser_->tab_strip_model()->count());
  // The page still works: a good message does what it says.
  EXPECT_EQ("true", Eval(page, "(async () => {"
                               "  const pushed = new Promise((r) => { talvex_adblock.onGetListSubscriptions = r; });"
                               "  redoze.send('talvex_adblock.enableFilterList', ['" + uuid + "', true]);"
                               "  redoze.send('talvex_adblock.submitNewSubscription', ['" + list + "']);"
                               "  const pushes = await pushed;"
                               "  return String(pushes.length === 1 && pushes[0].subscription_url === '" +
                                   list + "'); })()"));
  EXPECT_TRUE(lists->IsFilterListEnabled(talvex_shields::kCookieListUuid));
}

// What the page is sent for a subscription: both times as milliseconds
// since the epoch (0 for a time never set, infinities for the ends of
// time), and the list's homepage and title only when it named them.
TEST(AdBlockSettingsRecordTest, TheSubscriptionRecordHoldsWhatTheListNamed) {
  talvex_shields::SubscriptionInfo never;
  never.subscription_url = GURL("https://lists.test/a.txt");
  never.enabled = true;
  EXPECT_EQ(R"({"enabled":true,"last_successful_update_attempt":0.0,"last_update_attempt":0.0,)"
            R"("subscription_url":"https://lists.test/a.txt"})",
            base::WriteJson(AdBlockSettingsMessageHandler::SubscriptionRecord(never)).value_or(""));
  talvex_shields::SubscriptionInfo named = never;
  named.enabled = false;
  named.last_update_attempt = base::Time::FromMillisecondsSinceUnixEpoch(1700000000000);
  named.last_successful_update_attempt = base::Time::FromMillisecondsSinceUnixEpoch(1600000000000);
  named.homepage = "https://lists.test/";
  named.title = "Lists";
  const base::Value::Dict record = AdBlockSettingsMessageHandler::SubscriptionRecord(named);
  EXPECT_EQ(1700000000000.0, record.FindDouble("last_update_attempt"));
  EXPECT_EQ(1600000000000.0, record.FindDouble("last_successful_update_attempt"));
  EXPECT_EQ("https://lists.test/", *record.FindString("homepage"));
  EXPECT_EQ("Lists", *record.FindString("title"));
  EXPECT_EQ(false, record.FindBool("enabled"));
  named.last_update_attempt = base::Time::Max();
  named.last_successful_update_attempt = base::Time::Min();
  const base::Value::Dict ends = AdBlockSettingsMessageHandler::SubscriptionRecord(named);
  EXPECT_EQ(std::numeric_limits<double>::infinity(), ends.FindDouble("last_update_attempt"));
  EXPECT_EQ(-std::numeric_limits<double>::infinity(),
            ends.FindDouble("last_successful_update_attempt"));
}

// The cookie-list offer as its page runs it: shown once it loads; its
// accepting button enables the catalogue's cookie list (the settings page
// then shows it enabled); declining records its answer and enables nothing.
TEST_F(AdBlockSettingsEndToEndTest, TheCookieListOptInPageEnablesTheCookieListWhenAccepted) {
  base::test::ScopedFeatureList offer_on(zelko_shields::features::kZelkoAdblockCookieListOptIn);
  talvex_shields::AdBlockComponentServiceManager* lists = service()->component_service_manager();
  ASSERT_TRUE(lists);
  LoadCatalogWithCookieList(lists);
  // The list is on by default; the offer is for a user who has it off.
  lists->EnableFilterList(talvex_shields::kCookieListUuid, false);
  ASSERT_FALSE(lists->IsFilterListEnabled(talvex_shields::kCookieListUuid));
  base::HistogramTester histograms;

  content::WebContents* offer = Open(GURL(CookieListOptInWebUI::kPageUrl));
  EXPECT_EQ("ready", WaitFor(offer, "document.body.getAttribute('data-state')", "ready"));
  EXPECT_EQ("Block cookie notices", Eval(offer, "document.getElementById('enable').textContent"));
  Click(offer, "#no-thanks");
  EXPECT_EQ("declined", Eval(offer, "document.body.getAttribute('data-state')"));
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return histograms.GetBucketCount(CookieListOptInPageHandlerImpl::kHistogram, 2) == 1; }));
  EXPECT_FALSE(lists->IsFilterListEnabled(talvex_shields::kCookieListUuid));

  Click(offer, "#enable");
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return lists->IsFilterListEnabled(talvex_shields::kCookieListUuid); }));
  EXPECT_EQ(1, histograms.GetBucketCount(CookieListOptInPageHandlerImpl::kHistogram, 1));
  EXPECT_EQ(1, histograms.GetBucketCount(CookieListOptInPageHandlerImpl::kHistogram, 3));

  content::WebContents* settings = OpenSettings();
  EXPECT_EQ("true", Eval(settings, std::string("document.querySelector('#regional-lists li[data-uuid=\"") +
                                       talvex_shields::kCookieListUuid + "\"]').getAttribute('data-enabled')"));
}

// Every string of the ad-block page's load-time table reaches the page with
// its shipped text, under the page's own address and under the settings'
// one; the page shows them; pages of other hosts get none of them.
TEST_F(AdBlockSettingsEndToEndTest, TheAdBlockPageGetsItsTableStringsFromTheStringPack) {
  ASSERT_TRUE(resources_.loaded());
  const std::map<uint16_t, std::string> shipped = ScopedProductResourcesForTesting::ShippedTexts();
  const auto table = talvex_webui::GetWebUILocalizedStrings("adblock");
  ASSERT_EQ(17u, table.size());
  for (const GURL& url : {GURL("redoze://adblock/"), GURL(AdBlockSettingsWebUI::kPageUrl)}) {
    content::WebContents* page = Open(url);
    ASSERT_EQ("ready", WaitFor(page, "document.body.getAttribute('data-state')", "ready")) << url;
    for (const auto& entry : table) {
      auto text = shipped.find(static_cast<uint16_t>(entry.id));
      ASSERT_NE(shipped.end(), text) << entry.name << " has no shipped text";
      EXPECT_FALSE(text->second.empty()) << entry.name;
      EXPECT_EQ(text->second, Eval(page, std::string("String(loadTimeData.data['") + entry.name +
                                             "'])"))
          << url << " " << entry.name;
    }
    EXPECT_EQ(shipped.at(talvex_webui::IDS_ADBLOCK_CUSTOM_FILTERS_TITLE),
              Eval(page, "document.getElementById('custom-filters-title').textContent"));
    EXPECT_EQ(shipped.at(talvex_webui::IDS_ADBLOCK_CUSTOM_LIST_SUBSCRIPTIONS_ENTER_SUBSCRIPTION_URL_PLACEHOLDER),
              Eval(page, "document.getElementById('subscription-url').getAttribute('placeholder')"));
    // The page's own texts stay beside them.
    EXPECT_EQ("Content filtering", Eval(page, "String(loadTimeData.data.adblockTitle)"));
  }
  // The internals page has no table: none of the ad-block page's keys.
  content::WebContents* internals = Open(GURL(AdBlockInternalsWebUI::kPageUrl));
  content::WebUIDataSource* source =
      content::WebUIDataSource::Find(profile_, GURL(AdBlockInternalsWebUI::kPageUrl).host());
  ASSERT_TRUE(internals && source);
  for (const auto& entry : table) {
    EXPECT_FALSE(source->GetLoadTimeData().contains(entry.name)) << entry.name;
  }
}

// The offer page's shipped strings, its five images from the resource pack
// and the profile's icons through "redoze://favicon2/", which its document
// may load and a web page may not.
TEST_F(AdBlockSettingsEndToEndTest, TheCookieListOptInPageServesItsStringsImagesAndIcons) {
  ASSERT_TRUE(resources_.loaded());
  content::WebContents* site = Open(server_.GetURL("site.test", "/"));
  content::WebContents* offer = Open(GURL(CookieListOptInWebUI::kPageUrl));
  EXPECT_EQ("ready", WaitFor(offer, "document.body.getAttribute('data-state')", "ready"));
  const std::map<uint16_t, std::string> shipped = ScopedProductResourcesForTesting::ShippedTexts();
  EXPECT_EQ(shipped.at(talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_HEADER),
            Eval(offer, "document.getElementById('header').textContent"));
  EXPECT_EQ(shipped.at(talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_NO_THANKS),
            Eval(offer, "document.getElementById('no-thanks').textContent"));
  EXPECT_EQ(shipped.at(talvex_shields_resources::IDS_ZELKO_SHIELDS_COOKIE_LIST_TITLE),
            Eval(offer, "String(loadTimeData.data.cookieListTitle)"));

  content::WebUIDataSource* source =
      content::WebUIDataSource::Find(profile_, CookieListOptInWebUI::kHost);
  ASSERT_TRUE(source);
  const base::FilePath images = base::FilePath(base::test::SourceRoot())
                                    .Append("browser/resources/shields/cookie_list_opt_in");
  for (const auto& image : talvex_shields_resources::kCookieListOptInImages) {
    std::string bytes;
    ASSERT_TRUE(base::ReadFileToString(images.Append(image.path), &bytes)) << image.path;
    EXPECT_EQ(bytes, source->GetResource(image.path).value_or("")) << image.path;
    EXPECT_EQ(std::string(image.path).ends_with(".gif") ? "image/gif"
              : std::string(image.path).ends_with(".png") ? "image/png"
                                                          : "image/svg+xml",
              content::WebUIDataSource::GetMimeType(image.path));
    // What a load by the page's own document gets.
    EXPECT_EQ("0 " + bytes, InternalLoad(offer, GURL(std::string(CookieListOptInWebUI::kPageUrl) +
                                                     image.path),
                                         url::Origin::Create(GURL(CookieListOptInWebUI::kPageUrl))));
  }
  for (const char* path : {"cookie_list_opt_in.bundle.js", "cookie_list_opt_in.bundle.js.LICENSE.txt"}) {
    EXPECT_FALSE(source->GetResource(path).value_or("").empty()) << path;
  }

  // The profile's icon of the site, then the default icon for a page with none.
  const GURL site_url = server_.GetURL("site.test", "/");
  const std::string icon = FaviconSource::DefaultIconPng(32);  // any PNG the service keeps
  FaviconServiceFactory::GetForProfile(profile_)->SetFavicons(
      site_url, server_.GetURL("site.test", "/favicon.png"), favicon_base::kFavicon, icon);
  content::URLDataSource* favicons = content::URLDataSource::Find(profile_, "favicon2");
  ASSERT_TRUE(favicons);
  auto served = [&](const std::string& query) {
    base::test::TestFuture<std::optional<std::string>> answer;
    favicons->StartDataRequest(GURL("redoze://favicon2/?" + query), answer.GetCallback());
    return answer.Take().value_or("<none>");
  };
  EXPECT_EQ(icon, served("size=16&scaleFactor=1x&pageUrl=" + site_url.spec()));
  EXPECT_EQ(FaviconSource::DefaultIconPng(16),
            served("size=16&scaleFactor=1x&pageUrl=http%3A%2F%2Fnowhere.test%2F"));
  EXPECT_EQ(FaviconSource::DefaultIconPng(32), served("size=16&scaleFactor=2x&pageUrl=bad"));
  EXPECT_EQ(FaviconSource::DefaultIconPng(16), served("pageUrl="));

  // Through the internal pages' loader: the offer's document (another
  // internal host) gets the icon, a web page's document is refused.
  const GURL icon_url("redoze://favicon2/?size=16&scaleFactor=1x&pageUrl=" + site_url.spec());
  EXPECT_EQ("0 " + icon, InternalLoad(offer, icon_url,
                                      url::Origin::Create(GURL(CookieListOptInWebUI::kPageUrl))));
  EXPECT_EQ(std::to_string(net::ERR_ACCESS_DENIED) + " ",
            InternalLoad(site, icon_url, url::Origin::Create(site_url)));
  // A page source of its own is never served to another host's document.
  EXPECT_EQ(std::to_string(net::ERR_ACCESS_DENIED) + " ",
            InternalLoad(offer, GURL("redoze://adblock/strings.js"),
                         url::Origin::Create(GURL(CookieListOptInWebUI::kPageUrl))));
  (void)site;
}

// Without its feature the offer page gets no handler: accepting on it
// enables nothing and records nothing.
TEST_F(AdBlockSettingsEndToEndTest, WithoutItsFeatureTheCookieListOptInPageReachesNoHandler) {
  base::test::ScopedFeatureList offer_off;
  offer_off.InitAndDisableFeature(zelko_shields::features::kZelkoAdblockCookieListOptIn);
  talvex_shields::AdBlockComponentServiceManager* lists = service()->component_service_manager();
  ASSERT_TRUE(lists);
  LoadCatalogWithCookieList(lists);
  lists->EnableFilterList(talvex_shields::kCookieListUuid, false);
  base::HistogramTester histograms;
  content::WebContents* offer = Open(GURL(CookieListOptInWebUI::kPageUrl));
  RunScriptInPage(offer, "document.getElementById('enable').dispatchEvent(new Event('click'))");
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(lists->IsFilterListEnabled(talvex_shields::kCookieListUuid));
  EXPECT_EQ(0, histograms.GetBucketCount(CookieListOptInPageHandlerImpl::kHistogram, 1));
  EXPECT_EQ(0, histograms.GetBucketCount(CookieListOptInPageHandlerImpl::kHistogram, 3));
}

// The internals page: the browser's memory and each engine's compiled
// expressions, as its script drew them; its button drops one compiled
// form, and identifiers that are not plain unsigned numbers drop nothing.
TEST_F(AdBlockSettingsEndToEndTest, TheInternalsPageShowsCompiledExpressionsAndDiscardsOne) {
  ASSERT_TRUE(service()->custom_filters_provider()->UpdateCustomFilters("/banner[0-9]*\\.png/\n"));
  WaitForEngines();
  // The site's requests make the engine compile the expression.
  Open(server_.GetURL("site.test", "/"));
  EXPECT_EQ(0, log_.Count("ads.test/banner.png"));

  content::WebContents* page = Open(GURL(AdBlockInternalsWebUI::kPageUrl));
  EXPECT_EQ("ready", WaitFor(page, "document.body.getAttribute('data-state')", "ready"))
      << Eval(page, "document.getElementById('message').textContent");
  EXPECT_EQ("true", Eval(page, "(() => { const kb = document.getElementById('footprint-kb')"
                               ".textContent; return /^[0-9]+$/.test(kb) && Number(kb) > 0; })()"));
  EXPECT_EQ("true", Eval(page, "/^[0-9]+$/.test(document.getElementById('malloc-kb').textContent)"));
  const char kCompiled[] =
      "String(Number(document.getElementById('default-count').textContent) +"
      " Number(document.getElementById('additional-count').textContent))";
  EXPECT_EQ("1", Eval(page, kCompiled));
  EXPECT_EQ("banner[0-9]*\\.png",
            Eval(page, "document.querySelector('tr[data-id] td:nth-child(2)').textContent"));

  // Identifiers that are not plain unsigned 64-bit numbers, or no text,
  // are ignored (the largest number is one, of no expression here).
  EXPECT_EQ("sent", Eval(page, "for (const id of ['-1', '12abc', '', ' 1', '+1',"
                               " '18446744073709551616', '18446744073709551615', 1, null])"
                               "  redoze.send('zelko_adblock_internals.discardRegex', [id]);"
                               "redoze.send('zelko_adblock_internals.discardRegex', []);"
                               "redoze.send('zelko_adblock_internals.discardRegex', ['1', '2']);"
                               "'sent'"));
  Click(page, "#refresh");
  EXPECT_EQ("ready", WaitFor(page, "document.body.getAttribute('data-state')", "ready"));
  EXPECT_EQ("1", Eval(page, kCompiled));

  // Its button drops the compiled form: the expression stays listed
  // without it, and the site's next load compiles it again.
  const char kRegexText[] = "document.querySelector('tr[data-id] td:nth-child(2)').textContent";
  Click(page, "tr[data-id] button");
  EXPECT_EQ("", WaitFor(page, kRegexText, ""));
  EXPECT_EQ("1", Eval(page, kCompiled));
  Open(server_.GetURL("site.test", "/"));
  EXPECT_EQ(0, log_.Count("ads.test/banner.png"));
  Click(page, "#refresh");
  EXPECT_EQ("2", WaitFor(page, kCompiled, "2"));
  EXPECT_EQ("banner[0-9]*\\.png", Eval(page, kRegexText));

  // Two requests at once: each promise gets its own answer.
  EXPECT_EQ("2 2", Eval(page, "Promise.all([cr.sendWithPromise('zelko_adblock_internals.getDebugInfo'),"
                              " cr.sendWithPromise('zelko_adblock_internals.getDebugInfo')]).then((both) =>"
                              " both.map((info) => Number(info.default_engine.compiled_regex_count) +"
                              " Number(info.additional_engine.compiled_regex_count)).join(' '))"));
  // A page that goes while its answer is on the way gets nothing, and
  // its next document asks anew.
  EXPECT_EQ("sent", Eval(page, "redoze.send('zelko_adblock_internals.getDebugInfo', ['gone']); 'sent'"));
  Reload(page);
  EXPECT_EQ("ready", WaitFor(page, "document.body.getAttribute('data-state')", "ready"));
  EXPECT_EQ("2", Eval(page, kCompiled));
}

// The memory record of a dump: the allocator's size in whole KiB (as text),
// only where the dump has it; the private footprint always.
TEST(AdBlockInternalsMemoryTest, TheRecordHoldsWholeKibibytesOfWhatTheDumpHas) {
  struct Case {
    std::optional<uint64_t> malloc_size;
    const char* expected;
  };
  for (const Case& c : {Case{1048575, R"({"malloc/size_kb":"1023","private_footprint_kb":77})"},
                        Case{1024, R"({"malloc/size_kb":"1","private_footprint_kb":77})"},
                        Case{0, R"({"malloc/size_kb":"0","private_footprint_kb":77})"},
                        Case{std::nullopt, R"({"private_footprint_kb":77})"}}) {
    memory_instrumentation::GlobalMemoryDump dump;
    memory_instrumentation::ProcessMemoryDump process;
    process.private_footprint_kb = 77;
    if (c.malloc_size) {
      process.allocator_dumps["malloc"]["size"] = *c.malloc_size;
    }
    dump.process_dumps.push_back(std::move(process));
    EXPECT_EQ(c.expected, base::WriteJson(AdBlockInternalsMessageHandler::MemoryRecord(dump)).value_or(""));
  }
  EXPECT_EQ("{}", base::WriteJson(AdBlockInternalsMessageHandler::MemoryRecord(
                                      memory_instrumentation::GlobalMemoryDump()))
                      .value_or(""));

  // The footprint from a status file: anonymous resident memory plus swap.
  struct StatusCase {
    const char* status;
    std::optional<uint32_t> footprint;
  };
  for (const StatusCase& c : {
           StatusCase{"Name:\tx\nRssAnon:\t  1200 kB\nVmSwap:\t  34 kB\n", 1234u},
           StatusCase{"RssAnon:\t1200 kB\n", 1200u},
           StatusCase{"VmSwap:\t34 kB\n", std::nullopt},
           StatusCase{"RssAnon:\tmany kB\nVmSwap:\t1 kB\n", std::nullopt},
           StatusCase{"RssAnon:\t12 MB\n", std::nullopt},
           StatusCase{"RssAnon:\t12 kB\nVmSwap:\t-1 kB\n", std::nullopt},
           StatusCase{"RssAnonymous:\t12 kB\n", std::nullopt},
           StatusCase{"", std::nullopt},
       }) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(c.footprint,
              memory_instrumentation::MemoryInstrumentation::PrivateFootprintFromStatus(c.status));
  }
}

}  // namespace
}  // namespace zelko
