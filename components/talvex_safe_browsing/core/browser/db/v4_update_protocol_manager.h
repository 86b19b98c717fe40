// Keeps the local threat-list stores current: on a timer it asks the
// product's safe-browsing server for updates of every list the client keeps
// (each with its client state, so answers are partial), hands the parsed
// answer to the local database manager and waits to be told to schedule the
// next update. Owns the timing: the random first delay, the server's
// minimum wait, back-off after failures and a timeout for a request in
// flight. Lives on the local database manager's sequence.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_UPDATE_PROTOCOL_MANAGER_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_UPDATE_PROTOCOL_MANAGER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_database.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace talvex_safe_browsing {

using V4UpdateCallback = base::RepeatingCallback<void(std::unique_ptr<ListUpdateResponses>)>;
using ExtendedReportingLevelCallback = base::RepeatingCallback<int()>;

class V4UpdateProtocolManager {
 public:
  // An update answer larger than this is refused (the largest lists run to
  // a few megabytes).
  static constexpr size_t kMaxUpdateResponseSize = 32 * 1024 * 1024;
  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(900);
  // The server's minimum wait is held within these bounds.
  static constexpr base::TimeDelta kMinUpdateInterval = base::Seconds(60);
  static constexpr base::TimeDelta kMaxUpdateInterval = base::Hours(24);

  static std::unique_ptr<V4UpdateProtocolManager> Create(
      scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
      const V4ProtocolConfig& config,
      V4UpdateCallback update_callback,
      ExtendedReportingLevelCallback extended_reporting_level_callback);

  V4UpdateProtocolManager(const V4UpdateProtocolManager&) = delete;
  V4UpdateProtocolManager& operator=(const V4UpdateProtocolManager&) = delete;
  virtual ~V4UpdateProtocolManager();

  // The stores' states, which the next request carries; schedules it.
  void ScheduleNextUpdate(std::unique_ptr<StoreStateMap> store_state_map);

  // The request text ($req) for `store_state_map`: base64url of a list-update
  // request naming every list with its state.
  static std::string GetBase64SerializedUpdateRequestProto(const StoreStateMap& store_state_map,
                                                           const V4ProtocolConfig& config);
  // Parses an answer; false when the body is not an update response. Entries
  // missing a list field or the new state are dropped.
  bool ParseUpdateResponse(const std::string& data, ListUpdateResponses* parsed);

  // Sends the next request at once instead of after the regular wait.
  // Asks for the next update at once (the main job's loopback stand-in).
  void ScheduleUpdateNow() { ScheduleNextUpdateAfterInterval(base::TimeDelta()); }
  void ScheduleUpdateNowForTests() { ScheduleUpdateNow(); }

  base::Time last_response_time() const { return last_response_time_; }
  base::TimeDelta next_update_interval() const { return next_update_interval_; }
  bool IsUpdateScheduled() const { return update_timer_.IsRunning(); }
  bool has_request_in_flight() const { return request_ != nullptr; }
  uint64_t update_error_count() const { return update_error_count_; }
  uint64_t update_back_off_mult() const { return update_back_off_mult_; }

 protected:
  V4UpdateProtocolManager(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                          const V4ProtocolConfig& config,
                          V4UpdateCallback update_callback,
                          ExtendedReportingLevelCallback extended_reporting_level_callback);

 private:
  void ScheduleNextUpdateAfterInterval(base::TimeDelta interval);
  base::TimeDelta WaitAfterLastResponse(base::TimeDelta wait) const;
  void IssueUpdateRequest();
  void OnURLLoaderComplete(std::optional<std::string> body);
  void HandleUpdateError();
  void HandleTimeout();

  int last_response_code_ = 0;
  std::unique_ptr<StoreStateMap> store_state_map_;
  uint64_t update_error_count_ = 0;
  uint64_t update_back_off_mult_ = 1;
  base::TimeDelta next_update_interval_;
  const V4ProtocolConfig config_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const V4UpdateCallback update_callback_;
  std::unique_ptr<network::SimpleURLLoader> request_;
  base::OneShotTimer update_timer_;
  base::Time last_response_time_;
  base::OneShotTimer timeout_timer_;
  const ExtendedReportingLevelCallback extended_reporting_level_callback_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<V4UpdateProtocolManager> weak_factory_{this};
};

// The back-off wait after `error_count` consecutive failures; shared by
// both protocol managers. Updates `multiplier`.
base::TimeDelta GetNextBackOffInterval(uint64_t* error_count, uint64_t* multiplier);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_UPDATE_PROTOCOL_MANAGER_H_
