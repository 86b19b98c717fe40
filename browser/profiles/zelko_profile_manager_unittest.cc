/*
 * Drives the product's profile managers, the wallet rule for profile kinds and the sync switch
 * through their observable results. Most tests build a TalvexProfileManager over a temporary user
 * data directory, open profiles by path and look at the names, preferences and services they end
 * up with. Tests that need a stored profile list or the browser process use the second fixture,
 * whose local state the manager reads. Before a test ends, pending preference writes are committed
 * and the task queue is drained, so that no write arrives after the directory is deleted.
 */
#include "browser/profiles/zelko_profile_manager.h"

#include <memory>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/test/scoped_feature_list.h"
#include "browser/gcm_driver/zelko_gcm_channel_status.h"
#include "browser/zelko_browser_main_parts.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/zelko_features.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/gcm/gcm_profile_service_factory.h"
#include "redoze/browser/profiles/profile_attributes_storage.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "browser/profiles/talvex_profile_manager.h"
#include "browser/profiles/zelko_profile_util.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"

namespace {

// Enough for tests that bring their own directory or need none; the embedder makes the product's
// preferences part of every profile built while it is in scope.
class ZelkoProfileManagerTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
};

// Goes through the kinds of profile twice, before and after the private-window setting is switched
// on, to show that only the private window's answer depends on it.
TEST_F(ZelkoProfileManagerTest, WalletServesRegularProfilesAndPrivateWindowsOnlyWhenAllowed) {
  std::unique_ptr<TestingProfile> regular = TestingProfile::Builder().Build();
  // The off-the-record profiles belong to the regular one, so the raw pointers stay valid as long
  // as it does.
  Profile* incognito = regular->GetPrimaryOTRProfile(true);
  Profile* tor = regular->GetOffTheRecordProfile(zelko::GetTorProfileID(), true);
  // Another off-the-record profile of the regular one (not its private
  // windows'): never, like Tor's.
  Profile* other_otr =
      regular->GetOffTheRecordProfile(Profile::OTRProfileID::CreateUniqueForTesting(), true);
  std::unique_ptr<TestingProfile> guest =
      TestingProfile::Builder().SetKind(Profile::Kind::kGuest).Build();
  std::unique_ptr<TestingProfile> system =
      TestingProfile::Builder().SetKind(Profile::Kind::kSystem).Build();

  // A missing context is a valid question and gets a plain refusal.
  EXPECT_FALSE(zelko::IsWalletAllowedForContext(nullptr));
  EXPECT_TRUE(zelko::IsWalletAllowedForContext(regular.get()));
  EXPECT_FALSE(zelko::IsWalletAllowedForContext(incognito));
  EXPECT_FALSE(zelko::IsWalletAllowedForContext(tor));
  EXPECT_FALSE(zelko::IsWalletAllowedForContext(guest.get()));
  EXPECT_FALSE(zelko::IsWalletAllowedForContext(system.get()));
  // The user lets the wallet into private windows; Tor windows stay
  // without it whatever the setting says.
  regular->GetPrefs()->SetBoolean(zelko::kWalletPrivateWindowsEnabled, true);
  // The setting was written on the regular profile, yet it decides for the private window, which
  // sees its parent's value.
  EXPECT_TRUE(zelko::IsWalletAllowedForContext(incognito));
  EXPECT_FALSE(zelko::IsWalletAllowedForContext(tor));
  EXPECT_FALSE(zelko::IsWalletAllowedForContext(other_otr));
}

// Services are looked up without being asked for, so a pass means that profile start created them.
TEST_F(ZelkoProfileManagerTest, AnInitialisedProfileHasItsStartServicesAtOnce) {
  // Factories have to exist before the profile, since services are created while it is
  // initialised.
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
  base::ScopedTempDir user_data;
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  {
    // The inner scope destroys the manager before the queue is drained, while the temporary
    // directory still exists.
    TalvexProfileManager manager(user_data.GetPath());
    // The directory is empty, so this creates the first profile and takes it through the whole
    // initialisation.
    Profile* profile = manager.GetLastUsedProfile();
    ASSERT_TRUE(profile);
    for (const char* name :
         {"ZelkoWalletAutoPinService", "IpfsService", "ZelkoWalletService",
          "URLSanitizerService", "ProfileMiscMetricsService", "TalvexWalletAuthService",
          "TalvexReferralsAuthService", "TalvexUnblockerAuthService"}) {
      // GetIfBuilt and GetIfExists create nothing. Using GetServiceForContext here would make the
      // service on the spot and hide a missing start step.
      zelko::ProductServiceFactory* factory = zelko::ProductServiceFactory::GetIfBuilt(name);
      ASSERT_TRUE(factory) << name;
      EXPECT_TRUE(factory->GetIfExists(profile)) << name;
    }
    // Made on first request only: the renderer configuration updater, made
    // with the profile, asks for it where the wallet is allowed.
    EXPECT_TRUE(
        zelko::ProductServiceFactory::GetIfBuilt("KeyringService")->GetIfExists(profile));
    // Starts the write now instead of leaving it to a timer that could fire after the test.
    profile->GetPrefs()->CommitPendingWrite();
  }
  task_environment_.RunUntilIdle();
}

