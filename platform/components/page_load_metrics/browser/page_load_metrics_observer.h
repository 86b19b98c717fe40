// An observer of one page load, owned by its tracker. Each hook answers
// whether it wants to go on observing; after STOP_OBSERVING it hears
// nothing more. The timing hooks run once per page, when their time first
// becomes known, with the whole timing record as it stands then.
//
// Lives on the UI thread.
#ifndef COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_METRICS_OBSERVER_H_
#define COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_METRICS_OBSERVER_H_

#include "components/page_load_metrics/browser/page_load_timing.h"
#include "url/gurl.h"

namespace content {
class NavigationHandle;
class WebContents;
}  // namespace content

namespace page_load_metrics {

// What an observer may ask of the page load it observes.
class PageLoadMetricsObserverDelegate {
 public:
  virtual ~PageLoadMetricsObserverDelegate() = default;
  virtual content::WebContents* GetWebContents() const = 0;
  virtual base::TimeTicks GetNavigationStart() const = 0;
};

class PageLoadMetricsObserver {
 public:
  enum ObservePolicy { CONTINUE_OBSERVING, STOP_OBSERVING };

  PageLoadMetricsObserver();
  PageLoadMetricsObserver(const PageLoadMetricsObserver&) = delete;
  PageLoadMetricsObserver& operator=(const PageLoadMetricsObserver&) = delete;
  virtual ~PageLoadMetricsObserver();

  // The page load started; the starts of page loads in fenced frames, of
  // prerendered and of previewed pages each have their own hook.
  virtual ObservePolicy OnStart(content::NavigationHandle* navigation_handle,
                                const GURL& currently_committed_url,
                                bool started_in_foreground);
  virtual ObservePolicy OnFencedFramesStart(content::NavigationHandle* navigation_handle,
                                            const GURL& currently_committed_url);
  virtual ObservePolicy OnPrerenderStart(content::NavigationHandle* navigation_handle,
                                         const GURL& currently_committed_url);
  virtual ObservePolicy OnPreviewStart(content::NavigationHandle* navigation_handle,
                                       const GURL& currently_committed_url);
  // The page load's navigation committed.
  virtual ObservePolicy OnCommit(content::NavigationHandle* navigation_handle);

  virtual void OnFirstContentfulPaintInPage(const mojom::PageLoadTiming& timing) {}
  virtual void OnFirstMeaningfulPaintInMainFrameDocument(const mojom::PageLoadTiming& timing) {}
  virtual void OnDomContentLoadedEventStart(const mojom::PageLoadTiming& timing) {}
  virtual void OnLoadEventStart(const mojom::PageLoadTiming& timing) {}

  const PageLoadMetricsObserverDelegate& GetDelegate() const { return *delegate_; }
  void SetDelegate(PageLoadMetricsObserverDelegate* delegate) { delegate_ = delegate; }

 private:
  PageLoadMetricsObserverDelegate* delegate_ = nullptr;
};

}  // namespace page_load_metrics

#endif  // COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_METRICS_OBSERVER_H_
