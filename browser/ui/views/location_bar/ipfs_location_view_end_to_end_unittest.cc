// The location bar's IPFS button in a real window, driven by a real page:
// a site whose DNSLink record (served by a loopback DNS server) names IPFS
// content gets its ipns:// address from the tab's IPFS helper, the bar
// shows the button for it, and a click through the window opens that
// address in a new foreground tab. A page of another site hides it.
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/ipfs/ipfs_tab_helper.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/test/view_clicks.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/location_bar/ipfs_location_view.h"
#include "browser/ui/views/location_bar/zelko_location_bar_view.h"
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/test/ipfs_utility_service_for_testing.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/test/loopback_dns_server.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "services/network/network_context.h"
#include "ui/views/widget/widget.h"

namespace {

constexpr char kCid[] = "bafybeigdyrzt5sfp7udm7hu76uh7y26nf3efuylqabf3oclgtqy55fbzdi";

// Sets up the whole path the button depends on: a site, a gateway and a DNS server on loopback, a
// profile pointed at them, and a shown window with one blank tab. The setup order matters: color
// hook, resources and browser process come first, then the service factories, the profile, and
// last the window.
class IpfsLocationViewEndToEndTest : public testing::Test {
 protected:
  IpfsLocationViewEndToEndTest() {
    if (!base::CommandLine::InitializedForCurrentProcess()) base::CommandLine::Init(0, nullptr);
    ipfs::test::EnsureIpfsUtilityServiceForTesting();
    // A process-wide hook; the destructor resets it so that it does not reach later tests.
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    EXPECT_TRUE(packs_.CreateUniqueTempDir());
    // Needed before any view is made, as the button takes its label text when it is constructed.
    resources_ = std::make_unique<ScopedProductResourcesForTesting>(packs_.GetPath());
    process_ = std::make_unique<ScopedZelkoBrowserProcess>();
    base::test::TestFuture<void> built;
    (*process_)->GetAdBlockService()->RunWhenEnginesBuilt(built.GetCallback());
    // Blocks until the ad block engines are built, so that setup does not run on alongside that
    // work.
    EXPECT_TRUE(built.Wait());
    // Keyed service factories have to be registered before a profile is created, hence both calls
    // come ahead of the profile.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    // Every page names the site's IPFS path; the DNS record decides.
    site_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content("<html><body><h1>A site also on IPFS</h1></body></html>");
          // Pages of plain.test are meant to go without the header; that host has no DNSLink
          // record either.
          if (!request.HostAndPath().starts_with("plain.test/")) {
            response->AddCustomHeader("x-ipfs-path", "/ipns/dnslink.test/");
          }
          return response;
        }));
    gateway_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          // Gives the opened tab something to load. The test compares the tab's address, not this
          // text.
          response->set_content("from a gateway");
          return response;
        }));
    EXPECT_TRUE(site_.Start());
    EXPECT_TRUE(gateway_.Start());
    content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
    for (const char* host : {"dnslink.test", "plain.test", "gateway.test"}) {
      // Lets pages load under real host names, which the DNSLink lookup needs, while the traffic
      // stays on this machine.
      partition->AddHostResolverRule(host, "127.0.0.1");
    }
    EXPECT_TRUE(dns_.Start());
    // DNSLink records are TXT records at the host name prefixed with _dnslink, with a value of the
    // form dnslink=/ipfs/ and the content's identifier.
    dns_.SetTxtRecords("_dnslink.dnslink.test", {std::string("dnslink=/ipfs/") + kCid});
    // Sends the profile's DNS queries to the loopback server, so this has to precede the first
    // page load.
    partition->GetNetworkContext()->SetDnsServer(dns_.address());
    PrefService* prefs = profile_->GetPrefs();
    prefs->SetInteger(ipfs::kIpfsResolveMethodPref,
                      static_cast<int>(ipfs::IpfsResolveMethod::kGateway));
    EXPECT_TRUE(ipfs::StorePublicGateway(prefs, gateway_.GetURL("gateway.test", "/")));
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
    browser_->window()->Show();
    tab_ = browser_->AddTabAt(GURL("about:blank"), -1, /*foreground=*/true);
    task_environment_.RunUntilIdle();
  }

  // Teardown runs against the setup order: windows close before the profile they use, and the
  // profile goes before the browser process. The idle runs between let posted cleanup tasks finish
  // while the objects they may touch still exist. The resources go last, after the views that took
  // strings from them.
  ~IpfsLocationViewEndToEndTest() override {
    site_.ShutdownAndWaitUntilComplete();
    gateway_.ShutdownAndWaitUntilComplete();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    profile_.reset();
    process_.reset();
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
    resources_.reset();
  }

  IPFSLocationView* Button() {
    ZelkoBrowserView* view = ZelkoBrowserView::From(browser_->window());
    // The cast relies on the product's browser view having built the product's location bar, which
    // is why the embedder below must be in place before the window is created.
    auto* bar = static_cast<ZelkoLocationBarView*>(view->toolbar()->location_bar());
    return bar->ipfs_location_view();
  }

  void Load(const GURL& url) {
    // Created before the load starts, so that a load which stops quickly is not missed.
    content::LoadStopWaiter waiter(tab_);
    tab_->GetController().LoadURL(url);
    waiter.Wait();
  }

  // Declared first, so it is constructed before and destroyed after the members that need a
  // running task environment.
  base::test::TaskEnvironment task_environment_;
  // The button's label is the locale pack's.
  base::ScopedTempDir packs_;
  // Declared after packs_, whose directory it uses.
  std::unique_ptr<ScopedProductResourcesForTesting> resources_;
  content::ScopedInProcessRenderers renderers_;
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  // As member initializers, both embedders are installed before the constructor body creates the
  // profile and the window.
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  std::unique_ptr<ScopedZelkoBrowserProcess> process_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer site_;
  net::test_server::EmbeddedTestServer gateway_;
  net::test_server::LoopbackDnsServer dns_;
  Browser* browser_ = nullptr;
  content::WebContents* tab_ = nullptr;
};

