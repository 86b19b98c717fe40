/*
 * Runs the lifetime manager against a HostContentSettingsMap, test preferences and a mock clock,
 * and checks when settings fall back to ask. The fixture's Start builds a manager, and calling it
 * again over the same map and preferences plays a browser restart. Decide follows the order of a
 * real prompt, telling the manager first and storing the setting second. Tests then move the
 * clock, or run the callback that FakeMonitor handed to the fixture, and compare the map, the
 * stored dictionary and the armed time.
 */
#include "components/permissions/permission_lifetime_manager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/permissions/permission_request.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace permissions {
namespace {

constexpr char kSite[] = "https://maps.test/";
constexpr char kOther[] = "https://news.test/";

// Answers each subscription with the domain it was given for the origin.
class FakeMonitor : public PermissionOriginLifetimeMonitor {
 public:
  explicit FakeMonitor(base::RepeatingCallback<void(const std::string&)>* callback)
      : callback_(callback) {}
  // The callback goes into the fixture's destroyed_, so a test can announce the end of a site by
  // running it.
  void SetOnPermissionOriginDestroyedCallback(
      base::RepeatingCallback<void(const std::string&)> callback) override {
    *callback_ = std::move(callback);
  }
  std::string SubscribeToPermissionOriginDestruction(const GURL& requesting_origin) override {
    return requesting_origin.host() == "ip.test" ? "" : requesting_origin.host();
  }

 private:
  // Not owned. It points at the fixture's destroyed_, which is declared before manager_ and
  // therefore outlives the monitor that the manager owns.
  base::RepeatingCallback<void(const std::string&)>* callback_;
};

class PermissionLifetimeManagerTest : public testing::Test {
 protected:
  // The preferences have to be registered before the service, the map and, later, the manager use
  // them.
  PermissionLifetimeManagerTest() {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    content_settings::RegisterContentSettingsPrefsForTesting(registry.get());
    PermissionLifetimeManager::RegisterProfilePrefs(registry.get());
    prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
    map_ = std::make_unique<HostContentSettingsMap>(prefs_.get(), false, true, false);
  }
  // The manager goes first because its Shutdown stops observing the map, which has to be in
  // working order at that point.
  ~PermissionLifetimeManagerTest() override {
    if (manager_) {
      manager_->Shutdown();
    }
    map_->ShutdownOnUIThread();
  }

  // Starts (or restarts) the browser's manager over the same preferences.
  void Start(bool with_monitor = true) {
    // The old manager is gone before the new one is built, so what the new one knows of earlier
    // decisions comes from the preferences alone.
    if (manager_) {
      manager_->Shutdown();
      manager_.reset();
    }
    manager_ = std::make_unique<PermissionLifetimeManager>(
        map_.get(), prefs_.get(),
        with_monitor ? std::make_unique<FakeMonitor>(&destroyed_) : nullptr);
  }

  // The user answers a prompt of `type` for `origin` with `setting` and the
  // lifetime chosen; the context tells the manager, then stores it.
  void Decide(RequestType type, const char* origin, ContentSetting setting,
              std::optional<base::TimeDelta> lifetime, bool one_time = false) {
    PermissionRequest request(type, GURL(origin));
    request.SetLifetime(lifetime);
    manager_->PermissionDecided(request, GURL(origin), GURL(origin), setting, one_time);
    // Storing after the call sends the manager a change notice for a record it has just made. The
    // setting matches the record, so the record survives.
    if (setting != CONTENT_SETTING_DEFAULT) {
      if (std::optional<ContentSettingsType> stored = RequestTypeToContentSettingsType(type)) {
        map_->SetContentSettingDefaultScope(GURL(origin), GURL(origin), *stored, setting);
      }
    }
  }
  ContentSetting Setting(const char* origin, ContentSettingsType type) {
    return map_->GetContentSetting(GURL(origin), GURL(origin), type);
  }
  const base::Value::Dict& Stored() { return prefs_->GetDict(kPermissionLifetimeExpirationsPref); }

