/*
 * Runs as a pair of URL handlers that edit the URL in place and return whether they claimed it;
 * false leaves the URL as it was. The forward handler tries its cases in order and stops at the
 * first match, after turning away unsuitable profiles. The reverse handler works from the host and
 * the active gateway's port. Neither keeps state: preferences are read on every call, so a changed
 * setting counts from the next navigation.
 */
#include "browser/ipfs/ipfs_url_handler.h"

#include <string>
#include <string_view>

#include "base/strings/string_util.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/net/decentralized_dns_network_delegate_helper.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "url/gurl.h"

namespace ipfs {
namespace {

constexpr char kIpfsLocalhostSuffix[] = ".ipfs.localhost";
constexpr char kIpnsLocalhostSuffix[] = ".ipns.localhost";
constexpr char kPageScheme[] = "redoze";
constexpr char kInternalsShortHost[] = "ipfs";
constexpr char kInternalsHost[] = "ipfs-internals";

// A null or unregistered preference reads as kAsk, so callers never mistake it for the local-node
// method.
int ResolveMethodOf(const PrefService* prefs) {
  return prefs && prefs->FindPreference(kIpfsResolveMethodPref)
             ? prefs->GetInteger(kIpfsResolveMethodPref)
             : static_cast<int>(IpfsResolveMethod::kAsk);
}

// The lookup comes first because GetInteger expects a registered preference; an unregistered one
// counts as off.
bool NameServiceEnabled(const PrefService* local_state, const char* pref) {
  return local_state->FindPreference(pref) &&
         local_state->GetInteger(pref) == zelko::kResolveMethodEnabled;
}

// A decentralised name the name resolvers answer for: left unchanged.
bool IsResolvedDecentralizedName(const std::string& host) {
  const PrefService* local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
  if (!local_state) {
    return false;
  }
  if (decentralized_dns::IsEnsTld(host)) {
    return NameServiceEnabled(local_state, zelko::kEnsResolveMethodPref);
  }
  if (decentralized_dns::IsSnsTld(host)) {
    return NameServiceEnabled(local_state, zelko::kSnsResolveMethodPref);
  }
  if (decentralized_dns::IsUnstoppableDomainsTld(host)) {
    return NameServiceEnabled(local_state, zelko::kUnstoppableDomainsResolveMethodPref);
  }
  return false;
}

}  // namespace

bool RewriteIpfsURL(GURL* url, content::BrowserContext* browser_context) {
  Profile* profile = browser_context ? Profile::FromBrowserContext(browser_context) : nullptr;
  if (!profile || zelko::IsTorProfile(profile) || profile->IsGuestSession() ||
      !profile->IsRegularProfile()) {
    return false;
  }
  const PrefService* prefs = profile->GetPrefs();
  const std::string host = url->host();
  // The node's subdomain-gateway pages stay as they are; the reverse
  // handler shows them in their ipfs:// form.
  if (url->SchemeIs("http") &&
      (base::EndsWith(host, kIpfsLocalhostSuffix) || base::EndsWith(host, kIpnsLocalhostSuffix))) {
    return true;
  }
  // Matches the bare host and any host ending in ".ipfs"; both collapse to the one internals host,
  // with path and query kept.
  if (url->SchemeIs(kPageScheme) &&
      (host == kInternalsShortHost || base::EndsWith(host, std::string(".") + kInternalsShortHost))) {
    GURL::Replacements replacements;
    replacements.SetHostStr(kInternalsHost);
    *url = url->ReplaceComponents(replacements);
    return true;
  }
  const bool local_node = ResolveMethodOf(prefs) == static_cast<int>(IpfsResolveMethod::kLocal);
  if (!IsIpfsResolutionDisabled(prefs) && local_node && HasIpfsScheme(*url)) {
    // The copy keeps the input intact while the result is written through the same pointer.
    const GURL source = *url;
    return TranslateIPFSURI(source, url, GetLocalGateway(GetIpfsChannel()),
                            /*use_subdomain=*/false);
  }
  if (host == "127.0.0.1") {
    GURL::Replacements replacements;
    replacements.SetHostStr("localhost");
    const GURL named = url->ReplaceComponents(replacements);
    // The renamed URL is only a candidate: it replaces the original if it matches a configured
    // gateway, whatever the resolve method.
    if (IsConfiguredGatewayURL(named, prefs)) {
      *url = named;
      return true;
    }
  }
  if (local_node && IsResolvedDecentralizedName(host)) {
    return true;  // Keeps later handlers from rewriting it.
  }
  return false;
}

bool ReverseRewriteIpfsURL(GURL* url, content::BrowserContext* browser_context) {
  if (url->SchemeIs(kPageScheme) && url->host() == kInternalsHost) {
    return true;
  }
  const std::string host = url->host();
  const size_t ipfs_at = host.find(kIpfsLocalhostSuffix);
  const size_t ipns_at = host.find(kIpnsLocalhostSuffix);
  if (ipfs_at == std::string::npos && ipns_at == std::string::npos) {
    return false;
  }
  const bool ipfs_form = ipfs_at != std::string::npos;
  const std::string label = host.substr(0, ipfs_form ? ipfs_at : ipns_at);
  // Undoes the hyphen folding that fits a dotted name into one DNS label, so "x-y--z" becomes
  // "x.y-z".
  const std::string unfolded = UnfoldSubdomainLabel(label);
  if (!IsCIDOrRegistrableDomain(unfolded)) {
    return false;
  }
  Profile* profile = browser_context ? Profile::FromBrowserContext(browser_context) : nullptr;
  const GURL gateway =
      GetActiveGatewayURL(profile ? profile->GetPrefs() : nullptr, GetIpfsChannel());
  // Compares port strings, so a page on :9999 is refused while the active gateway is on :48084.
  if (url->port() != gateway.port()) {
    return false;
  }
  GURL::Replacements replacements;
  // A CID label is used as it stands, an IPNS name unfolded. The named local must outlive
  // ReplaceComponents, since Replacements refers to the string without copying it.
  const std::string new_host = ipfs_form ? label : unfolded;
  replacements.SetHostStr(new_host);
  replacements.ClearPort();
  replacements.SetSchemeStr(ipfs_form ? "ipfs" : "ipns");
  *url = url->ReplaceComponents(replacements);
  return true;
}

}  // namespace ipfs
