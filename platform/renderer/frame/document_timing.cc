#include "renderer/frame/document_timing.h"

#include <utility>

namespace content {

DocumentTiming::DocumentTiming() = default;
DocumentTiming::~DocumentTiming() = default;

void DocumentTiming::Reset(mojom::DocumentNavigationType type, int32_t redirect_count,
                           int64_t body_size) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  moments_.fill(base::TimeTicks());
  navigation_type_ = type;
  redirect_count_ = redirect_count < 0 ? 0 : redirect_count;
  body_size_ = body_size < 0 ? 0 : body_size;
  pending_resources_.clear();
}

void DocumentTiming::Mark(Moment moment) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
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
  pending_resources_.clear();
  return taken;
}

}  // namespace content
