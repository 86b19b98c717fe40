/*
 * Puts the request handler's hook chains around the loads of a wrapped factory. For each load an
 * InProgressRequest stands between caller and network, as loader to the one and client to the
 * other. It moves from Restart through ContinueToBeforeSendHeaders and ContinueToStartRequest to
 * the network, and the response passes the headers-received chain before the client hears it.
 * Redirects handled here go back to Restart, so their targets run the chains too. The client may
 * destroy the request during a call, so code that goes on afterwards first checks a weak pointer.
 */
#include "browser/net/zelko_proxying_url_loader_factory.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/memory/weak_ptr.h"
#include "base/metrics/histogram_functions.h"
#include "base/time/time.h"
#include "base/feature_list.h"
#include "browser/net/zelko_network_features.h"
#include "browser/net/zelko_proxy_registry.h"
#include "browser/net/zelko_referrals_network_delegate_helper.h"
#include "browser/net/zelko_request_handler.h"
#include "components/talvex_shields/browser/adblock_stub_response.h"
#include "net/base/net_errors.h"
#include "net/http/http_request_headers.h"
#include "net/http/http_response_headers.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "url/origin.h"

namespace zelko {

// One load, from the caller's request to a single completion. The caller owns it, and it holds a
// reference that keeps the factory alive. `request_` always describes the current hop: redirects
// rewrite it, while the request number stays the same for the whole load.
class ZelkoProxyingURLLoaderFactory::InProgressRequest : public network::URLLoader,
                                                         public network::URLLoaderClient {
 public:
  // The request is copied because redirects change it. The caller's redirect mode is remembered
  // separately, since the network may be given another one. `client` is a plain pointer and must
  // outlive this object.
  InProgressRequest(scoped_refptr<ZelkoProxyingURLLoaderFactory> factory,
                    uint64_t request_id, const network::ResourceRequest& request,
                    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
                    network::URLLoaderClient* client)
      : factory_(std::move(factory)),
        request_id_(request_id),
        request_(request),
        caller_follows_redirects_(request.redirect_mode == network::mojom::RedirectMode::kFollow),
        traffic_annotation_(traffic_annotation),
        client_(client) {}

  ~InProgressRequest() override {
    // Without a context, the load was dropped before its start task ran and the handler has never
    // heard of it.
    if (ctx_) {
      factory_->handler_->OnURLRequestDestroyed(ctx_);
    }
  }

  void Start() { Restart(); }
  base::WeakPtr<InProgressRequest> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // Begins a hop: the first one, or the target of a redirect followed here. The clock restarts
  // too, so the time reported at the end covers the last hop only.
  void Restart() {
    start_time_ = base::TimeTicks::Now();
    // Must be cleared: a target left from the previous hop would be taken for a new redirect in
    // ContinueToBeforeSendHeaders.
    redirect_url_ = GURL();
    ctx_ = ZelkoRequestInfo::FromRequest(request_, factory_->frame_tree_node_id_, request_id_,
                                         factory_->browser_context_, ctx_, factory_->sources_);
    // The chain may answer later, when the caller has already dropped this load; the weak pointer
    // then turns the callback into a no-op.
    const int result = factory_->handler_->OnBeforeURLRequest(
        ctx_,
        base::BindOnce(&InProgressRequest::ContinueToBeforeSendHeaders,
                       weak_factory_.GetWeakPtr()),
        &redirect_url_);
    if (result == net::OK) {
      ContinueToBeforeSendHeaders(net::OK);
    }
  }

  // network::URLLoader:
  void PauseReadingBodyFromNet() override {
    // There is no network loader before ContinueToStartRequest, nor between the hops of a
    // redirect.
    if (network_loader_) {
      network_loader_->PauseReadingBodyFromNet();
    }
  }
  void ResumeReadingBodyFromNet() override {
    if (network_loader_) {
      network_loader_->ResumeReadingBodyFromNet();
    }
  }

  // network::URLLoaderClient, from the network loader:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         network::mojom::URLResponseHeadPtr head) override {
    // Only reached when the caller follows redirects itself: the
    // redirect's headers pass the headers-received chain first.
    current_response_ = std::move(head);
    ctx_->internal_redirect = false;
    // Kept in a member because the chain may answer after this call has returned.
    network_redirect_ = redirect_info;
    RunHeadersReceivedChain(&InProgressRequest::ContinueToNetworkRedirect);
  }

  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    current_response_ = std::move(head);
    ctx_->internal_redirect = false;
    RunHeadersReceivedChain(&InProgressRequest::ContinueToResponseStarted);
  }

  void OnReceiveData(std::string_view data) override {
    // The client must hear of the response before its body. While the headers chain is still
    // deciding, chunks are copied, as the view need not outlive this call, and
    // ContinueToResponseStarted hands them on.
    if (headers_chain_pending_) {
      held_data_.emplace_back(data);
      return;
    }
    client_->OnReceiveData(data);
  }

  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    // Held for the same reason as the data. It comes back through this method once the response
    // and the held chunks are delivered.
    if (headers_chain_pending_) {
      held_completion_ = status;
      return;
    }
    if (following_network_redirect_) {
      return;  // The load of the redirect's target reports instead.
    }
    const int64_t elapsed = (base::TimeTicks::Now() - start_time_).InMilliseconds();
    // The time is capped at the largest 32-bit count of milliseconds, a little under 25 days.
    base::UmaHistogramTimes(
        "Zelko.ProxyingURLLoader.TotalRequestTime",
        base::Milliseconds(std::min<int64_t>(elapsed, std::numeric_limits<int32_t>::max())));
    // Failures take the error path, which may also mark the status so that the page collapses the
    // element.
    if (status.error_code != net::OK) {
      OnRequestError(status);
      return;
    }
    Finish(status);
  }

 private:
  // Acts on what the before-URL-request chain decided, in a fixed order: error, redirect,
  // referrer, block. A redirect therefore wins over a block, and its target goes through the chain
  // again.
  void ContinueToBeforeSendHeaders(int result) {
    if (result != net::OK) {
      OnRequestError(result);
      return;
    }
    if (!redirect_url_.is_empty()) {
      HandleBeforeRequestRedirect();
      return;
    }
    if (ctx_->new_referrer) {
      request_.referrer = *ctx_->new_referrer;
    }
    switch (ctx_->blocked_by) {
      case BlockedBy::kNotBlocked:
        break;
      case BlockedBy::kAdBlocked:
        // With stub data a blocked request looks like a successful load to the page. Without it
        // the case falls through and fails like other blocks.
        if (!ctx_->mock_data_url.empty()) {
          SendStubResponse();
          return;
        }
        [[fallthrough]];
      case BlockedBy::kOtherBlocked:
        OnRequestError(net::ERR_BLOCKED_BY_CLIENT);
        return;
    }
    // Other schemes skip the header chains and go straight to the target factory.
    if (!request_.url.SchemeIsHTTPOrHTTPS()) {
      ContinueToStartRequest(net::OK);
      return;
    }
    // The context is built anew because the referrer may have changed just above.
    ctx_ = ZelkoRequestInfo::FromRequest(request_, factory_->frame_tree_node_id_, request_id_,
                                         factory_->browser_context_, ctx_, factory_->sources_);
    // The chain edits the headers of `request_` in place, so its changes also stay for later hops.
    // On ERR_IO_PENDING the callback continues the load.
    const int start_result = factory_->handler_->OnBeforeStartTransaction(
        ctx_,
        base::BindOnce(&InProgressRequest::ContinueToStartRequest, weak_factory_.GetWeakPtr()),
        &request_.headers);
    if (start_result == net::ERR_BLOCKED_BY_CLIENT) {
      OnRequestError(start_result);
    } else if (start_result != net::ERR_IO_PENDING) {
      ContinueToStartRequest(net::OK);
    }
  }

  void ContinueToStartRequest(int result) {
    if (result != net::OK) {
      OnRequestError(result);
      return;
    }
    // Removals and the redirect mode change only this copy. `request_` keeps its own values as the
    // basis for a later redirect.
    network::ResourceRequest network_request = request_;
    ApplyRemovedHeaders(network_request);
    if (caller_follows_redirects_) {
      // Redirects come back to us so that each target runs the chains.
      network_request.redirect_mode = network::mojom::RedirectMode::kManual;
    }
    // This object is the client of the loader it owns, so the loader cannot outlive its client.
    network_loader_ = factory_->target_factory_->CreateLoaderAndStart(
        network_request, traffic_annotation_, this);
  }

  // The headers the chains named as removed leave the request. The
  // referrer-capping name is no header but a request: the referrer is cut
  // to its origin.
  void ApplyRemovedHeaders(network::ResourceRequest& network_request) const {
    if (!ctx_) {
      return;
    }
    for (const std::string& name : ctx_->removed_headers) {
      if (name == kCapReferrerHeader) {
        if (network_request.referrer.is_valid()) {
          network_request.referrer = network_request.referrer.DeprecatedGetOriginAsURL();
        }
        if (std::optional<std::string> sent = network_request.headers.GetHeader("Referer")) {
          const GURL referer(*sent);
          if (referer.is_valid()) {
            network_request.headers.SetHeader("Referer",
                                              referer.DeprecatedGetOriginAsURL().spec());
          } else {
            // A value that does not parse has no origin to cut to, so the header is dropped.
            network_request.headers.RemoveHeader("Referer");
          }
        }
        continue;
      }
      network_request.headers.RemoveHeader(name);
    }
  }

  // Both kinds of response headers: the chain may replace them or ask for
  // a redirect; `next` continues with its result.
  void RunHeadersReceivedChain(void (InProgressRequest::*next)(int)) {
    // Cleared so that replacement headers from an earlier hop cannot be applied to this response.
    override_headers_ = nullptr;
    redirect_url_ = GURL();
    // Set before the chain runs, because data or the completion may arrive while a hook is still
    // deciding. Both continuations clear it first thing.
    headers_chain_pending_ = true;
    if (!request_.url.SchemeIsHTTPOrHTTPS()) {
      (this->*next)(net::OK);
      return;
    }
    ctx_ = ZelkoRequestInfo::FromRequest(request_, factory_->frame_tree_node_id_, request_id_,
                                         factory_->browser_context_, ctx_, factory_->sources_);
    // The chain gets a plain pointer to the response's headers. The response stays in its member
    // until the continuation, which keeps them alive while a hook answers later.
    const int result = factory_->handler_->OnHeadersReceived(
        ctx_, base::BindOnce(next, weak_factory_.GetWeakPtr()), current_response_->headers.get(),
        &override_headers_, &redirect_url_);
    if (result == net::ERR_BLOCKED_BY_CLIENT) {
      OnRequestError(result);
    } else if (result != net::ERR_IO_PENDING) {
      (this->*next)(net::OK);
    }
  }

  // A network redirect the caller follows itself, after the chain: the
  // caller hears of it with the network's headers (replacements a hook
  // chose are not applied to a redirect).
  void ContinueToNetworkRedirect(int result) {
    headers_chain_pending_ = false;
    if (result != net::OK) {
      OnRequestError(result);
      return;
    }
    // A local copy, so the client never holds a reference into a member that its own call may
    // destroy.
    const net::RedirectInfo info = *network_redirect_;
    network_redirect_.reset();
    // Read before UpdateRequestForRedirect replaces the URL with the target.
    ctx_->redirect_source = request_.url;
    auto weak = weak_factory_.GetWeakPtr();
    client_->OnReceiveRedirect(info, std::move(current_response_));
    if (!weak) {
      return;
    }
    // There is no Restart here, as the same network loader goes on. Updating `request_` lets the
    // next headers chain see the URL that is really being loaded.
    UpdateRequestForRedirect(info);
  }

  // A redirect of `request_` to `location` with `status_code`, carrying
  // its site for cookies and referrer as the redirect changes them.
  net::RedirectInfo ComputeRedirectInfo(int status_code, std::string_view location,
                                        std::optional<std::string> referrer_policy_header) const {
    return net::RedirectInfo::ComputeRedirectInfo(
        request_.method, request_.url, request_.site_for_cookies,
        request_.update_first_party_url_on_redirect
            ? net::RedirectInfo::FirstPartyURLPolicy::UPDATE_URL_ON_REDIRECT
            : net::RedirectInfo::FirstPartyURLPolicy::NEVER_CHANGE_URL,
        request_.referrer_policy, request_.referrer, status_code, location,
        std::move(referrer_policy_header));
  }

  // The request as it goes on after a redirect.
  void UpdateRequestForRedirect(const net::RedirectInfo& info) {
    // Callers must have read the old URL by now, both for the redirect source and for the origin
    // comparison of a hook's redirect.
    request_.url = info.new_url;
    if (request_.method != info.new_method) {
      request_.method = info.new_method;
    }
    // A POST answered with 303 goes on as GET and must lose its body; after a 307 the method stays
    // POST and the body is kept.
    if (request_.method == "GET") {
      request_.request_body = nullptr;
    }
    request_.site_for_cookies = info.new_site_for_cookies;
    request_.referrer = info.new_referrer;
    request_.referrer_policy = info.new_referrer_policy;
    // The isolation info has to follow the redirect to the new origin, or the target would load
    // under that of the old one.
    if (request_.trusted_params) {
      request_.trusted_params->isolation_info =
          request_.trusted_params->isolation_info.CreateForRedirect(
              url::Origin::Create(info.new_url));
    }
  }

  // The before-URL-request chain chose another URL: a redirect of our own.
  void HandleBeforeRequestRedirect() {
    network_loader_.reset();
    auto head = std::make_unique<network::mojom::URLResponseHead>();
    // The client is shown an ordinary redirect although nothing came from the network. Status 307
    // keeps method and body, so a redirected POST stays a POST.
    head->headers = base::MakeRefCounted<net::HttpResponseHeaders>(
        "HTTP/1.1 307 Internal Redirect\r\nLocation: " + redirect_url_.spec() +
        "\r\nNon-Authoritative-Reason: WebRequest API\r\n\r\n");
    head->encoded_data_length = 0;
    net::RedirectInfo info = ComputeRedirectInfo(307, redirect_url_.spec(), std::nullopt);
    // The initiator becomes opaque when the redirect leaves the current origin and the initiator
    // was foreign to it already. A page on a.test loading b.test, redirected to c.test, loses its
    // origin; a page on a.test loading a.test, redirected to c.test, keeps it.
    if (request_.request_initiator &&
        !url::Origin::Create(redirect_url_).IsSameOriginWith(url::Origin::Create(request_.url)) &&
        !request_.request_initiator->IsSameOriginWith(url::Origin::Create(request_.url))) {
      request_.request_initiator = url::Origin();
    }
    // Has to be set before FollowRedirect, which then leaves the redirect source empty.
    ctx_->internal_redirect = true;
    FollowRedirect(info, std::move(head));
  }

  void ContinueToResponseStarted(int result) {
    headers_chain_pending_ = false;
    if (result != net::OK) {
      OnRequestError(result);
      return;
    }
    std::string ignored;
    // Asked before the replacement headers go in, since afterwards a hook's redirect could not be
    // told from the network's. If the network sent 200 and a hook put 302 in its place, the
    // redirect counts as internal.
    const bool network_redirect =
        current_response_->headers && current_response_->headers->IsRedirect(&ignored);
    if (override_headers_) {
      current_response_->headers = override_headers_;
    }
    std::string location;
    // A caller that handles redirects itself receives even a redirect status as a plain response.
    if (caller_follows_redirects_ && current_response_->headers &&
        current_response_->headers->IsRedirect(&location)) {
      net::RedirectInfo info =
          ComputeRedirectInfo(current_response_->headers->response_code(), location,
                              current_response_->headers->GetNormalizedHeader("Referrer-Policy"));
      if (!info.new_url.is_valid()) {
        OnRequestError(net::ERR_INVALID_REDIRECT);
        return;
      }
      ctx_->internal_redirect = !network_redirect;
      following_network_redirect_ = true;
      // The rest of the redirect response is of no use: its loader goes, and body chunks and
      // completion held so far are discarded, so they cannot mix with the target's.
      network_loader_.reset();
      held_data_.clear();
      held_completion_.reset();
      FollowRedirect(info, std::move(current_response_));
      return;
    }
    // The client may end the load (and this request) when it hears the
    // response.
    auto weak = weak_factory_.GetWeakPtr();
    client_->OnReceiveResponse(std::move(current_response_));
    if (!weak) {
      return;
    }
    // Moved to locals, because the client may destroy this object between two chunks.
    std::vector<std::string> data = std::move(held_data_);
    std::optional<network::URLLoaderCompletionStatus> completion = held_completion_;
    held_completion_.reset();
    for (const std::string& chunk : data) {
      client_->OnReceiveData(chunk);
      if (!weak) {
        return;
      }
    }
    if (completion) {
      // Passes now that the pending flag is down, and ends the load after its last chunk.
      OnComplete(*completion);
    }
  }

  // Hands a redirect to the client and loads its target through the chains.
  void FollowRedirect(const net::RedirectInfo& info, network::mojom::URLResponseHeadPtr head) {
    // The count runs over the whole load and includes redirects chosen by hooks, so two hooks that
    // send a request back and forth end in an error. With a limit of n, the nth redirect is still
    // followed and the next one fails.
    if (++redirects_ > kMaxRedirects) {
      OnRequestError(net::ERR_TOO_MANY_REDIRECTS);
      return;
    }
    // Taken while `request_` still names the redirecting URL.
    ctx_->redirect_source = ctx_->internal_redirect ? GURL() : request_.url;
    auto weak = weak_factory_.GetWeakPtr();
    client_->OnReceiveRedirect(info, std::move(head));
    if (!weak) {
      return;  // The client cancelled the load.
    }
    UpdateRequestForRedirect(info);
    following_network_redirect_ = false;
    // The target starts at the first chain again, so a redirect to a blocked URL is caught as
    // well.
    Restart();
  }

  // Plays a whole load to the client without the network: response, body, completion. All lengths
  // are the size of the built body.
  void SendStubResponse() {
    auto head = std::make_unique<network::mojom::URLResponseHead>();
    std::string body;
    talvex_shields::BuildStubResponse(ctx_->mock_data_url, request_, head, body);
    head->content_length = static_cast<int64_t>(body.size());
    auto weak = weak_factory_.GetWeakPtr();
    client_->OnReceiveResponse(std::move(head));
    if (!weak) {
      return;
    }
    client_->OnReceiveData(body);
    if (!weak) {
      return;
    }
    network::URLLoaderCompletionStatus status;
    status.error_code = net::OK;
    status.completion_time = base::TimeTicks::Now();
    status.encoded_data_length = static_cast<int64_t>(body.size());
    status.encoded_body_length = static_cast<int64_t>(body.size());
    status.decoded_body_length = static_cast<int64_t>(body.size());
    // Goes through OnComplete rather than Finish, so stubbed loads are counted in the time
    // histogram too.
    OnComplete(status);
  }

  void OnRequestError(int error) {
    network::URLLoaderCompletionStatus status;
    status.error_code = error;
    status.completion_time = base::TimeTicks::Now();
    OnRequestError(status);
  }

  void OnRequestError(const network::URLLoaderCompletionStatus& status) {
    // Dropped first, so that the network loader reports nothing more for a load that has failed.
    network_loader_.reset();
    network::URLLoaderCompletionStatus reported = status;
    // Only what the ad-block hook blocked leaves a gap the page may close.
    if (ctx_ && ctx_->blocked_by == BlockedBy::kAdBlocked &&
        base::FeatureList::IsEnabled(kZelkoAdblockCollapseBlockedElements)) {
      reported.should_collapse_initiator = true;
    }
    Finish(reported);
  }

  // The client hears of the end once; it may destroy us from inside.
  void Finish(const network::URLLoaderCompletionStatus& status) {
    // Several paths can end a load, and the client must not get a second completion.
    if (finished_) {
      return;
    }
    finished_ = true;
    network_loader_.reset();
    // Has to stay the last statement, as no member may be touched once the client has been told.
    client_->OnComplete(status);
  }

  scoped_refptr<ZelkoProxyingURLLoaderFactory> factory_;
  const uint64_t request_id_;
  network::ResourceRequest request_;
  const bool caller_follows_redirects_;
  const net::MutableNetworkTrafficAnnotationTag traffic_annotation_;
  network::URLLoaderClient* const client_;
  // Null until Restart first runs; replaced before each chain, with the previous context passed
  // in.
  std::shared_ptr<ZelkoRequestInfo> ctx_;
  base::TimeTicks start_time_;
  GURL redirect_url_;
  std::unique_ptr<network::URLLoader> network_loader_;
  network::mojom::URLResponseHeadPtr current_response_;
  scoped_refptr<net::HttpResponseHeaders> override_headers_;
  // A network redirect waiting for its headers-received chain.
  std::optional<net::RedirectInfo> network_redirect_;
  // True from the arrival of response headers until their chain has answered; data and completion
  // are held meanwhile.
  bool headers_chain_pending_ = false;
  bool following_network_redirect_ = false;
  bool finished_ = false;
  int redirects_ = 0;
  std::vector<std::string> held_data_;
  std::optional<network::URLLoaderCompletionStatus> held_completion_;
  // Last member, so it is destroyed first and pending callbacks are cut off before the other
  // members go.
  base::WeakPtrFactory<InProgressRequest> weak_factory_{this};
};

