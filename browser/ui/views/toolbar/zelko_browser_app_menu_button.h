// The product's app menu button: its highlight always follows the update's
// severity (the platform's refresh look would paint the expanded button in
// its primary colour), and its expanded label keeps the toolbar's own
// button colour. It wears the toolbar buttons' accent look.
//
// UI thread; owned by the toolbar's view tree.
#ifndef BROWSER_UI_VIEWS_TOOLBAR_ZELKO_BROWSER_APP_MENU_BUTTON_H_
#define BROWSER_UI_VIEWS_TOOLBAR_ZELKO_BROWSER_APP_MENU_BUTTON_H_

#include "base/scoped_observation.h"
#include "redoze/browser/ui/views/toolbar/browser_app_menu_button.h"
#include "ui/views/animation/ink_drop.h"

class ZelkoBrowserAppMenuButton : public BrowserAppMenuButton, public views::InkDropObserver {
  METADATA_HEADER(ZelkoBrowserAppMenuButton, BrowserAppMenuButton)

 public:
  using BrowserAppMenuButton::BrowserAppMenuButton;
  ~ZelkoBrowserAppMenuButton() override;

  bool last_ripple_activated() const { return last_ripple_activated_; }

  // BrowserAppMenuButton:
  std::optional<ui::ColorId> GetHighlightColorId() const override;
  std::optional<ui::ColorId> GetForegroundColorIdForExpandedLabel() const override;

  // views::View:
  void OnThemeChanged() override;

  // views::InkDropObserver:
  void InkDropAnimationStarted() override {}
  void InkDropRippleAnimationEnded(views::InkDropState state) override;

 private:
  bool last_ripple_activated_ = false;
  // The button's own ink drop, which goes with the button's view after
  // this.
  base::ScopedObservation<views::InkDropHost, views::InkDropObserver> ink_drop_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_TOOLBAR_ZELKO_BROWSER_APP_MENU_BUTTON_H_
