/*
 * Extends the base embedder's registration: once the base class has added its own observers, a
 * freshly built performance predictor observer joins them.
 */
#include "browser/page_load_metrics/zelko_page_load_metrics_embedder.h"

#include <memory>

#include "components/page_load_metrics/browser/page_load_tracker.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_page_metrics_observer.h"

ZelkoPageLoadMetricsEmbedder::ZelkoPageLoadMetricsEmbedder(content::WebContents* web_contents)
    : PageLoadMetricsEmbedderBase(web_contents) {}

ZelkoPageLoadMetricsEmbedder::~ZelkoPageLoadMetricsEmbedder() = default;

void ZelkoPageLoadMetricsEmbedder::RegisterObservers(
    page_load_metrics::PageLoadTracker* tracker, content::NavigationHandle* navigation_handle) {
  PageLoadMetricsEmbedderBase::RegisterObservers(tracker, navigation_handle);
  // Each call builds a new observer and gives up ownership of it, so this class keeps nothing per
  // page load.
  tracker->AddObserver(std::make_unique<zelko_perf_predictor::PerfPredictorPageMetricsObserver>());
}
