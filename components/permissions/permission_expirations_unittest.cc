/*
 * Checks the store against a preference service in memory, looking both at the map and at the
 * dictionary written to the preference. The expected dictionaries are spelled out as JSON, so a
 * change of the stored form fails here even if loading and writing still agree with each other. A
 * restart is played by building a second store on the same preferences.
 */
#include "components/permissions/permission_expirations.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/json/json_reader.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/permissions/permission_lifetime_manager.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace permissions {
namespace {

constexpr ContentSettingsType kGeolocation = ContentSettingsType::GEOLOCATION;
constexpr ContentSettingsType kNotifications = ContentSettingsType::NOTIFICATIONS;

// The same epoch and unit as the key's text form, so At(1000) is stored under "1000".
base::Time At(int64_t microseconds) {
  return base::Time::FromDeltaSinceWindowsEpoch(base::Microseconds(microseconds));
}

// Leaving out `embedding` passes an empty GURL, which compares equal to a record loaded without an
// embedding origin.
PermissionOrigins Origins(const char* requesting, const char* embedding = "",
                          ContentSetting setting = CONTENT_SETTING_ALLOW) {
  return PermissionOrigins(GURL(requesting), GURL(embedding), setting);
}

class PermissionExpirationsTest : public testing::Test {
 protected:
  // Preferences have to be registered before a store is built, since its constructor already reads
  // them.
  PermissionExpirationsTest() {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    content_settings::RegisterContentSettingsPrefsForTesting(registry.get());
    PermissionLifetimeManager::RegisterProfilePrefs(registry.get());
    prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
  }

  const base::Value::Dict& Stored() { return prefs_->GetDict(kPermissionLifetimeExpirationsPref); }
  // `json` must parse to a dictionary; the result is used without a check.
  void Store(const char* json) {
    prefs_->SetDict(kPermissionLifetimeExpirationsPref,
                    std::move(base::JSONReader::Read(json)->GetDict()));
  }

  // Owned by the fixture, so it outlives the stores in the test bodies, which keep a pointer to
  // it.
  std::unique_ptr<TestingPrefServiceSimple> prefs_;
};

// The inner scope ends the first store before the second one loads. Its destructor writes nothing,
// so what is found afterwards was written by the single additions.
TEST_F(PermissionExpirationsTest, DecisionsSurviveARestartInThePreference) {
  {
    PermissionExpirations store(prefs_.get());
    store.AddExpiringPermission(kGeolocation, PermissionExpirationKey::ForTime(At(1000)),
                                Origins("https://a.test/", "https://top.test/"));
    // Same type, same moment: one key, one list.
    store.AddExpiringPermission(kGeolocation, PermissionExpirationKey::ForTime(At(1000)),
                                Origins("https://b.test/", "https://b.test/",
                                        CONTENT_SETTING_BLOCK));
    store.AddExpiringPermission(kNotifications, PermissionExpirationKey::ForDomain("c.test"),
                                Origins("https://www.c.test/"));
  }
  // The stored form, as a later version reads it.
  EXPECT_EQ(Stored(), base::JSONReader::Read(R"({
      "geolocation": {"1000": [{"ro": "https://a.test/", "eo": "https://top.test/", "cs": 1},
                               {"ro": "https://b.test/", "cs": 2}]},
      "notifications": {"c.test": [{"ro": "https://www.c.test/", "cs": 1}]}})")->GetDict());

  PermissionExpirations reloaded(prefs_.get());
  const auto& geolocation = reloaded.expirations().at(kGeolocation);
  ASSERT_EQ(geolocation.size(), 1u);
  // Both records share one key and come back in the order they were added.
  const auto& [key, records] = *geolocation.begin();
  EXPECT_EQ(key, PermissionExpirationKey::ForTime(At(1000)));
  EXPECT_EQ(records, (PermissionExpirations::ExpiringPermissions{
                         Origins("https://a.test/", "https://top.test/"),
                         Origins("https://b.test/", "", CONTENT_SETTING_BLOCK)}));
  // An embedding origin equal to the requesting one is not kept.
  EXPECT_FALSE(records[1].embedding_origin());
  EXPECT_EQ(reloaded.expirations().at(kNotifications).begin()->first.domain(), "c.test");
}

// Of the four elements under "1000" two load: the number is no dictionary and the third has no
// requesting origin. "2000" is no list and "3000" yields no record, so with "0" two keys remain.
TEST_F(PermissionExpirationsTest, DamagedContentIsSkippedAndOnlyUnknownTypesAreRemoved) {
  Store(R"({
      "geolocation": {
        "1000": [{"ro": "https://a.test/"}, 7, {"eo": "https://x.test/"},
                 {"ro": "https://b.test/", "eo": 5, "cs": "2"}],
        "2000": "not a list",
        "3000": [{"cs": 1}],
        "0": [{"ro": "https://zero.test/", "cs": 2}]
      },
      "notifications": "not a dictionary",
      "no_such_type": {"1000": [{"ro": "https://gone.test/"}]}
  })");
  PermissionExpirations store(prefs_.get());
  const auto& geolocation = store.expirations().at(kGeolocation);
  // A missing or non-integer setting counts as allow; "eo" only as text.
  EXPECT_EQ(geolocation.at(PermissionExpirationKey::ForTime(At(1000))),
            (PermissionExpirations::ExpiringPermissions{Origins("https://a.test/"),
                                                        Origins("https://b.test/")}));
  // "0" is a domain key of that one character.
  EXPECT_TRUE(geolocation.contains(PermissionExpirationKey::ForDomain("0")));
  EXPECT_EQ(geolocation.size(), 2u);
  EXPECT_FALSE(store.expirations().contains(kNotifications));
  // Loading changes the preference only for the unknown type. "notifications" is a known name with
  // a damaged value and stays, as does the damaged "2000".
  EXPECT_FALSE(Stored().contains("no_such_type"));
  EXPECT_TRUE(Stored().contains("notifications"));
  EXPECT_TRUE(Stored().FindDict("geolocation")->contains("2000"));

