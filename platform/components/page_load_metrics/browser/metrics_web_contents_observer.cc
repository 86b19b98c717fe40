/*
 * Moves a tracker through a tab's page load: created at navigation start, held by navigation id,
 * then made the committed load or destroyed at finish. Timings go to the committed tracker,
 * measured as the time passed since its navigation start, and both stores are emptied when the tab
 * is destroyed.
 */
#include "components/page_load_metrics/browser/metrics_web_contents_observer.h"

#include <utility>

#include "content/public/browser/navigation_handle.h"

namespace page_load_metrics {

WEB_CONTENTS_USER_DATA_KEY_IMPL(MetricsWebContentsObserver);

MetricsWebContentsObserver::MetricsWebContentsObserver(
    content::WebContents* web_contents, std::unique_ptr<PageLoadMetricsEmbedderBase> embedder)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<MetricsWebContentsObserver>(*web_contents),
      embedder_(std::move(embedder)) {}

MetricsWebContentsObserver::~MetricsWebContentsObserver() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void MetricsWebContentsObserver::DidStartNavigation(
    content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!navigation_handle->IsInPrimaryMainFrame() || navigation_handle->IsSameDocument()) {
    return;
  }
  auto tracker = std::make_unique<PageLoadTracker>(web_contents(), base::TimeTicks::Now());
  // Observers must be added before Start, or they would miss the start event.
  embedder_->RegisterObservers(tracker.get(), navigation_handle);
  tracker->Start(navigation_handle, web_contents()->GetLastCommittedURL());
  provisional_loads_[navigation_handle->GetNavigationId()] = std::move(tracker);
}

void MetricsWebContentsObserver::DidFinishNavigation(
    content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = provisional_loads_.find(navigation_handle->GetNavigationId());
  // Subframe and same-document navigations got no tracker at start, so they end here.
  if (it == provisional_loads_.end()) {
    return;
  }
  std::unique_ptr<PageLoadTracker> tracker = std::move(it->second);
  provisional_loads_.erase(it);
  if (!navigation_handle->HasCommitted()) {
    return;  // Failed or cancelled without an error page: no page to track.
  }
  // Assigning destroys the previous page's tracker, so its observers are gone before the new
  // page's hear of the commit.
  committed_load_ = std::move(tracker);
  committed_load_->Commit(navigation_handle);
  mojom::PageLoadTiming timing;
  timing.document_timing.dom_content_loaded_event_start =
      base::TimeTicks::Now() - committed_load_->GetNavigationStart();
  committed_load_->UpdateTiming(timing);
}

void MetricsWebContentsObserver::DocumentOnLoadCompletedInPrimaryMainFrame() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!committed_load_) {
    return;
  }
  // Only the load event is filled in; the DOMContentLoaded time went to the same tracker at
  // commit.
  mojom::PageLoadTiming timing;
  timing.document_timing.load_event_start =
      base::TimeTicks::Now() - committed_load_->GetNavigationStart();
  committed_load_->UpdateTiming(timing);
}

void MetricsWebContentsObserver::WebContentsDestroyed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Trackers were given the WebContents pointer, so none is kept past its destruction.
  provisional_loads_.clear();
  committed_load_.reset();
}

}  // namespace page_load_metrics
