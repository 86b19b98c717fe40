/*
 * Supplies the default answers of the hooks that return a policy, so a subclass overrides just
 * those it needs. Ordinary starts, fenced-frame starts and commits go on observing, while
 * prerendered and previewed starts opt out.
 */
#include "components/page_load_metrics/browser/page_load_metrics_observer.h"

namespace page_load_metrics {

PageLoadMetricsObserver::PageLoadMetricsObserver() = default;
PageLoadMetricsObserver::~PageLoadMetricsObserver() = default;

PageLoadMetricsObserver::ObservePolicy PageLoadMetricsObserver::OnStart(
    content::NavigationHandle*, const GURL&, bool) {
  return CONTINUE_OBSERVING;
}

PageLoadMetricsObserver::ObservePolicy PageLoadMetricsObserver::OnFencedFramesStart(
    content::NavigationHandle*, const GURL&) {
  return CONTINUE_OBSERVING;
}

PageLoadMetricsObserver::ObservePolicy PageLoadMetricsObserver::OnPrerenderStart(
    content::NavigationHandle*, const GURL&) {
  // An observer meant for prerendered pages has to override this hook, as the default gives up at
  // the start.
  return STOP_OBSERVING;
}

PageLoadMetricsObserver::ObservePolicy PageLoadMetricsObserver::OnPreviewStart(
    content::NavigationHandle*, const GURL&) {
  return STOP_OBSERVING;
}

PageLoadMetricsObserver::ObservePolicy PageLoadMetricsObserver::OnCommit(
    content::NavigationHandle*) {
  return CONTINUE_OBSERVING;
}

}  // namespace page_load_metrics
