// What a frame's document knows of its own load and of its sub-resources'
// loads, for the page's performance timeline (performance_binding.cc reads
// it): the moments of the document's readiness and events, how it was
// reached, and the loads that ended and that the page's timeline has not
// taken yet. Moments are ticks; the page sees them relative to its world's
// time origin, coarsened as now() is.
//
// Owned by its RenderFrame, one per document; lives on the renderer's main
// thread.
#ifndef RENDERER_FRAME_DOCUMENT_TIMING_H_
#define RENDERER_FRAME_DOCUMENT_TIMING_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "content/common/renderer.mojom.h"

namespace content {

// One sub-resource load that ended, as the fetcher saw it. A moment the
// renderer never saw (a load that ended before its response) is null.
struct ResourceTiming {
  std::string url;
  // "script", "link", "img", "css", "fetch", "xmlhttprequest", "other"...
  std::string initiator_type;
  base::TimeTicks start;
  // The last redirect the load went through (null: none).
  base::TimeTicks last_redirect;
  base::TimeTicks response_start;
  base::TimeTicks end;
  int32_t redirect_count = 0;
  // Every redirect stayed in the document's origin (else the page learns
  // nothing of them).
  bool redirects_same_origin = true;
  // The response allows the document's origin to see its details (its own
  // origin, or its Timing-Allow-Origin names the document's): else sizes,
  // status and the moments between the start and the end read 0.
  bool timing_allowed = false;
  bool secure = false;
  int status = 0;
  int64_t body_size = 0;
  int64_t header_size = 0;
};

class DocumentTiming {
 public:
  // Ended loads kept until the page's timeline takes them: as many as its
  // resource buffer holds by default. A page that never reads its timeline
  // loses the later ones, as a full buffer does.
  static constexpr size_t kMaxPendingResources = 250;

  // The document's moments, in the order they come.
  enum class Moment {
    kDomLoading,
    kDomInteractive,
    kDomContentLoadedEventStart,
    kDomContentLoadedEventEnd,
    kDomComplete,
    kLoadEventStart,
    kLoadEventEnd,
  };
  static constexpr size_t kMomentCount = 7;

  DocumentTiming();
  DocumentTiming(const DocumentTiming&) = delete;
  DocumentTiming& operator=(const DocumentTiming&) = delete;
  ~DocumentTiming();

  // The document's own fetch, before it committed: when its navigation
  // started, its request went out, its last redirect came (null: none),
  // its response began and ended. Each at or after the one before it.
  struct Fetch {
    base::TimeTicks navigation_start;
    base::TimeTicks fetch_start;
    base::TimeTicks redirect_end;
    base::TimeTicks response_start;
    base::TimeTicks response_end;
  };
  // The fetch's moments as the browser told them (microseconds on the
  // monotonic clock, 0: not known), taken when they are in order and
  // before `now` (and within an hour of it); else the fetch is taken as
  // all at `now`.
  static Fetch FetchFrom(const mojom::CommitNavigationParams& params, base::TimeTicks now);

  // A new document starts: everything before goes.
  void Reset(mojom::DocumentNavigationType type, int32_t redirect_count, int64_t body_size,
             const Fetch& fetch);
  const Fetch& fetch() const { return fetch_; }

  // `moment` is now; a moment already reached keeps its first time.
  void Mark(Moment moment);
  // Null when not reached.
  base::TimeTicks At(Moment moment) const;

  mojom::DocumentNavigationType navigation_type() const { return navigation_type_; }
  int32_t redirect_count() const { return redirect_count_; }
  int64_t body_size() const { return body_size_; }

  // A load ended; past kMaxPendingResources untaken ones it is dropped.
  void AddResource(ResourceTiming timing);
  std::vector<ResourceTiming> TakeResources();

 private:
  std::array<base::TimeTicks, kMomentCount> moments_;
  Fetch fetch_;
  mojom::DocumentNavigationType navigation_type_ = mojom::DocumentNavigationType::kNavigate;
  int32_t redirect_count_ = 0;
  int64_t body_size_ = 0;
  std::deque<ResourceTiming> pending_resources_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // RENDERER_FRAME_DOCUMENT_TIMING_H_
