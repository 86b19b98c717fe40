/*
 * Tells whether an observer is listed by asking if weak pointers to it exist.
 */
#include "base/observer_list_types.h"

namespace base {

CheckedObserver::CheckedObserver() = default;
CheckedObserver::~CheckedObserver() = default;

bool CheckedObserver::IsInObserverList() const {
  return factory_.HasWeakPtrs();
}

}  // namespace base
