/*
 * Decides how much of the user's previous location a request gives away. Before the request, one
 * hook shortens the referrer of subresources and strips tracking parameters from the URL; it only
 * notes the results in the shared record. At the start of the transaction, a second hook marks
 * redirected navigations that crossed origins.
 */
#include "browser/net/zelko_referrals_network_delegate_helper.h"

#include "components/query_filter/query_filter.h"
#include "net/base/net_errors.h"
#include "url/origin.h"

namespace zelko {

std::optional<GURL> CappedReferrer(bool allow_referrers, bool shields_up,
                                   const GURL& referrer, const GURL& request_url) {
  if (allow_referrers || !shields_up || referrer.is_empty() || !referrer.is_valid()) {
    // No value means "leave the referrer", while the empty GURL returned further down means "send
    // none"; callers must keep the two apart.
    return std::nullopt;
  }
  const url::Origin referrer_origin = url::Origin::Create(referrer);
  if (referrer_origin.IsSameOriginWith(url::Origin::Create(request_url))) {
    return std::nullopt;
  }
  // Strict origin when cross-origin: no referrer from a secure page to an
  // insecure URL, else only the origin.
  if (referrer.SchemeIsCryptographic() && !request_url.SchemeIsCryptographic()) {
    return GURL();
  }
  if (referrer_origin.opaque()) {
    return GURL();
  }
  return referrer_origin.GetURL();
}

int OnBeforeURLRequest_ReferrerAndQueryFilter(const HookContinuation& /*next*/,
                                              std::shared_ptr<ZelkoRequestInfo> ctx) {
  // Types 0 and 1, navigations and frames in the unit tests, keep their referrer here.
  if (!ctx->tab_origin.SchemeIs("redoze-extension") && ctx->resource_type > 1) {
    if (std::optional<GURL> capped = CappedReferrer(ctx->allow_referrers, ctx->shields_up,
                                                    ctx->referrer, ctx->request_url)) {
      ctx->new_referrer = *capped;
    }
  }
  // Most queries hold no tracking parameter: finding that out is cheaper
  // than the same-site test, and the answer is the same.
  if (ctx->shields_up && ctx->request_url.has_query() &&
      query_filter::ApplyQueryFilter(ctx->request_url)) {
    if (std::optional<GURL> filtered = query_filter::MaybeApplyQueryFilter(
            ctx->initiator_url, ctx->redirect_source, ctx->request_url, ctx->method,
            ctx->internal_redirect)) {
      // The URL itself is not touched: the request handler writes this spec to the caller's new
      // URL once the chain is through.
      ctx->new_url_spec = filtered->spec();
    }
  }
  return net::OK;
}

int OnBeforeStartTransaction_CapReferrer(net::HttpRequestHeaders* /*headers*/,
                                         const HookContinuation& /*next*/,
                                         std::shared_ptr<ZelkoRequestInfo> ctx) {
  if (!ctx->allow_referrers && ctx->shields_up && ctx->redirect_source.is_valid() &&
      ctx->resource_type == 0 &&
      !url::Origin::Create(ctx->redirect_source)
           .IsSameOriginWith(url::Origin::Create(ctx->request_url))) {
    // The name serves as a mark in the set; the headers themselves are not changed.
    ctx->removed_headers.insert(kCapReferrerHeader);
  }
  return net::OK;
}

}  // namespace zelko
