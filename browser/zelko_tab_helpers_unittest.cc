// The product's per-tab helpers on tabs of every window kind: tabs opened in
// real windows of normal, private, Tor and guest profiles get exactly the
// helpers of their kind, in the order the attachment takes them, once each.
#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/scoped_feature_list.h"
#include "browser/infobars/zelko_confirm_infobar_delegate.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/ipfs/ipfs_tab_helper.h"
#include "browser/misc_metrics/page_metrics_tab_helper.h"
#include "browser/onboarding/onboarding_tab_helper.h"
#include "browser/renderer_host/page_request_tab_helpers.h"
#include "browser/request_otr/request_otr_tab_helper.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/test/zelko_process_windows_test_base.h"
#include "browser/ui/bookmark/zelko_bookmark_tab_helper.h"
#include "browser/ui/sidebar/one_shot_mirvel_panel_tab_helper.h"
#include "browser/ui/tab_helpers.h"
#include "browser/widevine/talvex_drm_tab_helper.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/ephemeral_storage/ephemeral_storage_tab_helper.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/page_load_metrics/browser/metrics_web_contents_observer.h"
#include "components/prefs/pref_service.h"
#include "components/psst/browser/content/psst_tab_helper.h"
#include "components/psst/browser/core/psst_features.h"
#include "components/sidebar/browser/features.h"
#include "components/sidebar/browser/pref_names.h"
#include "redoze/browser/browser_process.h"
#include "components/request_otr/browser/request_otr_features.h"
#include "components/request_otr/browser/request_otr_tab_storage.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/test/load_stop_waiter.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "gtest/gtest.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/thumbnails/thumbnail_tab_helper.h"
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"

namespace {

// The tab's own assistant entry, or null.
const void* MirvelChatEntryOf(content::WebContents* tab) {
  SidePanelRegistry* registry = SidePanelRegistry::GetContextualRegistry(tab);
  return registry ? registry->GetEntryForKey(SidePanelEntry::Key(SidePanelEntryId::kChatUI))
                  : nullptr;
}

// Every helper a tab may get from the product, by the name its attachment
// step carries: the tab's one instance, or null.
std::vector<std::pair<std::string, const void*>> HelpersOf(content::WebContents* tab) {
  return {
      {"side panel registry", SidePanelRegistry::GetContextualRegistry(tab)},
      {"mirvel chat entry", MirvelChatEntryOf(tab)},
      {"shields observer", ShieldsTabObserver::FromWebContents(tab)},
      {"bookmark", ZelkoBookmarkTabHelper::FromWebContents(tab)},
      {"shields", ZelkoShieldsTabHelper::FromWebContents(tab)},
      {"thumbnail", ThumbnailTabHelper::FromWebContents(tab)},
      {"geolocation", GeolocationAccuracyTabHelper::FromWebContents(tab)},
      {"performance", zelko_perf_predictor::PerfPredictorTabHelper::FromWebContents(tab)},
      {"psst", psst::PsstTabHelper::FromWebContents(tab)},
      {"ipfs", ipfs::IpfsTabHelper::FromWebContents(tab)},
      {"onboarding", onboarding::OnboardingTabHelper::FromWebContents(tab)},
      {"mirvel panel", sidebar::OneShotMirvelPanelTabHelper::FromWebContents(tab)},
      {"ephemeral storage", ephemeral_storage::EphemeralStorageTabHelper::FromWebContents(tab)},
      {"wallet", zelko::WalletTabHelper::FromWebContents(tab)},
      {"page counter", misc_metrics::PageMetricsTabHelper::FromWebContents(tab)},
      {"request off the record", request_otr::RequestOTRTabHelper::FromWebContents(tab)},
  };
}

std::vector<std::string> Present(content::WebContents* tab) {
  std::vector<std::string> names;
  for (const auto& [name, helper] : HelpersOf(tab)) {
    if (helper) {
      names.push_back(name);
    }
  }
  return names;
}

class ZelkoTabHelpersTest : public ZelkoProcessWindowsTestBase {
 protected:
  ZelkoTabHelpersTest() {
    // Pages resolve IPFS through the local node: the profile has an IPFS
    // service, its tabs an IPFS helper.
    profile()->GetPrefs()->SetInteger(ipfs::kIpfsResolveMethodPref, 2);
  }

