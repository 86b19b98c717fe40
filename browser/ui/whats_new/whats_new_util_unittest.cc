/*
 * Checks the version parsing on its own, then the decision through the overload that takes its
 * inputs as a parameter, so no running browser or profile is needed. The fixture supplies local
 * state and field trials, and the cases vary one input at a time.
 */
#include "browser/ui/whats_new/whats_new_util.h"

#include <memory>

#include "base/metrics/field_trial.h"
#include "base/metrics/field_trial_params.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace whats_new {
namespace {

TEST(WhatsNewTest, MajorVersionIsTheMiddleTwoParts) {
  EXPECT_EQ(2.0, GetMajorVersionNumber("126.2.0.37"));
  EXPECT_EQ(1.67, GetMajorVersionNumber("126.1.67.118"));
  EXPECT_FALSE(GetMajorVersionNumber("126.2"));
  EXPECT_FALSE(GetMajorVersionNumber("126.x.0.1"));
}

// The field trial list is process-wide, so the constructor sets the existing one aside and the
// destructor puts it back. The preference is registered here because the decision reads and writes
// it.
class WhatsNewDecisionTest : public testing::Test {
 protected:
  WhatsNewDecisionTest() : saved_trials_(base::FieldTrialList::BackupInstanceForTesting()) {
    RegisterWhatsNewLocalStatePrefs(local_state_.registry());
  }
  ~WhatsNewDecisionTest() override {
    base::FieldTrialList::RestoreInstanceForTesting(std::move(saved_trials_));
  }
  // Sets only the stable channel's parameter. Inputs() leaves the channel name empty, and the
  // tests rely on that name selecting stable.
  void SetTarget(const std::string& value) {
    base::FieldTrialList::CreateFieldTrial(kWhatsNewTrial, "Enabled");
    base::AssociateFieldTrialParams(kWhatsNewTrial, "Enabled",
                                    {{"target_major_version_stable", value}});
  }
  static WhatsNewInputs Inputs(const char* created, const char* language = "en") {
    return {std::string(created), "126.2.0.37", language, ""};
  }

  std::unique_ptr<base::FieldTrialList> saved_trials_;
  TestingPrefServiceSimple local_state_;
};

TEST_F(WhatsNewDecisionTest, ShownOnceForTheTargetOfAnUpdatedProfile) {
  SetTarget("2.0");
  EXPECT_TRUE(ShouldShowZelkoWhatsNewForState(&local_state_, Inputs("126.1.67.118")));
  EXPECT_EQ(2.0, local_state_.GetDouble(kWhatsNewLastVersionPref));
  // Same inputs as before; the stored 2.0 now equals the target, so only the last check refuses.
  EXPECT_FALSE(ShouldShowZelkoWhatsNewForState(&local_state_, Inputs("126.1.67.118")));
}

TEST_F(WhatsNewDecisionTest, NotShownWithoutAnUpdateALanguageOrTheTarget) {
  SetTarget("2.0");
  EXPECT_FALSE(ShouldShowZelkoWhatsNewForState(&local_state_, Inputs("126.2.0.37")));
  EXPECT_FALSE(ShouldShowZelkoWhatsNewForState(&local_state_, Inputs("126.1.67.118", "it")));
  WhatsNewInputs no_profile = Inputs("126.1.67.118");
  no_profile.profile_created_by_version.reset();
  EXPECT_FALSE(ShouldShowZelkoWhatsNewForState(&local_state_, no_profile));
  // Still the registered default: a refused decision must not record the target, or the page would
  // be lost for a later start that qualifies.
  EXPECT_EQ(0, local_state_.GetDouble(kWhatsNewLastVersionPref));
}

TEST_F(WhatsNewDecisionTest, NotShownForAnotherTargetOrWithoutTheTrial) {
  // Runs before SetTarget, so this covers the missing trial; the call after it covers a target of
  // 2.1 against a running 2.0.
  EXPECT_FALSE(ShouldShowZelkoWhatsNewForState(&local_state_, Inputs("126.1.67.118")));
  SetTarget("2.1");
  EXPECT_FALSE(ShouldShowZelkoWhatsNewForState(&local_state_, Inputs("126.1.67.118")));
  EXPECT_EQ(0, local_state_.GetDouble(kWhatsNewLastVersionPref));
}

}  // namespace
}  // namespace whats_new
