/*
 * Reports the secure-DNS setting at construction and on each change of the mode and, while the
 * mode is automatic, the share of DNS requests that were upgraded. Automatic mode starts a chain
 * of timers: after 6 seconds one query discards older counts, then every 20 seconds a reply is
 * added to the stored daily counts and the share is reported. Other modes stop both timers. The
 * fallback provider is part of the share's histogram name, and a change of provider restarts the
 * counts.
 */
#include "browser/misc_metrics/doh_metrics.h"

#include <string>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/field_trial_params.h"
#include "base/metrics/histogram_functions.h"
#include "components/misc_metrics/answer_from_thresholds.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace misc_metrics {

BASE_FEATURE(kZelkoFallbackDoHProvider, "ZelkoFallbackDoHProvider",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

constexpr char kTotalPref[] = "zelko.misc_metrics.total_dns_requests";
constexpr char kUpgradedPref[] = "zelko.misc_metrics.upgraded_dns_requests";
constexpr char kLastFallbackPref[] = "zelko.misc_metrics.last_doh_fallback";
// Lies above the exclusive maximums of 3 and 4 passed with it below, so it cannot be taken for one
// of the answers.
constexpr int kSuspendedAnswer = 2147483646;

// "none" 0, "quad9" 1, "wikimedia" 2, "cloudflare" 3; 0 while the feature is
// off or the parameter names no provider.
int FallbackProvider() {
  if (!base::FeatureList::IsEnabled(kZelkoFallbackDoHProvider)) {
    return 0;
  }
  const std::string endpoint = base::GetFieldTrialParamValueByFeature(
      kZelkoFallbackDoHProvider, "ZelkoFallbackDoHProviderEndpoint");
  if (endpoint == "quad9") return 1;
  if (endpoint == "wikimedia") return 2;
  if (endpoint == "cloudflare") return 3;
  return 0;
}

}  // namespace

// static
void DohMetrics::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterListPref(kTotalPref);
  registry->RegisterListPref(kUpgradedPref);
  registry->RegisterIntegerPref(kLastFallbackPref, -1);
}

DohMetrics::DohMetrics(PrefService* local_state, DnsRequestCountsQuery query)
    : local_state_(local_state), query_(std::move(query)) {
  // 1.-2. Counts restart when the fallback provider changes (not on the
  // first run).
  const int fallback = FallbackProvider();
  // The default of -1 is no provider's number, so it marks a first run: the provider is stored but
  // nothing is cleared. A stored 1 with 2 now in force clears both lists, and so does a change to
  // or from 0.
  const int last = local_state_->GetInteger(kLastFallbackPref);
  if (fallback != last) {
    local_state_->SetInteger(kLastFallbackPref, fallback);
    if (last != -1) {
      local_state_->ClearPref(kTotalPref);
      local_state_->ClearPref(kUpgradedPref);
    }
  }
  // 3.
  total_requests_storage_ = std::make_unique<DailyValueStorage>(local_state_, kTotalPref, 7);
  upgraded_requests_storage_ =
      std::make_unique<DailyValueStorage>(local_state_, kUpgradedPref, 7);
  // 4.-5.
  pref_change_registrar_.Init(local_state_);
  // The mode pref is not registered by RegisterPrefs, so it may be absent and is looked up before
  // it is observed.
  if (local_state_->FindPreference(kDohModePref)) {
    pref_change_registrar_.Add(
        kDohModePref,
        base::BindRepeating(&DohMetrics::OnDohModeChanged, base::Unretained(this)));
  }
  // The registrar only tells of later changes, so the present setting is reported here.
  OnDohModeChanged();
}

DohMetrics::~DohMetrics() = default;

void DohMetrics::OnDohModeChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An absent pref leaves the mode empty, which is handled as automatic.
  const std::string mode = local_state_->FindPreference(kDohModePref)
                               ? local_state_->GetString(kDohModePref)
                               : std::string();
  if (mode.empty() || mode == "automatic") {
    // Without a source of counts only the setting is reported.
    if (!query_) {
      base::UmaHistogramExactLinear(kSecureDnsSettingHistogramName, 1, 3);
      return;
    }
    // The first share is due 26 seconds after automatic mode begins: 6 here, then 20 until the
    // report timer first fires.
    init_timer_.Start(FROM_HERE, base::Seconds(6),
                      base::BindOnce(&DohMetrics::OnAutoUpgradeInitTimer, base::Unretained(this)));
    base::UmaHistogramExactLinear(kSecureDnsSettingHistogramName, 1, 3);
    return;
  }
  // The change can come while the first wait is running or after reports have begun, so both
  // timers are stopped.
  init_timer_.Stop();
  report_timer_.Stop();
  base::UmaHistogramExactLinear(kAutoSecureRequestsHistogramName, kSuspendedAnswer, 4);
  base::UmaHistogramExactLinear(kSecureDnsSettingHistogramName,
                                mode == "secure" ? 2 : kSuspendedAnswer, 3);
}

// Each reply covers the requests since the previous query, so asking once and ignoring the reply
// sets the starting point.
void DohMetrics::OnAutoUpgradeInitTimer() {
  // 1. What was counted before automatic mode took effect is discarded.
  query_.Run(base::BindOnce([](DnsRequestCounts) {}));
  // 2.
  report_timer_.Start(FROM_HERE, base::Seconds(20),
                      base::BindRepeating(&DohMetrics::OnReportTimer, base::Unretained(this)));
}

void DohMetrics::OnReportTimer() {
  // The reply may arrive after this object is gone, and the weak pointer then drops it. The timers
  // are members and end with the object, so Unretained is enough for them.
  query_.Run(base::BindOnce(&DohMetrics::OnDnsRequestCounts, weak_factory_.GetWeakPtr()));
}

void DohMetrics::OnDnsRequestCounts(DnsRequestCounts counts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.-3.
  if (counts.upgraded != 0) upgraded_requests_storage_->AddToToday(counts.upgraded);
  if (counts.total != 0) total_requests_storage_->AddToToday(counts.total);
  const uint64_t upgraded = upgraded_requests_storage_->GetPeriodSum();
  const uint64_t total = total_requests_storage_->GetPeriodSum();
  // The divisor is at least 1, so a period without requests gives 0 percent instead of dividing
  // zero by zero.
  const double percent =
      static_cast<double>(upgraded) / static_cast<double>(std::max<uint64_t>(total, 1)) * 100;
  // 4.
  if (percent == 0) {
    base::UmaHistogramExactLinear(kAutoSecureRequestsHistogramName, kSuspendedAnswer, 4);
    return;
  }
  // 5.-7.
  std::string name = kAutoSecureRequestsHistogramName;
  switch (FallbackProvider()) {
    case 1: name += ".Quad9"; break;
    case 2: name += ".Wikimedia"; break;
    case 3: name += ".Cloudflare"; break;
    default: break;
  }
  // The cast drops the fraction, and a threshold belongs to the answer below it: 59 of 1000
  // becomes 5 and answer 0, 60 becomes 6 and answer 1, 505 becomes 50 and still answer 1.
  base::UmaHistogramExactLinear(
      name, AnswerFromThresholds(static_cast<int64_t>(percent), {5, 50, 90}), 4);
}

}  // namespace misc_metrics
