// Safe browsing in the running browser: the browser process's service, a
// followed profile, the product's content client and a tab, against the
// loopback V4 stand-in (its lists name malware.test/ and phish.test/login/)
// and a loopback page server.
#include <openssl/sha.h>

#include <memory>
#include <functional>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "components/talvex_safe_browsing/content/browser/extension_web_request_telemetry.h"
#include "components/talvex_safe_browsing/content/browser/renderer_safe_browsing_binder.h"
#include "extensions/common/extension.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "content/public/browser/browser_thread.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "components/talvex_safe_browsing/content/browser/threat_details.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/apple/bundle_locations.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_safe_browsing/content/browser/warning_page_strings.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"
#include "base/test/run_until.h"
#include "base/test/metrics/user_action_tester.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "browser/safe_browsing/delayed_warning_interaction_observer.h"
#include "browser/safe_browsing/enterprise_real_time_url_lookup_service.h"
#include "base/json/json_reader.h"
#include "components/enterprise/connectors/connectors_service.h"
#include "components/talvex_safe_browsing/content/browser/enterprise_block_page.h"
#include "components/talvex_safe_browsing/content/browser/enterprise_warn_page.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "services/network/public/cpp/resource_request.h"
#include "browser/safe_browsing/real_time_url_lookup_service.h"
#include "browser/safe_browsing/url_checker_delegate_impl.h"
#include "browser/safe_browsing/safe_browsing_content_client_parts.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/safe_browsing/safe_browsing_keyed_services.h"
#include "base/test/scoped_feature_list.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/oblivious_http.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/ohttp_key_service.h"
#include "components/talvex_safe_browsing/content/browser/triggers/trigger_manager.h"
#include "components/talvex_safe_browsing/content/browser/triggers/suspicious_site_trigger.h"
#include "components/talvex_safe_browsing/core/common/mojom/interstitial_commands.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_metrics_collector.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_token_fetcher.h"
#include "browser/safe_browsing/talvex_safe_browsing_service.h"
#include "browser/zelko_browser_process_impl.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/pref_service.h"
#include "browser/talvex_content_browser_client.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_blocking_page.h"
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"
#include "components/talvex_safe_browsing/core/browser/db/test/v4_test_server.h"
#include "components/talvex_safe_browsing/core/browser/realtime/test/real_time_lookup_test_server.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/test/hash_realtime_test_server.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_lookup_mechanism_experimenter.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"
#include "components/download/public/common/download_item.h"
#include "components/talvex_safe_browsing/core/browser/download_file_type_table.h"
#include "components/download/ui/download_ui_model.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/network_service_instance.h"
#include "services/network/network_service.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/lifetime/application_lifetime.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/identity_manager_factory.h"
#include "redoze/browser/signin/test/token_endpoint_test_server.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/hats/hats_service.h"
#include "redoze/browser/ui/hats/hats_service_factory.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/canvas.h"
#include "ui/views/widget/widget.h"
#include "browser/safe_browsing/talvex_blocking_page_factory.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/test_future.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"

namespace safe_browsing {
namespace {

namespace tsb = talvex_safe_browsing;

// What each load of the tab became, and its main-frame navigations.
class LoadRecorder : public content::WebContentsObserver {
 public:
  explicit LoadRecorder(content::WebContents* tab) : WebContentsObserver(tab) {}
  void ResourceLoadComplete(content::RenderFrameHost*,
                            const content::ResourceLoadInfo& info) override {
    errors[info.original_url.path()] = info.net_error;
    cached[info.original_url.path()].push_back(info.was_cached);
  }
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    if (handle->IsInPrimaryMainFrame()) {
      last_error_page = handle->IsErrorPage();
      last_net_error = handle->GetNetErrorCode();
      last_committed = handle->HasCommitted();
      ++navigations_finished;
    }
  }
  std::map<std::string, int> errors;  // By path.
  // Whether each load of a path came from the cache alone, in order.
  std::map<std::string, std::vector<bool>> cached;
  bool last_error_page = false;
  net::Error last_net_error = net::OK;
  bool last_committed = false;
  int navigations_finished = 0;
};

class SafeBrowsingEndToEndTest : public testing::Test, public tsb::UIManager::Observer {
 protected:
  SafeBrowsingEndToEndTest() = default;
  explicit SafeBrowsingEndToEndTest(base::test::TaskEnvironment::TimeSource time_source)
      : task_environment_(time_source) {}

  void SetUp() override {
    ASSERT_TRUE(v4_.Start());
    ASSERT_TRUE(rt_.Start());
    reports_.RegisterRequestHandler(base::BindRepeating(
        [](SafeBrowsingEndToEndTest* self, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          std::lock_guard<std::mutex> hold(self->reports_lock_);
          self->report_requests_.push_back({request.relative_url, request.content});
          auto authorization = request.headers.find("Authorization");
          self->report_authorizations_.push_back(
              authorization == request.headers.end() ? std::string() : authorization->second);
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          // The download endpoint answers with the verdict the test chose.
          if (request.relative_url.starts_with("/safebrowsing/clientreport/download?")) {
            tsb::ClientDownloadResponse verdict;
            verdict.set_verdict(
                static_cast<tsb::ClientDownloadResponse::Verdict>(self->download_verdict_.load()));
            response->set_content(verdict.SerializeAsString());
          }
          return response;
        },
        base::Unretained(this)));
    ASSERT_TRUE(reports_.Start());
    pages_.RegisterRequestHandler(base::BindRepeating(&SafeBrowsingEndToEndTest::Serve,
                                                      base::Unretained(this)));
    ASSERT_TRUE(pages_.Start());
    ASSERT_TRUE(token_endpoint_.Start());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    base::CommandLine::Reset();
    const std::string v4_switch =
        std::string("--") + tsb::kSafeBrowsingV4ServerUrlSwitch + "=" + v4_.v4_base_url();
    const std::string rt_switch = std::string("--") + RealTimeUrlLookupService::kLookupUrlSwitch +
                                  "=" + rt_.lookup_url().spec();
    // The lists this browser fetches have no high-confidence allowlist: an
    // unusable allowlist clears every URL, so full lookups need the switch.
    const std::string report_switch = std::string("--") + tsb::kSafeBrowsingReportBaseUrlSwitch +
                                      "=" + reports_.GetURL("/safebrowsing").spec();
    const std::string token_switch = std::string("--") + signin::IdentityManager::kTokenUrlSwitch +
                                     "=" + token_endpoint_.token_url().spec();
    // The organisation's lookups go to the same stand-in; its security
    // events to the report endpoint's stand-in.
    const std::string enterprise_rt_switch =
        std::string("--") + RedozeEnterpriseRealTimeUrlLookupService::kLookupUrlSwitch + "=" +
        rt_.lookup_url().spec();
    const std::string events_switch =
        std::string("--") + enterprise_connectors::ConnectorsService::kReportingUrlSwitch + "=" +
        reports_.GetURL("/enterprise/events").spec();
    const char* argv[] = {"Talvex Browser",
                          v4_switch.c_str(),
                          rt_switch.c_str(),
                          report_switch.c_str(),
                          "--safe-browsing-skip-high-confidence-allowlist",
                          token_switch.c_str(),
                          enterprise_rt_switch.c_str(),
                          events_switch.c_str()};
    base::CommandLine::Init(8, argv);
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(dir_.GetPath().Append("user_data")));
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    // As at start-up: the factories (and the preferences they declare)
    // come before the profile.
    EnsureSafeBrowsingKeyedServiceFactoriesBuilt();
    // All of the product's, as at start-up: a page's frames bind other
    // services (the wallet's) whose factories need theirs built first.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    for (const char* host : {"clean.test", "malware.test", "phish.test", "rt-malware.test",
                             "xn--caf-dma.rt-malware.test", "xn--80ak6aa92e.rt-malware.test",
                             "rt-other.test", "rt-third.test", "rt-signed-out.test",
                             "policy-warn.test", "policy-block.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    // As once the threads exist: the client takes the browser's service,
    // and from then on renderers get safe browsing's interfaces.
    client_.CreateSafeBrowsingPart()->PostCreateThreads();
    ASSERT_TRUE(client_.safe_browsing_service());
    service_ = GetTalvexSafeBrowsingService();
    ASSERT_TRUE(service_);
    EXPECT_EQ(service_, client_.safe_browsing_service());
    service_->ui_manager()->AddObserver(this);
    service_->AddProfile(profile_.get());
    // The lists come from the stand-in once the stores are loaded.
    tsb::V4LocalDatabaseManager* database = service_->database_manager();
    WaitUntil([&] { return database->IsDatabaseReady(); });
    WaitUntil([&] { return database->update_manager_for_tests() &&
                           database->update_manager_for_tests()->IsUpdateScheduled(); });
    database->update_manager_for_tests()->ScheduleUpdateNowForTests();
    WaitUntil([&] { return !v4_.update_requests().empty() && database->IsDatabaseReady() &&
                           !database->list_client_states().empty() &&
                           !database->list_client_states()[0].empty(); });
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    TabHelpers::AttachTabHelpers(tab_.get());
    recorder_ = std::make_unique<LoadRecorder>(tab_.get());
  }

  void TearDown() override {
    CloseWindow();
    recorder_.reset();
    tab_.reset();
    service_->ui_manager()->RemoveObserver(this);
    service_->RemoveProfile(profile_.get());
    profile_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_->StartTearDown();
    process_.reset();
    task_environment_.RunUntilIdle();
    base::CommandLine::Reset();
    browser_shutdown::ResetShutdownTypeForTesting();
  }

  // The report stand-in's handler writes the lists declared after it.
  ~SafeBrowsingEndToEndTest() override { reports_.ShutdownAndWaitUntilComplete(); }

  // tsb::UIManager::Observer:
  void OnSafeBrowsingHit(const tsb::UnsafeResource& resource) override {
    hits_.push_back(resource);
  }

  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    const std::string port = std::to_string(pages_.port());
    if (request.relative_url == "/page") {
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><img src=\"http://clean.test:" + port + "/pixel.png\">"
          "<script src=\"http://phish.test:" + port + "/login/kit.js\"></script>"
          "<img src=\"http://clean.test:" + port + "/after.png\"></body></html>");
    } else if (request.relative_url == "/hop") {
      response->set_code(net::HTTP_FOUND);
      response->AddCustomHeader("Location", "/page");
    } else if (request.relative_url == "/two-threats") {
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><script src=\"http://phish.test:" + port + "/login/kit.js\"></script>"
          "<script src=\"http://phish.test:" + port + "/login/other.js\"></script>"
          "</body></html>");
    } else if (request.relative_url == "/scripted") {
      response->set_content_type("text/html");
      response->set_content(
          "<html><body><script src=\"http://clean.test:" + port + "/clean.js\"></script>"
          "<script src=\"http://phish.test:" + port + "/login/kit.js\"></script></body></html>");
    } else if (request.relative_url == "/cached-script") {
      response->set_content_type("text/html");
      response->set_content("<html><body><script src=\"http://clean.test:" + port +
                            "/kept.js\"></script></body></html>");
    } else if (request.relative_url == "/kept.js") {
      ++kept_script_served_;
      response->set_content_type("text/javascript");
      response->AddCustomHeader("Cache-Control", "max-age=600");
      response->set_content("var kept = 1;");
    } else if (request.relative_url.starts_with("/files/")) {
      // A download: its bytes name it.
      response->set_content_type("application/octet-stream");
      response->AddCustomHeader("Content-Disposition", "attachment");
      response->set_content("bytes of " + request.relative_url);
    } else if (request.relative_url.ends_with(".js")) {
      response->set_content_type("text/javascript");
      response->set_content("var ran = 1;");
    } else {
      response->set_content_type("text/plain");
      response->set_content("ok");
    }
    return response;
  }

  void Load(const std::string& host, const std::string& path) {
    content::LoadStopWaiter waiter(tab());
    tab()->GetController().LoadURL(pages_.GetURL(host, path));
    waiter.Wait();
  }

  // The test's tab: the fixture's own, or the window's once a test moved
  // it into one.
  content::WebContents* tab() { return tab_ ? tab_.get() : window_tab_; }
  // Moves the tab into a new window (whose pages the warning's links and
  // settings command open); the window is closed before the profile goes.
  Browser* MoveTabIntoWindow() {
    window_ = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
    window_tab_ = tab_.get();
    window_->tab_strip_model()->AppendWebContents(std::move(tab_), /*foreground=*/true);
    return window_;
  }
  void CloseWindow() {
    if (!window_) return;
    recorder_.reset();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    window_ = nullptr;
    window_tab_ = nullptr;
    task_environment_.RunUntilIdle();
  }

  void WaitUntil(const std::function<bool()>& done) {
    ASSERT_TRUE(base::test::RunUntil(done, base::Seconds(20)));
  }

  // The load of `path` ended well (a refused or cut load did not).
  bool LoadedOk(const std::string& path) const {
    auto it = recorder_->errors.find(path);
    return it != recorder_->errors.end() && it->second == net::OK;
  }

  security_interstitials::SecurityInterstitialTabHelper* interstitials() {
    return security_interstitials::SecurityInterstitialTabHelper::FromWebContents(tab());
  }

  base::test::TaskEnvironment task_environment_;
  // As the browser's main loop holds it: safe browsing's own network
  // context lives there.
  content::NetworkServiceInstance network_service_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  tsb::V4TestServer v4_;
  tsb::RealTimeLookupTestServer rt_;
  // The report endpoint's stand-in: what reached it, as (path and query,
  // body).
  net::test_server::EmbeddedTestServer reports_;
  std::mutex reports_lock_;
  std::vector<std::pair<std::string, std::string>> report_requests_;
  std::vector<std::string> report_authorizations_;
  signin::TokenEndpointTestServer token_endpoint_;

  std::vector<std::pair<std::string, std::string>> ReportRequests() {
    std::lock_guard<std::mutex> hold(reports_lock_);
    return report_requests_;
  }
  // The shipped table's policy for programs, disk images and archives, as
  // the resource pack would give it (no pack here).
  static void InstallDownloadFileTypes() {
    tsb::DownloadFileTypeConfig config;
    config.set_version_id(1000000);
    const auto add_type = [](tsb::DownloadFileType* type, const char* extension,
                             tsb::DownloadFileType::PingSetting ping) {
      type->set_file_extension(extension);
      type->set_ping_setting(ping);
      auto* settings = type->add_platform_settings();
      settings->set_platform(tsb::DownloadFileType::PlatformSettings::PLATFORM_2);
      settings->set_danger_level(tsb::DownloadFileType::NOT_DANGEROUS);
    };
    for (const char* extension : {"exe", "dmg", "zip"}) {
      add_type(config.add_file_types(), extension, tsb::DownloadFileType::PING_FULL);
    }
    add_type(config.mutable_default_file_type(), "", tsb::DownloadFileType::PING_SAMPLED);
    const tsb::ConfigUpdateResult installed =
        tsb::DownloadFileTypeTable::GetInstance()->InstallSerializedConfig(
            config.SerializeAsString());
    ASSERT_TRUE(installed == tsb::ConfigUpdateResult::kSuccess ||
                installed == tsb::ConfigUpdateResult::kSkippedVersionCheckEqual);
  }

  // The download verdict requests that reached the stand-in, parsed.
  std::vector<tsb::ClientDownloadRequest> DownloadRequestsSent() {
    std::vector<tsb::ClientDownloadRequest> requests;
    for (const auto& request : ReportRequests()) {
      if (!request.first.starts_with("/safebrowsing/clientreport/download?")) continue;
      tsb::ClientDownloadRequest parsed;
      EXPECT_TRUE(parsed.ParseFromString(request.second));
      requests.push_back(std::move(parsed));
    }
    return requests;
  }
  // The threat reports that reached the stand-in so far, parsed.
  std::vector<tsb::ClientSafeBrowsingReportRequest> ThreatReportsSent() {
    std::vector<tsb::ClientSafeBrowsingReportRequest> reports;
    for (const auto& request : ReportRequests()) {
      if (!request.first.starts_with("/safebrowsing/clientreport/malware?")) continue;
      tsb::ClientSafeBrowsingReportRequest report;
      EXPECT_TRUE(report.ParseFromString(request.second));
      reports.push_back(std::move(report));
    }
    return reports;
  }
  net::test_server::EmbeddedTestServer pages_;
  base::ScopedTempDir dir_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  std::unique_ptr<TestingProfile> profile_;
  TalvexSafeBrowsingService* service_ = nullptr;
  std::unique_ptr<content::WebContents> tab_;
  Browser* window_ = nullptr;
  content::WebContents* window_tab_ = nullptr;
  std::unique_ptr<LoadRecorder> recorder_;
  std::vector<tsb::UnsafeResource> hits_;
  // Loads of "/kept.js" that reached the server (its handler's thread).
  std::atomic<int> kept_script_served_{0};
  // What the download endpoint answers (a ClientDownloadResponse verdict).
  std::atomic<int> download_verdict_{0};
};

