// One main-frame page load of a tab, from its navigation's start to the
// next page: it owns the observers the embedder registered and tells them
// of the start, the commit and each timing the first time it is known.
//
// Owned by the tab's MetricsWebContentsObserver; lives on the UI thread.
#ifndef COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_TRACKER_H_
#define COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_TRACKER_H_

#include <memory>
#include <vector>

#include "base/sequence_checker.h"
#include "components/page_load_metrics/browser/page_load_metrics_observer.h"

namespace page_load_metrics {

class PageLoadTracker : public PageLoadMetricsObserverDelegate {
 public:
  PageLoadTracker(content::WebContents* web_contents, base::TimeTicks navigation_start);
  PageLoadTracker(const PageLoadTracker&) = delete;
  PageLoadTracker& operator=(const PageLoadTracker&) = delete;
  ~PageLoadTracker() override;

  // Takes `observer` for the rest of the page load.
  void AddObserver(std::unique_ptr<PageLoadMetricsObserver> observer);

  void Start(content::NavigationHandle* navigation_handle, const GURL& currently_committed_url);
  void Commit(content::NavigationHandle* navigation_handle);
  // Merges what `timing` knows into the page's record (a known time is never
  // replaced) and runs the hooks of the times that became known.
  void UpdateTiming(const mojom::PageLoadTiming& timing);

  const mojom::PageLoadTiming& timing() const { return timing_; }
  size_t observer_count_for_testing() const { return observers_.size(); }

  // PageLoadMetricsObserverDelegate:
  content::WebContents* GetWebContents() const override { return web_contents_; }
  base::TimeTicks GetNavigationStart() const override { return timing_.navigation_start; }

 private:
  // Runs `hook` on every observer and drops those that stop observing.
  template <typename Hook>
  void Dispatch(Hook hook);

  SEQUENCE_CHECKER(sequence_checker_);
  content::WebContents* const web_contents_;
  mojom::PageLoadTiming timing_;
  std::vector<std::unique_ptr<PageLoadMetricsObserver>> observers_;
};

}  // namespace page_load_metrics

#endif  // COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_TRACKER_H_
