#include "content/browser/renderer_host/navigation_request.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/client_hints/client_hints.h"
#include "content/browser/download/download_response.h"
#include "content/browser/renderer_host/frame_loader.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "net/base/data_url.h"
#include "net/http/http_response_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_response_head.h"
#include "url/origin.h"
#include "url/url_constants.h"

namespace content {
namespace {

// A document the URL itself holds: nothing is requested for it.
bool IsDocumentOfTheURL(const GURL& url) {
  return url.spec() == url::kAboutBlankURL || url.spec() == url::kAboutSrcdocURL ||
         url.SchemeIs(url::kDataScheme);
}

constexpr net::NetworkTrafficAnnotationTag kNavigationAnnotation =
    net::DefineNetworkTrafficAnnotation("navigation_request", R"(
      semantics { sender: "Content layer" description: "Loads a frame's document." }
      policy { cookies_allowed: YES })");

const char* StepName(int step) {
  static constexpr const char* kNames[] = {"start", "redirect", "fail", "response"};
  return kNames[step];
}

// "Name: value\r\n" lines; malformed lines are skipped.
net::HttpRequestHeaders ParseExtraHeaders(const std::string& lines) {
  net::HttpRequestHeaders headers;
  for (const std::string& line :
       base::SplitStringUsingSubstr(lines, "\r\n", base::TRIM_WHITESPACE,
                                    base::SPLIT_WANT_NONEMPTY)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
      continue;
    }
    headers.SetHeader(base::TrimWhitespaceASCII(line.substr(0, colon), base::TRIM_ALL),
                      base::TrimWhitespaceASCII(line.substr(colon + 1), base::TRIM_ALL));
  }
  return headers;
}

int g_https_upgrade_port_for_testing = 0;

}  // namespace

void SetHttpsUpgradePortForTesting(int port) {
  g_https_upgrade_port_for_testing = port;
}

base::TimeDelta g_https_upgrade_timeout_for_testing;

void SetHttpsUpgradeTimeoutForTesting(base::TimeDelta timeout) {
  g_https_upgrade_timeout_for_testing = timeout;
}

Referrer ReferrerForRequest(BrowserContext* browser_context, const GURL& request_url,
                            const GURL& document_url, const Referrer& referrer) {
  Referrer sanitized = Referrer::SanitizeForRequest(request_url, referrer);
  ContentClient* client = GetContentClient();
  if (client && client->browser() && sanitized.url.is_valid()) {
    client->browser()->MaybeCapRequestReferrer(browser_context, request_url, document_url,
                                               &sanitized);
  }
  return sanitized;
}

GURL NavigationRequest::DocumentURLOfNavigation() const {
  // A sub-frame is navigated by its parent's document; a main frame by the
  // document its referrer names.
  RenderFrameHost* parent = frame_->GetParent();
  return parent ? parent->GetLastCommittedURL() : params_.referrer.url;
}

NavigationRequest::NavigationRequest(WebContents* web_contents, RenderFrameHost* frame,
                                     const NavigationController::LoadURLParams& params,
                                     DoneCallback done)
    : web_contents_(web_contents),
      frame_(frame),
      params_(params),
      done_(std::move(done)),
      navigation_id_(NextNavigationId()),
      transition_(params.transition_type),
      request_headers_(ParseExtraHeaders(params.extra_headers)) {
  if (params.post_data && params.post_data->size() <= NavigationController::kMaxPostDataSize) {
    method_ = "POST";
  } else {
    params_.post_data.reset();
  }
  redirect_chain_ = params.redirect_chain;
  redirect_chain_.push_back(params.url);
  load_info_.request_id = NextResourceRequestId();
  load_info_.original_url = params.url;
  load_info_.final_url = params.url;
  load_info_.resource_type =
      frame_->IsInPrimaryMainFrame() ? ResourceType::kMainFrame : ResourceType::kSubFrame;
  load_info_.request_destination = RequestDestinationForResourceType(load_info_.resource_type);
  load_info_.method = method_;
}

NavigationRequest::~NavigationRequest() {
  // Throttles go first: they may refer to the handle.
  throttles_.clear();
}

int NavigationRequest::GetFrameTreeNodeId() const {
  return frame_->GetFrameTreeNodeId();
}

RenderFrameHost* NavigationRequest::GetRenderFrameHost() const {
  return has_committed_ ? frame_ : nullptr;
}

bool NavigationRequest::IsInMainFrame() const {
  return frame_->GetParent() == nullptr;
}

