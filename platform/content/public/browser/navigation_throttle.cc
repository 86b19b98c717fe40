/*
 * Supplies the defaults a throttle inherits: hooks that let the navigation go on, and results that
 * fill in what the caller left out. Each shorter result constructor delegates to a longer one,
 * ending at the one that stores all three fields. A throttle that deferred answers later through
 * its navigation handle, passing itself as the one that answers.
 */
#include "content/public/browser/navigation_throttle.h"

#include <utility>

#include "content/public/browser/navigation_handle.h"

namespace content {

// Picks the net error from the action: net::OK for PROCEED and DEFER, net::ERR_ABORTED for CANCEL
// and CANCEL_AND_IGNORE. A bare BLOCK_REQUEST, for example, becomes BLOCK_REQUEST with
// net::ERR_BLOCKED_BY_CLIENT and no page HTML.
NavigationThrottle::ThrottleCheckResult::ThrottleCheckResult(ThrottleAction action)
    : ThrottleCheckResult(action, action == PROCEED || action == DEFER
                                      ? net::OK
                                      : (action == BLOCK_REQUEST || action == BLOCK_RESPONSE
                                             ? net::ERR_BLOCKED_BY_CLIENT
                                             : net::ERR_ABORTED)) {}

NavigationThrottle::ThrottleCheckResult::ThrottleCheckResult(ThrottleAction action,
                                                             net::Error net_error_code)
    : ThrottleCheckResult(action, net_error_code, std::nullopt) {}

NavigationThrottle::ThrottleCheckResult::ThrottleCheckResult(
    ThrottleAction action, net::Error net_error_code,
    std::optional<std::string> error_page_content)
    : action_(action),
      net_error_code_(net_error_code),
      error_page_content_(std::move(error_page_content)) {}

NavigationThrottle::ThrottleCheckResult::ThrottleCheckResult(const ThrottleCheckResult&) =
    default;
NavigationThrottle::ThrottleCheckResult& NavigationThrottle::ThrottleCheckResult::operator=(
    const ThrottleCheckResult&) = default;
NavigationThrottle::ThrottleCheckResult::~ThrottleCheckResult() = default;

NavigationThrottle::NavigationThrottle(NavigationHandle* navigation_handle)
    : navigation_handle_(navigation_handle) {}

NavigationThrottle::~NavigationThrottle() = default;

// The bare action converts implicitly through the one-argument constructor, giving net::OK and no
// error page.
NavigationThrottle::ThrottleCheckResult NavigationThrottle::WillStartRequest() {
  return PROCEED;
}
NavigationThrottle::ThrottleCheckResult NavigationThrottle::WillRedirectRequest() {
  return PROCEED;
}
NavigationThrottle::ThrottleCheckResult NavigationThrottle::WillFailRequest() {
  return PROCEED;
}
NavigationThrottle::ThrottleCheckResult NavigationThrottle::WillProcessResponse() {
  return PROCEED;
}
NavigationThrottle::ThrottleCheckResult NavigationThrottle::WillCommitWithoutUrlLoader() {
  return PROCEED;
}

// ResumeFromThrottle() is private in NavigationHandle and friendship is not inherited, so
// subclasses reach it through this method.
void NavigationThrottle::Resume() {
  navigation_handle_->ResumeFromThrottle(this);
}

void NavigationThrottle::CancelDeferredNavigation(ThrottleCheckResult result) {
  navigation_handle_->CancelDeferredFromThrottle(this, std::move(result));
}

const char* ThrottleActionName(NavigationThrottle::ThrottleAction action) {
  switch (action) {
    case NavigationThrottle::PROCEED:
      return "proceed";
    case NavigationThrottle::DEFER:
      return "defer";
    case NavigationThrottle::CANCEL:
      return "cancel";
    case NavigationThrottle::CANCEL_AND_IGNORE:
      return "cancel and ignore";
    case NavigationThrottle::BLOCK_REQUEST:
      return "block request";
    case NavigationThrottle::BLOCK_RESPONSE:
      return "block response";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "unknown";
}

}  // namespace content
