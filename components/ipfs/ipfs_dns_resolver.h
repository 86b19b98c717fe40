// What the IPFS service needs of the browser's DNS settings: the first
// DNS-over-HTTPS server of the secure-DNS configuration (the node resolves
// DNSLink names itself and must use the same one), and a notice of every
// change of the configuration, with the server as it is then.
//
// Lives on the UI thread.
#ifndef COMPONENTS_IPFS_IPFS_DNS_RESOLVER_H_
#define COMPONENTS_IPFS_IPFS_DNS_RESOLVER_H_

#include <optional>
#include <string>

#include "base/callback_list.h"
#include "base/functional/callback.h"

namespace ipfs {

class IpfsDnsResolver {
 public:
  using DnsConfigChangedCallback =
      base::RepeatingCallback<void(std::optional<std::string> doh_server)>;

  IpfsDnsResolver();
  IpfsDnsResolver(const IpfsDnsResolver&) = delete;
  IpfsDnsResolver& operator=(const IpfsDnsResolver&) = delete;
  virtual ~IpfsDnsResolver();

  // Dropping the handle removes the callback.
  [[nodiscard]] base::CallbackListSubscription AddObserver(DnsConfigChangedCallback callback);

  // The URI template of the first DNS-over-HTTPS server; none when secure
  // DNS is off or lists no server.
  virtual std::optional<std::string> GetFirstDnsOverHttpsServer() = 0;

 protected:
  // Runs every subscribed callback, in subscription order.
  void Notify(std::optional<std::string> doh_server);

 private:
  base::RepeatingCallbackList<void(std::optional<std::string>)> callbacks_;
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_DNS_RESOLVER_H_
