/*
 * Runs the network hooks of a request, one chain for each of three stages, and reports the outcome
 * through the caller's completion callback. An entry point stores the callback under the request's
 * identifier, puts the stage and its output pointers into the shared record and starts the chain.
 * A hook that answers at once lets the loop go on; one that returns ERR_IO_PENDING suspends it
 * until the continuation it was given is run. The callback map also serves as the sign of life:
 * once a request's entry is erased, a late continuation finds nothing and stops. Everything runs
 * on one sequence.
 */
#include "browser/net/zelko_request_handler.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/task/single_thread_task_runner.h"
#include "base/feature_list.h"
#include "browser/net/talvex_ad_block_csp_network_delegate_helper.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "browser/net/decentralized_dns_network_delegate_helper.h"
#include "browser/net/global_privacy_control_network_delegate_helper.h"
#include "browser/net/ipfs_redirect_network_delegate_helper.h"
#include "browser/net/zelko_localhost_permission_network_delegate_helper.h"
#include "browser/net/zelko_network_features.h"
#include "browser/net/zelko_reduce_language_network_delegate_helper.h"
#include "browser/net/zelko_referrals_network_delegate_helper.h"
#include "browser/net/zelko_service_key_network_delegate_helper.h"
#include "browser/net/zelko_static_redirect_network_delegate_helper.h"
#include "net/base/net_errors.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/http/http_response_headers.h"
#include "url/origin.h"

namespace zelko {
namespace {

// Security headers a third party could use to recognise a visitor again.
constexpr const char* kTrackableSecurityHeaders[] = {
    "Strict-Transport-Security", "Expect-CT", "Public-Key-Pins",
    "Public-Key-Pins-Report-Only"};

// Requests for these schemes skip the first two stages; the response stage does not use this test.
bool IsInternalScheme(const GURL& url) {
  return url.SchemeIs("redoze-extension") || url.SchemeIs("redoze");
}

// Works on a copy of the response headers, and only for responses that are third-party to the tab.
void RemoveTrackableSecurityHeaders(
    const ZelkoRequestInfo& ctx,
    const net::HttpResponseHeaders* original_response_headers,
    scoped_refptr<net::HttpResponseHeaders>* override_response_headers) {
  if (ctx.tab_origin.is_empty() || !override_response_headers) {
    return;
  }
  // With private registries included, two customers of a shared hosting domain count as different
  // sites, while cdn.example.com under an example.com tab counts as the same one and keeps its
  // headers.
  if (net::registry_controlled_domains::SameDomainOrHost(
          ctx.request_url, url::Origin::Create(ctx.tab_origin),
          net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES)) {
    return;
  }
  // The original headers are const, so an override is made from them on demand. One that already
  // exists is edited in place, which keeps the changes made to it earlier.
  if (!*override_response_headers) {
    if (!original_response_headers) {
      return;
    }
    *override_response_headers = base::MakeRefCounted<net::HttpResponseHeaders>(
        original_response_headers->ToString());
  }
  for (const char* name : kTrackableSecurityHeaders) {
    (*override_response_headers)->RemoveHeader(name);
  }
}

}  // namespace

// Takes the task runner of the constructing thread, so that thread must already have one;
// completion callbacks are posted there later.
ZelkoRequestHandler::ZelkoRequestHandler()
    : ui_task_runner_(base::SingleThreadTaskRunner::GetCurrentDefault()) {}

ZelkoRequestHandler::~ZelkoRequestHandler() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// Appends to the chains, so a second call would register the hooks twice. Feature states are read
// here once: a hook left out now stays out for the life of the handler. As long as a chain is
// empty, its stage lets ordinary requests through with net::OK.
void ZelkoRequestHandler::BuildHookChains() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The product's hooks, in their running order.
  AppendBeforeURLRequestHook(base::BindRepeating(&OnBeforeURLRequest_ReferrerAndQueryFilter),
                             "ReferrerAndQueryFilter");
  AppendBeforeURLRequestHook(base::BindRepeating(&OnBeforeURLRequest_AdBlockPreCheck),
                             "AdBlockPreCheck");
  AppendBeforeURLRequestHook(base::BindRepeating(&OnBeforeURLRequest_StaticRedirect),
                             "StaticRedirect");
  AppendBeforeURLRequestHook(
      base::BindRepeating(&OnBeforeURLRequest_DecentralizedDnsPreRedirectWork),
      "DecentralizedDnsPreRedirectWork");
  if (base::FeatureList::IsEnabled(kZelkoLocalhostAccessPermission)) {
    AppendBeforeURLRequestHook(base::BindRepeating(&OnBeforeURLRequest_LocalhostAccess),
                               "LocalhostAccess");
  }
  if (base::FeatureList::IsEnabled(kIpfs)) {
    AppendBeforeURLRequestHook(base::BindRepeating(&OnBeforeURLRequest_Ipfs), "Ipfs");
  }

