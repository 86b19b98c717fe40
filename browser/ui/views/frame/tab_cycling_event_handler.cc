#include "browser/ui/views/frame/tab_cycling_event_handler.h"

#include "browser/ui/tabs/zelko_tab_strip_model.h"

TabCyclingEventHandler::TabCyclingEventHandler(views::Widget* widget, ZelkoTabStripModel* model)
    : model_(model) {
  if (widget) {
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
  cycling_ = false;
  observation_.Reset();
  if (model_) {
    model_->ClearMruCycleList();
  }
}

void TabCyclingEventHandler::OnKeyReleased(bool control) {
  if (control) {
    Stop();
  }
}

void TabCyclingEventHandler::OnMousePressed() {
  Stop();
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
  observation_.Reset();
  model_ = nullptr;
  cycling_ = false;
}
