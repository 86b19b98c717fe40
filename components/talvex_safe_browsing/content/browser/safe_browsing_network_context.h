// The network access of safe browsing for one profile: every request goes
// out through the browser's system network share with credentials omitted,
// so that nothing the servers set is sent back or stored: this context keeps
// no cookies at all (none in the clear, none anywhere).
//
// The factory may be shared across sequences.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NETWORK_CONTEXT_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NETWORK_CONTEXT_H_

#include "base/memory/scoped_refptr.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_safe_browsing {

class SafeBrowsingNetworkContext {
 public:
  explicit SafeBrowsingNetworkContext(scoped_refptr<network::SharedURLLoaderFactory> network);
  SafeBrowsingNetworkContext(const SafeBrowsingNetworkContext&) = delete;
  SafeBrowsingNetworkContext& operator=(const SafeBrowsingNetworkContext&) = delete;
  ~SafeBrowsingNetworkContext();

  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() const { return factory_; }

 private:
  const scoped_refptr<network::SharedURLLoaderFactory> factory_;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_SAFE_BROWSING_NETWORK_CONTEXT_H_