TEST_F(SafeBrowsingEndToEndTest, AListedSubresourceIsBlockedAndACleanPageAsksTheServerNothing) {
  const size_t full_hash_requests = v4_.full_hash_requests().size();
  Load("clean.test", "/plain");
  // Its prefixes are known to be absent: no full-hash round trip.
  EXPECT_EQ(full_hash_requests, v4_.full_hash_requests().size());
  EXPECT_FALSE(recorder_->last_error_page);
  EXPECT_TRUE(hits_.empty());

  const GURL page_url = pages_.GetURL("clean.test", "/page");
  Load("clean.test", "/page");
  // The script is refused, and the warning goes over the committed page,
  // under the page's URL, in place of its history entry.
  EXPECT_FALSE(LoadedOk("/login/kit.js"));
  ASSERT_EQ(1u, hits_.size());
  EXPECT_EQ(tsb::SB_THREAT_TYPE_URL_PHISHING, hits_[0].threat_type);
  EXPECT_TRUE(hits_[0].is_subresource);
  EXPECT_EQ(tsb::ThreatSource::LOCAL_PVER4, hits_[0].threat_source);
  EXPECT_TRUE(recorder_->last_error_page);
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  auto* page = static_cast<tsb::SafeBrowsingBlockingPage*>(interstitials()->current_page());
  ASSERT_EQ(tsb::SafeBrowsingBlockingPage::kTypeForTesting, page->GetTypeForTesting());
  EXPECT_EQ(pages_.GetURL("phish.test", "/login/kit.js"), page->unsafe_resources()[0].url);
  EXPECT_EQ(page_url, tab_->GetLastCommittedURL());
  EXPECT_EQ(2, tab_->GetController().GetEntryCount());

  // Proceeding reloads the page; its site is allowlisted in the tab, so
  // the script loads and no second warning comes.
  recorder_->errors.clear();
  content::LoadStopWaiter waiter(tab_.get());
  ASSERT_TRUE(interstitials()->HandleCommand(tab_->GetPrimaryMainFrame(), "1"));
  waiter.Wait();
  EXPECT_FALSE(recorder_->last_error_page);
  EXPECT_FALSE(interstitials()->IsDisplayingInterstitial());
  EXPECT_TRUE(LoadedOk("/login/kit.js"));
  EXPECT_TRUE(LoadedOk("/after.png"));
  EXPECT_EQ(page_url, tab_->GetLastCommittedURL());
}

// The client's delegate getter: none unless a check is wanted, else the
// service's one delegate, skipping the hosts of the latest call; a client
// that holds no service gives none.
TEST_F(SafeBrowsingEndToEndTest, TheClientsDelegateGetterFollowsWhatIsAsked) {
  struct Case {
    bool enabled;
    bool check_when_disabled;
    bool delegate;
  } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
  scoped_refptr<safe_browsing::UrlCheckerDelegateImpl> first;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enabled << c.check_when_disabled);
    scoped_refptr<safe_browsing::UrlCheckerDelegateImpl> delegate =
        client_.GetSafeBrowsingUrlCheckerDelegate(c.enabled, c.check_when_disabled,
                                                  {"skip.test"});
    ASSERT_EQ(c.delegate, !!delegate);
    if (!delegate) continue;
    if (!first) first = delegate;
    EXPECT_EQ(first, delegate);
    EXPECT_TRUE(delegate->SkipsRequestByPolicy(GURL("https://a.skip.test/"), -1, -1, std::nullopt,
                                               false));
  }
  client_.GetSafeBrowsingUrlCheckerDelegate(true, false, {"other.test"});
  EXPECT_FALSE(
      first->SkipsRequestByPolicy(GURL("https://skip.test/"), -1, -1, std::nullopt, false));
  EXPECT_TRUE(
      first->SkipsRequestByPolicy(GURL("https://other.test/"), -1, -1, std::nullopt, false));
  TalvexContentBrowserClient without_service;
  EXPECT_FALSE(without_service.GetSafeBrowsingUrlCheckerDelegate(true, true, {}));
}

// A second threat on a page whose warning is already on screen adds no
// second warning page: the first one stays.
TEST_F(SafeBrowsingEndToEndTest, ALoadTheAllowlistPolicyCoversGetsNoSafeBrowsingThrottle) {
  const auto throttle_count = [&](const char* url) {
    network::ResourceRequest request;
    request.url = GURL(url);
    return client_
        .CreateURLLoaderThrottles(request, profile_.get(),
                                  base::BindRepeating([]() -> content::WebContents* {
                                    return nullptr;
                                  }),
                                  /*navigation_ui_data=*/nullptr, -1, std::nullopt)
        .size();
  };
  const size_t checked = throttle_count("https://phish.test/login/kit.js");
  base::Value::List domains;
  domains.Append("phish.test");
  profile_->GetPrefs()->SetList(tsb::prefs::kSafeBrowsingAllowlistDomains, std::move(domains));
  // One throttle fewer for the covered host and its sub-domains; others
  // keep theirs.
  EXPECT_EQ(checked - 1, throttle_count("https://phish.test/login/kit.js"));
  EXPECT_EQ(checked - 1, throttle_count("https://cdn.phish.test/kit.js"));
  EXPECT_EQ(checked, throttle_count("https://clean.test/page"));
  // The listed script now loads, and nothing is reported.
  Load("clean.test", "/page");
  EXPECT_TRUE(LoadedOk("/login/kit.js"));
  EXPECT_TRUE(hits_.empty());
}

TEST_F(SafeBrowsingEndToEndTest, ASecondSubresourceThreatKeepsTheWarningOnScreen) {
  Load("clean.test", "/two-threats");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  EXPECT_FALSE(LoadedOk("/login/kit.js"));
  EXPECT_FALSE(LoadedOk("/login/other.js"));
  // One warning page only: the tab's history still has the one entry.
  EXPECT_EQ(1, tab_->GetController().GetEntryCount());
  EXPECT_EQ(pages_.GetURL("clean.test", "/two-threats"), tab_->GetLastCommittedURL());
}

TEST_F(SafeBrowsingEndToEndTest, AMalwarePageShowsTheWarningAndProceedingFromItLoadsThePage) {
  base::HistogramTester histograms;
  base::UserActionTester actions;
  Load("malware.test", "/page");
  // The page's own statistics, under the verdict's source too; the
  // enhanced-protection promotion was shown.
  histograms.ExpectUniqueSample("interstitial.malware.decision.from_device_v4", 0, 1);
  histograms.ExpectBucketCount("interstitial.malware.interaction", 0, 1);
  histograms.ExpectBucketCount("interstitial.malware.interaction", 12, 1);
  EXPECT_EQ(1, actions.GetActionCount("MalwareInterstitial.Show"));
  EXPECT_TRUE(recorder_->last_error_page);
  EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, recorder_->last_net_error);
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  auto* page = static_cast<tsb::SafeBrowsingBlockingPage*>(interstitials()->current_page());
  ASSERT_EQ(tsb::SafeBrowsingBlockingPage::kTypeForTesting, page->GetTypeForTesting());
  EXPECT_EQ(tsb::SB_THREAT_TYPE_URL_MALWARE, page->unsafe_resources()[0].threat_type);
  EXPECT_NE(std::string::npos, page->GetHTMLContents().find("Dangerous site"));
  // Nothing of the page loaded.
  EXPECT_FALSE(recorder_->errors.count("/pixel.png"));
  // The profile's safety-event log has the warning.
  using Events = tsb::SafeBrowsingMetricsCollector;
  Events* events = GetMetricsCollector(profile_.get());
  ASSERT_TRUE(events);
  EXPECT_EQ(1u, events->CountEventsSinceForTesting(
                    Events::UserState::kStandardProtection,
                    Events::EventType::SECURITY_SENSITIVE_SAFE_BROWSING_INTERSTITIAL, base::Time()));
  EXPECT_EQ(0u, events->CountEventsSinceForTesting(Events::UserState::kStandardProtection,
                                                   Events::EventType::DATABASE_INTERSTITIAL_BYPASS,
                                                   base::Time()));

  // Another tab's frame cannot command the page.
  auto other = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  EXPECT_FALSE(interstitials()->HandleCommand(other->GetPrimaryMainFrame(), "1"));
  EXPECT_TRUE(interstitials()->IsDisplayingInterstitial());

  // The page's own frame proceeds: the site is allowlisted and reloads.
  content::LoadStopWaiter waiter(tab_.get());
  ASSERT_TRUE(interstitials()->HandleCommand(tab_->GetPrimaryMainFrame(), "1"));
  waiter.Wait();
  EXPECT_FALSE(recorder_->last_error_page);
  EXPECT_FALSE(interstitials()->IsDisplayingInterstitial());
  EXPECT_EQ(net::OK, recorder_->errors["/pixel.png"]);
  // Proceeding covers the page's site, its listed sub-resources included.
  EXPECT_EQ(net::OK, recorder_->errors["/login/kit.js"]);
  histograms.ExpectBucketCount("interstitial.malware.decision", 1, 1);
  EXPECT_EQ(1, actions.GetActionCount("MalwareInterstitial.Proceed"));
  // And is logged as a bypass of a local-list warning.
  EXPECT_EQ(1u, events->CountEventsSinceForTesting(Events::UserState::kStandardProtection,
                                                   Events::EventType::DATABASE_INTERSTITIAL_BYPASS,
                                                   base::Time()));
}

// The factory's display options: a page over several resources stands over
// a committed page (its back button leaves that page, its explanation is a
// sub-resource's); links open in a new tab; the promotion may show; the
// surveys follow the user's preference.
TEST_F(SafeBrowsingEndToEndTest, TheFactorysOptionsFollowTheResourcesAndThePreferences) {
  Load("clean.test", "/plain");
  auto resource = [&](const char* host, bool subresource, tsb::SBThreatType type) {
    tsb::UnsafeResource r;
    r.url = pages_.GetURL(host, "/page");
    r.original_url = r.url;
    r.is_subresource = subresource;
    r.threat_type = type;
    r.threat_source = tsb::ThreatSource::LOCAL_PVER4;
    return r;
  };
  struct Case {
    const char* name;
    std::vector<tsb::UnsafeResource> resources;
    bool surveys;
    bool main_frame_load_blocked;
  } kCases[] = {
      {"one main-frame threat", {resource("malware.test", false, tsb::SB_THREAT_TYPE_URL_MALWARE)},
       true, true},
      {"one sub-resource", {resource("malware.test", true, tsb::SB_THREAT_TYPE_URL_MALWARE)},
       true, false},
      {"two main-frame threats",
       {resource("malware.test", false, tsb::SB_THREAT_TYPE_URL_MALWARE),
        resource("phish.test", false, tsb::SB_THREAT_TYPE_URL_PHISHING)},
       false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    profile_->GetPrefs()->SetBoolean("safebrowsing.surveys_enabled", c.surveys);
    std::unique_ptr<tsb::SafeBrowsingBlockingPage> page =
        service_->blocking_page_factory()->CreateSafeBrowsingPage(
            service_->ui_manager(), tab(), tab()->GetLastCommittedURL(), c.resources,
            /*should_trigger_reporting=*/false);
    ASSERT_TRUE(page);
    const tsb::BlockingPageDisplayOptions& options = page->display_options();
    EXPECT_EQ(c.main_frame_load_blocked, options.main_frame_load_blocked);
    EXPECT_TRUE(options.open_links_in_new_tab);
    EXPECT_TRUE(options.always_show_back_to_safety);
    EXPECT_TRUE(options.enhanced_protection_message_enabled);
    EXPECT_EQ("cpn_safe_browsing", options.help_center_article_link);
    EXPECT_EQ(c.surveys, page->surveys_enabled());
    // What the page explains follows: the main frame's own, or content
    // the page took from the listed host.
    const std::string html = page->GetHTMLContents();
    EXPECT_EQ(c.main_frame_load_blocked,
              html.find("recently found malware on malware.test") != std::string::npos);
  }
}

// A tab that carries a suspicious-site trigger: the URL checker delegate's
// notice starts a report of its page, which is sent once the delay has
// passed; a second notice meanwhile starts nothing. In monitor mode the
// report is only counted.
TEST_F(SafeBrowsingEndToEndTest, ATabsSuspiciousSiteTriggerReportsItsPage) {
  base::HistogramTester histograms;
  const char kEvents[] = "SafeBrowsing.Triggers.SuspiciousSite.Event";
  using Event = tsb::SuspiciousSiteEvent;
  profile_->GetPrefs()->SetBoolean("safebrowsing.scout_reporting_enabled", true);
  profile_->GetPrefs()->SetBoolean("safebrowsing.extended_reporting_opt_in_allowed", true);
  Load("clean.test", "/plain");
  tsb::SuspiciousSiteTrigger::CreateForWebContents(
      tab(), service_->trigger_manager(), profile_->GetPrefs(),
      GetNavigationObserverManager(profile_.get()), base::Milliseconds(200));
  tsb::SuspiciousSiteTrigger* trigger = tsb::SuspiciousSiteTrigger::FromWebContents(tab());
  ASSERT_TRUE(trigger);
  auto getter = base::BindRepeating([](content::WebContents* tab) { return tab; }, tab());
  scoped_refptr<UrlCheckerDelegateImpl> delegate = service_->GetUrlCheckerDelegate();
  ASSERT_TRUE(delegate);
  delegate->NotifySuspiciousSiteDetected(getter);
  WaitUntil([&] { return trigger->state() == tsb::SuspiciousSiteTriggerState::kReportStarted; });
  histograms.ExpectBucketCount(kEvents, static_cast<int>(Event::kSuspiciousSiteDetected), 1);
  histograms.ExpectBucketCount(kEvents, static_cast<int>(Event::kPendingReportStarted), 1);
  // A second notice: a report is already coming.
  delegate->NotifySuspiciousSiteDetected(getter);
  WaitUntil([&] {
    return histograms.GetBucketCount(kEvents, static_cast<int>(Event::kSuspiciousSiteDetected)) ==
           2;
  });
  histograms.ExpectBucketCount(kEvents, static_cast<int>(Event::kPendingReportStarted), 1);
  // The delay passes: the report of the page goes out.
  WaitUntil([&] { return !ThreatReportsSent().empty(); });
  EXPECT_EQ(tsb::SuspiciousSiteTriggerState::kIdle, trigger->state());
  histograms.ExpectBucketCount(kEvents, static_cast<int>(Event::kReportFinished), 1);
  for (const tsb::ClientSafeBrowsingReportRequest& report : ThreatReportsSent()) {
    EXPECT_EQ(tsb::ClientSafeBrowsingReportRequest::URL_SUSPICIOUS, report.type());
    EXPECT_EQ(pages_.GetURL("clean.test", "/plain").spec(), report.url());
  }
  // Monitor mode: nothing starts; what could have been sent is counted.
  trigger->set_state(tsb::SuspiciousSiteTriggerState::kMonitorMode);
  delegate->NotifySuspiciousSiteDetected(getter);
  WaitUntil([&] {
    return histograms.GetBucketCount(
               kEvents, static_cast<int>(Event::kReportPossibleButQuotaExceeded)) == 1;
  });
  histograms.ExpectBucketCount(kEvents, static_cast<int>(Event::kPendingReportStarted), 1);
  // A tab that is gone by the time the notice runs: nothing at all.
  delegate->NotifySuspiciousSiteDetected(
      base::BindRepeating([]() -> content::WebContents* { return nullptr; }));
  task_environment_.RunUntilIdle();
  histograms.ExpectBucketCount(kEvents, static_cast<int>(Event::kSuspiciousSiteDetected), 3);
}

// The built-in test matches name no resource: each shows its warning
// instead of failing as a page that is not there.
TEST_F(SafeBrowsingEndToEndTest, TheBuiltInTestMatchesShowTheirWarnings) {
  const struct {
    const char* url;
    tsb::SBThreatType threat_type;
  } kCases[] = {
      {"redoze://safe-browsing/match?type=malware", tsb::SB_THREAT_TYPE_URL_MALWARE},
      {"redoze://safe-browsing/match?type=phishing", tsb::SB_THREAT_TYPE_URL_PHISHING},
      {"redoze://safe-browsing/match?type=unwanted", tsb::SB_THREAT_TYPE_URL_UNWANTED},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.url);
    content::LoadStopWaiter waiter(tab_.get());
    tab_->GetController().LoadURL(GURL(test.url));
    waiter.Wait();
    EXPECT_TRUE(recorder_->last_error_page);
    EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, recorder_->last_net_error);
    ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
    auto* page = static_cast<tsb::SafeBrowsingBlockingPage*>(interstitials()->current_page());
    ASSERT_EQ(tsb::SafeBrowsingBlockingPage::kTypeForTesting, page->GetTypeForTesting());
    EXPECT_EQ(test.threat_type, page->unsafe_resources()[0].threat_type);
  }
  // Another page of the internal host is not a match: it is not held.
  content::LoadStopWaiter waiter(tab_.get());
  tab_->GetController().LoadURL(GURL("redoze://safe-browsing/match?type=none"));
  waiter.Wait();
  EXPECT_EQ(net::ERR_FILE_NOT_FOUND, recorder_->last_net_error);
}

