/*
 * Holds the product's settings object to two rules: the three preferences in kPrefs do not stay
 * switched on while it observes them, and the queries put to it here get a refusing answer
 * whatever delegate or testing switch is in place. The fixture's tests build the object over an
 * in-memory preference service, change preferences and read them back at once. The last test goes
 * through the factory with a testing profile, to show that a profile is given such an object and
 * that it observes that profile's own preferences.
 */
#include "browser/privacy_sandbox/zelko_privacy_sandbox_settings.h"

#include <memory>

#include "base/test/task_environment.h"
#include "redoze/browser/common/pref_names.h"
#include "browser/privacy_sandbox/privacy_sandbox_settings_factory.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace zelko {
namespace {

// A delegate that would allow everything, had it been consulted.
class PermissiveDelegate
    : public privacy_sandbox::PrivacySandboxSettings::Delegate {
 public:
  // The flag lets a test see the moment at which the settings object lets go of its delegate.
  explicit PermissiveDelegate(bool* destroyed) : destroyed_(destroyed) {}
  ~PermissiveDelegate() override { *destroyed_ = true; }
  bool IsPrivacySandboxRestricted() const override { return false; }
  bool IsPrivacySandboxCurrentlyUnrestricted() const override { return true; }
  bool IsIncognitoProfile() const override { return false; }
  bool HasAppropriateTopicsConsent() const override { return true; }

 private:
  // Written by the destructor, so the flag must outlive the delegate.
  bool* destroyed_;
};

class ZelkoPrivacySandboxSettingsTest : public testing::Test {
 protected:
  // A preference has to be registered before it can be read, written or observed, so this runs
  // before a test builds the settings.
  ZelkoPrivacySandboxSettingsTest() {
    for (const char* pref : kPrefs) {
      prefs_.registry()->RegisterBooleanPref(pref, false);
    }
  }

  // The first three arguments are null because these tests need only the preferences. The object
  // works on prefs_ directly, so it must be gone before the fixture is; the tests keep it in a
  // local variable.
  std::unique_ptr<ZelkoPrivacySandboxSettings> MakeSettings() {
    return std::make_unique<ZelkoPrivacySandboxSettings>(nullptr, nullptr,
                                                         nullptr, &prefs_);
  }

  static constexpr const char* kPrefs[] = {
      prefs::kPrivacySandboxApisEnabled,
      prefs::kPrivacySandboxApisEnabledV2,
      prefs::kPrivacySandboxFirstPartySetsEnabled,
  };

  // Declared first and so destroyed last, after the preferences.
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple prefs_;
};

// The correction happens inside SetBoolean: no task runs between the write and the read, yet the
// value is false again.
TEST_F(ZelkoPrivacySandboxSettingsTest, EnablingPrefIsWrittenBackToFalse) {
  auto settings = MakeSettings();
  for (const char* pref : kPrefs) {
    SCOPED_TRACE(pref);
    prefs_.SetBoolean(pref, true);
    EXPECT_FALSE(prefs_.GetBoolean(pref));
  }
}

// Correction is driven by change notifications, not by a check at construction. Here two values
// start as true, and a write to the third brings all three back to false.
TEST_F(ZelkoPrivacySandboxSettingsTest, StoredTrueKeptUntilAnyOfTheThreeChanges) {
  // Both values are stored before the settings exist, so nobody is observing yet and they stay
  // true.
  prefs_.SetUserPref(prefs::kPrivacySandboxFirstPartySetsEnabled,
                     base::Value(true));
  prefs_.SetUserPref(prefs::kPrivacySandboxApisEnabled, base::Value(true));
  auto settings = MakeSettings();
  // Not corrected at construction.
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kPrivacySandboxFirstPartySetsEnabled));
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kPrivacySandboxApisEnabled));

  // A change of another one of the three corrects all of them.
  prefs_.SetBoolean(prefs::kPrivacySandboxApisEnabledV2, true);
  for (const char* pref : kPrefs) {
    EXPECT_FALSE(prefs_.GetBoolean(pref)) << pref;
  }
}

TEST_F(ZelkoPrivacySandboxSettingsTest, OtherPrefsAreNotTouched) {
  // Registered before the settings are built, so the object could have observed it had it watched
  // more than its own three.
  prefs_.registry()->RegisterBooleanPref("unrelated.flag", false);
  auto settings = MakeSettings();
  prefs_.SetBoolean("unrelated.flag", true);
  EXPECT_TRUE(prefs_.GetBoolean("unrelated.flag"));
}

TEST_F(ZelkoPrivacySandboxSettingsTest, ObservationEndsWithTheObject) {
  // Builds the object and destroys it in the same statement. A true value that survives the next
  // write shows that the observer left with it; a leftover one would have written false.
  MakeSettings().reset();
  prefs_.SetBoolean(prefs::kPrivacySandboxApisEnabled, true);
  EXPECT_TRUE(prefs_.GetBoolean(prefs::kPrivacySandboxApisEnabled));
}

