/*
 * Counts the checks open for one load and holds the load's response until that count is back at
 * zero. WillStartRequest opens the checker and sends the first question, WillRedirectRequest adds
 * one per hop while the checker is bound, and WillProcessResponse holds if any is open. Verdicts
 * arrive as direct replies or over notifiers and meet in CompleteCheck, which resumes a held load
 * at zero or cancels at the first refusal. The steps share pending_checks_, deferred_ and blocked_
 * on one sequence, and the delegate has to be set before a verdict arrives.
 */
#include "components/talvex_safe_browsing/content/renderer/renderer_url_loader_throttle.h"

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/trace_event/trace_event.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_response_head.h"

namespace talvex_safe_browsing {

BASE_FEATURE(kTalvexSafeBrowsingSkipImageCssFont, "TalvexSafeBrowsingSkipImageCssFont",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

// The exclusive upper bound of the linear histogram: a sample of 28 or more would land in the
// overflow bucket, so this has to stay above the largest destination number.
constexpr int kDestinationCount = 28;
constexpr char kExtensionScheme[] = "redoze-extension";
constexpr char kHistogramPrefix[] = "SafeBrowsing.RendererThrottle.";
constexpr char kTraceCategory[] = "safe_browsing";
constexpr char kDeferredSlice[] = "Deferred";

// Uses the function form of the histogram call because the name differs from call to call; the
// macro form caches one histogram per call site and needs a constant name.
void RecordDestination(const char* name, network::mojom::RequestDestination destination) {
  base::UmaHistogramExactLinear(std::string(kHistogramPrefix) + name,
                                static_cast<int>(destination), kDestinationCount);
}

void RecordTime(const std::string& name, base::TimeDelta sample) {
  base::UmaHistogramTimes(kHistogramPrefix + name, sample);
}

// The suffix carries its own dot and goes straight after the metric's name, as in "TotalDelay2" +
// ".FromCache".
const char* CacheSuffix(bool from_cache) {
  return from_cache ? ".FromCache" : ".FromNetwork";
}

// The destination of a request of the platform's resource type number (the
// interface carries the destination; the two enumerations cannot meet in
// one file).
network::mojom::RequestDestination DestinationOf(int resource_type) {
  using network::mojom::RequestDestination;
  switch (resource_type) {
    case 0:  // main frame
      return RequestDestination::kDocument;
    case 1:  // sub-frame
      return RequestDestination::kIframe;
    case 2:  // style sheet
      return RequestDestination::kStyle;
    case 3:  // script
      return RequestDestination::kScript;
    // A favicon shares the image destination, so the feature that skips images skips favicons too.
    case 4:   // image
    case 12:  // favicon
      return RequestDestination::kImage;
    case 5:  // font
      return RequestDestination::kFont;
    case 7:  // object
      return RequestDestination::kObject;
    // The type number does not tell audio from video, so both are sent as kVideo.
    case 8:  // media
      return RequestDestination::kVideo;
    default:  // fetches, pings, prefetches and the rest
      return RequestDestination::kEmpty;
  }
}

bool IsImageStyleOrFont(network::mojom::RequestDestination destination) {
  using network::mojom::RequestDestination;
  return destination == RequestDestination::kFont || destination == RequestDestination::kImage ||
         destination == RequestDestination::kStyle;
}

}  // namespace

RendererURLLoaderThrottle::RendererURLLoaderThrottle(
    mojo::PendingRemote<mojom::SafeBrowsing> safe_browsing,
    std::optional<base::UnguessableToken> frame_token,
    mojo::PendingRemote<mojom::ExtensionWebRequestReporter> extension_web_request_reporter)
    : local_frame_token_(std::move(frame_token)) {
  // A remote left unbound tests false, and that is how WillStartRequest and
  // MaybeReportExtensionRequest learn that there is nobody to ask or to tell.
  if (safe_browsing.is_valid()) {
    safe_browsing_.Bind(std::move(safe_browsing));
  }
  if (extension_web_request_reporter.is_valid()) {
    extension_web_request_reporter_.Bind(std::move(extension_web_request_reporter));
  }
}

RendererURLLoaderThrottle::~RendererURLLoaderThrottle() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A refusal leaves deferred_ set, so the trace slice of a held and then refused response is
  // closed here. After a release the flag is false and the slice has already ended.
  if (deferred_) {
    TRACE_EVENT_NESTABLE_ASYNC_END0(kTraceCategory, kDeferredSlice, TRACE_ID_LOCAL(this));
  }
}

