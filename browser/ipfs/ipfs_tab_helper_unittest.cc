// The IPFS tab helper end to end: the real browser process, content
// browser client, profile, windows and tabs, with loopback stand-ins for a
// web site, the public gateway, another gateway and the DNS server that
// holds the sites' DNSLink records.
#include "browser/ipfs/ipfs_tab_helper.h"

#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "components/download/public/common/download_item.h"
#include "content/public/browser/download_manager.h"
#include "ui/shell_dialogs/select_file_dialog.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/infobars/zelko_confirm_infobar.h"
#include "browser/ipfs/ipfs_always_start_infobar_delegate.h"
#include "browser/ipfs/ipfs_fallback_infobar_delegate.h"
#include "browser/ipfs/ipfs_host_resolver.h"
#include "base/strings/utf_string_conversions.h"
#include "components/ipfs/import/ipfs_import_worker.h"
#include "redoze/browser/notifications/notification_display_service.h"
#include "redoze/browser/notifications/notification_display_service_factory.h"
#include "ui/base/clipboard/clipboard.h"
#include "browser/ipfs/ipfs_promo_infobar_delegate.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/zelko_content_browser_client.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/test/ipfs_utility_service_for_testing.h"
#include "components/prefs/pref_service.h"
#include "components/component_updater/component_updater_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/zelko_component_updater/zelko_on_demand_updater.h"
#include "content/public/browser/browser_url_handler.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/test/loopback_dns_server.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "base/apple/bundle_locations.h"
#include "base/apple/library_directories.h"
#include "redoze/browser/shell_integration/shell_integration.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "services/network/network_context.h"

#include "renderer/frame/render_thread.h"
namespace ipfs {
namespace {

constexpr char kCid[] = "bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi";
constexpr char kMissingCid[] = "bafybeihdwdcefgh4dqkjv67uzcmw7ojee6xedzdetojuzjevtenxquvyku";

// What each stand-in server was asked, by path.
class Requests {
 public:
  void Add(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    paths_.push_back(path);
  }
  int Count(const std::string& path) const {
    std::lock_guard<std::mutex> hold(lock_);
    int count = 0;
    for (const std::string& seen : paths_) count += seen == path;
    return count;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> paths_;
};

std::unique_ptr<net::test_server::HttpResponse> Page(int code, const std::string& body,
                                                     const std::string& ipfs_path = "") {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_code(code);
  response->set_content_type("text/html");
  response->set_content(body);
  if (!ipfs_path.empty()) response->AddCustomHeader("x-ipfs-path", ipfs_path);
  return response;
}

class IpfsTabHelperTest : public testing::Test {
 protected:
  IpfsTabHelperTest() {
    if (!base::CommandLine::InitializedForCurrentProcess()) base::CommandLine::Init(0, nullptr);
    ipfs::test::EnsureIpfsUtilityServiceForTesting();
    content::BrowserURLHandler::ResetForTesting();
    EXPECT_TRUE(library_.CreateUniqueTempDir());
    // The system's scheme handlers are recorded in the user's Library folder.
    base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kUser,
                                               library_.GetPath());
    old_bundle_id_ = base::apple::BaseBundleID();
    base::apple::SetBaseBundleID("com.talvex.browser.test");
    process_ = std::make_unique<ScopedZelkoBrowserProcess>();
    base::test::TestFuture<void> built;
    (*process_)->GetAdBlockService()->RunWhenEnginesBuilt(built.GetCallback());
    EXPECT_TRUE(built.Wait());
    // A local-node page asks for the node program component at once.
    zelko_component_updater::SetGlobalComponentUpdateService(
        &(*process_)->component_updater()->GetOnDemandUpdater());
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();

