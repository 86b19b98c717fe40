// A drag over a drop target: where it is (the target's coordinates), what
// it carries and which operations its source allows.
#ifndef UI_BASE_DRAGDROP_DROP_TARGET_EVENT_H_
#define UI_BASE_DRAGDROP_DROP_TARGET_EVENT_H_

#include "ui/base/dragdrop/os_exchange_data.h"
#include "ui/events/event.h"

namespace ui {

class DropTargetEvent : public LocatedEvent {
 public:
  DropTargetEvent(const OSExchangeData& data, const gfx::Point& location, int source_operations)
      : LocatedEvent(EventType::kDropTargetEvent, location, 0),
        data_(&data),
        source_operations_(source_operations) {}

  const OSExchangeData& data() const { return *data_; }
  int source_operations() const { return source_operations_; }

 private:
  const OSExchangeData* data_;
  int source_operations_;
};

}  // namespace ui

#endif  // UI_BASE_DRAGDROP_DROP_TARGET_EVENT_H_