// static
bool RendererURLLoaderThrottle::IsFrameLike(int resource_type) {
  using network::mojom::RequestDestination;
  // Goes through the destination rather than the raw number: type 7 maps to kObject and is
  // frame-like, while type 6 falls to kEmpty and is not.
  switch (DestinationOf(resource_type)) {
    case RequestDestination::kDocument:
    case RequestDestination::kEmbed:
    case RequestDestination::kFrame:
    case RequestDestination::kIframe:
    case RequestDestination::kObject:
    case RequestDestination::kFencedframe:
      return true;
    default:
      return false;
  }
}

const char* RendererURLLoaderThrottle::NameForLoggingWillProcessResponse() {
  return "SafeBrowsingRendererThrottle";
}

void RendererURLLoaderThrottle::MaybeReportExtensionRequest(const GURL& url) {
  // extension_id_ is filled in only by WillStartRequest, so a redirect is reported only when the
  // start was an http(s) request of an extension. A start at a redoze: URL leaves it empty, and a
  // later https hop goes unreported.
  if (extension_id_.empty() || !url.is_valid() || !url.SchemeIsHTTPOrHTTPS() ||
      !extension_web_request_reporter_) {
    return;
  }
  // No answer comes; a reporter the browser closed is not noticed.
  extension_web_request_reporter_->SendWebRequestData(extension_id_, url,
                                                      mojom::WebRequestProtocolType::kHttpHttps,
                                                      contact_initiator_type_);
}

void RendererURLLoaderThrottle::WillStartRequest(network::ResourceRequest* request, bool* defer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (request->url.is_valid() && request->url.SchemeIsHTTPOrHTTPS()) {
    // An opaque origin has no scheme of its own.
    if (request->request_initiator && !request->request_initiator->opaque() &&
        request->request_initiator->scheme() == kExtensionScheme) {
      // The host of an extension's origin is its id. The initiator is looked at first; the
      // isolated world counts only when the initiator is not an extension, and only that branch
      // changes the contact type from its kExtension default.
      extension_id_ = request->request_initiator->host();
    } else if (request->isolated_world_origin && !request->isolated_world_origin->opaque() &&
               request->isolated_world_origin->scheme() == kExtensionScheme) {
      extension_id_ = request->isolated_world_origin->host();
      contact_initiator_type_ = mojom::WebRequestContactInitiatorType::kContentScript;
    }
    // Comes before the skips and the interface test below, so that the report does not depend on
    // whether the request is checked.
    MaybeReportExtensionRequest(request->url);
  }
  const network::mojom::RequestDestination destination = DestinationOf(request->resource_type);
  RecordDestination("RequestDestination", destination);
  // Internal pages are not checked. They leave a zero delay sample but count neither as skipped
  // nor as checked.
  if (request->url.is_valid() && request->url.SchemeIs("redoze")) {
    RecordTime("TotalDelay3", base::TimeDelta());
    return;
  }
  // The sub-resource switch turns off the browser's check of sub-resources,
  // which leaves them to this one; images, styles and fonts have their own.
  if (IsImageStyleOrFont(destination) &&
      base::FeatureList::IsEnabled(kTalvexSafeBrowsingSkipImageCssFont)) {
    VLOG(2) << "WillStartRequest : Skipping: " << request->url.spec() << " : "
            << static_cast<int>(destination);
    RecordTime("TotalDelay3", base::TimeDelta());
    RecordDestination("RequestDestination.Skipped", destination);
    return;
  }
  // Returning here leaves url_checker_ unbound and the count at zero, so later redirects ask
  // nothing and the response is not held.
  if (!safe_browsing_) {
    return;
  }
  RecordDestination("RequestDestination.Checked", destination);
  request_url_ = request->url;
  ++pending_checks_;
  start_request_time_ = base::TimeTicks::Now();
  is_start_request_called_ = true;
  tarnel::mojom::LocalFrameTokenPtr token;
  if (local_frame_token_) {
    token = tarnel::mojom::LocalFrameToken::New(*local_frame_token_);
  }
  // The argument list binds url_checker_, so the disconnect handler can only be set after this
  // call. The reply travels over safe_browsing_ and is guarded by a weak pointer.
  safe_browsing_->CreateCheckerAndCheck(
      std::move(token), url_checker_.BindNewPipeAndPassReceiver(), request->url, request->method,
      request->headers, request->load_flags, destination,
      /*has_user_gesture=*/false, /*originated_from_service_worker=*/false,
      base::BindOnce(&RendererURLLoaderThrottle::OnCheckUrlResult, weak_factory_.GetWeakPtr()));
  // The connection stays for the reply (closing it would drop it); the
  // checker carries the redirects.
  url_checker_.set_disconnect_handler(base::BindOnce(&RendererURLLoaderThrottle::OnMojoDisconnect,
                                                     base::Unretained(this)));
}

