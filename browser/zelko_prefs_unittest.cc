/*
 * Pins down the preference keys and defaults of a profile and of the local state, and checks that
 * obsolete values leave a profile's file. The default tests fill a table of keys with expected
 * values and pass it to ExpectDefaults, which reads a store that nothing has written to. The last
 * test starts from a file on disk and loads it three times through the profile manager, comparing
 * the file after the second and third load.
 */
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/test/task_environment.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "browser/profiles/talvex_profile_manager.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "browser/zelko_local_state_prefs.h"
#include "browser/zelko_profile_prefs.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_service.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"

namespace {

// The embedder is in place before a test registers keys or builds a profile, and it is removed
// only after the test's own objects are gone.
class ZelkoPrefsTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
};

// One row of an expectation table. base::Value can be moved but not copied, so rows are built in
// place and moved into the vector.
struct KeyDefault {
  // The pointer is not owned, so it must refer to a literal or a constant that outlives the table.
  const char* key;
  base::Value value;
  // The platform's keys keep the platform's flags.
  bool product_key = true;
};

base::Value EmptyDict() {
  return base::Value(base::Value::Dict());
}

base::Value EmptyList() {
  return base::Value(base::Value::List());
}

// Every key must be declared, read its default and hold no stored value; no
// product key carries a registration flag (none takes part in sync).
void ExpectDefaults(const PrefService& prefs, const std::vector<KeyDefault>& cases) {
  // Only listed keys are checked: a declared key without a row does not fail here.
  for (const KeyDefault& c : cases) {
    const PrefService::Preference* pref = prefs.FindPreference(c.key);
    // An undeclared key ends this helper, not the calling test, so the rows after it go unchecked
    // while the test still fails.
    ASSERT_TRUE(pref) << c.key;
    // The comparison covers the type as well as the content, so a default of integer 0 does not
    // match an expected false or the string "0".
    EXPECT_EQ(c.value, *pref->GetValue()) << c.key;
    // A stored value can equal the default and pass the line above. This one fails then, because
    // the value no longer comes from the default.
    EXPECT_TRUE(pref->IsDefaultValue()) << c.key;
    if (c.product_key) {
      // Registration flags are a bit set, so 0 means that none is set.
      EXPECT_EQ(0u, prefs.registry()->GetRegistrationFlags(c.key)) << c.key;
    }
  }
}

