/*
 * Keeps one callback list for each identifier subscribed to and runs that list when the element is
 * reported activated.
 */
#include "ui/base/interaction/element_tracker.h"

namespace ui {

ElementTracker::ElementTracker() = default;
ElementTracker::~ElementTracker() = default;

base::CallbackListSubscription ElementTracker::AddElementActivatedCallback(ElementIdentifier id,
                                                                           Callback callback) {
  std::unique_ptr<base::RepeatingClosureList>& list = activated_[id];
  // operator[] has just inserted a null pointer for a new identifier; filling it here lets
  // NotifyElementActivated dereference whatever it finds.
  if (!list) {
    list = std::make_unique<base::RepeatingClosureList>();
  }
  return list->Add(std::move(callback));
}

void ElementTracker::NotifyElementActivated(ElementIdentifier id) {
  auto it = activated_.find(id);
  if (it != activated_.end()) {
    it->second->Notify();
  }
}

}  // namespace ui
