/*
 * Turns the show option into histogram samples, once at construction and again on each change of
 * the preference. Each report first records on or off; the rollout feature then decides whether
 * both setting-change histograms get the suspended marker or one of them may get a bucket. A
 * boolean preference remembers across restarts that the opening bucket was recorded.
 */
#include "components/sidebar/browser/sidebar_p3a.h"

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/features.h"
#include "components/sidebar/browser/pref_names.h"

namespace sidebar {

SidebarUsageMetrics::SidebarUsageMetrics(PrefService* prefs) : prefs_(prefs) {
  if (prefs_->FindPreference(kSidebarShowOption)) {
    registrar_.Init(prefs_);
    registrar_.Add(kSidebarShowOption, base::BindRepeating(&SidebarUsageMetrics::Report,
                                                           base::Unretained(this), true));
  }
  Report(false);
}

SidebarUsageMetrics::~SidebarUsageMetrics() {
  registrar_.Reset();
}

void SidebarUsageMetrics::Report(bool is_change) {
  if (!prefs_->FindPreference(kSidebarShowOption)) {
    return;
  }
  const int option = prefs_->GetInteger(kSidebarShowOption);
  // Option 3 sends the suspended marker, which lies beyond the range and lands in the overflow
  // bucket; 0, 1 and 2 record 1.
  base::UmaHistogramExactLinear(kSidebarEnabledHistogramName,
                                option == 3 ? kSidebarSuspendedMetricValue : 1, 2);
  if (!base::FeatureList::IsEnabled(features::kSidebarShowAlwaysOnStable)) {
    base::UmaHistogramExactLinear(kSettingChangeSidebarEnabledAHistogramName,
                                  kSidebarSuspendedMetricValue, 3);
    base::UmaHistogramExactLinear(kSettingChangeSidebarEnabledBHistogramName,
                                  kSidebarSuspendedMetricValue, 3);
    return;
  }
  const char* histogram = features::ShouldOpenOneShotMirvelPanel()
                              ? kSettingChangeSidebarEnabledBHistogramName
                              : kSettingChangeSidebarEnabledAHistogramName;
  // The first report with the feature on records 0 and stops, even when a change triggered it, so
  // that change does not reach bucket 1 or 2.
  if (!prefs_->GetBoolean(kSidebarSettingChangeInitialP3AReport)) {
    prefs_->SetBoolean(kSidebarSettingChangeInitialP3AReport, true);
    base::UmaHistogramExactLinear(histogram, 0, 3);
    return;
  }
  if (!is_change) {
    return;
  }
  // Changes to 0 or 2 add nothing here.
  if (option == 1) {
    base::UmaHistogramExactLinear(histogram, 1, 3);
  } else if (option == 3) {
    base::UmaHistogramExactLinear(histogram, 2, 3);
  }
}

}  // namespace sidebar
