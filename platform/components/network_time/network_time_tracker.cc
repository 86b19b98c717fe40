/*
 * Stores one pair of times, local and network, taken at the same moment, and answers queries by
 * adding the local time elapsed since then. UpdateNetworkTime() replaces the pair in memory and in
 * prefs together, and the constructor reads it back.
 */
#include "components/network_time/network_time_tracker.h"

#include "base/time/clock.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace network_time {
namespace {

constexpr char kLocalKey[] = "local";
constexpr char kNetworkKey[] = "network";

}  // namespace

void NetworkTimeTracker::RegisterPrefs(PrefRegistrySimple* registry) {
  // Must run before a tracker is built over these prefs, as the constructor reads this dictionary.
  registry->RegisterDictionaryPref(kNetworkTimeMapping);
}

NetworkTimeTracker::NetworkTimeTracker(const base::Clock* clock,
                                       PrefService* local_state)
    : clock_(clock), local_state_(local_state) {
  // A stored mapping is used only when both of its times are there.
  const base::Value::Dict& mapping = local_state_->GetDict(kNetworkTimeMapping);
  std::optional<double> local = mapping.FindDouble(kLocalKey);
  std::optional<double> network = mapping.FindDouble(kNetworkKey);
  if (local && network) {
    has_mapping_ = true;
    local_time_at_mapping_ = base::Time::FromSecondsSinceUnixEpoch(*local);
    network_time_at_mapping_ = base::Time::FromSecondsSinceUnixEpoch(*network);
  }
}

NetworkTimeTracker::~NetworkTimeTracker() = default;

void NetworkTimeTracker::UpdateNetworkTime(base::Time network_time,
                                           base::Time local_time) {
  has_mapping_ = true;
  network_time_at_mapping_ = network_time;
  local_time_at_mapping_ = local_time;
  base::Value::Dict mapping;
  // Both times are stored as seconds since the Unix epoch, the form the constructor reads back.
  mapping.Set(kLocalKey, local_time.InSecondsFSinceUnixEpoch());
  mapping.Set(kNetworkKey, network_time.InSecondsFSinceUnixEpoch());
  local_state_->SetDict(kNetworkTimeMapping, std::move(mapping));
}

NetworkTimeTracker::NetworkTimeResult NetworkTimeTracker::GetNetworkTime(
    base::Time* network_time) const {
  if (!has_mapping_) {
    return NETWORK_TIME_NO_SYNC_ATTEMPT;
  }
  // With a mapping of local 100 s to network 500 s, a local clock at 130 s gives 30 s elapsed and
  // an estimate of 530 s.
  const base::TimeDelta elapsed = clock_->Now() - local_time_at_mapping_;
  // Zero elapsed still counts as available. On this return and the one above, `network_time` is
  // left untouched.
  if (elapsed.is_negative()) {
    return NETWORK_TIME_SYNC_LOST;
  }
  *network_time = network_time_at_mapping_ + elapsed;
  return NETWORK_TIME_AVAILABLE;
}

}  // namespace network_time
