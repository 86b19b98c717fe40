#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "components/prefs/pref_service.h"
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/mock_navigation_handle.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace {

// A navigation at the step the tab's objects hear of.
class Navigation : public content::MockNavigationHandle {
 public:
  Navigation(content::WebContents* tab, bool committed, bool error_page, bool same_document,
             content::ReloadType reload = content::ReloadType::NONE)
      : content::MockNavigationHandle(GURL("https://site.test/"), tab),
        committed_(committed),
        error_page_(error_page),
        same_document_(same_document),
        reload_(reload) {}
  bool HasCommitted() const override { return committed_; }
  bool IsErrorPage() const override { return error_page_; }
  bool IsSameDocument() const override { return same_document_; }
  content::ReloadType GetReloadType() const override { return reload_; }

 private:
  const bool committed_, error_page_, same_document_;
  const content::ReloadType reload_;
};

class CountingObserver : public ZelkoShieldsTabHelper::Observer {
 public:
  void OnBlockedResourcesChanged() override { ++changes; }
  int changes = 0;
};

class ShieldsTabTest : public testing::Test {
 protected:
  ShieldsTabTest() : profile_(TestingProfile::Builder().Build()) {}

  std::unique_ptr<content::WebContents> NewTab(Profile* profile) {
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile));
    ZelkoShieldsTabHelper::CreateForWebContents(tab.get());
    ShieldsTabObserver::CreateForWebContents(tab.get());
    return tab;
  }
  static int FrameOf(content::WebContents* tab) {
    return tab->GetPrimaryMainFrame()->GetFrameTreeNodeId();
  }
  uint64_t Stat(const char* key) { return profile_->GetPrefs()->GetUint64(key); }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  std::unique_ptr<TestingProfile> profile_;
};

TEST_F(ShieldsTabTest, TheHelperKeepsEachResourceOnceAndTellsOfEveryReport) {
  auto tab = NewTab(profile_.get());
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab.get());
  CountingObserver observer;
  helper->AddObserver(&observer);
  helper->RecordBlockedResource("shieldsAds", "https://ads.test/a.js");
  helper->RecordBlockedResource("shieldsAds", "https://ads.test/a.js");
  EXPECT_EQ(1u, helper->BlockedAds().size());
  EXPECT_EQ(2, observer.changes);
  // An unknown kind is not stored but still told.
  helper->RecordBlockedResource("trackers", "https://t.test/");
  EXPECT_EQ(3, observer.changes);
  // Allowed once: only scripts, and only new ones.
  helper->RecordAllowedOnceResource("shieldsAds", "https://ads.test/b.js");
  helper->RecordAllowedOnceResource("javascript", "https://cdn.test/1.js");
  helper->RecordAllowedOnceResource("javascript", "https://cdn.test/1.js");
  EXPECT_EQ(4, observer.changes);
  for (const char* url : {"https://cdn.test/2.js", "https://cdn.test/3.js",
                          "https://cdn.test/4.js"}) {
    helper->RecordAllowedOnceResource("javascript", url);
  }
  for (const char* url : {"https://ads.test/c.js", "https://ads.test/d.js"}) {
    helper->RecordBlockedResource("shieldsAds", url);
  }
  helper->RecordBlockedResource("httpUpgradableResources", "http://site.test/1.png");
  helper->RecordBlockedResource("httpUpgradableResources", "http://site.test/2.png");
  helper->RecordBlockedResource("javascript", "https://site.test/s.js");
  // 3 ads, 2 upgrades, 1 script; the 4 allowed-once scripts do not count.
  EXPECT_EQ(6, helper->GetTotalBlockedCount());
  EXPECT_EQ(4u, helper->AllowedOnceScripts().size());
  helper->RemoveObserver(&observer);
}