  // A tab as the browser opens it: in a window of the profile.
  content::WebContents* OpenTab(Profile* profile) {
    return Open(profile)->tab_strip_model()->GetActiveWebContents();
  }

  // The steps run one by one on a tab of the profile that has no helpers
  // yet: the names of the helpers each step added, in step order.
  static std::vector<std::string> AddedStepByStep(Profile* profile) {
    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile));
    std::vector<std::string> added;
    for (const zelko::TabHelperStep& step : zelko::TabHelperSteps()) {
      const std::vector<std::string> before = Present(tab.get());
      const zelko::TabHelperStep::Next next = step.attach(tab.get());
      std::vector<std::string> after = Present(tab.get());
      // A step adds its own helper or nothing.
      for (const std::string& name : after) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
          EXPECT_EQ(step.helper, name);
          added.push_back(name);
        }
      }
      if (next == zelko::TabHelperStep::Next::kStop) {
        break;
      }
    }
    return added;
  }
};

TEST_F(ZelkoTabHelpersTest, EveryTabKindGetsItsHelpersInOrderOnceEach) {
  // Every kind of tab, in attachment order; the IPFS helper only where the
  // profile has an IPFS service, which a normal profile here has. The
  // helpers behind features that are off by default (page-script rules,
  // the off-the-record offer) and the sidebar's one-shot panel (for users
  // of its trial) come only with them. The assistant's panel entry is a
  // regular profile's alone.
  const std::vector<std::string> off_the_record = {
      "side panel registry", "shields observer", "bookmark", "shields", "thumbnail", "geolocation", "performance",
      "ipfs", "onboarding", "ephemeral storage", "wallet"};
  std::vector<std::string> counted = off_the_record;
  counted.push_back("page counter");
  std::vector<std::string> regular = counted;
  regular.insert(regular.begin() + 1, "mirvel chat entry");
  const std::vector<std::string> all = {
      "side panel registry", "mirvel chat entry", "shields observer", "bookmark", "shields", "thumbnail", "geolocation",
      "performance", "psst", "ipfs", "onboarding", "mirvel panel",
      "ephemeral storage", "wallet", "page counter", "request off the record"};
  const struct {
    const char* name;
    Kind kind;
    bool optional_features;
    std::vector<std::string> helpers;
  } cases[] = {
      {"a normal window's tab", Kind::kNormal, false, regular},
      {"a guest window's tab is counted too", Kind::kGuest, false, counted},
      {"a private window's tab counts no pages", Kind::kPrivate, false, off_the_record},
      {"a Tor window's tab counts no pages", Kind::kTor, false, off_the_record},
      {"with every feature, a normal tab gets every helper", Kind::kNormal, true, all},
      {"none of them in a private window", Kind::kPrivate, true, off_the_record},
      {"nor in a Tor window", Kind::kTor, true, off_the_record},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::test::ScopedFeatureList features;
    if (c.optional_features) {
      features.InitWithFeaturesAndParameters(
          {{request_otr::features::kZelkoRequestOTRTab, {}},
           {psst::features::kZelkoPsst, {}},
           {sidebar::features::kSidebarShowAlwaysOnStable,
            {{sidebar::features::kOpenOneShotMirvelPanelParam, "true"}}}},
          {});
    }
    g_browser_process->local_state()->SetBoolean(sidebar::kTargetUserForSidebarEnabledTest,
                                                 c.optional_features);
    Profile* profile = ProfileOf(c.kind);
    std::vector<std::string> expected = c.helpers;
    EXPECT_TRUE(c.kind != Kind::kNormal || ipfs::IpfsServiceFactory::GetForContext(profile));
    if (!ipfs::IpfsServiceFactory::GetForContext(profile)) {
      std::erase(expected, "ipfs");
    }
    // Each step adds the helper it names, where its condition holds, in
    // this order.
    EXPECT_EQ(expected, AddedStepByStep(profile));

    // A tab of a window has the same helpers, and the platform's around
    // them: the page-load metrics before, the media-rights helper after.
    content::WebContents* tab = OpenTab(profile);
    ASSERT_TRUE(tab);
    EXPECT_EQ(expected, Present(tab));
    EXPECT_TRUE(page_load_metrics::MetricsWebContentsObserver::FromWebContents(tab));
    EXPECT_TRUE(TalvexDrmTabHelper::FromWebContents(tab));
    EXPECT_TRUE(infobars::ContentInfoBarManager::FromWebContents(tab));

    // Attaching again, all of it or the product's part, makes nothing new.
    const auto first = HelpersOf(tab);
    TabHelpers::AttachTabHelpers(tab);
    zelko::AttachZelkoTabHelpers(tab);
    const auto second = HelpersOf(tab);
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(first[i].second, second[i].second) << first[i].first;
    }
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
  }
}