// Leaves `defer` alone, so the load follows the redirect while its check runs. The report goes out
// before the checker is tested, so hops of skipped requests are reported as well.
void RendererURLLoaderThrottle::WillRedirectRequest(
    const net::RedirectInfo& redirect_info, const network::mojom::URLResponseHead& response_head,
    bool* defer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  MaybeReportExtensionRequest(redirect_info.new_url);
  // Skipped, blocked, or the checker went: nothing to ask.
  if (!url_checker_.is_bound()) {
    return;
  }
  // One more verdict to wait for: a start and two redirects with no answer yet make three.
  ++pending_checks_;
  // The checker pipe is this throttle's own: its reply needs no weak guard.
  url_checker_->CheckUrl(redirect_info.new_url, redirect_info.new_method,
                         base::BindOnce(&RendererURLLoaderThrottle::OnCheckUrlResult,
                                        base::Unretained(this)));
}

void RendererURLLoaderThrottle::WillProcessResponse(const GURL& response_url,
                                                    network::mojom::URLResponseHead* response_head,
                                                    bool* defer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Also true when nothing was checked or when the checker is gone, since the count is zero in
  // those cases too.
  const bool completed = pending_checks_ == 0;
  base::UmaHistogramBoolean(std::string(kHistogramPrefix) + "IsCheckCompletedOnProcessResponse",
                            completed);
  // Only an answer the cache gave without the network counts as a cached one.
  is_response_from_cache_ = response_head && response_head->was_fetched_via_cache &&
                            !response_head->network_accessed;
  // Set only when a check was sent, so an unchecked load has no start time and records no
  // interval.
  if (is_start_request_called_) {
    const base::TimeDelta interval = base::TimeTicks::Now() - start_request_time_;
    RecordTime("IntervalBetweenStartAndProcess", interval);
    RecordTime(std::string("IntervalBetweenStartAndProcess") +
                   CacheSuffix(is_response_from_cache_),
               interval);
    // A response that need not wait records a zero delay here; a held one records its real delay
    // in CompleteCheck.
    if (completed) {
      RecordTime(std::string("TotalDelay2") + CacheSuffix(is_response_from_cache_),
                 base::TimeDelta());
    }
    is_start_request_called_ = false;
  }
  if (!completed) {
    deferred_ = true;
    defer_start_time_ = base::TimeTicks::Now();
    *defer = true;
    TRACE_EVENT_NESTABLE_ASYNC_BEGIN1(kTraceCategory, kDeferredSlice, TRACE_ID_LOCAL(this),
                                      "original_url", request_url_.spec());
  }
}

