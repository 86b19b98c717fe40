// What the request path needs of IPFS support: whether and how ipfs:// and
// ipns:// URLs may be served, how they become gateway URLs, and how an ENS
// content hash names IPFS content. IPFS support supplies the full answers;
// IpfsRequestSupport's own bodies are the least the request path relies on
// (path-form gateway URLs, the local node on localhost, the resolve-method
// preference) and serve until then.
#ifndef BROWSER_NET_IPFS_REQUEST_SUPPORT_H_
#define BROWSER_NET_IPFS_REQUEST_SUPPORT_H_

#include <cstdint>
#include <span>

#include "url/gurl.h"

class PrefService;

namespace zelko {

// Profile preferences of IPFS support.
inline constexpr char kIpfsResolveMethodPref[] = "zelko.ipfs.resolve_method";
inline constexpr char kIpfsPublicGatewayPref[] = "zelko.ipfs.public_gateway_address";
// False, when set by policy, switches IPFS off.
inline constexpr char kIpfsEnabledPolicyPref[] = "zelko.ipfs.enabled";

enum class IpfsResolveMethod {
  kAsk = 0,
  kLocal = 2,
  kDisabled = 3,
};

class IpfsRequestSupport {
 public:
  virtual ~IpfsRequestSupport() = default;

  // The process-wide instance with the bodies below.
  static IpfsRequestSupport& Default();

  // A URL of the local node's gateway: plain HTTP on "localhost" or on its
  // "<name>.ipfs.localhost" and "<name>.ipns.localhost" forms.
  virtual bool IsLocalGatewayURL(const GURL& url) const;
  // A URL on the configured public gateway (same scheme, host and port).
  virtual bool IsDefaultGatewayURL(const GURL& url, const PrefService* prefs) const;
  // IPFS switched off: by policy, by the feature, or by the resolve method.
  virtual bool IsIpfsDisabled(const PrefService* prefs) const;
  // The user has not chosen how IPFS is resolved yet.
  virtual bool IsIpfsResolveMethodAsk(const PrefService* prefs) const;
  // "ipfs://<cid>" or "ipns://<cid>" for an ENS content hash of those
  // namespaces; an invalid URL for anything else.
  virtual GURL ContentHashToIpfsUrl(std::span<const uint8_t> content_hash) const;
  // Writes the gateway URL of an ipfs:// or ipns:// URL into `out`: path form
  // "<gateway>/ipfs/<cid><path>" (the subdomain form "<cid>.ipfs.<gateway
  // host>" when asked). False, `out` untouched, when the URL is not one.
  [[nodiscard]] virtual bool TranslateIPFSURI(const GURL& url, GURL* out, const GURL& gateway,
                                              bool use_subdomain) const;
  // The gateway ipfs:// and ipns:// URLs go to for the profile; invalid when
  // the context's own gateway URL is to be used.
  virtual GURL GetGatewayURL(const PrefService* prefs) const { return GURL(); }
};

}  // namespace zelko

#endif  // BROWSER_NET_IPFS_REQUEST_SUPPORT_H_
