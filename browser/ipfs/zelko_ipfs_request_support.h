// The request path's view of IPFS, answered by IPFS support itself: the
// resolve method and policy, gateway translation and the active gateway of
// the profile.
#ifndef BROWSER_IPFS_ZELKO_IPFS_REQUEST_SUPPORT_H_
#define BROWSER_IPFS_ZELKO_IPFS_REQUEST_SUPPORT_H_

#include "browser/net/ipfs_request_support.h"

namespace ipfs {

class ZelkoIpfsRequestSupport : public zelko::IpfsRequestSupport {
 public:
  static ZelkoIpfsRequestSupport& GetInstance();

  bool IsLocalGatewayURL(const GURL& url) const override;
  bool IsDefaultGatewayURL(const GURL& url, const PrefService* prefs) const override;
  bool IsIpfsDisabled(const PrefService* prefs) const override;
  bool IsIpfsResolveMethodAsk(const PrefService* prefs) const override;
  bool TranslateIPFSURI(const GURL& url, GURL* out, const GURL& gateway,
                        bool use_subdomain) const override;
  GURL GetGatewayURL(const PrefService* prefs) const override;
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_ZELKO_IPFS_REQUEST_SUPPORT_H_
