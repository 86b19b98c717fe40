/*
 * Drives a page load's observers from one timing record. Start and Commit go through Dispatch,
 * which erases the observers that answer STOP_OBSERVING, so later calls reach just those still in
 * the list. UpdateTiming merges the incoming times into `timing_` and then runs the timing hooks,
 * which return nothing and so cannot drop an observer. Observers have to be added before Start to
 * hear it, as AddObserver replays nothing.
 */
#include "components/page_load_metrics/browser/page_load_tracker.h"

#include <algorithm>
#include <utility>

namespace page_load_metrics {
namespace {

// Sets `into` from `from` when `into` is still unknown; true when it became
// known just now.
bool TakeFirst(std::optional<base::TimeDelta>& into, const std::optional<base::TimeDelta>& from) {
  // Presence is tested, not value, so a time of zero counts as known. With `into` at 120 ms and
  // `from` at 90 ms, 120 ms stays and the result is false.
  if (into || !from) {
    return false;
  }
  into = from;
  return true;
}

}  // namespace

PageLoadTracker::PageLoadTracker(content::WebContents* web_contents,
                                 base::TimeTicks navigation_start)
    : web_contents_(web_contents) {
  timing_.navigation_start = navigation_start;
}

PageLoadTracker::~PageLoadTracker() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void PageLoadTracker::AddObserver(std::unique_ptr<PageLoadMetricsObserver> observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Set before the observer joins the list, because GetDelegate dereferences the pointer unchecked
  // and hooks may call it.
  observer->SetDelegate(this);
  observers_.push_back(std::move(observer));
}

template <typename Hook>
void PageLoadTracker::Dispatch(Hook hook) {
  // A hook must not call AddObserver on this tracker: growing the vector would invalidate the
  // iterators in use here.
  std::erase_if(observers_, [&](const std::unique_ptr<PageLoadMetricsObserver>& observer) {
    return hook(*observer) == PageLoadMetricsObserver::STOP_OBSERVING;
  });
}

void PageLoadTracker::Start(content::NavigationHandle* navigation_handle,
                            const GURL& currently_committed_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Headless tabs are always in the foreground.
  Dispatch([&](PageLoadMetricsObserver& observer) {
    return observer.OnStart(navigation_handle, currently_committed_url,
                            /*started_in_foreground=*/true);
  });
}

void PageLoadTracker::Commit(content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Dispatch([&](PageLoadMetricsObserver& observer) { return observer.OnCommit(navigation_handle); });
}

void PageLoadTracker::UpdateTiming(const mojom::PageLoadTiming& timing) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // All four merges finish before any hook runs. An update that only repeats known times leaves
  // every flag false and calls nobody.
  const bool fcp = TakeFirst(timing_.paint_timing.first_contentful_paint,
                             timing.paint_timing.first_contentful_paint);
  const bool fmp = TakeFirst(timing_.paint_timing.first_meaningful_paint,
                             timing.paint_timing.first_meaningful_paint);
  const bool dcl = TakeFirst(timing_.document_timing.dom_content_loaded_event_start,
                             timing.document_timing.dom_content_loaded_event_start);
  const bool load = TakeFirst(timing_.document_timing.load_event_start,
                              timing.document_timing.load_event_start);
  // Observers read the record as it stands after the whole update.
  for (const auto& observer : observers_) {
    // The order of hooks within one update is fixed and does not follow the times: with load at
    // 300 ms and first contentful paint at 450 ms arriving together, the paint hook still runs
    // first.
    if (dcl) {
      observer->OnDomContentLoadedEventStart(timing_);
    }
    if (fcp) {
      observer->OnFirstContentfulPaintInPage(timing_);
    }
    if (fmp) {
      observer->OnFirstMeaningfulPaintInMainFrameDocument(timing_);
    }
    if (load) {
      observer->OnLoadEventStart(timing_);
    }
  }
}

}  // namespace page_load_metrics
