/*
 * Runs the node launcher service on a thread of its own and hands out the mojo remote that reaches
 * it. Bind() starts the thread on first use and posts the service's construction there; calls made
 * on the remote before that wait in the pipe. Each later Bind() replaces the service.
 */
#include "components/ipfs/ipfs_utility_host.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/services/ipfs/ipfs_service_impl.h"

namespace ipfs {

IpfsUtilityHost::IpfsUtilityHost() = default;

IpfsUtilityHost::~IpfsUtilityHost() {
  if (!thread_) {
    return;
  }
  // `service_` belongs to the utility thread; Stop() runs this task first.
  thread_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce([](std::unique_ptr<IpfsServiceImpl>* service) { service->reset(); },
                                &service_));
  // Joins the thread, so the posted task is done with `service_` before the member is destroyed.
  thread_->Stop();
}

mojo::PendingRemote<mojom::IpfsService> IpfsUtilityHost::Bind() {
  if (!thread_) {
    thread_ = std::make_unique<base::Thread>("ipfs_utility");
    if (!thread_->Start()) {
      // Dropped so that the next Bind() tries again; the caller gets an invalid remote.
      thread_.reset();
      return mojo::PendingRemote<mojom::IpfsService>();
    }
  }
  mojo::PendingRemote<mojom::IpfsService> remote;
  mojo::PendingReceiver<mojom::IpfsService> receiver = remote.InitWithNewPipeAndPassReceiver();
  thread_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](std::unique_ptr<IpfsServiceImpl>* slot,
                        mojo::PendingReceiver<mojom::IpfsService> receiver) {
                       // The previous service (and its node) goes first.
                       slot->reset();
                       *slot = std::make_unique<IpfsServiceImpl>(std::move(receiver));
                     },
                     &service_, std::move(receiver)));
  return remote;
}

}  // namespace ipfs