    // The web site: its own pages name their IPFS path; "/503" is down.
    site_.RegisterRequestHandler(base::BindRepeating(
        [](Requests* requests, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          requests->Add(request.relative_url);
          if (request.relative_url.starts_with("/503")) return Page(503, "down");
          if (request.relative_url.starts_with("/plain")) return Page(200, "plain");
          if (request.relative_url.starts_with("/article/")) {
            return Page(200, "<html><body><p>an article</p><img src=\"/pic.png\"></body></html>");
          }
          if (request.relative_url == "/pic.png") {
            auto picture = std::make_unique<net::test_server::BasicHttpResponse>();
            picture->set_content_type("image/png");
            picture->set_content("picture bytes");
            return picture;
          }
          return Page(200, "site", "/ipns/dnslink.test/");
        },
        &site_requests_));
    // The public gateway and another one; the public one lacks the content
    // of the missing CID.
    auto gateway = [](Requests* requests, bool has_everything,
                      const net::test_server::HttpRequest& request)
        -> std::unique_ptr<net::test_server::HttpResponse> {
      requests->Add(request.relative_url);
      const std::string path = request.relative_url.substr(0, request.relative_url.find('?'));
      if (!has_everything && path.find(kMissingCid) != std::string::npos) {
        return Page(404, "not found");
      }
      return Page(200, "from a gateway", path);
    };
    gateway_.RegisterRequestHandler(base::BindRepeating(gateway, &gateway_requests_, false));
    other_gateway_.RegisterRequestHandler(base::BindRepeating(gateway, &other_requests_, true));
    EXPECT_TRUE(site_.Start());
    EXPECT_TRUE(gateway_.Start());
    EXPECT_TRUE(other_gateway_.Start());
    content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
    for (const char* host : {"dnslink.test", "plain.test", "gateway.test", "other-gateway.test"}) {
      partition->AddHostResolverRule(host, "127.0.0.1");
    }
    EXPECT_TRUE(dns_.Start());
    dns_.SetTxtRecords("_dnslink.dnslink.test", {"v=spf1 -all", std::string("dnslink=/ipfs/") + kCid});
    partition->GetNetworkContext()->SetDnsServer(dns_.address());

    prefs()->SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kGateway));
    EXPECT_TRUE(StorePublicGateway(prefs(), gateway_.GetURL("gateway.test", "/")));

    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
    browser_->window()->Show();
    tab_ = browser_->AddTabAt(GURL("about:blank"), -1, /*foreground=*/true);
    base::RunLoop().RunUntilIdle();
  }

  ~IpfsTabHelperTest() override {
    // Their handlers write the request lists declared after the servers.
    site_.ShutdownAndWaitUntilComplete();
    gateway_.ShutdownAndWaitUntilComplete();
    other_gateway_.ShutdownAndWaitUntilComplete();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    // The pool too: request checks still queued on the ad-block sequence hold
    // the browser process's service, which goes below.
    task_environment_.RunUntilIdle();
    profile_.reset();
    process_.reset();
    task_environment_.RunUntilIdle();
    content::BrowserURLHandler::ResetForTesting();
    base::apple::SetLibraryDirectoryForTesting(base::apple::LibraryDomain::kUser,
                                               base::FilePath());
    base::apple::SetBaseBundleID(old_bundle_id_);
  }

  PrefService* prefs() { return profile_->GetPrefs(); }
  IpfsTabHelper* helper() { return IpfsTabHelper::FromWebContents(tab_); }
  infobars::ContentInfoBarManager* infobars() {
    return infobars::ContentInfoBarManager::FromWebContents(tab_);
  }
  ZelkoConfirmInfoBarDelegate* Infobar(int identifier) {
    for (size_t i = 0; i < infobars()->infobar_count(); ++i) {
      if (infobars()->infobar_at(i)->GetIdentifier() == identifier) {
        return ZelkoConfirmInfoBar::FromDelegate(infobars()->infobar_at(i));
      }
    }
    return nullptr;
  }

  void Load(const GURL& url) {
    content::LoadStopWaiter waiter(tab_);
    tab_->GetController().LoadURL(url);
    waiter.Wait();
  }
  // Runs tasks until `done` holds (or 10 s pass).
  bool WaitFor(const std::function<bool()>& done) { return base::test::RunUntil(done); }
  // Waits until the tab has stopped loading a navigation it started itself.
  void WaitForLoadTo(const std::string& path_on_gateway, Requests* requests) {
    EXPECT_TRUE(WaitFor([&] { return requests->Count(path_on_gateway) > 0 && !tab_->IsLoading(); }))
        << path_on_gateway;
  }

  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  std::string old_bundle_id_;
  base::ScopedTempDir library_;
  std::unique_ptr<ScopedZelkoBrowserProcess> process_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer site_;
  net::test_server::EmbeddedTestServer gateway_;
  net::test_server::EmbeddedTestServer other_gateway_;
  net::test_server::LoopbackDnsServer dns_;
  Requests site_requests_;
  Requests gateway_requests_;
  Requests other_requests_;
  Browser* browser_ = nullptr;
  content::WebContents* tab_ = nullptr;
};

