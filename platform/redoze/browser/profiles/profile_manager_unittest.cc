/*
 * Exercises ProfileManager against a fresh temporary user data directory, without mocks: real
 * profiles are loaded and their preference files read. The tests build a manager on that path, ask
 * it for a profile by last use or by directory, and check identity, kind and preferences. What a
 * test finds on disk is what it put there itself, either by writing a file beforehand or by
 * running an earlier manager. Managers are locals of the test bodies, so they are gone before the
 * fixture's directory and task environment.
 */
#include "redoze/browser/profiles/profile_manager.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_attributes_storage.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "redoze/browser/profiles/profile_manager_observer.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace {

// Keeps the notifications in arrival order, so a test can compare the whole list and notice a
// duplicate as well as a missing call. It lives on the test's stack and must be removed from a
// manager that outlives it.
class RecordingObserver : public ProfileManagerObserver {
 public:
  void OnProfileAdded(Profile* profile) override { added.push_back(profile); }
  void OnProfileManagerDestroying() override { destroying = true; }
  std::vector<Profile*> added;
  bool destroying = false;
};

class ProfileManagerTest : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without its directory.
  void SetUp() override { ASSERT_TRUE(user_data_.CreateUniqueTempDir()); }

  // Declared first and so destroyed last: tasks can still be posted while the directory below is
  // being removed.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir user_data_;
};

TEST_F(ProfileManagerTest, LoadsTheInitialProfileOnceAndTellsObservers) {
  ProfileManager manager(user_data_.GetPath());
  RecordingObserver observer;
  // Added before the first request, since that request is what loads the profile and sends the
  // notification.
  manager.AddObserver(&observer);
  Profile* profile = manager.GetLastUsedProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(user_data_.GetPath().Append("Default"), profile->GetPath());
  EXPECT_TRUE(profile->IsRegularProfile());
  EXPECT_TRUE(profile->IsNewProfile());
  // The second request must return the same object. The one-element lists below then show that it
  // neither loaded nor announced the profile again.
  EXPECT_EQ(profile, manager.GetLastUsedProfile());
  EXPECT_EQ(std::vector<Profile*>{profile}, observer.added);
  EXPECT_EQ(std::vector<Profile*>{profile}, manager.GetLoadedProfiles());
  ProfileAttributesEntry* entry =
      manager.GetProfileAttributesStorage().GetProfileAttributesWithPath(
          profile->GetPath());
  ASSERT_TRUE(entry);
  EXPECT_EQ("Person 1", entry->GetLocalProfileName());
  // The observer is declared after the manager and is destroyed first, so leaving it registered
  // would give the manager a dangling pointer during its own destruction.
  manager.RemoveObserver(&observer);
}

TEST_F(ProfileManagerTest, RefusesDirectoriesOutsideTheUserDataDirectory) {
  ProfileManager manager(user_data_.GetPath());
  // Two ways to miss: a sibling of the user data directory, and a path inside it but two levels
  // down. Neither may leave a loaded profile behind.
  EXPECT_FALSE(manager.GetProfile(user_data_.GetPath().DirName().Append("x")));
  EXPECT_FALSE(manager.GetProfile(user_data_.GetPath().Append("a").Append("b")));
  EXPECT_TRUE(manager.GetLoadedProfiles().empty());
}

TEST_F(ProfileManagerTest, GuestAndSystemProfilesAreNotPersonal) {
  ProfileManager manager(user_data_.GetPath());
  // Nothing but the directory name tells the manager which kind of profile is wanted here.
  Profile* guest =
      manager.GetProfile(user_data_.GetPath().Append("Guest Profile"));
  Profile* system =
      manager.GetProfile(user_data_.GetPath().Append("System Profile"));
  ASSERT_TRUE(guest && system);
  EXPECT_TRUE(guest->IsGuestSession());
  EXPECT_TRUE(system->IsSystemProfile());
  EXPECT_EQ(profile_metrics::BrowserProfileType::kGuest,
            profile_metrics::GetBrowserProfileType(guest));
  EXPECT_EQ(profile_metrics::BrowserProfileType::kSystem,
            profile_metrics::GetBrowserProfileType(system));
  for (Profile* profile : {guest, system}) {
    EXPECT_FALSE(profile->GetPrefs()->GetBoolean(prefs::kSigninAllowed));
    EXPECT_FALSE(profile->GetPrefs()->GetBoolean(prefs::kEditBookmarksEnabled));
  }
}