TEST_F(ZelkoPrefsTest, FreshProfileHasEveryProductKeyWithItsDefault) {
  std::unique_ptr<TestingProfile> profile = TestingProfile::Builder().Build();
  const PrefService* prefs = profile->GetPrefs();
  // These two serve as templates: a row takes ownership of its value, so each use needs a clone.
  const base::Value f(false);
  const base::Value t(true);
  std::vector<KeyDefault> cases;
  // Wraps the push so that a row is written as key and value, with product_key left at true.
  auto add = [&cases](const char* key, base::Value value) {
    cases.push_back({key, std::move(value)});
  };
  // Rows added here skip the check of registration flags, as those belong to the platform's own
  // declaration.
  auto add_platform = [&cases](const char* key, base::Value value) {
    cases.push_back({key, std::move(value), /*product_key=*/false});
  };
  // The core layer's own keys, in their order of declaration.
  add("zelko.webtorrent_enabled", f.Clone());
  add("zelko.autofill_private_windows", t.Clone());
  add("zelko.show_bookmarks_button", t.Clone());
  add("zelko.show_side_panel_button", t.Clone());
  add("zelko.location_bar_is_wide", f.Clone());
  add("zelko.mru_cycling_enabled", f.Clone());
  add("zelko.tabs_search_show", t.Clone());
  add("zelko.tabs.mute_indicator_not_clickable", f.Clone());
  add("zelko.ask_widevine_install", t.Clone());
  add("zelko.no_script_default", f.Clone());
  add("zelko.ad_default", t.Clone());
  add("zelko.shields.advanced_view_enabled", f.Clone());
  add("zelko.shields.stats_badge_visible", t.Clone());
  add("zelko.rozido_login_default", t.Clone());
  add("zelko.fb_embed_default", t.Clone());
  add("zelko.twitter_embed_default", t.Clone());
  add("zelko.linkedin_embed_default", f.Clone());
  add("zelko.hangouts_enabled", t.Clone());
  add("import_dialog_extensions", t.Clone());
  add("import_dialog_payments", t.Clone());
  add("zelko.ipfs_companion_enabled", f.Clone());
  add("zelko.new_tab_page.show_clock", t.Clone());
  add("zelko.new_tab_page.clock_format", base::Value(""));
  add("zelko.new_tab_page.show_stats", t.Clone());
  add("zelko.new_tab_page.show_rewards", t.Clone());
  add("zelko.new_tab_page.show_together", t.Clone());
  add("zelko.new_tab_page.hide_all_widgets", f.Clone());
  add("zelko.new_tab_page.shows_options", base::Value(0));
  add("zelko.wallet.pref_version", base::Value(0));
  add("zelko.wallet.aes_256_gcm_siv_nonce", base::Value(""));
  add("zelko.wallet.encrypted_seed", base::Value(""));
  add("zelko.wallet.opted_in", f.Clone());
  add("zelko.other_search_engines_enabled", f.Clone());
  add("zelko.search.default_version", base::Value(24));
  add("zelko.web_discovery_enabled", f.Clone());
  add("zelko.web_discovery.cta_state", EmptyDict());
  add("zelko.de_amp.enabled", t.Clone());
  add("zelko.debounce.enabled", t.Clone());
  add("zelko.enable_window_closing_confirm", t.Clone());
  add("zelko.enable_closing_last_tab", t.Clone());
  add("zelko.enable_media_router_on_restart", t.Clone());
  add("zelko.reduce_language", t.Clone());
  add("zelko.default_browser.launching_count", base::Value(0));
  add("zelko.other_bookmarks_migrated", f.Clone());
  add("zelko.today.intro_dismissed", f.Clone());
  // This key, the one before it and the one after it are obsolete but still declared, because
  // MigrateObsoleteProfilePrefs clears them by name and the preference service expects a key to be
  // registered first.
  add("zelko.dont_ask_enable_web_discovery", f.Clone());
  add("zelko.zelko_search_visit_count", base::Value(0));
  add("zelko.ftx.access_token", base::Value(""));
  add("zelko.ftx.oauth_host", base::Value(""));
  add("ftx.new_tab_page.show_ftx", f.Clone());
  add("crypto_dot_com.new_tab_page.show_crypto_dot_com", f.Clone());
  add("crypto_dot_com.new_tab_page.has_bought_crypto", f.Clone());
  add("crypto_dot_com.new_tab_page.has_interacted", f.Clone());
  add("zelko.gemini.access_token", base::Value(""));
  add("zelko.gemini.refresh_token", base::Value(""));
  add("zelko.new_tab_page.show_gemini", f.Clone());
  add("zelko.binance.access_token", base::Value(""));
  add("zelko.binance.refresh_token", base::Value(""));
  add("zelko.new_tab_page.show_binance", f.Clone());
  add("zelko.zelko_suggested_site_suggestions_enabled", f.Clone());
  add("zelko.show_zelko_rewards_button", t.Clone());
  // False matters here: the migration drops the side panel's alignment when this reads true, so a
  // fresh profile keeps whatever alignment is set.
  add("zelko.sidebar.sidebar_alignment_changed_for_vertical_tabs", f.Clone());
  // The product layer's keys.
  add("zelko.tabs.vertical_tabs_enabled", t.Clone());
  add("talvex.ask_widevine_install", t.Clone());
  add("talvex.widevine_opted_in", f.Clone());
  // Features' keys that start-up reads or migrates.
  add("zelko.stats.ads_blocked", base::Value("0"));
  // The counters are declared as strings, so their default is the text "0" and an integer 0 would
  // not match.
  add("zelko.stats.trackers_blocked", base::Value("0"));
  add("zelko.stats.javascript_blocked", base::Value("0"));
  add("zelko.stats.https_upgrades", base::Value("0"));
  add("zelko.stats.fingerprinting_blocked", base::Value("0"));
  add("zelko.new_tab_page.show_background_image", t.Clone());
  // RecordProfileStartMetrics returns early unless this key and the one before it are declared.
  // With both true, a fresh profile records true.
  add("zelko.new_tab_page.show_branded_background_image", t.Clone());
  add("zelko.ipfs.auto_redirect_to_configured_gateway", f.Clone());
  add("zelko.request_otr.request_otr_action_option", base::Value(0));
  // Platform keys whose defaults the product replaces.
  add_platform(prefs::kRestoreOnStartup, base::Value(1));
  add_platform(prefs::kPromptForDownload, t.Clone());
  add_platform(prefs::kAlternateErrorPagesEnabled, f.Clone());
  add_platform(prefs::kSafeBrowsingExtendedReportingOptInAllowed, f.Clone());
  add_platform(prefs::kSideSearchEnabled, f.Clone());
  // A stored choice for this key is cleared at each load, so the default given here is the value
  // in effect after loading.
  add_platform(prefs::kNetworkPredictionOptions, base::Value(2));
  add_platform(prefs::kCloudPrintProxyEnabled, f.Clone());
  add_platform(prefs::kHideWebStoreIcon, t.Clone());
  add_platform(prefs::kPrivacySandboxApisEnabled, f.Clone());
  add_platform(prefs::kPrivacySandboxApisEnabledV2, f.Clone());
  add_platform(prefs::kScrollToTextFragmentEnabled, f.Clone());
  add_platform(prefs::kPasswordsPrefWithNewLabelUsed, t.Clone());
  add_platform(prefs::kPasswordLeakDetectionEnabled, f.Clone());
  add_platform(prefs::kSyncPayments, f.Clone());
  add_platform(prefs::kNtpUseMostVisitedTiles, t.Clone());
  add_platform(prefs::kBookmarksSidePanelViewType, base::Value(0));
  add_platform(prefs::kEnableMediaRouter, t.Clone());
  add_platform(prefs::kIsolatedWebAppsDeveloperModeAllowed, f.Clone());
  add_platform(prefs::kSearchSuggestEnabled, t.Clone());
  // The 84 keys of the tables (the 19 replaced defaults among them) and the
  // 9 features' keys above.
  EXPECT_EQ(93u, cases.size());
  // The total above is 62 core keys, 3 product-layer keys, 9 features' keys and 19 platform keys,
  // which makes 93. Adding or removing a row means changing that number and the comment with it.
  ExpectDefaults(*prefs, cases);
  // These keys are checked for registration only. The migration loops over the same list to clear
  // them, so a name added to the list has to be declared as well.
  for (const char* key : zelko::kObsoleteNewTabWidgetKeys) {
    EXPECT_TRUE(prefs->FindPreference(key)) << key;
  }
}

