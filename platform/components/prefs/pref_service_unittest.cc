/*
 * Exercises PrefService through TestingPrefServiceSimple, which lets a test set the user and
 * managed layers directly. The fixture registers one preference of each kind used, and the tests
 * then check layer order, type mismatches, text storage and change notification. The helpers built
 * on the service (registrar, member and scoped updates) are tested against the same fixture. The
 * death test stands apart, with a service on which nothing is registered.
 */
#include "components/prefs/pref_service.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_member.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

constexpr char kFlag[] = "test.flag";
constexpr char kCount[] = "test.count";
constexpr char kName[] = "test.name";
constexpr char kDict[] = "test.dict";
constexpr char kList[] = "test.list";
constexpr char kBig[] = "test.big";
constexpr char kWhen[] = "test.when";

class PrefServiceTest : public testing::Test {
 protected:
  // Registration happens in the constructor, so each test starts with a new service whose layers
  // above the defaults it fills itself.
  PrefServiceTest() {
    PrefRegistrySimple* registry = prefs_.registry();
    registry->RegisterBooleanPref(kFlag, true);
    registry->RegisterIntegerPref(kCount, 3);
    registry->RegisterStringPref(kName, "default");
    registry->RegisterDictionaryPref(kDict);
    registry->RegisterListPref(kList);
    registry->RegisterInt64Pref(kBig, 0);
    registry->RegisterTimePref(kWhen, base::Time());
  }

  TestingPrefServiceSimple prefs_;
};

TEST_F(PrefServiceTest, LayersAreManagedOverUserOverDefault) {
  EXPECT_EQ(prefs_.GetInteger(kCount), 3);
  EXPECT_TRUE(prefs_.FindPreference(kCount)->IsDefaultValue());

  prefs_.SetInteger(kCount, 7);
  EXPECT_EQ(prefs_.GetInteger(kCount), 7);
  EXPECT_TRUE(prefs_.HasPrefPath(kCount));

  prefs_.SetManagedPref(kCount, base::Value(11));
  EXPECT_EQ(prefs_.GetInteger(kCount), 11);
  EXPECT_TRUE(prefs_.IsManagedPreference(kCount));
  EXPECT_FALSE(prefs_.FindPreference(kCount)->IsUserModifiable());

  // Both layers have to be emptied: removing only the managed 11 would bring back the user's 7,
  // not the default 3.
  prefs_.RemoveManagedPref(kCount);
  prefs_.ClearPref(kCount);
  EXPECT_EQ(prefs_.GetInteger(kCount), 3);
  EXPECT_FALSE(prefs_.HasPrefPath(kCount));
}

TEST_F(PrefServiceTest, StoredValueOfTheWrongTypeShowsTheDefault) {
  // As if an old or hand-edited file held text where a number belongs.
  prefs_.SetUserPref(kCount, base::Value("seven"));
  EXPECT_EQ(prefs_.GetInteger(kCount), 3);
  // The text is in the user store, yet it does not count as a user value, because its type differs
  // from the integer default.
  EXPECT_FALSE(prefs_.HasPrefPath(kCount));
}

TEST_F(PrefServiceTest, ReplacedDefaultIsReturned) {
  prefs_.registry()->SetDefaultPrefValue(kName, base::Value("product"));
  EXPECT_EQ(prefs_.GetString(kName), "product");
  // Replacing the default writes nothing to the user layer, so the preference still counts as
  // being at its default.
  EXPECT_TRUE(prefs_.FindPreference(kName)->IsDefaultValue());
}

TEST_F(PrefServiceTest, SixtyFourBitAndTimeValuesSurviveAsText) {
  prefs_.SetInt64(kBig, int64_t{1} << 60);
  EXPECT_EQ(prefs_.GetInt64(kBig), int64_t{1} << 60);
  EXPECT_TRUE(prefs_.GetUserPrefValue(kBig)->is_string());

  // The trailing 123'456 microseconds make the test fail if the stored form rounds to milliseconds
  // or seconds.
  base::Time when = base::Time::FromDeltaSinceWindowsEpoch(
      base::Microseconds(13'300'000'000'123'456));
  prefs_.SetTime(kWhen, when);
  EXPECT_EQ(prefs_.GetTime(kWhen), when);
}

TEST_F(PrefServiceTest, ScopedUpdatesStartFromTheCurrentValueAndNotifyOnce) {
  int changes = 0;
  PrefChangeRegistrar registrar;
  registrar.Init(&prefs_);
  registrar.Add(kDict, base::BindRepeating([](int* n) { ++*n; }, &changes));
  {
    ScopedDictPrefUpdate update(&prefs_, kDict);
    update->Set("a", 1);
    update->Set("b", 2);
  }
  // Two Set calls give one notification, since the change is reported when the scoped update ends
  // and not at each edit.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(prefs_.GetDict(kDict).FindInt("b"), 2);
  {
    ScopedListPrefUpdate update(&prefs_, kList);
    update->Append("x");
  }
  // ASSERT ends the test on a wrong size, so the next line never indexes an empty list.
  ASSERT_EQ(prefs_.GetList(kList).size(), 1u);
  EXPECT_EQ(prefs_.GetList(kList)[0].GetString(), "x");
}

TEST_F(PrefServiceTest, RegistrarStopsWatchingWhenDestroyed) {
  std::vector<std::string> changed;
  {
    PrefChangeRegistrar registrar;
    registrar.Init(&prefs_);
    registrar.Add(kName, base::BindRepeating(
                             [](std::vector<std::string>* out,
                                const std::string& name) {
                               out->push_back(name);
                             },
                             &changed));
    prefs_.SetString(kName, "one");
    prefs_.SetString(kName, "one");  // No change, no call.
  }
  // The registrar is gone by now, so this change must not be recorded. Together with the repeated
  // "one" above, three writes leave a single entry.
  prefs_.SetString(kName, "two");
  EXPECT_EQ(changed, std::vector<std::string>{kName});
}

TEST_F(PrefServiceTest, PrefMemberFollowsChanges) {
  BooleanPrefMember flag;
  int calls = 0;
  flag.Init(kFlag, &prefs_,
            base::BindRepeating([](int* n) { ++*n; }, &calls));
  EXPECT_TRUE(*flag);
  prefs_.SetBoolean(kFlag, false);
  EXPECT_FALSE(flag.GetValue());
  flag.SetValue(true);
  EXPECT_TRUE(prefs_.GetBoolean(kFlag));
  // One call came from SetBoolean on the service and one from SetValue on the member, which also
  // writes through the service.
  EXPECT_EQ(calls, 2);
  prefs_.SetManagedPref(kFlag, base::Value(false));
  EXPECT_TRUE(flag.IsManaged());
  // The user's value is still true here; the member shows false because it follows the effective
  // value, which is now the managed one.
  EXPECT_FALSE(*flag);
}

TEST(PrefServiceDeathTest, ReadingAnUnregisteredPrefStops) {
  TestingPrefServiceSimple prefs;
  // The second argument is a pattern looked for in the error output, and it matches the CHECK
  // message of GetCheckedValue.
  EXPECT_DEATH(prefs.GetBoolean("never.registered"), "unregistered pref");
}

}  // namespace
