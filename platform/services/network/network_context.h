// A storage partition's share of the network service beyond its URL
// loaders: name lookups asked by the browser. TXT lookups go over UDP to
// the DNS server set with SetDnsServer() (or the switch "dns-server",
// "<IPv4 literal>:<port>"); the stand-in network only asks servers on the
// loopback interface, and without one every TXT lookup fails with
// net::ERR_NAME_NOT_RESOLVED. Other query types are not looked up here
// (page loads resolve names through the host-resolver rules) and complete
// with net::ERR_NOT_IMPLEMENTED.
//
// Lives on the UI thread; the lookups themselves run on the thread pool and
// answer on the UI thread. A client that closes its pipe abandons its lookup:
// nothing is sent to it afterwards.
#ifndef SERVICES_NETWORK_NETWORK_CONTEXT_H_
#define SERVICES_NETWORK_NETWORK_CONTEXT_H_

#include <map>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/base/host_port_pair.h"
#include "net/base/isolation_info.h"
#include "net/dns/dns_txt_message.h"
#include "services/network/public/mojom/host_resolver.mojom.h"

namespace network {

// The switch naming the DNS server of TXT lookups.
inline constexpr char kDnsServerSwitch[] = "dns-server";

class NetworkContext {
 public:
  // Takes the DNS server from the switch, when the command line has it.
  NetworkContext();
  NetworkContext(const NetworkContext&) = delete;
  NetworkContext& operator=(const NetworkContext&) = delete;
  ~NetworkContext();

  // Later lookups ask `server` ("127.0.0.1:5353"); empty for none.
  void SetDnsServer(std::string server);
  const std::string& dns_server() const { return dns_server_; }

  // Looks up `host` (its port is not used by DNS) and answers `client`:
  // for TXT, OnTextResults with the records when there are any, then
  // OnComplete with the net error. The key is accepted for the platform's
  // shape; the stand-in keeps no per-site DNS cache to partition.
  void ResolveHost(const net::HostPortPair& host,
                   const net::NetworkAnonymizationKey& network_anonymization_key,
                   mojom::ResolveHostParametersPtr parameters,
                   mojo::PendingRemote<mojom::ResolveHostClient> client);

 private:
  void OnTxtLookedUp(int lookup_id, net::dns::TxtAnswer answer);

  std::string dns_server_;
  int next_lookup_id_ = 0;
  std::map<int, mojo::Remote<mojom::ResolveHostClient>> clients_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<NetworkContext> weak_factory_{this};
};

}  // namespace network

#endif  // SERVICES_NETWORK_NETWORK_CONTEXT_H_
