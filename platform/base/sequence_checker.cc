/*
 * Binds a checker to a sequence token, with 0 as the detached state; a move takes the binding and
 * leaves the source detached.
 */
#include "base/sequence_checker.h"

#include "base/sequence_token.h"

namespace base {

SequenceCheckerImpl::SequenceCheckerImpl()
    : bound_token_(SequenceToken::GetForCurrentThread().ToInternalValue()) {}

SequenceCheckerImpl::SequenceCheckerImpl(SequenceCheckerImpl&& other) noexcept
    : bound_token_(other.bound_token_.exchange(0)) {}

SequenceCheckerImpl& SequenceCheckerImpl::operator=(SequenceCheckerImpl&& other) noexcept {
  bound_token_ = other.bound_token_.exchange(0);
  return *this;
}

bool SequenceCheckerImpl::CalledOnValidSequence() const {
  int64_t current = SequenceToken::GetForCurrentThread().ToInternalValue();
  int64_t expected = 0;
  // Succeeds only when detached. Otherwise it loads the bound token into `expected`, which the
  // return below compares.
  if (bound_token_.compare_exchange_strong(expected, current)) {
    return true;
  }
  return expected == current;
}

void SequenceCheckerImpl::DetachFromSequence() {
  bound_token_ = 0;
}

}  // namespace base
