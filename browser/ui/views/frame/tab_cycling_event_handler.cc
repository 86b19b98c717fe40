/*
 * Gives every way of ending a tab cycle but the widget's destruction one exit, Stop(), which
 * empties the model's cycling list at most once; destruction only lets go of the pointers.
 */
#include "browser/ui/views/frame/tab_cycling_event_handler.h"

#include "browser/ui/tabs/zelko_tab_strip_model.h"
#include "ui/events/keycodes/keyboard_codes.h"

TabCyclingEventHandler::TabCyclingEventHandler(views::Widget* widget, ZelkoTabStripModel* model)
    : model_(model) {
  // Without a widget nothing is watched, and the cycle runs until the handler is destroyed.
  if (widget) {
    event_monitor_ = views::EventMonitor::CreateWindowMonitor(
        this, widget, {ui::EventType::kMousePressed, ui::EventType::kKeyReleased});
    observation_.Observe(widget);
  }
}

TabCyclingEventHandler::~TabCyclingEventHandler() {
  Stop();
}

void TabCyclingEventHandler::Stop() {
  if (!cycling_) {
    return;
  }
  // Cleared first, so a call that comes back here during the steps below returns at once.
  cycling_ = false;
  // The monitor may be the caller: it reads nothing of itself after the
  // call that brought us here.
  event_monitor_.reset();
  observation_.Reset();
  if (model_) {
    model_->ClearMruCycleList();
  }
}

void TabCyclingEventHandler::OnEvent(const ui::Event& event) {
  if (event.type() == ui::EventType::kMousePressed) {
    Stop();
    return;
  }
  if (event.type() == ui::EventType::kKeyReleased &&
      static_cast<const ui::KeyEvent&>(event).key_code() == ui::VKEY_CONTROL) {
    Stop();
  }
}

void TabCyclingEventHandler::OnWidgetClosing(views::Widget* widget) {
  Stop();
}

void TabCyclingEventHandler::OnWidgetActivationChanged(views::Widget* widget, bool active) {
  if (!active) {
    Stop();
  }
}

void TabCyclingEventHandler::OnWidgetDestroying(views::Widget* widget) {
  // The widget drops its monitors itself as it goes.
  event_monitor_.reset();
  observation_.Reset();
  // With the model dropped and cycling_ cleared, the destructor's Stop() returns early and leaves
  // the list alone.
  model_ = nullptr;
  cycling_ = false;
}
