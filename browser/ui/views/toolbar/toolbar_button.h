// The product's toolbar button, between the platform's toolbar button and
// every toolbar button of the window (the toolbar makes its buttons as this
// class; the wallet button derives from it). It adds one look: after its
// ink drop's ripple ends activated, the icon is painted in the brand accent
// until a ripple ends in any other state; and it re-applies the toolbar's
// ink-drop configuration on every theme change, keeping an activated button
// activated.
//
// Lives on the UI thread.
#ifndef BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_BUTTON_H_
#define BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_BUTTON_H_

#include "base/scoped_observation.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/animation/ink_drop.h"

class ToolbarButton : public ToolbarButton_DurezeviImpl, public views::InkDropObserver {
  METADATA_HEADER(ToolbarButton, ToolbarButton_DurezeviImpl)

 public:
  using ToolbarButton_DurezeviImpl::ToolbarButton_DurezeviImpl;
  ~ToolbarButton() override;

  bool last_ripple_activated() const { return last_ripple_activated_; }

  // views::View:
  void OnThemeChanged() override;

  // views::InkDropObserver:
  void InkDropAnimationStarted() override;
  void InkDropRippleAnimationEnded(views::InkDropState state) override;

 private:
  bool last_ripple_activated_ = false;
  // The button's own ink drop, which goes with the button's view after
  // this.
  base::ScopedObservation<views::InkDropHost, views::InkDropObserver> ink_drop_observation_{this};
};

// The accent look for a toolbar button of another platform class (the
// download button): the same steps as ToolbarButton's, for `button`, which
// hears its ink drop through `observation` (begun on the first theme
// change) and keeps the flag.
namespace toolbar_button_accent {

void OnThemeChanged(
    ToolbarButton_DurezeviImpl* button,
    base::ScopedObservation<views::InkDropHost, views::InkDropObserver>& observation,
    bool last_ripple_activated);
// Sets `last_ripple_activated` from `state` and repaints.
void OnRippleEnded(ToolbarButton_DurezeviImpl* button, views::InkDropState state,
                   bool& last_ripple_activated);
// The drawn icon in the brand accent for every state; nothing for a button
// without drawn icons or outside a widget.
void PaintIconInAccent(ToolbarButton_DurezeviImpl* button);

}  // namespace toolbar_button_accent

#endif  // BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_BUTTON_H_
