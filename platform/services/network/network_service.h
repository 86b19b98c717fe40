// The process's network service as the browser reaches it beyond its
// storage partitions: today, the notices of DNS configuration changes.
// The browser tells it when its DNS settings change (OnDnsConfigChanged);
// every client that asked for notifications hears of it. Destroying the
// service closes every pipe, as a crash of the real service would.
//
// Lives on the UI thread.
#ifndef SERVICES_NETWORK_NETWORK_SERVICE_H_
#define SERVICES_NETWORK_NETWORK_SERVICE_H_

#include "base/sequence_checker.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"
#include "services/network/public/mojom/host_resolver.mojom.h"

namespace network {

class NetworkService : public mojom::DnsConfigChangeManager {
 public:
  NetworkService();
  NetworkService(const NetworkService&) = delete;
  NetworkService& operator=(const NetworkService&) = delete;
  ~NetworkService() override;

  void GetDnsConfigChangeManager(mojo::PendingReceiver<mojom::DnsConfigChangeManager> receiver);

  // The DNS configuration changed: every subscribed client is told, once.
  void OnDnsConfigChanged();

  // mojom::DnsConfigChangeManager:
  void RequestNotifications(
      mojo::PendingRemote<mojom::DnsConfigChangeManagerClient> client) override;

 private:
  mojo::ReceiverSet<mojom::DnsConfigChangeManager> change_manager_receivers_;
  mojo::RemoteSet<mojom::DnsConfigChangeManagerClient> change_clients_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace network

#endif  // SERVICES_NETWORK_NETWORK_SERVICE_H_
