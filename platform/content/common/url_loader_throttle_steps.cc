/*
 * Walks a load's throttles one at a time through a start, redirect or response step. The redirect
 * and response entry points store their arguments, and all three go through Begin(), which puts
 * next_throttle_ at 0 and lets AskThrottles() advance it until a throttle defers, a throttle
 * cancels or the list ends. Resume() re-enters that walk after a deferral. step_ marks a step
 * under way, and cancel_error_, once set, keeps later steps from starting.
 */
#include "content/common/url_loader_throttle_steps.h"

#include <utility>

#include "base/logging.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace content {

URLLoaderThrottleSteps::URLLoaderThrottleSteps(
    network::ResourceRequest request, std::vector<std::unique_ptr<URLLoaderThrottle>> throttles)
    : request_(std::move(request)), throttles_(std::move(throttles)) {
  // Makes this object the delegate, the route by which a throttle's Resume() and CancelWithError()
  // calls arrive.
  for (const std::unique_ptr<URLLoaderThrottle>& throttle : throttles_) {
    throttle->set_delegate(this);
  }
}

URLLoaderThrottleSteps::~URLLoaderThrottleSteps() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The throttles go first: none may call back into a half-gone owner.
  throttles_.clear();
}

void URLLoaderThrottleSteps::set_cancel_handler(CancelHandler handler) {
  cancel_handler_ = std::move(handler);
  if (cancel_error_ && cancel_handler_) {
    std::move(cancel_handler_).Run(*cancel_error_);
  }
}

scoped_refptr<network::SharedURLLoaderFactory> URLLoaderThrottleSteps::InterceptLoaderFactory(
    scoped_refptr<network::SharedURLLoaderFactory> factory) {
  for (const std::unique_ptr<URLLoaderThrottle>& throttle : throttles_) {
    factory = throttle->InterceptLoaderFactory(std::move(factory));
  }
  return factory;
}

void URLLoaderThrottleSteps::WillStartRequest(base::OnceClosure proceed) {
  Begin(Step::kStart, std::move(proceed));
}

void URLLoaderThrottleSteps::WillRedirectRequest(const net::RedirectInfo& redirect_info,
                                                 const network::mojom::URLResponseHead& head,
                                                 base::OnceClosure proceed) {
  // Copies are kept because a deferred step asks its remaining throttles after this call has
  // returned.
  redirect_info_ = redirect_info;
  head_ = head;
  Begin(Step::kRedirect, std::move(proceed));
}

void URLLoaderThrottleSteps::WillProcessResponse(const GURL& response_url,
                                                 network::mojom::URLResponseHead head,
                                                 base::OnceClosure proceed) {
  response_url_ = response_url;
  head_ = std::move(head);
  Begin(Step::kResponse, std::move(proceed));
}

void URLLoaderThrottleSteps::Begin(Step step, base::OnceClosure proceed) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (cancel_error_ || step_) {
    return;
  }
  step_ = step;
  proceed_ = std::move(proceed);
  next_throttle_ = 0;
  deferred_ = false;
  AskThrottles();
}

void URLLoaderThrottleSteps::AskOne(URLLoaderThrottle* throttle, bool* defer) {
  switch (*step_) {
    case Step::kStart:
      // The throttles share request_, so a later one sees what an earlier one changed.
      throttle->WillStartRequest(&request_, defer);
      return;
    case Step::kRedirect:
      throttle->WillRedirectRequest(redirect_info_, head_, defer);
      return;
    case Step::kResponse:
      throttle->WillProcessResponse(response_url_, &head_, defer);
      return;
  }
}

// With three throttles, if the one at index 1 defers, the cursor stays at 1; Resume() moves it to
// 2 and only the last is still asked.
void URLLoaderThrottleSteps::AskThrottles() {
  while (next_throttle_ < throttles_.size()) {
    bool defer = false;
    AskOne(throttles_[next_throttle_].get(), &defer);
    if (cancel_error_) {
      return;
    }
    if (defer) {
      deferred_ = true;
      return;
    }
    ++next_throttle_;
  }
  step_.reset();
  // The step is cleared and the closure moved out first, so proceed may begin the next step from
  // inside Run(); no member is touched afterwards.
  base::OnceClosure proceed = std::move(proceed_);
  std::move(proceed).Run();
}

void URLLoaderThrottleSteps::CancelWithError(int error_code, std::string_view custom_reason) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (cancel_error_) {
    return;
  }
  VLOG(1) << "URLLoaderThrottleSteps: " << request_.url.spec() << " refused (" << error_code
          << ", " << custom_reason << ")";
  // Codes that are not negative are replaced: 0 or 5 becomes ERR_BLOCKED_BY_CLIENT, while -2 is
  // kept. A cancelled load thus never reports 0 from cancel_error().
  cancel_error_ = error_code < 0 ? error_code : net::ERR_BLOCKED_BY_CLIENT;
  step_.reset();
  deferred_ = false;
  proceed_.Reset();
  if (cancel_handler_) {
    std::move(cancel_handler_).Run(*cancel_error_);
  }
}

void URLLoaderThrottleSteps::Resume() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only a step a throttle held goes on.
  if (cancel_error_ || !step_ || !deferred_) {
    return;
  }
  deferred_ = false;
  ++next_throttle_;
  AskThrottles();
}

}  // namespace content