// A renderer reports every script it refuses or runs once; a page that
// reports without end must not grow the tab's lists without end.
TEST_F(ShieldsTabTest, ReportsPastTheCapAreCountedNotKept) {
  auto tab = NewTab(profile_.get());
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab.get());
  CountingObserver observer;
  helper->AddObserver(&observer);
  const size_t cap = ZelkoShieldsTabHelper::kMaxResourcesPerList;
  auto script = [](const char* kind, size_t i) {
    return "https://cdn.test/" + std::string(kind) + base::NumberToString(static_cast<int>(i)) + ".js";
  };
  // What the tab's observer passes on from the frames' reports.
  for (size_t i = 0; i < cap + 5; ++i) {
    helper->RecordBlockedResource(ZelkoShieldsTabHelper::kScriptsKind, script("blocked", i));
    helper->RecordAllowedOnceResource(ZelkoShieldsTabHelper::kScriptsKind, script("once", i));
  }
  EXPECT_EQ(cap, helper->BlockedScripts().size());
  EXPECT_EQ(cap, helper->AllowedOnceScripts().size());
  EXPECT_EQ(10, helper->DroppedResourceCount());
  // The first ones stay; a report of one already kept is no drop.
  EXPECT_TRUE(helper->BlockedScripts().count(GURL("https://cdn.test/blocked0.js")));
  EXPECT_FALSE(helper->BlockedScripts().count(GURL("https://cdn.test/blocked1000.js")));
  helper->RecordBlockedResource(ZelkoShieldsTabHelper::kScriptsKind, script("blocked", 0));
  EXPECT_EQ(10, helper->DroppedResourceCount());
  // Each list has its own room: ads still fit.
  helper->RecordBlockedResource("shieldsAds", "https://ads.test/a.js");
  EXPECT_EQ(1u, helper->BlockedAds().size());
  EXPECT_EQ(static_cast<int>(cap) + 1, helper->GetTotalBlockedCount());
  // Every blocked report is still told; a dropped allowed-once one is not.
  EXPECT_EQ(static_cast<int>(cap + 5 + cap + 1 + 1), observer.changes);
  // A new page starts the lists and the drop count again.
  Navigation navigation(tab.get(), true, false, false);
  navigation.set_is_in_main_frame(true);
  static_cast<content::WebContentsObserver*>(helper)->DidFinishNavigation(&navigation);
  EXPECT_EQ(0, helper->DroppedResourceCount());
  EXPECT_EQ(0, helper->GetTotalBlockedCount());
  helper->RemoveObserver(&observer);
}

TEST_F(ShieldsTabTest, TheListsStartAgainWithEachNewMainFrameDocument) {
  struct Case {
    const char* name;
    bool main_frame, committed, error_page, same_document;
    bool clears;
  } cases[] = {
      {"a committed page", true, true, false, false, true},
      {"an error page", true, true, true, false, true},
      {"a fragment change", true, true, false, true, false},
      {"a sub-frame's navigation", false, true, false, false, false},
      {"a navigation that committed nothing", true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto tab = NewTab(profile_.get());
    ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab.get());
    helper->RecordBlockedResource("shieldsAds", "https://ads.test/a.js");
    helper->RecordAllowedOnceResource("javascript", "https://cdn.test/1.js");
    CountingObserver observer;
    helper->AddObserver(&observer);
    Navigation navigation(tab.get(), c.committed, c.error_page, c.same_document);
    navigation.set_is_in_main_frame(c.main_frame);
    static_cast<content::WebContentsObserver*>(helper)->DidFinishNavigation(&navigation);
    EXPECT_EQ(c.clears ? 0 : 1, helper->GetTotalBlockedCount());
    EXPECT_EQ(c.clears ? 0u : 1u, helper->AllowedOnceScripts().size());
    EXPECT_EQ(c.clears ? 1 : 0, observer.changes);
    helper->RemoveObserver(&observer);
  }
}

