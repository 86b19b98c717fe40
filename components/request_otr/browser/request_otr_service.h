// A profile's request-off-the-record rules and usage counters: follows the
// browser-wide "request-otr.json" (a delivery that does not parse keeps the
// rules), answers whether a URL is listed, and keeps the counters of tabs
// going off the record and of interstitials shown and their time, reported
// once a day.
//
// One per regular profile (off-the-record profiles use their regular
// profile's); lives on the UI thread.
#ifndef COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_SERVICE_H_
#define COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_SERVICE_H_

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/wall_clock_timer.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/local_data_rules/local_data_file_consumer.h"
#include "components/request_otr/browser/request_otr_rule.h"
#include "url/gurl.h"

class PrefService;
class PrefRegistrySimple;

namespace request_otr {

inline constexpr char kRequestOTRActionOption[] = "zelko.request_otr.request_otr_action_option";
inline constexpr char kSessionCountStorage[] = "zelko.request_otr.p3a.session_count_storage";
inline constexpr char kInterstitialShownStorage[] =
    "zelko.request_otr.p3a.interstitial_shown_storage";
inline constexpr char kInterstitialDurationStorage[] =
    "zelko.request_otr.p3a.interstitial_duration_storage";

enum class RequestOTRActionOption { kDefault = 0, kAlways = 1, kNever = 2 };

void RegisterRequestOTRProfilePrefs(PrefRegistrySimple* registry);

// The counters; `prefs` holds the three lists.
void RecordSessionCount(PrefService* prefs, bool add_one);
void RecordInterstitialShown(PrefService* prefs, bool add_one);
void RecordInterstitialEnd(PrefService* prefs, std::optional<base::Time> start_time);

class RequestOTRService : public KeyedService,
                          public local_data_rules::LocalDataFileConsumer::Observer {
 public:
  // Follows `component` (may be null).
  RequestOTRService(PrefService* prefs, local_data_rules::LocalDataFileConsumer* component);
  RequestOTRService(const RequestOTRService&) = delete;
  RequestOTRService& operator=(const RequestOTRService&) = delete;
  ~RequestOTRService() override;

  bool ShouldOfferOTR(const GURL& url) const;
  PrefService* prefs() const { return prefs_; }

  // local_data_rules::LocalDataFileConsumer::Observer:
  void OnRulesReady(const std::string& text) override;

 private:
  void UpdateP3AMetrics();

  PrefService* const prefs_;
  base::WeakPtr<local_data_rules::LocalDataFileConsumer> component_;
  std::vector<std::unique_ptr<RequestOTRRule>> rules_;
  std::set<std::string> host_cache_;
  base::WallClockTimer report_timer_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace request_otr

#endif  // COMPONENTS_REQUEST_OTR_BROWSER_REQUEST_OTR_SERVICE_H_
