// The product's page-load metrics embedder: the platform's observers of a
// new page load, then the performance predictor's.
#ifndef BROWSER_PAGE_LOAD_METRICS_ZELKO_PAGE_LOAD_METRICS_EMBEDDER_H_
#define BROWSER_PAGE_LOAD_METRICS_ZELKO_PAGE_LOAD_METRICS_EMBEDDER_H_

#include "components/page_load_metrics/browser/page_load_metrics_embedder_base.h"

class ZelkoPageLoadMetricsEmbedder : public page_load_metrics::PageLoadMetricsEmbedderBase {
 public:
  explicit ZelkoPageLoadMetricsEmbedder(content::WebContents* web_contents);
  ~ZelkoPageLoadMetricsEmbedder() override;

  void RegisterObservers(page_load_metrics::PageLoadTracker* tracker,
                         content::NavigationHandle* navigation_handle) override;
};

#endif  // BROWSER_PAGE_LOAD_METRICS_ZELKO_PAGE_LOAD_METRICS_EMBEDDER_H_
