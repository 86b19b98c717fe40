/*
 * Checks the process-wide registry as the platform's registrations build it, and then how an
 * embedder's registration changes it. The tests share one instance, so a test that installs an
 * embedder function has to remove it and rebuild before it ends; otherwise later tests in the
 * process would see its entries.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"

#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "gtest/gtest.h"

namespace content_settings {
namespace {

TEST(ContentSettingsRegistryTest, PlatformTypesAreRegistered) {
  ContentSettingsRegistry* registry = ContentSettingsRegistry::GetInstance();
  const ContentSettingsInfo* cookies = registry->Get(ContentSettingsType::COOKIES);
  // Stops the test here on null, since the checks below dereference the pointer.
  ASSERT_TRUE(cookies);
  EXPECT_EQ(cookies->website_settings_info()->name(), "cookies");
  EXPECT_EQ(cookies->GetInitialDefaultSetting(), CONTENT_SETTING_ALLOW);
  EXPECT_TRUE(cookies->IsSettingValid(CONTENT_SETTING_SESSION_ONLY));
  EXPECT_FALSE(cookies->IsSettingValid(CONTENT_SETTING_ASK));
  // The three preference names share the type's name as their last part. Values stored under an
  // old name would no longer be found if one of them changed.
  EXPECT_EQ(cookies->website_settings_info()->pref_name(),
            "profile.content_settings.exceptions.cookies");
  EXPECT_EQ(cookies->website_settings_info()->default_value_pref_name(),
            "profile.default_content_setting_values.cookies");
  EXPECT_EQ(cookies->website_settings_info()->partitioned_pref_name(),
            "profile.content_settings.partitioned_exceptions.cookies");

  const ContentSettingsInfo* popups = registry->Get(ContentSettingsType::POPUPS);
  ASSERT_TRUE(popups);
  EXPECT_EQ(popups->website_settings_info()->scoping_type(),
            WebsiteSettingsInfo::REQUESTING_ORIGIN_ONLY_SCOPE);
  // Pins the number as well as the name, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(popups->website_settings_info()->scoping_type()), 6);

  // A website setting has no content-settings entry.
  EXPECT_FALSE(registry->Get(ContentSettingsType::HTTP_ALLOWED));
  EXPECT_TRUE(WebsiteSettingsRegistry::GetInstance()->Get(
      ContentSettingsType::HTTP_ALLOWED));
  // The content setting's registration also made it findable by name in the website settings
  // registry.
  EXPECT_EQ(WebsiteSettingsRegistry::GetInstance()
                ->GetByName("javascript")
                ->type(),
            ContentSettingsType::JAVASCRIPT);
}

// An embedder registration used only by the test below.
void ReplaceSensors(ContentSettingsRegistry* registry) {
  // Needed before the Register() below, which refuses a type that still has an entry.
  registry->UnRegister(ContentSettingsType::SENSORS);
  registry->UnRegister(ContentSettingsType::SENSORS);  // Absent: ignored.
  // Keeps the type and name but turns the default from ALLOW to BLOCK, the difference the test
  // looks for.
  registry->Register(ContentSettingsType::SENSORS, "sensors",
                     CONTENT_SETTING_BLOCK, WebsiteSettingsInfo::UNSYNCABLE, {},
                     {CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK},
                     WebsiteSettingsInfo::REQUESTING_ORIGIN_ONLY_SCOPE,
                     WebsiteSettingsRegistry::DESKTOP_AND_ANDROID,
                     ContentSettingsInfo::INHERIT_IN_INCOGNITO,
                     ContentSettingsInfo::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  // Not for this platform: nothing is registered.
  registry->Register(ContentSettingsType::ZELKO_SKIMVIEW, "ios-only",
                     CONTENT_SETTING_ALLOW, WebsiteSettingsInfo::UNSYNCABLE, {},
                     {CONTENT_SETTING_ALLOW}, WebsiteSettingsInfo::REQUESTING_ORIGIN_ONLY_SCOPE,
                     WebsiteSettingsRegistry::PLATFORM_IOS,
                     ContentSettingsInfo::INHERIT_IN_INCOGNITO,
                     ContentSettingsInfo::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
}

TEST(ContentSettingsRegistryTest, EmbedderRegistrationRunsAfterThePlatforms) {
  ContentSettingsRegistry* registry = ContentSettingsRegistry::GetInstance();
  // The starting point: no embedder function has run yet, so the platform's entry shows.
  ASSERT_EQ(registry->Get(ContentSettingsType::SENSORS)->GetInitialDefaultSetting(),
            CONTENT_SETTING_ALLOW);

  // Installed after the registry was built: runs at once.
  ContentSettingsRegistry::SetEmbedderRegistration(&ReplaceSensors);
  // The entry is looked up anew each time, because replacing it destroyed the old one.
  EXPECT_EQ(registry->Get(ContentSettingsType::SENSORS)->GetInitialDefaultSetting(),
            CONTENT_SETTING_BLOCK);
  // The website settings registry turned the type down, so Register() returned early and neither
  // registry has it.
  EXPECT_FALSE(registry->Get(ContentSettingsType::ZELKO_SKIMVIEW));
  EXPECT_FALSE(WebsiteSettingsRegistry::GetInstance()->Get(
      ContentSettingsType::ZELKO_SKIMVIEW));

  // A rebuild runs it again after the platform's registrations.
  registry->ResetForTesting();
  // The reset put the platform's ALLOW entry back first; BLOCK shows that the embedder's function
  // then ran on top of it.
  EXPECT_EQ(registry->Get(ContentSettingsType::SENSORS)->GetInitialDefaultSetting(),
            CONTENT_SETTING_BLOCK);

  // Installing null does not undo the replaced entry. Only the rebuild after it brings ALLOW back,
  // which also leaves the shared registry as other tests expect it.
  ContentSettingsRegistry::SetEmbedderRegistration(nullptr);
  registry->ResetForTesting();
  EXPECT_EQ(registry->Get(ContentSettingsType::SENSORS)->GetInitialDefaultSetting(),
            CONTENT_SETTING_ALLOW);
}

}  // namespace
}  // namespace content_settings
