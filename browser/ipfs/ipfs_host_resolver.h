// Looks up a web site's DNSLink record: the TXT records of prefix + host
// (the tab helper uses "_dnslink."), of which the first whose text before
// the first '=' is exactly "dnslink" gives the value (the text after the
// last '='). The answer for the last host is kept, so asking again for the
// same host answers at once, without a lookup.
//
// Asking for another host abandons the lookup in flight: its callback is
// dropped without being run. Without a network context (a context that
// has none, or one shutting down) the caller is answered at once with no
// value, and the host is not kept.
//
// Lives on the UI thread; the client end of the network context's lookup.
#ifndef BROWSER_IPFS_IPFS_HOST_RESOLVER_H_
#define BROWSER_IPFS_IPFS_HOST_RESOLVER_H_

#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "net/base/host_port_pair.h"
#include "net/base/isolation_info.h"
#include "services/network/public/mojom/host_resolver.mojom.h"

namespace content {
class BrowserContext;
}

namespace ipfs {

class IpfsHostResolver : public network::mojom::ResolveHostClient {
 public:
  // The host asked (without the prefix) and its DNSLink value, none when
  // the host has none or the lookup failed.
  using HostTextResultsCallback =
      base::OnceCallback<void(const std::string& host, const std::optional<std::string>& dnslink)>;

  IpfsHostResolver(content::BrowserContext* context, std::string prefix);
  IpfsHostResolver(const IpfsHostResolver&) = delete;
  IpfsHostResolver& operator=(const IpfsHostResolver&) = delete;
  ~IpfsHostResolver() override;

  // An empty callback does nothing.
  virtual void Resolve(const net::HostPortPair& host,
                       const net::NetworkAnonymizationKey& network_anonymization_key,
                       network::mojom::DnsQueryType dns_query_type,
                       HostTextResultsCallback callback);

  // The last host asked for, and what was found for it.
  const std::string& host() const { return resolving_host_; }
  const std::optional<std::string>& dnslink() const { return dnslink_; }

  // network::mojom::ResolveHostClient:
  void OnComplete(int32_t result) override;
  void OnTextResults(const std::vector<std::string>& text_results) override;

 private:
  content::BrowserContext* const context_;
  const std::string prefix_;
  std::string resolving_host_;
  std::optional<std::string> dnslink_;
  HostTextResultsCallback pending_callback_;
  mojo::Receiver<network::mojom::ResolveHostClient> receiver_{this};
  SEQUENCE_CHECKER(sequence_checker_);
};

// The DNSLink value of a host's TXT records; none when no record is one.
std::optional<std::string> FindDnsLinkValue(const std::vector<std::string>& text_results);

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_HOST_RESOLVER_H_
