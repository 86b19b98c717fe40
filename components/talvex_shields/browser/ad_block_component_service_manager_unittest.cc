/*
 * Runs the manager of filter-list choices against a temporary directory, a test preference store
 * and a small made-up catalogue. Each test puts the stored preferences into a starting state,
 * builds a manager for some locale and then lets the catalogue provider read a catalogue file,
 * because lists start only after that delivery. Results are checked on two sides that can differ:
 * what is stored in the preferences, and which lists have a running provider. Delivering a
 * catalogue again stands in for a component update.
 */
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"

#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/strings/string_util.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/ad_block_filter_list_catalog_provider.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_pref_service.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/common/pref_names.h"
#include "gtest/gtest.h"

namespace talvex_shields {
namespace {

constexpr char kGerman1[] = "11111111-0000-0000-0000-000000000001";
constexpr char kGerman2[] = "11111111-0000-0000-0000-000000000002";
constexpr char kFrench[] = "22222222-0000-0000-0000-000000000001";

// The order of the entries matters to the settings page test, which looks lists up by index. Only
// the German entries carry a component; the others show that a list without one can still be
// enabled and get a provider.
std::string Catalog(bool with_second_german_list = true) {
  std::string catalog = std::string(R"([
    {"uuid": ")") + kGerman1 + R"(", "title": "German one", "langs": ["de"],
     "list_text_component": {"component_id": "aaaa", "base64_public_key": "a2V5"}},)";
  if (with_second_german_list) {
    catalog += std::string(R"({"uuid": ")") + kGerman2 + R"(", "title": "German two",
       "langs": ["de"], "list_text_component": {"component_id": "bbbb",
       "base64_public_key": "a2V5"}},)";
  }
  catalog += std::string(R"({"uuid": ")") + kFrench + R"(", "title": "French", "langs": ["fr"]},
    {"uuid": ")" + kCookieListUuid + R"(", "title": "Cookies"},
    {"uuid": ")" + kMobileNotificationsListUuid + R"(", "title": "Mobile"}
  ])";
  return catalog;
}

// The manager keeps plain pointers to the preferences and both providers below, so a test holds it
// in a local variable, which is gone before these members are.
class AdBlockComponentServiceManagerTest : public testing::Test {
 protected:
  AdBlockComponentServiceManagerTest() {
    // The preferences have to be registered before a manager reads them.
    RegisterAdBlockLocalStatePrefs(local_state_.registry());
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
  }

  // A manager for `locale`, after the catalogue component delivered `catalog`.
  std::unique_ptr<AdBlockComponentServiceManager> Start(const char* locale,
                                                        const std::string& catalog) {
    // The null argument is the component update service, which the manager allows to be missing.
    // The manager exists before the delivery, so it is told of the catalogue as an observer.
    auto manager = std::make_unique<AdBlockComponentServiceManager>(
        &local_state_, locale, nullptr, &provider_, &filters_provider_manager_);
    Deliver(catalog);
    return manager;
  }

  void Deliver(const std::string& catalog) {
    EXPECT_TRUE(base::WriteFile(
        dir_.GetPath().Append(AdBlockFilterListCatalogProvider::kCatalogFile), catalog));
    // The file is read in a task, so nothing may be checked until the environment is idle. Calling
    // this twice overwrites the same file and reports the component ready again.
    provider_.OnComponentReady(dir_.GetPath());
    env_.RunUntilIdle();
  }

  // Looks at the preference alone, not at the manager. A missing entry, an entry that is no
  // dictionary and one without "enabled" all give false, so false does not tell "switched off"
  // from "never stored".
  bool Stored(const char* uuid) {
    const base::Value::Dict* entry =
        local_state_.GetDict(prefs::kAdBlockRegionalFilters).FindDict(uuid);
    return entry && entry->FindBool("enabled").value_or(false);
  }

  base::test::TaskEnvironment env_;
  TestingPrefServiceSimple local_state_;
  base::ScopedTempDir dir_;
  AdBlockFilterListCatalogProvider provider_{nullptr};
  AdBlockFiltersProviderManager filters_provider_manager_;
};

