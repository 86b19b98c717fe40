// The throttles of one load, asked in order at each of its steps: before
// the request goes out, at every redirect (once per hop: the load is one
// load however many hops it takes) and when the response head arrives. A throttle that defers holds
// the step until it resumes; the next throttle is asked after it. A
// throttle may end the load at a step or at any time between them (a late
// verdict); the load's owner hears of that once, through its cancel
// handler, and no step proceeds after it.
//
// Owned by the load it throttles (a renderer's sub-resource load, a
// browser's navigation); one sequence.
#ifndef CONTENT_COMMON_URL_LOADER_THROTTLE_STEPS_H_
#define CONTENT_COMMON_URL_LOADER_THROTTLE_STEPS_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "content/public/common/url_loader_throttle.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_response_head.h"
#include "url/gurl.h"

namespace content {

class URLLoaderThrottleSteps : public URLLoaderThrottle::Delegate {
 public:
  using CancelHandler = base::OnceCallback<void(int net_error)>;

  URLLoaderThrottleSteps(network::ResourceRequest request,
                         std::vector<std::unique_ptr<URLLoaderThrottle>> throttles);
  URLLoaderThrottleSteps(const URLLoaderThrottleSteps&) = delete;
  URLLoaderThrottleSteps& operator=(const URLLoaderThrottleSteps&) = delete;
  ~URLLoaderThrottleSteps() override;

  // Who hears that a throttle ended the load; a cancel that came while no
  // handler was set reaches the next one set.
  void set_cancel_handler(CancelHandler handler);

  // Each step's `proceed` runs once every throttle let it pass: inside the
  // call when none deferred, else from the resuming throttle's call. It
  // never runs once the load was cancelled. One step at a time.
  void WillStartRequest(base::OnceClosure proceed);
  void WillRedirectRequest(const net::RedirectInfo& redirect_info,
                           const network::mojom::URLResponseHead& head, base::OnceClosure proceed);
  void WillProcessResponse(const GURL& response_url, network::mojom::URLResponseHead head,
                           base::OnceClosure proceed);

  // A step is waiting for a throttle.
  bool held() const { return step_.has_value(); }
  bool cancelled() const { return cancel_error_.has_value(); }
  // The refusing throttle's net error; 0 while none refused.
  int cancel_error() const { return cancel_error_.value_or(0); }
  const network::ResourceRequest& request() const { return request_; }
  size_t throttle_count() const { return throttles_.size(); }
  // The factory the load's requests are made from, wrapped by each
  // throttle that reads or rewrites bodies (the last outermost).
  scoped_refptr<network::SharedURLLoaderFactory> InterceptLoaderFactory(
      scoped_refptr<network::SharedURLLoaderFactory> factory);

  // URLLoaderThrottle::Delegate:
  void CancelWithError(int error_code, std::string_view custom_reason) override;
  void Resume() override;

 private:
  enum class Step { kStart, kRedirect, kResponse };

  void Begin(Step step, base::OnceClosure proceed);
  void AskThrottles();
  void AskOne(URLLoaderThrottle* throttle, bool* defer);

  network::ResourceRequest request_;
  std::vector<std::unique_ptr<URLLoaderThrottle>> throttles_;
  // The step under way and its arguments.
  std::optional<Step> step_;
  base::OnceClosure proceed_;
  size_t next_throttle_ = 0;
  bool deferred_ = false;
  net::RedirectInfo redirect_info_;
  network::mojom::URLResponseHead head_;
  GURL response_url_;
  std::optional<int> cancel_error_;
  CancelHandler cancel_handler_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_COMMON_URL_LOADER_THROTTLE_STEPS_H_