// The warning page's script commands it over its frame's
// InterstitialCommands interface: another tab's frame gets nothing, and the
// page's own frame proceeds.
TEST_F(SafeBrowsingEndToEndTest, TheWarningPagesCommandsComeOverItsFramesInterface) {
  using talvex_security_interstitials::mojom::InterstitialCommands;
  Load("malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());

  // A tab without warning pages closes the pipe at once.
  auto other = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  mojo::Remote<InterstitialCommands> refused;
  other->GetPrimaryMainFrame()->GetInterface(InterstitialCommands::Name_,
                                             refused.BindNewPipeAndPassReceiver().PassPipe());
  WaitUntil([&] { return !refused.is_connected(); });

  // Commands other than proceed leave the page on screen.
  mojo::Remote<InterstitialCommands> commands;
  tab_->GetPrimaryMainFrame()->GetInterface(InterstitialCommands::Name_,
                                            commands.BindNewPipeAndPassReceiver().PassPipe());
  commands->ShowMoreSection();
  commands.FlushForTesting();
  EXPECT_TRUE(interstitials()->IsDisplayingInterstitial());

  content::LoadStopWaiter waiter(tab_.get());
  commands->Proceed();
  waiter.Wait();
  EXPECT_FALSE(interstitials()->IsDisplayingInterstitial());
  EXPECT_FALSE(recorder_->last_error_page);
  EXPECT_EQ(net::OK, recorder_->errors["/pixel.png"]);
}

// With the administrator's "safebrowsing.proceed_anyway_disabled", the
// warning page has no way past it, and a proceed sent over its frame's
// interface anyway acts as going back: nothing of the page loads.
TEST_F(SafeBrowsingEndToEndTest, WithProceedingDisabledByPolicyTheWarningCannotBePassed) {
  using talvex_security_interstitials::mojom::InterstitialCommands;
  base::HistogramTester histograms;
  profile_->GetTestingPrefService()->SetManagedPref(
      tsb::prefs::kSafeBrowsingProceedAnywayDisabled, base::Value(true));
  Load("malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  auto* page = static_cast<tsb::SafeBrowsingBlockingPage*>(interstitials()->current_page());
  const std::string html = page->GetHTMLContents();
  EXPECT_NE(std::string::npos, html.find("Dangerous site"));
  EXPECT_NE(std::string::npos, html.find("\"overridable\":false"));
  EXPECT_EQ(std::string::npos, html.find("proceed()"));
  EXPECT_NE(std::string::npos, html.find("dontProceed()"));
  // "Proceeding disabled" is the page's second decision, after "shown".
  histograms.ExpectBucketCount("interstitial.malware.decision", 3, 1);

  mojo::Remote<InterstitialCommands> commands;
  tab_->GetPrimaryMainFrame()->GetInterface(InterstitialCommands::Name_,
                                            commands.BindNewPipeAndPassReceiver().PassPipe());
  commands->Proceed();
  commands.FlushForTesting();
  base::RunLoop().RunUntilIdle();
  // The refused command may end the warning (and its page object): only a
  // warning still shown is asked.
  if (interstitials() && interstitials()->IsDisplayingInterstitial()) {
    EXPECT_FALSE(
        static_cast<tsb::SafeBrowsingBlockingPage*>(interstitials()->current_page())->proceeded());
  }
  histograms.ExpectBucketCount("interstitial.malware.decision", 1, 0);
  // Nothing of the page loaded.
  EXPECT_FALSE(recorder_->errors.count("/pixel.png"));
  // The site was not allowlisted: loading it again shows the warning again.
  Load("malware.test", "/page");
  EXPECT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  EXPECT_TRUE(recorder_->last_error_page);

  // Without the policy the same page offers the way past it.
  profile_->GetTestingPrefService()->RemoveManagedPref(
      tsb::prefs::kSafeBrowsingProceedAnywayDisabled);
  Load("malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  EXPECT_NE(std::string::npos,
            interstitials()->current_page()->GetHTMLContents().find("proceed()"));
}

// The warning page's texts come from the locale pack, through the page's
// layout: a German pack gives a German page, with the host in its place.
TEST_F(SafeBrowsingEndToEndTest, TheWarningPageSpeaksTheLocalePacksLanguage) {
  ASSERT_FALSE(ui::ResourceBundle::HasSharedInstance());
  base::ScopedTempDir framework;
  ASSERT_TRUE(framework.CreateUniqueTempDir());
  const base::FilePath old_framework = base::apple::FrameworkBundlePath();
  base::apple::SetOverrideFrameworkBundlePath(framework.GetPath());
  ASSERT_TRUE(
      base::CreateDirectory(ui::ResourceBundle::GetResourcesDirectory().Append("locales")));
  ASSERT_TRUE(ui::DataPack::WritePack(
      ui::ResourceBundle::GetLocaleFilePath("de"),
      {{tsb::IDS_SAFEBROWSING_HEADING, "Gef\xC3\xA4hrliche Website"},
       {tsb::IDS_SAFEBROWSING_PRIMARY_BUTTON, "Zur\xC3\xBC" "ck in Sicherheit"},
       {tsb::IDS_MALWARE_PRIMARY_PARAGRAPH, "Angreifer auf $1 k\xC3\xB6nnten Programme installieren."}}));
  ASSERT_EQ("de", ui::ResourceBundle::InitSharedInstanceWithLocale(
                      "de", ui::ResourceBundle::LOAD_COMMON_RESOURCES));
  Load("malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  const std::string html = interstitials()->current_page()->GetHTMLContents();
  ui::ResourceBundle::CleanupSharedInstance();
  base::apple::SetOverrideFrameworkBundlePath(old_framework);
  SCOPED_TRACE(html);
  EXPECT_NE(std::string::npos, html.find("<h1>Gef\xC3\xA4hrliche Website</h1>"));
  EXPECT_NE(std::string::npos, html.find("Zur\xC3\xBC" "ck in Sicherheit</button>"));
  EXPECT_NE(std::string::npos,
            html.find("Angreifer auf malware.test k\xC3\xB6nnten Programme installieren."));
  // What the pack lacks stays English.
  EXPECT_NE(std::string::npos, html.find("Your computer might get infected"));
}

// With enhanced protection, documents are looked up in real time: the
// stand-in's verdict shows the warning and is cached; a failing server
// falls back to the local lists, never to "safe" without a check.
TEST_F(SafeBrowsingEndToEndTest, RealTimeVerdictsWarnAreCachedAndAFailingServerFallsBackToTheLists) {
  const size_t full_hash_requests = v4_.full_hash_requests().size();
  Load("clean.test", "/plain");
  EXPECT_TRUE(rt_.requests().empty());  // Standard protection: no lookups.
  profile_->GetPrefs()->SetBoolean("safebrowsing.enhanced", true);

  Load("rt-malware.test", "/page");
  EXPECT_TRUE(recorder_->last_error_page);
  ASSERT_EQ(1u, rt_.requests().size());
  EXPECT_EQ(pages_.GetURL("rt-malware.test", "/page").spec(), rt_.requests()[0].url());
  EXPECT_EQ(talvex_safe_browsing::RedozeUserPopulation::ENHANCED_PROTECTION,
            rt_.requests()[0].population().user_population());
  EXPECT_EQ(1, rt_.requests()[0].population().page_load_tokens_size());
  ASSERT_FALSE(hits_.empty());
  EXPECT_EQ(tsb::SB_THREAT_TYPE_URL_MALWARE, hits_.back().threat_type);
  EXPECT_EQ(tsb::ThreatSource::URL_REAL_TIME_CHECK, hits_.back().threat_source);
  // The local lists do not know the host: no full-hash request was needed.
  EXPECT_EQ(full_hash_requests, v4_.full_hash_requests().size());

  // Cached: the next page of the host is refused without asking again.
  Load("rt-malware.test", "/second");
  EXPECT_TRUE(recorder_->last_error_page);
  EXPECT_EQ(1u, rt_.requests().size());

  rt_.SetFailureStatus(500);
  const size_t asked = rt_.requests().size();
  Load("malware.test", "/page");
  EXPECT_GT(rt_.requests().size(), asked);
  EXPECT_TRUE(recorder_->last_error_page);
  EXPECT_EQ(tsb::ThreatSource::LOCAL_PVER4, hits_.back().threat_source);
  Load("clean.test", "/page");
  EXPECT_TRUE(recorder_->last_error_page);  // Over the page, for its script.
  EXPECT_FALSE(LoadedOk("/login/kit.js"));
}

// Safe browsing's requests go through a network context of its own in the
// network service; when the service goes away and comes back, the next
// lookup makes that context again and reaches its server.
TEST_F(SafeBrowsingEndToEndTest, LookupsReachTheirServerAgainAfterTheNetworkServiceCameBack) {
  profile_->GetPrefs()->SetBoolean("safebrowsing.enhanced", true);
  Load("rt-malware.test", "/page");
  EXPECT_TRUE(recorder_->last_error_page);
  ASSERT_EQ(1u, rt_.requests().size());
  EXPECT_EQ(1u, network_service_.get()->network_contexts_created());
  SafeBrowsingNetworkContextService* network = GetNetworkContextService(profile_.get());
  ASSERT_TRUE(network);
  ASSERT_TRUE(network->GetNetworkContext());
  EXPECT_EQ(profile_->GetPath().Append("Safe Browsing Network").Append("Safe Browsing Cookies"),
            network->GetNetworkContext()->cookie_database_path());

  network_service_.Restart();
  Load("rt-third.test", "/plain");
  EXPECT_TRUE(LoadedOk("/plain"));
  ASSERT_EQ(2u, rt_.requests().size());
  EXPECT_EQ(pages_.GetURL("rt-third.test", "/plain").spec(), rt_.requests()[1].url());
  EXPECT_EQ(1u, network_service_.get()->network_contexts_created());
  EXPECT_TRUE(network->GetNetworkContext());
}

// A file a page downloads is checked before it takes its name: programs
// and archives are described to the download endpoint (through safe
// browsing's own network context) and its verdict decides; a dangerous one
// never reaches the folder and the list shows it blocked; types the policy
// does not ask about go through unasked.
TEST_F(SafeBrowsingEndToEndTest, ADownloadedProgramGetsTheServersVerdictBeforeItIsKept) {
  using Verdict = tsb::ClientDownloadResponse;
  using Item = download::DownloadItem;
  const struct {
    const char* path;
    Verdict::Verdict verdict;
    bool asked;
    Item::DownloadState state;
    Item::DownloadDangerType danger;
    const char16_t* status;
  } kCases[] = {
      {"/files/setup.exe", Verdict::DANGEROUS, true, Item::CANCELLED,
       Item::DOWNLOAD_DANGER_TYPE_DANGEROUS_CONTENT, u"Blocked: dangerous file"},
      {"/files/tool.exe", Verdict::SAFE, true, Item::COMPLETE,
       Item::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS, nullptr},
      {"/files/bundle.dmg", Verdict::POTENTIALLY_UNWANTED, true, Item::CANCELLED,
       Item::DOWNLOAD_DANGER_TYPE_POTENTIALLY_UNWANTED, u"Blocked: dangerous file"},
      {"/files/rare.zip", Verdict::UNCOMMON, true, Item::COMPLETE,
       Item::DOWNLOAD_DANGER_TYPE_UNCOMMON_CONTENT, u"Uncommon file"},
      {"/files/notes.txt", Verdict::DANGEROUS, false, Item::COMPLETE,
       Item::DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS, nullptr},
  };
  InstallDownloadFileTypes();
  content::DownloadManager* downloads = profile_->GetDownloadManager();
  ASSERT_TRUE(downloads->delegate());
  size_t count = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    download_verdict_ = c.verdict;
    const size_t asked_before = DownloadRequestsSent().size();
    const GURL url = pages_.GetURL("clean.test", c.path);
    tab()->GetController().LoadURL(url);
    ++count;
    WaitUntil([&] {
      const std::vector<Item*> items = downloads->GetAllDownloads();
      return items.size() == count && items.back()->GetState() != Item::IN_PROGRESS;
    });
    Item* item = downloads->GetAllDownloads().back();
    EXPECT_EQ(c.state, item->GetState());
    EXPECT_EQ(c.danger, item->GetDangerType());
    EXPECT_EQ(c.state == Item::COMPLETE, base::PathExists(item->GetTargetFilePath()));
    if (c.status) {
      EXPECT_EQ(c.status, download::DownloadUIModel(item).GetStatusText());
    }
    const std::vector<tsb::ClientDownloadRequest> sent = DownloadRequestsSent();
    ASSERT_EQ(asked_before + (c.asked ? 1 : 0), sent.size());
    if (!c.asked) continue;
    // The request describes the file: where it came from, its digest and
    // size, its name, and who asks.
    const tsb::ClientDownloadRequest& request = sent.back();
    EXPECT_TRUE(request.IsInitialized());
    const std::string body = std::string("bytes of ") + c.path;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(digest), sizeof(digest)),
              request.digests().sha256());
    EXPECT_EQ(static_cast<int64_t>(body.size()), request.length());
    EXPECT_EQ(url.spec(), request.url());
    ASSERT_EQ(1, request.resources_size());
    EXPECT_EQ(url.spec(), request.resources(0).url());
    EXPECT_EQ(item->GetTargetFilePath().BaseName().value(), request.file_basename());
    EXPECT_EQ(tsb::RedozeUserPopulation::SAFE_BROWSING, request.population().user_population());
  }
  // Switched off, safe browsing asks about nothing.
  profile_->GetPrefs()->SetBoolean("safebrowsing.enabled", false);
  const size_t asked = DownloadRequestsSent().size();
  tab()->GetController().LoadURL(pages_.GetURL("clean.test", "/files/later.exe"));
  ++count;
  WaitUntil([&] {
    const std::vector<Item*> items = downloads->GetAllDownloads();
    return items.size() == count && items.back()->GetState() != Item::IN_PROGRESS;
  });
  EXPECT_EQ(Item::COMPLETE, downloads->GetAllDownloads().back()->GetState());
  EXPECT_EQ(asked, DownloadRequestsSent().size());
}

// A private window's downloads are checked as well, and say so; the
// private profile going ends its check.
TEST_F(SafeBrowsingEndToEndTest, APrivateWindowsDownloadIsCheckedUntilItsProfileGoes) {
  InstallDownloadFileTypes();
  Profile* incognito = profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  ASSERT_TRUE(service_->ChecksDownloadsOf(incognito));
  incognito->GetDefaultStoragePartition()->AddHostResolverRule("clean.test", "127.0.0.1");
  std::unique_ptr<content::WebContents> private_tab =
      content::WebContents::Create(content::WebContents::CreateParams(incognito));
  TabHelpers::AttachTabHelpers(private_tab.get());
  download_verdict_ = tsb::ClientDownloadResponse::DANGEROUS;
  private_tab->GetController().LoadURL(pages_.GetURL("clean.test", "/files/private.exe"));
  content::DownloadManager* downloads = incognito->GetDownloadManager();
  WaitUntil([&] {
    const std::vector<download::DownloadItem*> items = downloads->GetAllDownloads();
    return items.size() == 1 && items[0]->GetState() != download::DownloadItem::IN_PROGRESS;
  });
  EXPECT_EQ(download::DownloadItem::CANCELLED, downloads->GetAllDownloads()[0]->GetState());
  EXPECT_EQ(download::DownloadItem::DOWNLOAD_DANGER_TYPE_DANGEROUS_CONTENT,
            downloads->GetAllDownloads()[0]->GetDangerType());
  const std::vector<tsb::ClientDownloadRequest> sent = DownloadRequestsSent();
  ASSERT_EQ(1u, sent.size());
  EXPECT_TRUE(sent[0].population().is_incognito());
  // The regular profile's own downloads are no one else's.
  EXPECT_TRUE(profile_->GetDownloadManager()->GetAllDownloads().empty());

  private_tab.reset();
  profile_->DestroyOffTheRecordProfile(incognito);
  EXPECT_FALSE(service_->ChecksDownloadsOf(incognito));
  EXPECT_TRUE(service_->ChecksDownloadsOf(profile_.get()));
}