TEST_F(IpfsTabHelperTest, ADnsLinkSiteOffersItsIpnsAddressAndThePromotion) {
  ASSERT_TRUE(helper());
  Load(site_.GetURL("dnslink.test", "/a/page.html?q=1#top"));
  ASSERT_TRUE(WaitFor([&] { return !helper()->GetIpfsResolvedURL().is_empty(); }));
  EXPECT_EQ(GURL("ipns://dnslink.test/a/page.html?q=1#top"), helper()->GetIpfsResolvedURL());
  EXPECT_EQ(1, dns_.QueryCount("_dnslink.dnslink.test"));
  ZelkoConfirmInfoBarDelegate* promo = Infobar(kIpfsPromoInfoBarIdentifier);
  ASSERT_TRUE(promo);
  std::vector<ZelkoConfirmInfoBar::Button> buttons = ZelkoConfirmInfoBar::GetButtons(*promo);
  ASSERT_EQ(3u, buttons.size());
  EXPECT_EQ(infobars::ConfirmInfoBarDelegate::BUTTON_OK, buttons[0].button);
  EXPECT_EQ(ZelkoConfirmInfoBarDelegate::kButtonExtra, buttons[1].button);
  EXPECT_EQ(infobars::ConfirmInfoBarDelegate::BUTTON_CANCEL, buttons[2].button);
  EXPECT_TRUE(buttons[0].prominent && buttons[1].prominent && !buttons[2].prominent);

  // "Open with IPFS" this once: the page's IPFS address loads through the
  // public gateway; redirection stays off and the promotion stays allowed.
  ZelkoConfirmInfoBar::Click(infobars(), promo, ZelkoConfirmInfoBarDelegate::kButtonExtra);
  WaitForLoadTo("/ipns/dnslink.test/a/page.html?q=1", &gateway_requests_);
  EXPECT_FALSE(prefs()->GetBoolean(kIpfsAutoRedirectToConfiguredGatewayPref));
  EXPECT_TRUE(prefs()->GetBoolean(kShowIpfsPromoInfobarPref));
  // The promotion went with the page it was for.
  EXPECT_FALSE(Infobar(kIpfsPromoInfoBarIdentifier));
}

TEST_F(IpfsTabHelperTest, AcceptingThePromotionRedirectsFromNowOn) {
  Load(site_.GetURL("dnslink.test", "/"));
  ASSERT_TRUE(WaitFor([&] { return Infobar(kIpfsPromoInfoBarIdentifier) != nullptr; }));
  ZelkoConfirmInfoBar::Click(infobars(), Infobar(kIpfsPromoInfoBarIdentifier),
                             infobars::ConfirmInfoBarDelegate::BUTTON_OK);
  WaitForLoadTo("/ipns/dnslink.test/", &gateway_requests_);
  EXPECT_TRUE(prefs()->GetBoolean(kIpfsAutoRedirectToConfiguredGatewayPref));
  EXPECT_FALSE(prefs()->GetBoolean(kShowIpfsPromoInfobarPref));

  // Now a DNSLink page goes to its IPFS address by itself, in place of the
  // page in history.
  const int entries = tab_->GetController().GetEntryCount();
  Load(site_.GetURL("dnslink.test", "/other"));
  WaitForLoadTo("/ipns/dnslink.test/other", &gateway_requests_);
  EXPECT_EQ(entries + 1, tab_->GetController().GetEntryCount());
  EXPECT_EQ("ipns", tab_->GetVisibleURL().scheme());
}

