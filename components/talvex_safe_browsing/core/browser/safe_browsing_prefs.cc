/*
 * Registers the profile's safe-browsing preferences and answers questions about them from the
 * PrefService the caller passes in. Protection level and extended reporting are read through
 * GetBooleanPref, so a missing or mistyped value falls back in one place, and both test the main
 * switch before any finer setting. The allowlist check reads the stored list anew on each call and
 * compares the URL's host entry by entry. RegisterProfilePrefs has to fill the registry before the
 * other functions can find their values.
 */
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"

#include "components/talvex_safe_browsing/core/browser/download_file_type_table.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_metrics_collector.h"

#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/ohttp_key_service.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

// Three booleans start as true: kSafeBrowsingEnabled, kSafeBrowsingAdvancedProtectionAllowed and
// kSafeBrowsingSurveysEnabled. With kSafeBrowsingEnhanced false, a fresh profile reads as standard
// protection.
void RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(prefs::kSafeBrowsingEnabled, true);
  registry->RegisterBooleanPref(prefs::kSafeBrowsingEnhanced, false);
  registry->RegisterIntegerPref(prefs::kSafeBrowsingEnterpriseRealTimeUrlCheckMode, 0);
  registry->RegisterBooleanPref(prefs::kSafeBrowsingScoutReportingEnabled, false);
  registry->RegisterBooleanPref(prefs::kSafeBrowsingSawInterstitialScoutReporting, false);
  registry->RegisterListPref(prefs::kSafeBrowsingAllowlistDomains);
  registry->RegisterBooleanPref(prefs::kUrlKeyedAnonymizedDataCollectionEnabled, false);
  registry->RegisterBooleanPref(prefs::kSafeBrowsingAdvancedProtectionAllowed, true);
  registry->RegisterBooleanPref(prefs::kSafeBrowsingProceedAnywayDisabled, false);
  registry->RegisterBooleanPref(prefs::kSafeBrowsingSurveysEnabled, true);
  // These classes add preferences of their own, so one call prepares the registry for them too.
  OhttpKeyService::RegisterProfilePrefs(registry);
  SafeBrowsingMetricsCollector::RegisterProfilePrefs(registry);
  DownloadFileTypeTable::RegisterProfilePrefs(registry);
  registry->RegisterStringPref(prefs::kEsbPingWithTokenLastLogTime, std::string());
  registry->RegisterStringPref(prefs::kEsbPingWithoutTokenLastLogTime, std::string());
}

// Two cases reach the fallback: the name is not registered, or its value has another type. A
// string stored in kSafeBrowsingEnabled therefore reads as true, the registered default.
bool GetBooleanPref(const PrefService& prefs, const char* name) {
  const PrefService::Preference* pref = prefs.FindPreference(name);
  const base::Value* value = pref ? pref->GetValue() : nullptr;
  if (value && value->is_bool()) {
    return value->GetBool();
  }
  const base::Value* fallback = prefs.GetDefaultPrefValue(name);
  LOG(ERROR) << "Safe browsing: preference " << name
             << (value ? " holds no boolean" : " is not registered") << "; read as its default";
  // Without a boolean default the answer is false, so an unknown name reads as a setting that is
  // off.
  return fallback && fallback->is_bool() && fallback->GetBool();
}

SafeBrowsingState GetSafeBrowsingState(const PrefService& prefs) {
  // The main switch wins: enabled false with enhanced true gives kNoSafeBrowsing.
  if (!GetBooleanPref(prefs, prefs::kSafeBrowsingEnabled)) {
    return SafeBrowsingState::kNoSafeBrowsing;
  }
  return GetBooleanPref(prefs, prefs::kSafeBrowsingEnhanced)
             ? SafeBrowsingState::kEnhancedProtection
             : SafeBrowsingState::kStandardProtection;
}

