// A check that a navigation passes at each of its steps: before its request
// starts, at every redirect, when a request fails and when the response
// arrives. Throttles are asked in the order the content browser client
// registered them; each answers with a result, and a throttle that defers
// later calls Resume() or CancelDeferredNavigation() on itself.
//
// Owned by its navigation (one throttle belongs to one navigation); lives on
// the UI thread and is destroyed with the navigation, so a throttle's posted
// work must hold a weak pointer. A throttle must never start a new
// navigation from inside a hook: it posts a task for that.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_H_

#include <optional>
#include <string>

#include "net/base/net_errors.h"

namespace content {

class NavigationHandle;

class NavigationThrottle {
 public:
  enum ThrottleAction {
    // Go on to the next throttle, then the next step.
    PROCEED,
    // Wait: the throttle calls Resume() or CancelDeferredNavigation() later.
    DEFER,
    // End the navigation; with error-page content that page is committed.
    CANCEL,
    // End the navigation quietly, with no error page and no history entry.
    CANCEL_AND_IGNORE,
    // Refuse the request: the navigation commits an error page.
    BLOCK_REQUEST,
    // Refuse the response: the navigation commits an error page.
    BLOCK_RESPONSE,
  };

  // An action, the net error it ends the navigation with and, for actions
  // that commit an error page, that page's HTML (none: the platform's own).
  class ThrottleCheckResult {
   public:
    // NOLINTNEXTLINE(google-explicit-constructor): a bare action is a result.
    ThrottleCheckResult(ThrottleAction action);
    ThrottleCheckResult(ThrottleAction action, net::Error net_error_code);
    ThrottleCheckResult(ThrottleAction action, net::Error net_error_code,
                        std::optional<std::string> error_page_content);
    ThrottleCheckResult(const ThrottleCheckResult&);
    ThrottleCheckResult& operator=(const ThrottleCheckResult&);
    ~ThrottleCheckResult();

    ThrottleAction action() const { return action_; }
    net::Error net_error_code() const { return net_error_code_; }
    const std::optional<std::string>& error_page_content() const {
      return error_page_content_;
    }

   private:
    ThrottleAction action_;
    net::Error net_error_code_;
    std::optional<std::string> error_page_content_;
  };

  explicit NavigationThrottle(NavigationHandle* navigation_handle);
  NavigationThrottle(const NavigationThrottle&) = delete;
  NavigationThrottle& operator=(const NavigationThrottle&) = delete;
  virtual ~NavigationThrottle();

  // The steps; each defaults to PROCEED.
  virtual ThrottleCheckResult WillStartRequest();
  virtual ThrottleCheckResult WillRedirectRequest();
  virtual ThrottleCheckResult WillFailRequest();
  virtual ThrottleCheckResult WillProcessResponse();
  virtual ThrottleCheckResult WillCommitWithoutUrlLoader();

  // The name in logs and in the main job's per-navigation report.
  virtual const char* GetNameForLogging() = 0;

  NavigationHandle* navigation_handle() const { return navigation_handle_; }

 protected:
  // After DEFER: go on with the next throttle.
  void Resume();
  // After DEFER: end the navigation with `result` (not PROCEED or DEFER).
  void CancelDeferredNavigation(ThrottleCheckResult result);

 private:
  NavigationHandle* const navigation_handle_;
};

// The result's text for logs: "proceed", "defer", "cancel", ...
const char* ThrottleActionName(NavigationThrottle::ThrottleAction action);

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_H_
