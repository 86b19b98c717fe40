/*
 * Checks the preference steps around profile start on testing profiles and, in the last test, on a
 * profile loaded from disk. The testing profiles do not run the start steps by themselves, so the
 * tests call ReconcileHttpsOnlyMode and RecordProfileStartMetrics directly and then read the
 * preferences, the settings map and the histograms. The last test goes through the profile manager
 * instead, where the order of the steps during loading is what matters.
 */
#include "browser/zelko_prefs_migrations.h"

#include <memory>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "browser/profiles/talvex_profile_manager.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "browser/zelko_features.h"
#include "components/talvex_shields/browser/features.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/zelko_content_settings_pref_provider.h"
#include "components/content_settings/core/browser/zelko_content_settings_utils.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/zelko_shields_p3a.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace zelko {
namespace {

// Members are destroyed in reverse order, and a test's own profiles go before them, so the task
// environment outlasts everything that may post tasks.
class ZelkoProfileStartStepsTest : public testing::Test {
 protected:
  HostContentSettingsMap* MapOf(Profile* profile) {
    return HostContentSettingsMapFactory::GetForProfile(profile);
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
};

TEST_F(ZelkoProfileStartStepsTest, FreshProfileHasContentSettingsAndShieldsKeys) {
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  const PrefService* prefs = profile->GetPrefs();
  for (const char* key :
       {"content_settings_window.last_tab_index",
        content_settings::kShieldsSettingsVersion,
        content_settings::kMigratePluginExceptions,
        content_settings::kShieldsFingerprintingMigration,
        prefs::kCookieControlsMode, zelko_shields::kFirstReportedPrefName,
        zelko_shields::kAdsAllowDomainCountPrefName,
        zelko_shields::kFPStrictDomainCountPrefName}) {
    // FindPreference returns null for an undeclared key, so this checks registration and not a
    // stored value.
    EXPECT_TRUE(prefs->FindPreference(key)) << key;
  }
  EXPECT_FALSE(prefs->GetBoolean(zelko_shields::kFirstReportedPrefName));
  EXPECT_EQ(0, prefs->GetInteger(zelko_shields::kAdsStrictDomainCountPrefName));
  // Registered at 1; the profile's content settings, made with the profile
  // (its ephemeral storage needs them), have migrated the shields settings.
  EXPECT_EQ(4, prefs->GetInteger(content_settings::kShieldsSettingsVersion));
  // The platform's default until profile start replaces it.
  EXPECT_EQ(2, prefs->GetInteger(prefs::kCookieControlsMode));
}

TEST_F(ZelkoProfileStartStepsTest, ProfilesGetTheirOwnContentSettingsMap) {
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  // The off-the-record profile belongs to the regular one, so it is held as a plain pointer and
  // must not be used after that profile is gone.
  Profile* incognito = profile->GetPrimaryOTRProfile(true);
  HostContentSettingsMap* regular_map = MapOf(profile.get());
  ASSERT_TRUE(regular_map);
  ASSERT_TRUE(MapOf(incognito));
  EXPECT_NE(regular_map, MapOf(incognito));
  // Asking again must return the same map, otherwise rules set through one pointer would be lost
  // to later callers.
  EXPECT_EQ(regular_map, MapOf(profile.get()));

  std::unique_ptr<TestingProfile> system =
      TestingProfile::Builder().SetKind(Profile::Kind::kSystem).Build();
  EXPECT_FALSE(MapOf(system.get()));
  // No map: the reconcile step stops quietly.
  system->GetPrefs()->SetBoolean(prefs::kHttpsOnlyModeEnabled, true);
  ReconcileHttpsOnlyMode(system.get());
  // The feature is on by default here, so with a map the step would have set this to false. Still
  // reading true shows that the step returned before touching the preference.
  EXPECT_TRUE(system->GetPrefs()->GetBoolean(prefs::kHttpsOnlyModeEnabled));
}

TEST_F(ZelkoProfileStartStepsTest, HttpsByDefaultTakesOverHttpsOnlyMode) {
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  PrefService* prefs = profile->GetPrefs();
  prefs->SetBoolean(prefs::kHttpsOnlyModeEnabled, true);

  // The first run moves the strict choice to the shields. The second starts with the mode already
  // false and must leave BLOCK in place, as the step runs at every profile start.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ReconcileHttpsOnlyMode(profile.get());
    EXPECT_EQ(zelko_shields::BLOCK, zelko_shields::GetHttpsUpgradeControlType(
                                        MapOf(profile.get()), GURL()));
    EXPECT_FALSE(prefs->GetBoolean(prefs::kHttpsOnlyModeEnabled));
  }
}

TEST_F(ZelkoProfileStartStepsTest, WithoutHttpsByDefaultStrictMovesToPlatform) {
  base::test::ScopedFeatureList features;
  // The feature is switched off before any profile is built, and the scoped list restores it when
  // the test ends.
  features.InitAndDisableFeature(zelko_shields::features::kHttpsByDefault);
  // Only a stored BLOCK is moved: it turns the platform's mode on and leaves BLOCK_THIRD_PARTY
  // behind. The other two rows must come out as they went in, with the mode still off.
  struct Case {
    zelko_shields::ControlType stored;
    bool expected_https_only;
    zelko_shields::ControlType expected_default;
  } cases[] = {
      {zelko_shields::BLOCK, true, zelko_shields::BLOCK_THIRD_PARTY},
      {zelko_shields::BLOCK_THIRD_PARTY, false,
       zelko_shields::BLOCK_THIRD_PARTY},
      {zelko_shields::ALLOW, false, zelko_shields::ALLOW},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.stored);
    // A new profile for each row keeps the mode set by the BLOCK row from reaching the rows after
    // it.
    std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
    HostContentSettingsMap* map = MapOf(profile.get());
    // The empty URL writes the default for all sites, which is the value the step reads.
    zelko_shields::SetHttpsUpgradeControlType(map, test_case.stored, GURL());
    ReconcileHttpsOnlyMode(profile.get());
    EXPECT_EQ(test_case.expected_https_only,
              profile->GetPrefs()->GetBoolean(prefs::kHttpsOnlyModeEnabled));
    EXPECT_EQ(test_case.expected_default,
              zelko_shields::GetHttpsUpgradeControlType(map, GURL()));
  }
}