bool NavigationRequest::IsInPrimaryMainFrame() const {
  return frame_->IsInPrimaryMainFrame();
}

void NavigationRequest::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  moments_.start = base::TimeTicks::Now();
  if (ContentClient* client = GetContentClient(); client && client->browser()) {
    navigation_ui_data_ = client->browser()->GetNavigationUIData(this);
  }
  auto weak = weak_factory_.GetWeakPtr();
  web_contents_->NotifyDidStartNavigation(this);
  if (!weak) {
    return;
  }
  if (params_.history_of_post) {
    // Going back or forward to a posted document never posts it again: a
    // stored copy would do, and there is none (only GETs are kept), so the
    // tab shows why and the user may reload to post again.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&NavigationRequest::CommitErrorPage, weak_factory_.GetWeakPtr(),
                                  net::ERR_CACHE_MISS, std::nullopt));
    return;
  }
  if (params_.post_commit_error_page_html) {
    // The browser's own page: nothing to request, nothing to throttle.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&NavigationRequest::CommitPostCommitErrorPage,
                                  weak_factory_.GetWeakPtr()));
    return;
  }
  if (IsInMainFrame() && GetURL().SchemeIs(url::kDataScheme) && params_.is_renderer_initiated) {
    // A page may not put a data: document at the top of a tab (as
    // browsers refuse): its address names no site, so it could pass for
    // any. Typed, or in a frame, one shows.
    LOG(WARNING) << "Not allowed to navigate top frame to data URL: "
                 << GetURL().possibly_invalid_spec().substr(0, 64);
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&NavigationRequest::EndWithoutCommit,
                                  weak_factory_.GetWeakPtr(), net::ERR_ABORTED));
    return;
  }
  ContentClient* client = GetContentClient();
  if (client && client->browser()) {
    throttles_ = client->browser()->CreateThrottlesForNavigation(this);
  }
  MaybeUpgradeToHttps();
  RunThrottles(Step::kStart);
}

// HTTPS upgrades: a top-level plain-HTTP navigation is tried over HTTPS
// first. The throttles see the upgraded address from the start; a failed
// upgraded load goes back to HTTP as a redirect hop when the embedder allows
// it, so the throttles see that too.

void NavigationRequest::MaybeUpgradeToHttps() {
  ContentClient* client = GetContentClient();
  if (!client || !client->browser() || !IsInPrimaryMainFrame() || !GetURL().SchemeIs("http")) {
    return;
  }
  const ContentBrowserClient::HttpsUpgrade upgrade =
      client->browser()->GetHttpsUpgrade(web_contents_->GetBrowserContext(), GetURL());
  if (upgrade == ContentBrowserClient::HttpsUpgrade::kNone) {
    return;
  }
  GURL::Replacements replacements;
  replacements.SetSchemeStr("https");
  std::string port;
  if (g_https_upgrade_port_for_testing > 0) {
    port = std::to_string(g_https_upgrade_port_for_testing);
    replacements.SetPortStr(port);
  }
  const GURL upgraded = GetURL().ReplaceComponents(replacements);
  if (!upgraded.is_valid()) {
    return;
  }
  upgraded_from_ = GetURL();
  upgrade_may_fall_back_ = upgrade == ContentBrowserClient::HttpsUpgrade::kWithFallback;
  RecordHttpsUpgradeEvent(HttpsUpgradeEvent::kAttempted);
  redirect_chain_.back() = upgraded;
  load_info_.final_url = upgraded;
}

bool NavigationRequest::IsHttpsUpgraded() const {
  return !upgraded_from_.is_empty() && GetURL().SchemeIs("https");
}

// static
void NavigationRequest::RecordHttpsUpgradeEvent(HttpsUpgradeEvent event) {
  base::UmaHistogramEnumeration(kHttpsUpgradeEventHistogram, event);
}

