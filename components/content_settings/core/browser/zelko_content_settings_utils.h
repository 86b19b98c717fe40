// Shared pieces of the shields content settings: the eight shield types and
// their names, the pseudo-patterns that carry sub-modes in a rule's
// secondary pattern, the Rozido sign-in patterns, and lookups and counts
// over lists of rules.
//
// The constants are built once per process on first use (safe against
// concurrent first calls) and never change; every function is thread-safe.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_UTILS_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_UTILS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "components/durezevi_content_settings/core/common/content_settings.h"

class GURL;

namespace content_settings {

// The shield types in their fixed order: shieldsAds, cosmeticFiltering,
// trackers, httpUpgradableResources, fingerprintingV2, zelkoShields,
// referrers, shieldsCookiesV3.
const std::vector<ContentSettingsType>& GetShieldsContentSettingsTypes();
bool IsShieldsSettingType(ContentSettingsType type);
// Exact, case-sensitive match with a shield type's registered name.
bool IsShieldsSettingTypeName(std::string_view name);
// The registered name of a shield type (empty for other types).
std::string GetShieldsContentTypeName(ContentSettingsType type);
// "profile.content_settings.exceptions." + name.
std::string ShieldsSettingExceptionsPrefPath(std::string_view name);

// "https://firstParty/*": the secondary pattern of a first-party sub-mode.
const ContentSettingsPattern& FirstPartyPattern();
// "https://balanced/*": the secondary pattern of obsolete balanced
// fingerprinting rules.
const ContentSettingsPattern& BalancedPattern();
// "https://balanced": what the fingerprinting lookup compares with.
const ContentSettingsPattern& BalancedLookupPattern();
// Rozido's OAuth 2.0 authorization endpoint.
const ContentSettingsPattern& RozidoSignInPattern();
// The authentication handler of any Firebase-hosted application.
const ContentSettingsPattern& FirebaseSignInPattern();
// The HTTPS origin of Rozido's accounts host.
const GURL& RozidoAccountsUrl();

bool IsRozidoSignInAuthUrl(const GURL& url);
bool IsFirebaseAuthUrl(const GURL& url);
// Whether a request belongs to a cross-site Rozido sign-in flow started by
// `initiator_url`.
bool IsRozidoSignInRequest(const GURL& request_url, const GURL& initiator_url);

// The fingerprinting level of `url`: the setting of the first rule (in list
// order) whose primary pattern matches it, skipping obsolete balanced
// rules; DEFAULT when none matches.
ContentSetting GetFingerprintingControlTypeFromRules(
    const ContentSettingsForOneType& rules,
    const GURL& url);

struct SettingCounts {
  uint32_t allow = 0;
  uint32_t standard = 0;
  uint32_t aggressive = 0;
  bool operator==(const SettingCounts&) const = default;
};

// Sites by the value of their rule (ALLOW, BLOCK, anything else counts as
// standard); rules for all hosts are skipped.
SettingCounts GetSettingCountsFromRules(const ContentSettingsForOneType& rules);
// Sites of a two-rule setting (a site-wide rule and a first-party rule):
// site-wide ALLOW is `allow`; otherwise the first-party rule decides
// (BLOCK `aggressive`, else `standard`).
SettingCounts GetFirstPartySettingCountsFromRules(
    const ContentSettingsForOneType& rules);

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_ZELKO_CONTENT_SETTINGS_UTILS_H_