// Handler and browser context are plain pointers. The handler belongs to the context's registry,
// so the factory must not be used after the context is gone.
ZelkoProxyingURLLoaderFactory::ZelkoProxyingURLLoaderFactory(
    ZelkoRequestHandler* handler, content::BrowserContext* browser_context,
    int frame_tree_node_id, scoped_refptr<network::SharedURLLoaderFactory> target_factory,
    scoped_refptr<RequestNumberCounter> request_id_generator, RequestContextSources sources)
    : handler_(handler),
      browser_context_(browser_context),
      frame_tree_node_id_(frame_tree_node_id),
      target_factory_(std::move(target_factory)),
      request_id_generator_(std::move(request_id_generator)),
      sources_(std::move(sources)) {}

ZelkoProxyingURLLoaderFactory::~ZelkoProxyingURLLoaderFactory() = default;

std::unique_ptr<network::URLLoader> ZelkoProxyingURLLoaderFactory::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    network::URLLoaderClient* client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The number is drawn here and not at the start, so numbers follow the order in which loads were
  // created.
  auto loader = std::make_unique<InProgressRequest>(
      scoped_refptr<ZelkoProxyingURLLoaderFactory>(this), request_id_generator_->Next(),
      request, traffic_annotation, client);
  // Started from a task: the client hears nothing before it holds the loader.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&InProgressRequest::Start, loader->AsWeakPtr()));
  return loader;
}

