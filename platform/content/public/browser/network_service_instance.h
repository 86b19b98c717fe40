// The browser's handle on the process's network service. One instance
// runs at a time, held by a NetworkServiceInstance: the browser main loop
// holds one for the life of the browser's threads; tests hold their own.
// Restarting it closes every pipe to it, as a crash of the real service
// would.
//
// UI thread only.
#ifndef CONTENT_PUBLIC_BROWSER_NETWORK_SERVICE_INSTANCE_H_
#define CONTENT_PUBLIC_BROWSER_NETWORK_SERVICE_INSTANCE_H_

#include <memory>

namespace network {
class NetworkService;
}

namespace content {

// The running service; null when no instance holds one.
network::NetworkService* GetNetworkService();

class NetworkServiceInstance {
 public:
  NetworkServiceInstance();
  NetworkServiceInstance(const NetworkServiceInstance&) = delete;
  NetworkServiceInstance& operator=(const NetworkServiceInstance&) = delete;
  ~NetworkServiceInstance();

  network::NetworkService* get() const { return service_.get(); }
  // Ends the running service and starts a new one.
  void Restart();

 private:
  std::unique_ptr<network::NetworkService> service_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NETWORK_SERVICE_INSTANCE_H_
