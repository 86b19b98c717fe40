#include "components/talvex_safe_browsing/content/renderer/renderer_url_loader_throttle.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "services/network/public/cpp/resource_request.h"

namespace talvex_safe_browsing {
namespace {

// The platform's resource type numbers (the interface carries the
// request's destination instead).
constexpr int kResourceTypeSubFrame = 1;
constexpr int kResourceTypeStylesheet = 2;
constexpr int kResourceTypeScript = 3;
constexpr int kResourceTypeImage = 4;

network::mojom::RequestDestination DestinationOf(int resource_type) {
  switch (resource_type) {
    case kResourceTypeScript:
      return network::mojom::RequestDestination::kScript;
    case kResourceTypeSubFrame:
      return network::mojom::RequestDestination::kIframe;
    case kResourceTypeImage:
      return network::mojom::RequestDestination::kImage;
    case kResourceTypeStylesheet:
      return network::mojom::RequestDestination::kStyle;
    default:
      return network::mojom::RequestDestination::kEmpty;
  }
}

}  // namespace

RendererURLLoaderThrottle::RendererURLLoaderThrottle(
    mojo::PendingRemote<mojom::SafeBrowsing> safe_browsing,
    std::optional<base::UnguessableToken> frame_token)
    : frame_token_(std::move(frame_token)) {
  if (safe_browsing.is_valid()) {
    safe_browsing_.Bind(std::move(safe_browsing));
  }
}

RendererURLLoaderThrottle::~RendererURLLoaderThrottle() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void RendererURLLoaderThrottle::WillStartRequest(network::ResourceRequest* request, bool* defer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!safe_browsing_) {
    return;
  }
  tarnel::mojom::LocalFrameTokenPtr token;
  if (frame_token_) {
    token = tarnel::mojom::LocalFrameToken::New(*frame_token_);
  }
  safe_browsing_.set_disconnect_handler(base::BindOnce(&RendererURLLoaderThrottle::OnBrowserGone,
                                                       weak_factory_.GetWeakPtr()));
  safe_browsing_->CreateCheckerAndCheck(
      std::move(token), url_checker_.BindNewPipeAndPassReceiver(), request->url, request->method,
      request->headers, request->load_flags, DestinationOf(request->resource_type),
      /*has_user_gesture=*/false, /*originated_from_service_worker=*/false,
      base::BindOnce(&RendererURLLoaderThrottle::OnCheckAnswered, weak_factory_.GetWeakPtr()));
  deferred_ = true;
  *defer = true;
}

void RendererURLLoaderThrottle::OnCheckAnswered(
    mojo::PendingReceiver<mojom::UrlCheckNotifier> slow_check_notifier, bool proceed,
    bool showed_interstitial) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (slow_check_notifier.is_valid()) {
    // The verdict comes later over the notifier; a notifier closed unused
    // means the browser gave up on the check.
    notifier_receiver_.Bind(std::move(slow_check_notifier));
    notifier_receiver_.set_disconnect_handler(base::BindOnce(
        &RendererURLLoaderThrottle::OnBrowserGone, weak_factory_.GetWeakPtr()));
    return;
  }
  Decide(proceed, showed_interstitial);
}

void RendererURLLoaderThrottle::OnCompleteCheck(bool proceed, bool showed_interstitial) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Decide(proceed, showed_interstitial);
}

void RendererURLLoaderThrottle::OnBrowserGone() {
  Decide(/*proceed=*/true, /*showed_interstitial=*/false);
}

void RendererURLLoaderThrottle::Decide(bool proceed, bool showed_interstitial) {
  if (decided_ || !deferred_) {
    return;
  }
  decided_ = true;
  // The delegate's answer may end this throttle's resource: nothing after.
  if (proceed) {
    delegate()->Resume();
  } else {
    delegate()->CancelWithError(showed_interstitial ? kNetErrorBlockedByClient : kNetErrorAborted,
                                "SafeBrowsing");
  }
}

}  // namespace talvex_safe_browsing
