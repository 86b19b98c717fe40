// Reading and writing a site's shield settings: the one place where the
// per-site levels of every shield live, as content settings of the
// profile's HostContentSettingsMap (the product's types).
//
// A site is named by a URL; an empty URL names the global default (every
// setter but SetZelkoShieldsEnabled takes it so). Setters that a user's
// change reaches record usage statistics (zelko_shields_p3a.h) into the
// given preferences, which may be null (then nothing is recorded).
//
// Everything here runs on the UI sequence and holds no state.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_ZELKO_SHIELDS_UTIL_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_ZELKO_SHIELDS_UTIL_H_

#include <string>
#include <string_view>

#include "components/content_settings/core/browser/zelko_content_settings_utils.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"

class GURL;
class HostContentSettingsMap;

namespace content {
struct Referrer;
}
class PrefService;

namespace content_settings {
class CookieSettings;
}

namespace https_upgrade_exceptions {
class HttpsUpgradeExceptionsService;
}

namespace zelko_shields {

// The level of one shield, in every interface that crosses subsystems.
// The numbers and string forms are shared; never change them.
enum ControlType : int {
  ALLOW = 0,
  BLOCK = 1,
  BLOCK_THIRD_PARTY = 2,
  DEFAULT = 3,
};

// How a navigation to a domain on the block lists is treated.
enum class DomainBlockLevel {
  NONE = 0,
  EPHEMERAL_STORAGE = 1,
  BLOCK = 2,
};

// "allow", "block", "block_third_party", "default"; "invalid" (and a
// non-fatal report) for any other number.
std::string ControlTypeToString(ControlType type);
// The inverse; DEFAULT (and a non-fatal report) for any other text.
ControlType ControlTypeFromString(std::string_view value);

// "*://" + host + "/*"; the wildcard for an empty URL.
ContentSettingsPattern GetPatternFromURL(const GURL& url);
// "*://[*.]" + registrable domain + "/*", or the host pattern when the URL
// has no registrable domain.
ContentSettingsPattern GetDomainPatternFromURL(const GURL& url);

// Shields on or off for the site. Refuses the empty URL (and any URL whose
// pattern would match every host); ignores URLs that are not HTTP(S).
void SetZelkoShieldsEnabled(HostContentSettingsMap* map,
                            bool enable,
                            const GURL& url,
                            PrefService* local_state = nullptr);
// Forgets the site's own on/off choice.
void ClearZelkoShieldsEnabled(HostContentSettingsMap* map, const GURL& url);
bool GetZelkoShieldsEnabled(HostContentSettingsMap* map, const GURL& url);

// Ads and trackers (BLOCK_THIRD_PARTY is stored as BLOCK; DEFAULT removes
// the site's rules).
void SetAdControlType(HostContentSettingsMap* map,
                      ControlType type,
                      const GURL& url,
                      PrefService* local_state = nullptr);
ControlType GetAdControlType(HostContentSettingsMap* map, const GURL& url);

// Cosmetic filtering: ALLOW off, BLOCK_THIRD_PARTY standard, BLOCK
// aggressive (first-party elements hidden too); DEFAULT removes the rules.
void SetCosmeticFilteringControlType(HostContentSettingsMap* map,
                                     ControlType type,
                                     const GURL& url,
                                     PrefService* local_state = nullptr,
                                     PrefService* profile_state = nullptr);
ControlType GetCosmeticFilteringControlType(HostContentSettingsMap* map,
                                            const GURL& url);

// Fingerprinting protection: ALLOW off, DEFAULT (and BLOCK_THIRD_PARTY)
// standard, BLOCK strict. Standard is stored, not the absence of a rule.
void SetFingerprintingControlType(HostContentSettingsMap* map,
                                  ControlType type,
                                  const GURL& url,
                                  PrefService* local_state = nullptr,
                                  PrefService* profile_state = nullptr);
ControlType GetFingerprintingControlType(HostContentSettingsMap* map,
                                         const GURL& url);

// Cookies: ALLOW all, BLOCK_THIRD_PARTY, BLOCK all. For the empty URL the
// platform's cookie default and controls mode; DEFAULT is not accepted.
void SetCookieControlType(HostContentSettingsMap* map,
                          PrefService* profile_state,
                          ControlType type,
                          const GURL& url,
                          PrefService* local_state = nullptr);
ControlType GetCookieControlType(
    HostContentSettingsMap* map,
    const content_settings::CookieSettings* cookie_settings,
    const GURL& url);

bool AreReferrersAllowed(HostContentSettingsMap* map, const GURL& url);

// Where referrers are not allowed and shields are up, a request to another
// origin than the referrer's carries only the referrer's origin, under
// strict-origin-when-cross-origin (sanitised for `target_url`). True when
// it wrote `output`; false (and `output` untouched) when nothing changes.
[[nodiscard]] bool ComputeCappedReferrer(bool referrers_allowed, bool shields_up,
                                          const GURL& current_referrer, const GURL& target_url,
                                          content::Referrer* output);

// HTTPS upgrades: ALLOW disabled, BLOCK_THIRD_PARTY standard (stored as
// ASK), BLOCK strict; DEFAULT removes the rule. Also forgets the plain-HTTP
// decisions for the host (for every host with the empty URL).
void SetHttpsUpgradeControlType(HostContentSettingsMap* map,
                                ControlType type,
                                const GURL& url,
                                PrefService* local_state = nullptr);
ControlType GetHttpsUpgradeControlType(HostContentSettingsMap* map,
                                       const GURL& url);
// Whether a plain-HTTP navigation to `url` is upgraded; in standard mode
// the exception list decides. False without an exception list service.
bool ShouldUpgradeToHttps(
    HostContentSettingsMap* map,
    const GURL& url,
    https_upgrade_exceptions::HttpsUpgradeExceptionsService* exceptions);
// Whether only HTTPS may load (strict mode with shields up).
bool ShouldForceHttps(HostContentSettingsMap* map, const GURL& url);

// Scripts: ALLOW allowed, every other level blocked.
void SetNoScriptControlType(HostContentSettingsMap* map,
                            ControlType type,
                            const GURL& url,
                            PrefService* local_state = nullptr);
// True when scripts are blocked.
bool GetNoScriptEnabled(HostContentSettingsMap* map, const GURL& url);

// Forget the site's first-party storage when its last tab closes, for the
// whole registrable domain.
void SetForgetFirstPartyStorageEnabled(HostContentSettingsMap* map,
                                       bool enable,
                                       const GURL& url,
                                       PrefService* local_state = nullptr);
bool GetForgetFirstPartyStorageEnabled(HostContentSettingsMap* map,
                                       const GURL& url);

DomainBlockLevel GetDomainBlockLevel(HostContentSettingsMap* map,
                                     const GURL& url);

// How many sites are at each level (allow, standard, aggressive).
content_settings::SettingCounts CountFingerprintingRules(
    HostContentSettingsMap* map);
content_settings::SettingCounts CountCosmeticFilteringRules(
    HostContentSettingsMap* map);

}  // namespace zelko_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_ZELKO_SHIELDS_UTIL_H_