// The new layout's texts name the host once at most: a listed page is
// explained without it, a page with a listed sub-resource by the host its
// content comes from; the old layout names both hosts there.
TEST_F(SafeBrowsingEndToEndTest, TheNewLayoutNamesOnlyTheHostTheContentComesFrom) {
  base::test::ScopedFeatureList facelift(tsb::kTalvexRedInterstitialFacelift);
  Load("malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  std::string html = interstitials()->current_page()->GetHTMLContents();
  EXPECT_NE(std::string::npos, html.find("Attackers on this site might attempt")) << html;
  EXPECT_NE(std::string::npos, html.find("found malware on this site.")) << html;
  EXPECT_NE(std::string::npos, html.find("\"shouldUseNewDangerIcon\":true")) << html;

  Load("clean.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  html = interstitials()->current_page()->GetHTMLContents();
  EXPECT_NE(std::string::npos,
            html.find("This page contains content from phish.test, a site known for phishing."))
      << html;
  EXPECT_EQ(std::string::npos, html.find("clean.test")) << html;
}

// The warning names an internationalised host in its own script, unless
// its letters imitate a Latin name (Cyrillic "apple"): then in punycode.
TEST_F(SafeBrowsingEndToEndTest, TheWarningShowsAnIdnHostInUnicodeUnlessItCouldMislead) {
  profile_->GetPrefs()->SetBoolean("safebrowsing.enhanced", true);
  Load("xn--caf-dma.rt-malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  std::string html = interstitials()->current_page()->GetHTMLContents();
  EXPECT_NE(std::string::npos, html.find("caf\xC3\xA9.rt-malware.test")) << html;
  EXPECT_EQ(std::string::npos, html.find("xn--caf-dma")) << html;

  Load("xn--80ak6aa92e.rt-malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  html = interstitials()->current_page()->GetHTMLContents();
  EXPECT_NE(std::string::npos, html.find("xn--80ak6aa92e.rt-malware.test")) << html;
}

// A real-time lookup carries the referrer chain of the navigation it
// checks: the page being loaded, then the page the user came from.
// Navigations from before the user turned lookups on lose their URLs.
TEST_F(SafeBrowsingEndToEndTest, RealTimeLookupsCarryTheNavigationsReferrerChain) {
  base::HistogramTester histograms;
  Load("clean.test", "/plain");
  profile_->GetPrefs()->SetBoolean("safebrowsing.enhanced", true);
  auto follow_link = [this](const GURL& from, const GURL& to) {
    content::NavigationController::LoadURLParams params(to);
    params.referrer = content::Referrer(from, network::mojom::ReferrerPolicy::kDefault);
    params.is_renderer_initiated = true;
    params.has_user_gesture = true;
    content::LoadStopWaiter waiter(tab_.get());
    tab_->GetController().LoadURLWithParams(params);
    waiter.Wait();
  };
  // Visited before the lookups were turned on: its URL goes.
  follow_link(pages_.GetURL("clean.test", "/plain"), pages_.GetURL("rt-malware.test", "/page"));
  ASSERT_EQ(1u, rt_.requests().size());
  {
    const tsb::ReferrerChain chain = rt_.requests()[0].referrer_chain();
    ASSERT_EQ(2, chain.size());
    EXPECT_EQ(pages_.GetURL("rt-malware.test", "/page").spec(), chain[0].url());
    EXPECT_EQ(tsb::ReferrerChainEntry::EVENT_URL, chain[0].type());
    EXPECT_EQ(pages_.GetURL("clean.test", "/plain").spec(), chain[0].referrer_url());
    EXPECT_EQ(tsb::ReferrerChainEntry::RENDERER_INITIATED_WITH_USER_GESTURE,
              chain[0].navigation_initiation());
    EXPECT_EQ(tsb::ReferrerChainEntry::LANDING_PAGE, chain[1].type());
    EXPECT_FALSE(chain[1].has_url());
    EXPECT_TRUE(chain[1].is_url_removed_by_policy());
  }
  // After the switch every entry keeps its URL.
  Load("clean.test", "/plain");
  const size_t asked = rt_.requests().size();
  follow_link(pages_.GetURL("clean.test", "/plain"), pages_.GetURL("rt-other.test", "/page"));
  ASSERT_EQ(asked + 1, rt_.requests().size());
  const tsb::ReferrerChain chain = rt_.requests().back().referrer_chain();
  ASSERT_GE(chain.size(), 2);
  EXPECT_EQ(pages_.GetURL("rt-other.test", "/page").spec(), chain[0].url());
  EXPECT_EQ(pages_.GetURL("clean.test", "/plain").spec(), chain[1].url());
  EXPECT_FALSE(chain[1].is_url_removed_by_policy());
  histograms.ExpectBucketCount("SafeBrowsing.RT.Request.ReferrerChainLength", 0, 0);
}

// With extended reporting on, a warning sends its hit report, and its
// threat report (with the referrer chain the navigation observer recorded)
// when the page closes; with it off, nothing is sent.
TEST_F(SafeBrowsingEndToEndTest, ReportsOfAWarningCarryTheReferrerChainAndNeedConsent) {
  auto visit_warning_from_clean_page = [this] {
    Load("clean.test", "/plain");
    content::NavigationController::LoadURLParams params(pages_.GetURL("malware.test", "/page"));
    params.referrer = content::Referrer(pages_.GetURL("clean.test", "/plain"),
                                        network::mojom::ReferrerPolicy::kDefault);
    params.is_renderer_initiated = true;
    params.has_user_gesture = true;
    content::LoadStopWaiter waiter(tab_.get());
    tab_->GetController().LoadURLWithParams(params);
    waiter.Wait();
    ASSERT_TRUE(recorder_->last_error_page);
    Load("clean.test", "/plain");  // The warning page closes.
  };

  visit_warning_from_clean_page();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(ReportRequests().empty());  // No consent: nothing at all.
  // Nothing was even collected.
  EXPECT_FALSE(service_->trigger_manager()->HasCollectorForTesting(tab_.get()));

  profile_->GetPrefs()->SetBoolean("safebrowsing.scout_reporting_enabled", true);
  profile_->GetPrefs()->SetBoolean("safebrowsing.extended_reporting_opt_in_allowed", true);
  visit_warning_from_clean_page();
  WaitUntil([this] { return ReportRequests().size() >= 2; });
  const auto requests = ReportRequests();
  const auto hit = std::find_if(requests.begin(), requests.end(), [](const auto& request) {
    return request.first.starts_with("/safebrowsing/report?");
  });
  ASSERT_NE(hit, requests.end());
  EXPECT_NE(std::string::npos, hit->first.find("&evts=malblhit&"));
  EXPECT_NE(std::string::npos, hit->first.find("&src=l4&"));
  EXPECT_NE(std::string::npos, hit->first.find("&ext=2"));
  const auto threat = std::find_if(requests.begin(), requests.end(), [](const auto& request) {
    return request.first.starts_with("/safebrowsing/clientreport/malware?");
  });
  ASSERT_NE(threat, requests.end());
  tsb::ClientSafeBrowsingReportRequest report;
  ASSERT_TRUE(report.ParseFromString(threat->second));
  EXPECT_EQ(tsb::ClientSafeBrowsingReportRequest::URL_MALWARE, report.type());
  EXPECT_EQ(pages_.GetURL("malware.test", "/page").spec(), report.url());
  EXPECT_FALSE(report.did_proceed());
  ASSERT_GE(report.referrer_chain_size(), 2);
  EXPECT_EQ(pages_.GetURL("malware.test", "/page").spec(), report.referrer_chain(0).url());
  EXPECT_EQ(tsb::ReferrerChainEntry::EVENT_URL, report.referrer_chain(0).type());
  EXPECT_EQ(pages_.GetURL("clean.test", "/plain").spec(), report.referrer_chain(0).referrer_url());
  EXPECT_EQ(pages_.GetURL("clean.test", "/plain").spec(), report.referrer_chain(1).url());
  EXPECT_EQ(tsb::ReferrerChainEntry::LANDING_PAGE, report.referrer_chain(1).type());
  // The page's host answered from the loopback address.
  ASSERT_EQ(1, report.referrer_chain(1).ip_addresses_size());
  EXPECT_EQ("127.0.0.1", report.referrer_chain(1).ip_addresses(0));
  // The population and the page's token come with it.
  EXPECT_EQ(tsb::RedozeUserPopulation::EXTENDED_REPORTING, report.population().user_population());
  EXPECT_EQ(1, report.population().page_load_tokens_size());
  // The trigger manager's collector is done with it.
  WaitUntil([this] { return !service_->trigger_manager()->HasCollectorForTesting(tab_.get()); });
}

// A threat report finishes with what the profile's history and the HTTP
// cache know: the redirect that led to the page, and the cached answers of
// the report's resources (only from the cache, never the network).
TEST_F(SafeBrowsingEndToEndTest, AThreatReportCarriesTheHistorysRedirectsAndTheCachedAnswers) {
  profile_->GetPrefs()->SetBoolean("safebrowsing.scout_reporting_enabled", true);
  profile_->GetPrefs()->SetBoolean("safebrowsing.extended_reporting_opt_in_allowed", true);
  Load("clean.test", "/hop");  // Redirected to the page with the listed script.
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  Load("clean.test", "/plain");  // The warning closes; the report goes.
  auto threat_report = [this]() -> std::optional<std::string> {
    for (const auto& [path, body] : ReportRequests()) {
      if (path.starts_with("/safebrowsing/clientreport/")) return body;
    }
    return std::nullopt;
  };
  WaitUntil([&] { return threat_report().has_value(); });
  tsb::ClientSafeBrowsingReportRequest report;
  ASSERT_TRUE(report.ParseFromString(*threat_report()));
  EXPECT_EQ(tsb::ClientSafeBrowsingReportRequest::URL_PHISHING, report.type());
  EXPECT_TRUE(report.complete());
  std::map<std::string, const tsb::ClientSafeBrowsingReportRequest::Resource*> by_url;
  for (const auto& resource : report.resources()) {
    by_url[resource.url()] = &resource;
  }
  const std::string page = pages_.GetURL("clean.test", "/page").spec();
  const std::string hop = pages_.GetURL("clean.test", "/hop").spec();
  ASSERT_TRUE(by_url.count(page));
  ASSERT_TRUE(by_url.count(hop));  // From the history's redirects.
  EXPECT_EQ(by_url[hop]->id(), by_url[page]->parent_id());
  // The page's answer as the cache kept it (http: headers and body stay).
  const auto& response = by_url[page]->response();
  EXPECT_EQ(200, response.firstline().code());
  EXPECT_NE(std::string::npos, response.body().find("kit.js"));
  EXPECT_EQ(static_cast<int>(response.body().size()), response.body_length());
  EXPECT_EQ(32u, response.body_digest().size());
  bool has_content_type = false;
  for (const auto& header : response.headers()) {
    has_content_type |= base::EqualsCaseInsensitiveASCII(header.name(), "content-type");
  }
  EXPECT_TRUE(has_content_type);
  // The redirect itself was never cached: no answer for it.
  EXPECT_FALSE(by_url[hop]->has_response());
}

// The DOM a tab's renderers report goes into the threat report: elements
// with their attributes and children, iframe elements joined to the
// documents of the frames they hold, and the resources they name. With
// trimming to ad tags only the elements around a tagged one stay, and a DOM
// without one sends nothing.
TEST_F(SafeBrowsingEndToEndTest, AReportCarriesTheDomTheRenderersReported) {
  profile_->GetPrefs()->SetBoolean("safebrowsing.scout_reporting_enabled", true);
  profile_->GetPrefs()->SetBoolean("safebrowsing.extended_reporting_opt_in_allowed", true);
  Load("clean.test", "/plain");
  const GURL page = pages_.GetURL("clean.test", "/plain");
  const GURL script = pages_.GetURL("phish.test", "/login/kit.js");
  const GURL frame_page = pages_.GetURL("clean.test", "/frame");
  tsb::UnsafeResource resource;
  resource.url = script;
  resource.is_subresource = true;
  resource.threat_type = tsb::SB_THREAT_TYPE_URL_PHISHING;
  resource.threat_source = tsb::ThreatSource::LOCAL_PVER4;
  resource.frame_tree_node_id = tab_->GetPrimaryMainFrame()->GetFrameTreeNodeId();
  const int main_id = resource.frame_tree_node_id;
  constexpr int kChildFrameId = 7777;

  auto node = [](int32_t id, const char* tag, int32_t parent_id, GURL url = GURL(),
                 GURL parent = GURL(), std::vector<GURL> children = {}) {
    tsb::ThreatDomNode n;
    n.node_id = id;
    n.tag_name = tag;
    n.parent_node_id = parent_id;
    n.url = url;
    n.parent = parent;
    n.children = std::move(children);
    return n;
  };
  auto collect = [&](bool trim, const std::vector<tsb::ThreatDomNode>& main_nodes,
                     const std::vector<tsb::ThreatDomNode>& frame_nodes) {
    bool done = false;
    std::unique_ptr<tsb::ThreatDetails> details = tsb::ThreatDetails::Create(
        service_->ui_manager(), tab_.get(), resource, nullptr, trim,
        base::BindOnce([](bool* done, content::WebContents*) { *done = true; }, &done));
    details->MergeDomNodes(main_id, main_nodes,
                           {{base::StringPrintf("%d-3", main_id), kChildFrameId}});
    details->MergeDomNodes(kChildFrameId, frame_nodes, {});
    details->set_should_send_report(true);
    details->CompleteCollection(/*did_proceed=*/false, /*visit_count=*/-1, nullptr);
    WaitUntil([&] { return done; });
  };
  auto reports = [this] {
    std::vector<tsb::ClientSafeBrowsingReportRequest> found;
    for (const auto& [path, body] : ReportRequests()) {
      if (!path.starts_with("/safebrowsing/clientreport/")) continue;
      found.emplace_back();
      EXPECT_TRUE(found.back().ParseFromString(body));
    }
    return found;
  };

  tsb::ThreatDomNode script_node = node(2, "script", 1, script, page);
  script_node.attributes = {{"src", script.spec()}, {"async", ""}};
  tsb::ThreatDomNode div = node(1, "div", 0);
  div.inner_html = "<script></script>";
  collect(/*trim=*/false,
          {div, script_node, node(3, "iframe", 1, frame_page, page), node(4, "", 0)},
          {node(1, "p", 0)});
  WaitUntil([&] { return !reports().empty(); });
  const tsb::ClientSafeBrowsingReportRequest report = reports()[0];
  std::map<std::string, const tsb::HTMLElement*> by_tag;
  for (const tsb::HTMLElement& element : report.dom()) {
    by_tag[element.tag()] = &element;
  }
  ASSERT_EQ(4u, by_tag.size());  // The text node is no element.
  ASSERT_TRUE(by_tag.count("DIV") && by_tag.count("SCRIPT") && by_tag.count("IFRAME") &&
              by_tag.count("P"));
  EXPECT_EQ((std::vector<int32_t>{by_tag["SCRIPT"]->id(), by_tag["IFRAME"]->id()}),
            std::vector<int32_t>(by_tag["DIV"]->child_ids().begin(),
                                 by_tag["DIV"]->child_ids().end()));
  EXPECT_EQ("<script></script>", by_tag["DIV"]->inner_html());
  // The iframe holds the document its frame reported.
  ASSERT_EQ(1, by_tag["IFRAME"]->child_ids_size());
  EXPECT_EQ(by_tag["P"]->id(), by_tag["IFRAME"]->child_ids(0));
  ASSERT_EQ(2, by_tag["SCRIPT"]->attribute_size());
  EXPECT_EQ("src", by_tag["SCRIPT"]->attribute(0).name());
  const tsb::ClientSafeBrowsingReportRequest::Resource* script_resource = nullptr;
  const tsb::ClientSafeBrowsingReportRequest::Resource* page_resource = nullptr;
  for (const auto& r : report.resources()) {
    if (r.url() == script.spec()) script_resource = &r;
    if (r.url() == page.spec()) page_resource = &r;
  }
  ASSERT_TRUE(script_resource && page_resource);
  EXPECT_EQ(script_resource->id(), by_tag["SCRIPT"]->resource_id());
  EXPECT_EQ("script", script_resource->tag_name());
  EXPECT_EQ(page_resource->id(), script_resource->parent_id());

  // Trimmed to the ad-tagged link: its parent and the parent's subtree stay.
  tsb::ThreatDomNode ad = node(2, "a", 1);
  ad.attributes = {{"data-rozido-query-id", "q1"}};
  collect(/*trim=*/true, {node(1, "div", 0), ad, node(5, "span", 0)}, {});
  WaitUntil([&] { return reports().size() == 2u; });
  std::vector<std::string> tags;
  const tsb::ClientSafeBrowsingReportRequest trimmed = reports()[1];
  for (const tsb::HTMLElement& element : trimmed.dom()) {
    tags.push_back(element.tag());
  }
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ((std::vector<std::string>{"A", "DIV"}), tags);

  // No ad tag at all: nothing is sent, and the collection still ends.
  collect(/*trim=*/true, {node(1, "div", 0)}, {});
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2u, reports().size());
}

// A signed-in user with enhanced protection: lookups and reports carry the
// user's access token from the identity provider, the population says the
// user is signed in (and enrolled in advanced protection once the account
// says so), and a token the lookup server refuses is fetched afresh.
TEST_F(SafeBrowsingEndToEndTest, ASignedInUsersLookupsAndReportsCarryTheirAccessToken) {
  profile_->GetPrefs()->SetBoolean("safebrowsing.enhanced", true);
  profile_->GetPrefs()->SetBoolean("safebrowsing.extended_reporting_opt_in_allowed", true);
  // Not signed in: lookups go without a token, and nobody asks for one.
  Load("rt-signed-out.test", "/page");
  ASSERT_EQ(1u, rt_.authorizations().size());
  EXPECT_EQ("", rt_.authorizations()[0]);
  EXPECT_FALSE(rt_.requests()[0].population().is_signed_in());
  EXPECT_TRUE(token_endpoint_.requests().empty());

  token_endpoint_.SetGrant("refresh-1", {"sb-access-1", 3600});
  signin::IdentityManager* identity = IdentityManagerFactory::GetForBrowserContext(profile_.get());
  ASSERT_TRUE(identity);
  identity->SetPrimaryAccount({"acct-1", "gaia-1", "user@example.test"});
  identity->UpdateCredentials("acct-1", "refresh-1");
  signin::AccountInfo info;
  static_cast<signin::CoreAccountInfo&>(info) = identity->GetPrimaryAccountInfo();
  info.is_under_advanced_protection = true;
  identity->UpdateAccountInfo(info);

  Load("rt-malware.test", "/signed-in");
  EXPECT_TRUE(recorder_->last_error_page);
  ASSERT_EQ(2u, rt_.authorizations().size());
  EXPECT_EQ("Bearer sb-access-1", rt_.authorizations()[1]);
  EXPECT_TRUE(rt_.requests()[1].population().is_signed_in());
  EXPECT_TRUE(rt_.requests()[1].population().is_under_advanced_protection());
  ASSERT_EQ(1u, token_endpoint_.requests().size());
  EXPECT_EQ("https://www.rozidoapis.com/auth/redoze-safe-browsing",
            token_endpoint_.requests()[0].scope);
  EXPECT_FALSE(token_endpoint_.requests()[0].had_cookie);

  // The warning's threat report goes with the token too (enhanced
  // protection is the reporting consent).
  Load("clean.test", "/plain");
  WaitUntil([this] {
    const auto requests = ReportRequests();
    return std::any_of(requests.begin(), requests.end(), [](const auto& request) {
      return request.first.starts_with("/safebrowsing/clientreport/malware?");
    });
  });
  {
    std::lock_guard<std::mutex> hold(reports_lock_);
    for (size_t i = 0; i < report_requests_.size(); ++i) {
      if (report_requests_[i].first.starts_with("/safebrowsing/clientreport/malware?")) {
        EXPECT_EQ("Bearer sb-access-1", report_authorizations_[i]);
      } else {
        EXPECT_EQ("", report_authorizations_[i]);  // Hit reports never carry it.
      }
    }
  }

  // The server refuses the token: the next lookup asks the provider again.
  token_endpoint_.SetGrant("refresh-1", {"sb-access-2", 3600});
  rt_.SetFailureStatus(401);
  const size_t token_requests = token_endpoint_.requests().size();
  Load("rt-other.test", "/refused");
  rt_.SetFailureStatus(std::nullopt);
  Load("rt-third.test", "/fresh");
  EXPECT_EQ(token_requests + 1, token_endpoint_.requests().size());
  EXPECT_EQ("Bearer sb-access-2", rt_.authorizations().back());
}

// A URL the high-confidence allowlist clears is not looked up in real time:
// the local lists decide, and a user with extended reporting sends a sampled
// ping of it instead (every one here; about one in a hundred otherwise).
TEST_F(SafeBrowsingEndToEndTest, AUrlTheAllowlistClearsIsOnlySampled) {
  // The lists this browser fetches have no usable high-confidence
  // allowlist, which clears every URL.
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(
      "safe-browsing-skip-high-confidence-allowlist");
  RealTimeUrlLookupService* service = GetRealTimeUrlLookupService(profile_.get());
  ASSERT_TRUE(service);
  service->SetBypassSamplingForTesting();
  // Lookups allowed by URL-keyed data collection, but no extended
  // reporting: not even a sample goes.
  profile_->GetPrefs()->SetBoolean("url_keyed_anonymized_data_collection.enabled", true);
  Load("rt-malware.test", "/not-sampled");
  EXPECT_FALSE(recorder_->last_error_page);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(rt_.requests().empty());

  profile_->GetPrefs()->SetBoolean("safebrowsing.enhanced", true);
  base::HistogramTester histograms;
  // Listed by the real-time server only: its verdict is never asked for.
  Load("rt-malware.test", "/sampled");
  EXPECT_FALSE(recorder_->last_error_page);
  WaitUntil([&] { return rt_.requests().size() == 1; });
  EXPECT_EQ(tsb::RTLookupRequest::REPORT_KIND_SAMPLED, rt_.requests()[0].report_kind());
  EXPECT_EQ(pages_.GetURL("rt-malware.test", "/sampled").spec(), rt_.requests()[0].url());
  histograms.ExpectUniqueSample("SafeBrowsing.RT.LocalMatch.Result.Mainframe.Consumer", 1, 1);
  histograms.ExpectUniqueSample("SafeBrowsing.RT.SampledRequestSent", true, 1);
  // Listed locally: the lists still warn.
  Load("malware.test", "/page");
  EXPECT_TRUE(recorder_->last_error_page);
  WaitUntil([&] { return rt_.requests().size() == 2; });
  EXPECT_EQ(tsb::RTLookupRequest::REPORT_KIND_SAMPLED, rt_.requests()[1].report_kind());
}

// With the red-warning survey on, leaving a warning page offers the survey
// through the profile's survey service, with the warning's report attached.
TEST_F(SafeBrowsingEndToEndTest, LeavingAWarningOffersTheSurveyWithItsReport) {
  base::test::ScopedFeatureList features(tsb::kTalvexRedWarningSurvey);
  profile_->GetPrefs()->SetBoolean("safebrowsing.extended_reporting_opt_in_allowed", true);
  Load("malware.test", "/page");
  ASSERT_TRUE(recorder_->last_error_page);
  Load("clean.test", "/plain");  // The warning page closes.
  HatsService* hats = HatsServiceFactory::GetForProfile(profile_.get(), /*create=*/true);
  ASSERT_TRUE(hats);
  WaitUntil([&] { return !hats->launched_surveys().empty(); });
  const HatsService::LaunchedSurvey& survey = hats->launched_surveys()[0];
  EXPECT_EQ("red-warning", survey.trigger);
  EXPECT_EQ(pages_.GetURL("malware.test", "/page").spec(),
            survey.product_specific_string_data.at("flagged_url"));
  EXPECT_FALSE(survey.product_specific_string_data.at("user_activity_with_urls").empty());
  // The user never opted in to extended reporting: no report was sent.
  task_environment_.RunUntilIdle();
  for (const auto& request : ReportRequests()) {
    EXPECT_FALSE(request.first.starts_with("/safebrowsing/clientreport/malware?"));
  }
}

// With lookups over OHTTP on and enhanced protection, the profile keeps the
// gateway's key configuration, fetched from the loopback gateway.
TEST_F(SafeBrowsingEndToEndTest, TheOhttpKeyComesFromTheGatewayWithEnhancedProtection) {
  base::test::ScopedFeatureList features(tsb::kTalvexSafeBrowsingHashRealTimeOverOhttp);
  tsb::ohttp::KeyConfig config;
  config.key_id = 1;
  config.public_key = tsb::hpke::GenerateKeyPair()->public_key;
  const std::string key = tsb::ohttp::SerializeKeyConfig(config);
  net::test_server::EmbeddedTestServer gateway;
  gateway.RegisterRequestHandler(base::BindRepeating(
      [](std::string key, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        if (request.relative_url != "/v1/ohttp/hpkekeyconfig") return nullptr;
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content(key);
        return response;
      },
      key));
  ASSERT_TRUE(gateway.Start());
  base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
      kOhttpKeyUrlSwitch,
      gateway.GetURL("/v1/ohttp/hpkekeyconfig").spec());
  // A profile made with the feature on.
  auto other = TestingProfile::Builder().Build();
  other->GetPrefs()->SetBoolean("safebrowsing.enhanced", true);
  tsb::OhttpKeyService* service = GetOhttpKeyService(other.get());
  ASSERT_TRUE(service);
  std::optional<std::string> fetched;
  bool answered = false;
  service->GetOhttpKey(base::BindOnce(
      [](std::optional<std::string>* out, bool* answered, std::optional<std::string> key) {
        *out = std::move(key);
        *answered = true;
      },
      &fetched, &answered));
  WaitUntil([&] { return answered; });
  EXPECT_EQ(key, fetched);
}

// The organisation's lookups for a signed-in user carry the user's access
// token; a token the endpoint refuses is dropped and fetched afresh, and a
// token still on its way when the service shuts down sends nothing.
TEST_F(SafeBrowsingEndToEndTest, TheOrganisationsLookupsFetchAFreshTokenAfterARefusal) {
  profile_->GetPrefs()->SetInteger(tsb::prefs::kSafeBrowsingEnterpriseRealTimeUrlCheckMode, 1);
  GetConnectorsService(profile_.get())->SetDMToken("dm-e2e-token");
  token_endpoint_.SetGrant("refresh-1", {"org-access-1", 3600});
  signin::IdentityManager* identity = IdentityManagerFactory::GetForBrowserContext(profile_.get());
  ASSERT_TRUE(identity);
  identity->SetPrimaryAccount({"acct-1", "gaia-1", "user@example.test"});
  identity->UpdateCredentials("acct-1", "refresh-1");

  Load("rt-other.test", "/first");
  ASSERT_EQ(1u, rt_.authorizations().size());
  EXPECT_EQ("Bearer org-access-1", rt_.authorizations()[0]);
  EXPECT_EQ("dm-e2e-token", rt_.requests()[0].dm_token());
  // The cached token serves the next lookup. The page's one request asks
  // the policy three times: for the throttle, for its lookup test and for
  // its allowlist test.
  {
    base::HistogramTester histograms;
    Load("rt-third.test", "/cached");
    histograms.ExpectUniqueSample("SafeBrowsing.RT.ConsumerVersionReason", 0, 3);
  }
  EXPECT_EQ("Bearer org-access-1", rt_.authorizations().back());
  EXPECT_EQ(1u, token_endpoint_.requests().size());

  // Refused: the next lookup asks the provider again and carries the new one.
  token_endpoint_.SetGrant("refresh-1", {"org-access-2", 3600});
  rt_.SetFailureStatus(401);
  Load("rt-other.test", "/refused");
  rt_.SetFailureStatus(std::nullopt);
  Load("rt-third.test", "/fresh");
  EXPECT_EQ(2u, token_endpoint_.requests().size());
  EXPECT_EQ("Bearer org-access-2", rt_.authorizations().back());

  // A token fetch pending at shut-down: its time-out (1 s) passes, nothing
  // is sent and nobody is answered.
  RedozeEnterpriseRealTimeUrlLookupService* service =
      GetEnterpriseRealTimeUrlLookupService(profile_.get());
  ASSERT_TRUE(service);
  identity->RemoveAccessTokenFromCache("acct-1", {tsb::kSafeBrowsingOAuthScope}, "org-access-2");
  token_endpoint_.HangAll();
  const size_t lookups = rt_.requests().size();
  bool answered = false;
  auto on_request = [](bool* answered, std::unique_ptr<tsb::RTLookupRequest>, std::string) {
    *answered = true;
  };
  auto on_response = [](bool* answered, bool, bool, std::unique_ptr<tsb::RTLookupResponse>) {
    *answered = true;
  };
  service->StartLookup(pages_.GetURL("rt-other.test", "/late"), GURL(), /*is_mainframe=*/true,
                       base::BindOnce(on_request, &answered),
                       base::BindOnce(on_response, &answered),
                       base::SequencedTaskRunner::GetCurrentDefault());
  WaitUntil([&] { return token_endpoint_.requests().size() == 3u; });
  service->Shutdown();
  base::RunLoop past_the_time_out;
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, past_the_time_out.QuitClosure(), base::Milliseconds(1500));
  past_the_time_out.Run();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
  EXPECT_EQ(lookups, rt_.requests().size());
}

// The organisation's URL filter: with policy on and the browser enrolled,
// documents are looked up at the enterprise endpoint with the DM token; its
// warn verdict shows the warn page (proceeding loads the site), its block
// verdict the block page (nothing proceeds), and each page goes to the
// organisation as a security event.
TEST_F(SafeBrowsingEndToEndTest, TheOrganisationsUrlFilterWarnsBlocksAndHearsOfEachPage) {
  PrefService* prefs = profile_->GetPrefs();
  prefs->SetInteger(tsb::prefs::kSafeBrowsingEnterpriseRealTimeUrlCheckMode, 1);
  base::Value::List connectors;
  base::Value::Dict reporting;
  reporting.Set("service_provider", "redoze");
  base::Value::List names;
  names.Append("urlFilteringInterstitialEvent");
  names.Append("interstitialEvent");
  reporting.Set("enabled_event_names", std::move(names));
  connectors.Append(std::move(reporting));
  prefs->SetList(enterprise_connectors::ConnectorsService::kOnSecurityEventPref,
                 std::move(connectors));

  // Not enrolled: the policy alone looks nothing up.
  Load("policy-warn.test", "/plain");
  EXPECT_FALSE(recorder_->last_error_page);
  EXPECT_TRUE(rt_.requests().empty());

  GetConnectorsService(profile_.get())->SetDMToken("dm-e2e-token");
  Load("policy-warn.test", "/plain");
  EXPECT_TRUE(recorder_->last_error_page);
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  EXPECT_EQ(tsb::EnterpriseWarnPage::kTypeForTesting,
            interstitials()->current_page()->GetTypeForTesting());
  EXPECT_NE(std::string::npos,
            interstitials()->current_page()->GetHTMLContents().find("ENTERPRISE_WARN"));
  ASSERT_EQ(1u, rt_.requests().size());
  EXPECT_EQ("dm-e2e-token", rt_.requests()[0].dm_token());
  EXPECT_EQ(0, rt_.requests()[0].population().page_load_tokens_size());

  // The organisation hears of the page (the token in the header only).
  auto events_named = [this](const std::string& threat_type) {
    std::vector<base::Value::Dict> found;
    for (const auto& [path, body] : ReportRequests()) {
      if (path != "/enterprise/events") continue;
      std::optional<base::Value> parsed = base::JSONReader::Read(body);
      if (!parsed || !parsed->is_dict()) continue;
      for (const base::Value& wrapped : *parsed->GetDict().FindList("events")) {
        for (const char* name : {"urlFilteringInterstitialEvent", "interstitialEvent"}) {
          const base::Value::Dict* event = wrapped.GetDict().FindDict(name);
          if (!event) continue;
          const std::string* type = event->FindString("threatType");
          const std::string* reason = event->FindString("reason");
          if ((type && *type == threat_type) || (reason && *reason == threat_type)) {
            found.push_back(event->Clone());
          }
        }
      }
    }
    return found;
  };
  WaitUntil([&] { return !events_named("ENTERPRISE_WARNED_SEEN").empty(); });
  {
    const base::Value::Dict seen = std::move(events_named("ENTERPRISE_WARNED_SEEN")[0]);
    EXPECT_EQ("EVENT_RESULT_WARNED", *seen.FindString("eventResult"));
    EXPECT_FALSE(*seen.FindBool("clickedThrough"));
    EXPECT_EQ(pages_.GetURL("policy-warn.test", "/plain").spec(), *seen.FindString("url"));
    const base::Value::List& rules = *seen.FindList("triggeredRuleInfo");
    ASSERT_EQ(2u, rules.size());
    EXPECT_EQ("rule-7", *rules[0].GetDict().FindString("ruleId"));
    EXPECT_EQ("Warn on shopping", *rules[0].GetDict().FindString("ruleName"));
    EXPECT_EQ("shopping", *rules[0].GetDict().FindString("urlCategory"));
    EXPECT_EQ("WARN", *rules[0].GetDict().FindString("action"));
    EXPECT_EQ("ACTION_UNKNOWN", *rules[1].GetDict().FindString("action"));
    std::lock_guard<std::mutex> hold(reports_lock_);
    for (size_t i = 0; i < report_requests_.size(); ++i) {
      if (report_requests_[i].first == "/enterprise/events") {
        EXPECT_EQ("DMToken token=dm-e2e-token", report_authorizations_[i]);
        EXPECT_EQ(std::string::npos, report_requests_[i].second.find("dm-e2e-token"));
      }
    }
  }

  // Proceeding loads the site and is reported as a bypass.
  {
    content::LoadStopWaiter waiter(tab_.get());
    ASSERT_TRUE(interstitials()->HandleCommand(tab_->GetPrimaryMainFrame(), "1"));
    waiter.Wait();
  }
  EXPECT_FALSE(recorder_->last_error_page);
  EXPECT_EQ(pages_.GetURL("policy-warn.test", "/plain"), tab_->GetLastCommittedURL());
  WaitUntil([&] { return !events_named("ENTERPRISE_WARNED_BYPASS").empty(); });
  {
    const base::Value::Dict bypass = std::move(events_named("ENTERPRISE_WARNED_BYPASS")[0]);
    EXPECT_TRUE(*bypass.FindBool("clickedThrough"));
    EXPECT_EQ("EVENT_RESULT_BYPASSED", *bypass.FindString("eventResult"));
  }

  // The block page: "proceed" changes nothing.
  Load("policy-block.test", "/plain");
  ASSERT_TRUE(interstitials()->IsDisplayingInterstitial());
  EXPECT_EQ(tsb::EnterpriseBlockPage::kTypeForTesting,
            interstitials()->current_page()->GetTypeForTesting());
  EXPECT_EQ(std::string::npos,
            interstitials()->current_page()->GetHTMLContents().find("proceedButtonText"));
  interstitials()->HandleCommand(tab_->GetPrimaryMainFrame(), "1");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(interstitials()->IsDisplayingInterstitial());
  EXPECT_TRUE(recorder_->last_error_page);
  WaitUntil([&] { return !events_named("ENTERPRISE_BLOCKED_SEEN").empty(); });
  EXPECT_EQ("EVENT_RESULT_BLOCKED",
            *events_named("ENTERPRISE_BLOCKED_SEEN")[0].FindString("eventResult"));

  // A safe-browsing warning over a page goes to the organisation too.
  Load("clean.test", "/page");
  ASSERT_TRUE(interstitials()->IsDisplayingInterstitial());
  WaitUntil([&] { return !events_named("SOCIAL_ENGINEERING").empty(); });
  EXPECT_FALSE(*events_named("SOCIAL_ENGINEERING")[0].FindBool("clickedThrough"));

  // Without the reporting connector nothing more goes out.
  const size_t sent = ReportRequests().size();
  prefs->ClearPref(enterprise_connectors::ConnectorsService::kOnSecurityEventPref);
  Load("policy-block.test", "/plain");
  ASSERT_TRUE(interstitials()->IsDisplayingInterstitial());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(sent, ReportRequests().size());
}

// The tab's documents run in a real renderer with the product's renderer
// client, and the browser leaves sub-resources to it: the renderer's own
// check, asked of the browser's host over the frame's connection, is the
// one that refuses a listed script.
// A listed page met while the full-hash server fails or is in its back-off,
// on mock time (the peers answer in real time while mock time stands):
// the page never loads as safe, and once the back-off ends and the server
// answers, its warning shows.
class SafeBrowsingBackOffNavigationTest : public SafeBrowsingEndToEndTest {
 protected:
  SafeBrowsingBackOffNavigationTest()
      : SafeBrowsingEndToEndTest(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {}

  // Starts a navigation to `host`'s page without waiting (a waiter's run
  // loop would move mock time).
  void StartLoad(const std::string& host) {
    finished_before_ = recorder_->navigations_finished;
    tab_->GetController().LoadURL(pages_.GetURL(host, "/page"));
  }
  bool LoadFinished() const { return recorder_->navigations_finished > finished_before_; }
  tsb::V4GetHashProtocolManager* get_hash() {
    return service_->database_manager()->get_hash_manager_for_tests();
  }

  int finished_before_ = 0;
};

TEST_F(SafeBrowsingBackOffNavigationTest, AListedPageNeverLoadsDuringABackOff) {
  constexpr base::TimeDelta kLimit = tsb::SafeBrowsingLookupMechanismRunner::kTimeLimit;
  struct Row {
    const char* name;
    // When the navigation starts, from the back-off's end.
    base::TimeDelta start_from_wait_end;
    bool warning;  // Else refused without commit.
  } kRows[] = {
      {"limit before the end", -(kLimit + base::Seconds(60)), false},
      {"end inside the limit", -base::Seconds(2), true},
      {"at the end's instant", base::TimeDelta(), true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // The server fails the first confirmation: the back-off starts, and
    // the page is refused, not loaded.
    v4_.SetFailureStatus(503);
    StartLoad("malware.test");
    WaitUntil([&] { return LoadFinished(); });
    EXPECT_FALSE(recorder_->last_committed);
    EXPECT_EQ(net::ERR_ABORTED, recorder_->last_net_error);
    EXPECT_FALSE(LoadedOk("/pixel.png"));
    const base::Time wait_end = get_hash()->next_gethash_time_for_tests();
    ASSERT_GT(wait_end, base::Time::Now() + base::Minutes(14));

    v4_.SetFailureStatus(std::nullopt);
    task_environment_.FastForwardBy(wait_end + row.start_from_wait_end - base::Time::Now());
    const base::Time start = base::Time::Now();
    StartLoad("malware.test");
    WaitUntil([&] { return get_hash()->held_lookups_for_tests() == 1 || LoadFinished(); });
    EXPECT_FALSE(LoadFinished());
    const base::Time asks_at = std::max(wait_end + base::Milliseconds(1),
                                        start + tsb::V4GetHashProtocolManager::kMinHoldDelay);
    if (asks_at < start + kLimit) {
      task_environment_.FastForwardBy(asks_at - base::Time::Now());
      WaitUntil([&] { return LoadFinished(); });
    } else {
      task_environment_.FastForwardBy(start + kLimit - base::Time::Now());
      WaitUntil([&] { return LoadFinished(); });
    }
    if (row.warning) {
      EXPECT_TRUE(recorder_->last_error_page);
      EXPECT_EQ(net::ERR_BLOCKED_BY_CLIENT, recorder_->last_net_error);
      ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
    } else {
      EXPECT_FALSE(recorder_->last_committed);
      EXPECT_EQ(net::ERR_ABORTED, recorder_->last_net_error);
    }
    EXPECT_FALSE(LoadedOk("/pixel.png"));
    // The confirmation's cache runs out before the next row.
    task_environment_.FastForwardBy(base::Minutes(6));
  }
}

class SafeBrowsingRendererCheckTest : public SafeBrowsingEndToEndTest,
                                      public content::WebContentsObserver {
 protected:
  SafeBrowsingRendererCheckTest() {
    features_.InitAndEnableFeature(tsb::kTalvexSafeBrowsingSkipSubResources);
  }
  void SetUp() override {
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    SafeBrowsingEndToEndTest::SetUp();
    Observe(tab_.get());
  }
  void TearDown() override {
    Observe(nullptr);
    CloseWindow();
    recorder_.reset();
    tab_.reset();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    SafeBrowsingEndToEndTest::TearDown();
  }
  // content::WebContentsObserver:
  void DocumentLoadedInFrame(content::RenderFrameHost* frame,
                             const content::DocumentLoadReport& report) override {
    reports_by_path_[report.url.path()] = report;
    // A warning over a committed page reports under the page's URL too.
    if (!frame->IsErrorDocument()) {
      page_reports_by_path_[report.url.path()] = report;
    }
  }

  // Runs `script` in the page world of the tab's document, as a page's
  // own script; its value as text.
  std::string RunInPage(const std::string& script) {
    mojo::Remote<script_injector::mojom::ScriptInjector> injector;
    tab()->GetPrimaryMainFrame()->GetRemoteAssociatedInterface(
        injector.BindNewPipeAndPassReceiver());
    base::test::TestFuture<base::Value> result;
    injector->RequestAsyncExecuteScript(0, base::UTF8ToUTF16(script), 0, 0, result.GetCallback());
    base::Value value = result.Take();
    return value.is_string() ? value.GetString() : "<not a string>";
  }

  base::test::ScopedFeatureList features_;
  ZelkoContentRendererClient renderer_client_;
  std::map<std::string, content::DocumentLoadReport> reports_by_path_;
  // The reports of the sites' own documents (not of warnings over them).
  std::map<std::string, content::DocumentLoadReport> page_reports_by_path_;
};

// The warning page is the document the tab's renderer shows in the listed
// page's place: an error page with an opaque origin, whose controller
// object sends the buttons' commands over the frame's interface. A call on
// another object is refused; proceeding loads the page, which has no
// controller.
TEST_F(SafeBrowsingRendererCheckTest, TheWarningPageRunsInTheRendererAndItsControllerCommandsIt) {
  base::HistogramTester histograms;
  Load("malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  ASSERT_TRUE(reports_by_path_.count("/page"));
  // Its own scripts ran (the load-time data, the buttons), without an error.
  EXPECT_EQ(3, reports_by_path_["/page"].scripts_run);
  EXPECT_TRUE(reports_by_path_["/page"].console_errors.empty())
      << reports_by_path_["/page"].console_errors[0];
  EXPECT_TRUE(tab_->GetPrimaryMainFrame()->IsErrorDocument());
  histograms.ExpectUniqueSample("Net.ErrorPageCounts", 0, 1);
  EXPECT_TRUE(tab_->GetPrimaryMainFrame()->GetLastCommittedOrigin().opaque());
  EXPECT_EQ("Dangerous site|object",
            RunInPage("document.querySelector('h1').textContent + '|' + "
                      "typeof certificateTalvexErrorPageController"));
  // Interaction 1: the details were opened.
  EXPECT_EQ("Illegal invocation",
            RunInPage("try { certificateTalvexErrorPageController.showMoreSection.call({}); "
                      "'sent' } catch (e) { e.message }"));
  task_environment_.RunUntilIdle();
  histograms.ExpectBucketCount("interstitial.malware.interaction", 1, 0);
  EXPECT_EQ("undefined", RunInPage("String(certificateTalvexErrorPageController.showMoreSection())"));
  WaitUntil([&] {
    return histograms.GetBucketCount("interstitial.malware.interaction", 1) == 1;
  });
  // The page's own button sends the same command.
  RunInPage("document.getElementById('details-button').dispatchEvent(new Event('click')); 'ok'");
  WaitUntil([&] {
    return histograms.GetBucketCount("interstitial.malware.interaction", 1) == 2;
  });
  EXPECT_TRUE(interstitials()->IsDisplayingInterstitial());

  // And its link past the warning proceeds.
  {
    content::LoadStopWaiter waiter(tab_.get());
    RunInPage("document.getElementById('proceed-link').dispatchEvent(new Event('click')); 'ok'");
    waiter.Wait();
  }
  EXPECT_FALSE(interstitials()->IsDisplayingInterstitial());
  EXPECT_FALSE(tab_->GetPrimaryMainFrame()->IsErrorDocument());
  EXPECT_EQ(net::OK, recorder_->errors["/pixel.png"]);
  EXPECT_EQ("undefined", RunInPage("typeof certificateTalvexErrorPageController"));
}

// Draws the tab's page as the window shows it (its renderer's outline) into
// the tests' output directory.
void DrawPage(content::WebContents* tab, const std::string& name) {
  // The product's colours, as the window has them.
  views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
  views::Widget widget;
  views::Widget::InitParams params;
  params.bounds = gfx::Rect(0, 0, 900, 760);
  params.kind_color_mixers.push_back(&AddRedozeColorMixers);
  widget.Init(std::move(params));
  auto* view = widget.SetContentsView(std::make_unique<ContentsWebView>());
  view->SetWebContents(tab);
  widget.LayoutRootViewIfNecessary();
  std::unique_ptr<gfx::Canvas> canvas = widget.Paint();
  views::Widget::SetColorMixerHook(nullptr);
  ASSERT_TRUE(canvas);
  view->SetWebContents(nullptr);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII(name)));
}

bool OutlineHas(content::WebContents* tab, content::WebContents::PageOutlineBlock::Kind kind,
                const std::u16string& text) {
  for (const auto& block : tab->GetPageOutline()) {
    if (block.kind == kind && block.text.find(text) != std::u16string::npos) return true;
  }
  return false;
}

// The phishing warning with the extended-reporting box (safe browsing set
// by policy, so no promotion takes its place): every control is there and
// drawn; ticking the box turns reporting on, and the page's threat report
// is sent when the user goes back to safety. Its links open in new tabs of
// the window.
TEST_F(SafeBrowsingRendererCheckTest, ThePhishingWarningsBoxTurnsReportingOnAndItsReportIsSent) {
  using Kind = content::WebContents::PageOutlineBlock::Kind;
  base::HistogramTester histograms;
  profile_->GetTestingPrefService()->SetManagedPref("safebrowsing.enabled", base::Value(true));
  profile_->GetPrefs()->SetBoolean("safebrowsing.extended_reporting_opt_in_allowed", true);
  // The links' outside pages resolve to the loopback (and load nothing).
  profile_->GetDefaultStoragePartition()->AddHostResolverRule("www.rozido.test", "127.0.0.1");
  Browser* window = MoveTabIntoWindow();
  Load("clean.test", "/plain");
  Load("phish.test", "/login/");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  EXPECT_EQ("true,true,true,true,true,true,true,true,false,false,false",
            RunInPage("['primary-button', 'details-button', 'report-error-link', 'proceed-link',"
                      " 'help-link', 'opt-in-checkbox', 'privacy-link', 'whitepaper-link',"
                      " 'diagnostic-link', 'enhanced-protection-link'].map(id =>"
                      " String(!!document.getElementById(id))).concat("
                      " [String(document.getElementById('opt-in-checkbox').checked)]).join()"));
  WaitUntil([&] { return OutlineHas(tab(), Kind::kCheck, u""); });
  EXPECT_TRUE(OutlineHas(tab(), Kind::kHeading, u"Dangerous site"));
  EXPECT_TRUE(OutlineHas(tab(), Kind::kButton, u"Back to safety"));
  EXPECT_TRUE(OutlineHas(tab(), Kind::kText, u"Help improve security on the web"));
  EXPECT_TRUE(OutlineHas(tab(), Kind::kText, u"Report that this site is not deceptive"));
  DrawPage(tab(), "safe_browsing_warning_phishing.png");

  // The privacy and whitepaper links open in new tabs beside the warning.
  RunInPage("document.getElementById('privacy-link').dispatchEvent(new Event('click')); 'ok'");
  RunInPage("document.getElementById('whitepaper-link').dispatchEvent(new Event('click')); 'ok'");
  WaitUntil([&] { return window->tab_strip_model()->count() == 3; });
  EXPECT_EQ("/redoze/browser/privacy/",
            window->tab_strip_model()->GetWebContentsAt(2)->GetVisibleURL().path());
  EXPECT_EQ("extendedreport",
            window->tab_strip_model()->GetWebContentsAt(1)->GetVisibleURL().ref());
  window->tab_strip_model()->ActivateTabAt(0);

  // The box is ticked: the preference follows, and the page says so.
  EXPECT_FALSE(profile_->GetPrefs()->GetBoolean("safebrowsing.scout_reporting_enabled"));
  EXPECT_EQ("ok", RunInPage("document.getElementById('opt-in-checkbox').dispatchEvent("
                            "new Event('click')); 'ok'"));
  WaitUntil([&] { return profile_->GetPrefs()->GetBoolean("safebrowsing.scout_reporting_enabled"); });
  histograms.ExpectUniqueSample("SafeBrowsing.Pref.Extended.SecurityInterstitial", true, 1);
  EXPECT_EQ("true", RunInPage("String(document.getElementById('opt-in-checkbox').checked)"));

  // Back to safety: the page closes and its report goes out.
  {
    content::LoadStopWaiter waiter(tab());
    RunInPage("document.getElementById('primary-button').dispatchEvent(new Event('click')); 'ok'");
    waiter.Wait();
  }
  EXPECT_FALSE(interstitials()->IsDisplayingInterstitial());
  WaitUntil([this] { return !ThreatReportsSent().empty(); });
  for (const tsb::ClientSafeBrowsingReportRequest& report : ThreatReportsSent()) {
    EXPECT_EQ(tsb::ClientSafeBrowsingReportRequest::URL_PHISHING, report.type());
    EXPECT_EQ(pages_.GetURL("phish.test", "/login/").spec(), report.url());
    EXPECT_FALSE(report.did_proceed());
  }
}

// The malware warning with the enhanced-protection promotion in the box's
// place and the diagnostic link; the promotion's command opens the
// security settings at enhanced protection in the tab's window.
TEST_F(SafeBrowsingRendererCheckTest, TheMalwareWarningsPromotionOpensEnhancedProtection) {
  using Kind = content::WebContents::PageOutlineBlock::Kind;
  base::HistogramTester histograms;
  Browser* window = MoveTabIntoWindow();
  Load("clean.test", "/plain");
  Load("malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  EXPECT_EQ("true,true,true,true,true,false,false",
            RunInPage("['primary-button', 'details-button', 'diagnostic-link', 'help-link',"
                      " 'enhanced-protection-link', 'opt-in-checkbox', 'report-error-link']"
                      ".map(id => String(!!document.getElementById(id))).join()"));
  // Shown: recorded once the page filled its strings.
  histograms.ExpectBucketCount("interstitial.malware.interaction", 12, 1);
  WaitUntil([&] { return OutlineHas(tab(), Kind::kText, u"Turn on enhanced protection"); });
  EXPECT_TRUE(OutlineHas(tab(), Kind::kText, u"See what safe browsing knows about this site"));
  DrawPage(tab(), "safe_browsing_warning_malware.png");

  RunInPage("document.getElementById('enhanced-protection-link').dispatchEvent("
            "new Event('click')); 'ok'");
  WaitUntil([&] { return window->tab_strip_model()->count() == 2; });
  EXPECT_EQ(safe_browsing::EnhancedProtectionSettingsUrl(/*with_promotion_bubble=*/true),
            window->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  histograms.ExpectBucketCount("interstitial.malware.interaction", 13, 1);
  // A second press selects that tab again instead of opening another.
  window->tab_strip_model()->ActivateTabAt(0);
  ASSERT_TRUE(interstitials()->HandleCommand(tab()->GetPrimaryMainFrame(), "13"));
  EXPECT_EQ(2, window->tab_strip_model()->count());
  EXPECT_EQ(1, window->tab_strip_model()->active_index());
}

// Every error page also has the platform's two objects: its warning pages'
// controller, whose commands reach the tab's warning page over the
// platform's own interface, and the network error page's, whose reload
// loads the page again. Each object's functions refuse the other objects.
TEST_F(SafeBrowsingRendererCheckTest, TheWarningPageAlsoHasThePlatformsControllers) {
  base::HistogramTester histograms;
  Load("malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  EXPECT_EQ("object object object",
            RunInPage("typeof certificateErrorPageController + ' ' + "
                      "typeof certificateTalvexErrorPageController + ' ' + "
                      "typeof errorPageController"));
  const struct {
    const char* call;
  } kRefused[] = {
      {"certificateTalvexErrorPageController.proceed.call(certificateErrorPageController)"},
      {"certificateErrorPageController.proceed.call(certificateTalvexErrorPageController)"},
      {"certificateErrorPageController.proceed.call(errorPageController)"},
      {"errorPageController.reloadButtonClick.call(certificateErrorPageController)"},
      {"errorPageController.reloadButtonClick.call({})"},
  };
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(refused.call);
    EXPECT_EQ("Illegal invocation",
              RunInPage(std::string("try { ") + refused.call + "; 'sent' } catch (e) { e.message }"));
  }
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(interstitials()->IsDisplayingInterstitial());
  histograms.ExpectBucketCount("interstitial.malware.interaction", 1, 0);
  // The platform's object: "showMoreSection" is command 2, the details.
  EXPECT_EQ("undefined", RunInPage("String(certificateErrorPageController.showMoreSection(7))"));
  WaitUntil([&] {
    return histograms.GetBucketCount("interstitial.malware.interaction", 1) == 1;
  });

  // The network error page's reload loads the listed page again: a new
  // warning over it.
  auto* first = interstitials()->current_page();
  {
    content::LoadStopWaiter waiter(tab_.get());
    EXPECT_EQ("undefined", RunInPage("String(errorPageController.reloadButtonClick())"));
    waiter.Wait();
  }
  ASSERT_TRUE(interstitials()->IsDisplayingInterstitial());
  EXPECT_NE(first, interstitials()->current_page());
  histograms.ExpectTotalCount("Net.ErrorPageCounts", 2);
  // Past the warning the page has none of them.
  {
    content::LoadStopWaiter waiter(tab_.get());
    RunInPage("certificateTalvexErrorPageController.proceed(); 'ok'");
    waiter.Wait();
  }
  EXPECT_FALSE(tab_->GetPrimaryMainFrame()->IsErrorDocument());
  EXPECT_EQ("undefined undefined",
            RunInPage("typeof certificateErrorPageController + ' ' + typeof errorPageController"));
}

// With proceeding disabled by policy, the warning page's own proceed does
// nothing: the page stays, and nothing of the site loads.
TEST_F(SafeBrowsingRendererCheckTest, WithProceedingDisabledTheWarningPagesProceedIsRefused) {
  profile_->GetTestingPrefService()->SetManagedPref(
      tsb::prefs::kSafeBrowsingProceedAnywayDisabled, base::Value(true));
  Load("malware.test", "/page");
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  auto* page = static_cast<tsb::SafeBrowsingBlockingPage*>(interstitials()->current_page());
  // The page offers no way past it.
  EXPECT_EQ("no proceed", RunInPage("document.getElementById('proceed-link') || "
                                    "document.getElementById('proceed-button') ? "
                                    "'a proceed' : 'no proceed'"));
  RunInPage("certificateTalvexErrorPageController.proceed(); 'sent'");
  task_environment_.RunUntilIdle();
  // The refused command may end the warning (and its page object): only a
  // warning still shown is asked.
  if (interstitials() && interstitials()->IsDisplayingInterstitial() &&
      interstitials()->current_page() == page) {
    EXPECT_FALSE(page->proceeded());
  }
  EXPECT_FALSE(recorder_->errors.count("/pixel.png"));
}

// An extension's page in a real renderer fetches a site's resources, one
// through a redirect: its renderer reports each request and hop, and the
// browser keeps them in the profile's extension telemetry; once the
// extension is disabled, what its page still reports is refused.
TEST_F(SafeBrowsingRendererCheckTest, AnExtensionPagesRequestsReachTheProfilesTelemetry) {
  const std::string id(32, 'k');
  const base::FilePath dir = dir_.GetPath().Append("extension");
  ASSERT_TRUE(base::CreateDirectory(dir));
  const std::string site = "http://clean.test:" + std::to_string(pages_.port());
  ASSERT_TRUE(base::WriteFile(dir.Append("page.html"),
                              "<html><body><script src=\"page.js\"></script></body></html>"));
  ASSERT_TRUE(base::WriteFile(
      dir.Append("page.js"),
      "fetch('" + site + "/plain').then(() => fetch('" + site + "/hop'))"
      ".then(r => r.text()).then(() => { document.title = 'fetched'; });"));
  std::optional<base::Value::Dict> manifest = base::JSONReader::ReadDict(
      R"({"name": "Fetcher", "version": "1.0", "manifest_version": 2})");
  ASSERT_TRUE(manifest);
  std::string error;
  scoped_refptr<const extensions::Extension> extension = extensions::Extension::Create(
      id, extensions::Extension::Location::kInternal, std::move(*manifest), &error, dir);
  ASSERT_TRUE(extension) << error;
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get());
  registry->AddExtension(extension);

  Load("clean.test", "/plain");  // A web page's own loads are not reported.
  content::LoadStopWaiter waiter(tab_.get());
  tab_->GetController().LoadURL(GURL("redoze-extension://" + id + "/page.html"));
  waiter.Wait();
  WaitUntil([&] { return RunInPage("document.title") == "fetched"; });
  const tsb::ExtensionWebRequestTelemetry* telemetry =
      tsb::GetExtensionWebRequestTelemetry(profile_.get());
  ASSERT_TRUE(telemetry);
  WaitUntil([&] { return telemetry->kept() == 3; });
  std::vector<std::string> seen;
  for (const auto& signal : telemetry->SignalsFor(id)) {
    EXPECT_EQ(tsb::ExtensionRequestInitiator::kExtension, signal.initiator);
    EXPECT_EQ(tsb::ExtensionRequestProtocol::kHttpHttps, signal.protocol);
    EXPECT_EQ(1, signal.count);
    seen.push_back(signal.url.PathForRequest());
  }
  EXPECT_EQ((std::vector<std::string>{"/plain", "/hop", "/page"}), seen);
  EXPECT_EQ(1u, telemetry->extension_count());
  EXPECT_EQ(0u, telemetry->refused());

  // Disabled, the extension's page reports are refused.
  registry->RemoveEnabled(id);
  EXPECT_EQ("again", RunInPage("fetch('" + site + "/plain'); 'again'"));
  WaitUntil([&] { return telemetry->refused() == 1; });
  EXPECT_EQ(3u, telemetry->kept());
}

// The renderer is told where a response came from: a script the page's
// site keeps fresh comes from the cache the second time, and the renderer's
// check times it under ".FromCache" (the first time under ".FromNetwork").
TEST_F(SafeBrowsingRendererCheckTest, TheRenderersCheckTimesACachedScriptUnderItsSource) {
  const std::string interval = "SafeBrowsing.RendererThrottle.IntervalBetweenStartAndProcess";
  base::HistogramTester histograms;
  Load("clean.test", "/cached-script");
  WaitUntil([&] { return histograms.GetTotalCount(interval + ".FromNetwork") == 1; });
  EXPECT_EQ(1, kept_script_served_);
  histograms.ExpectTotalCount(interval + ".FromCache", 0);
  Load("clean.test", "/cached-script");
  WaitUntil([&] { return histograms.GetTotalCount(interval + ".FromCache") == 1; });
  // The server was not asked again.
  EXPECT_EQ(1, kept_script_served_);
  histograms.ExpectTotalCount(interval + ".FromNetwork", 1);
  histograms.ExpectTotalCount("SafeBrowsing.RendererThrottle.TotalDelay2.FromCache", 1);
  EXPECT_TRUE(LoadedOk("/kept.js"));
  // The tab's observers hear it too; the page itself is not kept fresh.
  EXPECT_EQ((std::vector<bool>{false, true}), recorder_->cached["/kept.js"]);
}

TEST_F(SafeBrowsingRendererCheckTest, TheRenderersCheckRefusesAListedScriptAndNamesItsFrame) {
  Load("clean.test", "/scripted");
  // The renderer's check let the listed script's request go out and held
  // its answer until the verdict, which refused it: the script never ran
  // (in the browser its load was cut off, or had ended before the renderer
  // dropped it), and the warning went over the page in its place; the
  // clean script, if it went out before the warning, loaded or ended with
  // the page.
  if (recorder_->errors.count("/login/kit.js")) {
    EXPECT_TRUE(recorder_->errors["/login/kit.js"] == net::OK ||
                recorder_->errors["/login/kit.js"] == net::ERR_ABORTED);
  }
  if (page_reports_by_path_.count("/scripted")) {
    EXPECT_LT(page_reports_by_path_["/scripted"].scripts_run, 2);
  }
  if (recorder_->errors.count("/clean.js")) {
    EXPECT_TRUE(recorder_->errors["/clean.js"] == net::OK ||
                recorder_->errors["/clean.js"] == net::ERR_ABORTED);
  }
  EXPECT_TRUE(recorder_->last_error_page);
  ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
  // The verdict came from the local lists and names the renderer's frame,
  // which the browser finds from its token in that renderer only.
  ASSERT_EQ(1u, hits_.size());
  EXPECT_EQ(tsb::SB_THREAT_TYPE_URL_PHISHING, hits_[0].threat_type);
  EXPECT_EQ(tsb::ThreatSource::LOCAL_PVER4, hits_[0].threat_source);
  EXPECT_TRUE(hits_[0].is_subresource);
  EXPECT_EQ(pages_.GetURL("phish.test", "/login/kit.js"), hits_[0].url);
  content::RenderFrameHost* frame = tab_->GetPrimaryMainFrame();
  ASSERT_TRUE(hits_[0].render_frame_token.has_value());
  EXPECT_EQ(frame->GetFrameToken(), *hits_[0].render_frame_token);
  EXPECT_EQ(frame->GetProcessId(), hits_[0].render_process_id);
  EXPECT_EQ(frame, content::RenderFrameHost::FromFrameToken(frame->GetProcessId(),
                                                            frame->GetFrameToken()));
  EXPECT_EQ(nullptr, content::RenderFrameHost::FromFrameToken(frame->GetProcessId() + 1,
                                                              frame->GetFrameToken()));
  EXPECT_EQ(frame, content::RenderFrameHost::FromID(frame->GetProcessId(),
                                                    frame->GetFrameTreeNodeId()));

  // Proceeding reloads the page; the renderer runs both scripts (the site
  // is allowlisted in the tab).
  {
    content::LoadStopWaiter waiter(tab_.get());
    ASSERT_TRUE(interstitials()->HandleCommand(tab_->GetPrimaryMainFrame(), "1"));
    waiter.Wait();
  }
  ASSERT_TRUE(reports_by_path_.count("/scripted"));
  EXPECT_EQ(2, reports_by_path_["/scripted"].scripts_run);
  EXPECT_EQ(0, reports_by_path_["/scripted"].scripts_blocked);
  EXPECT_FALSE(interstitials()->IsDisplayingInterstitial());

  // The rest in a fresh tab, where the user has not proceeded.
  tab_ = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(tab_.get());
  recorder_ = std::make_unique<LoadRecorder>(tab_.get());
  Observe(tab_.get());
  reports_by_path_.clear();
  const size_t hits = hits_.size();

  // A host on the allowlist goes unchecked: its script runs, and no hit.
  base::Value::List allowlist;
  allowlist.Append("phish.test");
  profile_->GetPrefs()->SetList(tsb::prefs::kSafeBrowsingAllowlistDomains, std::move(allowlist));
  Load("clean.test", "/scripted");
  EXPECT_EQ(2, reports_by_path_["/scripted"].scripts_run);
  EXPECT_EQ(hits, hits_.size());
  // The document's resources were checked over one connection, which stays
  // with the document: one host in the browser.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, tsb::LiveRendererSafeBrowsingHostCountForTesting());
  profile_->GetPrefs()->ClearPref(tsb::prefs::kSafeBrowsingAllowlistDomains);

  // With safe browsing off the browser closes the renderer's pipe: nothing
  // is held or refused.
  profile_->GetPrefs()->SetBoolean(tsb::prefs::kSafeBrowsingEnabled, false);
  Load("clean.test", "/scripted");
  EXPECT_EQ(2, reports_by_path_["/scripted"].scripts_run);
  EXPECT_EQ(0, reports_by_path_["/scripted"].scripts_blocked);
  EXPECT_EQ(hits, hits_.size());
}

// At shutdown the renderers' ends of their hosts may still be open (their
// closing is a task the safe-browsing thread may not run any more): the
// service ends the hosts itself, and with them their hold on the lists.
TEST_F(SafeBrowsingRendererCheckTest, ShutdownEndsTheRenderersHostsWhosePipesAreStillOpen) {
  scoped_refptr<tsb::UrlCheckerDelegate> delegate = service_->GetUrlCheckerDelegate();
  ASSERT_TRUE(delegate);
  // A renderer's end, held open past the shutdown as a load in flight holds it.
  mojo::MessagePipe pipe;
  content::GetIOThreadTaskRunner()->PostTask(
      FROM_HERE,
      base::BindOnce(&tsb::BindRendererSafeBrowsingHost,
                     tab_->GetPrimaryMainFrame()->GetProcessId(),
                     base::BindOnce([](scoped_refptr<tsb::UrlCheckerDelegate> delegate) {
                       return delegate;
                     }, delegate),
                     std::move(pipe.handle0)));
  delegate = nullptr;
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1, tsb::LiveRendererSafeBrowsingHostCountForTesting());
  service_->Stop(/*shutdown=*/true);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0, tsb::LiveRendererSafeBrowsingHostCountForTesting());
  EXPECT_TRUE(pipe.handle1.is_valid());
}

}  // namespace
}  // namespace safe_browsing

