/*
 * Checks that flag strings, field trials and scoped overrides give features and their parameters
 * the expected state. The fixture first installs an empty feature list and trial list, and a test
 * may then install a list parsed from its own flag strings. Reads of features and parameters go
 * through the process-wide list, so what they return depends on the scopes alive at that point.
 * The tests after the fixture's own manage their scopes directly, to check trial creation, nesting
 * and restoring.
 */
#include "base/feature_list.h"

#include "base/metrics/field_trial.h"
#include "base/metrics/field_trial_params.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"

namespace base {
namespace {

BASE_FEATURE(kFeatureOnByDefault, "OnByDefault", FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kFeatureOffByDefault, "OffByDefault", FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kFeatureWithParams, "WithParams", FEATURE_DISABLED_BY_DEFAULT);

enum class Mode { kFast, kSafe };
// Maps parameter text to enum values. Text with no entry here, such as "turbo" in a later test,
// gives the parameter's default.
constexpr FeatureParam<Mode>::Option kModeOptions[] = {{Mode::kFast, "fast"},
                                                       {Mode::kSafe, "safe"}};

// These defaults differ from each valid value the tests set, so a read shows whether the override
// or the default was used: count is 7 here but 42, 1 or 2 when overridden.
BASE_FEATURE_PARAM(int, kCountParam, &kFeatureWithParams, "count", 7);
BASE_FEATURE_PARAM(double, kRatioParam, &kFeatureWithParams, "ratio", 0.5);
BASE_FEATURE_PARAM(bool, kFlagParam, &kFeatureWithParams, "flag", false);
BASE_FEATURE_PARAM(std::string, kNameParam, &kFeatureWithParams, "name", "def");
BASE_FEATURE_PARAM(TimeDelta, kDelayParam, &kFeatureWithParams, "delay",
                   Seconds(30));
constexpr FeatureParam<Mode> kModeParam{&kFeatureWithParams, "mode",
                                        Mode::kSafe, &kModeOptions};

// Each test starts from no overrides and no trials.
class FeatureListTest : public testing::Test {
 protected:
  // Runs before each test body, so overrides and trials from outside the test cannot affect its
  // results.
  void SetUp() override { empty_.InitWithEmptyFeatureAndFieldTrialLists(); }

  // Installs a list made from the flag strings for the rest of the test.
  bool InitFromFlags(const std::string& enable, const std::string& disable) {
    auto list = std::make_unique<FeatureList>();
    // The parse result is kept and returned rather than checked here, because the list is
    // installed even when entries were malformed; MalformedEntriesAreSkipped needs both the false
    // result and the surviving entry.
    bool ok = list->InitFromCommandLine(enable, disable);
    flags_.InitWithFeatureList(std::move(list));
    return ok;
  }

  // Declaration order matters: members are destroyed in reverse, so the list in flags_ is undone
  // before the empty one beneath it.
  test::ScopedFeatureList empty_;
  test::ScopedFeatureList flags_;
};

TEST_F(FeatureListTest, DefaultsApplyWithoutOverrides) {
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOnByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOffByDefault));
  EXPECT_EQ(FeatureList::GetStateIfOverridden(kFeatureOnByDefault),
            std::nullopt);
  // Without any list at all, the defaults hold too.
  std::unique_ptr<FeatureList> saved = FeatureList::ClearInstanceForTesting();
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOnByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOffByDefault));
  // Puts the fixture's list back before the scopes are torn down.
  FeatureList::RestoreInstanceForTesting(std::move(saved));
}

TEST_F(FeatureListTest, FlagStringsOverrideDefaults) {
  // The spaces around the entries are trimmed, and "Other" is accepted although no feature of that
  // name is defined here: names are not checked against a registry.
  EXPECT_TRUE(InitFromFlags(" OffByDefault , Other", "OnByDefault"));
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOffByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOnByDefault));
  // Comparing the optional with false fails for nullopt as well as for true, so this tells
  // "overridden to off" from "not overridden".
  EXPECT_EQ(FeatureList::GetStateIfOverridden(kFeatureOnByDefault), false);
  FeatureList* list = FeatureList::GetInstance();
  EXPECT_TRUE(list->IsFeatureOverriddenFromCommandLine("OffByDefault"));
  EXPECT_TRUE(list->IsFeatureOverriddenFromCommandLine(
      "OnByDefault", FeatureList::OVERRIDE_DISABLE_FEATURE));
  EXPECT_FALSE(list->IsFeatureOverridden("Missing"));
}