TEST_F(IpfsTabHelperTest, OnlyPagesThatHintAtIpfsAreLookedUp) {
  // No header and no server error: no DNS question at all.
  Load(site_.GetURL("plain.test", "/plain"));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, dns_.QueryCount("_dnslink.plain.test"));
  EXPECT_TRUE(helper()->GetIpfsResolvedURL().is_empty());
  EXPECT_FALSE(Infobar(kIpfsPromoInfoBarIdentifier));
  // A server error asks even without the header.
  Load(site_.GetURL("dnslink.test", "/503?x=2"));
  ASSERT_TRUE(WaitFor([&] { return !helper()->GetIpfsResolvedURL().is_empty(); }));
  EXPECT_EQ(GURL("ipns://dnslink.test/503?x=2"), helper()->GetIpfsResolvedURL());
  // Switching IPFS off takes the address away at once.
  prefs()->SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kDisabled));
  EXPECT_TRUE(helper()->GetIpfsResolvedURL().is_empty());
}

TEST_F(IpfsTabHelperTest, AnotherGatewaysPageIsRedirectedAndAFailureFallsBack) {
  prefs()->SetBoolean(kIpfsAutoRedirectToConfiguredGatewayPref, true);
  // A page of another gateway: sent to its ipfs:// address, which the
  // configured gateway serves.
  const std::string page = std::string("/ipfs/") + kCid + "/index.html";
  Load(other_gateway_.GetURL("other-gateway.test", page));
  WaitForLoadTo(page, &gateway_requests_);
  EXPECT_EQ(GURL(std::string("ipfs://") + kCid + "/index.html"), tab_->GetVisibleURL());

  // Content the configured gateway does not have: the redirected load fails
  // and the fallback infobar offers the original address.
  const std::string missing = std::string("/ipfs/") + kMissingCid + "/x.html";
  const GURL original = other_gateway_.GetURL("other-gateway.test", missing);
  Load(original);
  WaitForLoadTo(missing, &gateway_requests_);
  ZelkoConfirmInfoBarDelegate* fallback = Infobar(kIpfsFallbackInfoBarIdentifier);
  ASSERT_TRUE(fallback);
  const int other_before = other_requests_.Count(missing);
  const int gateway_before = gateway_requests_.Count(missing);
  ZelkoConfirmInfoBar::Click(infobars(), fallback, infobars::ConfirmInfoBarDelegate::BUTTON_OK);
  ASSERT_TRUE(WaitFor([&] { return other_requests_.Count(missing) > other_before && !tab_->IsLoading(); }));
  base::RunLoop().RunUntilIdle();
  // Back at the original address, and not redirected again.
  EXPECT_EQ(original, tab_->GetLastCommittedURL());
  EXPECT_EQ(gateway_before, gateway_requests_.Count(missing));
}

TEST_F(IpfsTabHelperTest, TheConfiguredGatewayInAskModeOffersTheSchemeHandlersOnce) {
  prefs()->SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kAsk));
  Load(gateway_.GetURL("gateway.test", std::string("/ipfs/") + kCid + "/"));
  EXPECT_EQ(1, prefs()->GetInteger(kIpfsInfobarCountPref));
  ASSERT_TRUE(WaitFor([] {
    return shell_integration::IsDefaultClientForScheme("ipfs") == shell_integration::IS_DEFAULT &&
           shell_integration::IsDefaultClientForScheme("ipns") == shell_integration::IS_DEFAULT;
  }));
  // Never again, even after the user took the handlers back.
  ASSERT_TRUE(base::DeleteFile(library_.GetPath().Append("Preferences").Append(
      "com.apple.LaunchServices.json")));
  Load(gateway_.GetURL("gateway.test", std::string("/ipfs/") + kCid + "/x"));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, prefs()->GetInteger(kIpfsInfobarCountPref));
  EXPECT_EQ(shell_integration::NOT_DEFAULT, shell_integration::IsDefaultClientForScheme("ipfs"));
}

TEST_F(IpfsTabHelperTest, AStaleDnsLinkAnswerIsIgnored) {
  dns_.SetUnanswered("_dnslink.dnslink.test");
  Load(site_.GetURL("dnslink.test", "/"));
  // The tab moves on before the (never coming) answer; the lookup of the
  // new host abandons it and nothing is offered for the old page.
  Load(site_.GetURL("plain.test", "/plain"));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(helper()->GetIpfsResolvedURL().is_empty());
  EXPECT_FALSE(Infobar(kIpfsPromoInfoBarIdentifier));
}

