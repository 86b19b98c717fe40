// The timings of one page load, each a delta from the navigation's start;
// a timing the page has not reached (or that this browser cannot know, such
// as paints in a tab that draws nothing) is absent.
#ifndef COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_TIMING_H_
#define COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_TIMING_H_

#include <optional>

#include "base/time/time.h"

namespace page_load_metrics::mojom {

struct PaintTiming {
  std::optional<base::TimeDelta> first_contentful_paint;
  std::optional<base::TimeDelta> first_meaningful_paint;
};

struct DocumentTiming {
  std::optional<base::TimeDelta> dom_content_loaded_event_start;
  std::optional<base::TimeDelta> load_event_start;
};

struct PageLoadTiming {
  base::TimeTicks navigation_start;
  PaintTiming paint_timing;
  DocumentTiming document_timing;
};

}  // namespace page_load_metrics::mojom

#endif  // COMPONENTS_PAGE_LOAD_METRICS_BROWSER_PAGE_LOAD_TIMING_H_
