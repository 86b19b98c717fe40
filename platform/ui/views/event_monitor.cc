#include "ui/views/event_monitor.h"

#include "ui/views/widget/widget.h"

namespace views {

// static
std::unique_ptr<EventMonitor> EventMonitor::CreateWindowMonitor(
    EventObserver* observer, Widget* widget, const std::set<ui::EventType>& types) {
  auto monitor = std::unique_ptr<EventMonitor>(new EventMonitor(observer, widget, types));
  widget->AddEventMonitor(monitor.get());
  return monitor;
}

EventMonitor::EventMonitor(EventObserver* observer, Widget* widget,
                           const std::set<ui::EventType>& types)
    : observer_(observer), widget_(widget), types_(types) {}

EventMonitor::~EventMonitor() {
  if (widget_) {
    widget_->RemoveEventMonitor(this);
  }
}

void EventMonitor::OnWidgetEvent(const ui::Event& event) {
  // Nothing of this monitor is read after the call: the observer may
  // destroy it.
  if (types_.contains(event.type())) {
    observer_->OnEvent(event);
  }
}

}  // namespace views
