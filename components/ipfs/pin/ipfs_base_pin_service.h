// The job queue under the local pin service: every operation on the local
// node's pins is a job; jobs run one at a time, in the order they were
// added, and only once the node has answered on its HTTP interface. Adding a
// job launches the node when it does not run; the node stopping abandons the
// running job without an answer.
//
// Lives on the UI thread.
#ifndef COMPONENTS_IPFS_PIN_IPFS_BASE_PIN_SERVICE_H_
#define COMPONENTS_IPFS_PIN_IPFS_BASE_PIN_SERVICE_H_

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/ipfs/ipfs_service_observer.h"

namespace ipfs {

class IpfsService;

// One job. It reports its end only through the completion its creator gave
// it, and touches none of its own state after running it (the queue may
// destroy it from inside that call).
class IpfsPinJob {
 public:
  IpfsPinJob();
  IpfsPinJob(const IpfsPinJob&) = delete;
  IpfsPinJob& operator=(const IpfsPinJob&) = delete;
  virtual ~IpfsPinJob();

  virtual void Start() = 0;
  // Replies that arrive afterwards end the job with its failure result.
  void Cancel() { cancelled_ = true; }

 protected:
  bool cancelled() const { return cancelled_; }

 private:
  bool cancelled_ = false;
};

class IpfsBasePinService : public IpfsServiceObserver {
 public:
  // Observes `service`, which must outlive the queue.
  explicit IpfsBasePinService(IpfsService* service);
  IpfsBasePinService(const IpfsBasePinService&) = delete;
  IpfsBasePinService& operator=(const IpfsBasePinService&) = delete;
  // Drops every job without answering it.
  ~IpfsBasePinService() override;

  virtual void AddJob(std::unique_ptr<IpfsPinJob> job);
  // The running job's creator has forwarded its result: the next job runs.
  void OnJobDone(bool result);

  // IpfsServiceObserver:
  void OnIpfsShutdown() override;

  bool daemon_ready_for_testing() const { return daemon_ready_; }
  // The probes wait `step` x their attempt number (30 seconds by default).
  void SetProbeStepForTesting(base::TimeDelta step) { probe_step_ = step; }

 private:
  void StartDaemonIfNeeded();
  void PostGetConnectedPeers(int attempt);
  void QueryConnectedPeers(int attempt);
  void OnGetConnectedPeersResult(int attempt, bool success,
                                 const std::vector<std::string>& peers);
  void StartNextJob();

  SEQUENCE_CHECKER(sequence_checker_);
  bool daemon_ready_ = false;
  base::TimeDelta probe_step_;
  IpfsService* const ipfs_service_;
  std::unique_ptr<IpfsPinJob> current_job_;
  std::deque<std::unique_ptr<IpfsPinJob>> jobs_;
  base::WeakPtrFactory<IpfsBasePinService> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_PIN_IPFS_BASE_PIN_SERVICE_H_