  // Declared first, so it is destroyed last and the manager's timer and posted tasks have an
  // environment throughout. The manager gets no clock of its own here and reads the default one,
  // which follows the mock time.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::unique_ptr<TestingPrefServiceSimple> prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
  base::RepeatingCallback<void(const std::string&)> destroyed_;
  std::unique_ptr<PermissionLifetimeManager> manager_;
};

TEST_F(PermissionLifetimeManagerTest, AGrantOrABlockEndsWhenItsTimeRunsOut) {
  struct Case {
    const char* what;
    RequestType type;
    ContentSettingsType stored;
    ContentSetting setting;
    base::TimeDelta lifetime;
  } cases[] = {
      {"location allowed for 24 hours", RequestType::kGeolocation,
       ContentSettingsType::GEOLOCATION, CONTENT_SETTING_ALLOW, base::Hours(24)},
      {"notifications blocked for a week", RequestType::kNotifications,
       ContentSettingsType::NOTIFICATIONS, CONTENT_SETTING_BLOCK, base::Days(7)},
      {"camera allowed for 24 hours", RequestType::kCameraStream,
       ContentSettingsType::MEDIASTREAM_CAMERA, CONTENT_SETTING_ALLOW, base::Hours(24)},
      {"microphone blocked for a week", RequestType::kMicStream,
       ContentSettingsType::MEDIASTREAM_MIC, CONTENT_SETTING_BLOCK, base::Days(7)},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Mock time stands still during Decide, so this is exactly the time the manager adds the
    // lifetime to.
    const base::Time decided = base::Time::Now();
    Decide(c.type, kSite, c.setting, c.lifetime);
    EXPECT_EQ(manager_->armed_time(), decided + c.lifetime);
    EXPECT_FALSE(Stored().empty());
    // Stops one second short: at 23:59:59 of a 24-hour grant the setting must still hold, and the
    // next second ends it.
    task_environment_.FastForwardBy(c.lifetime - base::Seconds(1));
    EXPECT_EQ(Setting(kSite, c.stored), c.setting);
    task_environment_.FastForwardBy(base::Seconds(1));
    // A block ends in ask just as a grant does, because the reset writes the default and not the
    // opposite of the decision. With record and timer gone too, the next case starts afresh.
    EXPECT_EQ(Setting(kSite, c.stored), CONTENT_SETTING_ASK);
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(manager_->armed_time().is_null());
  }
}

TEST_F(PermissionLifetimeManagerTest, DecisionsWithoutALifetimeOrOfExcludedKindsAreNotRecorded) {
  // The calls are turned away for different reasons: no lifetime, a one-time answer, a setting
  // that is neither allow nor block, and three excluded types.
  Start();
  Decide(RequestType::kGeolocation, kSite, CONTENT_SETTING_ALLOW, std::nullopt);  // forever
  Decide(RequestType::kGeolocation, kOther, CONTENT_SETTING_ALLOW, base::Hours(24),
         /*one_time=*/true);
  Decide(RequestType::kNotifications, kSite, CONTENT_SETTING_DEFAULT, base::Hours(24));
  Decide(RequestType::kRegisterProtocolHandler, kSite, CONTENT_SETTING_ALLOW, base::Hours(24));
  Decide(RequestType::kTalvexWidevine, kSite, CONTENT_SETTING_BLOCK, base::Hours(24));
  Decide(RequestType::kMultipleDownloads, kSite, CONTENT_SETTING_ALLOW, base::Hours(24));
  EXPECT_TRUE(manager_->expirations().expirations().empty());
  EXPECT_TRUE(manager_->armed_time().is_null());
  // Thirty days is well past the 24 hours given above, so a record made by mistake would have had
  // time to act.
  task_environment_.FastForwardBy(base::Days(30));
  EXPECT_EQ(Setting(kSite, ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ALLOW);
}

TEST_F(PermissionLifetimeManagerTest, AnOutsideChangeToTheSettingDropsTheRecord) {
  Start();
  Decide(RequestType::kGeolocation, kSite, CONTENT_SETTING_ALLOW, base::Hours(24));
  Decide(RequestType::kGeolocation, kOther, CONTENT_SETTING_ALLOW, base::Hours(48));
  // Set again to what was recorded: the record stays.
  map_->SetContentSettingDefaultScope(GURL(kSite), GURL(kSite), ContentSettingsType::GEOLOCATION,
                                      CONTENT_SETTING_ALLOW);
  // Both sites' records sit under the one type with different expiry times, hence two entries.
  EXPECT_EQ(manager_->expirations().expirations().at(ContentSettingsType::GEOLOCATION).size(),
            2u);
  // The user blocks the site in its settings: its expiry goes, the timer
  // moves on to the other site's.
  map_->SetContentSettingDefaultScope(GURL(kSite), GURL(kSite), ContentSettingsType::GEOLOCATION,
                                      CONTENT_SETTING_BLOCK);
  EXPECT_EQ(manager_->expirations().expirations().at(ContentSettingsType::GEOLOCATION).size(),
            1u);
  // The clock has not moved since the decisions, so the other site's expiry is still 48 hours
  // away.
  EXPECT_EQ(manager_->armed_time(), base::Time::Now() + base::Hours(48));
  task_environment_.FastForwardBy(base::Hours(48));
  // The blocked site's dropped expiry was due after 24 hours. Had it stayed, the user's block
  // would have been reset to ask by now.
  EXPECT_EQ(Setting(kSite, ContentSettingsType::GEOLOCATION), CONTENT_SETTING_BLOCK);
  EXPECT_EQ(Setting(kOther, ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ASK);
}

TEST_F(PermissionLifetimeManagerTest, TheTimerIsArmedForTheEarliestExpiryOfAnyType) {
  Start();
  Decide(RequestType::kNotifications, kSite, CONTENT_SETTING_ALLOW, base::Days(7));
  // The shorter lifetime is decided second, so the timer already armed for 7 days has to be
  // brought forward.
  Decide(RequestType::kGeolocation, kSite, CONTENT_SETTING_ALLOW, base::Hours(24));
  const base::Time start = base::Time::Now();
  EXPECT_EQ(manager_->armed_time(), start + base::Hours(24));
  task_environment_.FastForwardBy(base::Hours(24));
  EXPECT_EQ(manager_->armed_time(), start + base::Days(7));
  EXPECT_EQ(Setting(kSite, ContentSettingsType::NOTIFICATIONS), CONTENT_SETTING_ALLOW);
  // One day has passed already, so six more reach the 7 days of the notification grant.
  task_environment_.FastForwardBy(base::Days(6));
  EXPECT_EQ(Setting(kSite, ContentSettingsType::NOTIFICATIONS), CONTENT_SETTING_ASK);
}

TEST_F(PermissionLifetimeManagerTest, ARestartKeepsUnexpiredDecisionsAndEndsTheRest) {
  Start();
  Decide(RequestType::kGeolocation, kSite, CONTENT_SETTING_ALLOW, base::Hours(1));
  Decide(RequestType::kGeolocation, kOther, CONTENT_SETTING_ALLOW, base::Hours(24));
  Decide(RequestType::kNotifications, kSite, CONTENT_SETTING_ALLOW, base::TimeDelta());
  // The manager is taken down before the clock moves, so the expiry that falls in between is left
  // for the next start to handle.
  manager_->Shutdown();
  manager_.reset();
  // Closed for two hours (nothing runs meanwhile).
  task_environment_.AdvanceClock(base::Hours(2));
  Start();
  EXPECT_EQ(Setting(kSite, ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ASK);
  EXPECT_EQ(Setting(kOther, ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ALLOW);
  // No page is open yet: the until-closed decision ended with the last run.
  EXPECT_EQ(Setting(kSite, ContentSettingsType::NOTIFICATIONS), CONTENT_SETTING_ASK);
  // Two of the 24 hours went by while closed, and 22 remain: the stored expiry is a point in time,
  // not a countdown that starts over.
  EXPECT_EQ(manager_->armed_time(), base::Time::Now() + base::Hours(22));
  task_environment_.FastForwardBy(base::Hours(22));
  EXPECT_EQ(Setting(kOther, ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ASK);
}

TEST_F(PermissionLifetimeManagerTest, AnUntilClosedDecisionEndsWhenTheSitesLastPageIsGone) {
  Start();
  Decide(RequestType::kGeolocation, kSite, CONTENT_SETTING_ALLOW, base::TimeDelta());
  Decide(RequestType::kNotifications, kSite, CONTENT_SETTING_BLOCK, base::TimeDelta());
  // Both decisions are filed under the domain, and domain keys leave the timer unarmed.
  EXPECT_TRUE(manager_->armed_time().is_null());
  ASSERT_TRUE(destroyed_);
  // The end of another domain must leave this site's records alone.
  destroyed_.Run("other.test");
  EXPECT_EQ(Setting(kSite, ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ALLOW);
  destroyed_.Run("maps.test");
  EXPECT_EQ(Setting(kSite, ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ASK);
  EXPECT_EQ(Setting(kSite, ContentSettingsType::NOTIFICATIONS), CONTENT_SETTING_ASK);
  EXPECT_TRUE(Stored().empty());

  // With no domain to watch the decision holds only until the task after it.
  Decide(RequestType::kGeolocation, "https://ip.test/", CONTENT_SETTING_ALLOW, base::TimeDelta());
  // The reset is already posted but has not run, so the setting just stored is still visible.
  EXPECT_EQ(Setting("https://ip.test/", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ALLOW);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(Setting("https://ip.test/", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ASK);
}

TEST_F(PermissionLifetimeManagerTest, AnExpiryFarInTheFutureSaturatesInsteadOfWrapping) {
  Start();
  Decide(RequestType::kGeolocation, kSite, CONTENT_SETTING_ALLOW, base::TimeDelta::Max());
  // The sum would pass the int64_t maximum and is held there. A wrapped sum would lie in the past
  // and end the grant at once.
  EXPECT_EQ(manager_->armed_time(), base::Time::Max());
  task_environment_.FastForwardBy(base::Days(3650));
  EXPECT_EQ(Setting(kSite, ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ALLOW);
}

}  // namespace
}  // namespace permissions
