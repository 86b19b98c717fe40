/*
 * Fills a content-settings registry with the product's own types and gives a handful of platform
 * types new rules. RegisterZelkoContentSettings is the entry point: it sets the cookie scheme
 * list, then runs two table-driven helpers, one that adds types and one that unregisters existing
 * types and registers them again. Each table row becomes one Register call, so a type's default,
 * valid values or incognito rule is changed by editing its row. HTTP_ALLOWED is handled apart from
 * the tables, in the global WebsiteSettingsRegistry, since its value is a base::Value and not an
 * allow/block choice.
 */
#include "components/content_settings/core/browser/zelko_content_settings_registry.h"

#include <set>
#include <string>
#include <vector>

#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/talvex_shields/browser/features.h"

namespace content_settings {

namespace {

using WSI = WebsiteSettingsInfo;
using CSI = ContentSettingsInfo;

// Platform masks for Register. The product's own types all use this one, while each replacement
// row names its mask itself.
constexpr uint32_t kAllButIos = WebsiteSettingsRegistry::DESKTOP_AND_ANDROID;
constexpr uint32_t kAll = WebsiteSettingsRegistry::ALL_PLATFORMS;

// Table rows point at these sets and do not copy them, so they must outlive the registration
// loops. A type's initial default need not be a member: cosmeticFiltering starts at
// CONTENT_SETTING_DEFAULT, which is in neither set.
const std::set<ContentSetting> kAllowBlock = {CONTENT_SETTING_ALLOW,
                                              CONTENT_SETTING_BLOCK};
const std::set<ContentSetting> kAllowBlockAsk = {
    CONTENT_SETTING_ALLOW, CONTENT_SETTING_BLOCK, CONTENT_SETTING_ASK};

// Registers every row of kTypes with the same platform mask and origin restriction. Three rows
// (cosmeticFiltering, shieldsCookiesV3, zelkoSkimview) start at CONTENT_SETTING_DEFAULT, so a
// lookup that finds no exception answers DEFAULT, and the caller has to decide what that means.
void RegisterOwnTypes(ContentSettingsRegistry* registry) {
  const std::vector<std::string> kNone;
  struct Type {
    ContentSettingsType type;
    // The name is also the last part of the pref path, as in
    // profile.content_settings.exceptions.shieldsAds. Renaming a type would leave exceptions
    // already stored under the old path unread.
    const char* name;
    ContentSetting initial_default;
    const std::set<ContentSetting>* valid;
    WSI::SyncStatus sync;
    WSI::ScopingType scoping;
    // INHERIT_IN_INCOGNITO carries over any exception of the regular profile.
    // INHERIT_IF_LESS_PERMISSIVE carries over only what is stricter than the initial default:
    // zelko_ethereum starts at ASK, so a site's BLOCK reaches incognito, but a site's ALLOW is
    // answered there as ASK.
    CSI::IncognitoBehavior incognito;
  };
  // Read once per registration and fixed into the zelko_remember_1p_storage row below. A later
  // change of the parameter has no effect until the registry is built again.
  const bool forget_by_default =
      zelko_shields::features::kZelkoForgetFirstPartyStorageByDefault.Get();
  const Type kTypes[] = {
      {ContentSettingsType::ZELKO_ADS, "shieldsAds", CONTENT_SETTING_BLOCK,
       &kAllowBlock, WSI::SYNCABLE, WSI::REQUESTING_ORIGIN_ONLY_SCOPE,
       CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_COSMETIC_FILTERING, "cosmeticFiltering",
       CONTENT_SETTING_DEFAULT, &kAllowBlock, WSI::SYNCABLE,
       WSI::REQUESTING_ORIGIN_WITH_TOP_ORIGIN_EXCEPTIONS_SCOPE,
       CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_TRACKERS, "trackers", CONTENT_SETTING_BLOCK,
       &kAllowBlock, WSI::SYNCABLE, WSI::REQUESTING_ORIGIN_ONLY_SCOPE,
       CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_HTTP_UPGRADABLE_RESOURCES,
       "httpUpgradableResources", CONTENT_SETTING_BLOCK, &kAllowBlock,
       WSI::SYNCABLE, WSI::REQUESTING_ORIGIN_ONLY_SCOPE,
       CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_FINGERPRINTING_V2, "fingerprintingV2",
       CONTENT_SETTING_ASK, &kAllowBlockAsk, WSI::SYNCABLE,
       WSI::REQUESTING_ORIGIN_ONLY_SCOPE, CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_SHIELDS, "zelkoShields", CONTENT_SETTING_ALLOW,
       &kAllowBlock, WSI::SYNCABLE, WSI::REQUESTING_ORIGIN_ONLY_SCOPE,
       CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_REFERRERS, "referrers", CONTENT_SETTING_BLOCK,
       &kAllowBlock, WSI::SYNCABLE, WSI::REQUESTING_ORIGIN_ONLY_SCOPE,
       CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_COOKIES, "shieldsCookiesV3",
       CONTENT_SETTING_DEFAULT, &kAllowBlock, WSI::SYNCABLE,
       WSI::REQUESTING_ORIGIN_WITH_TOP_ORIGIN_EXCEPTIONS_SCOPE,
       CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_SKIMVIEW, "zelkoSkimview",
       CONTENT_SETTING_DEFAULT, &kAllowBlock, WSI::SYNCABLE,
       WSI::REQUESTING_ORIGIN_ONLY_SCOPE, CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_ETHEREUM, "zelko_ethereum",
       CONTENT_SETTING_ASK, &kAllowBlockAsk, WSI::UNSYNCABLE,
       WSI::REQUESTING_ORIGIN_ONLY_SCOPE, CSI::INHERIT_IF_LESS_PERMISSIVE},
      {ContentSettingsType::ZELKO_SOLANA, "zelko_solana", CONTENT_SETTING_ASK,
       &kAllowBlockAsk, WSI::UNSYNCABLE, WSI::REQUESTING_ORIGIN_ONLY_SCOPE,
       CSI::INHERIT_IF_LESS_PERMISSIVE},
      {ContentSettingsType::ZELKO_ROZIDO_SIGN_IN, "zelko_rozido_sign_in",
       CONTENT_SETTING_ASK, &kAllowBlockAsk, WSI::UNSYNCABLE,
       WSI::REQUESTING_ORIGIN_ONLY_SCOPE, CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_HTTPS_UPGRADE, "httpsUpgrades",
       CONTENT_SETTING_ASK, &kAllowBlockAsk, WSI::SYNCABLE,
       WSI::REQUESTING_ORIGIN_ONLY_SCOPE, CSI::INHERIT_IF_LESS_PERMISSIVE},
      {ContentSettingsType::ZELKO_REMEMBER_1P_STORAGE,
       "zelko_remember_1p_storage",
       forget_by_default ? CONTENT_SETTING_BLOCK : CONTENT_SETTING_ALLOW,
       &kAllowBlock, WSI::UNSYNCABLE, WSI::REQUESTING_ORIGIN_ONLY_SCOPE,
       CSI::INHERIT_IN_INCOGNITO},
      {ContentSettingsType::ZELKO_LOCALHOST_ACCESS, "zelko_localhost_access",
       CONTENT_SETTING_ASK, &kAllowBlockAsk, WSI::UNSYNCABLE,
       WSI::REQUESTING_ORIGIN_ONLY_SCOPE, CSI::INHERIT_IF_LESS_PERMISSIVE},
  };
  for (const Type& type : kTypes) {
    // Only the product's cookies type exempts schemes; every other type gets an empty list. This
    // list is separate from the third-party cookie schemes set on the platform COOKIES type, so
    // adding a scheme to one does not add it to the other.
    std::vector<std::string> allowlisted =
        type.type == ContentSettingsType::ZELKO_COOKIES
            ? std::vector<std::string>{"redoze", "devtools"}
            : kNone;
    registry->Register(type.type, type.name, type.initial_default, type.sync,
                       allowlisted, *type.valid, type.scoping, kAllButIos,
                       type.incognito,
                       CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS);
  }
}

// Platform types whose defaults and rules the product sets otherwise.
void ReplacePlatformTypes(ContentSettingsRegistry* registry) {
  const std::vector<std::string> kNone;
  // Holds the same values as kAllowBlockAsk. A std::set ignores the order in which its values are
  // listed, so the two compare equal.
  const std::set<ContentSetting> kAllowAskBlock = {
      CONTENT_SETTING_ALLOW, CONTENT_SETTING_ASK, CONTENT_SETTING_BLOCK};
  // Unlike the product's own types, platforms and origin restriction vary by row here. Sync status
  // and allowlist are not fields, because every replacement is registered as UNSYNCABLE with no
  // allowlisted schemes.
  struct Replacement {
    ContentSettingsType type;
    const char* name;
    ContentSetting initial_default;
    const std::set<ContentSetting>* valid;
    WSI::ScopingType scoping;
    uint32_t platforms;
    CSI::IncognitoBehavior incognito;
    CSI::OriginRestriction origins;
  };
  // For the last three rows BLOCK is the default and the incognito rule is
  // INHERIT_IF_LESS_PERMISSIVE. An ALLOW given to a site in the regular profile is more permissive
  // than BLOCK, so it does not carry into incognito.
  const Replacement kReplacements[] = {
      // Autoplay may also ask.
      {ContentSettingsType::AUTOPLAY, "autoplay", CONTENT_SETTING_ALLOW,
       &kAllowBlockAsk, WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAllButIos,
       CSI::INHERIT_IN_INCOGNITO,
       CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS},
      // Blocked unless the user allows them for a site.
      {ContentSettingsType::BACKGROUND_SYNC, "background-sync",
       CONTENT_SETTING_BLOCK, &kAllowBlock, WSI::REQUESTING_ORIGIN_ONLY_SCOPE,
       kAllButIos, CSI::INHERIT_IN_INCOGNITO,
       CSI::EXCEPTIONS_ON_SECURE_ORIGINS_ONLY},
      {ContentSettingsType::SENSORS, "sensors", CONTENT_SETTING_BLOCK,
       &kAllowBlock, WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAllButIos,
       CSI::INHERIT_IN_INCOGNITO,
       CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS},
      {ContentSettingsType::IDLE_DETECTION, "idle-detection",
       CONTENT_SETTING_BLOCK, &kAllowAskBlock,
       WSI::REQUESTING_ORIGIN_ONLY_SCOPE, kAll,
       CSI::INHERIT_IF_LESS_PERMISSIVE, CSI::EXCEPTIONS_ON_SECURE_ORIGINS_ONLY},
      {ContentSettingsType::STORAGE_ACCESS, "storage-access",
       CONTENT_SETTING_BLOCK, &kAllowAskBlock,
       WSI::REQUESTING_AND_TOP_SCHEMEFUL_SITE_SCOPE, kAll,
       CSI::INHERIT_IF_LESS_PERMISSIVE,
       CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS},
      {ContentSettingsType::TOP_LEVEL_STORAGE_ACCESS,
       "top-level-storage-access", CONTENT_SETTING_BLOCK, &kAllowAskBlock,
       WSI::REQUESTING_ORIGIN_AND_TOP_SCHEMEFUL_SITE_SCOPE, kAll,
       CSI::INHERIT_IF_LESS_PERMISSIVE,
       CSI::EXCEPTIONS_ON_SECURE_AND_INSECURE_ORIGINS},
  };
  for (const Replacement& replacement : kReplacements) {
    // The old entry has to go first, so that the type ends up with a single registration. Nothing
    // is taken over from it: whatever the row and the call below do not state is lost.
    registry->UnRegister(replacement.type);
    registry->Register(replacement.type, replacement.name,
                       replacement.initial_default, WSI::UNSYNCABLE, kNone,
                       *replacement.valid, replacement.scoping,
                       replacement.platforms, replacement.incognito,
                       replacement.origins);
  }

  // Plain-HTTP decisions of a regular profile never leak into incognito.
  WebsiteSettingsRegistry* website_settings =
      WebsiteSettingsRegistry::GetInstance();
  // This goes to the process-wide instance, not through the registry argument. The empty
  // base::Value() below is the none value, which a lookup returns when no decision is stored for
  // the origin.
  website_settings->UnRegister(ContentSettingsType::HTTP_ALLOWED);
  website_settings->Register(ContentSettingsType::HTTP_ALLOWED, "http-allowed",
                             base::Value(), WSI::UNSYNCABLE, WSI::NOT_LOSSY,
                             WSI::GENERIC_SINGLE_ORIGIN_SCOPE, kAllButIos,
                             WSI::DONT_INHERIT_IN_INCOGNITO);
}

}  // namespace

// Expects the platform types to be registered already: the scheme list is attached to the existing
// COOKIES entry, and the replacements remove existing entries. The two helpers touch different
// types, so neither depends on the other having run.
void RegisterZelkoContentSettings(ContentSettingsRegistry* registry) {
  // Developer tools and extension pages may use third-party cookies.
  registry->SetThirdPartyCookieAllowedSchemes(
      ContentSettingsType::COOKIES, {"devtools", "redoze-extension"});
  RegisterOwnTypes(registry);
  ReplacePlatformTypes(registry);
}

}  // namespace content_settings
