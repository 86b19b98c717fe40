#include "browser/net/ipfs_request_support.h"

#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/strings/string_util.h"
#include "browser/net/zelko_network_features.h"
#include "browser/net/zelko_request_prefs.h"
#include "components/prefs/pref_service.h"
#include "url/origin.h"

namespace zelko {
namespace {

// Multicodec numbers of the ENS content-hash namespaces.
constexpr uint64_t kIpfsNamespaceCodec = 0xe3;
constexpr uint64_t kIpnsNamespaceCodec = 0xe5;
// A version-0 CID is a bare SHA-256 multihash; version 1 adds the version
// and the content codec (dag-pb) in front.
constexpr uint8_t kSha256Code = 0x12;
constexpr uint8_t kSha256Length = 0x20;
constexpr uint8_t kCidVersion1 = 0x01;
constexpr uint8_t kDagPbCodec = 0x70;

// Reads one unsigned LEB128 number; false when the bytes end inside it.
bool ReadVarint(std::span<const uint8_t>& bytes, uint64_t* value) {
  uint64_t result = 0;
  for (size_t i = 0; i < bytes.size() && i < 9; ++i) {
    result |= static_cast<uint64_t>(bytes[i] & 0x7f) << (7 * i);
    if ((bytes[i] & 0x80) == 0) {
      *value = result;
      bytes = bytes.subspan(i + 1);
      return true;
    }
  }
  return false;
}

// Multibase base32: lower case, no padding (RFC 4648 alphabet).
std::string Base32Lower(std::span<const uint8_t> bytes) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 5) {
      out.push_back(kAlphabet[(buffer >> (bits - 5)) & 0x1f]);
      bits -= 5;
    }
  }
  if (bits > 0) {
    out.push_back(kAlphabet[(buffer << (5 - bits)) & 0x1f]);
  }
  return out;
}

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
  static IpfsRequestSupport* const kDefault = new IpfsRequestSupport();
  return *kDefault;
}

bool IpfsRequestSupport::IsLocalGatewayURL(const GURL& url) const {
  if (!url.is_valid() || !url.SchemeIs("http")) {
    return false;
  }
  const std::string_view host = url.host_piece();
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
  if (prefs && prefs->IsManagedPreference(kIpfsEnabledPolicyPref) &&
      !ReadBooleanPref(prefs, kIpfsEnabledPolicyPref, true)) {
    return true;
  }
  return !base::FeatureList::IsEnabled(kIpfs) ||
         ReadIntegerPref(prefs, kIpfsResolveMethodPref, 0) ==
             static_cast<int>(IpfsResolveMethod::kDisabled);
}

bool IpfsRequestSupport::IsIpfsResolveMethodAsk(const PrefService* prefs) const {
  return !IsIpfsDisabled(prefs) && ReadIntegerPref(prefs, kIpfsResolveMethodPref, 0) ==
                                       static_cast<int>(IpfsResolveMethod::kAsk);
}

GURL IpfsRequestSupport::ContentHashToIpfsUrl(std::span<const uint8_t> content_hash) const {
  std::span<const uint8_t> rest = content_hash;
  uint64_t codec = 0;
  if (!ReadVarint(rest, &codec) ||
      (codec != kIpfsNamespaceCodec && codec != kIpnsNamespaceCodec) || rest.empty()) {
    return GURL();
  }
  std::vector<uint8_t> cid(rest.begin(), rest.end());
  if (cid.size() == 34 && cid[0] == kSha256Code && cid[1] == kSha256Length) {
    cid.insert(cid.begin(), {kCidVersion1, kDagPbCodec});
  } else if (cid[0] != kCidVersion1) {
    return GURL();
  }
  const char* scheme = codec == kIpfsNamespaceCodec ? "ipfs://b" : "ipns://b";
  return GURL(scheme + Base32Lower(cid));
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
