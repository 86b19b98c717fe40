/*
 * Records how many tabs are open across all windows each time a tab loads a new page. The observer
 * is attached to one tab's contents, and CountAllTabs takes the total from the browser list.
 */
#include "redoze/browser/ui/tab_load_metrics.h"

#include <algorithm>

#include "base/metrics/histogram_functions.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(TabLoadMetrics);

TabLoadMetrics::TabLoadMetrics(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<TabLoadMetrics>(*web_contents) {}

TabLoadMetrics::~TabLoadMetrics() = default;

// static
int TabLoadMetrics::CountAllTabs(const content::WebContents* web_contents) {
  int tabs = 0;
  bool seen = false;
  for (const Browser* browser : BrowserList::GetInstance()->browsers()) {
    const TabStripModel* strip = browser->tab_strip_model();
    tabs += strip->count();
    for (int i = 0; i < strip->count() && !seen; ++i) {
      seen = strip->GetWebContentsAt(i) == web_contents;
    }
  }
  // A tab not yet in any strip is counted as one more: windows with 3 and 4 tabs give 7 if it is
  // among them, else 8.
  return seen ? tabs : tabs + 1;
}

void TabLoadMetrics::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  // Subframes, same-document moves, uncommitted navigations and error pages are not counted as
  // loads.
  if (!navigation_handle->IsInPrimaryMainFrame() || navigation_handle->IsSameDocument() ||
      !navigation_handle->HasCommitted() || navigation_handle->IsErrorPage()) {
    return;
  }
  base::UmaHistogramCounts10000("Tabs.TabCountPerLoad", CountAllTabs(web_contents()));
}