TEST_F(FeatureListTest, DisableWinsOverEnable) {
  // OffByDefault is in both strings and ends up off; OnByDefault is only in the first, which shows
  // that the conflict leaves other entries alone.
  EXPECT_TRUE(InitFromFlags("OffByDefault,OnByDefault", "OffByDefault"));
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOffByDefault));
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOnByDefault));
}

TEST_F(FeatureListTest, ParametersAndTrialsFromFlags) {
  // The name's value has to be escaped: a raw comma would end the entry and a raw slash would end
  // the value. %2C and %2F decode to them, so a%2Cb%2Fc reads back as "a,b/c".
  EXPECT_TRUE(InitFromFlags(
      "WithParams<MyTrial.MyGroup:count/42/name/a%2Cb%2Fc/mode/fast/flag/true",
      ""));
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureWithParams));
  EXPECT_EQ(FieldTrialList::FindFullName("MyTrial"), "MyGroup");
  EXPECT_EQ(kCountParam.Get(), 42);
  EXPECT_EQ(kNameParam.Get(), "a,b/c");
  EXPECT_EQ(kModeParam.Get(), Mode::kFast);
  EXPECT_TRUE(kFlagParam.Get());
  EXPECT_EQ(kRatioParam.Get(), 0.5);  // Unset: the default.
  // The untyped lookup returns the raw text, and an empty string for a key that was not set.
  EXPECT_EQ(GetFieldTrialParamValueByFeature(kFeatureWithParams, "count"),
            "42");
  EXPECT_EQ(GetFieldTrialParamValueByFeature(kFeatureWithParams, "none"), "");
  // Looking the trial up through the feature also activates it, which is why is_active() holds
  // below.
  FieldTrial* trial = FeatureList::GetFieldTrial(kFeatureWithParams);
  ASSERT_NE(trial, nullptr);
  EXPECT_TRUE(trial->is_active());
}

TEST_F(FeatureListTest, ParametersWithoutTrialGetASyntheticTrial) {
  // Parameters are stored with a trial, so an entry that has them but no "<Trial" part gets one
  // named after the feature, with the prefixes "Study" and "Group".
  EXPECT_TRUE(InitFromFlags("WithParams:ratio/0.25", ""));
  EXPECT_EQ(kRatioParam.Get(), 0.25);
  EXPECT_EQ(FieldTrialList::FindFullName("StudyWithParams"), "GroupWithParams");
}

TEST_F(FeatureListTest, TrialAssociationWithoutStateChange) {
  // The trial must exist before the flags are read, as the entry names no group; finding "Arm" at
  // the end shows that this trial was used and not a new one.
  ASSERT_NE(FieldTrialList::CreateFieldTrial("Existing", "Arm"), nullptr);
  EXPECT_TRUE(InitFromFlags("*OnByDefault<Existing", ""));
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOnByDefault));
  // The "*" records the association without counting as an override, so the feature stays on
  // purely by its default.
  EXPECT_FALSE(FeatureList::GetInstance()->IsFeatureOverridden("OnByDefault"));
  FieldTrial* trial = FeatureList::GetFieldTrial(kFeatureOnByDefault);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->group_name(), "Arm");
}

TEST_F(FeatureListTest, MalformedEntriesAreSkipped) {
  // After the good first entry, each one breaks a different rule: a parameter key without a value,
  // no feature name before "<", an empty trial name, an empty parameter key, a bare "*", and an
  // empty group after the dot.
  EXPECT_FALSE(InitFromFlags(
      "OffByDefault,WithParams:count,<Trial,Bad<,Name:/v,*,OnByDefault<T.", ""));
  // The good entry still applies; the bad ones change nothing.
  EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOffByDefault));
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureWithParams));
  EXPECT_EQ(kCountParam.Get(), 7);
}