TEST_F(IpfsLocationViewEndToEndTest, ADnsLinkSitesPageShowsTheButtonThatOpensItsIpfsAddress) {
  // Without a helper on the tab, Update returns early and the button would stay hidden whatever
  // the page.
  ASSERT_TRUE(ipfs::IpfsTabHelper::FromWebContents(tab_));
  IPFSLocationView* button = Button();
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->GetVisible());

  Load(site_.GetURL("dnslink.test", "/a/page.html?q=1"));
  // Host, path and query carry over from the page's address; the scheme changes and the test
  // server's port is dropped.
  const GURL ipns("ipns://dnslink.test/a/page.html?q=1");
  // The DNS lookup is asynchronous and may finish after the page has stopped loading, so the test
  // polls instead of checking once.
  ASSERT_TRUE(base::test::RunUntil([&] { return button->GetVisible(); }));
  EXPECT_EQ(ipns, ipfs::IpfsTabHelper::FromWebContents(tab_)->GetIpfsResolvedURL());
  EXPECT_EQ(ipns, button->button()->ipfs_location());
  EXPECT_EQ(u"Open in IPFS", button->button()->GetText());
  // The button has just become visible; layout must run before its bounds are checked and before
  // the click is aimed at them.
  browser_->window()->GetWidget()->LayoutRootViewIfNecessary();
  EXPECT_FALSE(button->button()->bounds().IsEmpty());
  EXPECT_TRUE(WriteWindowWithChildrenPng(browser_->window()->GetWidget(),
                                         "location_bar_ipfs_button.png"));

  // A click through the window: the address in a new foreground tab.
  const int tabs = browser_->tab_strip_model()->count();
  ClickViewThroughItsWindow(button->button());
  ASSERT_EQ(tabs + 1, browser_->tab_strip_model()->count());
  content::WebContents* opened = browser_->tab_strip_model()->GetActiveWebContents();
  EXPECT_NE(tab_, opened);
  // The visible URL already reports a navigation that is still pending, so there is no need to
  // wait for the gateway's reply.
  EXPECT_EQ(ipns, opened->GetVisibleURL());

  // Back on the first tab, a site that is not on IPFS hides it.
  browser_->tab_strip_model()->ActivateTabAt(browser_->tab_strip_model()->GetIndexOfWebContents(tab_));
  // Waits for the button to be back first; otherwise the hidden state checked below could be left
  // over from the other tab.
  ASSERT_TRUE(base::test::RunUntil([&] { return button->GetVisible(); }));
  Load(site_.GetURL("plain.test", "/plain"));
  EXPECT_TRUE(base::test::RunUntil([&] { return !button->GetVisible(); }));
  // Shows that the button is hidden because the address is gone, not merely because the bar asked
  // for it to be hidden.
  EXPECT_TRUE(ipfs::IpfsTabHelper::FromWebContents(tab_)->GetIpfsResolvedURL().is_empty());
}

}  // namespace