TEST_F(ZelkoPrefsTest, LocalStateKeysAndChangedDefaults) {
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  RegisterLocalState(registry.get());
  // This store lives in memory and starts empty, so the reads below return registered defaults.
  TestingPrefServiceSimple local_state(registry);
  EXPECT_EQ(0, local_state.GetInteger(zelko::kDarkMode));
  EXPECT_FALSE(local_state.GetBoolean(prefs::kConfirmToQuitEnabled));
  // A build without a channel is stable: no usage statistics by default.
  EXPECT_FALSE(local_state.GetBoolean(prefs::kMetricsReportingEnabled));
  EXPECT_TRUE(local_state.GetBoolean(zelko::kDefaultBrowserPromptEnabled));
  EXPECT_TRUE(local_state.GetList(zelko::kDailyUptimes).empty());
  EXPECT_EQ("", local_state.GetString(zelko::kVpnDnsConfig));
  EXPECT_EQ(-1, local_state.GetInteger("zelko_shields.p3a_usage"));
  // Tested only for being non-empty; the table in the next test compares exact values and has no
  // row for this key.
  EXPECT_FALSE(local_state.GetString("zelko.country_code").empty());
  EXPECT_FALSE(local_state.GetBoolean("talvex.widevine_opted_in"));
}

TEST_F(ZelkoPrefsTest, FreshLocalStateHasEveryProductKeyWithItsDefault) {
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  RegisterLocalState(registry.get());
  TestingPrefServiceSimple local_state(registry);
  std::vector<KeyDefault> cases;
  // As in the profile test, the plain form marks a product key, whose registration flags must be
  // 0, and add_platform leaves the flags unchecked.
  auto add = [&cases](const char* key, base::Value value) {
    cases.push_back({key, std::move(value)});
  };
  auto add_platform = [&cases](const char* key, base::Value value) {
    cases.push_back({key, std::move(value), /*product_key=*/false});
  };
  add("zelko.dark_mode", base::Value(0));
  add("zelko.sidebar.target_user_for_sidebar_enabled_test", base::Value(false));
  add("zelko.dont_ask_for_crash_reporting", base::Value(false));
  add("zelko.default_browser_prompt_enabled", base::Value(true));
  add("daily_uptimes", EmptyList());
  add("zelko.zelko_vpn.dns_config", base::Value(""));
  // The profile test lists the same name. The profile and the local state are separate stores, so
  // the key has to be declared in both and a value in one is not seen in the other.
  add("talvex.widevine_opted_in", base::Value(false));
  // Platform keys whose defaults the product replaces; a build without
  // a channel is stable: no usage statistics by default.
  add_platform(prefs::kConfirmToQuitEnabled, base::Value(false));
  add_platform(prefs::kMetricsReportingEnabled, base::Value(false));
  // Features' keys that start-up reads.
  add("zelko_shields.p3a_usage", base::Value(-1));
  add("talvex.new_tab_page.customize_p3a_usage", base::Value(-1));
  add("zelko.stats.week_of_installation", base::Value(""));
  add("talvex.referral.account_id", base::Value(""));
  add("zelko.p3a.enabled", base::Value(true));
  ExpectDefaults(local_state, cases);
}