bool IsExtendedReportingEnabled(const PrefService& prefs) {
  // A stored opt-in does not count while safe browsing is off.
  if (!GetBooleanPref(prefs, prefs::kSafeBrowsingEnabled)) {
    return false;
  }
  // Enhanced protection implies extended reporting.
  return GetBooleanPref(prefs, prefs::kSafeBrowsingScoutReportingEnabled) ||
         GetBooleanPref(prefs, prefs::kSafeBrowsingEnhanced);
}

ExtendedReportingLevel GetExtendedReportingLevel(const PrefService& prefs) {
  return IsExtendedReportingEnabled(prefs) ? ExtendedReportingLevel::kScout
                                           : ExtendedReportingLevel::kOff;
}

// One managed preference of the two is enough, whatever value the policy gave it.
bool IsSafeBrowsingPolicyManaged(const PrefService& prefs) {
  return prefs.IsManagedPreference(prefs::kSafeBrowsingEnabled) ||
         prefs.IsManagedPreference(prefs::kSafeBrowsingEnhanced);
}

void RecordExtendedReportingMetrics(const PrefService& prefs) {
  base::UmaHistogramBoolean("SafeBrowsing.Pref.Extended", IsExtendedReportingEnabled(prefs));
}

void MarkInterstitialSeen(PrefService* prefs) {
  prefs->SetBoolean(prefs::kSafeBrowsingSawInterstitialScoutReporting, true);
}

namespace {

// The host of `url` lies in `domain`: equal, or ending with it after a dot
// (an entry that starts with a dot only needs to be a suffix). Exact
// comparison: an entry with capitals never matches a canonical host.
bool HostInDomain(std::string host, const std::string& domain) {
  // An empty entry is a suffix of every host and would otherwise pass the comparison below.
  if (domain.empty()) {
    return false;
  }
  // A host may end in the root dot: "corp.test." is compared as "corp.test" unless the entry ends
  // in a dot too. `host` is a copy, so it can be shortened here.
  if (!host.empty() && host.back() == '.' && domain.back() != '.') {
    host.pop_back();
  }
  // The size test must come first, since the unsigned subtraction would wrap around for a host
  // shorter than the entry.
  if (host.size() < domain.size() || host.compare(host.size() - domain.size(), domain.size(),
                                                  domain) != 0) {
    return false;
  }
  // For the entry "corp.test" (9 characters), "intra.corp.test" has 15 and a dot at index 5, so it
  // matches; "evilcorp.test" has an 'l' at index 3 and does not. The entry ".corp.test" matches
  // subdomains but not "corp.test", which is one character too short.
  return host.size() == domain.size() || domain.front() == '.' ||
         host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

bool IsUrlAllowlistedByPolicy(const GURL& url, const PrefService& prefs) {
  const PrefService::Preference* pref = prefs.FindPreference(prefs::kSafeBrowsingAllowlistDomains);
  // An untouched default list and an invalid URL, which has no dependable host, are both answered
  // before any comparison.
  if (!pref || pref->IsDefaultValue() || !url.is_valid()) {
    return false;
  }
  for (const std::string& domain : GetSafeBrowsingAllowlistDomainsPref(prefs)) {
    if (HostInDomain(url.host(), domain)) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> GetSafeBrowsingAllowlistDomainsPref(const PrefService& prefs) {
  std::vector<std::string> domains;
  const PrefService::Preference* pref = prefs.FindPreference(prefs::kSafeBrowsingAllowlistDomains);
  const base::Value* value = pref ? pref->GetValue() : nullptr;
  // A value that is not a list gives an empty result, which callers cannot tell from an empty
  // list.
  if (!value || !value->is_list()) {
    return domains;
  }
  for (const base::Value& entry : value->GetList()) {
    // Entries of other types are skipped; strings keep their order and spelling, empty ones
    // included, and HostInDomain does the filtering.
    if (entry.is_string()) {
      domains.push_back(entry.GetString());
    }
  }
  return domains;
}

}  // namespace talvex_safe_browsing
