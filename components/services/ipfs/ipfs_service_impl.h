// The utility-process side of IPFS: prepares the node's repository, patches
// its configuration, starts the node daemon as a child process, watches it
// and ends it on request or when the browser side goes away.
#ifndef COMPONENTS_SERVICES_IPFS_IPFS_SERVICE_IMPL_H_
#define COMPONENTS_SERVICES_IPFS_IPFS_SERVICE_IMPL_H_

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/process/process.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/services/ipfs/public/mojom/ipfs_service.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace child_process_monitor {
class ChildProcessMonitor;
}

namespace ipfs {

// Time limits of the node commands the launch waits for.
inline constexpr base::TimeDelta kNodeInitTimeout = base::Seconds(60);
inline constexpr base::TimeDelta kNodeShutdownTimeout = base::Seconds(30);
// The node's configuration is small; anything larger is not one of ours.
inline constexpr size_t kMaxNodeConfigSize = 4 * 1024 * 1024;
// The file in the repository that records the daemon this service started.
inline constexpr char kDaemonPidFileName[] = "zelko_daemon.pid";

// Lives on the utility process's main sequence, which `StartDaemon` blocks while
// it works.
class IpfsServiceImpl : public mojom::IpfsService {
 public:
  explicit IpfsServiceImpl(mojo::PendingReceiver<mojom::IpfsService> receiver);
  IpfsServiceImpl(const IpfsServiceImpl&) = delete;
  IpfsServiceImpl& operator=(const IpfsServiceImpl&) = delete;
  ~IpfsServiceImpl() override;

  // Runs `handler` (after the node is stopped) once the connection closes;
  // for a service that owns itself until then.
  void SetDisconnectHandler(base::OnceClosure handler);

  // mojom::IpfsService:
  void StartDaemon(mojom::IpfsNodeConfigPtr config, StartDaemonCallback callback) override;
  void StopDaemon() override;
  void NotifyOnDaemonCrash(NotifyOnDaemonCrashCallback callback) override;

 private:
  void OnDaemonExited(base::ProcessId pid);

  mojo::Receiver<mojom::IpfsService> receiver_;
  std::unique_ptr<child_process_monitor::ChildProcessMonitor> monitor_;
  NotifyOnDaemonCrashCallback crash_handler_;
  bool shutting_down_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<IpfsServiceImpl> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_SERVICES_IPFS_IPFS_SERVICE_IMPL_H_