TEST_F(ZelkoPrivacySandboxSettingsTest, ConstructorDelegateIsNotKept) {
  // Declared before the settings, so the flag is still there if the delegate dies only with them.
  bool destroyed = false;
  ZelkoPrivacySandboxSettings settings(
      std::make_unique<PermissiveDelegate>(&destroyed), nullptr, nullptr,
      &prefs_);
  // The settings are still alive here, so the delegate was destroyed during construction and not
  // along with its owner.
  EXPECT_TRUE(destroyed);
}

TEST_F(ZelkoPrivacySandboxSettingsTest, NothingIsAllowedEvenWithADelegate) {
  auto settings = MakeSettings();
  // Declared after the settings and so gone before them. The delegate has to be removed before the
  // end of the test, or its destructor could write to a flag that no longer exists.
  bool destroyed = false;
  // The first pass has no delegate, the second has one that answers in favour of everything. The
  // same expectations hold in both, so the answers depend on neither.
  for (bool with_delegate : {false, true}) {
    SCOPED_TRACE(with_delegate);
    if (with_delegate) {
      settings->SetDelegateForTesting(
          std::make_unique<PermissiveDelegate>(&destroyed));
    }
    const url::Origin top = url::Origin::Create(GURL("https://news.test/"));
    const url::Origin party = url::Origin::Create(GURL("https://ads.test/"));
    const GURL url("https://ads.test/script.js");
    // This and the next two calls ask for permission in each way the interface offers here:
    // everything, one topic, one joining site. The expectations below show that none of them has
    // an effect.
    settings->SetAllPrivacySandboxAllowedForTesting();
    settings->SetTopicAllowed(1, true);
    settings->SetFledgeJoiningAllowed("news.test", true);

    EXPECT_FALSE(settings->IsTopicsAllowed());
    EXPECT_FALSE(settings->IsTopicsAllowedForContext(top, url));
    EXPECT_FALSE(settings->IsTopicAllowed(1));
    EXPECT_FALSE(settings->IsTopicsAllowedForContextAndTopic(top, url, 1));
    // The latest possible time as the start of the accessible period leaves no topics data inside
    // it.
    EXPECT_EQ(base::Time::Max(), settings->TopicsDataAccessibleSince());
    EXPECT_FALSE(settings->IsAttributionReportingEverAllowed());
    EXPECT_FALSE(settings->IsAttributionReportingAllowed(top, party));
    EXPECT_FALSE(settings->MaySendAttributionReport(top, top, party));
    EXPECT_FALSE(
        settings->IsAttributionReportingTransitionalDebuggingAllowed(top, party));
    EXPECT_FALSE(settings->IsFledgeAllowed(top, party));
    EXPECT_FALSE(settings->IsEventReportingDestinationAttested(party));
    EXPECT_FALSE(settings->IsSharedStorageAllowed(top, party));
    EXPECT_FALSE(settings->IsSharedStorageSelectURLAllowed(top, party));
    EXPECT_FALSE(settings->IsPrivateAggregationAllowed(top, party));
    EXPECT_FALSE(settings->IsPrivateAggregationDebugModeAllowed(top, party));
    EXPECT_EQ(
        privacy_sandbox::CookieDeprecationExperimentEligibility::kIneligible,
        settings->GetCookieDeprecationExperimentCurrentEligibility());
    EXPECT_FALSE(settings->IsCookieDeprecationLabelAllowed());
    EXPECT_FALSE(settings->IsCookieDeprecationLabelAllowedForContext(top, party));
    // The two restriction queries have opposite senses, so refusing means true for this one and
    // false for the next. The delegate of the second pass gives the reverse answer to both.
    EXPECT_TRUE(settings->IsPrivacySandboxRestricted());
    EXPECT_FALSE(settings->IsPrivacySandboxCurrentlyUnrestricted());
    EXPECT_FALSE(settings->IsSubjectToM1NoticeRestricted());
    EXPECT_FALSE(settings->IsRestrictedNoticeEnabled());
    EXPECT_FALSE(settings->AreRelatedWebsiteSetsEnabled());
  }
  // Replacing the delegate destroys the one installed before.
  settings->SetDelegateForTesting(nullptr);
  EXPECT_TRUE(destroyed);
}

// Covers the wiring the fixture bypasses: the factory has to hand out the product's object and
// give it the profile's preferences.
TEST(PrivacySandboxSettingsFactoryTest, ProfileGetsTheProductSettings) {
  base::test::TaskEnvironment task_environment;
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  privacy_sandbox::PrivacySandboxSettings* settings =
      PrivacySandboxSettingsFactory::GetForProfile(profile.get());
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->IsPrivacySandboxRestricted());
  // Asking twice returns the same object, so a profile does not end up with two of them.
  EXPECT_EQ(settings,
            PrivacySandboxSettingsFactory::GetForProfile(profile.get()));
  // Nothing but the service obtained above is asked to correct this write, so the false read back
  // shows that it observes this profile's preferences.
  profile->GetPrefs()->SetBoolean(prefs::kPrivacySandboxApisEnabledV2, true);
  EXPECT_FALSE(
      profile->GetPrefs()->GetBoolean(prefs::kPrivacySandboxApisEnabledV2));
}

}  // namespace
}  // namespace zelko
