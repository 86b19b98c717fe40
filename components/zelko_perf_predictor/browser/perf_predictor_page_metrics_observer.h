// Brings a tab's page-load timings to its savings predictor: at commit it
// finds the tab's PerfPredictorTabHelper, and at first contentful paint,
// first meaningful paint and the load event's start it hands the page's
// timing record to that helper. Private tabs are not followed.
//
// Owned by its page-load tracker; lives on the UI thread.
#ifndef COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_PERF_PREDICTOR_PAGE_METRICS_OBSERVER_H_
#define COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_PERF_PREDICTOR_PAGE_METRICS_OBSERVER_H_

#include <cstdint>

#include "components/page_load_metrics/browser/page_load_metrics_observer.h"

namespace zelko_perf_predictor {

class PerfPredictorPageMetricsObserver : public page_load_metrics::PageLoadMetricsObserver {
 public:
  PerfPredictorPageMetricsObserver();
  ~PerfPredictorPageMetricsObserver() override;

  // page_load_metrics::PageLoadMetricsObserver:
  ObservePolicy OnCommit(content::NavigationHandle* navigation_handle) override;
  void OnFirstContentfulPaintInPage(
      const page_load_metrics::mojom::PageLoadTiming& timing) override;
  void OnFirstMeaningfulPaintInMainFrameDocument(
      const page_load_metrics::mojom::PageLoadTiming& timing) override;
  void OnLoadEventStart(const page_load_metrics::mojom::PageLoadTiming& timing) override;

 private:
  void ForwardTiming(const page_load_metrics::mojom::PageLoadTiming& timing);

  int64_t navigation_id_ = 0;
  // Found at commit. The helper is the tab's user data and the tracker goes
  // with the tab's observers before the user data, so it outlives every
  // hook that reads it; it is looked up again rather than kept when the tab
  // is gone.
  bool has_helper_ = false;
};

}  // namespace zelko_perf_predictor

#endif  // COMPONENTS_ZELKO_PERF_PREDICTOR_BROWSER_PERF_PREDICTOR_PAGE_METRICS_OBSERVER_H_
