#include "browser/net/ipfs_redirect_network_delegate_helper.h"

#include "browser/net/ipfs_request_support.h"
#include "browser/net/zelko_net_errors.h"
#include "net/base/net_errors.h"

namespace zelko {

int OnBeforeURLRequest_Ipfs(const HookContinuation& /*next*/,
                            std::shared_ptr<ZelkoRequestInfo> ctx) {
  const bool ipfs_scheme = ctx->request_url.SchemeIs("ipfs") || ctx->request_url.SchemeIs("ipns");
  const RequestContextSources& sources = *ctx->sources;
  // Without a profile (or its preferences) nothing may be served over IPFS.
  if (!ctx->browser_context || !sources.prefs) {
    if (ipfs_scheme) {
      ctx->blocked_by = BlockedBy::kOtherBlocked;
    }
    return net::OK;
  }
  const IpfsRequestSupport& ipfs = sources.ipfs ? *sources.ipfs : IpfsRequestSupport::Default();
  const bool main_frame = ctx->resource_type == 0;

  if (ipfs_scheme) {
    int refusal = net::OK;
    // The first match wins: a Tor window with IPFS disabled reports kErrIncognitoIpfsNotAllowed,
    // not kErrIpfsDisabled.
    if (sources.is_tor || sources.profile_kind != 0) {
      refusal = kErrIncognitoIpfsNotAllowed;
    } else if (ipfs.IsIpfsDisabled(sources.prefs)) {
      refusal = kErrIpfsDisabled;
    } else if (ipfs.IsIpfsResolveMethodAsk(sources.prefs)) {
      refusal = kErrIpfsResolveMethodNotSelected;
    }
    if (refusal != net::OK) {
      ctx->blocked_by = BlockedBy::kOtherBlocked;
      // Subresources end with the blocked-by-client error instead.
      return main_frame ? refusal : net::OK;
    }
  }

  GURL gateway_url;
  // Translation also fails for ordinary schemes; those requests pass on unchanged.
  if (!ipfs.TranslateIPFSURI(ctx->request_url, &gateway_url, ctx->ipfs_gateway_url,
                             /*use_subdomain=*/false)) {
    if (ipfs_scheme) {
      ctx->blocked_by = BlockedBy::kOtherBlocked;
    }
    return net::OK;
  }
  // A subresource needs its target and its initiator on the same kind of gateway.
  if (main_frame ||
      (ipfs.IsLocalGatewayURL(gateway_url) && ipfs.IsLocalGatewayURL(ctx->initiator_url)) ||
      (ipfs.IsDefaultGatewayURL(gateway_url, sources.prefs) &&
       ipfs.IsDefaultGatewayURL(ctx->initiator_url, sources.prefs))) {
    ctx->new_url_spec = gateway_url.spec();
  } else {
    ctx->blocked_by = BlockedBy::kOtherBlocked;
  }
  return net::OK;
}

}  // namespace zelko
