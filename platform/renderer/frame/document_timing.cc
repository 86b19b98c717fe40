/*
 * Turns the browser's raw fetch times into an ordered set and holds it with the document's own
 * moments and its ended loads. FetchFrom is static and stores nothing; its result takes effect
 * through Reset, which also wipes the marks and the queued loads of the previous document. Mark
 * and AddResource then fill in the new one. A null TimeTicks means "not known" or "not reached"
 * throughout.
 */
#include "renderer/frame/document_timing.h"

#include <utility>

namespace content {

DocumentTiming::DocumentTiming() = default;
DocumentTiming::~DocumentTiming() = default;

// static
DocumentTiming::Fetch DocumentTiming::FetchFrom(const mojom::CommitNavigationParams& params,
                                                base::TimeTicks now) {
  const Fetch all_now{now, now, base::TimeTicks(), now, now};
  auto at = [](int64_t us) {
    return us > 0 ? base::TimeTicks() + base::Microseconds(us) : base::TimeTicks();
  };
  Fetch fetch{at(params.navigation_start_us), at(params.fetch_start_us),
              at(params.redirect_end_us), at(params.response_start_us),
              at(params.response_end_us)};
  if (fetch.navigation_start.is_null() || fetch.navigation_start > now ||
      now - fetch.navigation_start > base::Hours(1)) {
    return all_now;
  }
  // A moment not told is the one before it.
  base::TimeTicks last = fetch.navigation_start;
  // `last` carries the latest known moment forward: a start 9000 us ago with nothing told until an
  // end 1000 us ago gives 9000 for fetch and response start.
  for (base::TimeTicks* moment : {&fetch.fetch_start, &fetch.redirect_end,
                                  &fetch.response_start, &fetch.response_end}) {
    if (moment->is_null()) {
      // A null redirect_end means no redirect, so it stays null and leaves `last` alone.
      if (moment != &fetch.redirect_end) {
        *moment = last;
      }
      continue;
    }
    // Equal moments pass; one bad moment discards the whole fetch.
    if (*moment < last || *moment > now) {
      return all_now;
    }
    last = *moment;
  }
  return fetch;
}

void DocumentTiming::Reset(mojom::DocumentNavigationType type, int32_t redirect_count,
                           int64_t body_size, const Fetch& fetch) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  fetch_ = fetch;
  moments_.fill(base::TimeTicks());
  navigation_type_ = type;
  redirect_count_ = redirect_count < 0 ? 0 : redirect_count;
  body_size_ = body_size < 0 ? 0 : body_size;
  pending_resources_.clear();
}

void DocumentTiming::Mark(Moment moment) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The enum value is the index, so kMomentCount must cover every Moment.
  base::TimeTicks& at = moments_[static_cast<size_t>(moment)];
  if (at.is_null()) {
    at = base::TimeTicks::Now();
  }
}

base::TimeTicks DocumentTiming::At(Moment moment) const {
  return moments_[static_cast<size_t>(moment)];
}

void DocumentTiming::AddResource(ResourceTiming timing) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (pending_resources_.size() >= kMaxPendingResources) {
    return;
  }
  pending_resources_.push_back(std::move(timing));
}

std::vector<ResourceTiming> DocumentTiming::TakeResources() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<ResourceTiming> taken(std::make_move_iterator(pending_resources_.begin()),
                                    std::make_move_iterator(pending_resources_.end()));
  // The moved-from entries are still queued and would be handed out again.
  pending_resources_.clear();
  return taken;
}

}  // namespace content