  AppendBeforeStartTransactionHook(base::BindRepeating(&OnBeforeStartTransaction_CapReferrer),
                                   "CapReferrer");
  if (base::FeatureList::IsEnabled(kZelkoGlobalPrivacyControl)) {
    AppendBeforeStartTransactionHook(
        base::BindRepeating(&OnBeforeStartTransaction_GlobalPrivacyControl),
        "GlobalPrivacyControl");
  }
  AppendBeforeStartTransactionHook(base::BindRepeating(&OnBeforeStartTransaction_ServicesKey),
                                   "ServicesKey");
  // The hook tests this feature again itself; leaving it out here saves the call for each request.
  if (base::FeatureList::IsEnabled(kZelkoReduceLanguage)) {
    AppendBeforeStartTransactionHook(
        base::BindRepeating(&OnBeforeStartTransaction_ReduceLanguage), "ReduceLanguage");
  }

  if (base::FeatureList::IsEnabled(kZelkoAdblockCspRules)) {
    AppendHeadersReceivedHook(base::BindRepeating(&OnHeadersReceived_AdBlockCspWork),
                              "AdBlockCspWork");
  }
}

// The three append methods push the hook and its name together, so a name has the same position as
// its hook.
void ZelkoRequestHandler::AppendBeforeURLRequestHook(OnBeforeURLRequestHook hook,
                                                     std::string name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  before_url_request_hooks_.push_back(std::move(hook));
  hook_names_[static_cast<size_t>(RequestStage::kBeforeURLRequest)].push_back(std::move(name));
}

void ZelkoRequestHandler::AppendBeforeStartTransactionHook(OnBeforeStartTransactionHook hook,
                                                           std::string name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  before_start_transaction_hooks_.push_back(std::move(hook));
  hook_names_[static_cast<size_t>(RequestStage::kBeforeStartTransaction)].push_back(
      std::move(name));
}

void ZelkoRequestHandler::AppendHeadersReceivedHook(OnHeadersReceivedHook hook,
                                                    std::string name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  headers_received_hooks_.push_back(std::move(hook));
  hook_names_[static_cast<size_t>(RequestStage::kHeadersReceived)].push_back(std::move(name));
}

const std::vector<std::string>& ZelkoRequestHandler::HookNamesForTesting(
    RequestStage stage) const {
  // The method returns a reference, so the empty list for a stage outside the table must outlive
  // the call.
  static const std::vector<std::string>* const kNone = new std::vector<std::string>();
  const size_t index = static_cast<size_t>(stage);
  return index < std::size(hook_names_) ? hook_names_[index] : *kNone;
}

// net::OK means that the stage is finished and the callback will not be run. ERR_IO_PENDING means
// that the result comes through the callback, even when the hooks all answered at once.
int ZelkoRequestHandler::OnBeforeURLRequest(std::shared_ptr<ZelkoRequestInfo> ctx,
                                            net::CompletionOnceCallback callback,
                                            GURL* new_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (before_url_request_hooks_.empty() || IsInternalScheme(ctx->request_url)) {
    return net::OK;
  }
  // Only the pointer is kept, so the caller's GURL must live until the callback runs or the
  // request is reported destroyed.
  ctx->new_url = new_url;
  ctx->stage = RequestStage::kBeforeURLRequest;
  // Must come before RunNextHook, which gives up when it finds no entry. A later stage of the same
  // request reuses the slot that the earlier one left null.
  callbacks_[ctx->request_identifier] = std::move(callback);
  // The chain starts at the record's next_callback_index, and nothing here resets it, so the
  // record must arrive with it at 0.
  RunNextHook(std::move(ctx));
  return net::ERR_IO_PENDING;
}

