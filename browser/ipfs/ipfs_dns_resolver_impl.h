// The IPFS service's view of the browser's DNS settings: the first
// DNS-over-HTTPS server of the secure-DNS configuration, read through the
// browser process's stub-resolver configuration reader, and the network
// service's notices of DNS configuration changes, passed on to the
// subscribers with the server as it is then.
//
// When the pipe to the network service breaks (the service restarted, or
// none was running), it subscribes again a second later, for as long as it
// lives; each attempt also asks the service for a new change manager, so
// notices resume once a service runs again.
//
// Lives on the UI thread; one per IPFS service, owned by it.
#ifndef BROWSER_IPFS_IPFS_DNS_RESOLVER_IMPL_H_
#define BROWSER_IPFS_IPFS_DNS_RESOLVER_IMPL_H_

#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/ipfs/ipfs_dns_resolver.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "services/network/public/mojom/host_resolver.mojom.h"

class StubResolverConfigReader;

namespace ipfs {

inline constexpr base::TimeDelta kDnsResubscribeDelay = base::Seconds(1);

class IpfsDnsResolverImpl : public IpfsDnsResolver,
                            public network::mojom::DnsConfigChangeManagerClient {
 public:
  // `config_reader` (may be null: no secure DNS known) must outlive this.
  explicit IpfsDnsResolverImpl(StubResolverConfigReader* config_reader);
  IpfsDnsResolverImpl(const IpfsDnsResolverImpl&) = delete;
  IpfsDnsResolverImpl& operator=(const IpfsDnsResolverImpl&) = delete;
  ~IpfsDnsResolverImpl() override;

  // IpfsDnsResolver:
  std::optional<std::string> GetFirstDnsOverHttpsServer() override;

  // network::mojom::DnsConfigChangeManagerClient:
  void OnDnsConfigChanged() override;

 private:
  void Subscribe();
  void OnDnsConfigChangeManagerConnectionError();

  StubResolverConfigReader* const config_reader_;
  mojo::Remote<network::mojom::DnsConfigChangeManager> change_manager_;
  mojo::Receiver<network::mojom::DnsConfigChangeManagerClient> receiver_{this};
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<IpfsDnsResolverImpl> weak_factory_{this};
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_DNS_RESOLVER_IMPL_H_
