// A profile's cookie decisions: the cookies content setting of the
// profile's map, with third-party cookies blocked by the user's cookie
// controls mode ("profile.cookie_controls_mode") where no exception says
// otherwise.
//
// Lives on the UI sequence; the queries are const and may be called from
// any sequence (the blocking state is read under a lock).
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_COOKIE_SETTINGS_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_COOKIE_SETTINGS_H_

#include <string_view>

#include "base/synchronization/lock.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"

class GURL;
class HostContentSettingsMap;
class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace content_settings {

struct SettingInfo;

// Stored in "profile.cookie_controls_mode"; never renumber.
enum class CookieControlsMode {
  kOff = 0,
  kBlockThirdParty = 1,
  kIncognitoOnly = 2,
};

inline constexpr char kCookieControlsMode[] = "profile.cookie_controls_mode";

class CookieSettings : public KeyedService {
 public:
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // `map` and `prefs` must outlive this object (until Shutdown()).
  CookieSettings(HostContentSettingsMap* map,
                 PrefService* prefs,
                 bool is_incognito);
  CookieSettings(const CookieSettings&) = delete;
  CookieSettings& operator=(const CookieSettings&) = delete;
  ~CookieSettings() override;

  ContentSetting GetDefaultCookieSetting() const;
  void SetDefaultCookieSetting(ContentSetting setting);

  // Whether third-party cookies are blocked by the cookie controls mode.
  bool ShouldBlockThirdPartyCookies() const;

  // Whether pages of `first_party_scheme` may always use third-party
  // cookies (the cookies type's list of such schemes, exact match).
  bool IsThirdPartyCookieAllowedScheme(std::string_view first_party_scheme) const;

  // The setting for cookies of `url` on a page of `first_party_url`.
  ContentSetting GetCookieSetting(const GURL& url,
                                  const GURL& first_party_url,
                                  SettingInfo* info = nullptr) const;
  bool IsFullCookieAccessAllowed(const GURL& url,
                                 const GURL& first_party_url) const;
  bool IsCookieSessionOnly(const GURL& url) const;

  // An exception for `primary_url`'s origin on every page.
  void SetCookieSetting(const GURL& primary_url, ContentSetting setting);
  void ResetCookieSetting(const GURL& primary_url);

  HostContentSettingsMap* host_content_settings_map() const { return map_; }

  // KeyedService:
  void Shutdown() override;

 private:
  void OnCookiePreferencesChanged();
  bool ComputeBlockThirdPartyCookies() const;

  HostContentSettingsMap* map_;
  PrefService* prefs_;
  const bool is_incognito_;
  PrefChangeRegistrar pref_change_registrar_;
  mutable base::Lock lock_;
  bool block_third_party_cookies_ GUARDED_BY(lock_) = false;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_COOKIE_SETTINGS_H_
