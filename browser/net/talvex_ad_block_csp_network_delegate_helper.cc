/*
 * Merges a document's own content security policy with directives from the filter lists, in three
 * stages. The hook takes the policy off a replacement header set, CollectCspDirectives computes
 * the merged text on the ad-block service's task runner, and ApplyCspDirectives adds it back and
 * resumes the chain. The request record and the replacement headers are shared across these stages
 * by reference counting.
 */
#include "browser/net/talvex_ad_block_csp_network_delegate_helper.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"

namespace zelko {

BASE_FEATURE(kZelkoAdblockCspRules, "ZelkoAdblockCspRules", base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

constexpr char kCspHeader[] = "Content-Security-Policy";

void ApplyCspDirectives(const HookContinuation& next, std::shared_ptr<ZelkoRequestInfo> ctx,
                        scoped_refptr<net::HttpResponseHeaders> headers,
                        std::optional<std::string> directives) {
  if (directives) {
    // The engine's texts come from filter lists: a value that could break
    // the header block is refused by AddHeader and simply not added.
    (void)headers->AddHeader(kCspHeader, *directives);
  }
  // Runs with or without directives: the hook has returned ERR_IO_PENDING, so the response waits
  // for this call.
  next.Run();
}

}  // namespace

std::optional<std::string> CollectCspDirectives(
    talvex_shields::AdBlockService::RequestChecker checker, std::shared_ptr<ZelkoRequestInfo> ctx,
    std::optional<std::string> page_directives) {
  // Without a usable initiator, as in a navigation typed by the user, the document's own host
  // serves as the tab host.
  const std::string tab_host =
      ctx->initiator_url.is_valid() && !ctx->initiator_url.host_piece().empty()
          ? ctx->initiator_url.host()
          : ctx->request_url.host();
  std::optional<std::string> directives = checker.GetCspDirectives(
      {.url = ctx->request_url,
       .resource_type = static_cast<content::ResourceType>(ctx->resource_type),
       .tab_host = tab_host});
  talvex_shields::MergeCspDirectives(std::move(page_directives), &directives);
  return directives;
}

int OnHeadersReceived_AdBlockCspWork(
    const net::HttpResponseHeaders* original_response_headers,
    scoped_refptr<net::HttpResponseHeaders>* override_response_headers,
    GURL* /*allowed_unsafe_redirect_url*/, const HookContinuation& next,
    std::shared_ptr<ZelkoRequestInfo> ctx) {
  // Types 0 and 1 are main frames and subframes.
  if (!original_response_headers || !ctx->shields_up || ctx->allow_ads ||
      (ctx->resource_type != 0 && ctx->resource_type != 1) || !override_response_headers) {
    return net::OK;
  }
  AdBlockHookDelegate* delegate = ctx->sources->ad_block;
  talvex_shields::AdBlockService* service = delegate ? delegate->GetAdBlockService() : nullptr;
  if (!service) {
    return net::OK;
  }
  // A replacement made by an earlier step is reused, so its changes survive; the original headers
  // are const and stay as received.
  if (!*override_response_headers) {
    *override_response_headers = base::MakeRefCounted<net::HttpResponseHeaders>(
        original_response_headers->ToString());
  }
  scoped_refptr<net::HttpResponseHeaders> headers = *override_response_headers;
  // Read before removal, and joined into one value if the page sent several such headers.
  std::optional<std::string> page_directives = headers->GetNormalizedHeader(kCspHeader);
  headers->RemoveHeader(kCspHeader);
  // Binds the checker rather than the service, which may be destroyed while the task is queued.
  // The headers object is the one the caller's override points to, so the later addition shows up
  // there.
  service->task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&CollectCspDirectives, service->request_checker(), ctx,
                     std::move(page_directives)),
      base::BindOnce(&ApplyCspDirectives, next, ctx, std::move(headers)));
  return net::ERR_IO_PENDING;
}

}  // namespace zelko
