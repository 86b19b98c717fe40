// The product's per-tab helpers on tabs of every window kind, attached as a
// tab is adopted by the browser (the content client's attachment), and
// never twice.
#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/ipfs/ipfs_tab_helper.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/misc_metrics/page_metrics_tab_helper.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/renderer_host/page_request_tab_helpers.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/widevine/talvex_drm_tab_helper.h"
#include "browser/zelko_content_browser_client.h"
#include "components/ephemeral_storage/ephemeral_storage_tab_helper.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/page_load_metrics/browser/metrics_web_contents_observer.h"
#include "components/prefs/pref_service.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/tab_helpers.h"

namespace {

// Each helper the attachment may give a tab, by name: the tab's one
// instance, or null.
struct Helpers {
  std::vector<std::pair<std::string, const void*>> by_name;

  explicit Helpers(content::WebContents* tab) {
    by_name = {
        {"shields observer", ShieldsTabObserver::FromWebContents(tab)},
        {"shields", ZelkoShieldsTabHelper::FromWebContents(tab)},
        {"geolocation", GeolocationAccuracyTabHelper::FromWebContents(tab)},
        {"performance", zelko_perf_predictor::PerfPredictorTabHelper::FromWebContents(tab)},
        {"ipfs", ipfs::IpfsTabHelper::FromWebContents(tab)},
        {"ephemeral storage", ephemeral_storage::EphemeralStorageTabHelper::FromWebContents(tab)},
        {"wallet", zelko::WalletTabHelper::FromWebContents(tab)},
        {"page counter", misc_metrics::PageMetricsTabHelper::FromWebContents(tab)},
        {"page-load metrics", page_load_metrics::MetricsWebContentsObserver::FromWebContents(tab)},
        {"drm", TalvexDrmTabHelper::FromWebContents(tab)},
    };
  }
  std::vector<std::string> Present() const {
    std::vector<std::string> names;
    for (const auto& [name, helper] : by_name) {
      if (helper) {
        names.push_back(name);
      }
    }
    return names;
  }
};

class ZelkoTabHelpersTest : public testing::Test {
 protected:
  ZelkoTabHelpersTest() {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    // Pages resolve IPFS through the local node: the profile has an IPFS
    // service, its tabs an IPFS helper.
    profile_->GetPrefs()->SetInteger(ipfs::kIpfsResolveMethodPref, 2);
  }
  ~ZelkoTabHelpersTest() override {
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess browser_process_;
  std::unique_ptr<TestingProfile> profile_;
};

TEST_F(ZelkoTabHelpersTest, EveryTabKindGetsItsHelpersOnceEach) {
  enum class Kind { kNormal, kPrivate, kTor };
  const std::vector<std::string> everywhere = {
      "shields observer", "shields", "geolocation", "performance",       "ipfs",
      "ephemeral storage", "wallet",  "page-load metrics", "drm"};
  std::vector<std::string> normal = everywhere;
  normal.insert(normal.begin() + 7, "page counter");
  const struct {
    const char* name;
    Kind kind;
    std::vector<std::string> helpers;
  } cases[] = {
      {"a normal window's tab", Kind::kNormal, normal},
      {"a private window's tab counts no pages", Kind::kPrivate, everywhere},
      {"a Tor window's tab counts no pages", Kind::kTor, everywhere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Profile* profile = profile_.get();
    if (c.kind == Kind::kPrivate) {
      profile = profile_->GetOffTheRecordProfile(Profile::OTRProfileID::CreateUniqueForTesting(),
                                                 true);
    } else if (c.kind == Kind::kTor) {
      profile = profile_->GetOffTheRecordProfile(zelko::GetTorProfileID(), true);
    }
    std::unique_ptr<content::WebContents> tab =
        content::WebContents::Create(content::WebContents::CreateParams(profile));
    TabHelpers::AttachTabHelpers(tab.get());
    const Helpers first(tab.get());
    std::vector<std::string> expected = c.helpers;
    // The IPFS helper comes with the profile's IPFS service, where it has one
    // (a normal profile has one here).
    EXPECT_TRUE(c.kind != Kind::kNormal || ipfs::IpfsServiceFactory::GetForContext(profile));
    if (!ipfs::IpfsServiceFactory::GetForContext(profile)) {
      std::erase(expected, "ipfs");
    }
    EXPECT_EQ(expected, first.Present());

    // Attaching again, all of it or the product's part, makes nothing new.
    TabHelpers::AttachTabHelpers(tab.get());
    zelko::AttachZelkoTabHelpers(tab.get());
    const Helpers second(tab.get());
    for (size_t i = 0; i < first.by_name.size(); ++i) {
      EXPECT_EQ(first.by_name[i].second, second.by_name[i].second) << first.by_name[i].first;
    }
  }
}

}  // namespace