bool NavigationRequest::MaybeFallBackToHttp() {
  if (!upgrade_may_fall_back_ || upgraded_from_.is_empty()) {
    return false;
  }
  // Once: the plain-HTTP load's own failure is the navigation's.
  upgrade_may_fall_back_ = false;
  RecordHttpsUpgradeEvent(HttpsUpgradeEvent::kFailed);
  const GURL http_url = upgraded_from_;
  ContentClient* client = GetContentClient();
  auto weak = weak_factory_.GetWeakPtr();
  if (client && client->browser()) {
    client->browser()->OnHttpsUpgradeFellBack(web_contents_->GetBrowserContext(), http_url);
    if (!weak) {
      return true;
    }
  }
  const net::RedirectInfo info =
      net::RedirectInfo::ComputeRedirectInfo("GET", GetURL(), 307, http_url.spec());
  auto note_and_run = base::BindOnce(
      [](base::WeakPtr<NavigationRequest> self, net::RedirectInfo info) {
        if (!self) {
          return;
        }
        auto weak = self->weak_factory_.GetWeakPtr();
        self->NoteRedirect(info, nullptr);
        if (weak) {
          weak->RunThrottles(Step::kRedirect);
        }
      },
      weak_factory_.GetWeakPtr(), info);
  if (url_loader_throttles_) {
    url_loader_throttles_->WillRedirectRequest(info, network::mojom::URLResponseHead(),
                                               std::move(note_and_run));
  } else {
    std::move(note_and_run).Run();
  }
  return true;
}

// Throttles.

void NavigationRequest::RunThrottles(Step step) {
  step_ = step;
  next_throttle_ = 0;
  ProcessNextThrottle();
}

void NavigationRequest::ProcessNextThrottle() {
  auto weak = weak_factory_.GetWeakPtr();
  while (next_throttle_ < throttles_.size()) {
    NavigationThrottle* throttle = throttles_[next_throttle_].get();
    in_throttle_call_ = true;
    resume_while_in_call_ = false;
    deferring_throttle_ = throttle;
    NavigationThrottle::ThrottleCheckResult result = NavigationThrottle::PROCEED;
    switch (step_) {
      case Step::kStart:
        result = throttle->WillStartRequest();
        break;
      case Step::kRedirect:
        result = throttle->WillRedirectRequest();
        break;
      case Step::kFail:
        result = throttle->WillFailRequest();
        break;
      case Step::kResponse:
        result = throttle->WillProcessResponse();
        break;
    }
    if (!weak) {
      return;
    }
    in_throttle_call_ = false;
    if (result.action() == NavigationThrottle::DEFER) {
      if (!resume_while_in_call_) {
        return;  // Resume() or CancelDeferredNavigation() follows.
      }
      result = NavigationThrottle::PROCEED;
    }
    deferring_throttle_ = nullptr;
    Record(throttle, result);
    if (result.action() != NavigationThrottle::PROCEED) {
      OnThrottleChecksDone(result);
      return;
    }
    ++next_throttle_;
  }
  OnThrottleChecksDone(NavigationThrottle::PROCEED);
}

void NavigationRequest::Record(NavigationThrottle* throttle,
                               const NavigationThrottle::ThrottleCheckResult& result) {
  ThrottleDecision decision;
  decision.throttle = throttle->GetNameForLogging();
  decision.step = StepName(static_cast<int>(step_));
  decision.action = result.action();
  decision.net_error = result.net_error_code();
  decision.url = GetURL();
  VLOG(1) << "Navigation " << navigation_id_ << " " << decision.step << " "
          << decision.url.spec() << ": " << decision.throttle << " -> "
          << ThrottleActionName(decision.action);
  decisions_.push_back(std::move(decision));
}

void NavigationRequest::ResumeFromThrottle(NavigationThrottle* throttle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (throttle != deferring_throttle_ || finished_) {
    LOG(ERROR) << "NavigationRequest: Resume() from a throttle that did not defer";
    return;
  }
  if (in_throttle_call_) {
    resume_while_in_call_ = true;
    return;
  }
  deferring_throttle_ = nullptr;
  Record(throttle, NavigationThrottle::PROCEED);
  ++next_throttle_;
  ProcessNextThrottle();
}

void NavigationRequest::CancelDeferredFromThrottle(
    NavigationThrottle* throttle, NavigationThrottle::ThrottleCheckResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (throttle != deferring_throttle_ || finished_ || in_throttle_call_ ||
      result.action() == NavigationThrottle::PROCEED ||
      result.action() == NavigationThrottle::DEFER) {
    LOG(ERROR) << "NavigationRequest: CancelDeferredNavigation() out of turn";
    return;
  }
  deferring_throttle_ = nullptr;
  Record(throttle, result);
  OnThrottleChecksDone(std::move(result));
}

