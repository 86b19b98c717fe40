/*
 * Keeps the change callbacks in one list: AddObserver() fills it, and Notify() hands the same
 * server value, possibly none, to each.
 */
#include "components/ipfs/ipfs_dns_resolver.h"

#include <utility>

namespace ipfs {

IpfsDnsResolver::IpfsDnsResolver() = default;
IpfsDnsResolver::~IpfsDnsResolver() = default;

base::CallbackListSubscription IpfsDnsResolver::AddObserver(DnsConfigChangedCallback callback) {
  return callbacks_.Add(std::move(callback));
}

void IpfsDnsResolver::Notify(std::optional<std::string> doh_server) {
  callbacks_.Notify(doh_server);
}

}  // namespace ipfs