TEST_F(AdBlockComponentServiceManagerTest, FreshProfileGetsEveryListOfItsLanguageOnce) {
  // The locale has a region while the catalogue says only "de", so this also covers matching by
  // language.
  auto manager = Start("de-DE", Catalog());
  EXPECT_TRUE(Stored(kGerman1));
  EXPECT_TRUE(Stored(kGerman2));
  EXPECT_FALSE(Stored(kFrench));
  EXPECT_TRUE(manager->HasProviderForTesting(kGerman1));
  EXPECT_TRUE(manager->HasProviderForTesting(kGerman2));
  EXPECT_FALSE(manager->HasProviderForTesting(kFrench));
  // This flag marks the language lists as handed out. The second delivery below relies on it: the
  // list switched off by then must not count as a missing default.
  EXPECT_TRUE(local_state_.GetBoolean(prefs::kAdBlockCheckedAllDefaultRegions));

  // The user switches one off; a new catalogue version does not bring it
  // back.
  manager->EnableFilterList(kGerman2, false);
  EXPECT_FALSE(manager->HasProviderForTesting(kGerman2));
  Deliver(Catalog());
  EXPECT_FALSE(Stored(kGerman2));
  EXPECT_FALSE(manager->HasProviderForTesting(kGerman2));
  EXPECT_TRUE(manager->HasProviderForTesting(kGerman1));
}

TEST_F(AdBlockComponentServiceManagerTest, EarlierOneListUsersGetTheOthersUnlessTheyChose) {
  struct {
    const char* name;
    bool first_on;
    bool second_on;
    bool expect_second;
  } cases[] = {
      {"only the first list on", true, false, true},
      {"first list switched off", false, false, false},
      {"second list chosen by hand", true, true, true},
  };
  for (const auto& c : cases) {
    // This pair of flags describes a profile that was given one list of its language but not yet
    // the rest. Both are set again for each row, since the rows share one preference store and a
    // start changes it.
    local_state_.SetBoolean(prefs::kAdBlockCheckedDefaultRegion, true);
    local_state_.SetBoolean(prefs::kAdBlockCheckedAllDefaultRegions, false);
    local_state_.SetDict(prefs::kAdBlockRegionalFilters, base::Value::Dict());
    {
      // The inner block ends the update before the manager starts; the change is reported when the
      // update object is destroyed.
      ScopedDictPrefUpdate update(&local_state_, prefs::kAdBlockRegionalFilters);
      // In the first row only the first German list has an entry and it is on, so the second is
      // added. In the second row the same entry is off, which counts as a choice, so the second
      // list stays off too.
      update->Set(kGerman1, base::Value::Dict().Set("enabled", c.first_on));
      if (c.second_on) {
        update->Set(kGerman2, base::Value::Dict().Set("enabled", true));
      }
    }
    auto manager = Start("de", Catalog());
    EXPECT_EQ(Stored(kGerman1), c.first_on) << c.name;
    EXPECT_EQ(Stored(kGerman2), c.expect_second) << c.name;
    EXPECT_EQ(manager->HasProviderForTesting(kGerman2), c.expect_second) << c.name;
  }
}

TEST_F(AdBlockComponentServiceManagerTest, DefaultEnabledListsFollowTheirFeatureUntilTouched) {
  // Created before the manager, because the tester counts only samples recorded after its own
  // construction.
  base::HistogramTester histograms;
  auto manager = Start("en-US", Catalog());
  // The cookie list is on by its feature but not stored; the mobile list is
  // off by default.
  EXPECT_TRUE(manager->IsFilterListEnabled(kCookieListUuid));
  EXPECT_TRUE(manager->HasProviderForTesting(kCookieListUuid));
  EXPECT_FALSE(Stored(kCookieListUuid));
  EXPECT_FALSE(manager->IsFilterListEnabled(kMobileNotificationsListUuid));
  EXPECT_FALSE(manager->HasProviderForTesting(kMobileNotificationsListUuid));
  // The product's own list is in front of every catalogue and on.
  ASSERT_FALSE(manager->GetFilterListCatalog().empty());
  EXPECT_EQ(manager->GetFilterListCatalog()[0].uuid, kTalvexListUuid);
  EXPECT_TRUE(manager->HasProviderForTesting(kTalvexListUuid));
  // One sample with value 1 from the start; switching the list off below adds one with value 0.
  histograms.ExpectBucketCount("Zelko.Shields.CookieListEnabled", 1, 1);

  // Enabling a running list writes nothing and touches nothing.
  manager->EnableFilterList(kCookieListUuid, true);
  EXPECT_FALSE(local_state_.GetBoolean(prefs::kAdBlockCookieListSettingTouched));
  EXPECT_FALSE(local_state_.GetDict(prefs::kAdBlockRegionalFilters).contains(kCookieListUuid));

  // Switching it off is a choice: from now on only the stored value counts.
  manager->EnableFilterList(kCookieListUuid, false);
  EXPECT_TRUE(local_state_.GetBoolean(prefs::kAdBlockCookieListSettingTouched));
  EXPECT_FALSE(manager->IsFilterListEnabled(kCookieListUuid));
  EXPECT_FALSE(manager->HasProviderForTesting(kCookieListUuid));
  histograms.ExpectBucketCount("Zelko.Shields.CookieListEnabled", 0, 1);
  Deliver(Catalog());
  EXPECT_FALSE(manager->HasProviderForTesting(kCookieListUuid));

  // Without its feature the cookie list is off on a fresh profile.
  local_state_.ClearPref(prefs::kAdBlockCookieListSettingTouched);
  local_state_.ClearPref(prefs::kAdBlockRegionalFilters);
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(zelko_shields::features::kZelkoAdblockCookieListDefault);
  // The new manager is built and served before the assignment destroys the old one, so during this
  // delivery both observe the same provider and share the preferences.
  manager = Start("en-US", Catalog());
  EXPECT_FALSE(manager->IsFilterListEnabled(kCookieListUuid));
  EXPECT_FALSE(manager->HasProviderForTesting(kCookieListUuid));
}

