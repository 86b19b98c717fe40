// Who wants to hear that a named element was activated (a button pressed):
// one tracker per context (a widget keeps one for its views). Subscriptions
// are handles that unsubscribe when destroyed.
//
// Lives on the UI thread with its context.
#ifndef UI_BASE_INTERACTION_ELEMENT_TRACKER_H_
#define UI_BASE_INTERACTION_ELEMENT_TRACKER_H_

#include <map>
#include <memory>

#include "base/callback_list.h"
#include "ui/base/interaction/element_identifier.h"

namespace ui {

class ElementTracker {
 public:
  using Callback = base::RepeatingClosure;

  ElementTracker();
  ElementTracker(const ElementTracker&) = delete;
  ElementTracker& operator=(const ElementTracker&) = delete;
  ~ElementTracker();

  [[nodiscard]] base::CallbackListSubscription AddElementActivatedCallback(ElementIdentifier id,
                                                                           Callback callback);
  void NotifyElementActivated(ElementIdentifier id);

 private:
  std::map<ElementIdentifier, std::unique_ptr<base::RepeatingClosureList>> activated_;
};

}  // namespace ui

#endif  // UI_BASE_INTERACTION_ELEMENT_TRACKER_H_
