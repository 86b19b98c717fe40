// Profile preferences for tests of code that reads content settings, with
// the product's registrations and preference provider installed and every
// preference they read registered (the content-settings map's, the cookie
// settings', and "zelko.rozido_login_default").
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_TEST_ZELKO_CONTENT_SETTINGS_TEST_UTIL_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_TEST_ZELKO_CONTENT_SETTINGS_TEST_UTIL_H_

#include <memory>

#include "base/memory/scoped_refptr.h"

class PrefService;
class TestingPrefServiceSimple;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content_settings {

// Installs the product's content settings and registers the preferences
// above into `registry`.
void RegisterContentSettingsPrefsForTesting(
    user_prefs::PrefRegistrySyncable* registry);

// An in-memory profile preference service with those preferences.
std::unique_ptr<TestingPrefServiceSimple> CreateProfilePrefsForTesting();

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_TEST_ZELKO_CONTENT_SETTINGS_TEST_UTIL_H_
