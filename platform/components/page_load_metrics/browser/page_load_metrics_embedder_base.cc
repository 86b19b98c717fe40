/*
 * Holds the tab's WebContents pointer for its subclasses and supplies an empty RegisterObservers,
 * so a page load gets observers from an override alone.
 */
#include "components/page_load_metrics/browser/page_load_metrics_embedder_base.h"

namespace page_load_metrics {

PageLoadMetricsEmbedderBase::PageLoadMetricsEmbedderBase(content::WebContents* web_contents)
    : web_contents_(web_contents) {}

PageLoadMetricsEmbedderBase::~PageLoadMetricsEmbedderBase() = default;

void PageLoadMetricsEmbedderBase::RegisterObservers(PageLoadTracker*,
                                                    content::NavigationHandle*) {}

}  // namespace page_load_metrics
