/*
 * Passes page-load timings on to the tab's savings predictor. OnCommit decides whether the page is
 * followed: private tabs and tabs without a helper stop there. For the rest, three paint and load
 * hooks share ForwardTiming, which hands over the whole timing record on each event.
 */
#include "components/zelko_perf_predictor/browser/perf_predictor_page_metrics_observer.h"

#include "base/logging.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"

namespace zelko_perf_predictor {

PerfPredictorPageMetricsObserver::PerfPredictorPageMetricsObserver() = default;
PerfPredictorPageMetricsObserver::~PerfPredictorPageMetricsObserver() = default;

PerfPredictorPageMetricsObserver::ObservePolicy PerfPredictorPageMetricsObserver::OnCommit(
    content::NavigationHandle* navigation_handle) {
  content::WebContents* web_contents = navigation_handle->GetWebContents();
  // 1.
  if (web_contents->GetBrowserContext()->IsOffTheRecord()) {
    return STOP_OBSERVING;
  }
  // 2-5.
  navigation_id_ = navigation_handle->GetNavigationId();
  // Keeps the fact and not the pointer; ForwardTiming fetches the helper anew for each event.
  has_helper_ = PerfPredictorTabHelper::FromWebContents(web_contents) != nullptr;
  if (!has_helper_) {
    VLOG(2) << navigation_id_ << " could not get PerfPredictorTabHelper";
    return STOP_OBSERVING;
  }
  return CONTINUE_OBSERVING;
}

void PerfPredictorPageMetricsObserver::ForwardTiming(
    const page_load_metrics::mojom::PageLoadTiming& timing) {
  // The flag is tested first, so before a successful commit neither the delegate nor the tab is
  // asked. The lookup can still give null, which is why the result is checked again.
  PerfPredictorTabHelper* helper =
      has_helper_ ? PerfPredictorTabHelper::FromWebContents(GetDelegate().GetWebContents())
                  : nullptr;
  if (!helper) {
    VLOG(2) << "PerfPredictorTabHelper not ready for timing updates";
    return;
  }
  helper->OnTimingUpdated(timing);
}

void PerfPredictorPageMetricsObserver::OnFirstContentfulPaintInPage(
    const page_load_metrics::mojom::PageLoadTiming& timing) {
  ForwardTiming(timing);
}

void PerfPredictorPageMetricsObserver::OnFirstMeaningfulPaintInMainFrameDocument(
    const page_load_metrics::mojom::PageLoadTiming& timing) {
  ForwardTiming(timing);
}

void PerfPredictorPageMetricsObserver::OnLoadEventStart(
    const page_load_metrics::mojom::PageLoadTiming& timing) {
  ForwardTiming(timing);
}

}  // namespace zelko_perf_predictor