  // Only the all-domains removal takes the "0" key.
  EXPECT_TRUE(store.RemoveExpiredPermissions(base::Time::Max() - base::Microseconds(1)).size());
  EXPECT_TRUE(store.expirations().at(kGeolocation).contains(PermissionExpirationKey::ForDomain("0")));
  EXPECT_EQ(store.RemoveAllDomainPermissions()[kGeolocation],
            PermissionExpirations::ExpiringPermissions{
                Origins("https://zero.test/", "", CONTENT_SETTING_BLOCK)});
}

// The later moment is added first, so the result depends on the sorting of the keys and not on the
// order of insertion. The removal at 2000 has to reach into both types.
TEST_F(PermissionExpirationsTest, RemovalsTakeTheirKeysInOrderAndRewriteThePreference) {
  PermissionExpirations store(prefs_.get());
  store.AddExpiringPermission(kGeolocation, PermissionExpirationKey::ForTime(At(3000)),
                              Origins("https://late.test/"));
  store.AddExpiringPermission(kGeolocation, PermissionExpirationKey::ForTime(At(2000)),
                              Origins("https://due.test/"));
  store.AddExpiringPermission(kNotifications, PermissionExpirationKey::ForTime(At(1000)),
                              Origins("https://early.test/"));
  store.AddExpiringPermission(kGeolocation, PermissionExpirationKey::ForDomain("site.test"),
                              Origins("https://site.test/"));

  // A key that expires exactly at the time is taken.
  PermissionExpirations::ExpiredPermissions expired = store.RemoveExpiredPermissions(At(2000));
  EXPECT_EQ(expired[kGeolocation],
            PermissionExpirations::ExpiringPermissions{Origins("https://due.test/")});
  EXPECT_EQ(expired[kNotifications],
            PermissionExpirations::ExpiringPermissions{Origins("https://early.test/")});
  // The type's last record gone, its entry goes from the preference.
  EXPECT_FALSE(Stored().contains("notifications"));
  // Geolocation still has records, so only the key leaves its entry, not the type.
  EXPECT_FALSE(Stored().FindDict("geolocation")->contains("2000"));

  // An unknown domain gives an empty result, without an entry for each type searched.
  EXPECT_TRUE(store.RemoveExpiredPermissions("other.test").empty());
  EXPECT_EQ(store.RemoveExpiredPermissions("site.test")[kGeolocation],
            PermissionExpirations::ExpiringPermissions{Origins("https://site.test/")});
  // After both removals only the key at 3000 is left, in the preference as well.
  EXPECT_EQ(Stored(), base::JSONReader::Read(R"({"geolocation": {"3000":
      [{"ro": "https://late.test/", "cs": 1}]}})")->GetDict());
}

