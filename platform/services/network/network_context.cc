#include "services/network/network_context.h"

#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/thread_pool.h"
#include "net/base/net_errors.h"
#include "services/network/dns_txt_lookup.h"

namespace network {

NetworkContext::NetworkContext() {
  if (base::CommandLine::InitializedForCurrentProcess()) {
    dns_server_ = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(kDnsServerSwitch);
  }
}

NetworkContext::~NetworkContext() = default;

void NetworkContext::SetDnsServer(std::string server) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  dns_server_ = std::move(server);
}

void NetworkContext::ResolveHost(const net::HostPortPair& host,
                                 const net::NetworkAnonymizationKey& network_anonymization_key,
                                 mojom::ResolveHostParametersPtr parameters,
                                 mojo::PendingRemote<mojom::ResolveHostClient> client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  mojo::Remote<mojom::ResolveHostClient> remote(std::move(client));
  if (!remote) {
    return;
  }
  const bool txt = parameters && parameters->dns_query_type == mojom::DnsQueryType::TXT;
  if (!txt) {
    remote->OnComplete(net::ERR_NOT_IMPLEMENTED);
    return;
  }
  if (dns_server_.empty()) {
    remote->OnComplete(net::ERR_NAME_NOT_RESOLVED);
    return;
  }
  const int lookup_id = ++next_lookup_id_;
  clients_.emplace(lookup_id, std::move(remote));
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&LookUpTxtRecords, dns_server_, host.host(), kDnsLookupTimeout),
      base::BindOnce(&NetworkContext::OnTxtLookedUp, weak_factory_.GetWeakPtr(), lookup_id));
}

void NetworkContext::OnTxtLookedUp(int lookup_id, net::dns::TxtAnswer answer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = clients_.find(lookup_id);
  if (it == clients_.end()) {
    return;
  }
  mojo::Remote<mojom::ResolveHostClient> client = std::move(it->second);
  clients_.erase(it);
  // A client that went away abandoned the lookup.
  if (!client.is_connected()) {
    return;
  }
  if (answer.net_error == net::OK) {
    client->OnTextResults(std::move(answer.records));
  }
  client->OnComplete(answer.net_error);
}

}  // namespace network