TEST_F(ZelkoPrefsTest, ObsoleteKeysGoAtLoadAndASecondLoadChangesNothing) {
  base::ScopedTempDir user_data;
  ASSERT_TRUE(user_data.CreateUniqueTempDir());
  const base::FilePath dir = user_data.GetPath().Append("Default");
  ASSERT_TRUE(base::CreateDirectory(dir));
  const base::FilePath file = dir.Append(ProfileImpl::kPreferencesFilename);
  // The stored values are chosen to differ from the defaults, so that a read can tell them apart:
  // prediction 0 against 2, and the clock false against true. The sidebar flag is true because the
  // migration drops the alignment only in that case.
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
      // The manager is created anew for each load, so the profile is read from the file again and
      // not from memory.
      TalvexProfileManager manager(user_data.GetPath());
      Profile* profile = manager.GetLastUsedProfile();
      PrefService* prefs = profile->GetPrefs();
      // HasPrefPath looks for a stored value, so it is false for a declared key that has only its
      // default. That is what separates a cleared key from one that merely reads as its default.
      EXPECT_FALSE(prefs->HasPrefPath("zelko.ftx.access_token"));
      EXPECT_FALSE(prefs->HasPrefPath("zelko.today.intro_dismissed"));
      EXPECT_FALSE(prefs->HasPrefPath(zelko::kDefaultBrowserLaunchingCount));
      EXPECT_FALSE(prefs->HasPrefPath(prefs::kNetworkPredictionOptions));
      // With the stored 0 gone, the product's default of 2 shows through.
      EXPECT_EQ(2, prefs->GetInteger(prefs::kNetworkPredictionOptions));
      EXPECT_FALSE(prefs->HasPrefPath(prefs::kSidePanelHorizontalAlignment));
      EXPECT_FALSE(
          prefs->HasPrefPath(zelko::kSidebarAlignmentChangedForVerticalTabs));
      // What the user chose stays.
      EXPECT_FALSE(prefs->GetBoolean("zelko.new_tab_page.show_clock"));
      // Initialisation made cross-site cookies blocked by default.
      EXPECT_EQ(1, prefs->GetInteger(prefs::kCookieControlsMode));
      // The write is requested while the preference service still exists; the tasks run after the
      // scope then finish it before the file is read.
      prefs->CommitPendingWrite();
    }
    task_environment_.RunUntilIdle();
    std::string contents;
    ASSERT_TRUE(base::ReadFileToString(file, &contents));
    // The raw text is searched, so the old token is found even if it had been moved to some other
    // key.
    EXPECT_EQ(std::string::npos, contents.find("secret"));
    // The loads count from 0, so this keeps the file after the second load, and the third is
    // compared with it. The first is left out because initialisation still writes values then.
    if (load == 1) {
      after_second = contents;
    } else if (load == 2) {
      // Both texts are parsed before they are compared, so key order and white space do not count
      // as changes.
      EXPECT_EQ(base::JSONReader::Read(after_second),
                base::JSONReader::Read(contents));
    }
  }
}

}  // namespace