TEST_F(IpfsTabHelperTest, WithTheLocalNodeARedirectionOffersToStartItWithTheBrowser) {
  prefs()->SetBoolean(kIpfsAutoRedirectToConfiguredGatewayPref, true);
  prefs()->SetInteger(kIpfsResolveMethodPref, static_cast<int>(IpfsResolveMethod::kLocal));
  // A second window: the always-start infobar shows in every tab.
  Browser* second = Browser::Create(Browser::CreateParams(profile_.get(), true));
  second->window()->Show();
  content::WebContents* other_tab = second->AddTabAt(GURL("about:blank"), -1, true);
  tab_->GetController().LoadURL(site_.GetURL("dnslink.test", "/"));
  ASSERT_TRUE(WaitFor([&] { return Infobar(kIpfsAlwaysStartInfoBarIdentifier) != nullptr; }));
  EXPECT_TRUE(infobars::ContentInfoBarManager::FromWebContents(other_tab)->infobar_count() > 0);
  EXPECT_EQ(kIpfsAlwaysStartInfoBarIdentifier,
            infobars::ContentInfoBarManager::FromWebContents(other_tab)->infobar_at(0)->GetIdentifier());
}

}  // namespace
}  // namespace ipfs

namespace ipfs {
namespace {

// What the profile's notification service showed.
class ShownNotifications : public NotificationDisplayService::Observer {
 public:
  void OnNotificationDisplayed(const SystemNotification& notification) override {
    shown.push_back(notification);
  }
  std::vector<SystemNotification> shown;
};

TEST_F(IpfsTabHelperTest, AFinishedImportSharesItsLinkAndOpensTheNodesFiles) {
  NotificationDisplayService* notifications =
      NotificationDisplayServiceFactory::GetForBrowserContext(profile_.get());
  ASSERT_TRUE(notifications);
  ShownNotifications observer;
  notifications->AddObserver(&observer);
  // The node's files page is on the stable API port, where the main job's
  // test runs a real node (whose answer would move the new tab elsewhere):
  // take turns with it through its lock.
  ipfs::test::ScopedStablePortTurn turn;
  ASSERT_TRUE(turn.held());
  // With the port ours, the node's files page answers from here: a refused
  // connection would end the new tab's navigation before the test sees it.
  net::test_server::EmbeddedTestServer node_api;
  node_api.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
        auto page = std::make_unique<net::test_server::BasicHttpResponse>();
        page->set_content_type("text/html");
        page->set_content("<p>files</p>");
        return page;
      }));
  // Another program's outgoing connection can hold the port for a while
  // (a closed one for the 60 s of TIME_WAIT).
  if (!ipfs::test::WaitUntilLoopbackPortIsFree(45005, base::Seconds(65)) ||
      !node_api.Start(45005)) {
    GTEST_SKIP() << "the stable channel's node API port is taken on this machine";
  }
  ImportedData photo;
  photo.hash = kCid;
  photo.filename = "photo.png";
  photo.directory = "/zelko-imports/2026-12-19/";
  const int tabs = browser_->tab_strip_model()->count();
  helper()->OnImportCompleted(photo, ImportState::kSuccess);
  const std::string link =
      gateway_.GetURL("gateway.test", std::string("/ipfs/") + kCid).spec() + "?filename=photo.png";
  EXPECT_EQ(base::UTF8ToUTF16(link), ui::Clipboard::GetForCurrentThread()->ReadText());
  ASSERT_EQ(1u, observer.shown.size());
  EXPECT_EQ("service.ipfs", observer.shown[0].notifier_id);
  EXPECT_EQ(GURL(link), observer.shown[0].link);
  EXPECT_NE(std::string::npos, observer.shown[0].message.find(link));
  // The gateway was asked for the link once, so that it has the content.
  EXPECT_TRUE(WaitFor([&] {
    return gateway_requests_.Count(std::string("/ipfs/") + kCid + "?filename=photo.png") == 1;
  }));
  ASSERT_EQ(tabs + 1, browser_->tab_strip_model()->count());
  // The new tab's navigation starts on its own time.
  const GURL files("http://localhost:45005/webui/#/files/zelko-imports/2026-12-19/");
  content::WebContents* files_tab = browser_->tab_strip_model()->GetActiveWebContents();
  EXPECT_TRUE(WaitFor([&] { return files_tab->GetLastCommittedURL() == files; }))
      << files_tab->GetVisibleURL();

  // An import the node could not take (there is no node program here): the
  // failure is told with the internals page, and nothing opens.
  ui::Clipboard::GetForCurrentThread()->Clear();
  helper()->ImportTextToIpfs("selected words");
  ASSERT_TRUE(WaitFor([&] { return observer.shown.size() == 2; }));
  EXPECT_EQ(GURL(kIpfsInternalsURL), observer.shown[1].link);
  EXPECT_EQ("IPFS import failed", observer.shown[1].title);
  EXPECT_NE(observer.shown[0].id, observer.shown[1].id);
  EXPECT_EQ(tabs + 1, browser_->tab_strip_model()->count());
  EXPECT_FALSE(ui::Clipboard::GetForCurrentThread()->ReadText());
  notifications->RemoveObserver(&observer);
}

}  // namespace
}  // namespace ipfs

