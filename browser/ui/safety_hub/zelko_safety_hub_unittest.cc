// The unused-permission review in the product's profiles: granted settings
// of reviewed types that went unused for the threshold are reset, the
// shields' own settings never are, and the preference switches the review
// off.
#include "browser/ui/safety_hub/zelko_safety_hub.h"

#include "base/test/simple_test_clock.h"
#include "browser/test/zelko_process_windows_test_base.h"
#include "components/durezevi_content_settings/core/browser/content_settings_last_visit.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/durezevi_content_settings/core/common/content_settings_constraints.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/ui/safety_hub/unused_site_permissions_service.h"
#include "redoze/browser/ui/safety_hub/unused_site_permissions_service_factory.h"
#include "redoze/browser/ui/browser.h"

namespace {

using content_settings::CanTrackLastVisit;

class ZelkoSafetyHubTest : public ZelkoProcessWindowsTestBase {
 protected:
  HostContentSettingsMap* map() { return HostContentSettingsMapFactory::GetForProfile(profile()); }
  // Allowed for `site` now, with its last use kept as a granted permission's.
  void Grant(ContentSettingsType type, const char* site) {
    content_settings::ContentSettingConstraints constraints;
    // Tracking is asked for setting by setting. A grant stored without this constraint, as the
    // camera's below, is never a candidate for the review.
    constraints.set_track_last_visit_for_autoexpiration(true);
    map()->SetContentSettingDefaultScope(GURL(site), GURL(site), type, CONTENT_SETTING_ALLOW,
                                         constraints);
  }
  // Reads the effective setting, so a site whose grant was reset answers with the type's default,
  // which is why the reset types are expected to ask.
  ContentSetting Stored(ContentSettingsType type, const char* site) {
    return map()->GetContentSetting(GURL(site), GURL(site), type);
  }
};

TEST_F(ZelkoSafetyHubTest, OnlyAskedForTypesOutsideTheShieldsAreReviewed) {
  // The false rows have two causes. Cosmetic filtering, the shields' cookies and skim view are
  // named by the product's exclusion; notifications, cookies and the shields switch are not, so
  // their answer comes from the tracking rule itself.
  const struct {
    ContentSettingsType type;
    bool reviewed;
  } cases[] = {
      {ContentSettingsType::GEOLOCATION, true},
      {ContentSettingsType::MEDIASTREAM_CAMERA, true},
      {ContentSettingsType::ZELKO_ETHEREUM, true},
      {ContentSettingsType::ZELKO_LOCALHOST_ACCESS, true},
      {ContentSettingsType::NOTIFICATIONS, false},
      {ContentSettingsType::COOKIES, false},
      {ContentSettingsType::ZELKO_COSMETIC_FILTERING, false},
      {ContentSettingsType::ZELKO_COOKIES, false},
      {ContentSettingsType::ZELKO_SKIMVIEW, false},
      {ContentSettingsType::ZELKO_SHIELDS, false},
  };
  for (const auto& c : cases) {
    // All rows share one expectation, so the type's number in the trace is what tells which row
    // failed.
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(c.reviewed, CanTrackLastVisit(c.type));
  }
}

TEST_F(ZelkoSafetyHubTest, UnusedGrantsAreResetAndShieldsSettingsKept) {
  // Made with the profile's first window; none for a private profile.
  EXPECT_EQ(nullptr, UnusedSitePermissionsServiceFactory::GetForProfileIfExisting(profile()));
  // Has to stay between the two lookups: the first proves that no service exists yet, the second
  // that opening a window made one.
  Open(profile());
  EXPECT_TRUE(UnusedSitePermissionsServiceFactory::GetForProfileIfExisting(profile()));
  EXPECT_EQ(nullptr, UnusedSitePermissionsServiceFactory::GetForProfile(ProfileOf(Kind::kPrivate)));

  Grant(ContentSettingsType::GEOLOCATION, "https://maps.test/");
  Grant(ContentSettingsType::ZELKO_ETHEREUM, "https://dapp.test/");
  // These two go through the same helper and so ask for tracking as well. Their survival therefore
  // shows the exclusion by type at work, not a missing constraint.
  Grant(ContentSettingsType::ZELKO_COSMETIC_FILTERING, "https://news.test/");
  Grant(ContentSettingsType::ZELKO_COOKIES, "https://news.test/");
  // Granted, but with no last use kept: nothing to judge it by.
  map()->SetContentSettingDefaultScope(GURL("https://cam.test/"), GURL("https://cam.test/"),
                                       ContentSettingsType::MEDIASTREAM_CAMERA,
                                       CONTENT_SETTING_ALLOW);

  base::SimpleTestClock clock;
  PrefService* prefs = profile()->GetPrefs();
  // The steps build on each other and their order matters. Day 70 with the review off must leave
  // both grants in place, so that the same day with it on revokes 2 (geolocation and Ethereum);
  // day 80 then finds 0.
  struct Step {
    const char* name;
    int days_later;
    bool enabled;
    size_t revoked;
  } steps[] = {
      {"within the threshold", 50, true, 0},
      {"past it, with the review off", 70, false, 0},
      {"past it", 70, true, 2},
      {"again: nothing left", 80, true, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Days are counted from the present, not from the previous step, so the clock stands at 50,
    // 70, 70 and 80 days and not at their running sum.
    clock.SetNow(base::Time::Now() + base::Days(step.days_later));
    prefs->SetBoolean(kUnusedSitePermissionsRevocationEnabled, step.enabled);
    // A new service for each step, so its revoked list holds this step's work alone: the last step
    // expects 0 although the one before it revoked 2.
    UnusedSitePermissionsService review(map(), prefs, &clock);
    EXPECT_EQ(step.revoked, review.UpdateUnusedPermissions());
    EXPECT_EQ(step.revoked, review.revoked_permissions().size());
  }
  EXPECT_EQ(CONTENT_SETTING_ASK, Stored(ContentSettingsType::GEOLOCATION, "https://maps.test/"));
  EXPECT_EQ(CONTENT_SETTING_ASK, Stored(ContentSettingsType::ZELKO_ETHEREUM, "https://dapp.test/"));
  // The two shields settings are kept because of their type; the camera grant is of a reviewed
  // type and is kept for want of a last use.
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            Stored(ContentSettingsType::ZELKO_COSMETIC_FILTERING, "https://news.test/"));
  EXPECT_EQ(CONTENT_SETTING_ALLOW, Stored(ContentSettingsType::ZELKO_COOKIES, "https://news.test/"));
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            Stored(ContentSettingsType::MEDIASTREAM_CAMERA, "https://cam.test/"));
}

}  // namespace
