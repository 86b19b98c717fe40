/*
 * Answers questions about shield settings from one static table, a few fixed patterns and rule
 * lists passed in by the caller. The type and name lookups read the same table, so a row added
 * there reaches them all. The sign-in checks build on two patterns and reduce a request and its
 * initiator to a yes or no. The level lookup and the two counters walk a rule list and keep
 * nothing between calls.
 */
#include "components/content_settings/core/browser/zelko_content_settings_utils.h"

#include <algorithm>
#include <set>

#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"

namespace content_settings {

namespace {

// The outside services' hosts.
constexpr char kRozidoAccountsHost[] = "accounts.rozido.com";
constexpr char kFirebaseAppHostingDomain[] = "firebaseapp.com";

struct ShieldsType {
  ContentSettingsType type;
  const char* name;
};

// Row order is the order GetShieldsContentSettingsTypes() returns. A name passed to
// ShieldsSettingExceptionsPrefPath() becomes the end of a preference path, so renaming a row
// changes the path built from it.
constexpr ShieldsType kShieldsTypes[] = {
    {ContentSettingsType::ZELKO_ADS, "shieldsAds"},
    {ContentSettingsType::ZELKO_COSMETIC_FILTERING, "cosmeticFiltering"},
    {ContentSettingsType::ZELKO_TRACKERS, "trackers"},
    {ContentSettingsType::ZELKO_HTTP_UPGRADABLE_RESOURCES,
     "httpUpgradableResources"},
    {ContentSettingsType::ZELKO_FINGERPRINTING_V2, "fingerprintingV2"},
    {ContentSettingsType::ZELKO_SHIELDS, "zelkoShields"},
    {ContentSettingsType::ZELKO_REFERRERS, "referrers"},
    {ContentSettingsType::ZELKO_COOKIES, "shieldsCookiesV3"},
};

// Integer 0 to 5 is that setting; anything else DEFAULT.
ContentSetting SettingOf(const ContentSettingPatternSource& rule) {
  return ValueToContentSetting(rule.setting_value);
}

}  // namespace

const std::vector<ContentSettingsType>& GetShieldsContentSettingsTypes() {
  // The lambda runs on the first call only; later calls return the same vector, so callers may
  // keep the reference.
  static const std::vector<ContentSettingsType> kTypes = [] {
    std::vector<ContentSettingsType> types;
    for (const ShieldsType& type : kShieldsTypes) {
      types.push_back(type.type);
    }
    return types;
  }();
  return kTypes;
}

bool IsShieldsSettingType(ContentSettingsType type) {
  return std::any_of(std::begin(kShieldsTypes), std::end(kShieldsTypes),
                     [type](const ShieldsType& t) { return t.type == type; });
}

bool IsShieldsSettingTypeName(std::string_view name) {
  // Comparing a string_view with a C string compares the characters, not the pointers.
  return std::any_of(std::begin(kShieldsTypes), std::end(kShieldsTypes),
                     [name](const ShieldsType& t) { return name == t.name; });
}

std::string GetShieldsContentTypeName(ContentSettingsType type) {
  for (const ShieldsType& t : kShieldsTypes) {
    if (t.type == type) {
      return t.name;
    }
  }
  // Appending this empty name would give the bare prefix "profile.content_settings.exceptions.",
  // so check the type first.
  return std::string();
}

std::string ShieldsSettingExceptionsPrefPath(std::string_view name) {
  return "profile.content_settings.exceptions." + std::string(name);
}

const ContentSettingsPattern& FirstPartyPattern() {
  static const ContentSettingsPattern kPattern =
      ContentSettingsPattern::FromString("https://firstParty/*");
  return kPattern;
}

const ContentSettingsPattern& BalancedPattern() {
  static const ContentSettingsPattern kPattern =
      ContentSettingsPattern::FromString("https://balanced/*");
  return kPattern;
}

const ContentSettingsPattern& BalancedLookupPattern() {
  // Spelled without a path, yet it has to compare equal to BalancedPattern(): the skip in
  // GetFingerprintingControlTypeFromRules() uses ==, not a match against a URL.
  static const ContentSettingsPattern kPattern =
      ContentSettingsPattern::FromString("https://balanced");
  return kPattern;
}

const ContentSettingsPattern& RozidoSignInPattern() {
  static const ContentSettingsPattern kPattern =
      ContentSettingsPattern::FromString(std::string("https://") +
                                         kRozidoAccountsHost +
                                         "/o/oauth2/auth/*");
  return kPattern;
}

const ContentSettingsPattern& FirebaseSignInPattern() {
  static const ContentSettingsPattern kPattern =
      ContentSettingsPattern::FromString(std::string("https://[*.]") +
                                         kFirebaseAppHostingDomain +
                                         "/__/auth/*");
  return kPattern;
}

const GURL& RozidoAccountsUrl() {
  // The host is read back from the sign-in pattern, so the two cannot drift apart.
  static const GURL kUrl("https://" + RozidoSignInPattern().GetHost());
  return kUrl;
}

bool IsRozidoSignInAuthUrl(const GURL& url) {
  return RozidoSignInPattern().Matches(url);
}

bool IsFirebaseAuthUrl(const GURL& url) {
  return FirebaseSignInPattern().Matches(url);
}

bool IsRozidoSignInRequest(const GURL& request_url, const GURL& initiator_url) {
  // 1. Both URLs are valid.
  if (!request_url.is_valid() || !initiator_url.is_valid()) {
    return false;
  }
  // 2. The request goes to one of the sign-in endpoints.
  const bool is_rozido = IsRozidoSignInAuthUrl(request_url);
  // is_rozido is kept because it also selects the marker in step 5.
  if (!is_rozido && !IsFirebaseAuthUrl(request_url)) {
    return false;
  }
  // 3. It was not started by a sign-in page itself.
  if (IsRozidoSignInAuthUrl(initiator_url) || IsFirebaseAuthUrl(initiator_url)) {
    return false;
  }
  // 4. Nor by Rozido's own sites.
  if (net::registry_controlled_domains::SameDomainOrHost(
          initiator_url, RozidoAccountsUrl(),
          net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES)) {
    // Compared by registrable domain, so any host under the same one as the accounts host is
    // refused, not just that host.
    return false;
  }
  // 5. The flow's marker, in the query only.
  std::string_view query = request_url.query_piece();
  std::string_view marker =
      is_rozido ? "redirect_uri=storagerelay" : "authType=signInViaRedirect";
  return !query.empty() && query.find(marker) != std::string_view::npos;
}

ContentSetting GetFingerprintingControlTypeFromRules(
    const ContentSettingsForOneType& rules,
    const GURL& url) {
  for (const ContentSettingPatternSource& rule : rules) {
    // Obsolete balanced rules never decide.
    if (rule.secondary_pattern == BalancedLookupPattern()) {
      continue;
    }
    if (rule.primary_pattern.Matches(url)) {
      // An unreadable value also ends the search: the result is DEFAULT and later rules are not
      // tried.
      return SettingOf(rule);
    }
  }
  return CONTENT_SETTING_DEFAULT;
}

SettingCounts GetSettingCountsFromRules(const ContentSettingsForOneType& rules) {
  SettingCounts counts;
  for (const ContentSettingPatternSource& rule : rules) {
    if (rule.primary_pattern.MatchesAllHosts()) {
      continue;
    }
    // A value that is not an integer gives an empty optional, which equals neither constant and so
    // lands in standard.
    std::optional<int> value = rule.setting_value.GetIfInt();
    if (value == CONTENT_SETTING_ALLOW) {
      ++counts.allow;
    } else if (value == CONTENT_SETTING_BLOCK) {
      ++counts.aggressive;
    } else {
      ++counts.standard;
    }
  }
  return counts;
}

// Two passes let a first-party rule stand before its site-wide rule in the list. A site that is
// not allowed and has no first-party rule adds to no count.
SettingCounts GetFirstPartySettingCountsFromRules(
    const ContentSettingsForOneType& rules) {
  SettingCounts counts;
  // 1. Site-wide rules: ALLOW counts at once; other sites wait for their
  // first-party rule.
  std::set<std::string> sites;
  for (const ContentSettingPatternSource& rule : rules) {
    if (rule.primary_pattern.MatchesAllHosts() ||
        !rule.secondary_pattern.MatchesAllHosts()) {
      continue;
    }
    if (rule.setting_value.GetIfInt() == CONTENT_SETTING_ALLOW) {
      ++counts.allow;
    } else {
      // The key is the pattern's text, so both rules of a site need the same primary pattern to be
      // paired.
      sites.insert(rule.primary_pattern.ToString());
    }
  }
  // 2. First-party rules of those sites.
  for (const ContentSettingPatternSource& rule : rules) {
    if (rule.primary_pattern.MatchesAllHosts() ||
        rule.secondary_pattern.MatchesAllHosts()) {
      continue;
    }
    // Drops sites already counted as allow as well as those without a site-wide rule.
    if (!sites.count(rule.primary_pattern.ToString())) {
      continue;
    }
    if (SettingOf(rule) == CONTENT_SETTING_BLOCK) {
      ++counts.aggressive;
    } else {
      ++counts.standard;
    }
  }
  return counts;
}

}  // namespace content_settings
