// Records "Tabs.TabCountPerLoad" for each page a tab loads: how many tabs
// all windows hold when a main frame commits a new document (not for
// same-document or failed navigations).
//
// A tab helper; UI thread.
#ifndef REDOZE_BROWSER_UI_TAB_LOAD_METRICS_H_
#define REDOZE_BROWSER_UI_TAB_LOAD_METRICS_H_

#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

class TabLoadMetrics : public content::WebContentsObserver,
                       public content::WebContentsUserData<TabLoadMetrics> {
 public:
  TabLoadMetrics(const TabLoadMetrics&) = delete;
  TabLoadMetrics& operator=(const TabLoadMetrics&) = delete;
  ~TabLoadMetrics() override;
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // The tabs of every window (at least the one of `web_contents`, which may
  // not have joined a window yet).
  static int CountAllTabs(const content::WebContents* web_contents);

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;

 private:
  friend class content::WebContentsUserData<TabLoadMetrics>;
  explicit TabLoadMetrics(content::WebContents* web_contents);
};

#endif  // REDOZE_BROWSER_UI_TAB_LOAD_METRICS_H_
