/*
 * Keeps the parsed rules and answers URL queries from them, and turns per-day counts in prefs into
 * histogram samples. OnRulesReady replaces the rules and their domain set together; ShouldOfferOTR
 * tests the domain set first, then the patterns. The Record functions can add to the counts and
 * publish the resulting sum, and UpdateP3AMetrics calls them without adding, at construction and
 * daily, so that idle profiles report too.
 */
#include "components/request_otr/browser/request_otr_service.h"

#include <array>
#include <limits>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "components/misc_metrics/daily_value_storage.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace request_otr {
namespace {

constexpr size_t kStorageDays = 30;

// The index of the first bound >= value, or 5.
int Bucket(uint64_t value, const std::array<int, 5>& bounds) {
  const int v = static_cast<int>(static_cast<int32_t>(value));
  // With bounds {0, 1, 2, 5, 10}, a value of 3 gives 3 (the first bound not below it is 5) and 11
  // gives 5.
  for (int i = 0; i < 5; ++i) {
    if (v <= bounds[i]) return i;
  }
  return 5;
}

void RecordCount(PrefService* prefs, const char* pref, const char* histogram, bool add_one) {
  if (!prefs) return;
  misc_metrics::DailyValueStorage storage(prefs, pref, kStorageDays);
  if (add_one) storage.AddToToday(1);
  base::UmaHistogramExactLinear(histogram, Bucket(storage.GetPeriodSum(), {0, 1, 2, 5, 10}), 6);
}

}  // namespace

void RegisterRequestOTRProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterIntegerPref(kRequestOTRActionOption,
                                static_cast<int>(RequestOTRActionOption::kDefault));
  registry->RegisterListPref(kInterstitialShownStorage);
  registry->RegisterListPref(kInterstitialDurationStorage);
  registry->RegisterListPref(kSessionCountStorage);
}

void RecordSessionCount(PrefService* prefs, bool add_one) {
  RecordCount(prefs, kSessionCountStorage, "Zelko.RequestOTR.SessionCount", add_one);
}

void RecordInterstitialShown(PrefService* prefs, bool add_one) {
  RecordCount(prefs, kInterstitialShownStorage, "Zelko.RequestOTR.InterstitialShown", add_one);
}

void RecordInterstitialEnd(PrefService* prefs, std::optional<base::Time> start_time) {
  if (!prefs) return;
  misc_metrics::DailyValueStorage shown(prefs, kInterstitialShownStorage, kStorageDays);
  misc_metrics::DailyValueStorage duration(prefs, kInterstitialDurationStorage, kStorageDays);
  if (start_time) {
    const int64_t seconds = (base::Time::Now() - *start_time).InSeconds();
    // The wall clock may have been set back meanwhile; a negative span cast to unsigned would add
    // a huge number.
    if (seconds > 0) duration.AddToToday(static_cast<uint64_t>(seconds));
  }
  const uint64_t shown_sum = shown.GetPeriodSum();
  // Nothing shown in the period means no average, and the division below would be by zero.
  // Otherwise 90 seconds over 4 pages average 22, which is bucket 3.
  if (shown_sum == 0) return;
  base::UmaHistogramExactLinear("Zelko.RequestOTR.InterstitialDuration",
                                Bucket(duration.GetPeriodSum() / shown_sum, {5, 10, 15, 30, 60}),
                                6);
}

RequestOTRService::RequestOTRService(PrefService* prefs,
                                     local_data_rules::LocalDataFileConsumer* component)
    : prefs_(prefs) {
  UpdateP3AMetrics();
  if (component) {
    component_ = component->AsWeakPtr();
    component->AddObserver(this);
  }
}

RequestOTRService::~RequestOTRService() {
  if (component_) component_->RemoveObserver(this);
}

void RequestOTRService::OnRulesReady(const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto parsed = RequestOTRRule::ParseList(text);
  if (!parsed.has_value()) {
    return;  // The rules in force stay.
  }
  // Both halves come from one parse and must change together: ShouldOfferOTR rejects by
  // `host_cache_` before it reads `rules_`. An empty array parses and so clears both.
  rules_ = std::move(parsed.value().first);
  host_cache_ = std::move(parsed.value().second);
}

bool RequestOTRService::ShouldOfferOTR(const GURL& url) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The empty domain of an IP address is never in the set, as ParseList leaves empty ones out.
  if (!host_cache_.contains(RequestOTRRule::RequestOTRDomain(url.host()))) {
    return false;
  }
  for (const std::unique_ptr<RequestOTRRule>& rule : rules_) {
    // An exclusion binds its own rule only; a later rule may still list the URL.
    if (rule->ShouldExclude(url)) continue;
    if (rule->ShouldInclude(url)) return true;
  }
  return false;
}

void RequestOTRService::UpdateP3AMetrics() {
  RecordSessionCount(prefs_, false);
  RecordInterstitialShown(prefs_, false);
  RecordInterstitialEnd(prefs_, std::nullopt);
  // Bound to this service: the timer is its member and stops with it.
  report_timer_.Start(FROM_HERE, base::Time::Now() + base::Days(1),
                      base::BindOnce(&RequestOTRService::UpdateP3AMetrics, base::Unretained(this)));
}

}  // namespace request_otr