void RendererURLLoaderThrottle::OnCheckUrlResult(
    mojo::PendingReceiver<mojom::UrlCheckNotifier> slow_check_notifier, bool proceed,
    bool showed_interstitial) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The start's reply comes over safe_browsing_, which stays open after a block or a lost checker,
  // so it can still arrive when it no longer matters.
  if (blocked_ || !url_checker_.is_bound()) {
    return;  // A notifier it carries closes with it.
  }
  // Without a notifier the two flags are the final verdict. With one they are ignored and the
  // count stays as it is until the notifier speaks or closes.
  if (!slow_check_notifier.is_valid()) {
    CompleteCheck(proceed, showed_interstitial);
    return;
  }
  // The verdict comes later over the notifier; the check stays open.
  if (!notifier_receivers_) {
    notifier_receivers_ = std::make_unique<mojo::ReceiverSet<mojom::UrlCheckNotifier>>();
    notifier_receivers_->set_removed_on_disconnect_callback(base::BindRepeating(
        &RendererURLLoaderThrottle::OnNotifierGone, base::Unretained(this)));
  }
  notifier_receivers_->Add(this, std::move(slow_check_notifier));
}

void RendererURLLoaderThrottle::OnCompleteCheck(bool proceed, bool showed_interstitial) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (notifier_receivers_) {
    // One verdict a notifier: a second one does not count.
    if (!answered_notifiers_.insert(notifier_receivers_->current_receiver()).second) {
      return;
    }
  }
  CompleteCheck(proceed, showed_interstitial);
}

void RendererURLLoaderThrottle::OnNotifierGone(mojo::ReceiverId id) {
  // Erasing one id means the verdict was already counted and the closing changes nothing. Erasing
  // none means the notifier closed unanswered and its check is still open.
  if (answered_notifiers_.erase(id) == 0) {
    CompleteCheck(/*proceed=*/true, /*showed_interstitial=*/false);
  }
}

void RendererURLLoaderThrottle::CompleteCheck(bool proceed, bool showed_interstitial) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (blocked_ || pending_checks_ <= 0) {
    return;
  }
  --pending_checks_;
  // With two checks open, the first pass leaves one and records nothing, and the second reaches
  // zero and records. A refusal records at once, however many are left.
  if (!proceed || pending_checks_ == 0) {
    if (deferred_) {
      total_delay_ = base::TimeTicks::Now() - defer_start_time_;
      RecordTime(std::string("TotalDelay2") + CacheSuffix(is_response_from_cache_), total_delay_);
    }
    RecordTime("TotalDelay3", total_delay_);
  }
  if (proceed) {
    // Resume answers a hold, so a pass that comes before the response step only lowers the count.
    // The flag is cleared first, so that the destructor does not end the slice again.
    if (pending_checks_ == 0 && deferred_) {
      deferred_ = false;
      TRACE_EVENT_NESTABLE_ASYNC_END0(kTraceCategory, kDeferredSlice, TRACE_ID_LOCAL(this));
      RecordTime("TotalDelay", total_delay_);
      delegate()->Resume();
    }
    return;
  }
  // All state is settled before the delegate is called: the flag turns later verdicts away, the
  // unbound checker stops questions about redirects, and closing the notifiers drops the verdicts
  // still on their way.
  blocked_ = true;
  url_checker_.reset();
  notifier_receivers_.reset();
  answered_notifiers_.clear();
  pending_checks_ = 0;
  // The delegate's answer may end this throttle's load: nothing after.
  delegate()->CancelWithError(showed_interstitial ? kNetErrorBlockedByClient : kNetErrorAborted,
                              "SafeBrowsing");
}

void RendererURLLoaderThrottle::OnMojoDisconnect() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An unbound checker means later redirects are not asked about, and a zero count lets a response
  // that has yet to come pass without a hold.
  url_checker_.reset();
  notifier_receivers_.reset();
  answered_notifiers_.clear();
  pending_checks_ = 0;
  if (deferred_) {
    total_delay_ = base::TimeTicks::Now() - defer_start_time_;
    deferred_ = false;
    TRACE_EVENT_NESTABLE_ASYNC_END0(kTraceCategory, kDeferredSlice, TRACE_ID_LOCAL(this));
    delegate()->Resume();
  }
}

}  // namespace talvex_safe_browsing
