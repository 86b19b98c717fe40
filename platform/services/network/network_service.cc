/*
 * Owns network contexts and passes on DNS change notices. CreateNetworkContext() keeps each
 * context in contexts_ and returns a remote holding only weak pointers to service and context; the
 * remote's reset() comes back through DestroyNetworkContext() to erase the entry. Separately,
 * pipes bound by GetDnsConfigChangeManager() bring RequestNotifications() calls, which fill the
 * set that OnDnsConfigChanged() walks.
 */
#include "services/network/network_service.h"

#include <utility>

namespace network {

NetworkContextRemote::NetworkContextRemote() = default;
NetworkContextRemote::NetworkContextRemote(base::WeakPtr<NetworkService> service,
                                           base::WeakPtr<NetworkContext> context)
    : bound_(true), service_(std::move(service)), context_(std::move(context)) {}
// The source is left unbound, so its destructor ends nothing.
NetworkContextRemote::NetworkContextRemote(NetworkContextRemote&& other)
    : bound_(std::exchange(other.bound_, false)),
      service_(std::move(other.service_)),
      context_(std::move(other.context_)) {}
NetworkContextRemote& NetworkContextRemote::operator=(NetworkContextRemote&& other) {
  if (this != &other) {
    // Ends the context held so far; overwriting the pointers alone would leave it in contexts_
    // until the service goes.
    reset();
    bound_ = std::exchange(other.bound_, false);
    service_ = std::move(other.service_);
    context_ = std::move(other.context_);
  }
  return *this;
}
NetworkContextRemote::~NetworkContextRemote() { reset(); }

void NetworkContextRemote::reset() {
  if (service_ && context_) {
    service_->DestroyNetworkContext(context_.get());
  }
  bound_ = false;
  service_.reset();
  context_.reset();
}

NetworkService::NetworkService() = default;

NetworkService::~NetworkService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The contexts go first: their loads fail while the service still exists.
  contexts_.clear();
}

NetworkContextRemote NetworkService::CreateNetworkContext(NetworkContextParams params) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto context = std::make_unique<NetworkContext>(std::move(params));
  // Taken before the move empties `context`; it serves as the map key.
  NetworkContext* raw = context.get();
  contexts_.emplace(raw, std::move(context));
  // Never decremented: after two creations and one close this is 2, while live_network_contexts()
  // is 1.
  ++network_contexts_created_;
  return NetworkContextRemote(weak_factory_.GetWeakPtr(), raw->GetWeakPtr());
}

void NetworkService::DestroyNetworkContext(NetworkContext* context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Erasing the entry deletes the context; an unknown pointer is a no-op.
  contexts_.erase(context);
}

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
  // A new client hears only of later changes.
  change_clients_.Add(std::move(client));
}

}  // namespace network
