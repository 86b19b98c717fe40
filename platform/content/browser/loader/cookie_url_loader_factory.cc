/*
 * Places a loader between a caller and the wrapped network factory, acting as the caller's
 * URLLoader and as the network loader's client. Start() builds one request per hop from the kept
 * request, adding the cookies and Origin that this hop calls for. Responses come back through the
 * client methods, which store cookies first and then either pass the head on or, for a redirect
 * the loader follows itself, enter FollowRedirect(). That method updates the kept request and
 * calls Start() again, so URL, method, origin state and redirect count carry over from hop to hop.
 */
#include "content/browser/loader/cookie_url_loader_factory.h"

#include <string>
#include <utility>

#include "base/memory/weak_ptr.h"
#include "content/public/common/resource_type.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"

namespace content {

class CookieURLLoaderFactory::CookieLoader : public network::URLLoader,
                                              public network::URLLoaderClient {
 public:
  CookieLoader(scoped_refptr<CookieURLLoaderFactory> factory,
               const network::ResourceRequest& request,
               const net::MutableNetworkTrafficAnnotationTag& annotation,
               network::URLLoaderClient* client)
      : factory_(std::move(factory)),
        request_(request),
        annotation_(annotation),
        client_(client),
        caller_follows_redirects_(request.redirect_mode ==
                                  network::mojom::RedirectMode::kFollow),
        // Page fetches and XHRs are CORS requests; a caller asks for one
        // elsewhere by giving an Origin header, whose value is ours to set.
        cors_(request.request_initiator &&
              (request.headers.HasHeader(net::HttpRequestHeaders::kOrigin) ||
               request.resource_type == static_cast<int>(ResourceType::kXhr))) {
    // The Origin header served only as a signal for `cors_`, which reads the untouched parameter.
    // Dropping it from the copy leaves OriginForThisHop() as the sole source of the value.
    request_.headers.RemoveHeader(net::HttpRequestHeaders::kOrigin);
  }

  void Start() {
    // Access is decided afresh for each hop, because the URL has changed. A stale value would let
    // StoreCookies() use the previous hop's jar.
    access_.reset();
    // Per-hop headers go on a copy, so a Cookie or Origin computed for one hop never lingers in
    // `request_` for the next.
    network::ResourceRequest network_request = request_;
    if (request_.credentials_mode != network::mojom::CredentialsMode::kOmit &&
        factory_->cookie_manager_) {
      access_ = factory_->access_.Run(request_);
    }
    if (access_) {
      const std::string header =
          factory_->cookie_manager_->GetJar(access_->jar)
              ->GetCookieHeaderForURL(request_.url, access_->options, access_->partition_key);
      if (!header.empty()) {
        network_request.headers.SetHeader("Cookie", header);
      }
    }
    if (std::optional<std::string> origin = OriginForThisHop()) {
      network_request.headers.SetHeader(net::HttpRequestHeaders::kOrigin, *origin);
    }
    if (caller_follows_redirects_) {
      // Each hop comes back here, for its own cookies.
      network_request.redirect_mode = network::mojom::RedirectMode::kManual;
    }
    network_loader_ = factory_->network_->CreateLoaderAndStart(network_request, annotation_, this);
  }

  // network::URLLoader:
  void PauseReadingBodyFromNet() override {
    // There is no network loader while the client is being told of a redirect, or after a redirect
    // was refused.
    if (network_loader_) network_loader_->PauseReadingBodyFromNet();
  }
  void ResumeReadingBodyFromNet() override {
    if (network_loader_) network_loader_->ResumeReadingBodyFromNet();
  }

  // network::URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         network::mojom::URLResponseHeadPtr head) override {
    StoreCookies(*head);
    client_->OnReceiveRedirect(redirect_info, std::move(head));
  }

  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    // Must run before the head is moved away and before FollowRedirect() changes `request_.url`,
    // the URL the cookies are stored against.
    StoreCookies(*head);
    std::string location;
    if (caller_follows_redirects_ && head->headers && head->headers->IsRedirect(&location)) {
      FollowRedirect(location, std::move(head));
      return;
    }
    client_->OnReceiveResponse(std::move(head));
  }

  void OnReceiveData(std::string_view data) override {
    // The body and completion of a redirect response are dropped; the client sees only those of
    // the final response.
    if (!following_redirect_) client_->OnReceiveData(data);
  }

  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    if (!following_redirect_) client_->OnComplete(status);
  }

 private:
  // The Origin header of the hop to `request_.url`, if it carries one: a
  // CORS request's once any hop has left its origin (and stays so), any
  // request whose method may change things. After a hop away from a third
  // origin the origin is not told: "null".
  std::optional<std::string> OriginForThisHop() {
    if (!request_.request_initiator) {
      return std::nullopt;
    }
    const url::Origin& initiator = *request_.request_initiator;
    // Sticky: for an a.test page, a hop to b.test sets this, and a later hop back to a.test still
    // sends an Origin.
    if (cors_ && !initiator.IsSameOriginWith(url::Origin::Create(request_.url))) {
      cross_origin_cors_ = true;
    }
    // A same-origin POST therefore carries an Origin, while a same-origin GET does not.
    const bool changes_state = request_.method != "GET" && request_.method != "HEAD";
    if (!cross_origin_cors_ && !changes_state) {
      return std::nullopt;
    }
    return origin_tainted_ || initiator.opaque() ? std::string("null") : initiator.Serialize();
  }

  void StoreCookies(const network::mojom::URLResponseHead& head) {
    if (!access_ || !head.headers || !factory_->cookie_manager_) {
      return;
    }
    net::CookieStore* jar = factory_->cookie_manager_->GetJar(access_->jar);
    size_t iter = 0;
    // `iter` keeps the position between calls, so repeated Set-Cookie headers are read one at a
    // time.
    while (std::optional<std::string_view> line = head.headers->EnumerateHeader(&iter, "Set-Cookie")) {
      // A refused line changes nothing.
      (void)jar->SetCookieFromLine(request_.url, *line, access_->options, access_->partition_key);
    }
  }

  void FollowRedirect(const std::string& location, network::mojom::URLResponseHeadPtr head) {
    const net::RedirectInfo info = net::RedirectInfo::ComputeRedirectInfo(
        request_.method, request_.url, head->headers->response_code(), location);
    // Set before the old loader is dropped, so that nothing it still reports reaches the client.
    following_redirect_ = true;
    network_loader_.reset();
    // The count spans the whole chain: with a limit of 20, the 20th redirect is followed and the
    // 21st ends in ERR_TOO_MANY_REDIRECTS.
    if (++redirects_ > kMaxRedirects || !info.new_url.is_valid() ||
        !info.new_url.SchemeIsHTTPOrHTTPS()) {
      // State is settled before the client is called, and no member is touched afterwards, since
      // the client may destroy this loader in OnComplete().
      following_redirect_ = false;
      client_->OnComplete(network::URLLoaderCompletionStatus(
          redirects_ > kMaxRedirects ? net::ERR_TOO_MANY_REDIRECTS : net::ERR_UNSAFE_REDIRECT));
      return;
    }
    // The requester's own rule for each hop (a document's policy).
    if (request_.redirect_check && !request_.redirect_check->MayFollow(info.new_url)) {
      following_redirect_ = false;
      client_->OnComplete(network::URLLoaderCompletionStatus(net::ERR_BLOCKED_BY_CSP));
      return;
    }
    // The client may delete this loader inside OnReceiveRedirect(), so the weak pointer is checked
    // before any member is used again.
    auto weak = weak_factory_.GetWeakPtr();
    client_->OnReceiveRedirect(info, std::move(head));
    if (!weak) {
      return;  // The caller let go.
    }
    following_redirect_ = false;
    const url::Origin from = url::Origin::Create(request_.url);
    // With initiator a.test, the hop a.test to b.test does not taint, as it leaves the initiator's
    // own origin. A further hop from b.test to c.test, or back to a.test, does, and Origin becomes
    // "null".
    if (request_.request_initiator && !from.IsSameOriginWith(url::Origin::Create(info.new_url)) &&
        !request_.request_initiator->IsSameOriginWith(from)) {
      origin_tainted_ = true;
    }
    // Removed from the kept request, so a chain that returns to the first origin does not get the
    // header back.
    if (!from.IsSameOriginWith(url::Origin::Create(info.new_url))) {
      // A caller's credentials are for the origin it wrote them for.
      request_.headers.RemoveHeader(net::HttpRequestHeaders::kAuthorization);
    }
    // Only now may the URL change: the origin checks above need the one being left.
    request_.url = info.new_url;
    // A 303 answer to a POST becomes a GET and loses its body; a 307 keeps both method and body.
    if (request_.method != info.new_method) {
      request_.method = info.new_method;
      if (request_.method == "GET") request_.request_body = nullptr;
    }
    Start();
  }

  // This reference keeps the factory, and with it the access callback and network factory, alive
  // for as long as the loader exists.
  scoped_refptr<CookieURLLoaderFactory> factory_;
  network::ResourceRequest request_;
  const net::MutableNetworkTrafficAnnotationTag annotation_;
  // Not owned; it has to stay valid while the loader can still report to it.
  network::URLLoaderClient* const client_;
  const bool caller_follows_redirects_;
  const bool cors_;
  // Some hop went to another origin than the initiator's (CORS requests).
  bool cross_origin_cors_ = false;
  // Some hop left an origin that was not the initiator's for yet another.
  bool origin_tainted_ = false;
  // Access for the current hop. When empty, no cookies are sent and Set-Cookie lines are ignored.
  std::optional<CookieAccess> access_;
  std::unique_ptr<network::URLLoader> network_loader_;
  bool following_redirect_ = false;
  int redirects_ = 0;
  // Declared last so that it is destroyed first, invalidating weak pointers before the other
  // members go.
  base::WeakPtrFactory<CookieLoader> weak_factory_{this};
};

CookieURLLoaderFactory::CookieURLLoaderFactory(
    base::WeakPtr<CookieManager> cookie_manager, CookieAccessForRequest access,
    scoped_refptr<network::SharedURLLoaderFactory> network)
    : cookie_manager_(std::move(cookie_manager)),
      access_(std::move(access)),
      network_(std::move(network)) {}

CookieURLLoaderFactory::~CookieURLLoaderFactory() = default;

std::unique_ptr<network::URLLoader> CookieURLLoaderFactory::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    network::URLLoaderClient* client) {
  // The caller owns the loader, and destroying it also destroys the network loader it holds.
  auto loader = std::make_unique<CookieLoader>(base::WrapRefCounted(this), request,
                                               traffic_annotation, client);
  loader->Start();
  return loader;
}

}  // namespace content
