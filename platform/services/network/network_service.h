// The process's network service as the browser reaches it beyond its
// storage partitions: the notices of DNS configuration changes, and network
// contexts of its own. The browser tells it when its DNS settings change
// (OnDnsConfigChanged); every client that asked for notifications hears of
// it. Destroying the service closes every pipe and ends every context it
// made, as a crash of the real service would.
//
// Lives on the UI thread.
#ifndef SERVICES_NETWORK_NETWORK_SERVICE_H_
#define SERVICES_NETWORK_NETWORK_SERVICE_H_

#include <map>
#include <memory>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"
#include "services/network/network_context.h"
#include "services/network/public/mojom/host_resolver.mojom.h"

namespace network {

class NetworkService;

// The holder's end of a context the service made. Like a pipe: it stays
// bound but fails (is_connected() false, get() null) once the service is
// gone, and closing it (reset() or destruction) ends the context.
// Move-only; UI thread.
class NetworkContextRemote {
 public:
  NetworkContextRemote();
  NetworkContextRemote(NetworkContextRemote&&);
  NetworkContextRemote& operator=(NetworkContextRemote&&);
  ~NetworkContextRemote();

  bool is_bound() const { return bound_; }
  bool is_connected() const { return !!context_; }
  NetworkContext* get() const { return context_.get(); }
  NetworkContext* operator->() const { return context_.get(); }
  void reset();

 private:
  friend class NetworkService;
  NetworkContextRemote(base::WeakPtr<NetworkService> service,
                       base::WeakPtr<NetworkContext> context);

  bool bound_ = false;
  base::WeakPtr<NetworkService> service_;
  base::WeakPtr<NetworkContext> context_;
};

class NetworkService : public mojom::DnsConfigChangeManager {
 public:
  NetworkService();
  NetworkService(const NetworkService&) = delete;
  NetworkService& operator=(const NetworkService&) = delete;
  ~NetworkService() override;

  void GetDnsConfigChangeManager(mojo::PendingReceiver<mojom::DnsConfigChangeManager> receiver);

  // The DNS configuration changed: every subscribed client is told, once.
  void OnDnsConfigChanged();

  // A loading context of the service's (network_context.h), which lives
  // until its remote is closed or the service goes.
  NetworkContextRemote CreateNetworkContext(NetworkContextParams params);
  size_t network_contexts_created() const { return network_contexts_created_; }
  size_t live_network_contexts() const { return contexts_.size(); }

  // mojom::DnsConfigChangeManager:
  void RequestNotifications(
      mojo::PendingRemote<mojom::DnsConfigChangeManagerClient> client) override;

 private:
  friend class NetworkContextRemote;
  void DestroyNetworkContext(NetworkContext* context);

  mojo::ReceiverSet<mojom::DnsConfigChangeManager> change_manager_receivers_;
  mojo::RemoteSet<mojom::DnsConfigChangeManagerClient> change_clients_;
  std::map<NetworkContext*, std::unique_ptr<NetworkContext>> contexts_;
  size_t network_contexts_created_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<NetworkService> weak_factory_{this};
};

}  // namespace network

#endif  // SERVICES_NETWORK_NETWORK_SERVICE_H_
