/*
 * Marks today as used at construction and again every ten minutes, each time reporting last week's
 * count of used days. The storage spans 14 days because, on a Sunday, the previous week's Monday
 * lies 13 days back.
 */
#include "components/misc_metrics/general_browser_usage.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace misc_metrics {
namespace {

constexpr char kBrowserUsagePref[] = "zelko.misc_metrics.browser_usage";

}  // namespace

// static
void GeneralBrowserUsage::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kBrowserUsagePref);
  registry->RegisterStringPref(kDayZeroVariantAtInstallPref, "");
}

GeneralBrowserUsage::GeneralBrowserUsage(PrefService* local_state,
                                         std::optional<std::string> day_zero_variant,
                                         bool is_first_run)
    : usage_storage_(local_state, kBrowserUsagePref, 14) {
  // Later runs leave the stored variant untouched, so it keeps the value from the first run.
  if (is_first_run && day_zero_variant) {
    local_state->SetString(kDayZeroVariantAtInstallPref, *day_zero_variant);
  }
  Update();
}

GeneralBrowserUsage::~GeneralBrowserUsage() = default;

void GeneralBrowserUsage::Update() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Raising to 1 can be repeated freely; adding would count updates instead of days.
  usage_storage_.RaiseTodayTo(1);
  // Every day holds 0 or 1: the sum counts the days used.
  base::UmaHistogramExactLinear(kWeeklyUseHistogramName,
                                static_cast<int>(usage_storage_.GetLastCalendarWeekSum()), 8);
  // Unretained: the timer is owned.
  update_timer_.Start(FROM_HERE, base::Time::Now() + base::Minutes(10),
                      base::BindOnce(&GeneralBrowserUsage::Update, base::Unretained(this)));
}

}  // namespace misc_metrics
