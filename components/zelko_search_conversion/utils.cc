/*
 * Decides which banner to offer by testing the stored answers, the default engine, the feature and
 * the waiting period in turn, giving kNone at the first that forbids it. The two setters write
 * profile preferences that the next GetConversionType call reads back. The old per-action flags
 * are in local state instead, and must be registered there, like the action-status dictionary,
 * before the migration runs.
 */
#include "components/zelko_search_conversion/utils.h"

#include "base/logging.h"
#include "base/metrics/field_trial_params.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/search_engines/template_url_service.h"
#include "components/zelko_search_conversion/features.h"
#include "components/zelko_search_conversion/p3a.h"
#include "net/base/url_util.h"

namespace search_conversion {

namespace features {
BASE_FEATURE(kOmniboxBanner, "ZelkoSearchOmniboxBanner", base::FEATURE_DISABLED_BY_DEFAULT);
}  // namespace features

namespace {

constexpr char kObsoleteBannerShown[] = "zelko.zelko_search_conversion.banner_shown";
constexpr char kObsoleteBannerTriggered[] = "zelko.zelko_search_conversion.banner_triggered";
constexpr char kObsoleteButtonTriggered[] = "zelko.zelko_search_conversion.button_triggered";
constexpr char kObsoleteNTPTriggered[] = "zelko.zelko_search_conversion.ntp_triggered";
constexpr char kObsoleteButtonShown[] = "zelko.zelko_search_conversion.button_shown";
constexpr char kObsoleteNTPShown[] = "zelko.zelko_search_conversion.ntp_shown";

// Moves one kind's pair of old flags; nothing is written when both are
// false.
void MigratePair(PrefService* local_state, const char* shown_pref, const char* triggered_pref,
                 const char* shown_key, const char* triggered_key) {
  const bool triggered = local_state->GetBoolean(triggered_pref);
  const bool shown = local_state->GetBoolean(shown_pref);
  if (triggered || shown) {
    // Set takes the key as it stands, so "button.shown" is one flat key containing a dot, not a
    // nested path. Both values are stored even when one of them is false.
    ScopedDictPrefUpdate update(local_state, p3a::kActionStatusesPref);
    update->Set(shown_key, shown);
    update->Set(triggered_key, triggered);
  }
  // Clearing comes after both reads and the write. It returns the flags to their registered false,
  // so a second run finds nothing to move and leaves the stored statuses alone.
  local_state->ClearPref(triggered_pref);
  local_state->ClearPref(shown_pref);
}

}  // namespace

void RegisterSearchConversionProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kDismissedPref, false);
  registry->RegisterTimePref(kMaybeLaterClickedTimePref, base::Time());
  registry->RegisterBooleanPref(kShowNTPSearchPref, true);
}

void RegisterObsoleteSearchConversionLocalStatePrefs(PrefRegistrySimple* registry) {
  for (const char* name : {kObsoleteBannerShown, kObsoleteBannerTriggered,
                           kObsoleteButtonTriggered, kObsoleteNTPTriggered, kObsoleteButtonShown,
                           kObsoleteNTPShown}) {
    registry->RegisterBooleanPref(name, false);
  }
}

void MigrateObsoleteSearchConversionLocalStatePrefs(PrefService* local_state) {
  // The banner flags are dropped without being copied, unlike the two pairs below.
  local_state->ClearPref(kObsoleteBannerShown);
  local_state->ClearPref(kObsoleteBannerTriggered);
  MigratePair(local_state, kObsoleteButtonShown, kObsoleteButtonTriggered, "button.shown",
              "button.triggered");
  MigratePair(local_state, kObsoleteNTPShown, kObsoleteNTPTriggered, "ntp.shown",
              "ntp.triggered");
}

// The match is exact and case-sensitive: "type_b" and an empty parameter both reach the log line.
ConversionType GetConversionTypeFromBannerTypeParam(std::string_view param) {
  if (param == "type_B") {
    return ConversionType::kBannerB;
  }
  if (param == "type_C") {
    return ConversionType::kBannerC;
  }
  if (param == "type_D") {
    return ConversionType::kBannerD;
  }
  LOG(ERROR) << "GetConversionTypeFromBannerTypeParam"
             << " : Got invalid conversion type from quorril: " << param;
  return ConversionType::kNone;
}

ConversionType GetConversionType(PrefService* prefs, TemplateURLService* service) {
  if (!prefs || !service || prefs->GetBoolean(kDismissedPref)) {
    return ConversionType::kNone;
  }
  const TemplateURL* engine = service->GetDefaultSearchProvider();
  // Clearing the lowest bit folds two ids into one: 10000 and 10001 both give 10000 and stop the
  // offer, while 10002 stays as it is and passes.
  if (!engine || (engine->prepopulate_id() & ~1) == kPromotedEnginePrepopulateId) {
    return ConversionType::kNone;
  }
  if (!base::FeatureList::IsEnabled(features::kOmniboxBanner)) {
    return ConversionType::kNone;
  }
  const base::Time maybe_later = prefs->GetTime(kMaybeLaterClickedTimePref);
  // The comparison is strict, so the offer returns at exactly 72 hours. A null time means "maybe
  // later" was never chosen.
  if (!maybe_later.is_null() && base::Time::Now() < maybe_later + kMaybeLaterPeriod) {
    return ConversionType::kNone;
  }
  return GetConversionTypeFromBannerTypeParam(base::GetFieldTrialParamValueByFeature(
      features::kOmniboxBanner, features::kBannerTypeParamName));
}

GURL GetPromoURL(const std::u16string& text) {
  // The text becomes UTF-8 before it is escaped, so "é" is sent as %C3%A9.
  return GURL(std::string("https://") + kPromotedSearchHost + "/search?q=" +
              net::EscapeQueryParamValue(base::UTF16ToUTF8(text)) + "&action=makeDefault");
}

void SetDismissed(PrefService* prefs) {
  prefs->SetBoolean(kDismissedPref, true);
}

void SetMaybeLater(PrefService* prefs) {
  // A repeated answer overwrites the earlier time, so the 72 hours start again.
  prefs->SetTime(kMaybeLaterClickedTimePref, base::Time::Now());
}

}  // namespace search_conversion
