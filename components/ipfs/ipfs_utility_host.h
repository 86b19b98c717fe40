// Hosts the utility side of IPFS (the service that runs the node daemon) on
// a sequence of its own, the way a utility process would: one host per
// bound interface, torn down when the connection closes.
#ifndef COMPONENTS_IPFS_IPFS_UTILITY_HOST_H_
#define COMPONENTS_IPFS_IPFS_UTILITY_HOST_H_

#include <memory>

#include "base/threading/thread.h"
#include "components/services/ipfs/public/mojom/ipfs_service.mojom.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace ipfs {

class IpfsServiceImpl;

class IpfsUtilityHost {
 public:
  IpfsUtilityHost();
  IpfsUtilityHost(const IpfsUtilityHost&) = delete;
  IpfsUtilityHost& operator=(const IpfsUtilityHost&) = delete;
  // Ends the service (and with it the node) and joins its thread.
  ~IpfsUtilityHost();

  // Starts the utility sequence and binds a new service there; an unbound
  // remote when the sequence cannot start.
  mojo::PendingRemote<mojom::IpfsService> Bind();

 private:
  std::unique_ptr<base::Thread> thread_;
  // Created, used and destroyed on `thread_`.
  std::unique_ptr<IpfsServiceImpl> service_;
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_UTILITY_HOST_H_
