/*
 * Gives the default answers about IPFS that the request hooks rely on. Gateway checks classify
 * URLs, preference checks tell whether IPFS may be used, and TranslateIPFSURI rebuilds an IPFS URL
 * on a gateway that the caller passes in. The object keeps no state of its own: each answer comes
 * from the arguments and, for the disabled check, the kIpfs feature.
 */
#include "browser/net/ipfs_request_support.h"

#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/strings/string_util.h"
#include "browser/net/zelko_network_features.h"
#include "browser/net/zelko_request_prefs.h"
#include "components/ipfs/content_hash.h"
#include "components/prefs/pref_service.h"
#include "url/origin.h"

namespace zelko {
namespace {

// Checks characters only and does not decode the CID: "bafyabc" passes, "not_a-cid" fails at the
// underscore.
bool IsCidText(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// static
IpfsRequestSupport& IpfsRequestSupport::Default() {
  // Allocated once and never deleted, so references stay valid through shutdown.
  static IpfsRequestSupport* const kDefault = new IpfsRequestSupport();
  return *kDefault;
}

bool IpfsRequestSupport::IsLocalGatewayURL(const GURL& url) const {
  if (!url.is_valid() || !url.SchemeIs("http")) {
    return false;
  }
  const std::string_view host = url.host_piece();
  // The leading dot matters: "bafyabc.ipfs.localhost" matches, "xipfs.localhost" does not.
  return host == "localhost" || base::EndsWith(host, ".ipfs.localhost") ||
         base::EndsWith(host, ".ipns.localhost");
}

bool IpfsRequestSupport::IsDefaultGatewayURL(const GURL& url, const PrefService* prefs) const {
  const GURL gateway(ReadStringPref(prefs, kIpfsPublicGatewayPref));
  if (!url.is_valid() || !gateway.is_valid()) {
    return false;
  }
  return url::Origin::Create(url).IsSameOriginWith(url::Origin::Create(gateway));
}

bool IpfsRequestSupport::IsIpfsDisabled(const PrefService* prefs) const {
  // Only a value set by policy counts; the same preference set by the user does not switch IPFS
  // off.
  if (prefs && prefs->IsManagedPreference(kIpfsEnabledPolicyPref) &&
      !ReadBooleanPref(prefs, kIpfsEnabledPolicyPref, true)) {
    return true;
  }
  return !base::FeatureList::IsEnabled(kIpfs) ||
         ReadIntegerPref(prefs, kIpfsResolveMethodPref, 0) ==
             static_cast<int>(IpfsResolveMethod::kDisabled);
}

bool IpfsRequestSupport::IsIpfsResolveMethodAsk(const PrefService* prefs) const {
  // The disabled check comes first, so a policy or feature switch-off is not reported as an open
  // choice. The fallback 0 equals kAsk.
  return !IsIpfsDisabled(prefs) && ReadIntegerPref(prefs, kIpfsResolveMethodPref, 0) ==
                                       static_cast<int>(IpfsResolveMethod::kAsk);
}

GURL IpfsRequestSupport::ContentHashToIpfsUrl(std::span<const uint8_t> content_hash) const {
  return ipfs::ContentHashToIpfsUrl(content_hash);
}

bool IpfsRequestSupport::TranslateIPFSURI(const GURL& url, GURL* out, const GURL& gateway,
                                          bool use_subdomain) const {
  if (!url.is_valid() || !gateway.is_valid() || !gateway.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  const bool ipfs = url.SchemeIs("ipfs");
  if (!ipfs && !url.SchemeIs("ipns")) {
    return false;
  }
  const std::string name = url.host();
  // An IPNS name may be a DNSLink domain; an IPFS name is a CID.
  if (name.empty() || (ipfs && !IsCidText(name))) {
    return false;
  }
  std::string rest = url.path();
  if (url.has_query()) {
    rest += "?" + url.query();
  }
  if (url.has_ref()) {
    rest += "#" + url.ref();
  }
  std::string origin = gateway.scheme() + "://";
  if (use_subdomain) {
    origin += name + (ipfs ? ".ipfs." : ".ipns.") + gateway.host();
  } else {
    origin += gateway.host();
  }
  if (gateway.has_port()) {
    origin += ":" + gateway.port();
  }
  std::string path = use_subdomain ? rest : std::string(ipfs ? "/ipfs/" : "/ipns/") + name + rest;
  // The path form already starts with a slash; the subdomain form may not, when the URL has no
  // path.
  if (path.empty() || path[0] != '/') {
    path = "/" + path;
  }
  GURL translated(origin + path);
  if (!translated.is_valid()) {
    return false;
  }
  *out = translated;
  return true;
}

}  // namespace zelko
