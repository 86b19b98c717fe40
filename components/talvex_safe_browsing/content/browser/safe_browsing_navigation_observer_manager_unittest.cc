/*
 * Feeds hand-made navigation events to the navigation observer manager and reads back the referrer
 * chains it builds. Record turns a compact Step into a NavigationEvent, a query fills a
 * ReferrerChain, and ExpectChain compares that with the expected entries, newest navigation first.
 * The fixture's mock clock decides how old each record is, so clean-ups run when a test moves time
 * forward. Tests remake the manager when they need an empty one or one that sees new feature
 * parameters.
 */
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer_manager.h"

#include <string>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "gtest/gtest.h"
#include "ui/base/clipboard/clipboard.h"

namespace talvex_safe_browsing {
namespace {

using Entry = ReferrerChainEntry;

// Two distinct frames, so that a case can record the same URL in both and check that the lookup
// keeps them apart.
constexpr OutermostFrameId kTabOneFrame{1, 10};
constexpr OutermostFrameId kTabTwoFrame{2, 20};

// One recorded navigation, `age` before now.
struct Step {
  const char* source;  // "" for none
  // The address first requested. With redirects the page that loads is the last of those, and this
  // one becomes the head of the entry's redirect chain.
  const char* url;
  std::vector<const char*> redirects;
  // Different source and target tabs stand for a page that opened a new window; equal ones for a
  // navigation within a tab.
  int32_t source_tab = 1;
  int32_t target_tab = 1;
  OutermostFrameId frame = kTabOneFrame;
  // Without a gesture a hop uses up nothing of the gesture limit, so steps that keep this default
  // can form a chain of any length.
  Entry::NavigationInitiation initiation = Entry::RENDERER_INITIATED_WITHOUT_USER_GESTURE;
  // Counted back from the mock clock. Steps of one case share this age, so only the order of
  // recording separates them.
  base::TimeDelta age = base::Seconds(1);
};

// What one entry of a chain says, in brief.
struct Expected {
  const char* url;
  Entry::URLType type;
  const char* referrer;
  bool retargeting = false;
  // Empty unless the server redirected; then it starts with the original request, as in b.test/r
  // followed by c.test/final.
  std::vector<const char*> redirect_chain = {};
};

class SafeBrowsingNavigationObserverManagerTest : public testing::Test {
 protected:
  // The prefs are registered before the manager is built on them, because looking up an
  // unregistered pref is an error.
  SafeBrowsingNavigationObserverManagerTest() {
    RegisterProfilePrefs(prefs_.registry());
    manager_ = std::make_unique<SafeBrowsingNavigationObserverManager>(&prefs_);
  }

  // Builds a committed event from the step. The source serves both as the source URL and as its
  // main frame's URL, so a step cannot describe a navigation started by a subframe with another
  // address.
  void Record(const Step& step) {
    NavigationEvent event;
    event.source_url = GURL(step.source);
    event.source_main_frame_url = GURL(step.source);
    if (step.redirects.empty()) {
      event.original_request_url = GURL(step.url);
    } else {
      event.original_request_url = GURL(step.url);
      // Kept in the order the server sent them: the last one is where the navigation ended, and so
      // the URL a query has to match.
      for (const char* redirect : step.redirects) event.server_redirect_urls.emplace_back(redirect);
    }
    event.source_tab_id = step.source_tab;
    event.target_tab_id = step.target_tab;
    event.outermost_frame_id = step.frame;
    event.initiator_outermost_frame_id = step.frame;
    // Set just for browser-initiated steps, which in these tests name no source page.
    event.frame_match_exemption = step.initiation == Entry::BROWSER_INITIATED;
    event.navigation_initiation = step.initiation;
    event.last_updated = base::Time::Now() - step.age;
    event.has_committed = true;
    manager_->RecordNavigationEvent(std::move(event));
  }

