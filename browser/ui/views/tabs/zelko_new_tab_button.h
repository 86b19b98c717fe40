// The base of the product's new-tab buttons: the platform's new-tab button
// with the product's button size and one fill step every subclass paints
// its background through.
//
// Lives on the UI thread.
#ifndef BROWSER_UI_VIEWS_TABS_ZELKO_NEW_TAB_BUTTON_H_
#define BROWSER_UI_VIEWS_TABS_ZELKO_NEW_TAB_BUTTON_H_

#include "redoze/browser/ui/views/tabs/new_tab_button.h"

class ZelkoNewTabButton : public NewTabButton {
  METADATA_HEADER(ZelkoNewTabButton, NewTabButton)

 public:
  static constexpr int kSize = 28;
  static constexpr int kOlderSize = 24;

  using NewTabButton::NewTabButton;
  ~ZelkoNewTabButton() override;

  // 28 square under the newer horizontal-tabs look, else 24, grown by the
  // insets; never negative, never past the largest int.
  gfx::Size CalculatePreferredSize() const override;

  // The fill beneath the ink drop: always runs PaintButtonFill.
  void PaintFill(gfx::Canvas* canvas) const override;

 protected:
  // Default: the platform's fill (the frame's picture, tiled, or the
  // new-tab background colour of the frame's activation state).
  virtual void PaintButtonFill(gfx::Canvas* canvas) const;
};

#endif  // BROWSER_UI_VIEWS_TABS_ZELKO_NEW_TAB_BUTTON_H_
