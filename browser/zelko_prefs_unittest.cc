#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/test/task_environment.h"
#include "browser/common/pref_names.h"
#include "browser/prefs/browser_prefs.h"
#include "browser/profiles/profile.h"
#include "browser/profiles/profile_impl.h"
#include "browser/profiles/talvex_profile_manager.h"
#include "browser/test/base/testing_profile.h"
#include "browser/zelko_local_state_prefs.h"
#include "browser/zelko_profile_prefs.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_service.h"
#include "durezevi_src/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"

namespace {

class ZelkoPrefsTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
};

TEST_F(ZelkoPrefsTest, FreshProfileHasEveryProductKeyWithItsDefault) {
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  const PrefService* prefs = profile->GetPrefs();
  struct Case {
    const char* key;
    base::Value value;
  };
  Case cases[] = {
      {"zelko.webtorrent_enabled", base::Value(false)},
      {"zelko.autofill_private_windows", base::Value(true)},
      {"zelko.ad_default", base::Value(true)},
      {"zelko.linkedin_embed_default", base::Value(false)},
      {"zelko.new_tab_page.clock_format", base::Value("")},
      {"zelko.new_tab_page.shows_options", base::Value(0)},
      {"zelko.search.default_version", base::Value(24)},
      {"zelko.web_discovery.cta_state", base::Value(base::Value::Dict())},
      {"zelko.enable_media_router_on_restart", base::Value(true)},
      {"zelko.show_zelko_rewards_button", base::Value(true)},
      {"zelko.tabs.vertical_tabs_enabled", base::Value(true)},
      {"talvex.ask_widevine_install", base::Value(true)},
      {"talvex.widevine_opted_in", base::Value(false)},
      {"zelko.default_browser.launching_count", base::Value(0)},
      // Platform keys whose defaults the product replaces.
      {prefs::kRestoreOnStartup, base::Value(1)},
      {prefs::kPromptForDownload, base::Value(true)},
      {prefs::kNetworkPredictionOptions, base::Value(2)},
      {prefs::kHideWebStoreIcon, base::Value(true)},
      {prefs::kPrivacySandboxApisEnabledV2, base::Value(false)},
      {prefs::kBookmarksSidePanelViewType, base::Value(0)},
      {prefs::kSearchSuggestEnabled, base::Value(true)},
      {prefs::kIsolatedWebAppsDeveloperModeAllowed, base::Value(false)},
  };
  for (const Case& c : cases) {
    const PrefService::Preference* pref = prefs->FindPreference(c.key);
    ASSERT_TRUE(pref) << c.key;
    EXPECT_EQ(c.value, *pref->GetValue()) << c.key;
    EXPECT_TRUE(pref->IsDefaultValue()) << c.key;
    const std::string key = c.key;
    if (key.rfind("zelko.", 0) == 0 || key.rfind("talvex.", 0) == 0) {
      EXPECT_FALSE(static_cast<const user_prefs::PrefRegistrySyncable*>(
                       prefs->registry())
                       ->IsSyncable(c.key))
          << c.key;
    }
  }
  for (const char* key : zelko::kObsoleteNewTabWidgetKeys) {
    EXPECT_TRUE(prefs->FindPreference(key)) << key;
  }
}

TEST_F(ZelkoPrefsTest, LocalStateKeysAndChangedDefaults) {
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  RegisterLocalState(registry.get());
  TestingPrefServiceSimple local_state(registry);
  EXPECT_EQ(0, local_state.GetInteger(zelko::kDarkMode));
  EXPECT_FALSE(local_state.GetBoolean(prefs::kConfirmToQuitEnabled));
  // A build without a channel is stable: no usage statistics by default.
  EXPECT_FALSE(local_state.GetBoolean(prefs::kMetricsReportingEnabled));
  EXPECT_TRUE(local_state.GetBoolean(zelko::kDefaultBrowserPromptEnabled));
  EXPECT_TRUE(local_state.GetList(zelko::kDailyUptimes).empty());
  EXPECT_EQ("", local_state.GetString(zelko::kVpnDnsConfig));
  EXPECT_EQ(-1, local_state.GetInteger("zelko_shields.p3a_usage"));
  EXPECT_FALSE(local_state.GetString("zelko.country_code").empty());
  EXPECT_FALSE(local_state.GetBoolean("talvex.widevine_opted_in"));
}

TEST_F(ZelkoPrefsTest, ObsoleteKeysGoAtLoadAndASecondLoadChangesNothing) {
  base::ScopedTempDir user_data;
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  const base::FilePath dir = user_data.GetPath().Append("Default");
  ASSERT_TRUE(base::CreateDirectory(dir));
  const base::FilePath file = dir.Append(ProfileImpl::kPreferencesFilename);
  ASSERT_TRUE(base::WriteFile(file, R"({
    "zelko": {"ftx": {"access_token": "secret"}, "today": {"intro_dismissed": true},
              "default_browser": {"launching_count": 3},
              "sidebar": {"sidebar_alignment_changed_for_vertical_tabs": true},
              "new_tab_page": {"show_clock": false}},
    "net": {"network_prediction_options": 0},
    "side_panel": {"is_right_aligned": true}
  })"));

  std::string after_second;
  // The first start also settles the initialisation values (the media-router
  // pair); from then on a load changes nothing.
  for (int load = 0; load < 3; ++load) {
    {
      TalvexProfileManager manager(user_data.GetPath());
      Profile* profile = manager.GetLastUsedProfile();
      PrefService* prefs = profile->GetPrefs();
      EXPECT_FALSE(prefs->HasPrefPath("zelko.ftx.access_token"));
      EXPECT_FALSE(prefs->HasPrefPath("zelko.today.intro_dismissed"));
      EXPECT_FALSE(prefs->HasPrefPath(zelko::kDefaultBrowserLaunchingCount));
      EXPECT_FALSE(prefs->HasPrefPath(prefs::kNetworkPredictionOptions));
      EXPECT_EQ(2, prefs->GetInteger(prefs::kNetworkPredictionOptions));
      EXPECT_FALSE(prefs->HasPrefPath(prefs::kSidePanelHorizontalAlignment));
      EXPECT_FALSE(
          prefs->HasPrefPath(zelko::kSidebarAlignmentChangedForVerticalTabs));
      // What the user chose stays.
      EXPECT_FALSE(prefs->GetBoolean("zelko.new_tab_page.show_clock"));
      // Initialisation made cross-site cookies blocked by default.
      EXPECT_EQ(1, prefs->GetInteger(prefs::kCookieControlsMode));
      prefs->CommitPendingWrite();
    }
    task_environment_.RunUntilIdle();
    std::string contents;
    ASSERT_TRUE(base::ReadFileToString(file, &contents));
    EXPECT_EQ(std::string::npos, contents.find("secret"));
    if (load == 1) {
      after_second = contents;
    } else if (load == 2) {
      EXPECT_EQ(base::JSONReader::Read(after_second),
                base::JSONReader::Read(contents));
    }
  }
}

}  // namespace