int ZelkoRequestHandler::OnBeforeStartTransaction(
    std::shared_ptr<ZelkoRequestInfo> ctx, net::CompletionOnceCallback callback,
    net::HttpRequestHeaders* headers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (before_start_transaction_hooks_.empty() || IsInternalScheme(ctx->request_url)) {
    return net::OK;
  }
  ctx->stage = RequestStage::kBeforeStartTransaction;
  ctx->headers = headers;
  callbacks_[ctx->request_identifier] = std::move(callback);
  RunNextHook(std::move(ctx));
  return net::ERR_IO_PENDING;
}

int ZelkoRequestHandler::OnHeadersReceived(
    std::shared_ptr<ZelkoRequestInfo> ctx, net::CompletionOnceCallback callback,
    const net::HttpResponseHeaders* original_response_headers,
    scoped_refptr<net::HttpResponseHeaders>* override_response_headers,
    GURL* allowed_unsafe_redirect_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Comes before the early return, so third-party responses lose these headers even when no hook
  // is registered.
  RemoveTrackableSecurityHeaders(*ctx, original_response_headers,
                                 override_response_headers);
  // With no hooks registered, a "redoze" request still goes through the runner and gets its
  // net::OK through the callback.
  if (headers_received_hooks_.empty() && !ctx->request_url.SchemeIs("redoze")) {
    return net::OK;
  }
  ctx->stage = RequestStage::kHeadersReceived;
  ctx->network_response_headers = original_response_headers;
  ctx->override_response_headers = override_response_headers;
  ctx->allowed_unsafe_redirect_url = allowed_unsafe_redirect_url;
  callbacks_[ctx->request_identifier] = std::move(callback);
  RunNextHook(std::move(ctx));
  return net::ERR_IO_PENDING;
}

void ZelkoRequestHandler::OnURLRequestDestroyed(std::shared_ptr<ZelkoRequestInfo> ctx) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Drops the callback without running it. A hook that still holds a continuation may run it
  // later, and RunNextHook then finds no entry.
  callbacks_.erase(ctx->request_identifier);
}

bool ZelkoRequestHandler::IsRequestPendingForTesting(uint64_t request_identifier) const {
  return IsRequestPending(request_identifier);
}

bool ZelkoRequestHandler::IsRequestPending(uint64_t request_identifier) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = callbacks_.find(request_identifier);
  // A finished stage leaves its entry in the map with a null callback, so finding the key is not
  // enough.
  return it != callbacks_.end() && !it->second.is_null();
}

size_t ZelkoRequestHandler::ChainLength(RequestStage stage) const {
  switch (stage) {
    case RequestStage::kBeforeURLRequest:
      return before_url_request_hooks_.size();
    case RequestStage::kBeforeStartTransaction:
      return before_start_transaction_hooks_.size();
    case RequestStage::kHeadersReceived:
      return headers_received_hooks_.size();
    case RequestStage::kNoStage:
      break;
  }
  // A record without a stage has an empty chain, so the runner goes straight to completion with
  // net::OK.
  return 0;
}

// Passes the arguments that the stage's hooks take, out of the record. The index is not checked
// here; the caller keeps it below ChainLength.
int ZelkoRequestHandler::RunHook(size_t index, const HookContinuation& next,
                                 const std::shared_ptr<ZelkoRequestInfo>& ctx) {
  switch (ctx->stage) {
    case RequestStage::kBeforeURLRequest:
      return before_url_request_hooks_[index].Run(next, ctx);
    case RequestStage::kBeforeStartTransaction:
      return before_start_transaction_hooks_[index].Run(ctx->headers, next, ctx);
    case RequestStage::kHeadersReceived:
      return headers_received_hooks_[index].Run(
          ctx->network_response_headers, ctx->override_response_headers,
          ctx->allowed_unsafe_redirect_url, next, ctx);
    case RequestStage::kNoStage:
      break;
  }
  return net::OK;
}