// static
void ZelkoProxyingURLLoaderFactory::AttachProxyingURLLoaderFactory(
    content::BrowserContext* browser_context, int render_process_id, int frame_tree_node_id,
    network::URLLoaderFactoryBuilder& factory_builder,
    scoped_refptr<base::SequencedTaskRunner> navigation_response_task_runner,
    RequestContextSources sources) {
  // Creates the registry and the handler if this is the context's first factory, so the hooks
  // exist before the builder finishes.
  ZelkoProxyRegistry* registry = ZelkoProxyRegistry::GetOrCreate(browser_context);
  // The proxy itself is made only when the builder supplies the target factory. Until then the
  // callback holds the handler and context as plain pointers, so the context must outlive the
  // builder as well.
  factory_builder.Append(base::BindOnce(
      [](ZelkoRequestHandler* handler, content::BrowserContext* browser_context,
         int frame_tree_node_id, scoped_refptr<RequestNumberCounter> request_id_generator,
         RequestContextSources sources, scoped_refptr<network::SharedURLLoaderFactory> target)
          -> scoped_refptr<network::SharedURLLoaderFactory> {
        return base::MakeRefCounted<ZelkoProxyingURLLoaderFactory>(
            handler, browser_context, frame_tree_node_id, std::move(target),
            std::move(request_id_generator), std::move(sources));
      },
      registry->GetRequestHandler(), browser_context, frame_tree_node_id,
      registry->request_id_generator(), std::move(sources)));
}

}  // namespace zelko