namespace safe_browsing {
namespace {

// With delayed warnings on, a phishing page loads and its warning waits
// for the user's first interaction with it, which the page does not get.
class SafeBrowsingDelayedWarningTest : public SafeBrowsingEndToEndTest {
 protected:
  explicit SafeBrowsingDelayedWarningTest(bool clicks_count = false) {
    features_.InitAndEnableFeatureWithParameters(tsb::kTalvexSafeBrowsingDelayedWarnings,
                                                 {{"mouse", clicks_count ? "true" : "false"}});
  }

  // A fresh tab with the product's helpers, which Load() uses from now.
  void NewTab() {
    recorder_.reset();
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    TabHelpers::AttachTabHelpers(tab_.get());
    recorder_ = std::make_unique<LoadRecorder>(tab_.get());
  }

  DelayedWarningInteractionObserver* observer() {
    return DelayedWarningInteractionObserver::FromWebContents(tab_.get());
  }
  content::RenderWidgetHost* widget() {
    return tab_->GetPrimaryMainFrame()->GetRenderWidgetHost();
  }

  // Runs `interaction` and waits for the warning page it brings.
  void InteractAndWaitForTheWarning(const std::function<void()>& interaction) {
    content::LoadStopWaiter waiter(tab_.get());
    interaction();
    waiter.Wait();
  }

