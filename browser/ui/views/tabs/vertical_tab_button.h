// The buttons that switch a profile between vertical and horizontal tabs.
// VerticalTabButton flips "zelko.tabs.vertical_tabs_enabled" of the regular
// profile behind the window on a press of any mouse button (the press, not
// the click, so it is never left half done); HorizontalTabButton, the one a
// window shows (in the vertical strip's header), draws the horizontal-tabs
// icon without a background.
//
// Lives on the UI thread; owned by the view tree.
#ifndef BROWSER_UI_VIEWS_TABS_VERTICAL_TAB_BUTTON_H_
#define BROWSER_UI_VIEWS_TABS_VERTICAL_TAB_BUTTON_H_

#include "redoze/browser/ui/views/tabs/tab_strip_control_button.h"

class Browser;

class VerticalTabButton : public TabStripControlButton {
  METADATA_HEADER(VerticalTabButton, TabStripControlButton)

 public:
  VerticalTabButton(BrowserTabStripController* controller, Edge flat_edge);
  ~VerticalTabButton() override;

  Browser* browser() const { return browser_; }

  // views::View:
  bool OnMousePressed(const ui::MouseEvent& event) override;
  // TabStripControlButton_DurezeviImpl:
  int GetCornerRadius() const override;

 private:
  Browser* browser_;
};

class HorizontalTabButton : public VerticalTabButton {
  METADATA_HEADER(HorizontalTabButton, VerticalTabButton)

 public:
  HorizontalTabButton(BrowserTabStripController* controller, Edge flat_edge);
  ~HorizontalTabButton() override;

  // TabStripControlButton_DurezeviImpl:
  void UpdateColors() override;
};

#endif  // BROWSER_UI_VIEWS_TABS_VERTICAL_TAB_BUTTON_H_