TEST_F(ZelkoProfileStartStepsTest, ShieldsReportOnlyForRegularProfiles) {
  struct Case {
    Profile::Kind kind;
    bool reported;
  } cases[] = {
      {Profile::Kind::kRegular, true},
      {Profile::Kind::kGuest, false},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(static_cast<int>(test_case.kind));
    // A tester counts only samples recorded after its construction, so each row needs its own,
    // made before the metrics are recorded.
    base::HistogramTester histograms;
    std::unique_ptr<TestingProfile> profile =
        TestingProfile::Builder().SetKind(test_case.kind).Build();
    RecordProfileStartMetrics(profile.get());
    // The sponsored-images sample is recorded before the check of the profile's kind, so a guest
    // profile yields one too.
    histograms.ExpectTotalCount("Zelko.NTP.SponsoredImagesEnabled", 1);
    // The flag starts false and is set by the shields report, so for a guest it must still be
    // false.
    EXPECT_EQ(test_case.reported, profile->GetPrefs()->GetBoolean(
                                      zelko_shields::kFirstReportedPrefName));
    histograms.ExpectTotalCount(zelko_shields::kAdBlockSettingHistogramName,
                                test_case.reported ? 1 : 0);
  }
}

// Follows one old plugin exception from the file on disk to the shields settings. The rule must
// leave its obsolete key before the content-settings provider starts, wait under the migration
// key, and be gone from there too once the map has been made.
TEST_F(ZelkoProfileStartStepsTest, ProfileLoadKeepsObsoletePluginExceptions) {
  base::ScopedTempDir user_data;
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  const base::FilePath dir = user_data.GetPath().Append("Default");
  ASSERT_TRUE(base::CreateDirectory(dir));
  // The file has to exist before the manager is created, because the profile reads its preferences
  // from it while loading.
  ASSERT_TRUE(base::WriteFile(dir.Append(ProfileImpl::kPreferencesFilename),
                              R"({"profile": {"content_settings": {"exceptions":
      {"plugins": {"https://[*.]example.test,*":
          {"per_resource": {"zelkoShields": 2}}}}}}})"));
  {
    // The inner scope destroys the manager and its profile before the tasks are run to idle and
    // the temporary directory is deleted.
    TalvexProfileManager manager(user_data.GetPath());
    Profile* profile = manager.GetLastUsedProfile();
    ASSERT_TRUE(profile);
    PrefService* prefs = profile->GetPrefs();
    // Moved away before the content-settings provider could drop it, then
    // migrated into the shields settings when the profile's map was made
    // for the shields report.
    EXPECT_FALSE(
        prefs->HasPrefPath(content_settings::kObsoletePluginExceptions));
    EXPECT_FALSE(prefs->HasPrefPath(content_settings::kMigratePluginExceptions));
    const base::Value::Dict& shields = prefs->GetDict(
        content_settings::ShieldsSettingExceptionsPrefPath("zelkoShields"));
    // Exactly one rule must arrive: none would mean the exception was lost, and more would mean it
    // was duplicated on the way.
    ASSERT_EQ(1u, shields.size()) << shields.DebugString();
    // The key is matched by its host only, so the test does not depend on how the whole pattern is
    // spelled after the migration.
    EXPECT_NE(std::string::npos, shields.begin()->first.find("example.test"));
    // The flag shows that the shields report ran during the load, which is the step that asked for
    // the map.
    EXPECT_TRUE(prefs->GetBoolean(zelko_shields::kFirstReportedPrefName));
    prefs->CommitPendingWrite();
  }
  // The profile's file is written before its directory goes.
  task_environment_.RunUntilIdle();
}

}  // namespace
}  // namespace zelko
