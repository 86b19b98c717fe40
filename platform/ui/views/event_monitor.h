// Watches the mouse and key events a whole window receives, before any of
// its views sees them: presses, the pointer entering and leaving the window
// (a window is entered by the first pointer event over it after it was
// left), and keys pressed and released. A view's own enter and exit events
// tell only of the view itself, not of its children; a monitor tells of the
// window.
//
//   monitor_ = views::EventMonitor::CreateWindowMonitor(
//       this, widget, {ui::EventType::kMousePressed, ui::EventType::kMouseEntered,
//                      ui::EventType::kMouseExited});
//
// The monitor stops when it is destroyed or its widget goes; the observer
// must outlive it. Lives on the UI thread.
#ifndef UI_VIEWS_EVENT_MONITOR_H_
#define UI_VIEWS_EVENT_MONITOR_H_

#include <memory>
#include <set>

#include "ui/events/event.h"

namespace views {

class Widget;

class EventObserver {
 public:
  // `event` in the widget's coordinates (a ui::MouseEvent or ui::KeyEvent
  // by its type). The observer may destroy the monitor that calls it.
  virtual void OnEvent(const ui::Event& event) = 0;

 protected:
  virtual ~EventObserver() = default;
};

class EventMonitor {
 public:
  static std::unique_ptr<EventMonitor> CreateWindowMonitor(EventObserver* observer, Widget* widget,
                                                           const std::set<ui::EventType>& types);
  EventMonitor(const EventMonitor&) = delete;
  EventMonitor& operator=(const EventMonitor&) = delete;
  virtual ~EventMonitor();

  // From the widget.
  void OnWidgetEvent(const ui::Event& event);
  void OnWidgetGone() { widget_ = nullptr; }

 private:
  EventMonitor(EventObserver* observer, Widget* widget, const std::set<ui::EventType>& types);

  EventObserver* const observer_;
  Widget* widget_;
  const std::set<ui::EventType> types_;
};

}  // namespace views

#endif  // UI_VIEWS_EVENT_MONITOR_H_
