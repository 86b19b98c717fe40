/*
 * Runs jobs one after another, holding them back until the node answers a peers query. AddJob
 * queues a job and, when none is running, either starts the queue or launches the node and probes
 * it with growing delays; the first successful probe sets daemon_ready_ and starts the front job.
 * The job's creator must call OnJobDone at the end, since that frees current_job_ and moves the
 * queue on.
 */
#include "components/ipfs/pin/ipfs_base_pin_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/ipfs/ipfs_service.h"

namespace ipfs {
namespace {

// A probe sequence asks this many times, each `attempt` x the step later.
constexpr int kMaxPeersProbes = 5;
// With this step the five waits are 30, 60, 90, 120 and 150 seconds, so a sequence gives up after
// 450 seconds plus the time the answers take.
constexpr base::TimeDelta kPeersProbeStep = base::Seconds(30);

}  // namespace

IpfsPinJob::IpfsPinJob() = default;
IpfsPinJob::~IpfsPinJob() = default;

IpfsBasePinService::IpfsBasePinService(IpfsService* service)
    : probe_step_(kPeersProbeStep), ipfs_service_(service) {
  ipfs_service_->AddObserver(this);
}

IpfsBasePinService::~IpfsBasePinService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ipfs_service_->RemoveObserver(this);
}

void IpfsBasePinService::AddJob(std::unique_ptr<IpfsPinJob> job) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  jobs_.push_back(std::move(job));
  if (current_job_) {
    return;
  }
  if (!daemon_ready_) {
    StartDaemonIfNeeded();
    return;
  }
  StartNextJob();
}

void IpfsBasePinService::OnJobDone(bool) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Usually reached from inside the job's own completion, so this destroys a job whose code is
  // still on the stack.
  current_job_.reset();
  if (jobs_.empty()) {
    return;
  }
  if (!daemon_ready_) {
    StartDaemonIfNeeded();
    return;
  }
  StartNextJob();
}

void IpfsBasePinService::OnIpfsShutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  daemon_ready_ = false;
  if (current_job_) {
    // Abandoned without an answer; the queued jobs wait for the next AddJob.
    current_job_->Cancel();
    current_job_.reset();
  }
}

void IpfsBasePinService::StartDaemonIfNeeded() {
  if (daemon_ready_) {
    return;
  }
  if (ipfs_service_->IsDaemonLaunched()) {
    PostGetConnectedPeers(1);
    return;
  }
  ipfs_service_->LaunchDaemon(base::BindOnce(
      [](base::WeakPtr<IpfsBasePinService> self, bool launched) {
        if (self && launched) {
          self->PostGetConnectedPeers(1);
        }
      },
      weak_factory_.GetWeakPtr()));
}

void IpfsBasePinService::PostGetConnectedPeers(int attempt) {
  // Ending the sequence here leaves the jobs queued; the next AddJob begins again with attempt 1.
  if (daemon_ready_ || !ipfs_service_->IsDaemonLaunched() || attempt > kMaxPeersProbes ||
      jobs_.empty()) {
    return;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&IpfsBasePinService::QueryConnectedPeers, weak_factory_.GetWeakPtr(),
                     attempt),
      probe_step_ * attempt);
}

void IpfsBasePinService::QueryConnectedPeers(int attempt) {
  ipfs_service_->GetConnectedPeers(base::BindOnce(
      &IpfsBasePinService::OnGetConnectedPeersResult, weak_factory_.GetWeakPtr(), attempt));
}

void IpfsBasePinService::OnGetConnectedPeersResult(int attempt, bool success,
                                                   const std::vector<std::string>&) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Several AddJob calls before the node is ready can each start a sequence; answers after the
  // first success are dropped here.
  if (daemon_ready_) {
    return;
  }
  if (!success) {
    PostGetConnectedPeers(attempt + 1);
    return;
  }
  // Answering at all is what counts, with or without peers.
  daemon_ready_ = true;
  if (!current_job_ && !jobs_.empty()) {
    StartNextJob();
  }
}

// Needs an empty current_job_ and a non-empty queue. A job may finish inside Start(), and
// OnJobDone then resets current_job_ and may start the next job in a nested call, so nothing may
// follow Start() here.
void IpfsBasePinService::StartNextJob() {
  current_job_ = std::move(jobs_.front());
  jobs_.pop_front();
  current_job_->Start();
}

}  // namespace ipfs
