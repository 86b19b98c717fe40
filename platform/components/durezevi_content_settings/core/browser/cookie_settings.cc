/*
 * Answers whether a cookie may be used by combining the map's COOKIES setting with a cached flag
 * for third-party blocking. The constructor subscribes to the mode preference and fills the flag;
 * later changes to the preference recompute it through the same method. GetCookieSetting is the
 * central decision, and the access and session-only checks are thin readings of its result. Writes
 * go straight to the map, so exceptions and defaults have no second copy here. After Shutdown the
 * map pointer is null, so lookups and writes must have ended by then.
 */
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"

namespace content_settings {

// static
void CookieSettings::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterIntegerPref(
      kCookieControlsMode, static_cast<int>(CookieControlsMode::kIncognitoOnly),
      user_prefs::PrefRegistrySyncable::SYNCABLE_PREF);
}

CookieSettings::CookieSettings(HostContentSettingsMap* map,
                               PrefService* prefs,
                               bool is_incognito)
    : map_(map), prefs_(prefs), is_incognito_(is_incognito) {
  // The registrar needs its pref service before Add. base::Unretained is sound because the
  // registrar is a member and drops its subscriptions when this object goes away.
  pref_change_registrar_.Init(prefs_);
  pref_change_registrar_.Add(
      kCookieControlsMode,
      base::BindRepeating(&CookieSettings::OnCookiePreferencesChanged,
                          base::Unretained(this)));
  // The registrar reports changes only, so the flag must be filled once by hand or it would stay
  // false until the mode is next edited.
  OnCookiePreferencesChanged();
}

CookieSettings::~CookieSettings() = default;

ContentSetting CookieSettings::GetDefaultCookieSetting() const {
  return map_->GetDefaultContentSetting(ContentSettingsType::COOKIES);
}

void CookieSettings::SetDefaultCookieSetting(ContentSetting setting) {
  map_->SetDefaultContentSetting(ContentSettingsType::COOKIES, setting);
}

// With the mode at kIncognitoOnly (2), an incognito instance gets true and a regular one false. A
// null pref service or an unregistered preference means no blocking.
bool CookieSettings::ComputeBlockThirdPartyCookies() const {
  if (!prefs_ || !prefs_->FindPreference(kCookieControlsMode)) {
    return false;
  }
  auto mode =
      static_cast<CookieControlsMode>(prefs_->GetInteger(kCookieControlsMode));
  return mode == CookieControlsMode::kBlockThirdParty ||
         (mode == CookieControlsMode::kIncognitoOnly && is_incognito_);
}

void CookieSettings::OnCookiePreferencesChanged() {
  // The preference is read before the lock is taken, so the lock covers just the assignment.
  bool block = ComputeBlockThirdPartyCookies();
  base::AutoLock auto_lock(lock_);
  block_third_party_cookies_ = block;
}

bool CookieSettings::ShouldBlockThirdPartyCookies() const {
  base::AutoLock auto_lock(lock_);
  return block_third_party_cookies_;
}

bool CookieSettings::IsThirdPartyCookieAllowedScheme(
    std::string_view first_party_scheme) const {
  const ContentSettingsInfo* info =
      ContentSettingsRegistry::GetInstance()->Get(ContentSettingsType::COOKIES);
  if (!info) {
    return false;
  }
  const std::vector<std::string>& schemes =
      info->third_party_cookie_allowed_schemes();
  return std::find(schemes.begin(), schemes.end(), first_party_scheme) !=
         schemes.end();
}

ContentSetting CookieSettings::GetCookieSetting(const GURL& url,
                                                const GURL& first_party_url,
                                                SettingInfo* info) const {
  SettingInfo local_info;
  // The matched patterns are needed below even when the caller passes no info.
  SettingInfo* setting_info = info ? info : &local_info;
  ContentSetting setting = map_->GetContentSetting(
      url, first_party_url, ContentSettingsType::COOKIES, setting_info);
  // A setting that grants nothing is returned at once: third-party blocking can only tighten an
  // answer.
  if (setting != CONTENT_SETTING_ALLOW &&
      setting != CONTENT_SETTING_SESSION_ONLY) {
    return setting;
  }
  // Only the defaults give way to third-party blocking; an exception for
  // the site stands.
  bool from_default = setting_info->primary_pattern.MatchesAllHosts() &&
                      setting_info->secondary_pattern.MatchesAllHosts();
  // An invalid first-party URL is not treated as third-party. Private registries count as
  // suffixes, so two customers' hosts under one such suffix are different sites.
  bool third_party =
      first_party_url.is_valid() &&
      !net::registry_controlled_domains::SameDomainOrHost(
          url, first_party_url,
          net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  if (from_default && third_party && ShouldBlockThirdPartyCookies() &&
      !IsThirdPartyCookieAllowedScheme(first_party_url.scheme())) {
    // The caller's info still describes the default rule that matched, not the blocking that
    // overrode it.
    return CONTENT_SETTING_BLOCK;
  }
  return setting;
}

bool CookieSettings::IsFullCookieAccessAllowed(
    const GURL& url,
    const GURL& first_party_url) const {
  ContentSetting setting = GetCookieSetting(url, first_party_url);
  return setting == CONTENT_SETTING_ALLOW ||
         setting == CONTENT_SETTING_SESSION_ONLY;
}

bool CookieSettings::IsCookieSessionOnly(const GURL& url) const {
  // Using the URL as its own first party asks about the site's own pages.
  return GetCookieSetting(url, url) == CONTENT_SETTING_SESSION_ONLY;
}

void CookieSettings::SetCookieSetting(const GURL& primary_url,
                                      ContentSetting setting) {
  map_->SetContentSettingDefaultScope(primary_url, GURL(),
                                      ContentSettingsType::COOKIES, setting);
}

void CookieSettings::ResetCookieSetting(const GURL& primary_url) {
  // Writing CONTENT_SETTING_DEFAULT removes the exception, so later lookups fall through to the
  // default.
  map_->SetContentSettingDefaultScope(primary_url, GURL(),
                                      ContentSettingsType::COOKIES,
                                      CONTENT_SETTING_DEFAULT);
}

void CookieSettings::Shutdown() {
  // Subscriptions go first, while the pref service they refer to is still there.
  pref_change_registrar_.RemoveAll();
  prefs_ = nullptr;
  map_ = nullptr;
}

}  // namespace content_settings