// Tests the path rule through GetProfile, so it also shows that a refused path gives null and
// leaves nothing on disk.
TEST_F(ZelkoProfileManagerTest, ProfilesOpenOnlyInsideTheUserDataDirectory) {
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
  // The user-data directory sits inside a directory of the test's own, so
  // that what a wrong answer makes "elsewhere" is still the test's.
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const base::FilePath root = temp.GetPath().Append("user_data");
  ASSERT_TRUE(base::CreateDirectory(root));
  {
    TalvexProfileManager manager(root);
    // The accepted paths lie one and two levels below the root. Of the refused ones, the first
    // three contain "..", the fourth is a plain sibling of the root, and the last is the root
    // itself, which is no profile directory.
    struct Case {
      base::FilePath path;
      bool allowed;
    } cases[] = {
        {root.Append("Profile 2"), true},
        {root.Append("Profiles").Append("Work"), true},
        // Text that starts inside but names a directory outside.
        {root.Append("..").Append("elsewhere"), false},
        {root.Append("Default").Append("..").Append("..").Append("x"), false},
        {root.Append(".."), false},
        {root.DirName().Append("elsewhere"), false},
        {root, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path.value());
      Profile* profile = manager.GetProfile(c.path);
      // An expectation and not an assertion, so one wrong answer still lets the other paths be
      // tried.
      EXPECT_EQ(c.allowed, profile != nullptr);
      if (profile) {
        profile->GetPrefs()->CommitPendingWrite();
      }
    }
  }
  task_environment_.RunUntilIdle();
  // Checked after the queue has run, so a directory made by a delayed task would be found too.
  EXPECT_FALSE(base::PathExists(root.DirName().Append("elsewhere")));
}

// The browser-process object's own local state holds the profile list.
class ZelkoProfileManagerInBrowserTest : public ZelkoProfileManagerTest {
 protected:
  // The process object is a member and so already exists when the factories are built here.
  ZelkoProfileManagerInBrowserTest() {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    gcm::GCMProfileServiceFactory::GetInstance();
  }
  // Runs while both the process object and the task environment are still alive; members are
  // destroyed only after this body.
  ~ZelkoProfileManagerInBrowserTest() override { task_environment_.RunUntilIdle(); }

  // The directory of the process object, so that the manager and the stored profile list agree on
  // where profiles live.
  const base::FilePath& root() const { return process_.user_data_dir(); }

  ScopedZelkoBrowserProcess process_;
};

TEST_F(ZelkoProfileManagerInBrowserTest, ProfilesStillUnderAnOlderDefaultNameGetTheCurrentOne) {
  {
    // Stands for an earlier run: it writes the list to local state and is gone before the manager
    // reads the same preferences.
    ProfileAttributesStorage storage(process_->local_state(), root());
    // The four entries cover the cases of the renaming: two old default names, a user's own name
    // that looks like one, and a default name already in the current form. The second entry's name
    // and directory differ on purpose, to show that the name decides and the directory does not.
    storage.AddProfile(root().Append("Profile 1"), "Profile 1", /*is_using_default_name=*/true, 0);
    storage.AddProfile(root().Append("Profile 2"), "Profile 9", true, 3);
    storage.AddProfile(root().Append("Profile 3"), "Profile 4", /*is_using_default_name=*/false, 1);
    storage.AddProfile(root().Append("Profile 4"), "Person 5", true, 2);
  }
  // The renaming happens in this constructor, so the names can be checked straight away without
  // opening a profile.
  TalvexProfileManager manager(root());
  ProfileAttributesStorage& storage = manager.GetProfileAttributesStorage();
  // Gives a readable text for an entry that is not there, so the comparison fails with a message
  // and not with a crash.
  auto name_of = [&](const char* dir) {
    ProfileAttributesEntry* entry = storage.GetProfileAttributesWithPath(root().Append(dir));
    return entry ? entry->GetLocalProfileName() : std::string("(missing)");
  };
  // In name order: "Profile 1", then "Profile 9"; numbers the current form
  // does not use yet.
  EXPECT_EQ("Person 1", name_of("Profile 1"));
  EXPECT_EQ("Person 2", name_of("Profile 2"));
  // A name the user chose, and one already in the current form, stay.
  EXPECT_EQ("Profile 4", name_of("Profile 3"));
  // Sorting puts this entry first, but it is skipped, so the numbers 1 and 2 remain free for the
  // others.
  EXPECT_EQ("Person 5", name_of("Profile 4"));
}