void NavigationRequest::OnThrottleChecksDone(NavigationThrottle::ThrottleCheckResult result) {
  const NavigationThrottle::ThrottleAction action = result.action();
  if (action == NavigationThrottle::PROCEED) {
    switch (step_) {
      case Step::kStart:
        StartRequest();
        return;
      case Step::kRedirect:
        // A redirect that was held is requested now; one that passed at
        // once is already on its way.
        if (!loader_) {
          StartRequest();
        }
        return;
      case Step::kResponse:
        response_checked_ = true;
        if (is_download_) {
          StartDownload();
          return;
        }
        if (body_) {
          ProcessBody();
        }
        return;
      case Step::kFail:
        EndWithoutCommit(net_error_);
        return;
    }
  }
  loader_.reset();
  const net::Error error =
      result.net_error_code() == net::OK ? net::ERR_ABORTED : result.net_error_code();
  const bool commits_error_page =
      action == NavigationThrottle::BLOCK_REQUEST ||
      action == NavigationThrottle::BLOCK_RESPONSE ||
      (action == NavigationThrottle::CANCEL && result.error_page_content().has_value()) ||
      (step_ == Step::kFail && result.error_page_content().has_value());
  if (commits_error_page) {
    CommitErrorPage(error, result.error_page_content());
  } else {
    EndWithoutCommit(error);
  }
}

// The request.

void NavigationRequest::StartRequest() {
  if (moments_.fetch_start.is_null()) {
    moments_.fetch_start = base::TimeTicks::Now();
  }
  ContentClient* client = GetContentClient();
  // An isolated web app's page: the embedder says whether its apps run at
  // all. This platform hosts none, so an allowed one still ends in an
  // error page, only with another reason.
  if (GetURL().SchemeIs(kIsolatedAppScheme)) {
    const bool enabled = client && client->browser() &&
                         client->browser()->AreIsolatedWebAppsEnabled(
                             web_contents_->GetBrowserContext());
    CommitErrorPage(enabled ? net::ERR_NOT_IMPLEMENTED : net::ERR_BLOCKED_BY_CLIENT,
                    std::nullopt);
    return;
  }
  // A scheme the content layer does not load goes to the embedder (another
  // program may open it); the frame keeps its document.
  if (client && client->browser() && !client->browser()->IsHandledURL(GetURL())) {
    ContentBrowserClient::ExternalProtocolRequest external;
    external.url = GetURL();
    external.web_contents_getter = base::BindRepeating(
        [](base::WeakPtr<WebContents> tab) { return tab.get(); }, web_contents_->GetWeakPtr());
    external.frame_tree_node_id = GetFrameTreeNodeId();
    external.is_primary_main_frame = IsInPrimaryMainFrame();
    external.page_transition = transition_;
    external.has_user_gesture = params_.has_user_gesture;
    external.initiating_origin = params_.initiator_origin;
    auto weak = weak_factory_.GetWeakPtr();
    client->browser()->HandleExternalProtocol(external);
    if (weak) {
      EndWithoutCommit(net::ERR_ABORTED);
    }
    return;
  }
  if (IsDocumentOfTheURL(GetURL())) {
    // From a task of its own: the throttles that let the start pass may
    // still be on the stack.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&NavigationRequest::AnswerFromTheURL, weak_factory_.GetWeakPtr()));
    return;
  }
  if (!factory_) {
    // The embedder's URL-loader throttles are the navigation's own (below),
    // not each hop's.
    factory_ = CreateFrameURLLoaderFactory(
        frame_, ContentBrowserClient::URLLoaderFactoryType::kNavigation,
        params_.initiator_origin.value_or(url::Origin()), navigation_id_, GetWeakHandle(),
        /*throttled=*/false);
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = GetURL();
  request->resource_type = static_cast<int>(load_info_.resource_type);
  request->request_initiator = params_.initiator_origin;
  request->has_user_gesture = params_.has_user_gesture;
  request->navigation_redirect_chain = redirect_chain_;
  request->referrer = ReferrerForRequest(web_contents_->GetBrowserContext(), GetURL(),
                                         DocumentURLOfNavigation(), params_.referrer)
                          .url;
  sent_referrer_ = request->referrer;
  request->headers = request_headers_;
  request->method = method_;
  if (method_ == "POST") {
    request->request_body = network::ResourceRequestBody::CreateFromBytes(*params_.post_data);
    if (!params_.post_content_type.empty()) {
      request->headers.SetHeader("Content-Type", params_.post_content_type);
    }
  }
  // The frame the document is for: a main frame is its own top frame; a
  // sub-frame's top frame is the tab's committed page.
  const url::Origin origin = url::Origin::Create(GetURL());
  const bool main_frame = IsInMainFrame();
  const url::Origin top_frame_origin =
      main_frame ? origin : web_contents_->GetPrimaryMainFrame()->GetLastCommittedOrigin();
  request->site_for_cookies = top_frame_origin.opaque() ? GURL() : top_frame_origin.GetURL();
  ClientHints::AddRequestHeaders(web_contents_->GetBrowserContext(), GetURL(), top_frame_origin,
                                 &request->headers);
  request->update_first_party_url_on_redirect = main_frame;
  request->trusted_params = network::ResourceRequest::TrustedParams{net::IsolationInfo::Create(
      main_frame ? net::IsolationInfo::RequestType::kMainFrame
                 : net::IsolationInfo::RequestType::kSubFrame,
      top_frame_origin, origin, request->site_for_cookies)};
  // Every hop comes back here, so that the throttles see it before it is
  // requested.
  request->redirect_mode = network::mojom::RedirectMode::kManual;
  if (!url_loader_throttles_) {
    // The first hop: the embedder's URL-loader throttles are made for the
    // navigation and see its start; every later hop passed them as a
    // redirect.
    url_loader_throttles_ = std::make_unique<URLLoaderThrottleSteps>(
        *request, ThrottlesForFrameRequest(GetFrameTreeNodeId(), navigation_id_, GetWeakHandle(),
                                           *request));
    url_loader_throttles_->set_cancel_handler(base::BindOnce(
        &NavigationRequest::OnURLLoaderThrottleCancel, weak_factory_.GetWeakPtr()));
    url_loader_throttles_->WillStartRequest(base::BindOnce(
        [](base::WeakPtr<NavigationRequest> self,
           std::unique_ptr<network::ResourceRequest> request) {
          if (self) {
            // What the throttles added to the request goes with it.
            request->headers = self->url_loader_throttles_->request().headers;
            self->SendRequest(std::move(request));
          }
        },
        weak_factory_.GetWeakPtr(), std::move(request)));
    return;
  }
  SendRequest(std::move(request));
}

void NavigationRequest::OnURLLoaderThrottleCancel(int net_error) {
  loader_.reset();
  // From a task of its own, as a failed load's end comes: the throttle
  // may have refused inside one of its steps.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&NavigationRequest::OnURLLoaderThrottleCancelled,
                                weak_factory_.GetWeakPtr(), net_error));
}