TEST_F(FeatureListTest, BadParameterValuesFallBackToDefaults) {
  // The entry itself is well formed, so parsing succeeds. Bad values only show when a parameter is
  // read and its text does not convert, and each parameter then falls back separately.
  EXPECT_TRUE(InitFromFlags(
      "WithParams:count/12x/ratio/abc/flag/yes/mode/turbo/name/", ""));
  EXPECT_EQ(kCountParam.Get(), 7);
  EXPECT_EQ(kRatioParam.Get(), 0.5);
  EXPECT_FALSE(kFlagParam.Get());
  EXPECT_EQ(kModeParam.Get(), Mode::kSafe);
  EXPECT_EQ(kNameParam.Get(), "def");  // Empty counts as unset.
  EXPECT_EQ(kModeParam.GetName(Mode::kFast), "fast");
}

TEST_F(FeatureListTest, DurationParameters) {
  EXPECT_EQ(kDelayParam.Get(), Seconds(30));  // Disabled: the default.
  struct Case {
    const char* text;
    std::optional<TimeDelta> expected;
  };
  // A number needs a unit, except for a plain "0". Parts add up, so "1h30m" is 60 + 30 = 90
  // minutes, and a sign may only lead the whole text, which rules out "1h-30m". Units are lower
  // case, with no space before them.
  const Case kCases[] = {
      {"0", TimeDelta()},
      {"5s", Seconds(5)},
      {"1.5s", Milliseconds(1500)},
      {"1h30m", Minutes(90)},
      {"250ms", Milliseconds(250)},
      {"-2d", Days(-2)},
      {"+3us", Microseconds(3)},
      {"1500ns", Microseconds(1.5)},
      {".5m", Seconds(30)},
      {"inf", TimeDelta::Max()},
      {"-inf", TimeDelta::Min()},
      {"", std::nullopt},
      {"5", std::nullopt},
      {"s", std::nullopt},
      {"5x", std::nullopt},
      {"5 s", std::nullopt},
      {"1h-30m", std::nullopt},
      {".s", std::nullopt},
      {"5S", std::nullopt},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(internal::ParseTimeDeltaParam(c.text), c.expected) << c.text;
  }
  // The table calls the parser directly; this checks the whole path from flag string to typed
  // parameter.
  EXPECT_TRUE(InitFromFlags("WithParams:delay/1h30m", ""));
  EXPECT_EQ(kDelayParam.Get(), Minutes(90));
}

TEST_F(FeatureListTest, BadDurationFallsBackToDefault) {
  // "soon" is a valid parameter string but not a duration, so the flags parse and the read gives
  // the default.
  EXPECT_TRUE(InitFromFlags("WithParams:delay/soon", ""));
  EXPECT_EQ(kDelayParam.Get(), Seconds(30));
}

TEST_F(FeatureListTest, DisabledFeatureHasNoParameters) {
  EXPECT_TRUE(InitFromFlags("", "WithParams"));
  ASSERT_NE(FieldTrialList::CreateFieldTrial("T", "G"), nullptr);
  // Parameters can be set once per trial and group: the second call is refused and the first
  // value, "3", stays.
  ASSERT_TRUE(AssociateFieldTrialParams("T", "G", {{"count", "3"}}));
  EXPECT_FALSE(AssociateFieldTrialParams("T", "G", {{"count", "4"}}));
  EXPECT_EQ(GetFieldTrialParamValue("T", "count"), "3");
  // Reading by trial name works, but the feature is disabled, so its typed parameter keeps the
  // default and the lookup by feature fails.
  EXPECT_EQ(kCountParam.Get(), 7);
  FieldTrialParams params;
  EXPECT_FALSE(GetFieldTrialParamsByFeature(kFeatureWithParams, &params));
}

TEST_F(FeatureListTest, OverridesSerializeForChildContexts) {
  ASSERT_TRUE(InitFromFlags("OffByDefault,WithParams<Trial1", "OnByDefault"));
  std::string enable, disable;
  FeatureList::GetInstance()->GetFeatureOverrides(&enable, &disable);
  // The trial is written without its group, and the disabled feature goes to the other string.
  EXPECT_EQ(enable, "OffByDefault,WithParams<Trial1");
  EXPECT_EQ(disable, "OnByDefault");
}

