// Keeps content pinned on the profile's local IPFS node for callers that
// name themselves by a key (the wallet's NFT pinning, one key per token).
// Which keys want which pinned CIDs lives in the profile preference
// "zelko.ipfs.local_pinned_cids" ({"recursive"|"direct": {cid: [keys]}});
// pins no key wants any more are removed by a garbage collection that runs
// 60 seconds after every removal. Work that needs the node runs through the
// pin job queue, one job at a time.
//
// A keyed service of regular profiles; lives on the UI thread.
#ifndef COMPONENTS_IPFS_PIN_IPFS_LOCAL_PIN_SERVICE_H_
#define COMPONENTS_IPFS_PIN_IPFS_LOCAL_PIN_SERVICE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/keyed_service/core/keyed_service.h"

class PrefService;

namespace ipfs {

class IpfsBasePinService;
class IpfsService;

inline constexpr char kIpfsLocalPinServiceName[] = "IpfsLocalPinService";

// One pin target: "/ipfs/<cid>[/part...]" and whether everything under it
// is pinned too.
struct PinPrefix {
  std::string path;
  bool recursive = false;
  bool operator==(const PinPrefix&) const = default;
};

// The pin targets of ipfs:// URLs: each directory on the way alone, the
// target recursively, each distinct target once in order of appearance;
// nothing when a URL is not ipfs:// or names no content.
std::optional<std::vector<PinPrefix>> BuildPinPrefixList(const std::vector<std::string>& urls);

class IpfsLocalPinService : public KeyedService {
 public:
  using AddPinCallback = base::OnceCallback<void(bool)>;
  using RemovePinCallback = base::OnceCallback<void(bool)>;
  using ValidatePinsCallback = base::OnceCallback<void(std::optional<bool>)>;
  using ResetCallback = base::OnceCallback<void(bool)>;

  // `prefs` and `ipfs_service` must outlive the service.
  IpfsLocalPinService(PrefService* prefs, IpfsService* ipfs_service);
  IpfsLocalPinService(const IpfsLocalPinService&) = delete;
  IpfsLocalPinService& operator=(const IpfsLocalPinService&) = delete;
  ~IpfsLocalPinService() override;

  // Pins the content behind `urls` (ipfs:// only) and records `key` under
  // every CID pinned.
  virtual void AddPins(const std::string& key, const std::vector<std::string>& urls,
                       AddPinCallback callback);
  // Forgets `key`; its content goes at the next garbage collection.
  virtual void RemovePins(const std::string& key, RemovePinCallback callback);
  // Whether everything behind `urls` is pinned; nothing when the check was
  // abandoned or the URLs are not ipfs://.
  virtual void ValidatePins(const std::string& key, const std::vector<std::string>& urls,
                            ValidatePinsCallback callback);
  // Drops all queued work (unanswered), unpins every recursive pin through
  // the node program and clears the record.
  virtual void Reset(ResetCallback callback);
  // One garbage collection in 60 seconds.
  void ScheduleGcTask();

  // KeyedService:
  void Shutdown() override {}

  // Shorter waits for tests: the node probes' step and the collection delay.
  void SetDelaysForTesting(base::TimeDelta probe_step, base::TimeDelta gc_delay);

 private:
  void OnAddJobFinished(AddPinCallback callback, bool result);
  void OnRemovePinsFinished(RemovePinCallback callback, bool result);
  void OnValidateJobFinished(ValidatePinsCallback callback, std::optional<bool> result);
  void AddGcJob();
  void OnGcFinished(bool result);
  void OnRecursivePinsListed(ResetCallback callback, std::optional<std::string> output);
  void OnAllPinsRemoved(ResetCallback callback, bool result);

  SEQUENCE_CHECKER(sequence_checker_);
  bool gc_pending_ = false;
  std::optional<base::TimeDelta> probe_step_for_testing_;
  base::TimeDelta gc_delay_;
  std::unique_ptr<IpfsBasePinService> base_service_;
  PrefService* const prefs_;
  IpfsService* const ipfs_service_;
  base::WeakPtrFactory<IpfsLocalPinService> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_PIN_IPFS_LOCAL_PIN_SERVICE_H_