// Both directories start with a saved search engine. The manager must apply its three preferences
// on top without resetting that choice.
TEST_F(ZelkoProfileManagerInBrowserTest, GuestAndSystemProfilesKeepTheirSearchEngine) {
  // What an earlier run chose for the guest profile.
  for (const char* dir : {ProfileManager::kGuestProfileDir, ProfileManager::kSystemProfileDir}) {
    // The file is written before the manager opens the profile, so it is read as the profile's
    // stored preferences.
    ASSERT_TRUE(base::CreateDirectory(root().Append(dir)));
    ASSERT_TRUE(base::WriteFile(
        root().Append(dir).Append("Preferences"),
        R"({"default_search_provider_data":{"template_url_data":{"keyword":"quack"}}})"));
  }
  TalvexProfileManager manager(root());
  for (const char* dir : {ProfileManager::kGuestProfileDir, ProfileManager::kSystemProfileDir}) {
    SCOPED_TRACE(dir);
    Profile* profile = manager.GetProfile(root().Append(dir));
    ASSERT_TRUE(profile);
    PrefService* prefs = profile->GetPrefs();
    EXPECT_FALSE(prefs->GetBoolean(prefs::kSigninAllowed));
    EXPECT_FALSE(prefs->GetBoolean(prefs::kEditBookmarksEnabled));
    EXPECT_FALSE(prefs->GetBoolean(prefs::kShowBookmarkBar));
    // Looks at the stored dictionary itself, which should come through the start unchanged.
    const std::string* keyword = prefs->GetDict(prefs::kDefaultSearchProviderData)
                                     .FindString("keyword");
    ASSERT_TRUE(keyword);
    EXPECT_EQ("quack", *keyword);
    prefs->CommitPendingWrite();
  }
  task_environment_.RunUntilIdle();
}

// Compares a fresh profile, where the channel is off, with one whose preferences file already says
// on, and then looks at a private window.
TEST_F(ZelkoProfileManagerInBrowserTest, ThePushChannelRunsOnlyWhereTheUserSwitchedItOn) {
  TalvexProfileManager manager(root());
  Profile* off = manager.GetProfile(root().Append("Default"));
  ASSERT_TRUE(off);
  gcm::GCMDriver* driver = gcm::GCMProfileServiceFactory::GetForProfile(off)->driver();
  EXPECT_FALSE(driver->IsEnabled());
  // A change reaches the driver only at the next profile start.
  off->GetPrefs()->SetBoolean(gcm::kZelkoGCMChannelStatus, true);
  // Even an explicit update after the change leaves the driver off, so the choice made at the
  // start holds for the rest of the run.
  gcm::ZelkoGCMChannelStatus::GetForProfile(off)->UpdateGCMDriverStatus();
  EXPECT_FALSE(driver->IsEnabled());
  off->GetPrefs()->CommitPendingWrite();

  // A profile whose older key says on, from an earlier version.
  const base::FilePath on_dir = root().Append("Profile 2");
  ASSERT_TRUE(base::CreateDirectory(on_dir));
  // The nested keys form the path of the older preference. It must be on disk before GetProfile,
  // because the move to the new key is part of the start.
  ASSERT_TRUE(base::WriteFile(on_dir.Append("Preferences"), R"({"gcm":{"channel_status":true}})"));
  Profile* on = manager.GetProfile(on_dir);
  ASSERT_TRUE(on);
  EXPECT_TRUE(gcm::GCMProfileServiceFactory::GetForProfile(on)->driver()->IsEnabled());
  // The value has moved: the product's key now holds true, and the older one is back to its
  // default, so a later start cannot apply it a second time.
  EXPECT_TRUE(on->GetPrefs()->GetBoolean(gcm::kZelkoGCMChannelStatus));
  EXPECT_TRUE(on->GetPrefs()->FindPreference(gcm::kObsoleteGCMChannelStatus)->IsDefaultValue());
  on->GetPrefs()->CommitPendingWrite();
  // Private windows have no channel.
  EXPECT_FALSE(gcm::GCMProfileServiceFactory::GetForProfile(on->GetPrimaryOTRProfile(true)));
  task_environment_.RunUntilIdle();
}

// Covers the four combinations of feature and switch. The feature alone decides: when on, a switch
// already given is removed; when off, a missing one is added and a given one stays.
TEST_F(ZelkoProfileManagerTest, TheSyncSwitchFollowsTheSyncFeature) {
  for (bool feature_on : {true, false}) {
    for (bool switch_given : {true, false}) {
      SCOPED_TRACE(testing::Message() << "feature " << feature_on << " switch " << switch_given);
      // Created anew in each round, so one round's feature state is undone before the next is set.
      base::test::ScopedFeatureList features;
      features.InitWithFeatureState(zelko::features::kZelkoSync, feature_on);
      // A command line of its own keeps the switch out of the one the test process uses.
      base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
      if (switch_given) {
        command_line.AppendSwitch("disable-sync");
      }
      ZelkoBrowserMainParts::ApplySyncFeatureToCommandLine(&command_line);
      EXPECT_EQ(!feature_on, command_line.HasSwitch("disable-sync"));
    }
  }
}

}  // namespace