TEST_F(FeatureListTest, SerializedOverridesReadBackForDottedNames) {
  // A made-up trial for a dotted feature name must not read back as
  // "Trial.Group".
  ASSERT_TRUE(InitFromFlags("Ap.:n/5", ""));
  std::string enable, disable;
  FeatureList::GetInstance()->GetFeatureOverrides(&enable, &disable);
  // With the dot kept, the entry would end in "<StudyAp.", which reads as a trial with an empty
  // group and is rejected as malformed. The dot therefore becomes an underscore in the made-up
  // trial name.
  EXPECT_EQ(enable, "Ap.<StudyAp_");
  FeatureList reread;
  EXPECT_TRUE(reread.InitFromCommandLine(enable, disable));
}

TEST(FieldTrialTest, GroupIsFixedOnceCreated) {
  test::ScopedFeatureList scope;
  scope.InitWithEmptyFeatureAndFieldTrialLists();
  FieldTrial* trial = FieldTrialList::CreateFieldTrial("Trial", "A");
  ASSERT_NE(trial, nullptr);
  // Asking again for the same name and group returns the same object; a different group or an
  // empty name gives nullptr.
  EXPECT_EQ(FieldTrialList::CreateFieldTrial("Trial", "A"), trial);
  EXPECT_EQ(FieldTrialList::CreateFieldTrial("Trial", "B"), nullptr);
  EXPECT_EQ(FieldTrialList::CreateFieldTrial("", "B"), nullptr);
  EXPECT_TRUE(FieldTrialList::TrialExists("Trial"));
  EXPECT_EQ(FieldTrialList::FindFullName("Missing"), "");
}

TEST(ScopedFeatureListTest, NestedScopesMergeAndRestore) {
  // Each inner scope builds on the enclosing one. The count goes from 1 to 2 in the third scope,
  // back to 1 on Reset(), to the default 7 once the feature is disabled, to 1 when that block
  // ends, and to 7 outside the first scope.
  test::ScopedFeatureList outer;
  outer.InitWithEmptyFeatureAndFieldTrialLists();
  {
    test::ScopedFeatureList first;
    first.InitAndEnableFeatureWithParameters(kFeatureWithParams,
                                             {{"count", "1"}});
    EXPECT_EQ(kCountParam.Get(), 1);
    {
      test::ScopedFeatureList second;
      second.InitWithFeatures({kFeatureOffByDefault}, {kFeatureOnByDefault});
      // The enclosing scope's feature and its parameters are kept.
      EXPECT_EQ(kCountParam.Get(), 1);
      EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOffByDefault));
      EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOnByDefault));
      {
        test::ScopedFeatureList third;
        third.InitAndEnableFeatureWithParameters(kFeatureWithParams,
                                                 {{"count", "2"}});
        EXPECT_EQ(kCountParam.Get(), 2);
        // Reset() ends the scope's effect before its destructor runs.
        third.Reset();
        EXPECT_EQ(kCountParam.Get(), 1);
      }
      test::ScopedFeatureList disable;
      disable.InitAndDisableFeature(kFeatureWithParams);
      EXPECT_EQ(kCountParam.Get(), 7);
    }
    EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOffByDefault));
    EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOnByDefault));
    EXPECT_EQ(kCountParam.Get(), 1);
  }
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureWithParams));
  EXPECT_EQ(kCountParam.Get(), 7);
}

TEST(ScopedFeatureListTest, CommandLineFormAndConstructor) {
  test::ScopedFeatureList outer;
  outer.InitWithEmptyFeatureAndFieldTrialLists();
  {
    // The constructor enables the feature at once, and the end of the block undoes it.
    test::ScopedFeatureList scope(kFeatureOffByDefault);
    EXPECT_TRUE(FeatureList::IsEnabled(kFeatureOffByDefault));
  }
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOffByDefault));
  test::ScopedFeatureList flags;
  flags.InitFromCommandLine("WithParams:name/x", "OnByDefault");
  EXPECT_EQ(kNameParam.Get(), "x");
  EXPECT_FALSE(FeatureList::IsEnabled(kFeatureOnByDefault));
}

}  // namespace
}  // namespace base
