// The shields settings migrations, run on preference files of each older
// version (committed under test/data): each ends at version 4 with the
// expected stored settings, a second start changes nothing, and observers
// hear nothing of the migrations.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/json/values_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/content_settings/core/browser/zelko_content_settings_pref_provider.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace content_settings {
namespace {

// Counts each notification whatever its patterns or type, so a test that expects 0 also catches a
// change of an unrelated type.
class CountingObserver : public Observer {
 public:
  void OnContentSettingChanged(const ContentSettingsPattern& primary,
                               const ContentSettingsPattern& secondary,
                               ContentSettingsType type) override {
    ++count;
  }
  int count = 0;
};

base::FilePath DataPath(const std::string& name) {
  return base::FilePath(base::test::SourceRoot() +
                        "/components/content_settings/core/browser/test/data/" +
                        name);
}

// Replaces the times written now by the marker "NOW" and drops empty
// dictionaries (left behind by cleared preferences).
void Normalize(base::Value::Dict& dict, const std::string& now) {
  // The iterator moves on in the loop body, because erase() already returns the element after the
  // removed one; another step in the loop header would skip that element.
  for (auto it = dict.begin(); it != dict.end();) {
    auto [key, value] = *it;
    if (value.is_dict()) {
      // Children come first, so a dictionary that becomes empty only by losing its own empty
      // children goes too: {"a": {"b": {}}} ends as {}.
      Normalize(value.GetDict(), now);
      if (value.GetDict().empty()) {
        it = dict.erase(it);
        continue;
      }
    } else if (key == "last_modified" && value.is_string() &&
               value.GetString() == now) {
      // Only a last_modified equal to now is replaced; a time carried over from the copied file
      // stays and has to match the expected file literally. The binding refers into the
      // dictionary, so this assignment changes the stored entry.
      value = base::Value("NOW");
    }
    ++it;
  }
}

// Used for the failure message only. The dictionary is cloned because the writer takes a
// base::Value, which has to own its content.
std::string ToJson(const base::Value::Dict& dict) {
  std::string json;
  EXPECT_TRUE(base::JSONWriter::WriteWithOptions(
      base::Value(dict.Clone()), base::JSONWriter::OPTIONS_PRETTY_PRINT, &json));
  return json;
}

class ShieldsSettingsMigrationTest : public testing::TestWithParam<const char*> {
 protected:
  // Only names the preference file: the temporary directory is new, so a test must copy a file to
  // path_ before it calls StartProfile(). The check is an EXPECT because ASSERT macros return from
  // the function and cannot be used in a constructor.
  ShieldsSettingsMigrationTest() {
    registry_ = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    RegisterContentSettingsPrefsForTesting(registry_.get());
    EXPECT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().Append("Preferences");
  }

  // Starts a profile on the preference file: reads it, builds the map (the
  // migrations run), lets posted work finish, and writes the file back.
  // Returns the stored values and how many notifications an observer of
  // the map heard after the map was built.
  std::pair<base::Value::Dict, int> StartProfile() {
    // The store is read here, before PrefService takes ownership of it, so the map below is built
    // on the values from disk.
    auto store = std::make_unique<JsonPrefStore>(path_);
    EXPECT_EQ(store->ReadPrefs(), PersistentPrefStore::PREF_READ_ERROR_NONE);
    PrefService prefs(registry_, std::move(store));
    CountingObserver observer;
    int notifications = 0;
    {
      // The inner scope ends the map before the preferences are written back, and the map, which
      // holds a pointer to them, never outlives them.
      HostContentSettingsMap map(&prefs, /*is_off_the_record=*/false,
                                 /*store_last_modified=*/true,
                                 /*restore_session=*/false);
      map.AddObserver(&observer);
      // Runs work posted during construction, such as the removal of a global shields rule, while
      // the observer is still attached. The mock clock does not advance here.
      task_environment_.RunUntilIdle();
      notifications = observer.count;
      map.RemoveObserver(&observer);
      map.ShutdownOnUIThread();
    }
    // The write may finish in a posted task, so the loop is run once more; otherwise the next
    // StartProfile() could read the file as it was before the migrations.
    prefs.CommitPendingWrite();
    task_environment_.RunUntilIdle();
    return {prefs.GetUserPrefValues(), notifications};
  }

