// Watches a window while a most-recently-used tab cycle runs and ends the
// cycle (emptying the model's cycling list) when the window stops being
// active or closes, or when it goes itself.
//
// Lives on the UI thread; owned by the window's browser view.
#ifndef BROWSER_UI_VIEWS_FRAME_TAB_CYCLING_EVENT_HANDLER_H_
#define BROWSER_UI_VIEWS_FRAME_TAB_CYCLING_EVENT_HANDLER_H_

#include "base/scoped_observation.h"
#include "ui/views/widget/widget.h"

class ZelkoTabStripModel;

class TabCyclingEventHandler : public views::WidgetObserver {
 public:
  TabCyclingEventHandler(views::Widget* widget, ZelkoTabStripModel* model);
  ~TabCyclingEventHandler() override;

  bool cycling() const { return cycling_; }
  // Forgets the model: this handler's end no longer empties its list.
  void DetachFromModel() { model_ = nullptr; }
  // A key was released or the mouse pressed in the window.
  void OnKeyReleased(bool control);
  void OnMousePressed();

  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override;
  void OnWidgetActivationChanged(views::Widget* widget, bool active) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  void Stop();

  ZelkoTabStripModel* model_;
  bool cycling_ = true;
  base::ScopedObservation<views::Widget, views::WidgetObserver> observation_{this};
};

#endif  // BROWSER_UI_VIEWS_FRAME_TAB_CYCLING_EVENT_HANDLER_H_
