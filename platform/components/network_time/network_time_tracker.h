// The browser-wide estimate of the network's time: the last time a trusted
// source told, carried forward by the local clock. The mapping is kept in
// local state so that it survives restarts; a local clock that went
// backwards since the mapping was taken makes the estimate unavailable.
//
// Lives on the UI thread.
#ifndef COMPONENTS_NETWORK_TIME_NETWORK_TIME_TRACKER_H_
#define COMPONENTS_NETWORK_TIME_NETWORK_TIME_TRACKER_H_

#include "base/time/time.h"

class PrefRegistrySimple;
class PrefService;

namespace base {
class Clock;
}

namespace network_time {

inline constexpr char kNetworkTimeMapping[] = "network_time.network_time_mapping";

class NetworkTimeTracker {
 public:
  enum NetworkTimeResult {
    // `network_time` holds the estimate.
    NETWORK_TIME_AVAILABLE,
    // No trusted time has been given yet.
    NETWORK_TIME_NO_SYNC_ATTEMPT,
    // The local clock went backwards since the last trusted time.
    NETWORK_TIME_SYNC_LOST,
  };

  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `clock` and `local_state` must outlive the tracker.
  NetworkTimeTracker(const base::Clock* clock, PrefService* local_state);
  NetworkTimeTracker(const NetworkTimeTracker&) = delete;
  NetworkTimeTracker& operator=(const NetworkTimeTracker&) = delete;
  ~NetworkTimeTracker();

  // A trusted source said it was `network_time` when the local clock read
  // `local_time`.
  void UpdateNetworkTime(base::Time network_time, base::Time local_time);

  [[nodiscard]] NetworkTimeResult GetNetworkTime(base::Time* network_time) const;

 private:
  const base::Clock* const clock_;
  PrefService* const local_state_;
  bool has_mapping_ = false;
  base::Time network_time_at_mapping_;
  base::Time local_time_at_mapping_;
};

}  // namespace network_time

#endif  // COMPONENTS_NETWORK_TIME_NETWORK_TIME_TRACKER_H_
