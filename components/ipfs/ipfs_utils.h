// IPFS addresses and gateways: whether IPFS is usable for a profile, which
// gateway is in use, how ipfs:// and ipns:// addresses become gateway
// addresses and back, and which URLs belong to the local node.
#ifndef COMPONENTS_IPFS_IPFS_UTILS_H_
#define COMPONENTS_IPFS_IPFS_UTILS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/ipfs/content_hash.h"
#include "url/gurl.h"

class PrefService;
class PrefRegistrySimple;

namespace ipfs {

// Profile preferences of IPFS support.
inline constexpr char kIpfsEnabledPref[] = "zelko.ipfs.enabled";
inline constexpr char kIpfsResolveMethodPref[] = "zelko.ipfs.resolve_method";
inline constexpr char kIpfsPublicGatewayPref[] = "zelko.ipfs.public_gateway_address";
inline constexpr char kIpfsPublicNFTGatewayPref[] = "zelko.ipfs.public_nft_gateway_address";
inline constexpr char kIpfsBinaryPathPref[] = "zelko.ipfs.binary_path";
inline constexpr char kIpfsStorageMaxPref[] = "zelko.ipfs.storage_max";
inline constexpr char kIpfsLocalPinnedCidsPref[] = "zelko.ipfs.local_pinned_cids";
inline constexpr char kIpfsAutoFallbackToGatewayPref[] = "zelko.ipfs.auto_fallback_to_gateway";
inline constexpr char kIpfsAutoRedirectToConfiguredGatewayPref[] =
    "zelko.ipfs.auto_redirect_to_configured_gateway";
// With the local-node method: start the node with the profile.
inline constexpr char kIpfsAlwaysStartModePref[] = "zelko.ipfs.always_start_mode";
// How often the IPFS detection prompt was shown.
inline constexpr char kIpfsInfobarCountPref[] = "zelko.ipfs.infobar_count";
// The promotion infobar may still be offered.
inline constexpr char kShowIpfsPromoInfobarPref[] = "zelko.ipfs.show_ipfs_promo_infobar";
// The always-start infobar was answered (it is offered once).
inline constexpr char kIpfsAlwaysStartInfobarShownPref[] =
    "zelko.ipfs.ipfs_always_start_infobar_shown";
// Set once the profile has used the local node.
inline constexpr char kIpfsLocalNodeUsedPref[] = "zelko.ipfs.local_node_used";

inline constexpr char kDefaultPublicGateway[] = "https://ipfs.io";
inline constexpr char kDefaultNFTGateway[] = "https://nftstorage.link";

enum class IpfsResolveMethod { kAsk = 0, kGateway = 1, kLocal = 2, kDisabled = 3 };

// Channel numbers: stable 4, beta 3, dev 2, nightly 1, unknown 0.
inline constexpr int kStableChannel = 4;

// The profile preferences above with their defaults, but for the node
// program path, which the browser's older preference list registers.
void RegisterIpfsProfilePrefs(PrefRegistrySimple* registry);
void RegisterIpfsBinaryPathPref(PrefRegistrySimple* registry);

bool IsIpfsDisabledByPolicy(const PrefService* prefs);
bool IsIpfsResolutionDisabled(const PrefService* prefs);
bool IsIpfsAskMode(const PrefService* prefs);

// Decimal ports of the local node for a channel.
std::string GetAPIPort(int channel);
std::string GetGatewayPort(int channel);
std::string GetSwarmPort(int channel);
GURL LocalhostURLWithPort(std::string_view port);
GURL GetAPIServer(int channel);
GURL GetLocalGateway(int channel);

GURL GetDefaultIPFSGateway(const PrefService* prefs);
// The gateway NFT documents and images are read through
// ("zelko.ipfs.public_nft_gateway_address").
GURL GetDefaultNFTIPFSGateway(const PrefService* prefs);
bool StorePublicGateway(PrefService* prefs, const GURL& url);
// The local gateway under the local-node method, else the public one.
GURL GetActiveGatewayURL(const PrefService* prefs, int channel);

// Writes the gateway address of an ipfs:// or ipns:// URL into `out` (when
// given): "<cid>.ipfs.<gateway host>" in subdomain form, "<gateway>/ipfs/
// <cid>" in path form; query and fragment carried over. False for anything
// else, an ipfs:// URL whose name is no CID among them.
bool TranslateIPFSURI(const GURL& url, GURL* out, const GURL& gateway, bool use_subdomain);
bool TranslateWithActiveGateway(const PrefService* prefs, int channel, const GURL& url,
                                GURL* out);
// The address on the public gateway of an ipfs:// URL or a local gateway
// URL; an empty URL otherwise.
GURL RewriteToPublicGateway(const GURL& url, const PrefService* prefs);
// The ipfs:// or ipns:// address (or the DNSLink site) a gateway URL serves.
std::optional<GURL> GatewayURLToIpfsURL(const GURL& url);
// "/ipfs/<cid>..." or "/ipns/<name>..." as a URL.
std::optional<GURL> IpfsPathToURL(std::string_view path);

bool HasIpfsScheme(const GURL& url);
bool HasIpfsNamespacePath(const GURL& url);
bool IsConfiguredGatewayURL(const GURL& url, const PrefService* prefs);
bool IsLocalGatewayURL(const GURL& url);
bool IsLocalNodeAPIURL(const GURL& url, int channel);
bool IsAnyLocalNodeAPIURL(const GURL& url);
// "<multiaddress>/p2p/<peer id>" or a bare peer id.
bool SplitPeerAddress(std::string_view value, std::string* id, std::string* address);
// A call of the node's HTTP API: `path` on the API server with the
// parameters percent-escaped into the query ("arg" may repeat).
GURL NodeAPIURL(const GURL& api_server, std::string_view path,
                const std::vector<std::pair<std::string, std::string>>& params);

// "localhost" (any case, a final dot allowed), "*.localhost", 127.0.0.0/8
// and ::1.
bool IsLocalhostHost(std::string_view host);

// "x-y--z-w" -> "x.y-z.w": a DNSLink name folded into one subdomain label.
std::string UnfoldSubdomainLabel(std::string_view label);
// A content identifier, or a host name under a registrable domain.
bool IsCIDOrRegistrableDomain(std::string_view value);

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_UTILS_H_