  // The warning page on screen is the held-back phishing warning.
  void ExpectTheDelayedWarning() {
    EXPECT_TRUE(recorder_->last_error_page);
    ASSERT_TRUE(interstitials() && interstitials()->IsDisplayingInterstitial());
    auto* page = static_cast<tsb::SafeBrowsingBlockingPage*>(interstitials()->current_page());
    ASSERT_EQ(tsb::SafeBrowsingBlockingPage::kTypeForTesting, page->GetTypeForTesting());
    EXPECT_EQ(tsb::SB_THREAT_TYPE_URL_PHISHING, page->unsafe_resources()[0].threat_type);
    EXPECT_TRUE(page->unsafe_resources()[0].is_delayed_warning);
    EXPECT_EQ(pages_.GetURL("phish.test", "/login/"), tab_->GetLastCommittedURL());
    EXPECT_FALSE(observer());
  }

  base::test::ScopedFeatureList features_;
};

content::NativeWebKeyboardEvent Key(int code, int modifiers = 0, bool shortcut = false) {
  content::NativeWebKeyboardEvent event;
  event.windows_key_code = code;
  event.modifiers = modifiers;
  event.is_browser_shortcut = shortcut;
  return event;
}

TEST_F(SafeBrowsingDelayedWarningTest, APhishingPageLoadsAndItsWarningWaitsForTyping) {
  Load("phish.test", "/login/");
  EXPECT_FALSE(recorder_->last_error_page);
  EXPECT_FALSE(interstitials() && interstitials()->IsDisplayingInterstitial());
  ASSERT_TRUE(observer());

  // Keys that do not type reach the page and leave the warning waiting.
  const struct {
    const char* name;
    content::NativeWebKeyboardEvent event;
  } kPassThrough[] = {
      {"escape", Key(27)},
      {"backspace", Key(8)},
      {"shift alone", Key(16, content::kShiftKey)},
      {"alt+A", Key(65, content::kAltKey)},
      {"control+A", Key(65, content::kControlKey)},
      {"control+shift+V", Key(86, content::kControlKey | content::kShiftKey)},
      {"a browser shortcut", Key(65, 0, /*shortcut=*/true)},
  };
  for (const auto& key : kPassThrough) {
    SCOPED_TRACE(key.name);
    EXPECT_TRUE(widget()->ForwardKeyboardEvent(key.event));
    EXPECT_TRUE(observer());
  }
  // Clicks do not count without the "mouse" parameter; they reach the page.
  content::WebMouseEvent click;
  click.type = content::WebMouseEvent::Type::kMouseDown;
  EXPECT_TRUE(widget()->ForwardMouseEvent(click));
  ASSERT_TRUE(observer());
  EXPECT_TRUE(observer()->mouse_click_without_warning());
  EXPECT_TRUE(hits_.empty());

  // The page reloading itself keeps the warning waiting.
  {
    content::NavigationController::LoadURLParams params(pages_.GetURL("phish.test", "/login/"));
    params.is_renderer_initiated = true;
    params.transition_type = ui::PAGE_TRANSITION_RELOAD;
    content::LoadStopWaiter waiter(tab_.get());
    tab_->GetController().LoadURLWithParams(params);
    waiter.Wait();
  }
  EXPECT_FALSE(recorder_->last_error_page);
  ASSERT_TRUE(observer());

  // Shift+A types: the key is swallowed and the warning goes over the page.
  const int keys_to_page = widget()->keyboard_events_to_page();
  InteractAndWaitForTheWarning(
      [this] { EXPECT_FALSE(widget()->ForwardKeyboardEvent(Key(65, content::kShiftKey))); });
  EXPECT_EQ(keys_to_page, widget()->keyboard_events_to_page());
  ExpectTheDelayedWarning();
  ASSERT_FALSE(hits_.empty());
  EXPECT_TRUE(hits_.back().is_delayed_warning);

  // Proceeding reloads the page; the site is allowlisted, so nothing waits
  // for the user's keys any more.
  content::LoadStopWaiter waiter(tab_.get());
  ASSERT_TRUE(interstitials()->HandleCommand(tab_->GetPrimaryMainFrame(), "1"));
  waiter.Wait();
  EXPECT_FALSE(recorder_->last_error_page);
  EXPECT_FALSE(observer());
  EXPECT_TRUE(widget()->ForwardKeyboardEvent(Key(65)));
}

TEST_F(SafeBrowsingDelayedWarningTest, EveryInteractionKindShowsTheWarning) {
  struct PromptRecorder : permissions::PermissionRequest {
    explicit PromptRecorder(int* denials) : denials(denials) {}
    void PermissionDenied() override { ++*denials; }
    int* denials;
  };
  int denials = 0;
  const struct {
    const char* name;
    std::function<void()> interaction;
  } kInteractions[] = {
      {"a plain key", [this] { EXPECT_FALSE(widget()->ForwardKeyboardEvent(Key(70))); }},
      {"control+C",
       [this] {
         EXPECT_FALSE(widget()->ForwardKeyboardEvent(Key(67, content::kControlKey)));
       }},
      {"control+V",
       [this] {
         EXPECT_FALSE(widget()->ForwardKeyboardEvent(Key(86, content::kControlKey)));
       }},
      {"a paste", [this] { tab_->Paste(); }},
      {"full screen", [this] { tab_->EnterFullscreenMode(false); }},
      {"a permission prompt",
       [this, &denials] {
         permissions::PermissionRequestManager::FromWebContents(tab_.get())
             ->AddRequest(std::make_unique<PromptRecorder>(&denials));
       }},
  };
  for (const auto& row : kInteractions) {
    SCOPED_TRACE(row.name);
    NewTab();
    Load("phish.test", "/login/");
    ASSERT_TRUE(observer());
    InteractAndWaitForTheWarning([&] { row.interaction(); });
    ExpectTheDelayedWarning();
  }
  // Full screen was left at once; the prompt was denied before the warning.
  EXPECT_EQ(1, denials);
  EXPECT_FALSE(permissions::PermissionRequestManager::FromWebContents(tab_.get())
                   ->IsRequestInProgress());
}

TEST_F(SafeBrowsingDelayedWarningTest, FullScreenIsLeftAtOnce) {
  Load("phish.test", "/login/");
  InteractAndWaitForTheWarning([this] { tab_->EnterFullscreenMode(false); });
  EXPECT_FALSE(tab_->IsFullscreen());
  ExpectTheDelayedWarning();
}

TEST_F(SafeBrowsingDelayedWarningTest, LeavingThePageByTheBrowserDropsTheWaitingWarning) {
  Load("phish.test", "/login/");
  ASSERT_TRUE(observer());
  Load("clean.test", "/plain");  // Typed.
  EXPECT_FALSE(observer());
  EXPECT_TRUE(widget()->ForwardKeyboardEvent(Key(65)));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(interstitials() && interstitials()->IsDisplayingInterstitial());
  EXPECT_TRUE(hits_.empty());

  // Back to it, then away through the history: dropped as well.
  Load("phish.test", "/login/");
  ASSERT_TRUE(observer());
  content::LoadStopWaiter waiter(tab_.get());
  tab_->GetController().GoBack();
  waiter.Wait();
  EXPECT_EQ(pages_.GetURL("clean.test", "/plain"), tab_->GetLastCommittedURL());
  EXPECT_FALSE(observer());
}

class SafeBrowsingDelayedWarningClicksTest : public SafeBrowsingDelayedWarningTest {
 protected:
  SafeBrowsingDelayedWarningClicksTest() : SafeBrowsingDelayedWarningTest(/*clicks_count=*/true) {}
};

TEST_F(SafeBrowsingDelayedWarningClicksTest, WithClicksCountingTheFirstClickShowsTheWarning) {
  Load("phish.test", "/login/");
  content::WebMouseEvent move;
  move.type = content::WebMouseEvent::Type::kMouseMove;
  EXPECT_TRUE(widget()->ForwardMouseEvent(move));
  ASSERT_TRUE(observer());
  content::WebMouseEvent click;
  click.type = content::WebMouseEvent::Type::kMouseDown;
  InteractAndWaitForTheWarning([&] { EXPECT_FALSE(widget()->ForwardMouseEvent(click)); });
  EXPECT_EQ(0, widget()->mouse_events_to_page() - 1);  // Only the move reached it.
  ExpectTheDelayedWarning();
}


// The lookup-mechanism experiment: with it on and enhanced protection, a
// document's full-URL lookup runs beside the local lists and the
// hash-prefix lookup (through the loopback relay), the comparison is
// recorded, and where the verdicts differ a report of the three goes out.
class SafeBrowsingLookupExperimentTest : public SafeBrowsingEndToEndTest {
 protected:
  // Whether the hash-prefix arm's searches go through the relay.
  virtual bool RelayForExperiment() const { return true; }

