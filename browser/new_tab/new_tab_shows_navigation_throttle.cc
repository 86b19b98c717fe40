#include "browser/new_tab/new_tab_shows_navigation_throttle.h"

#include "browser/profiles/zelko_profile_util.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

// static
std::unique_ptr<NewTabShowsNavigationThrottle>
NewTabShowsNavigationThrottle::MaybeCreateThrottleFor(content::NavigationHandle* handle) {
  // 1.
  content::WebContents* web_contents = handle->GetWebContents();
  Profile* profile =
      web_contents ? Profile::FromBrowserContext(web_contents->GetBrowserContext()) : nullptr;
  // 2.-4. Regular profiles only (Tor windows are off the record too).
  if (!profile || zelko::IsTorProfile(profile) || profile->IsGuestSession() ||
      !profile->IsRegularProfile()) {
    return nullptr;
  }
  // 5. The canonical texts, compared exactly.
  static const GURL kNewTab("redoze://newtab/");
  if (handle->GetURL().spec() != kNewTab.spec()) {
    return nullptr;
  }
  // 6.
  return std::make_unique<NewTabShowsNavigationThrottle>(handle);
}

NewTabShowsNavigationThrottle::NewTabShowsNavigationThrottle(content::NavigationHandle* handle)
    : content::NavigationThrottle(handle) {}

NewTabShowsNavigationThrottle::~NewTabShowsNavigationThrottle() {
  // Destruction order: weak pointers first, then the URL, then the base.
  weak_factory_.InvalidateWeakPtrs();
}

content::NavigationThrottle::ThrottleCheckResult
NewTabShowsNavigationThrottle::WillStartRequest() {
  // The new tab shows the dashboard: nothing to replace.
  return PROCEED;
}

const char* NewTabShowsNavigationThrottle::GetNameForLogging() {
  return "NewTabShowsNavigationThrottle";
}
