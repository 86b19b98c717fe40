/*
 * Reads and writes protection levels, per site or global, as rules in the host content settings
 * map, translating between control types and stored setting values. An empty URL stands for the
 * global level, except when shields are switched, where it is refused. Setters turn the URL into a
 * pattern, write one or more rules and report usage; getters read the effective value, so a site
 * without its own rule gets the global one. The cosmetic and fingerprinting setters also read the
 * old level before writing, because the per-site statistics need it. Decisions such as HTTPS
 * upgrades and domain blocking are built from these getters and require shields to be up.
 */
#include "components/talvex_shields/browser/zelko_shields_util.h"

#include "content/public/browser/referrer.h"
#include "url/origin.h"

#include <optional>

#include "base/debug/dump_without_crashing.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "components/https_upgrade_exceptions/https_upgrade_exceptions_service.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/browser/zelko_shields_p3a.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"

namespace zelko_shields {

namespace {

using content_settings::SettingInfo;
using Type = ContentSettingsType;

constexpr char kExtensionScheme[] = "redoze-extension";
// Passed as the secondary URL to look up the rule stored under FirstPartyPattern(). If the two
// stopped matching, the lookup would fall back to the site-wide rule, and standard cosmetic
// filtering would read back as BLOCK.
constexpr char kFirstPartyUrl[] = "https://firstParty/";

// An unexpected value from a caller: reported, never fatal.
void ReportUnexpectedValue(std::string_view what) {
  LOG(ERROR) << "unexpected " << what;
  base::debug::DumpWithoutCrashing();
}

// Built once on first use and kept for the life of the process, so the returned reference stays
// valid.
const ContentSettingsPattern& Wildcard() {
  static const ContentSettingsPattern kWildcard =
      ContentSettingsPattern::Wildcard();
  return kWildcard;
}

// Extension pages count as shields up with ads and cosmetic filtering
// blocked, so that their requests go through the ad-block engine.
bool ExtensionRuleApplies(const GURL& url) {
  return base::FeatureList::IsEnabled(
             features::kZelkoExtensionNetworkBlocking) &&
         url.SchemeIs(kExtensionScheme);
}

// Whether the effective value for `url` (and an empty secondary URL) is the
// integer `setting`.
bool IsSetting(HostContentSettingsMap* map,
               const GURL& url,
               Type type,
               ContentSetting setting,
               const GURL& secondary_url = GURL()) {
  // The value is none when nothing is set, and GetInt() on a value that is not an integer is
  // fatal, so the type is tested first. A missing value therefore equals no setting.
  base::Value value = map->GetWebsiteSetting(url, secondary_url, type);
  return value.is_int() && value.GetInt() == setting;
}

// Whether the site had a rule of its own: the effective value came from a
// rule that names a site.
bool HasOwnRule(HostContentSettingsMap* map, const GURL& url, Type type) {
  // The lookup also succeeds through a global rule or the default, so the value alone proves
  // nothing; the matched pattern tells them apart. With just a global BLOCK rule, the value is an
  // integer but its pattern matches all hosts, and the result is false.
  SettingInfo info;
  base::Value value = map->GetWebsiteSetting(url, GURL(), type, &info);
  return !value.is_none() && !info.primary_pattern.MatchesAllHosts();
}

// Passing CONTENT_SETTING_DEFAULT removes the rule for this pair of patterns, which is how the
// setters here return a site to the global level.
void SetRule(HostContentSettingsMap* map,
             const ContentSettingsPattern& primary,
             const ContentSettingsPattern& secondary,
             Type type,
             ContentSetting setting) {
  map->SetContentSettingCustomScope(primary, secondary, type, setting);
}

// Shared by the ad-block and fingerprinting histograms, whose standard levels are
// BLOCK_THIRD_PARTY and DEFAULT respectively; both must give 1. Samples have to stay below the
// exclusive maximum of 3 that the callers pass.
int AdBlockSettingSample(ControlType type) {
  switch (type) {
    case ALLOW:
      return 0;
    case BLOCK_THIRD_PARTY:
    case DEFAULT:
      return 1;
    case BLOCK:
      return 2;
  }
  return 1;
}

// The preference is looked up first because setting an unregistered one is an error. Without a
// store or the preference, the mode is left alone.
void SetCookieControlsMode(PrefService* profile_state,
                           content_settings::CookieControlsMode mode) {
  if (profile_state &&
      profile_state->FindPreference(content_settings::kCookieControlsMode)) {
    profile_state->SetInteger(content_settings::kCookieControlsMode,
                              static_cast<int>(mode));
  }
}

bool IsHttpOrHttpsOrEmpty(const GURL& url) {
  return url.SchemeIsHTTPOrHTTPS() || url.is_empty();
}

}  // namespace

// These texts are the ones ControlTypeFromString accepts, so the two functions must change
// together. "invalid" is not among them and would be read back as DEFAULT.
std::string ControlTypeToString(ControlType type) {
  switch (type) {
    case ALLOW:
      return "allow";
    case BLOCK:
      return "block";
    case BLOCK_THIRD_PARTY:
      return "block_third_party";
    case DEFAULT:
      return "default";
  }
  ReportUnexpectedValue("control type " +
                        std::to_string(static_cast<int>(type)));
  return "invalid";
}

// The comparison is exact and case-sensitive: "Allow" is reported and becomes DEFAULT.
ControlType ControlTypeFromString(std::string_view value) {
  if (value == "allow") {
    return ALLOW;
  }
  if (value == "block") {
    return BLOCK;
  }
  if (value == "block_third_party") {
    return BLOCK_THIRD_PARTY;
  }
  if (value == "default") {
    return DEFAULT;
  }
  ReportUnexpectedValue("control type text");
  return DEFAULT;
}

ContentSettingsPattern GetPatternFromURL(const GURL& url) {
  if (url.is_empty()) {
    return ContentSettingsPattern::Wildcard();
  }
  return ContentSettingsPattern::FromString("*://" + url.host() + "/*");
}

ContentSettingsPattern GetDomainPatternFromURL(const GURL& url) {
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  // IP addresses, single-label hosts and the empty URL have no registrable domain. The first two
  // then get an exact host pattern and the last one the wildcard.
  if (domain.empty()) {
    return GetPatternFromURL(url);
  }
  return ContentSettingsPattern::FromString("*://[*.]" + domain + "/*");
}

void SetZelkoShieldsEnabled(HostContentSettingsMap* map,
                            bool enable,
                            const GURL& url,
                            PrefService* local_state) {
  // 1. Only web pages have shields.
  if (url.is_valid() && !url.SchemeIsHTTPOrHTTPS()) {
    // An invalid URL, the empty one included, gets past this test and is dealt with by the steps
    // below.
    return;
  }
  // 2. Never for every site at once.
  if (url.is_empty()) {
    LOG(ERROR) << "url for shields setting cannot be blank";
    return;
  }
  // 3. Nor through a pattern that would match every host.
  ContentSettingsPattern pattern = GetPatternFromURL(url);
  // Both conditions are needed: a domain wildcard that still names a host is limited to that
  // domain, while one with an empty host would switch shields for all sites.
  if (pattern.HasDomainWildcard() && pattern.GetHost().empty()) {
    LOG(ERROR) << "Url for shields setting cannot be blank or result in a "
                  "wildcard content setting.";
    // Limited to one dump a day from this place, so a caller that repeats the mistake does not
    // flood the reports.
    base::debug::DumpWithoutCrashing(FROM_HERE, base::Days(1));
    return;
  }
  // 4. Write and record.
  if (!pattern.IsValid()) {
    return;
  }
  // ALLOW means shields up. The getter tests for BLOCK alone, so a site without a rule also counts
  // as up.
  SetRule(map, pattern, Wildcard(), Type::ZELKO_SHIELDS,
          enable ? CONTENT_SETTING_ALLOW : CONTENT_SETTING_BLOCK);
  RecordShieldsUsageStatus(ShieldsUsageStatus::kShieldsSwitched, local_state);
}

// Unlike the setter, this accepts an empty URL, which removes the global rule. No usage status is
// recorded.
void ClearZelkoShieldsEnabled(HostContentSettingsMap* map, const GURL& url) {
  if (url.is_valid() && !url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  ContentSettingsPattern pattern = GetPatternFromURL(url);
  if (!pattern.IsValid()) {
    return;
  }
  // A none value deletes the rule, whereas writing ALLOW would pin the site's shields up
  // regardless of any global rule.
  map->SetWebsiteSettingCustomScope(pattern, Wildcard(), Type::ZELKO_SHIELDS,
                                    base::Value());
}

bool GetZelkoShieldsEnabled(HostContentSettingsMap* map, const GURL& url) {
  // Has to come before the scheme test, which would answer false for extension pages.
  if (ExtensionRuleApplies(url)) {
    return true;
  }
  if (url.is_valid() && !url.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  return !IsSetting(map, url, Type::ZELKO_SHIELDS, CONTENT_SETTING_BLOCK);
}

void SetAdControlType(HostContentSettingsMap* map,
                      ControlType type,
                      const GURL& url,
                      PrefService* local_state) {
  ContentSettingsPattern pattern = GetPatternFromURL(url);
  if (!pattern.IsValid()) {
    return;
  }
  // Ads have two levels here, so BLOCK_THIRD_PARTY is stored as BLOCK. Trackers get the same value
  // as ads, but GetAdControlType reads the ads rule alone, so the two writes must stay together.
  ContentSetting setting = type == DEFAULT  ? CONTENT_SETTING_DEFAULT
                           : type == ALLOW  ? CONTENT_SETTING_ALLOW
                                            : CONTENT_SETTING_BLOCK;
  SetRule(map, pattern, Wildcard(), Type::ZELKO_ADS, setting);
  SetRule(map, pattern, Wildcard(), Type::ZELKO_TRACKERS, setting);
  RecordShieldsUsageStatus(ShieldsUsageStatus::kSettingChanged, local_state);
}

ControlType GetAdControlType(HostContentSettingsMap* map, const GURL& url) {
  if (ExtensionRuleApplies(url)) {
    return BLOCK;
  }
  // Anything but an explicit ALLOW blocks, a missing value included, so this getter never returns
  // DEFAULT or BLOCK_THIRD_PARTY.
  return IsSetting(map, url, Type::ZELKO_ADS, CONTENT_SETTING_ALLOW) ? ALLOW
                                                                     : BLOCK;
}

// A level is held in two rules, site-wide and first-party: ALLOW writes allow/allow,
// BLOCK_THIRD_PARTY writes block/allow and BLOCK writes block/block. DEFAULT removes both.
// GetCosmeticFilteringControlType decodes the pair, so the two functions have to agree.
void SetCosmeticFilteringControlType(HostContentSettingsMap* map,
                                     ControlType type,
                                     const GURL& url,
                                     PrefService* local_state,
                                     PrefService* profile_state) {
  // 1. The site.
  ContentSettingsPattern pattern = GetPatternFromURL(url);
  if (!pattern.IsValid()) {
    return;
  }
  // 2. Where it was before.
  ControlType previous = GetCosmeticFilteringControlType(map, url);
  // Both reads must happen before the rules are written. Afterwards the site would always seem to
  // have its own rule at the new level, and the counters would lose the level it came from.
  bool had_own_rule = HasOwnRule(map, url, Type::ZELKO_COSMETIC_FILTERING);

  // 3. The site-wide rule.
  ContentSetting site_wide = type == DEFAULT  ? CONTENT_SETTING_DEFAULT
                             : type == ALLOW  ? CONTENT_SETTING_ALLOW
                                              : CONTENT_SETTING_BLOCK;
  SetRule(map, pattern, Wildcard(), Type::ZELKO_COSMETIC_FILTERING, site_wide);
  // 4. The first-party rule: only aggressive hides first-party elements.
  ContentSetting first_party = type == DEFAULT ? CONTENT_SETTING_DEFAULT
                               : type == BLOCK ? CONTENT_SETTING_BLOCK
                                               : CONTENT_SETTING_ALLOW;
  // Same primary pattern as the site-wide rule but a narrower secondary one, so it wins for
  // first-party lookups and leaves the others alone.
  SetRule(map, pattern, content_settings::FirstPartyPattern(),
          Type::ZELKO_COSMETIC_FILTERING, first_party);

  // 5. Statistics, for regular profiles only.
  if (map->IsOffTheRecord()) {
    // The rules are already written at this point, so an off-the-record change takes effect but
    // leaves no trace in the statistics.
    return;
  }
  RecordShieldsUsageStatus(ShieldsUsageStatus::kSettingChanged, local_state);
  if (!url.is_empty()) {
    // The global level is passed so that the site can be placed above or below it. An empty
    // previous level means the site was not counted before, so nothing is decremented.
    RecordShieldsDomainSettingChange(
        profile_state, /*is_fingerprinting=*/false,
        GetCosmeticFilteringControlType(map, GURL()),
        had_own_rule ? std::optional<ControlType>(previous) : std::nullopt,
        type);
  } else {
    base::UmaHistogramExactLinear(kAdBlockSettingHistogramName,
                                  AdBlockSettingSample(type), 3);
    // A new global level changes which sites lie above and below it even though the per-site
    // counters stay the same, so both sums are sampled again.
    RecordDomainSettingCounts(profile_state, /*is_fingerprinting=*/false, type);
  }
}

ControlType GetCosmeticFilteringControlType(HostContentSettingsMap* map,
                                            const GURL& url) {
  if (ExtensionRuleApplies(url)) {
    return BLOCK;
  }
  // The site-wide rule is tested first. For standard it is BLOCK, so this test fails; the
  // first-party rule is ALLOW, so the next one fails too, and BLOCK_THIRD_PARTY remains. A map
  // with no value at all also ends there, and DEFAULT is never returned.
  if (IsSetting(map, url, Type::ZELKO_COSMETIC_FILTERING,
                CONTENT_SETTING_ALLOW)) {
    return ALLOW;
  }
  if (IsSetting(map, url, Type::ZELKO_COSMETIC_FILTERING,
                CONTENT_SETTING_BLOCK, GURL(kFirstPartyUrl))) {
    return BLOCK;
  }
  return BLOCK_THIRD_PARTY;
}

// Unlike the cosmetic setter, this one never removes a rule: DEFAULT and BLOCK_THIRD_PARTY both
// store ASK, and both read back as DEFAULT.
void SetFingerprintingControlType(HostContentSettingsMap* map,
                                  ControlType type,
                                  const GURL& url,
                                  PrefService* local_state,
                                  PrefService* profile_state) {
  ContentSettingsPattern pattern = GetPatternFromURL(url);
  if (!pattern.IsValid()) {
    return;
  }
  // Read before SetRule overwrites the old level; the statistics below depend on it.
  ControlType previous = GetFingerprintingControlType(map, url);
  bool had_own_rule = HasOwnRule(map, url, Type::ZELKO_FINGERPRINTING_V2);

  // Standard is stored (ASK), so a site at standard stays there whatever
  // the global level becomes.
  ContentSetting setting = type == ALLOW   ? CONTENT_SETTING_ALLOW
                           : type == BLOCK ? CONTENT_SETTING_BLOCK
                                           : CONTENT_SETTING_ASK;
  SetRule(map, pattern, Wildcard(), Type::ZELKO_FINGERPRINTING_V2, setting);

  if (map->IsOffTheRecord()) {
    return;
  }
  // The fingerprinting counters know standard as DEFAULT. An unconverted BLOCK_THIRD_PARTY would
  // match no level in RecordDomainSettingCounts, which would then sample 0 both above and below.
  ControlType counted = type == BLOCK_THIRD_PARTY ? DEFAULT : type;
  RecordShieldsUsageStatus(ShieldsUsageStatus::kSettingChanged, local_state);
  if (!url.is_empty()) {
    RecordShieldsDomainSettingChange(
        profile_state, /*is_fingerprinting=*/true,
        GetFingerprintingControlType(map, GURL()),
        had_own_rule ? std::optional<ControlType>(previous) : std::nullopt,
        counted);
  } else {
    base::UmaHistogramExactLinear(kFingerprintBlockSettingHistogramName,
                                  AdBlockSettingSample(counted), 3);
    RecordDomainSettingCounts(profile_state, /*is_fingerprinting=*/true,
                              counted);
  }
}

ControlType GetFingerprintingControlType(HostContentSettingsMap* map,
                                         const GURL& url) {
  // Works on the full rule list instead of asking the map for an effective value. ASK and anything
  // else that is neither ALLOW nor BLOCK is reported as standard.
  ContentSetting setting = content_settings::GetFingerprintingControlTypeFromRules(
      map->GetSettingsForOneType(Type::ZELKO_FINGERPRINTING_V2), url);
  switch (setting) {
    case CONTENT_SETTING_ALLOW:
      return ALLOW;
    case CONTENT_SETTING_BLOCK:
      return BLOCK;
    default:
      return DEFAULT;
  }
}

void SetCookieControlType(HostContentSettingsMap* map,
                          PrefService* profile_state,
                          ControlType type,
                          const GURL& url,
                          PrefService* local_state) {
  // 1. The cookie pattern pair: the page's site, and its domain.
  ContentSettingsPattern host_pattern = GetPatternFromURL(url);
  if (!host_pattern.IsValid()) {
    return;
  }
  ContentSettingsPattern domain_pattern = host_pattern.GetHost().empty()
                                              ? host_pattern
                                              : GetDomainPatternFromURL(url);
  // 2. Record.
  RecordShieldsUsageStatus(ShieldsUsageStatus::kSettingChanged, local_state);

  // 3. Globally, the platform's cookie settings.
  if (host_pattern == Wildcard()) {
    switch (type) {
      case ALLOW:
        map->SetDefaultContentSetting(Type::COOKIES, CONTENT_SETTING_ALLOW);
        SetCookieControlsMode(profile_state,
                              content_settings::CookieControlsMode::kOff);
        return;
      case BLOCK_THIRD_PARTY:
        // The default is reset to ALLOW because an earlier global BLOCK would otherwise still
        // block first-party cookies; the controls mode then handles third parties.
        map->SetDefaultContentSetting(Type::COOKIES, CONTENT_SETTING_ALLOW);
        SetCookieControlsMode(
            profile_state, content_settings::CookieControlsMode::kBlockThirdParty);
        return;
      case BLOCK:
        // The controls mode can stay as it is: a blocked default already makes
        // GetCookieControlType read both parties as blocked.
        map->SetDefaultContentSetting(Type::COOKIES, CONTENT_SETTING_BLOCK);
        return;
      case DEFAULT:
        ReportUnexpectedValue("default cookie control type");
        return;
    }
    // Reached for a value outside the enum; it keeps a global call from falling into the site
    // rules below.
    return;
  }

  // 4. A site: referrers go with cookies.
  SetRule(map, host_pattern, Wildcard(), Type::ZELKO_REFERRERS,
          type == DEFAULT ? CONTENT_SETTING_DEFAULT
          : type == ALLOW ? CONTENT_SETTING_ALLOW
                          : CONTENT_SETTING_BLOCK);
  // The primary pattern names the cookie's origin, the secondary the page.
  switch (type) {
    case ALLOW:
    case BLOCK:
      // Removes the exception that an earlier BLOCK_THIRD_PARTY left for the site's own domain. It
      // is more specific than the wildcard rule and would otherwise let those cookies through
      // after a change to BLOCK.
      SetRule(map, domain_pattern, host_pattern, Type::ZELKO_COOKIES,
              CONTENT_SETTING_DEFAULT);
      SetRule(map, Wildcard(), host_pattern, Type::ZELKO_COOKIES,
              type == ALLOW ? CONTENT_SETTING_ALLOW : CONTENT_SETTING_BLOCK);
      return;
    case BLOCK_THIRD_PARTY:
      // The site's own domain keeps its cookies.
      SetRule(map, Wildcard(), host_pattern, Type::ZELKO_COOKIES,
              CONTENT_SETTING_BLOCK);
      SetRule(map, domain_pattern, host_pattern, Type::ZELKO_COOKIES,
              CONTENT_SETTING_ALLOW);
      return;
    case DEFAULT:
      ReportUnexpectedValue("default cookie control type");
      return;
  }
}

ControlType GetCookieControlType(
    HostContentSettingsMap* map,
    const content_settings::CookieSettings* cookie_settings,
    const GURL& url) {
  // 1. The site's own rules (the defaults do not count here).
  auto own_value = [map](const GURL& primary,
                         const GURL& secondary) -> std::optional<ContentSetting> {
    // The matched patterns separate site rules from defaults. A wildcard primary alone is not
    // enough to reject a rule, since SetCookieControlType writes site rules with a wildcard
    // primary and the page's host as secondary.
    SettingInfo info;
    ContentSetting setting =
        map->GetContentSetting(primary, secondary, Type::ZELKO_COOKIES, &info);
    if (setting == CONTENT_SETTING_DEFAULT ||
        (info.primary_pattern == ContentSettingsPattern::Wildcard() &&
         info.secondary_pattern == ContentSettingsPattern::Wildcard())) {
      return std::nullopt;
    }
    return setting;
  };
  // The empty primary URL plays a third party: it matches the wildcard rule but not the one for
  // the site's own domain. After BLOCK_THIRD_PARTY this gives BLOCK here and ALLOW for the first
  // party.
  std::optional<ContentSetting> third_party = own_value(GURL(), url);
  std::optional<ContentSetting> first_party = own_value(url, url);

  // 2. Otherwise the platform's cookie settings.
  if (!third_party || !first_party) {
    bool default_blocked = map->GetDefaultContentSetting(Type::COOKIES) ==
                           CONTENT_SETTING_BLOCK;
    // Null cookie settings count as not blocking third parties, which leaves the default cookie
    // setting to decide.
    bool third_party_blocked =
        cookie_settings && cookie_settings->ShouldBlockThirdPartyCookies();
    if (!third_party) {
      third_party = default_blocked || third_party_blocked
                        ? CONTENT_SETTING_BLOCK
                        : CONTENT_SETTING_ALLOW;
    }
    // Each party is filled in separately, so a site rule for one is kept. Third-party blocking is
    // not consulted here because it does not affect the site's own cookies.
    if (!first_party) {
      first_party = default_blocked ? CONTENT_SETTING_BLOCK
                                    : CONTENT_SETTING_ALLOW;
    }
  }

  // 3. The level.
  if (*third_party == CONTENT_SETTING_ALLOW) {
    // Allowed third-party cookies settle the level whatever the first-party value is.
    return ALLOW;
  }
  if (*first_party == CONTENT_SETTING_BLOCK) {
    return BLOCK;
  }
  return BLOCK_THIRD_PARTY;
}

bool AreReferrersAllowed(HostContentSettingsMap* map, const GURL& url) {
  // A missing value counts as not allowed. The site rule read here is written by
  // SetCookieControlType.
  return IsSetting(map, url, Type::ZELKO_REFERRERS, CONTENT_SETTING_ALLOW);
}

void SetHttpsUpgradeControlType(HostContentSettingsMap* map,
                                ControlType type,
                                const GURL& url,
                                PrefService* local_state) {
  // 1. Web pages, or the default.
  if (!IsHttpOrHttpsOrEmpty(url)) {
    return;
  }
  // 2. The level.
  ContentSettingsPattern pattern = GetPatternFromURL(url);
  if (pattern.IsValid()) {
    // Four levels are kept apart: ALLOW for no upgrades, ASK for standard, BLOCK for strict and
    // DEFAULT for no rule. ShouldUpgradeToHttps and ShouldForceHttps read these raw values, so a
    // changed mapping must be changed there too.
    ContentSetting setting = type == ALLOW   ? CONTENT_SETTING_ALLOW
                             : type == BLOCK ? CONTENT_SETTING_BLOCK
                             : type == BLOCK_THIRD_PARTY
                                 ? CONTENT_SETTING_ASK
                                 : CONTENT_SETTING_DEFAULT;
    SetRule(map, pattern, Wildcard(), Type::ZELKO_HTTPS_UPGRADE, setting);
  }
  // 3. Earlier decisions to allow plain HTTP are forgotten.
  if (!url.is_empty()) {
    // The entry is keyed by the HTTPS form of the host, whichever scheme the caller passed, and a
    // none value deletes it. A global change clears the entries of all hosts instead.
    map->SetWebsiteSettingDefaultScope(GURL("https://" + url.host()), GURL(),
                                       Type::HTTP_ALLOWED, base::Value());
  } else {
    map->ClearSettingsForOneType(Type::HTTP_ALLOWED);
  }
  // 4. Record.
  RecordShieldsUsageStatus(ShieldsUsageStatus::kSettingChanged, local_state);
}

ControlType GetHttpsUpgradeControlType(HostContentSettingsMap* map,
                                       const GURL& url) {
  if (!IsHttpOrHttpsOrEmpty(url)) {
    // Other schemes cannot be upgraded, so they read as if upgrades were off.
    return ALLOW;
  }
  base::Value value =
      map->GetWebsiteSetting(url, GURL(), Type::ZELKO_HTTPS_UPGRADE);
  if (!value.is_int()) {
    return DEFAULT;
  }
  switch (value.GetInt()) {
    case CONTENT_SETTING_ALLOW:
      return ALLOW;
    case CONTENT_SETTING_BLOCK:
      return BLOCK;
    case CONTENT_SETTING_ASK:
      return BLOCK_THIRD_PARTY;
  }
  return DEFAULT;
}

// BLOCK upgrades without consulting the exceptions, while ASK leaves the answer to the service.
// ALLOW and a missing value do not upgrade. A null service disables upgrades at both levels.
bool ShouldUpgradeToHttps(
    HostContentSettingsMap* map,
    const GURL& url,
    https_upgrade_exceptions::HttpsUpgradeExceptionsService* exceptions) {
  if (!exceptions || !base::FeatureList::IsEnabled(features::kHttpsByDefault) ||
      !IsHttpOrHttpsOrEmpty(url) || !GetZelkoShieldsEnabled(map, url)) {
    return false;
  }
  base::Value value =
      map->GetWebsiteSetting(url, GURL(), Type::ZELKO_HTTPS_UPGRADE);
  if (!value.is_int()) {
    return false;
  }
  if (value.GetInt() == CONTENT_SETTING_BLOCK) {
    return true;
  }
  if (value.GetInt() == CONTENT_SETTING_ASK) {
    return exceptions->CanUpgradeToHTTPS(url);
  }
  return false;
}

// True at the strict level alone. Neither the HTTPS-by-default feature nor the exceptions service
// is consulted, so this can be true where ShouldUpgradeToHttps is false.
bool ShouldForceHttps(HostContentSettingsMap* map, const GURL& url) {
  return GetZelkoShieldsEnabled(map, url) && IsHttpOrHttpsOrEmpty(url) &&
         IsSetting(map, url, Type::ZELKO_HTTPS_UPGRADE, CONTENT_SETTING_BLOCK);
}

void SetNoScriptControlType(HostContentSettingsMap* map,
                            ControlType type,
                            const GURL& url,
                            PrefService* local_state) {
  ContentSettingsPattern pattern = GetPatternFromURL(url);
  if (!pattern.IsValid()) {
    return;
  }
  // Two outcomes only: any type but ALLOW, DEFAULT included, blocks scripts. The rule goes into
  // the platform's own JavaScript setting.
  SetRule(map, pattern, Wildcard(), Type::JAVASCRIPT,
          type == ALLOW ? CONTENT_SETTING_ALLOW : CONTENT_SETTING_BLOCK);
  RecordShieldsUsageStatus(ShieldsUsageStatus::kSettingChanged, local_state);
}

bool GetNoScriptEnabled(HostContentSettingsMap* map, const GURL& url) {
  // Written as "not allowed", so a value that is missing or neither ALLOW nor BLOCK also counts as
  // scripts being off.
  return !IsSetting(map, url, Type::JAVASCRIPT, CONTENT_SETTING_ALLOW);
}

void SetForgetFirstPartyStorageEnabled(HostContentSettingsMap* map,
                                       bool enable,
                                       const GURL& url,
                                       PrefService* local_state) {
  // Uses the whole domain, not the host, so that subdomains of one site are remembered or
  // forgotten together.
  ContentSettingsPattern pattern = GetDomainPatternFromURL(url);
  if (!pattern.IsValid()) {
    return;
  }
  // The stored setting is about remembering, so the flag is inverted: enabling forgetting writes
  // BLOCK. The getter looks for BLOCK, and a missing value means storage is kept.
  SetRule(map, pattern, Wildcard(), Type::ZELKO_REMEMBER_1P_STORAGE,
          enable ? CONTENT_SETTING_BLOCK : CONTENT_SETTING_ALLOW);
  RecordShieldsUsageStatus(ShieldsUsageStatus::kSettingChanged, local_state);
}

bool GetForgetFirstPartyStorageEnabled(HostContentSettingsMap* map,
                                       const GURL& url) {
  return IsSetting(map, url, Type::ZELKO_REMEMBER_1P_STORAGE,
                   CONTENT_SETTING_BLOCK);
}

DomainBlockLevel GetDomainBlockLevel(HostContentSettingsMap* map,
                                     const GURL& url) {
  // 1. Only with the feature and shields up.
  if (!base::FeatureList::IsEnabled(features::kZelkoDomainBlock) ||
      !GetZelkoShieldsEnabled(map, url)) {
    return DomainBlockLevel::NONE;
  }
  // 2. Not where ads are allowed.
  if (GetAdControlType(map, url) == ALLOW) {
    // This check precedes the cosmetic level because the two are set independently: a site can
    // allow ads and still have cosmetic filtering at BLOCK, and it must not be blocked then.
    return DomainBlockLevel::NONE;
  }
  // 3. By the cosmetic filtering level.
  switch (GetCosmeticFilteringControlType(map, url)) {
    case BLOCK:
      return DomainBlockLevel::BLOCK;
    case BLOCK_THIRD_PARTY:
      // Both features are required; with either one off, a site at standard is not blocked at all.
      if (base::FeatureList::IsEnabled(
              features::kZelkoFirstPartyEphemeralStorage) &&
          base::FeatureList::IsEnabled(features::kZelkoDomainBlock1PES)) {
        return DomainBlockLevel::EPHEMERAL_STORAGE;
      }
      return DomainBlockLevel::NONE;
    // The cases are spelled out without a default label so that the compiler can point here when a
    // level is added.
    case ALLOW:
    case DEFAULT:
      break;
  }
  return DomainBlockLevel::NONE;
}

content_settings::SettingCounts CountFingerprintingRules(
    HostContentSettingsMap* map) {
  return content_settings::GetSettingCountsFromRules(
      map->GetSettingsForOneType(Type::ZELKO_FINGERPRINTING_V2));
}

// The cosmetic setter writes two rules for a site, so counting them all would count it twice. One
// site at BLOCK has to add 1 to the strict count, not 2.
content_settings::SettingCounts CountCosmeticFilteringRules(
    HostContentSettingsMap* map) {
  return content_settings::GetFirstPartySettingCountsFromRules(
      map->GetSettingsForOneType(Type::ZELKO_COSMETIC_FILTERING));
}

// Returns true when output holds a replacement. On false, output is untouched and the caller keeps
// its current referrer. A cross-origin request from a page deep inside a.example carries just the
// origin, without path or query, and going from HTTPS to HTTP the strict policy leaves the
// referrer empty.
bool ComputeCappedReferrer(bool referrers_allowed, bool shields_up,
                            const GURL& current_referrer, const GURL& target_url,
                            content::Referrer* output) {
  // 1.
  if (referrers_allowed || !shields_up || current_referrer.is_empty()) {
    return false;
  }
  // 2.
  const url::Origin referrer_origin = url::Origin::Create(current_referrer);
  if (referrer_origin.IsSameOriginWith(url::Origin::Create(target_url))) {
    return false;
  }
  // 3.
  *output = content::Referrer::SanitizeForRequest(
      target_url,
      content::Referrer(referrer_origin.GetURL(),
                        network::mojom::ReferrerPolicy::kStrictOriginWhenCrossOrigin));
  return true;
}

}  // namespace zelko_shields