void NavigationRequest::OnURLLoaderThrottleCancelled(int net_error) {
  if (finished_ || has_committed_) {
    return;
  }
  net_error_ = static_cast<net::Error>(net_error);
  load_info_.net_error = net_error_;
  OnLoadFailed();
}

void NavigationRequest::SendRequest(std::unique_ptr<network::ResourceRequest> request) {
  request_started_ = true;
  response_checked_ = false;
  body_.reset();
  last_request_ = std::make_unique<network::ResourceRequest>(*request);
  loader_ = network::SimpleURLLoader::Create(std::move(request), kNavigationAnnotation);
  if (IsHttpsUpgraded()) {
    https_upgrade_timer_.Start(FROM_HERE,
                               g_https_upgrade_timeout_for_testing.is_positive()
                                   ? g_https_upgrade_timeout_for_testing
                                   : kHttpsUpgradeResponseTimeout,
                               base::BindOnce(&NavigationRequest::OnHttpsUpgradeTimedOut,
                                              weak_factory_.GetWeakPtr()));
  }
  loader_->SetAllowHttpErrorResults(true);
  loader_->SetOnRedirectCallback(
      base::BindRepeating(&NavigationRequest::OnRedirect, weak_factory_.GetWeakPtr()));
  loader_->SetOnResponseStartedCallback(
      base::BindOnce(&NavigationRequest::OnResponseStarted, weak_factory_.GetWeakPtr()));
  hop_factory_ = url_loader_throttles_->InterceptLoaderFactory(factory_);
  loader_->DownloadToString(hop_factory_.get(),
                            base::BindOnce(&NavigationRequest::OnBody, weak_factory_.GetWeakPtr()),
                            kMaxBodySize);
}

