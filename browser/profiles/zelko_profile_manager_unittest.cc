#include "browser/profiles/zelko_profile_manager.h"

#include <memory>

#include "base/files/file_util.h"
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

class ZelkoProfileManagerTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
};

TEST_F(ZelkoProfileManagerTest, WalletServesRegularProfilesAndPrivateWindowsOnlyWhenAllowed) {
  std::unique_ptr<TestingProfile> regular = TestingProfile::Builder().Build();
  Profile* incognito = regular->GetPrimaryOTRProfile(true);
  Profile* tor = regular->GetOffTheRecordProfile(zelko::GetTorProfileID(), true);
  std::unique_ptr<TestingProfile> guest =
      TestingProfile::Builder().SetKind(Profile::Kind::kGuest).Build();
  std::unique_ptr<TestingProfile> system =
      TestingProfile::Builder().SetKind(Profile::Kind::kSystem).Build();

  EXPECT_FALSE(zelko::IsWalletAllowedForProfile(nullptr));
  EXPECT_TRUE(zelko::IsWalletAllowedForProfile(regular.get()));
  EXPECT_FALSE(zelko::IsWalletAllowedForProfile(incognito));
  EXPECT_FALSE(zelko::IsWalletAllowedForProfile(tor));
  EXPECT_FALSE(zelko::IsWalletAllowedForProfile(guest.get()));
  EXPECT_FALSE(zelko::IsWalletAllowedForProfile(system.get()));
  // The user lets the wallet into private and Tor windows.
  regular->GetPrefs()->SetBoolean(zelko::kWalletPrivateWindowsEnabled, true);
  EXPECT_TRUE(zelko::IsWalletAllowedForProfile(incognito));
  EXPECT_TRUE(zelko::IsWalletAllowedForProfile(tor));
}

TEST_F(ZelkoProfileManagerTest, AnInitialisedProfileHasItsStartServicesAtOnce) {
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
  base::ScopedTempDir user_data;
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  {
    TalvexProfileManager manager(user_data.GetPath());
    Profile* profile = manager.GetLastUsedProfile();
    ASSERT_TRUE(profile);
    for (const char* name :
         {"ZelkoWalletAutoPinService", "IpfsService", "ZelkoWalletService",
          "URLSanitizerService", "ProfileMiscMetricsService", "TalvexWalletAuthService",
          "TalvexReferralsAuthService", "TalvexUnblockerAuthService"}) {
      zelko::ProductServiceFactory* factory = zelko::ProductServiceFactory::GetIfBuilt(name);
      ASSERT_TRUE(factory) << name;
      EXPECT_TRUE(factory->GetIfExists(profile)) << name;
    }
    // Made on first request only: the renderer configuration updater, made
    // with the profile, asks for it where the wallet is allowed.
    EXPECT_TRUE(
        zelko::ProductServiceFactory::GetIfBuilt("KeyringService")->GetIfExists(profile));
    profile->GetPrefs()->CommitPendingWrite();
  }
  task_environment_.RunUntilIdle();
}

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
      EXPECT_EQ(c.allowed, profile != nullptr);
      if (profile) {
        profile->GetPrefs()->CommitPendingWrite();
      }
    }
  }
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(root.DirName().Append("elsewhere")));
}

}  // namespace
