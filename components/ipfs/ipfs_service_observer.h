// What the profile's IPFS service tells its observers.
#ifndef COMPONENTS_IPFS_IPFS_SERVICE_OBSERVER_H_
#define COMPONENTS_IPFS_IPFS_SERVICE_OBSERVER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/observer_list_types.h"

namespace ipfs {

class IpfsServiceObserver : public base::CheckedObserver {
 public:
  ~IpfsServiceObserver() override = default;
  // After each launch attempt.
  virtual void OnIpfsLaunched(bool launched, int64_t pid) {}
  // After the service stopped the node, or the node ended by itself.
  virtual void OnIpfsShutdown() {}
  // The node program component's installer event, passed on unchanged.
  virtual void OnInstallationEvent(int event) {}
  // After each successful launch, once the node's IPNS keys are loaded (or
  // could not be).
  virtual void OnIpnsKeysLoaded(bool success) {}
  // After each peer query.
  virtual void OnGetConnectedPeers(bool success, const std::vector<std::string>& peers) {}
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_SERVICE_OBSERVER_H_