// The reload kinds of the tab's finished main-frame navigations.
class Reloads : public content::WebContentsObserver {
 public:
  explicit Reloads(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    if (handle->IsInPrimaryMainFrame()) {
      kinds.push_back(handle->GetReloadType());
    }
  }
  std::vector<content::ReloadType> kinds;
};

// The off-the-record offer: an infobar once another part of the browser
// marks it pending, kept (not doubled) over later pages until the user
// takes it; taking it marks the tab and reloads it.
TEST_F(ZelkoTabHelpersTest, PendingOffTheRecordOfferShowsOneInfobarUntilTaken) {
  base::test::ScopedFeatureList features(request_otr::features::kZelkoRequestOTRTab);
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content("<p>page</p>");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  content::WebContents* tab = OpenTab(profile());
  ASSERT_TRUE(tab);
  ASSERT_TRUE(request_otr::RequestOTRTabHelper::FromWebContents(tab));
  infobars::ContentInfoBarManager* infobars = infobars::ContentInfoBarManager::FromWebContents(tab);
  auto navigate = [&](const char* path) {
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(server.GetURL(path));
    waiter.Wait();
  };
  navigate("/first");
  EXPECT_EQ(0u, infobars->infobar_count());

  request_otr::RequestOTRTabStorage* storage = request_otr::RequestOTRTabStorage::GetOrCreate(tab);
  ASSERT_TRUE(storage);
  storage->offer_pending = true;
  navigate("/second");
  ASSERT_EQ(1u, infobars->infobar_count());
  infobars::ConfirmInfoBarDelegate* offer = infobars->infobar_at(0);
  EXPECT_EQ(request_otr::kRequestOTRInfoBarIdentifier, offer->GetIdentifier());
  EXPECT_EQ(infobars::ConfirmInfoBarDelegate::BUTTON_OK, offer->GetButtons());
  EXPECT_FALSE(offer->GetMessageText().empty());
  EXPECT_FALSE(offer->GetButtonLabel(infobars::ConfirmInfoBarDelegate::BUTTON_OK).empty());
  navigate("/third");
  EXPECT_EQ(1u, infobars->infobar_count());
  EXPECT_TRUE(storage->offer_pending);

  const int before = tab->GetController().GetEntryCount();
  Reloads reloads(tab);
  content::LoadStopWaiter reload_waiter(tab);
  infobars->PressButton(offer, infobars::ConfirmInfoBarDelegate::BUTTON_OK);
  EXPECT_EQ(0u, infobars->infobar_count());
  EXPECT_TRUE(storage->requested_otr);
  EXPECT_FALSE(storage->offer_pending);
  reload_waiter.Wait();
  // A reload: the same page again, no new history entry, no new offer.
  EXPECT_EQ(std::vector<content::ReloadType>{content::ReloadType::NORMAL}, reloads.kinds);
  EXPECT_EQ(before, tab->GetController().GetEntryCount());
  EXPECT_EQ(server.GetURL("/third"), tab->GetLastCommittedURL());
  EXPECT_EQ(0u, infobars->infobar_count());
}

}  // namespace
