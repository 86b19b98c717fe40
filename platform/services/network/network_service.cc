#include "services/network/network_service.h"

#include <utility>

namespace network {

NetworkService::NetworkService() = default;
NetworkService::~NetworkService() = default;

void NetworkService::GetDnsConfigChangeManager(
    mojo::PendingReceiver<mojom::DnsConfigChangeManager> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  change_manager_receivers_.Add(this, std::move(receiver));
}

void NetworkService::OnDnsConfigChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (auto& client : change_clients_) {
    client->OnDnsConfigChanged();
  }
}

void NetworkService::RequestNotifications(
    mojo::PendingRemote<mojom::DnsConfigChangeManagerClient> client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  change_clients_.Add(std::move(client));
}

}  // namespace network