TEST_F(ProfileManagerTest, OffTheRecordProfilesReadTheOriginalAndKeepTheirOwn) {
  ProfileManager manager(user_data_.GetPath());
  Profile* profile = manager.GetLastUsedProfile();
  // Set before the incognito profile exists. The default is true, as the corrupt-file test shows,
  // so reading false through incognito proves that the value comes from the original.
  profile->GetPrefs()->SetBoolean(prefs::kSearchSuggestEnabled, false);
  Profile* incognito = profile->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  Profile* tor = profile->GetOffTheRecordProfile(
      Profile::OTRProfileID("Tor::Profile"), /*create_if_needed=*/true);
  ASSERT_TRUE(incognito && tor);
  EXPECT_NE(incognito, tor);
  EXPECT_TRUE(incognito->IsIncognitoProfile());
  EXPECT_FALSE(tor->IsIncognitoProfile());
  EXPECT_EQ("Tor::Profile", tor->GetOTRProfileID().ToString());
  EXPECT_EQ(profile, tor->GetOriginalProfile());
  EXPECT_EQ(profile_metrics::BrowserProfileType::kOtherOffTheRecordProfile,
            profile_metrics::GetBrowserProfileType(tor));
  EXPECT_FALSE(incognito->GetPrefs()->GetBoolean(prefs::kSearchSuggestEnabled));
  // The write must stay in the incognito profile's own layer: it reads back true there while the
  // original still reads false.
  incognito->GetPrefs()->SetBoolean(prefs::kSearchSuggestEnabled, true);
  EXPECT_TRUE(incognito->GetPrefs()->GetBoolean(prefs::kSearchSuggestEnabled));
  EXPECT_FALSE(profile->GetPrefs()->GetBoolean(prefs::kSearchSuggestEnabled));
  // Asked of incognito with creation off, the lookup still finds the Tor profile, so siblings are
  // found through the original they share.
  EXPECT_EQ(tor, incognito->GetOffTheRecordProfile(
                     Profile::OTRProfileID("Tor::Profile"), false));
  // From here on `tor` must not be dereferenced, so the check below looks it up by id.
  profile->DestroyOffTheRecordProfile(tor);
  EXPECT_FALSE(profile->HasOffTheRecordProfile(
      Profile::OTRProfileID("Tor::Profile")));
}

TEST_F(ProfileManagerTest, ACorruptPreferenceFileIsSetAsideAndDefaultsApply) {
  const base::FilePath dir = user_data_.GetPath().Append("Default");
  ASSERT_TRUE(base::CreateDirectory(dir));
  const base::FilePath file = dir.Append(ProfileImpl::kPreferencesFilename);
  // Cut off inside the word false, so it cannot parse as JSON. Had the value been salvaged, the
  // preference would read false; reading true below means the default applied.
  const std::string truncated = R"({"search": {"suggest_enabled": fal)";
  ASSERT_TRUE(base::WriteFile(file, truncated));

  ProfileManager manager(user_data_.GetPath());
  Profile* profile = manager.GetLastUsedProfile();
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->GetPrefs()->GetBoolean(prefs::kSearchSuggestEnabled));
  // Falling back to defaults does not make the profile count as new.
  EXPECT_FALSE(profile->IsNewProfile());
  std::string kept;
  ASSERT_TRUE(base::ReadFileToString(JsonPrefStore::GetBadFilePath(file), &kept));
  EXPECT_EQ(truncated, kept);
}

TEST_F(ProfileManagerTest, StoredValuesSurviveAReload) {
  {
    ProfileManager manager(user_data_.GetPath());
    manager.GetLastUsedProfile()->GetPrefs()->SetInteger(
        prefs::kRestoreOnStartup, 4);
  }
  // The first manager is destroyed at the end of the block above. This runs the tasks still
  // queued, so pending writes are finished before a second manager reads the same directory.
  task_environment_.RunUntilIdle();
  ProfileManager manager(user_data_.GetPath());
  Profile* profile = manager.GetLastUsedProfile();
  EXPECT_FALSE(profile->IsNewProfile());
  EXPECT_EQ(4, profile->GetPrefs()->GetInteger(prefs::kRestoreOnStartup));
}

}  // namespace
