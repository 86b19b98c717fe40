// Counts the pages a regular profile's tab loads into the profile's page
// metrics: committed main-frame, cross-document http(s) navigations that do
// not restore a saved page; a reload counts as one only when the browser
// started it.
//
// Tab user data; lives on the UI thread.
#ifndef BROWSER_MISC_METRICS_PAGE_METRICS_TAB_HELPER_H_
#define BROWSER_MISC_METRICS_PAGE_METRICS_TAB_HELPER_H_

#include <optional>

#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace misc_metrics {

class PageMetricsTabHelper : public content::WebContentsObserver,
                             public content::WebContentsUserData<PageMetricsTabHelper> {
 public:
  PageMetricsTabHelper(const PageMetricsTabHelper&) = delete;
  PageMetricsTabHelper& operator=(const PageMetricsTabHelper&) = delete;
  ~PageMetricsTabHelper() override;
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // Whether a finished navigation counts as a page load, and if so whether
  // as a reload; nothing when it does not count.
  static std::optional<bool> CountedAsReload(content::NavigationHandle* navigation_handle);

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;

 private:
  friend class content::WebContentsUserData<PageMetricsTabHelper>;
  explicit PageMetricsTabHelper(content::WebContents* web_contents);
};

}  // namespace misc_metrics

#endif  // BROWSER_MISC_METRICS_PAGE_METRICS_TAB_HELPER_H_