// Both the start of a chain and the point where a suspended one resumes. It keeps its position in
// the record and not in a local variable, so each entry carries on where the last one stopped.
void ZelkoRequestHandler::RunNextHook(std::shared_ptr<ZelkoRequestInfo> ctx) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto pending = callbacks_.find(ctx->request_identifier);
  if (pending == callbacks_.end()) {
    return;  // The request is gone.
  }
  // A continuation has no result argument, so a hook that fails after suspending leaves its error
  // in the record, and it ends the chain here.
  if (ctx->pending_error) {
    RunCallbackForRequestIdentifier(ctx->request_identifier, *ctx->pending_error);
    return;
  }

  const size_t length = ChainLength(ctx->stage);
  // One continuation serves every hook of this run: each resumes the same
  // chain, and the record's index says where.
  HookContinuation next;
  while (ctx->next_callback_index < length) {
    // Advanced before the hook runs: if hook 2 suspends, the record already says 3, and resuming
    // does not run hook 2 again.
    const size_t index = ctx->next_callback_index++;
    // Bound at the first hook of this run, so a resume with nothing left to do skips the cost. It
    // shares ownership of the record, but holds the handler weakly: once the handler is destroyed,
    // running it does nothing.
    if (!next) {
      next = base::BindRepeating(&ZelkoRequestHandler::RunNextHook, weak_factory_.GetWeakPtr(),
                                 ctx);
    }
    const int result = RunHook(index, next, ctx);
    if (result == net::ERR_IO_PENDING) {
      // The local continuation ends here, so a suspending hook must have kept its own copy to
      // resume the chain.
      return;
    }
    // The first error wins: later hooks do not run, and a URL rewrite noted so far is not applied.
    if (result != net::OK) {
      RunCallbackForRequestIdentifier(ctx->request_identifier, result);
      return;
    }
  }

  int result = net::OK;
  if (ctx->stage == RequestStage::kBeforeURLRequest) {
    // Applied after the last hook, so when several hooks set new_url_spec, the last one counts. A
    // spec equal to the request's own is skipped, as it would send the request to itself. The
    // pending check guards the raw pointer, since a hook may have led to the request's
    // destruction.
    if (!ctx->new_url_spec.empty() && ctx->new_url_spec != ctx->request_url.spec() &&
        ctx->new_url && IsRequestPending(ctx->request_identifier)) {
      *ctx->new_url = GURL(ctx->new_url_spec);
    }
    // An ad-blocked request that has mock data is not failed, so that the data can stand in for
    // the response. kOtherBlocked fails regardless.
    if (ctx->blocked_by == BlockedBy::kOtherBlocked ||
        (ctx->blocked_by == BlockedBy::kAdBlocked && ctx->mock_data_url.empty())) {
      result = net::ERR_BLOCKED_BY_CLIENT;
    }
  }
  RunCallbackForRequestIdentifier(ctx->request_identifier, result);
}

void ZelkoRequestHandler::RunCallbackForRequestIdentifier(uint64_t request_identifier,
                                                          int result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = callbacks_.find(request_identifier);
  if (it == callbacks_.end() || it->second.is_null()) {
    return;
  }
  net::CompletionOnceCallback callback = std::move(it->second);
  // Cleared explicitly so that a second completion of the same stage finds a null callback and
  // returns above.
  it->second = net::CompletionOnceCallback();
  // Posted and not run directly, because the chain can finish inside the entry point: the caller
  // must see ERR_IO_PENDING before its callback runs.
  ui_task_runner_->PostTask(FROM_HERE, base::BindOnce(std::move(callback), result));
}

}  // namespace zelko