void NavigationRequest::AnswerFromTheURL() {
  std::string mime_type = "text/html";
  std::string charset;
  std::string document;
  if (GetURL().SchemeIs(url::kDataScheme)) {
    if (!net::DataURL::Parse(GetURL(), &mime_type, &charset, &document)) {
      EndWithoutCommit(net::ERR_INVALID_URL);
      return;
    }
    if (document.size() > kMaxBodySize) {
      EndWithoutCommit(net::ERR_FILE_TOO_BIG);
      return;
    }
  } else if (GetURL().spec() == url::kAboutSrcdocURL) {
    document = params_.srcdoc;
  }
  load_info_.mime_type = mime_type;
  response_charset_ = charset;
  load_info_.http_status_code = 200;
  load_info_.body_length = static_cast<int64_t>(document.size());
  body_ = std::optional<std::string>(std::move(document));
  response_checked_ = false;
  RunThrottles(Step::kResponse);
}

url::Origin NavigationRequest::OriginToCommit() const {
  // An empty frame and a srcdoc are their maker's documents; a data: one
  // belongs to no site.
  if (GetURL().spec() == url::kAboutBlankURL || GetURL().spec() == url::kAboutSrcdocURL) {
    return params_.initiator_origin.value_or(url::Origin());
  }
  return url::Origin::Create(GetURL());
}

void NavigationRequest::OnRedirect(const GURL& url_before, const net::RedirectInfo& redirect_info,
                                   const network::mojom::URLResponseHead& head) {
  moments_.last_redirect = base::TimeTicks::Now();
  // A redirect a proxy in front of the network made and follows itself:
  // the URL-loader throttles see it as a hop first. While one holds it,
  // the hop waits; it is requested again once every throttle let it pass.
  auto weak = weak_factory_.GetWeakPtr();
  url_loader_throttles_->WillRedirectRequest(
      redirect_info, head,
      base::BindOnce(&NavigationRequest::OnProxyRedirectPassed, weak_factory_.GetWeakPtr(),
                     redirect_info, head.headers));
  if (weak && url_loader_throttles_->held()) {
    loader_.reset();
  }
}

void NavigationRequest::OnProxyRedirectPassed(
    const net::RedirectInfo& redirect_info,
    scoped_refptr<const net::HttpResponseHeaders> headers) {
  auto weak = weak_factory_.GetWeakPtr();
  NoteRedirect(redirect_info, headers);
  if (!weak) {
    return;
  }
  RunThrottles(Step::kRedirect);
  if (!weak) {
    return;
  }
  if (deferring_throttle_ && step_ == Step::kRedirect) {
    // Held: the hop is requested again once the throttle resumes.
    loader_.reset();
  }
}

void NavigationRequest::NoteRedirect(const net::RedirectInfo& redirect_info,
                                     scoped_refptr<const net::HttpResponseHeaders> headers) {
  ResourceLoadInfo::Redirect redirect;
  redirect.url = redirect_info.new_url;
  redirect.status_code = redirect_info.status_code;
  // A proxy's own redirects say that they are not the server's.
  redirect.by_embedder = headers && headers->HasHeader("Non-Authoritative-Reason");
  load_info_.redirects.push_back(redirect);
  load_info_.final_url = redirect_info.new_url;
  redirect_chain_.push_back(redirect_info.new_url);
  response_headers_ = std::move(headers);
  transition_ = ui::PageTransitionFromInt(transition_ | ui::PAGE_TRANSITION_SERVER_REDIRECT);
  web_contents_->NotifyDidRedirectNavigation(this);
}

void NavigationRequest::OnResponseStarted(const GURL& final_url,
                                          const network::mojom::URLResponseHead& head) {
  https_upgrade_timer_.Stop();
  // (A redirect's response is a hop: the last response is the document's.)
  moments_.response_start = base::TimeTicks::Now();
  std::string location;
  if (head.headers && head.headers->IsRedirect(&location)) {
    moments_.last_redirect = moments_.response_start;
    // The server's redirect: this hop ends here; the next is requested once
    // every throttle has let it pass. (`head` goes with the loader.)
    scoped_refptr<const net::HttpResponseHeaders> headers = head.headers;
    const network::mojom::URLResponseHead hop_head = head;
    const net::RedirectInfo info = net::RedirectInfo::ComputeRedirectInfo(
        method_, GetURL(), headers->response_code(), location);
    loader_.reset();
    if (!info.new_url.is_valid() || !info.new_url.SchemeIsHTTPOrHTTPS()) {
      // Not followed, but the tab's observers may read where it pointed.
      refused_redirect_url_ = info.new_url.is_valid() ? info.new_url : GURL();
      EndWithoutCommit(net::ERR_UNSAFE_REDIRECT);
      return;
    }
    if (++redirect_count_ > kMaxRedirects) {
      EndWithoutCommit(net::ERR_TOO_MANY_REDIRECTS);
      return;
    }
    if (info.new_method != method_) {
      // A 301, 302 or 303 after a POST: the next hop is a GET, bodiless.
      method_ = info.new_method;
      params_.post_data.reset();
      params_.post_content_type.clear();
      load_info_.method = method_;
    }
    // The hop passes the URL-loader throttles' redirect step, then the
    // navigation throttles'.
    url_loader_throttles_->WillRedirectRequest(
        info, hop_head,
        base::BindOnce(
            [](base::WeakPtr<NavigationRequest> self, net::RedirectInfo info,
               scoped_refptr<const net::HttpResponseHeaders> headers) {
              if (!self) {
                return;
              }
              auto weak = self->weak_factory_.GetWeakPtr();
              self->NoteRedirect(info, std::move(headers));
              if (weak) {
                weak->RunThrottles(Step::kRedirect);
              }
            },
            weak_factory_.GetWeakPtr(), info, std::move(headers)));
    return;
  }
  // The response passes the URL-loader throttles' step first.
  url_loader_throttles_->WillProcessResponse(
      final_url, head,
      base::BindOnce(&NavigationRequest::OnResponseChecked, weak_factory_.GetWeakPtr(), final_url,
                     head));
}

