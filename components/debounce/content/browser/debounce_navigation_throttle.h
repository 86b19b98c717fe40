// Skips bounce-tracking hops: when a main-frame navigation, or one of its
// redirects, goes to a URL a debounce rule rewrites, the throttle cancels it
// and starts a navigation to the destination in the same tab (from a posted
// task). A per-tab list of the hosts debounced to in the current chain
// stops rules from bouncing between hosts; a navigation the user starts
// anew empties it.
//
// One per navigation of a profile whose debounce preference is on; UI
// thread.
#ifndef COMPONENTS_DEBOUNCE_CONTENT_BROWSER_DEBOUNCE_NAVIGATION_THROTTLE_H_
#define COMPONENTS_DEBOUNCE_CONTENT_BROWSER_DEBOUNCE_NAVIGATION_THROTTLE_H_

#include <memory>
#include <string>
#include <vector>

#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/web_contents_user_data.h"

namespace debounce {

class DebounceService;

// The hosts this tab has been debounced to in its current chain.
class DebounceRedirectRecord : public content::WebContentsUserData<DebounceRedirectRecord> {
 public:
  ~DebounceRedirectRecord() override;
  std::vector<std::string>& hosts() { return hosts_; }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<DebounceRedirectRecord>;
  explicit DebounceRedirectRecord(content::WebContents* web_contents);

  std::vector<std::string> hosts_;
};

class DebounceNavigationThrottle : public content::NavigationThrottle {
 public:
  // None without a service or while the profile's debounce preference is
  // off.
  static std::unique_ptr<DebounceNavigationThrottle> MaybeCreate(
      content::NavigationHandle* navigation_handle, DebounceService* service);

  DebounceNavigationThrottle(content::NavigationHandle* navigation_handle,
                             DebounceService* service);
  ~DebounceNavigationThrottle() override;

  // content::NavigationThrottle:
  ThrottleCheckResult WillStartRequest() override;
  ThrottleCheckResult WillRedirectRequest() override;
  const char* GetNameForLogging() override;

 private:
  ThrottleCheckResult MaybeRedirect();

  DebounceService* const service_;
};

}  // namespace debounce

#endif  // COMPONENTS_DEBOUNCE_CONTENT_BROWSER_DEBOUNCE_NAVIGATION_THROTTLE_H_
