/*
 * Keeps a record of which promotions were shown and followed, and turns it into one small number
 * per kind. RecordPromoShown and RecordPromoTrigger map a type to its key through kKinds and pass
 * it to RecordPromoAction, which stores it once and then has UpdateHistograms go over the whole
 * record. The record lives in local state, so its preferences have to be registered before the
 * first call.
 */
#include "components/zelko_search_conversion/p3a.h"

#include <string>

#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/values.h"
#include "components/p3a/p3a_service.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace search_conversion::p3a {
namespace {

struct KindKeys {
  ConversionType type;
  const char* shown_key;
  const char* triggered_key;
  // Null: the kind has no histogram.
  const char* histogram;
};

// In the order the histograms are updated.
constexpr KindKeys kKinds[] = {
    {ConversionType::kBannerB, "banner_b.shown", "banner_b.triggered", "Zelko.Search.Promo.BannerB"},
    {ConversionType::kBannerC, "banner_c.shown", "banner_c.triggered", "Zelko.Search.Promo.BannerC"},
    {ConversionType::kBannerD, "banner_d.shown", "banner_d.triggered", "Zelko.Search.Promo.BannerD"},
    {ConversionType::kNTP, "ntp.shown", "ntp.triggered", "Zelko.Search.Promo.NewTabPage"},
    {ConversionType::kButton, "button.shown", "button.triggered", nullptr},
};

// Returns null for a type without a row in kKinds, which makes both callers ignore it.
const KindKeys* FindKind(ConversionType type) {
  for (const KindKeys& kind : kKinds) {
    if (kind.type == type) {
      return &kind;
    }
  }
  return nullptr;
}

bool IsDone(const base::Value::Dict& statuses, const char* key) {
  return statuses.FindBool(key).value_or(false);
}

void UpdateHistograms(PrefService* local_state) {
  VLOG(1) << "SearchConversionP3A: updating histograms";
  const base::Value::Dict& statuses = local_state->GetDict(kActionStatusesPref);
  // The sample packs two answers into 0 to 3: 2 for a changed default engine plus 1 for a followed
  // promotion. A banner shown and followed gives 0 + 1 = 1 before the change and 2 + 1 = 3 after
  // it.
  const int offset = local_state->GetBoolean(kDefaultChangedPref) ? 2 : 0;
  for (const KindKeys& kind : kKinds) {
    // A kind triggered without being shown is left out, as the sample has no value for that case.
    if (!kind.histogram || !IsDone(statuses, kind.shown_key)) {
      continue;
    }
    const int sample = offset + (IsDone(statuses, kind.triggered_key) ? 1 : 0);
    UMA_HISTOGRAM_EXACT_LINEAR(kind.histogram, sample, 4);
  }
}

}  // namespace

void RegisterSearchConversionLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(kActionStatusesPref);
  registry->RegisterBooleanPref(kDefaultChangedPref, false);
  registry->RegisterIntegerPref("zelko.zelko_search_conversion.query_count", 0);
  registry->RegisterBooleanPref("zelko.zelko_search_conversion.already_churned", false);
}

void RecordPromoShown(PrefService* local_state, ConversionType type) {
  const KindKeys* kind = FindKind(type);
  if (!kind) {
    return;
  }
  VLOG(1) << "SearchConversionP3A: promo shown, key = " << kind->shown_key;
  RecordPromoAction(local_state, kind->shown_key);
}

void RecordPromoTrigger(PrefService* local_state, ConversionType type) {
  const KindKeys* kind = FindKind(type);
  if (!kind) {
    return;
  }
  VLOG(1) << "SearchConversionP3A: promo triggered, key = " << kind->triggered_key;
  RecordPromoAction(local_state, kind->triggered_key);
}

void RecordPromoAction(PrefService* local_state, std::string_view key) {
  // A repeated action returns here, so it neither writes the preference nor touches a histogram.
  if (local_state->GetDict(kActionStatusesPref).FindBool(key).value_or(false)) {
    return;
  }
  {
    // The update object notifies observers of the change when it is destroyed, so the block closes
    // it before the histograms are computed.
    ScopedDictPrefUpdate update(local_state, kActionStatusesPref);
    update->Set(key, true);
  }
  // The engine-switch metric's pending value is withdrawn.
  UMA_HISTOGRAM_EXACT_LINEAR(kSwitchEngineHistogram, ::p3a::kSuspendedMetricValue, 8);
  UpdateHistograms(local_state);
}

}  // namespace search_conversion::p3a