  void SetUp() override {
    if (RelayForExperiment()) {
      features_.InitWithFeatures({tsb::kTalvexSafeBrowsingLookupMechanismExperiment,
                                  tsb::kTalvexSafeBrowsingHashRealTimeOverOhttp},
                                 {});
    } else {
      features_.InitWithFeatures({tsb::kTalvexSafeBrowsingLookupMechanismExperiment},
                                 {tsb::kTalvexSafeBrowsingHashRealTimeOverOhttp});
    }
    SafeBrowsingEndToEndTest::SetUp();
    ASSERT_TRUE(hash_server_.Start());
    base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
    command_line->AppendSwitchASCII(kOhttpKeyUrlSwitch, hash_server_.key_url().spec());
    command_line->AppendSwitchASCII(kOhttpRelayUrlSwitch, hash_server_.relay_url().spec());
    command_line->AppendSwitchASCII(kHashSearchUrlSwitch, hash_server_.search_url().spec());
    // A profile made with the switches and features above.
    experiment_profile_ = TestingProfile::Builder().Build();
    for (const char* host :
         {"clean.test", "rt-malware.test", "hprt-malware.test", "malware.test", "phish.test"}) {
      experiment_profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    PrefService* prefs = experiment_profile_->GetPrefs();
    prefs->SetBoolean("safebrowsing.enhanced", true);
    prefs->SetBoolean("safebrowsing.scout_reporting_enabled", true);
    prefs->SetBoolean("safebrowsing.extended_reporting_opt_in_allowed", true);
    service_->AddProfile(experiment_profile_.get());
    recorder_.reset();
    tab_ = content::WebContents::Create(
        content::WebContents::CreateParams(experiment_profile_.get()));
    TabHelpers::AttachTabHelpers(tab_.get());
    recorder_ = std::make_unique<LoadRecorder>(tab_.get());
  }

  void TearDown() override {
    recorder_.reset();
    tab_.reset();
    task_environment_.RunUntilIdle();
    service_->RemoveProfile(experiment_profile_.get());
    experiment_profile_.reset();
    SafeBrowsingEndToEndTest::TearDown();
  }

  std::vector<tsb::ClientSafeBrowsingReportRequest> ExperimentReports() {
    std::vector<tsb::ClientSafeBrowsingReportRequest> found;
    for (const auto& [path, body] : ReportRequests()) {
      tsb::ClientSafeBrowsingReportRequest report;
      if (path.starts_with("/safebrowsing/clientreport/") && report.ParseFromString(body) &&
          report.type() == tsb::ClientSafeBrowsingReportRequest::HASH_PREFIX_REAL_TIME_EXPERIMENT) {
        found.push_back(std::move(report));
      }
    }
    return found;
  }

  base::test::ScopedFeatureList features_;
  tsb::HashRealTimeTestServer hash_server_;
  std::unique_ptr<TestingProfile> experiment_profile_;
};

TEST_F(SafeBrowsingLookupExperimentTest, TheThreeMechanismsAreComparedAndDisagreementsReported) {
  using Details = tsb::ClientSafeBrowsingReportRequest::HashRealTimeExperimentDetails;
  struct Case {
    const char* host;
    const char* path;
    int warnings_result;  // 0 none, 1 full-URL only, 3 hash-prefix only.
    bool reported;
    Details::ExperimentThreatType full_url;
    Details::ExperimentThreatType hash_prefix;
  } cases[] = {
      {"clean.test", "/plain", 0, false, Details::SAFE_OR_OTHER, Details::SAFE_OR_OTHER},
      // Known only to the hash-prefix search.
      {"hprt-malware.test", "/", 3, true, Details::SAFE_OR_OTHER, Details::MALWARE},
      // Known only to the full-URL service (its warning is shown).
      {"rt-malware.test", "/page", 1, true, Details::MALWARE, Details::SAFE_OR_OTHER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    base::HistogramTester histograms;
    const size_t reports_before = ExperimentReports().size();
    Load(c.host, c.path);
    // The comparison waits for the slowest mechanism and for the end of the
    // load's checks.
    WaitUntil([&] {
      task_environment_.RunUntilIdle();
      return histograms.GetAllSamples("SafeBrowsing.HPRTExperiment.WarningsResult").size() == 1;
    });
    histograms.ExpectUniqueSample("SafeBrowsing.HPRTExperiment.WarningsResult",
                                  c.warnings_result, 1);
    histograms.ExpectUniqueSample("SafeBrowsing.HPRTExperiment.TimedOutResult", 0, 1);
    histograms.ExpectTotalCount("SafeBrowsing.HPRTExperiment.HPRT.TimeTaken", 1);
    histograms.ExpectTotalCount("SafeBrowsing.HPRTExperiment.Redirects.AllChecksEligible", 0);
    if (!c.reported) {
      task_environment_.RunUntilIdle();
      EXPECT_EQ(reports_before, ExperimentReports().size());
      continue;
    }
    WaitUntil([&] { return ExperimentReports().size() == reports_before + 1; });
    const tsb::ClientSafeBrowsingReportRequest report = ExperimentReports().back();
    EXPECT_EQ(pages_.GetURL(c.host, c.path).spec(), report.url());
    const Details& details = report.hash_real_time_experiment_details();
    EXPECT_EQ(Details::SAFE_OR_OTHER, details.hash_database_threat_type());
    EXPECT_EQ(c.full_url, details.url_realtime_details().threat_type());
    EXPECT_EQ(c.hash_prefix, details.hash_realtime_details().threat_type());
    EXPECT_FALSE(details.hash_realtime_details().matched_global_cache());
  }
  // The user's pages were checked by the lookup that decides, as always.
  ASSERT_FALSE(hits_.empty());
  EXPECT_EQ(tsb::ThreatSource::URL_REAL_TIME_CHECK, hits_.back().threat_source);
  EXPECT_FALSE(hash_server_.searches().empty());
  EXPECT_EQ(0u, hash_server_.direct_searches());  // All through the relay.
}

// Without the relay switched on for the experiment, its hash-prefix lookups
// ask the search endpoint directly (still only prefixes).
class SafeBrowsingLookupExperimentDirectSearchTest : public SafeBrowsingLookupExperimentTest {
 protected:
  bool RelayForExperiment() const override { return false; }
};

TEST_F(SafeBrowsingLookupExperimentDirectSearchTest, TheHashPrefixArmAsksTheSearchItself) {
  using Details = tsb::ClientSafeBrowsingReportRequest::HashRealTimeExperimentDetails;
  base::HistogramTester histograms;
  Load("hprt-malware.test", "/");
  WaitUntil([&] {
    task_environment_.RunUntilIdle();
    return histograms.GetAllSamples("SafeBrowsing.HPRTExperiment.WarningsResult").size() == 1;
  });
  histograms.ExpectUniqueSample("SafeBrowsing.HPRTExperiment.WarningsResult", 3, 1);
  ASSERT_EQ(1u, hash_server_.searches().size());
  EXPECT_EQ(1u, hash_server_.direct_searches());
  const std::vector<std::string> prefixes = hash_server_.searches()[0];
  for (const std::string& prefix : prefixes) {
    EXPECT_EQ(4u, prefix.size());
  }
  WaitUntil([&] { return ExperimentReports().size() == 1; });
  EXPECT_EQ(Details::MALWARE,
            ExperimentReports()[0].hash_real_time_experiment_details().hash_realtime_details()
                .threat_type());
}

// The arms learn apart in the browser's one local database: what the
// local-list arm confirmed with the server does not answer a tab's ordinary
// check, while what an ordinary check confirmed answers the arm.
TEST_F(SafeBrowsingLookupExperimentTest, AnArmsFullHashAnswerStaysWithThatArm) {
  std::unique_ptr<content::WebContents> ordinary_tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(ordinary_tab.get());
  auto load_in = [&](content::WebContents* tab, const char* host, const char* path) {
    base::HistogramTester histograms;
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(pages_.GetURL(host, path));
    waiter.Wait();
    if (tab == tab_.get()) {
      // Until the slowest mechanism answered.
      WaitUntil([&] {
        return histograms.GetAllSamples("SafeBrowsing.HPRTExperiment.WarningsResult").size() == 1;
      });
    }
    task_environment_.RunUntilIdle();
  };
  struct Step {
    const char* what;
    bool in_experiment_tab;
    const char* host;
    const char* path;
    size_t round_trips;
  } kSteps[] = {
      {"the local-list arm confirms the match", true, "malware.test", "/plain", 1},
      {"and keeps the answer", true, "malware.test", "/again", 0},
      {"which the tab's ordinary check cannot use", false, "malware.test", "/plain", 1},
      {"an ordinary check's answer", false, "phish.test", "/login/", 1},
      {"reaches the arm", true, "phish.test", "/login/", 0},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    const size_t before = v4_.full_hash_requests().size();
    load_in(step.in_experiment_tab ? tab_.get() : ordinary_tab.get(), step.host, step.path);
    EXPECT_EQ(before + step.round_trips, v4_.full_hash_requests().size());
  }
  // The ordinary checks found both pages listed.
  ASSERT_EQ(2u, hits_.size());
  EXPECT_EQ(tsb::SB_THREAT_TYPE_URL_MALWARE, hits_[0].threat_type);
  EXPECT_EQ(tsb::SB_THREAT_TYPE_URL_PHISHING, hits_[1].threat_type);
  ordinary_tab.reset();
}

// Each arm confirms a local match in its own cache: the hash-prefix arm
// (falling back to the lists when its search fails) and the full-URL arm
// (when its lookup fails) each ask the server although the local-list arm
// already knows the answer; the full-URL arm's answer then serves the tab's
// ordinary checks, whose cache it shares.
TEST_F(SafeBrowsingLookupExperimentTest, EachArmConfirmsAListedPageInItsOwnCache) {
  std::unique_ptr<content::WebContents> ordinary_tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(ordinary_tab.get());
  struct Step {
    const char* what;
    bool in_experiment_tab;
    const char* path;
    bool hash_search_fails;
    bool url_lookup_fails;
    size_t round_trips;
  } kSteps[] = {
      {"the local-list arm", true, "/plain", false, false, 1},
      {"the hash-prefix arm's fallback", true, "/search-down", true, false, 1},
      {"the full-URL arm's fallback", true, "/lookup-down", false, true, 1},
      {"the tab's ordinary check", false, "/plain", false, false, 0},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    hash_server_.SetSearchStatus(step.hash_search_fails ? std::optional<int>(503) : std::nullopt);
    rt_.SetFailureStatus(step.url_lookup_fails ? std::optional<int>(503) : std::nullopt);
    const size_t before = v4_.full_hash_requests().size();
    content::WebContents* tab = step.in_experiment_tab ? tab_.get() : ordinary_tab.get();
    base::HistogramTester histograms;
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(pages_.GetURL("malware.test", step.path));
    waiter.Wait();
    if (step.in_experiment_tab) {
      WaitUntil([&] {
        task_environment_.RunUntilIdle();
        return histograms.GetAllSamples("SafeBrowsing.HPRTExperiment.WarningsResult").size() == 1;
      });
    }
    task_environment_.RunUntilIdle();
    EXPECT_EQ(before + step.round_trips, v4_.full_hash_requests().size());
  }
  // The full-URL arm's fallback decided for the user, then the ordinary check.
  ASSERT_EQ(2u, hits_.size());
  EXPECT_EQ(tsb::SB_THREAT_TYPE_URL_MALWARE, hits_[0].threat_type);
  EXPECT_EQ(tsb::SB_THREAT_TYPE_URL_MALWARE, hits_[1].threat_type);
  ordinary_tab.reset();
}

}  // namespace
}  // namespace safe_browsing
