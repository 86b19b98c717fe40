/*
 * Runs CanCollectThreatDetails through a table of consent settings and trigger types, then uses up
 * the quota of a limited type and checks that an allowed user is now refused. No tab is needed,
 * since permission comes from the options and the throttler alone.
 */
#include "components/talvex_safe_browsing/content/browser/triggers/trigger_manager.h"

#include "components/talvex_safe_browsing/content/browser/base_ui_manager.h"

#include "gtest/gtest.h"

namespace talvex_safe_browsing {
namespace {

TEST(TriggerManagerTest, PermissionFollowsConsentTypeAndQuota) {
  // With a null local state, fires are held in memory and the test starts with an empty history.
  TriggerManager manager(nullptr, nullptr);
  BlockingPageDisplayOptions opted_in;
  opted_in.extended_reporting_opt_in_allowed = true;
  opted_in.extended_reporting_enabled = true;
  // This set and the two below each differ from opted_in in one flag, so a refusal can be traced
  // to that flag.
  BlockingPageDisplayOptions may_opt_in = opted_in;
  may_opt_in.extended_reporting_enabled = false;
  BlockingPageDisplayOptions private_tab = opted_in;
  private_tab.off_the_record = true;
  BlockingPageDisplayOptions no_opt_in = opted_in;
  no_opt_in.extended_reporting_opt_in_allowed = false;

  struct Case {
    const char* name;
    // A reference, so the option sets above must outlive the table.
    const BlockingPageDisplayOptions& options;
    TriggerType type;
    bool allowed;
    TriggerManagerReason reason;
  } cases[] = {
      {"warning page, opted in", opted_in, TriggerType::SECURITY_INTERSTITIAL, true,
       TriggerManagerReason::NO_REASON},
      // The page itself offers the opt-in.
      {"warning page, may opt in", may_opt_in, TriggerType::SECURITY_INTERSTITIAL, true,
       TriggerManagerReason::NO_REASON},
      {"background trigger, may opt in", may_opt_in, TriggerType::SUSPICIOUS_SITE, false,
       TriggerManagerReason::USER_PREFERENCES},
      {"private tab, warning page", private_tab, TriggerType::SECURITY_INTERSTITIAL, false,
       TriggerManagerReason::USER_PREFERENCES},
      {"private tab, background", private_tab, TriggerType::SUSPICIOUS_SITE, false,
       TriggerManagerReason::USER_PREFERENCES},
      {"opt-in not allowed", no_opt_in, TriggerType::SECURITY_INTERSTITIAL, false,
       TriggerManagerReason::USER_PREFERENCES},
      {"retired type", opted_in, TriggerType::DEPRECATED_AD_POPUP, false,
       TriggerManagerReason::TRIGGER_TYPE_NOT_SUPPORTED},
      {"unknown type", opted_in, static_cast<TriggerType>(9), false,
       TriggerManagerReason::DAILY_QUOTA_EXCEEDED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Preset to a value that differs from what all but the last case expect, so a call that failed
    // to write the reason would show.
    TriggerManagerReason reason = TriggerManagerReason::DAILY_QUOTA_EXCEEDED;
    EXPECT_EQ(c.allowed, manager.CanCollectThreatDetails(c.options, c.type, &reason));
    EXPECT_EQ(c.reason, reason);
  }

  // Once the day's quota of a limited type is used up.
  for (int i = 0; i < TriggerThrottler::kSuspiciousSiteDefaultQuota; ++i) {
    // RecordFire does not ask for permission itself. After five fires at the default quota, the
    // fifth most recent is the first one, still well inside 24 hours.
    manager.throttler_for_testing()->RecordFire(TriggerType::SUSPICIOUS_SITE);
  }
  TriggerManagerReason reason;
  EXPECT_FALSE(manager.CanCollectThreatDetails(opted_in, TriggerType::SUSPICIOUS_SITE, &reason));
  EXPECT_EQ(TriggerManagerReason::DAILY_QUOTA_EXCEEDED, reason);
}

}  // namespace
}  // namespace talvex_safe_browsing