TEST_F(AdBlockComponentServiceManagerTest, UnknownListsAndSettingsPageAnswer) {
  {
    ScopedDictPrefUpdate update(&local_state_, prefs::kAdBlockRegionalFilters);
    update->Set("NOT-IN-CATALOGUE", base::Value::Dict().Set("enabled", true));
    // A stored value of the wrong type must read as "not enabled" and must not stop the start.
    update->Set(kFrench, base::Value("not a dictionary"));
  }
  auto manager = Start("en", Catalog());
  EXPECT_FALSE(manager->HasProviderForTesting("NOT-IN-CATALOGUE"));
  EXPECT_FALSE(manager->HasProviderForTesting(kFrench));
  manager->EnableFilterList("NOT-IN-CATALOGUE", false);
  // The entry put there above survives: switching off a list that the catalogue lacks does not
  // touch the preferences.
  EXPECT_TRUE(local_state_.GetDict(prefs::kAdBlockRegionalFilters).contains("NOT-IN-CATALOGUE"));

  // Lower-case uuids find the list.
  manager->EnableFilterList(base::ToLowerASCII(std::string(kFrench)), true);
  // Stored() needs a dictionary, so this also shows that the write replaced the plain string
  // stored above.
  EXPECT_TRUE(Stored(kFrench));
  EXPECT_TRUE(manager->HasProviderForTesting(kFrench));

  const base::Value::List lists = manager->GetRegionalLists();
  // Five catalogue entries plus the built-in one in front make six, which puts the French list,
  // third in the catalogue, at index 3.
  ASSERT_EQ(lists.size(), 6u);
  EXPECT_EQ(*lists[0].GetDict().FindString("uuid"), kTalvexListUuid);
  EXPECT_EQ(*lists[0].GetDict().FindString("title"), "Talvex List");
  EXPECT_EQ(lists[0].GetDict().FindBool("enabled"), true);
  EXPECT_EQ(*lists[3].GetDict().FindString("uuid"), kFrench);
  EXPECT_EQ(lists[3].GetDict().FindBool("enabled"), true);
  for (const base::Value& list : lists) {
    for (const char* key : {"uuid", "url", "title", "desc", "support_url", "component_id",
                            "base64_public_key"}) {
      // FindString gives null for an absent key. Most entries here have no url, description or
      // component, so the page must get a string for each key even then.
      EXPECT_TRUE(list.GetDict().FindString(key)) << key;
    }
  }
}

// A catalogue that cannot be parsed still leads to a usable catalogue, and the German locale finds
// nothing to switch on in it.
TEST_F(AdBlockComponentServiceManagerTest, UnreadableCatalogueKeepsOnlyTheBuiltInList) {
  auto manager = Start("de", "{not json");
  ASSERT_EQ(manager->GetFilterListCatalog().size(), 1u);
  EXPECT_EQ(manager->GetFilterListCatalog()[0].uuid, kTalvexListUuid);
}

}  // namespace
}  // namespace talvex_shields