  // With mock time the clock moves only when a test moves it. The last_modified times written
  // during a start therefore equal the Now() that the test reads afterwards. It is declared first
  // so that it outlives the other members.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  scoped_refptr<user_prefs::PrefRegistrySyncable> registry_;
  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
};

TEST_P(ShieldsSettingsMigrationTest, MigratesToVersion4Once) {
  const std::string name = GetParam();
  ASSERT_TRUE(base::CopyFile(DataPath(name + ".json"), path_));
  std::string expected_json;
  ASSERT_TRUE(
      base::ReadFileToString(DataPath(name + "_expected.json"), &expected_json));
  std::optional<base::Value::Dict> expected =
      base::JSONReader::ReadDict(expected_json);
  ASSERT_TRUE(expected);

  auto [first, first_notifications] = StartProfile();
  EXPECT_EQ(first.FindIntByDottedPath(kShieldsSettingsVersion), 4);
  // CopyObsoletePluginExceptions() clears the first preference after copying it to the second, and
  // MigratePluginExceptions() clears the second once its entries are spread over the shield types.
  EXPECT_FALSE(first.FindByDottedPath(kObsoletePluginExceptions));
  EXPECT_FALSE(first.FindByDottedPath(kMigratePluginExceptions));
  EXPECT_EQ(first_notifications, 0);

  base::Value::Dict normalized = first.Clone();
  Normalize(normalized,
            base::TimeToValue(base::Time::Now()).GetString());
  // Normalized as well, so that empty dictionaries are dropped on both sides and cannot cause a
  // difference.
  Normalize(*expected, "");
  EXPECT_EQ(normalized, *expected) << "stored:\n"
                                   << ToJson(normalized) << "expected:\n"
                                   << ToJson(*expected);

  // A second start finds nothing to do.
  task_environment_.FastForwardBy(base::Minutes(1));
  // The clock is now a minute later and the results are compared without Normalize(), so a rule
  // that is merely rewritten with the same setting and a fresh last_modified fails the test.
  auto [second, second_notifications] = StartProfile();
  EXPECT_EQ(second, first);
  EXPECT_EQ(second_notifications, 0);
}

// Each name is the stem of two data files, name.json for the start and name_expected.json for the
// result. A new case needs both.
INSTANTIATE_TEST_SUITE_P(StoredVersions,
                         ShieldsSettingsMigrationTest,
                         testing::Values("shields_settings_v1",
                                         "shields_settings_v2",
                                         "shields_settings_v3",
                                         "shields_settings_v4"));

// The settings a migrated profile answers, beyond their stored form.
TEST(ShieldsSettingsMigrationReadTest, MigratedSettingsReadAsBefore) {
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  base::FilePath path = temp_dir.GetPath().Append("Preferences");
  ASSERT_TRUE(base::CopyFile(DataPath("shields_settings_v1.json"), path));
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  RegisterContentSettingsPrefsForTesting(registry.get());
  auto store = std::make_unique<JsonPrefStore>(path);
  ASSERT_EQ(store->ReadPrefs(), PersistentPrefStore::PREF_READ_ERROR_NONE);
  PrefService prefs(registry, std::move(store));
  HostContentSettingsMap map(&prefs, false, true, false);

  // The scheme- and port-wildcard patterns cover every scheme now.
  EXPECT_EQ(map.GetContentSetting(GURL("http://example.com:8080/"), GURL(),
                                  ContentSettingsType::ZELKO_ADS),
            CONTENT_SETTING_ALLOW);
  EXPECT_EQ(map.GetContentSetting(GURL("https://off.example/"), GURL(),
                                  ContentSettingsType::ZELKO_SHIELDS),
            CONTENT_SETTING_BLOCK);
  // The global shields-off rule is gone.
  EXPECT_EQ(map.GetContentSetting(GURL("https://elsewhere.example/"), GURL(),
                                  ContentSettingsType::ZELKO_SHIELDS),
            CONTENT_SETTING_ALLOW);
  EXPECT_EQ(map.GetContentSetting(GURL("https://js.example/"), GURL(),
                                  ContentSettingsType::JAVASCRIPT),
            CONTENT_SETTING_BLOCK);
  // Third-party cookies of cookie.example's pages are blocked, its own
  // domain's allowed; all of allblocked.example's are blocked.
  EXPECT_EQ(map.GetContentSetting(GURL("https://tracker.test/"),
                                  GURL("https://cookie.example/"),
                                  ContentSettingsType::ZELKO_COOKIES),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(map.GetContentSetting(GURL("https://cdn.cookie.example/"),
                                  GURL("https://cookie.example/"),
                                  ContentSettingsType::ZELKO_COOKIES),
            CONTENT_SETTING_ALLOW);
  // The page asks for its own cookies here, the case in which a remaining first-party allow rule
  // would show.
  EXPECT_EQ(map.GetContentSetting(GURL("https://allblocked.example/"),
                                  GURL("https://allblocked.example/"),
                                  ContentSettingsType::ZELKO_COOKIES),
            CONTENT_SETTING_BLOCK);
  map.ShutdownOnUIThread();
}

TEST(ShieldsSettingsMigrationReadTest, DamagedVersionMigratesOnceAndKeepsNewRules) {
  base::test::TaskEnvironment task_environment;
  std::unique_ptr<TestingPrefServiceSimple> prefs = CreateProfilePrefsForTesting();
  // A version below 1 is first set to 1, so all steps run and end at 4. Left at -7, it would match
  // none of the checks for 1, 2 or 3, stay below 4, and have the obsolete exceptions copied over
  // the cookie rules at each start.
  prefs->SetInteger(kShieldsSettingsVersion, -7);
  prefs->SetUserPref(kObsoleteShieldsCookiesExceptions,
                     base::Value(base::Value::Dict().Set(
                         "*://old.example/*,*",
                         base::Value::Dict().Set("setting", 2))));
  auto start = [&] {
    // Building the map is what runs the migrations; the map is shut down and destroyed at once, so
    // only the preferences carry over from one start to the next.
    auto map = std::make_unique<HostContentSettingsMap>(prefs.get(), false,
                                                        true, false);
    map->ShutdownOnUIThread();
  };
  start();
  EXPECT_EQ(prefs->GetInteger(kShieldsSettingsVersion), 4);
  // Keys have the form primary,secondary. The old rule named the page's site first; turned round,
  // any cookie origin comes first and old.example second.
  EXPECT_TRUE(prefs->GetDict(kShieldsCookiesV3Exceptions)
                  .contains("*,*://old.example/*"));
  // A rule made since is not replaced by the old copy at the next start.
  {
    HostContentSettingsMap map(prefs.get(), false, true, false);
    map.SetContentSettingCustomScope(
        ContentSettingsPattern::Wildcard(),
        ContentSettingsPattern::FromString("*://new.example/*"),
        ContentSettingsType::ZELKO_COOKIES, CONTENT_SETTING_BLOCK);
    map.ShutdownOnUIThread();
  }
  // The version is 4 by now, so the copy from the obsolete exceptions is skipped. It replaces the
  // whole dictionary, and new.example would be lost with it.
  start();
  EXPECT_TRUE(prefs->GetDict(kShieldsCookiesV3Exceptions)
                  .contains("*,*://new.example/*"));
}

}  // namespace
}  // namespace content_settings
