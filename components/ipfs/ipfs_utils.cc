#include "components/ipfs/ipfs_utils.h"

#include <vector>

#include "base/feature_list.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "components/ipfs/features.h"
#include "components/ipfs/ipfs_cid.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/origin.h"

namespace ipfs {
namespace {

// The channel number is added to each base: channel 4 gets API port 45005, gateway port 48084 and
// swarm port 44005. For channels 0 to 4 the three ranges do not overlap.
constexpr int kApiPortBase = 45001;
constexpr int kGatewayPortBase = 48080;
constexpr int kSwarmPortBase = 44001;

// The lookup comes before GetInteger because reading an unregistered preference is an error. A
// missing preference is reported as kAsk, so callers that must tell "asks" from "unknown" have to
// check for themselves, as IsIpfsAskMode does.
int ReadResolveMethod(const PrefService* prefs) {
  if (!prefs || !prefs->FindPreference(kIpfsResolveMethodPref)) {
    return static_cast<int>(IpfsResolveMethod::kAsk);
  }
  return prefs->GetInteger(kIpfsResolveMethodPref);
}

// "localhost" (any case, optional final dot), "*.localhost", 127/8 and ::1.
bool IsLocalhostName(std::string_view host) {
  std::string name = base::ToLowerASCII(host);
  // Just one final dot is dropped: "LOCALHOST." becomes "localhost", while "localhost.." ends as
  // "localhost." and does not match.
  if (base::EndsWith(name, ".")) {
    name.pop_back();
  }
  if (name == "localhost" || base::EndsWith(name, ".localhost") || name == "::1" ||
      name == "[::1]") {
    return true;
  }
  std::vector<std::string_view> octets =
      base::SplitStringPiece(name, ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  int first = 0;
  return octets.size() == 4 && base::StringToInt(octets[0], &first) && first == 127;
}

// DomainIs accepts the domain itself and its subdomains, so "gw.test" matches both gw.test and
// a.gw.test, but not mygw.test.
bool DomainMatches(const GURL& url, std::string_view domain) {
  return url.is_valid() && url.DomainIs(domain);
}

// The name and the rest ("/a/b") of an ipfs:// or ipns:// URL, whether the
// URL type gave it a host or kept everything in the path.
bool SplitIpfsURL(const GURL& url, std::string* name, std::string* rest) {
  std::string text;
  if (url.has_host()) {
    text = url.host() + url.path();
  } else {
    text = url.path();
    if (base::StartsWith(text, "//")) {
      text = text.substr(2);
    }
  }
  const size_t slash = text.find('/');
  if (slash == std::string::npos || slash == 0) {
    *name = text;
    rest->clear();
  } else {
    *name = text.substr(0, slash);
    *rest = text.substr(slash);
  }
  return true;
}

// Tests for presence, not for content, so a bare "?" at the end of a URL is carried over as well.
std::string QueryAndRef(const GURL& url) {
  std::string out;
  if (url.has_query()) {
    out += "?" + url.query();
  }
  if (url.has_ref()) {
    out += "#" + url.ref();
  }
  return out;
}

// The three ways the first two parts of a gateway address name content.
std::optional<GURL> FromNamespace(std::string_view space, std::string_view name,
                                  std::string_view rest, const GURL& original) {
  std::string spec;
  if (space == "ipfs" && !name.empty() && IsValidCID(name)) {
    spec = "ipfs://" + std::string(name) + std::string(rest);
  } else if (space == "ipns" && !name.empty() && IsValidCID(name) && name[0] == 'k') {
    spec = "ipns://" + std::string(name) + std::string(rest);
  } else if (space == "ipns" && !name.empty()) {
    spec = "https://" + UnfoldSubdomainLabel(name) + std::string(rest);
  } else {
    return std::nullopt;
  }
  // Query and fragment come from the gateway URL, since `rest` holds the path alone. The joined
  // text is parsed anew and may still turn out invalid.
  GURL result(spec + QueryAndRef(original));
  if (!result.is_valid()) {
    return std::nullopt;
  }
  return result;
}

}  // namespace

bool IsLocalhostHost(std::string_view host) { return IsLocalhostName(host); }

// Has to run before anything stores or reads these preferences. Without it the resolve method
// reads as kAsk and the gateway getters return their built-in defaults.
void RegisterIpfsProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterIntegerPref(kIpfsResolveMethodPref,
                                static_cast<int>(IpfsResolveMethod::kAsk));
  registry->RegisterBooleanPref(kIpfsEnabledPref, true);
  registry->RegisterStringPref(kIpfsPublicGatewayPref, kDefaultPublicGateway);
  registry->RegisterStringPref(kIpfsPublicNFTGatewayPref, kDefaultNFTGateway);
  registry->RegisterIntegerPref(kIpfsStorageMaxPref, 1);
  registry->RegisterBooleanPref(kIpfsAutoFallbackToGatewayPref, false);
  registry->RegisterBooleanPref(kIpfsAlwaysStartModePref, false);
  registry->RegisterBooleanPref(kIpfsLocalNodeUsedPref, false);
  registry->RegisterIntegerPref(kIpfsInfobarCountPref, 0);
  registry->RegisterBooleanPref(kShowIpfsPromoInfobarPref, true);
  registry->RegisterBooleanPref(kIpfsAlwaysStartInfobarShownPref, false);
  registry->RegisterDictionaryPref(kIpfsLocalPinnedCidsPref);
}

void RegisterIpfsBinaryPathPref(PrefRegistrySimple* registry) {
  registry->RegisterFilePathPref(kIpfsBinaryPathPref, base::FilePath());
}

// Counts just a managed value of false. A user who switched the preference off, or a missing
// preference, does not make this true.
bool IsIpfsDisabledByPolicy(const PrefService* prefs) {
  return prefs && prefs->FindPreference(kIpfsEnabledPref) &&
         prefs->IsManagedPreference(kIpfsEnabledPref) && !prefs->GetBoolean(kIpfsEnabledPref);
}

// Any one of three switches is enough: policy, the feature flag or the kDisabled method. With null
// preferences the feature flag alone decides, because the method then reads as kAsk.
bool IsIpfsResolutionDisabled(const PrefService* prefs) {
  return IsIpfsDisabledByPolicy(prefs) || !base::FeatureList::IsEnabled(features::kIpfs) ||
         ReadResolveMethod(prefs) == static_cast<int>(IpfsResolveMethod::kDisabled);
}

// The preference is looked up again here because ReadResolveMethod answers kAsk for a missing one
// too; without these checks a null `prefs` would pass for a profile that asks.
bool IsIpfsAskMode(const PrefService* prefs) {
  return !IsIpfsResolutionDisabled(prefs) && prefs &&
         prefs->FindPreference(kIpfsResolveMethodPref) &&
         ReadResolveMethod(prefs) == static_cast<int>(IpfsResolveMethod::kAsk);
}

std::string GetAPIPort(int channel) {
  return base::NumberToString(kApiPortBase + channel);
}
std::string GetGatewayPort(int channel) {
  return base::NumberToString(kGatewayPortBase + channel);
}
std::string GetSwarmPort(int channel) {
  return base::NumberToString(kSwarmPortBase + channel);
}

GURL LocalhostURLWithPort(std::string_view port) {
  GURL::Replacements replacements;
  replacements.SetPortStr(port);
  return GURL("http://localhost/").ReplaceComponents(replacements);
}

GURL GetAPIServer(int channel) {
  return LocalhostURLWithPort(GetAPIPort(channel));
}
GURL GetLocalGateway(int channel) {
  return LocalhostURLWithPort(GetGatewayPort(channel));
}

GURL GetDefaultNFTIPFSGateway(const PrefService* prefs) {
  return GURL(prefs && prefs->FindPreference(kIpfsPublicNFTGatewayPref)
                  ? prefs->GetString(kIpfsPublicNFTGatewayPref)
                  : std::string(kDefaultNFTGateway));
}

GURL GetDefaultIPFSGateway(const PrefService* prefs) {
  GURL gateway(prefs && prefs->FindPreference(kIpfsPublicGatewayPref)
                   ? prefs->GetString(kIpfsPublicGatewayPref)
                   : std::string(kDefaultPublicGateway));
  if (gateway.is_valid() && gateway.host_piece() == "127.0.0.1") {
    GURL::Replacements replacements;
    replacements.SetHostStr("localhost");
    gateway = gateway.ReplaceComponents(replacements);
  }
  return gateway;
}

bool StorePublicGateway(PrefService* prefs, const GURL& url) {
  if (!url.is_valid()) {
    return false;
  }
  prefs->SetString(kIpfsPublicGatewayPref, url.spec());
  return true;
}

// kAsk and kDisabled both lead to the public gateway. Whether IPFS may be used at all is a
// separate question, answered by IsIpfsResolutionDisabled.
GURL GetActiveGatewayURL(const PrefService* prefs, int channel) {
  return ReadResolveMethod(prefs) == static_cast<int>(IpfsResolveMethod::kLocal)
             ? GetLocalGateway(channel)
             : GetDefaultIPFSGateway(prefs);
}

// Splits the URL into name and rest, then rebuilds it around the gateway's scheme, host and port.
// `out` is written just before the true return, so on failure it keeps its old value.
bool TranslateIPFSURI(const GURL& url, GURL* out, const GURL& gateway, bool use_subdomain) {
  if (!HasIpfsScheme(url)) {
    return false;
  }
  std::string name;
  std::string rest;
  SplitIpfsURL(url, &name, &rest);
  const bool ipfs = url.SchemeIs("ipfs");
  // ipns names are not held to the CID test because they may be host names, such as docs.example.
  if (ipfs && (name.empty() || !IsValidCID(name))) {
    return false;
  }
  // With a null `out` the call is a check of the URL alone. This comes before the gateway test, so
  // such callers may pass an empty gateway.
  if (!out) {
    return true;
  }
  if (!gateway.is_valid() || !gateway.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  const char* space = ipfs ? "ipfs" : "ipns";
  std::string spec = gateway.scheme() + "://";
  if (use_subdomain) {
    spec += base::StringPrintf("%s.%s.%s", name.c_str(), space, gateway.host().c_str());
  } else {
    spec += gateway.host();
  }
  if (gateway.has_port()) {
    spec += ":" + gateway.port();
  }
  // For the rest "/a", subdomain form appends "/a" and path form appends "/ipfs/<cid>/a". An empty
  // rest becomes "/" in subdomain form, where the name already sits in the host, and adds nothing
  // in path form.
  spec += use_subdomain ? (rest.empty() ? "/" : rest) : "/" + std::string(space) + "/" + name + rest;
  spec += QueryAndRef(url);
  GURL translated(spec);
  if (!translated.is_valid()) {
    return false;
  }
  *out = translated;
  VLOG(1) << "[IPFS] TranslateIPFSURI new URL: " << translated.spec();
  return true;
}

bool TranslateWithActiveGateway(const PrefService* prefs, int channel, const GURL& url,
                                GURL* out) {
  // A null `out` would quietly turn the translation into a mere check, so it is ruled out here.
  CHECK(out);
  return TranslateIPFSURI(url, out, GetActiveGatewayURL(prefs, channel), /*use_subdomain=*/true);
}

GURL RewriteToPublicGateway(const GURL& url, const PrefService* prefs) {
  const GURL gateway = GetDefaultIPFSGateway(prefs);
  GURL result;
  if (HasIpfsScheme(url) && TranslateIPFSURI(url, &result, gateway, /*use_subdomain=*/false)) {
    return result;
  }
  if (IsLocalGatewayURL(url) && gateway.is_valid()) {
    GURL::Replacements replacements;
    replacements.SetSchemeStr(gateway.scheme());
    replacements.SetHostStr(gateway.host());
    // A gateway on its own port keeps it; the local node's port never
    // carries over.
    if (gateway.has_port()) {
      replacements.SetPortStr(gateway.port());
    } else {
      replacements.ClearPort();
    }
    return url.ReplaceComponents(replacements);
  }
  return GURL();
}

std::optional<GURL> GatewayURLToIpfsURL(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    return std::nullopt;
  }
  std::vector<std::string_view> labels =
      base::SplitStringPiece(url.host_piece(), ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  if (labels.size() >= 3) {
    if (std::optional<GURL> result = FromNamespace(labels[1], labels[0], url.path(), url)) {
      return result;
    }
  }
  // Empty parts are dropped, so "/ipfs/<cid>/a//b/" comes back with the rest "/a/b". Subdomain
  // form passes its path on unchanged and keeps doubled and final slashes.
  std::vector<std::string_view> parts = base::SplitStringPiece(
      url.path_piece(), "/", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  if (parts.size() >= 2) {
    std::string rest;
    for (size_t i = 2; i < parts.size(); ++i) {
      rest += "/" + std::string(parts[i]);
    }
    return FromNamespace(parts[0], parts[1], rest, url);
  }
  return std::nullopt;
}

std::optional<GURL> IpfsPathToURL(std::string_view path) {
  std::string scheme;
  if (base::StartsWith(path, "/ipfs/")) {
    scheme = "ipfs";
  } else if (base::StartsWith(path, "/ipns/")) {
    scheme = "ipns";
  } else {
    return std::nullopt;
  }
  const std::string_view rest = path.substr(6);
  if (rest.empty()) {
    return std::nullopt;
  }
  GURL url(scheme + "://" + std::string(rest));
  if (!url.is_valid()) {
    return std::nullopt;
  }
  return url;
}

bool HasIpfsScheme(const GURL& url) {
  return url.SchemeIs("ipfs") || url.SchemeIs("ipns");
}

// The namespace may stand anywhere in the path, so "/x/ipfs/y" counts. The closing slash is
// required: "/ipfs" alone does not.
bool HasIpfsNamespacePath(const GURL& url) {
  return url.is_valid() && (url.path_piece().find("/ipfs/") != std::string_view::npos ||
                            url.path_piece().find("/ipns/") != std::string_view::npos);
}

bool IsConfiguredGatewayURL(const GURL& url, const PrefService* prefs) {
  const std::string host = GetDefaultIPFSGateway(prefs).host();
  if (host.empty() || !DomainMatches(url, host)) {
    return false;
  }
  return HasIpfsNamespacePath(url) || DomainMatches(url, "ipfs." + host) ||
         DomainMatches(url, "ipns." + host);
}

bool IsLocalGatewayURL(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    return false;
  }
  if (IsLocalhostName(url.HostNoBrackets()) && HasIpfsNamespacePath(url)) {
    return true;
  }
  return DomainMatches(url, "ipfs.localhost") || DomainMatches(url, "ipns.localhost");
}

bool IsLocalNodeAPIURL(const GURL& url, int channel) {
  if (!url.is_valid()) {
    return false;
  }
  const GURL origin = url::Origin::Create(GetAPIServer(channel)).GetURL();
  if (url.spec() == origin.spec()) {
    return true;
  }
  return IsLocalhostName(origin.HostNoBrackets()) && IsLocalhostName(url.HostNoBrackets()) &&
         url.port() == origin.port();
}

// Accepts localhost, its subdomains and 127.0.0.1. An opaque origin, such as that of a data: URL,
// is turned away first.
bool IsAnyLocalNodeAPIURL(const GURL& url) {
  const url::Origin origin = url::Origin::Create(url);
  if (origin.opaque() || !(origin.DomainIs("localhost") || origin.host() == "127.0.0.1")) {
    return false;
  }
  const std::string port = url.port();
  if (port == "5001") {
    return true;
  }
  // Channels 0 to 4 give ports 45001 to 45005, so 45003 matches and 45006 does not.
  for (int channel = 0; channel <= kStableChannel; ++channel) {
    if (port == GetAPIPort(channel)) {
      return true;
    }
  }
  return false;
}

bool SplitPeerAddress(std::string_view value, std::string* id, std::string* address) {
  if (!id || !address) {
    return false;
  }
  std::vector<std::string> parts =
      base::SplitStringUsingSubstr(value, "/p2p/", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  // The whole value is the peer unless the separator occurs exactly once. With two separators
  // there are three parts, so the whole text is tested as a CID and fails.
  std::string peer(value);
  std::string where;
  if (parts.size() == 2) {
    where = parts[0];
    peer = parts[1];
  }
  // An id starting with '1' passes without the CID test, but just when an address came with it; a
  // bare id has to be a CID. The outputs are written on success alone.
  const bool accepted = (!peer.empty() && IsValidCID(peer)) ||
                        (!peer.empty() && !where.empty() && peer[0] == '1');
  if (accepted) {
    *id = peer;
    *address = where;
  }
  return accepted;
}

// Parameters keep their order, giving "arg=a&arg=b" for a repeated name. Values are escaped byte
// by byte, so "a b/c" becomes "a%20b%2Fc"; names go in as given and must need no escaping.
GURL NodeAPIURL(const GURL& api_server, std::string_view path,
                const std::vector<std::pair<std::string, std::string>>& params) {
  std::string query;
  for (const auto& [name, value] : params) {
    query += (query.empty() ? "" : "&") + name + "=";
    // All but the unreserved characters of RFC 3986.
    for (unsigned char c : value) {
      if (base::IsAsciiAlpha(c) || base::IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' ||
          c == '~') {
        query.push_back(static_cast<char>(c));
      } else {
        query += base::StringPrintf("%%%02X", c);
      }
    }
  }
  GURL::Replacements replacements;
  replacements.SetPathStr(path);
  if (!query.empty()) {
    replacements.SetQueryStr(query);
  }
  return api_server.ReplaceComponents(replacements);
}

// A label that already holds a dot is an unfolded name and is returned as it is.
std::string UnfoldSubdomainLabel(std::string_view label) {
  if (label.find('.') != std::string_view::npos) {
    return std::string(label);
  }
  std::string out;
  for (size_t i = 0; i < label.size(); ++i) {
    // Pairs are taken from the left, so "--" yields "-" and a dash left over yields ".": "a---b"
    // becomes "a-.b". The extra step skips the second dash of a pair.
    if (label[i] == '-' && i + 1 < label.size() && label[i + 1] == '-') {
      out.push_back('-');
      ++i;
    } else if (label[i] == '-') {
      out.push_back('.');
    } else {
      out.push_back(label[i]);
    }
  }
  return out;
}

// Unknown registries are included, so a name under a suffix missing from the public suffix list
// still counts as a domain.
bool IsCIDOrRegistrableDomain(std::string_view value) {
  return !value.empty() &&
         (IsValidCID(value) ||
          net::registry_controlled_domains::HostHasRegistryControlledDomain(
              value, net::registry_controlled_domains::INCLUDE_UNKNOWN_REGISTRIES,
              net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES));
}

}  // namespace ipfs
