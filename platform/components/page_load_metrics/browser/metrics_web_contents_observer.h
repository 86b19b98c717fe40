// Keeps the page-load trackers of one tab: a provisional tracker for every
// main-frame, cross-document navigation that starts (the embedder registers
// its observers on it), which becomes the tab's committed page load when the
// navigation commits and is dropped when it does not.
//
// Timings in this browser: tabs draw nothing, so no paint time is ever
// known; the document's DOMContentLoaded is taken when its navigation
// commits (the document arrives whole and is read at once) and its load
// event when the tab reports the main frame's document and everything it
// references loaded.
//
// Tab user data; lives on the UI thread.
#ifndef COMPONENTS_PAGE_LOAD_METRICS_BROWSER_METRICS_WEB_CONTENTS_OBSERVER_H_
#define COMPONENTS_PAGE_LOAD_METRICS_BROWSER_METRICS_WEB_CONTENTS_OBSERVER_H_

#include <cstdint>
#include <map>
#include <memory>

#include "base/sequence_checker.h"
#include "components/page_load_metrics/browser/page_load_metrics_embedder_base.h"
#include "components/page_load_metrics/browser/page_load_tracker.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace page_load_metrics {

class MetricsWebContentsObserver
    : public content::WebContentsObserver,
      public content::WebContentsUserData<MetricsWebContentsObserver> {
 public:
  MetricsWebContentsObserver(const MetricsWebContentsObserver&) = delete;
  MetricsWebContentsObserver& operator=(const MetricsWebContentsObserver&) = delete;
  ~MetricsWebContentsObserver() override;
  WEB_CONTENTS_USER_DATA_KEY_DECL();

  // The tab's committed page load, or null before the first commit.
  PageLoadTracker* committed_load() const { return committed_load_.get(); }

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* navigation_handle) override;
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  void DocumentOnLoadCompletedInPrimaryMainFrame() override;
  void WebContentsDestroyed() override;

 private:
  friend class content::WebContentsUserData<MetricsWebContentsObserver>;

  MetricsWebContentsObserver(content::WebContents* web_contents,
                             std::unique_ptr<PageLoadMetricsEmbedderBase> embedder);

  SEQUENCE_CHECKER(sequence_checker_);
  std::unique_ptr<PageLoadMetricsEmbedderBase> embedder_;
  // By navigation id.
  std::map<int64_t, std::unique_ptr<PageLoadTracker>> provisional_loads_;
  std::unique_ptr<PageLoadTracker> committed_load_;
};

}  // namespace page_load_metrics

#endif  // COMPONENTS_PAGE_LOAD_METRICS_BROWSER_METRICS_WEB_CONTENTS_OBSERVER_H_