TEST_F(PermissionExpirationsTest, RemovingByPredicateKeepsTheOthersInPlace) {
  PermissionExpirations store(prefs_.get());
  const PermissionExpirationKey key = PermissionExpirationKey::ForTime(At(1000));
  store.AddExpiringPermission(kGeolocation, key, Origins("https://a.test/"));
  store.AddExpiringPermission(kGeolocation, key, Origins("https://b.test/"));
  // The two ways to get false: a type without records, even though the predicate accepts
  // everything, and a predicate that matches none.
  EXPECT_FALSE(store.RemoveExpiringPermissions(
      kNotifications, [](const PermissionOrigins&) { return true; }));
  EXPECT_FALSE(store.RemoveExpiringPermissions(
      kGeolocation, [](const PermissionOrigins&) { return false; }));
  EXPECT_TRUE(store.RemoveExpiringPermissions(kGeolocation, [](const PermissionOrigins& o) {
    return o.requesting_origin() == GURL("https://a.test/");
  }));
  // The key survives with its shorter list, so the list was rewritten under the same text.
  EXPECT_EQ(Stored(), base::JSONReader::Read(R"({"geolocation": {"1000":
      [{"ro": "https://b.test/", "cs": 1}]}})")->GetDict());
  // Taking the last record removes the key and then the type, from the map and from the preference
  // alike.
  EXPECT_TRUE(store.RemoveExpiringPermissions(kGeolocation,
                                              [](const PermissionOrigins&) { return true; }));
  EXPECT_TRUE(store.expirations().empty());
  EXPECT_TRUE(Stored().empty());
}

TEST_F(PermissionExpirationsTest, KeysSortByTimeThenDomainAndReadBackFromTheirText) {
  EXPECT_LT(PermissionExpirationKey::ForTime(At(5)), PermissionExpirationKey::ForTime(At(6)));
  // The closest case of the two kinds: the last moment before the largest time still sorts ahead
  // of a domain key.
  EXPECT_LT(PermissionExpirationKey::ForTime(base::Time::Max() - base::Microseconds(1)),
            PermissionExpirationKey::ForDomain("a.test"));
  EXPECT_LT(PermissionExpirationKey::ForDomain("a.test"),
            PermissionExpirationKey::ForDomain("b.test"));
  // A usual time, a moment before 1601, a domain, and two texts that only look like numbers. Each
  // must print as it was read, or Write would miss the stored entry when it removes the key.
  for (const char* text : {"13350000000000000", "-42", "example.test", "0", "12a"}) {
    EXPECT_EQ(PermissionExpirationKey::FromString(text).ToString(), text);
  }
  EXPECT_TRUE(PermissionExpirationKey::FromString("-42").IsTimeKey());
  EXPECT_FALSE(PermissionExpirationKey::FromString("0").IsTimeKey());
  // The largest time is the largest 64-bit count, which is what places a domain key last.
  EXPECT_EQ(PermissionExpirationKey::ForDomain("x").time().ToDeltaSinceWindowsEpoch()
                .InMicroseconds(),
            9'223'372'036'854'775'807);
}

// With a null service both Load and Write return early, so adding and removing work on the map
// alone and the fixture's own preference stays empty.
TEST_F(PermissionExpirationsTest, WithoutPreferencesTheStoreWorksInMemory) {
  PermissionExpirations store(nullptr);
  store.AddExpiringPermission(kGeolocation, PermissionExpirationKey::ForTime(At(10)),
                              Origins("https://a.test/"));
  EXPECT_EQ(store.RemoveExpiredPermissions(At(10)).size(), 1u);
  EXPECT_TRUE(Stored().empty());
}

}  // namespace
}  // namespace permissions