TEST_F(ShieldsTabTest, EachBlockedURLCountsOncePerPageInTheRegularProfile) {
  auto tab = NewTab(profile_.get());
  const int frame = FrameOf(tab.get());
  const GURL ad("https://ads.test/a.js");
  ShieldsTabObserver::ReportBlockedResource(ad, frame, "shieldsAds");
  ShieldsTabObserver::ReportBlockedResource(ad, frame, "shieldsAds");
  EXPECT_EQ(1u, Stat(kAdsBlockedStatPref));
  EXPECT_EQ(1u, ZelkoShieldsTabHelper::FromWebContents(tab.get())->BlockedAds().size());

  // What clears the counted URLs before a main-frame document commits.
  auto* observer = static_cast<content::WebContentsObserver*>(
      ShieldsTabObserver::FromWebContents(tab.get()));
  struct Case {
    content::ReloadType reload;
    uint64_t expected;
  } cases[] = {
      {content::ReloadType::BYPASSING_CACHE, 1},
      {content::ReloadType::NORMAL, 2},
      {content::ReloadType::NONE, 3},
  };
  for (const Case& c : cases) {
    Navigation navigation(tab.get(), false, false, false, c.reload);
    observer->ReadyToCommitNavigation(&navigation);
    ShieldsTabObserver::ReportBlockedResource(ad, frame, "shieldsAds");
    EXPECT_EQ(c.expected, Stat(kAdsBlockedStatPref)) << static_cast<int>(c.reload);
  }

  // A type without a counter marks the URL as counted all the same.
  const GURL tracker("https://t.test/p.gif");
  ShieldsTabObserver::ReportBlockedResource(tracker, frame, "trackers");
  ShieldsTabObserver::ReportBlockedResource(tracker, frame, "shieldsAds");
  EXPECT_EQ(3u, Stat(kAdsBlockedStatPref));
  EXPECT_EQ(0u, Stat(kTrackersBlockedStatPref));
  ShieldsTabObserver::ReportBlockedResource(GURL("https://site.test/s.js"), frame, "javascript");
  ShieldsTabObserver::ReportBlockedResource(GURL("http://site.test/i.png"), frame,
                                            "httpUpgradableResources");
  ShieldsTabObserver::ReportBlockedResource(GURL("https://fp.test/"), frame, "fingerprintingV2");
  EXPECT_EQ(1u, Stat(kJavascriptBlockedStatPref));
  EXPECT_EQ(1u, Stat(kHttpsUpgradesStatPref));
  EXPECT_EQ(1u, Stat(kFingerprintingBlockedStatPref));

  // A private window counts for the regular profile behind it.
  Profile* private_profile =
      profile_->GetOffTheRecordProfile(Profile::OTRProfileID::CreateUniqueForTesting(), true);
  auto private_tab = NewTab(private_profile);
  ShieldsTabObserver::ReportBlockedResource(GURL("https://ads.test/p.js"),
                                            FrameOf(private_tab.get()), "shieldsAds");
  EXPECT_EQ(4u, Stat(kAdsBlockedStatPref));

  // A frame without a tab records nothing.
  const int gone = FrameOf(tab.get());
  tab.reset();
  ShieldsTabObserver::ReportBlockedResource(GURL("https://ads.test/z.js"), gone, "shieldsAds");
  EXPECT_EQ(4u, Stat(kAdsBlockedStatPref));
}

// A page can make its requests blocked without end: the statistics keep a
// bounded number of the page's URLs and count every new one all the same;
// the tab's lists keep no URL longer than their bound.
TEST_F(ShieldsTabTest, ThePagesCountedURLsAreBoundedAndEveryNewOneStillCounts) {
  auto tab = NewTab(profile_.get());
  const int frame = FrameOf(tab.get());
  ShieldsTabObserver* observer = ShieldsTabObserver::FromWebContents(tab.get());
  const size_t cap = ShieldsTabObserver::kMaxCountedUrlsPerPage;
  auto ad = [](size_t i) {
    return GURL("https://ads.test/" + base::NumberToString(static_cast<int>(i)) + ".png");
  };
  for (size_t i = 0; i < cap + 100; ++i) {
    ShieldsTabObserver::ReportBlockedResource(ad(i), frame, "shieldsAds");
  }
  EXPECT_EQ(cap, observer->counted_url_count_for_testing());
  EXPECT_EQ(cap + 100, Stat(kAdsBlockedStatPref));
  // A URL among the first is known; one past the bound counts again.
  ShieldsTabObserver::ReportBlockedResource(ad(0), frame, "shieldsAds");
  EXPECT_EQ(cap + 100, Stat(kAdsBlockedStatPref));
  ShieldsTabObserver::ReportBlockedResource(ad(cap + 1), frame, "shieldsAds");
  EXPECT_EQ(cap + 101, Stat(kAdsBlockedStatPref));
  // The next page starts with none remembered.
  Navigation navigation(tab.get(), false, false, false);
  static_cast<content::WebContentsObserver*>(observer)->ReadyToCommitNavigation(&navigation);
  EXPECT_EQ(0u, observer->counted_url_count_for_testing());

  // URLs at and past the tab's bound on their length.
  auto other = NewTab(profile_.get());
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(other.get());
  const std::string prefix = "https://ads.test/";
  const size_t longest = ZelkoShieldsTabHelper::kMaxListedUrlLength;
  helper->RecordBlockedResource("shieldsAds", prefix + std::string(longest - prefix.size(), 'a'));
  helper->RecordBlockedResource("shieldsAds",
                                prefix + std::string(longest - prefix.size() + 1, 'b'));
  EXPECT_EQ(1u, helper->BlockedAds().size());
  EXPECT_EQ(1, helper->DroppedResourceCount());
}

