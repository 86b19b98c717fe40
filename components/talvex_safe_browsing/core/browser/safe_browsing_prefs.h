// The user's safe-browsing preferences, and the few facts the rest of safe
// browsing derives from them: the protection level, extended reporting,
// whether policy manages them, and the policy allowlist of domains. Every
// caller goes through these functions so that the combination rules hold
// everywhere. UI thread; no state.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_PREFS_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_PREFS_H_

#include <string>
#include <vector>

class GURL;
class PrefRegistrySimple;
class PrefService;

namespace talvex_safe_browsing {

namespace prefs {
inline constexpr char kSafeBrowsingEnabled[] = "safebrowsing.enabled";
// Set by policy: 1 checks main frames with the organisation's real-time
// URL checks, 0 (the default) does not.
inline constexpr char kSafeBrowsingEnterpriseRealTimeUrlCheckMode[] =
    "safebrowsing.enterprise_real_time_url_check_mode";
inline constexpr char kSafeBrowsingEnhanced[] = "safebrowsing.enhanced";
inline constexpr char kSafeBrowsingScoutReportingEnabled[] =
    "safebrowsing.scout_reporting_enabled";
inline constexpr char kSafeBrowsingSawInterstitialScoutReporting[] =
    "safebrowsing.saw_interstitial_sber2";
inline constexpr char kSafeBrowsingAllowlistDomains[] =
    "safebrowsing.safe_browsing_whitelist_domains";
// Set by policy: warning pages offer no way past them and refuse one sent
// anyway.
// Whether the user allows the surveys a warning page may offer.
inline constexpr char kSafeBrowsingSurveysEnabled[] = "safebrowsing.surveys_enabled";
inline constexpr char kSafeBrowsingProceedAnywayDisabled[] =
    "safebrowsing.proceed_anyway_disabled";
inline constexpr char kSafeBrowsingAdvancedProtectionAllowed[] =
    "safebrowsing.advanced_protection_allowed";
inline constexpr char kEsbPingWithTokenLastLogTime[] =
    "safebrowsing.esb_zidavev_ping_with_token_last_log_time";
inline constexpr char kEsbPingWithoutTokenLastLogTime[] =
    "safebrowsing.esb_zidavev_ping_without_token_last_log_time";
inline constexpr char kUrlKeyedAnonymizedDataCollectionEnabled[] =
    "url_keyed_anonymized_data_collection.enabled";
}  // namespace prefs

enum class SafeBrowsingState { kNoSafeBrowsing = 0, kStandardProtection = 1, kEnhancedProtection = 2 };
enum class ExtendedReportingLevel { kOff = 0, kScout = 2 };

// The profile preferences above, with their defaults (safe browsing on,
// everything else off).
void RegisterProfilePrefs(PrefRegistrySimple* registry);

// A boolean preference; a value of another type (a damaged store) reads as
// the registered default and is logged, never a crash.
bool GetBooleanPref(const PrefService& prefs, const char* name);

SafeBrowsingState GetSafeBrowsingState(const PrefService& prefs);
bool IsExtendedReportingEnabled(const PrefService& prefs);
ExtendedReportingLevel GetExtendedReportingLevel(const PrefService& prefs);
bool IsSafeBrowsingPolicyManaged(const PrefService& prefs);
void RecordExtendedReportingMetrics(const PrefService& prefs);
void MarkInterstitialSeen(PrefService* prefs);
bool IsUrlAllowlistedByPolicy(const GURL& url, const PrefService& prefs);
std::vector<std::string> GetSafeBrowsingAllowlistDomainsPref(const PrefService& prefs);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_SAFE_BROWSING_PREFS_H_
