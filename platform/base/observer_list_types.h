// Base class of observers held in a checked base::ObserverList: destroying
// such an observer while it is still in a list is caught at the next
// notification instead of becoming a use-after-free.
#ifndef BASE_OBSERVER_LIST_TYPES_H_
#define BASE_OBSERVER_LIST_TYPES_H_

#include "base/memory/weak_ptr.h"

namespace base {

namespace internal {
template <class ObserverType, bool checked>
class ObserverEntry;
}  // namespace internal

class CheckedObserver {
 public:
  CheckedObserver();
  CheckedObserver(const CheckedObserver&) = delete;
  CheckedObserver& operator=(const CheckedObserver&) = delete;

  // True when some ObserverList holds this observer.
  bool IsInObserverList() const;

 protected:
  virtual ~CheckedObserver();

 private:
  template <class, bool>
  friend class internal::ObserverEntry;

  WeakPtrFactory<CheckedObserver> factory_{this};
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_TYPES_H_
