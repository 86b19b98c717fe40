// The throttle of navigations to the new tab page of a regular profile:
// at the request's start it decides what the new tab shows. The dashboard
// is the only choice the product has so far, so it lets the navigation
// proceed; a choice that shows another page replaces the navigation from a
// posted task (bound to the throttle's weak pointer).
//
// One per navigation to "redoze://newtab/" of a regular, non-Tor profile;
// UI thread.
#ifndef BROWSER_NEW_TAB_NEW_TAB_SHOWS_NAVIGATION_THROTTLE_H_
#define BROWSER_NEW_TAB_NEW_TAB_SHOWS_NAVIGATION_THROTTLE_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/navigation_throttle.h"
#include "url/gurl.h"

class NewTabShowsNavigationThrottle : public content::NavigationThrottle {
 public:
  // None for Tor windows, guest, system and off-the-record profiles, and
  // for any URL other than "redoze://newtab/" exactly.
  static std::unique_ptr<NewTabShowsNavigationThrottle> MaybeCreateThrottleFor(
      content::NavigationHandle* navigation_handle);

  explicit NewTabShowsNavigationThrottle(content::NavigationHandle* navigation_handle);
  ~NewTabShowsNavigationThrottle() override;

  // content::NavigationThrottle:
  ThrottleCheckResult WillStartRequest() override;
  const char* GetNameForLogging() override;

 private:
  GURL replacement_url_;
  base::WeakPtrFactory<NewTabShowsNavigationThrottle> weak_factory_{this};
};

#endif  // BROWSER_NEW_TAB_NEW_TAB_SHOWS_NAVIGATION_THROTTLE_H_