void NavigationRequest::OnResponseChecked(const GURL& final_url,
                                          network::mojom::URLResponseHead head) {
  response_headers_ = head.headers;
  load_info_.mime_type = head.mime_type;
  response_charset_ = head.charset;
  if (head.headers) {
    load_info_.http_status_code = head.headers->response_code();
    // A top-level document may ask for more client hints from now on.
    if (IsInPrimaryMainFrame()) {
      ClientHints::PersistAcceptCH(web_contents_->GetBrowserContext(), final_url, *head.headers);
    }
  }
  if (IsDownloadResponse(head)) {
    // Saved, not shown: the body is not read here (nor held to the
    // document's size limit); the download fetches it again once the
    // throttles let the answer pass. The loader, and the proxies in front
    // of the network still calling into it, are let go from a task of
    // their own, not inside this call of theirs.
    is_download_ = true;
    download_disposition_ =
        head.headers ? head.headers->GetNormalizedHeader("Content-Disposition").value_or("") : "";
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&NavigationRequest::OnDownloadResponse,
                                  weak_factory_.GetWeakPtr()));
    return;
  }
  RunThrottles(Step::kResponse);
}

void NavigationRequest::OnDownloadResponse() {
  loader_.reset();
  RunThrottles(Step::kResponse);
}

void NavigationRequest::OnBody(std::optional<std::string> body) {
  https_upgrade_timer_.Stop();
  // A download's body is the download's to fetch.
  if (is_download_) {
    return;
  }
  net_error_ = static_cast<net::Error>(loader_->NetError());
  if (net_error_ == net::OK && !body) {
    net_error_ = net::ERR_FAILED;
  }
  load_info_.net_error = net_error_;
  load_info_.body_length = body ? static_cast<int64_t>(body->size()) : 0;
  load_info_.raw_body_bytes = load_info_.body_length;
  load_info_.total_received_bytes =
      load_info_.body_length +
      (response_headers_ ? static_cast<int64_t>(response_headers_->ToString().size()) : 0);
  body_ = std::move(body);
  if (net_error_ != net::OK) {
    OnLoadFailed();
    return;
  }
  if (response_checked_) {
    ProcessBody();
  }
  // Otherwise the response's throttles are still deciding.
}

void NavigationRequest::OnLoadFailed() {
  // A failure ends any wait at the response step.
  deferring_throttle_ = nullptr;
  loader_.reset();
  if (MaybeFallBackToHttp()) {
    return;
  }
  // An upgraded load that may not fall back (strict) failed.
  if (IsHttpsUpgraded()) {
    RecordHttpsUpgradeEvent(HttpsUpgradeEvent::kFailed);
  }
  RunThrottles(Step::kFail);
}

void NavigationRequest::OnHttpsUpgradeTimedOut() {
  if (!loader_) {
    return;
  }
  net_error_ = net::ERR_TIMED_OUT;
  load_info_.net_error = net_error_;
  OnLoadFailed();
}

void NavigationRequest::ProcessBody() {
  Commit();
}

