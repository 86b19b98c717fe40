// Watches a window while a most-recently-used tab cycle runs and ends the
// cycle (emptying the model's cycling list) when the user lets go of
// Control, presses the mouse anywhere in the window, the window stops being
// active or closes, or when the handler goes itself. A window monitor hears
// the window's key releases and presses before any view does, so a view
// that takes the event cannot keep the cycle going.
//
// Lives on the UI thread; owned by the window's browser view.
#ifndef BROWSER_UI_VIEWS_FRAME_TAB_CYCLING_EVENT_HANDLER_H_
#define BROWSER_UI_VIEWS_FRAME_TAB_CYCLING_EVENT_HANDLER_H_

#include <memory>

#include "base/scoped_observation.h"
#include "ui/views/event_monitor.h"
#include "ui/views/widget/widget.h"

class ZelkoTabStripModel;

class TabCyclingEventHandler : public views::EventObserver, public views::WidgetObserver {
 public:
  TabCyclingEventHandler(views::Widget* widget, ZelkoTabStripModel* model);
  TabCyclingEventHandler(const TabCyclingEventHandler&) = delete;
  TabCyclingEventHandler& operator=(const TabCyclingEventHandler&) = delete;
  ~TabCyclingEventHandler() override;

  bool cycling() const { return cycling_; }
  // Forgets the model: this handler's end no longer empties its list.
  void DetachFromModel() { model_ = nullptr; }

  // views::EventObserver: a mouse press, or the release of Control.
  void OnEvent(const ui::Event& event) override;
  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetActivationChanged(views::Widget* widget, bool active) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  void Stop();

  ZelkoTabStripModel* model_;
  bool cycling_ = true;
  std::unique_ptr<views::EventMonitor> event_monitor_;
  base::ScopedObservation<views::Widget, views::WidgetObserver> observation_{this};
};

#endif  // BROWSER_UI_VIEWS_FRAME_TAB_CYCLING_EVENT_HANDLER_H_
