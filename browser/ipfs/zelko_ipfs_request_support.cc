/*
 * Answers the network layer's questions about IPFS by handing them to the IPFS component's free
 * functions. The object keeps no state: the caller passes in the profile's preferences with the
 * questions that depend on them, so one shared instance can serve several profiles.
 */
#include "browser/ipfs/zelko_ipfs_request_support.h"

#include "browser/ipfs/ipfs_service_factory.h"
#include "components/ipfs/ipfs_utils.h"
#include "url/origin.h"

namespace ipfs {

// static
ZelkoIpfsRequestSupport& ZelkoIpfsRequestSupport::GetInstance() {
  // Made on the first call and never deleted, so the returned reference stays good until the
  // process ends and no destructor runs at exit.
  static ZelkoIpfsRequestSupport* const kInstance = new ZelkoIpfsRequestSupport();
  return *kInstance;
}

bool ZelkoIpfsRequestSupport::IsLocalGatewayURL(const GURL& url) const {
  // The namespace must be spelled out: the bare name would find this member first and call itself
  // without end. TranslateIPFSURI below does the same.
  return ipfs::IsLocalGatewayURL(url);
}

bool ZelkoIpfsRequestSupport::IsDefaultGatewayURL(const GURL& url,
                                                  const PrefService* prefs) const {
  const GURL gateway = GetDefaultIPFSGateway(prefs);
  // An invalid URL, or an invalid default gateway, gives false before any origin is compared. That
  // also skips the configured-gateway check, which can otherwise accept a URL of another origin.
  return url.is_valid() && gateway.is_valid() &&
         (url::Origin::Create(url).IsSameOriginWith(url::Origin::Create(gateway)) ||
          IsConfiguredGatewayURL(url, prefs));
}

bool ZelkoIpfsRequestSupport::IsIpfsDisabled(const PrefService* prefs) const {
  return IsIpfsResolutionDisabled(prefs);
}

bool ZelkoIpfsRequestSupport::IsIpfsResolveMethodAsk(const PrefService* prefs) const {
  return IsIpfsAskMode(prefs);
}

bool ZelkoIpfsRequestSupport::TranslateIPFSURI(const GURL& url, GURL* out, const GURL& gateway,
                                               bool use_subdomain) const {
  return ipfs::TranslateIPFSURI(url, out, gateway, use_subdomain);
}

GURL ZelkoIpfsRequestSupport::GetGatewayURL(const PrefService* prefs) const {
  return GetActiveGatewayURL(prefs, GetIpfsChannel());
}

}  // namespace ipfs