TEST_F(ShieldsTabTest, ScriptsAllowedOnceAreRevokedByOriginOrByText) {
  auto tab = NewTab(profile_.get());
  ShieldsTabObserver* observer = ShieldsTabObserver::FromWebContents(tab.get());
  observer->AllowScriptsOnce({"https://a.test", "https://a.test/s.js", "http://a.test",
                              "https://b.test/", "https://b.test", "https://b.test"});
  observer->RevokeAllowedScripts({"https://a.test"});
  EXPECT_EQ((std::vector<std::string>{"http://a.test", "https://b.test/", "https://b.test",
                                      "https://b.test"}),
            observer->allowed_script_origins());
  // A trailing slash is not origin form: only the equal entry goes.
  observer->RevokeAllowedScripts({"https://b.test/"});
  EXPECT_EQ((std::vector<std::string>{"http://a.test", "https://b.test", "https://b.test"}),
            observer->allowed_script_origins());
  observer->RevokeAllowedScripts({"https://b.test"});
  EXPECT_EQ(std::vector<std::string>{"http://a.test"}, observer->allowed_script_origins());
}

// A tab that has committed nothing has an empty URL, which the settings
// functions take for every site's default: none of the tab's setters may
// change those defaults through it.
TEST_F(ShieldsTabTest, ATabWithoutASiteChangesNoDefaultThroughItsSetters) {
  auto tab = NewTab(profile_.get());
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab.get());
  ASSERT_TRUE(tab->GetLastCommittedURL().is_empty());
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_.get());
  const content_settings::CookieSettings cookies(map, profile_->GetPrefs(), false);
  auto defaults = [&] {
    const GURL every_site;
    return std::vector<int>{
        zelko_shields::GetAdControlType(map, every_site),
        zelko_shields::GetCosmeticFilteringControlType(map, every_site),
        zelko_shields::GetFingerprintingControlType(map, every_site),
        zelko_shields::GetCookieControlType(map, &cookies, every_site),
        zelko_shields::GetHttpsUpgradeControlType(map, every_site),
        zelko_shields::GetNoScriptEnabled(map, every_site),
        zelko_shields::GetForgetFirstPartyStorageEnabled(map, every_site),
        zelko_shields::GetZelkoShieldsEnabled(map, every_site)};
  };
  const std::vector<int> before = defaults();
  struct Case {
    const char* name;
    std::function<void()> set;
  } cases[] = {
      {"trackers and ads", [&] { helper->SetTrackersAndAdsLevel(TrackersAndAdsLevel::kAllowAll); }},
      {"fingerprinting", [&] { helper->SetFingerprintingLevel(FingerprintingLevel::kAllowAll); }},
      {"cookies", [&] { helper->SetCookiesLevel(CookiesLevel::kAllowAll); }},
      {"https upgrade", [&] { helper->SetHttpsUpgradeMode(HttpsUpgradeMode::kDisabled); }},
      {"scripts", [&] { helper->SetScriptsBlockedEnabled(true); }},
      {"forget storage", [&] { helper->SetForgetFirstPartyStorageEnabled(true); }},
      {"shields", [&] { helper->SetZelkoShieldsEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    EXPECT_EQ(before, defaults());
  }
}

// The data controller's observers are told once per change: a second
// registration of the same observer is refused, not doubled.
TEST_F(ShieldsTabTest, AnObserverRegisteredTwiceIsToldOnce) {
  auto tab = NewTab(profile_.get());
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab.get());
  CountingObserver observer;
  helper->AddObserver(&observer);
  helper->AddObserver(&observer);
  helper->RecordBlockedResource(ZelkoShieldsTabHelper::kAdsKind, "https://ads.test/a.js");
  EXPECT_EQ(1, observer.changes);
  helper->RemoveObserver(&observer);
  helper->RecordBlockedResource(ZelkoShieldsTabHelper::kAdsKind, "https://ads.test/b.js");
  EXPECT_EQ(1, observer.changes);
}

// A frame whose renderer frame never comes (a tab without renderers) is
// never told deleted: it keeps no remote that a later frame at its address
// could find.
TEST_F(ShieldsTabTest, AFrameWithoutARendererFrameKeepsNoRemote) {
  auto tab = NewTab(profile_.get());
  ShieldsTabObserver* observer = ShieldsTabObserver::FromWebContents(tab.get());
  ASSERT_FALSE(tab->GetPrimaryMainFrame()->IsRenderFrameLive());
  Navigation navigation(tab.get(), false, false, false);
  navigation.set_is_in_main_frame(true);
  static_cast<content::WebContentsObserver*>(observer)->ReadyToCommitNavigation(&navigation);
  EXPECT_EQ(0u, observer->shields_remote_count_for_testing());
}

}  // namespace