  // Compares position by position. A wrong size ends this helper at once, which keeps the Get
  // calls below in range; the calling test itself goes on.
  static void ExpectChain(const ReferrerChain& chain, const std::vector<Expected>& expected) {
    ASSERT_EQ(static_cast<int>(expected.size()), chain.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      const Entry& entry = chain.Get(static_cast<int>(i));
      EXPECT_EQ(expected[i].url, entry.url());
      EXPECT_EQ(expected[i].type, entry.type());
      EXPECT_EQ(expected[i].referrer, entry.referrer_url());
      EXPECT_EQ(expected[i].retargeting, entry.is_retargeting());
      std::vector<std::string> redirects;
      // Flattened to plain strings, so that one comparison covers length, order and content and a
      // failure prints both lists.
      for (const auto& redirect : entry.server_redirect_chain()) redirects.push_back(redirect.url());
      EXPECT_EQ(std::vector<std::string>(expected[i].redirect_chain.begin(),
                                         expected[i].redirect_chain.end()),
                redirects);
    }
  }

  // Declared first, so the mock clock is there before the manager is made and is still there when
  // it is destroyed.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Must outlive the manager, which is handed a plain pointer to it; members are destroyed in
  // reverse order.
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<SafeBrowsingNavigationObserverManager> manager_;
};

// Chains over redirects, frames and new windows: each case records its
// navigations, asks once and reads the chain back.
TEST_F(SafeBrowsingNavigationObserverManagerTest, ChainsOverRedirectsFramesAndNewWindows) {
  // The two ways to ask: by the URL of an event, or by a frame's URL together with the URL of the
  // page hosting it.
  enum class Query { kEventUrl, kHostingPage };
  struct Case {
    const char* name;
    // Oldest first. The new-window case records new.test twice, from tab 1 into tab 2 and again
    // inside tab 2 without a source; the chain still has one entry for it, referred by the opener.
    std::vector<Step> steps;
    Query query;
    // May differ from the recorded URL in its fragment: the first case asks for final#part and
    // finds the event for final.
    const char* url;
    // The hosting-page case passes 0 here and is told apart by its frame instead; the event-URL
    // cases do the reverse and leave the frame at its default.
    int32_t tab;
    OutermostFrameId frame;
    // Read for kHostingPage queries alone.
    const char* main_frame_url;
    // Tells how far back the chain got. In the second case three.test was reached by a gesture
    // from two.test, the landing page, and that by a gesture from one.test, the landing referrer;
    // the first case has one such hop and stops at the landing page.
    ReferrerAttributionResult result;
    // Newest first. It is empty both for a failed lookup and for an event too old to report, so
    // the result is needed to tell these apart.
    std::vector<Expected> chain;
  } kCases[] = {
      {"server redirects, then the page the user clicked on",
       {{"", "http://a.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED},
        {"http://a.test/", "http://b.test/r", {"http://c.test/final"}, 1, 1, kTabOneFrame,
         Entry::RENDERER_INITIATED_WITH_USER_GESTURE}},
       Query::kEventUrl, "http://c.test/final#part", 1, OutermostFrameId(), "",
       ReferrerAttributionResult::kSuccessLandingPage,
       {{"http://c.test/final", Entry::EVENT_URL, "http://a.test/", false,
         {"http://b.test/r", "http://c.test/final"}},
        {"http://a.test/", Entry::LANDING_PAGE, ""}}},
      {"a client redirect without a gesture, then two landing steps",
       {{"", "http://one.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED},
        {"http://one.test/", "http://two.test/", {}, 1, 1, kTabOneFrame,
         Entry::RENDERER_INITIATED_WITH_USER_GESTURE},
        {"http://two.test/", "http://three.test/", {}, 1, 1, kTabOneFrame,
         Entry::RENDERER_INITIATED_WITH_USER_GESTURE},
        {"http://three.test/", "http://four.test/"}},
       Query::kEventUrl, "http://four.test/", 1, OutermostFrameId(), "",
       ReferrerAttributionResult::kSuccessLandingReferrer,
       {{"http://four.test/", Entry::EVENT_URL, "http://three.test/"},
        {"http://three.test/", Entry::CLIENT_REDIRECT, "http://two.test/"},
        {"http://two.test/", Entry::LANDING_PAGE, "http://one.test/"},
        // The landing referrer names no referrer of its own.
        {"http://one.test/", Entry::LANDING_REFERRER, ""}}},
      {"a frame of the page: the frame's own navigation, not another frame's",
       {{"", "http://page.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED},
        {"http://page.test/", "http://frame.test/f", {}, 1, 1, kTabOneFrame},
        {"http://other.test/", "http://frame.test/f", {}, 2, 2, kTabTwoFrame}},
       Query::kHostingPage, "http://frame.test/f", 0, kTabOneFrame, "http://page.test/",
       ReferrerAttributionResult::kSuccess,
       {{"http://frame.test/f", Entry::CLIENT_REDIRECT, "http://page.test/"},
        {"http://page.test/", Entry::CLIENT_REDIRECT, ""}}},
      {"a new window a page opened: retargeted to its opener",
       {{"", "http://opener.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED},
        {"http://opener.test/", "http://new.test/", {}, 1, 2, kTabTwoFrame,
         Entry::RENDERER_INITIATED_WITH_USER_GESTURE},
        {"", "http://new.test/", {}, 2, 2, kTabTwoFrame,
         Entry::RENDERER_INITIATED_WITH_USER_GESTURE}},
       Query::kEventUrl, "http://new.test/", 2, OutermostFrameId(), "",
       ReferrerAttributionResult::kSuccessLandingPage,
       {{"http://new.test/", Entry::EVENT_URL, "http://opener.test/", true},
        {"http://opener.test/", Entry::LANDING_PAGE, ""}}},
      {"an event too old for an entry still answers",
       {{"", "http://old.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED,
         base::Seconds(121)}},
       Query::kEventUrl, "http://old.test/", 1, OutermostFrameId(), "",
       ReferrerAttributionResult::kSuccess, {}},
      {"nothing recorded for the URL", {}, Query::kEventUrl, "http://none.test/", 1,
       OutermostFrameId(), "", ReferrerAttributionResult::kNavigationEventNotFound, {}},
      {"an invalid URL", {}, Query::kEventUrl, "not a url", 1, OutermostFrameId(), "",
       ReferrerAttributionResult::kInvalidUrl, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh manager for each case, or events of earlier cases could be picked up as referrers.
    manager_ = std::make_unique<SafeBrowsingNavigationObserverManager>(&prefs_);
    for (const Step& step : c.steps) Record(step);
    ReferrerChain chain;
    // A limit of 2 lets the chain pass the landing page and reach the landing referrer.
    const ReferrerAttributionResult result =
        c.query == Query::kEventUrl
            ? manager_->ReferrerChainForEventUrl(GURL(c.url), c.tab, c.frame,
                                                 /*user_gesture_limit=*/2, &chain)
            : manager_->ReferrerChainForHostingPage(GURL(c.url), GURL(c.main_frame_url), c.frame,
                                                    c.tab, /*has_user_gesture=*/false,
                                                    /*user_gesture_limit=*/2, &chain);
    EXPECT_EQ(c.result, result);
    ExpectChain(chain, c.chain);
  }
}

// With a lifetime of 300 s an event 121 s old is still found, but gives no
// entry; one past the lifetime goes at the clean-up.
TEST_F(SafeBrowsingNavigationObserverManagerTest, TheLifetimeParameterKeepsEventsLonger) {
  // Has to be in force before the manager is remade below; the one from the fixture was built
  // without these parameters.
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeatureWithParameters(kTalvexSafeBrowsingReferrerChainParameters,
                                              {{"TalvexMaximumEventAgeSeconds", "300"},
                                               {"TalvexMaximumEventCount", "3"}});
  manager_ = std::make_unique<SafeBrowsingNavigationObserverManager>(&prefs_);
  EXPECT_EQ(base::Seconds(300), manager_->event_lifetime());
  EXPECT_EQ(3u, manager_->max_events());
  // At 121 s the event is well inside the 300 s lifetime, so the lookup succeeds, yet the longer
  // lifetime does not make it recent enough for an entry.
  Record({"", "http://kept.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED,
          base::Seconds(121)});
  ReferrerChain chain;
  EXPECT_EQ(ReferrerAttributionResult::kSuccess,
            manager_->ReferrerChainForEventUrl(GURL("http://kept.test/"), 1, OutermostFrameId(),
                                               2, &chain));
  EXPECT_EQ(0, chain.size());
  // Three at most: a fourth pushes out the first.
  for (const char* url : {"http://x.test/", "http://y.test/", "http://z.test/"}) {
    Record({"", url, {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED});
  }
  // The old event, x and y fill the three places, and z then takes the place of the old event.
  EXPECT_EQ(3u, manager_->event_count());
  chain.Clear();
  // The count alone would not show which event went; asking for the first one does.
  EXPECT_EQ(ReferrerAttributionResult::kNavigationEventNotFound,
            manager_->ReferrerChainForEventUrl(GURL("http://kept.test/"), 1, OutermostFrameId(),
                                               2, &chain));
}

// Every kind of record ages out at the clean-up: events from the oldest
// end, pending ones, gestures, host addresses and the copied URL (which
// comes from the platform's clipboard).
TEST_F(SafeBrowsingNavigationObserverManagerTest, TheCleanUpDropsEveryStaleRecord) {
  // Stamped one second ago by default, which makes it the only record here older than the start of
  // the test.
  Record({"", "http://a.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED});
  NavigationEvent pending;
  pending.original_request_url = GURL("http://pending.test/");
  // Stamped with the present moment, not a second earlier like the event above; this second
  // decides which of the two survives the first clean-up.
  pending.last_updated = base::Time::Now();
  manager_->RecordPendingNavigationEvent(7, pending);
  // A null web contents is accepted here and still counts as one gesture.
  manager_->RecordUserGesture(nullptr);
  manager_->RecordHostToIpMapping("a.test", "127.0.0.1");
  {
    // The writer commits to the clipboard when it is destroyed, so its block has to close before
    // the copied URL is looked at.
    ui::ScopedClipboardWriter writer;
    writer.WriteText(u"http://copied.test/x");
    writer.SetDataSource(GURL("http://frame.test/"), GURL("http://page.test/"));
  }
  ASSERT_TRUE(manager_->last_copied_url());
  EXPECT_EQ(GURL("http://copied.test/x"), manager_->last_copied_url()->url);
  EXPECT_EQ(GURL("http://page.test/"), manager_->last_copied_url()->source_main_frame_url);
  // The host's address goes into its entries.
  ReferrerChain chain;
  // The result is not looked at here: the chain's size, asserted next, already shows whether the
  // event was found.
  manager_->ReferrerChainForEventUrl(GURL("http://a.test/"), 1, OutermostFrameId(), 2, &chain);
  ASSERT_EQ(1, chain.size());
  ASSERT_EQ(1, chain.Get(0).ip_addresses_size());
  EXPECT_EQ("127.0.0.1", chain.Get(0).ip_addresses(0));

  // The first clean-up comes one lifetime after the manager was made: the
  // event from before then goes; what was recorded then is exactly one
  // lifetime old, which is not stale yet.
  task_environment_.FastForwardBy(base::Seconds(120));
  // The event was stamped at -1 s and is now 121 s old against a lifetime of 120 s; the records
  // below are at 120 s and stay.
  EXPECT_EQ(0u, manager_->event_count());
  EXPECT_EQ(1u, manager_->pending_event_count());
  EXPECT_EQ(1u, manager_->user_gesture_count());
  EXPECT_EQ(1u, manager_->host_count());
  EXPECT_TRUE(manager_->last_copied_url());
  // Moves to 200 s, between two clean-ups, so that the next one meets old and new records
  // together.
  task_environment_.FastForwardBy(base::Seconds(80));
  Record({"", "http://fresh.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED,
          base::TimeDelta()});
  // The next one, a lifetime later, takes the rest.
  task_environment_.FastForwardBy(base::Seconds(40));
  // At 240 s the fresh event is 40 s old and stays, while the records from the start are two
  // lifetimes old.
  EXPECT_EQ(1u, manager_->event_count());
  EXPECT_EQ(0u, manager_->pending_event_count());
  EXPECT_EQ(0u, manager_->user_gesture_count());
  EXPECT_EQ(0u, manager_->host_count());
  EXPECT_FALSE(manager_->last_copied_url());
}

// A chain of 12: blanks, never removals, taken from the middle of the
// entries that are neither a gesture nor beside one.
TEST_F(SafeBrowsingNavigationObserverManagerTest, ALongChainIsCappedByBlankingItsMiddle) {
  // The chain's far end, and its one step with an initiation other than the default. The eleven
  // that follow have no gesture, so the limit of 2 does not cut the walk back short.
  Record({"", "http://e0.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED});
  for (int i = 1; i < 12; ++i) {
    const std::string source = "http://e" + std::to_string(i - 1) + ".test/";
    const std::string url = "http://e" + std::to_string(i) + ".test/";
    // The step merely points into the two strings, which live until the end of this pass; Record
    // has made its URLs from them by then.
    Record({source.c_str(), url.c_str()});
  }
  ReferrerChain chain;
  EXPECT_EQ(ReferrerAttributionResult::kSuccess,
            manager_->ReferrerChainForEventUrl(GURL("http://e11.test/"), 1, OutermostFrameId(),
                                               2, &chain));
  // Blanked entries keep their places, so the size stays 12 and the indexes below still line up.
  ASSERT_EQ(12, chain.size());
  // Index 11 (the typed page) is the gesture entry, 10 is beside it; the
  // non-adjacent 0..9 lose their middle two.
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    // Two of 12 are blanked, which leaves ten with a URL. Among the ten candidates 0 to 9, four
    // stay before the gap (0 to 3) and four after it (6 to 9).
    const bool blanked = i == 4 || i == 5;
    EXPECT_EQ(blanked, !chain.Get(i).has_url());
    if (!blanked) {
      // The newest comes first, so index 0 holds e11 and index 11 holds e0.
      EXPECT_EQ("http://e" + std::to_string(11 - i) + ".test/", chain.Get(i).url());
    }
  }
}

// URLs of the policy's domains are cleared; every entry from the first one
// that lost something on says so.
TEST_F(SafeBrowsingNavigationObserverManagerTest, AllowlistedUrlsAreClearedAndMarked) {
  base::Value::List domains;
  domains.Append("allowed.test");
  // Set after the fixture made the manager, so this also shows that the list is not fixed at
  // construction.
  prefs_.SetList(prefs::kSafeBrowsingAllowlistDomains, std::move(domains));
  Record({"", "http://start.test/", {}, 1, 1, kTabOneFrame, Entry::BROWSER_INITIATED});
  Record({"http://start.test/", "http://allowed.test/"});
  Record({"http://allowed.test/", "http://mid.test/"});
  Record({"http://mid.test/", "http://end.test/"});
  ReferrerChain chain;
  manager_->ReferrerChainForEventUrl(GURL("http://end.test/"), 1, OutermostFrameId(), 2, &chain);
  ASSERT_EQ(4, chain.size());
  // Indexes run end, mid, allowed, start. Entry 1 loses its referrer and entry 2 its URL; entry 3
  // loses nothing of its own but is marked because it follows them.
  const bool marked[] = {false, true, true, true};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marked[i], chain.Get(i).is_url_removed_by_policy());
  }
  EXPECT_EQ("http://end.test/", chain.Get(0).url());
  EXPECT_EQ("http://mid.test/", chain.Get(1).url());
  // The field is absent, not merely empty.
  EXPECT_FALSE(chain.Get(1).has_referrer_url());  // allowed.test
  EXPECT_FALSE(chain.Get(2).has_url());
  // Clearing goes by single URLs, not by entries: start.test is not on the list, so the allowed
  // page's entry keeps it as referrer.
  EXPECT_EQ("http://start.test/", chain.Get(2).referrer_url());
}

}  // namespace
}  // namespace talvex_safe_browsing
