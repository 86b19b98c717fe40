// How the secure-DNS setting is configured and, while it is automatic, what
// share of the last seven days' DNS requests were upgraded to
// DNS-over-HTTPS. The counts come from the network service, each reply the
// requests since the previous query.
//
// Lives on the UI thread, in the process-level metrics holder.
#ifndef BROWSER_MISC_METRICS_DOH_METRICS_H_
#define BROWSER_MISC_METRICS_DOH_METRICS_H_

#include <cstdint>

#include "base/feature_list.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/timer/timer.h"
#include "components/misc_metrics/daily_value_storage.h"
#include "components/prefs/pref_change_registrar.h"
#include "services/network/dns_request_counter.h"

class PrefRegistrySimple;
class PrefService;

namespace misc_metrics {

BASE_DECLARE_FEATURE(kZelkoFallbackDoHProvider);

inline constexpr char kDohModePref[] = "dns_over_https.mode";
inline constexpr char kSecureDnsSettingHistogramName[] = "Zelko.DNS.SecureSetting";
inline constexpr char kAutoSecureRequestsHistogramName[] = "Zelko.DNS.AutoSecureRequests";

// The network service's DNS request counts since its previous answer.
using DnsRequestCounts = network::DnsRequestCounts;
// Asks the network service for its counts; the answer arrives through the
// callback on the caller's sequence.
using DnsRequestCountsQuery =
    base::RepeatingCallback<void(base::OnceCallback<void(DnsRequestCounts)>)>;

class DohMetrics {
 public:
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `local_state` must outlive the metrics. A null `query` (no network
  // service that counts) reports the setting only.
  DohMetrics(PrefService* local_state, DnsRequestCountsQuery query);
  DohMetrics(const DohMetrics&) = delete;
  DohMetrics& operator=(const DohMetrics&) = delete;
  ~DohMetrics();

 private:
  void OnDohModeChanged();
  void OnAutoUpgradeInitTimer();
  void OnReportTimer();
  void OnDnsRequestCounts(DnsRequestCounts counts);

  PrefService* const local_state_;
  DnsRequestCountsQuery query_;
  std::unique_ptr<DailyValueStorage> total_requests_storage_;
  std::unique_ptr<DailyValueStorage> upgraded_requests_storage_;
  PrefChangeRegistrar pref_change_registrar_;
  base::OneShotTimer init_timer_;
  base::RepeatingTimer report_timer_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<DohMetrics> weak_factory_{this};
};

}  // namespace misc_metrics

#endif  // BROWSER_MISC_METRICS_DOH_METRICS_H_