namespace ipfs {
namespace {

// Reads a saved page's files the moment its save completes (before the
// import that follows removes them).
class SavedPageReader : public content::DownloadManager::Observer,
                        public download::DownloadItem::Observer {
 public:
  explicit SavedPageReader(content::DownloadManager* manager) : manager_(manager) {
    manager_->AddObserver(this);
  }
  ~SavedPageReader() override {
    if (item_) item_->RemoveObserver(this);
    manager_->RemoveObserver(this);
  }
  void OnDownloadCreated(content::DownloadManager*, download::DownloadItem* item) override {
    if (!item_) {
      item_ = item;
      item_->AddObserver(this);
    }
  }
  void OnDownloadUpdated(download::DownloadItem* item) override {
    if (item->GetState() != download::DownloadItem::COMPLETE) return;
    main_file = item->GetTargetFilePath();
    EXPECT_TRUE(base::ReadFileToString(main_file, &document));
    // Absent for a page without resources.
    [[maybe_unused]] bool read = base::ReadFileToString(
        main_file.DirName().Append("index_files").Append("pic.png"), &picture);
    shown_in_ui = item->ShouldShowInUi();
    is_save_page = item->IsSavePackageDownload();
  }
  void OnDownloadDestroyed(download::DownloadItem* item) override { item_ = nullptr; }

  base::FilePath main_file;
  std::string document;
  std::string picture;
  bool shown_in_ui = true;
  bool is_save_page = false;

 private:
  content::DownloadManager* const manager_;
  download::DownloadItem* item_ = nullptr;
};

TEST_F(IpfsTabHelperTest, APageIsSavedWithItsResourcesIntoAFolderNamedAfterItThenImported) {
  NotificationDisplayService* notifications =
      NotificationDisplayServiceFactory::GetForBrowserContext(profile_.get());
  ShownNotifications shown;
  notifications->AddObserver(&shown);
  content::DownloadManager* downloads = profile_->GetDownloadManager();
  SavedPageReader reader(downloads);

  Load(site_.GetURL("plain.test", "/article/story.html"));
  ASSERT_TRUE(tab_->IsSavable());
  helper()->ImportCurrentPageToIpfs();
  ASSERT_TRUE(WaitFor([&] { return !reader.main_file.empty(); }));
  EXPECT_TRUE(reader.is_save_page);
  EXPECT_FALSE(reader.shown_in_ui);
  EXPECT_EQ("index.html", reader.main_file.BaseName().value());
  const base::FilePath folder = reader.main_file.DirName();
  EXPECT_EQ("plain.test_article_story.html", folder.BaseName().value());
  // Inside a folder of its own under the system's temporary folder.
  base::FilePath temp;
  ASSERT_TRUE(base::GetTempDir(&temp));
  EXPECT_EQ(temp, folder.DirName().DirName());
  EXPECT_EQ("<html><body><p>an article</p><img src=\"/pic.png\"></body></html>", reader.document);
  EXPECT_EQ("picture bytes", reader.picture);

  // There is no node program here: the folder's import fails, is told, and
  // the saved folder goes all the same.
  ASSERT_TRUE(WaitFor([&] { return shown.shown.size() == 1; }));
  EXPECT_EQ("IPFS import failed", shown.shown[0].title);
  EXPECT_EQ(GURL(kIpfsInternalsURL), shown.shown[0].link);
  // The folder made for it goes too: nothing is left under the temporary folder.
  EXPECT_TRUE(WaitFor([&] { return !base::PathExists(folder.DirName()); }));

  // A page of the site's root is named after the host alone; a document
  // that is no page (a picture) is not saved at all.
  SavedPageReader root_reader(downloads);
  Load(site_.GetURL("plain.test", "/article/"));
  Load(site_.GetURL("plain.test", "/"));
  helper()->ImportCurrentPageToIpfs();
  ASSERT_TRUE(WaitFor([&] { return downloads->GetAllDownloads().size() == 2; }));
  EXPECT_EQ("plain.test", downloads->GetAllDownloads()[1]->GetTargetFilePath().DirName()
                              .BaseName().value());
  ASSERT_TRUE(WaitFor([&] { return shown.shown.size() == 2; }));
  Load(site_.GetURL("plain.test", "/pic.png"));
  EXPECT_FALSE(tab_->IsSavable());
  helper()->ImportCurrentPageToIpfs();
  base::RunLoop().RunUntilIdle();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2u, downloads->GetAllDownloads().size());
  EXPECT_EQ(2u, shown.shown.size());
  notifications->RemoveObserver(&shown);
}

TEST_F(IpfsTabHelperTest, TheImportDialogsChoiceIsImportedAndACancelImportsNothing) {
  NotificationDisplayService* notifications =
      NotificationDisplayServiceFactory::GetForBrowserContext(profile_.get());
  ShownNotifications shown;
  notifications->AddObserver(&shown);
  base::ScopedTempDir chosen;
  ASSERT_TRUE(chosen.CreateUniqueTempDir());
  const base::FilePath photo = chosen.GetPath().Append("photo.png");
  ASSERT_TRUE(base::WriteFile(photo, "photo"));
  profile_->set_last_selected_directory(chosen.GetPath());

  struct Case {
    ui::SelectFileDialog::Type type;
    std::optional<base::FilePath> answer;
    size_t notifications_after;
  } cases[] = {
      // A file and a folder are imported (and fail here: no node program).
      {ui::SelectFileDialog::SELECT_OPEN_FILE, photo, 1},
      {ui::SelectFileDialog::SELECT_EXISTING_FOLDER, chosen.GetPath(), 2},
      // Cancelled, or a dialog of another kind: nothing is imported.
      {ui::SelectFileDialog::SELECT_OPEN_FILE, std::nullopt, 2},
      {ui::SelectFileDialog::SELECT_SAVEAS_FILE, photo, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ui::SelectFileDialog::SetAnswerForTesting(c.answer);
    helper()->ShowImportDialog(c.type, "pages");
    std::optional<ui::SelectFileDialog::Request> request =
        ui::SelectFileDialog::GetLastRequestForTesting();
    ASSERT_TRUE(request);
    EXPECT_EQ(c.type, request->type);
    EXPECT_EQ(chosen.GetPath(), request->default_path);
    EXPECT_TRUE(request->title.empty());
    EXPECT_FALSE(request->has_file_types);
    EXPECT_EQ(static_cast<const void*>(tab_), request->owning_window);
    base::RunLoop().RunUntilIdle();
    ASSERT_TRUE(WaitFor([&] { return shown.shown.size() == c.notifications_after; }));
  }
  // Settled: no late import from any of them.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2u, shown.shown.size());
  EXPECT_EQ("IPFS import failed", shown.shown[0].title);

  // A tab that goes while its dialog is open hears nothing afterwards.
  ui::SelectFileDialog::SetAnswerForTesting(photo);
  helper()->ShowImportDialog(ui::SelectFileDialog::SELECT_OPEN_FILE, "");
  browser_->tab_strip_model()->CloseWebContentsAt(
      browser_->tab_strip_model()->GetIndexOfWebContents(tab_), 0);
  tab_ = nullptr;
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2u, shown.shown.size());
  ui::SelectFileDialog::ClearAnswerForTesting();
  notifications->RemoveObserver(&shown);
}

}  // namespace
}  // namespace ipfs