void NavigationRequest::StartDownload() {
  DownloadManager::PageDownloadParams params;
  params.request = std::move(last_request_);
  params.request->url = GetURL();
  // The download's own fetch goes through the embedder's throttles, as a
  // load of its own.
  params.factory = CreateFrameURLLoaderFactory(
      frame_, ContentBrowserClient::URLLoaderFactoryType::kNavigation,
      params_.initiator_origin.value_or(url::Origin()), navigation_id_, GetWeakHandle());
  params.url_chain = redirect_chain_;
  params.content_disposition = download_disposition_;
  // The page that led here decides whether a plain-http file is warned.
  params.initiator =
      params_.initiator_origin && !params_.initiator_origin->opaque() ? params_.initiator_origin->GetURL()
                                                                       : GURL();
  web_contents_->GetBrowserContext()->GetDownloadManager()->DownloadForPage(std::move(params));
  EndWithoutCommit(net::ERR_ABORTED);
}

// Endings.

void NavigationRequest::ReportLoad() {
  if (!request_started_) {
    return;  // Nothing reached the network.
  }
  load_info_.net_error = net_error_;
  web_contents_->OnResourceLoadComplete(frame_, load_info_);
}

void NavigationRequest::Commit() {
  auto weak = weak_factory_.GetWeakPtr();
  web_contents_->NotifyReadyToCommitNavigation(this);
  if (!weak) {
    return;
  }
  has_committed_ = true;
  frame_->DidCommitNavigation(GetURL(), navigation_id_, /*is_error_page=*/false,
                              OriginToCommit());
  if (IsInPrimaryMainFrame()) {
    web_contents_->GetController().DidCommitMainFrameNavigation(
        GetURL(), load_info_.http_status_code, /*is_error_page=*/false);
    web_contents_->GetController().SetLastCommittedPostData(params_.post_data,
                                                            params_.post_content_type);
  }
  ReportLoad();
  if (!weak) {
    return;
  }
  std::optional<std::string> document = body_ ? std::move(*body_) : std::nullopt;
  web_contents_->NotifyDidFinishNavigation(this);
  if (!weak) {
    return;
  }
  // Told after every observer heard of the commit, so what the embedder
  // records belongs to the new page.
  if (IsHttpsUpgraded()) {
    RecordHttpsUpgradeEvent(HttpsUpgradeEvent::kSucceeded);
    if (ContentClient* client = GetContentClient(); client && client->browser()) {
      client->browser()->OnHttpsUpgradeCommitted(web_contents_, GetFrameTreeNodeId(),
                                                 upgraded_from_);
      if (!weak) {
        return;
      }
    }
  }
  Finish(std::move(document));
}

void NavigationRequest::CommitErrorPage(net::Error net_error,
                                        std::optional<std::string> content) {
  net_error_ = net_error;
  is_error_page_ = true;
  error_page_content_ = content ? std::move(content) : std::string();
  auto weak = weak_factory_.GetWeakPtr();
  web_contents_->NotifyReadyToCommitNavigation(this);
  if (!weak) {
    return;
  }
  has_committed_ = true;
  frame_->DidCommitNavigation(GetURL(), navigation_id_, /*is_error_page=*/true);
  if (IsInPrimaryMainFrame()) {
    web_contents_->GetController().DidCommitMainFrameNavigation(GetURL(), 0,
                                                                /*is_error_page=*/true);
    // The resubmission page keeps the post, for a reload to send again.
    web_contents_->GetController().SetLastCommittedPostData(params_.post_data,
                                                            params_.post_content_type);
  }
  ReportLoad();
  if (!weak) {
    return;
  }
  web_contents_->NotifyDidFinishNavigation(this);
  if (!weak) {
    return;
  }
  Finish(std::nullopt);
}

void NavigationRequest::CommitPostCommitErrorPage() {
  CommitErrorPage(net::ERR_BLOCKED_BY_CLIENT, params_.post_commit_error_page_html);
}

void NavigationRequest::EndWithoutCommit(net::Error net_error) {
  net_error_ = net_error;
  if (IsInPrimaryMainFrame()) {
    web_contents_->GetController().DidEndMainFrameNavigationWithoutCommit(net_error);
  }
  auto weak = weak_factory_.GetWeakPtr();
  ReportLoad();
  if (!weak) {
    return;
  }
  web_contents_->NotifyDidFinishNavigation(this);
  if (!weak) {
    return;
  }
  Finish(std::nullopt);
}

void NavigationRequest::Finish(std::optional<std::string> document) {
  finished_ = true;
  if (done_) {
    std::move(done_).Run(std::move(document));
  }
}

}  // namespace content
