// The tab strip's new-tab button: a round button with a plus that opens a
// tab. Its fill is the frame's: the theme's frame picture when the strip
// has one for the frame's activation state (tiled so it lines up with the
// rest of the window), else the new-tab background colour of that state.
//
// Lives on the UI thread; owned by the view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_TABS_NEW_TAB_BUTTON_H_
#define REDOZE_BROWSER_UI_VIEWS_TABS_NEW_TAB_BUTTON_H_

#include "ui/gfx/path.h"
#include "ui/views/controls/button/button.h"

class TabStrip;

class NewTabButton : public views::Button {
  METADATA_HEADER(NewTabButton, views::Button)

 public:
  static constexpr int kButtonSize = 28;
  static constexpr int kIconSize = 16;

  // `tab_strip` may be null: the button then has no custom background.
  NewTabButton(TabStrip* tab_strip, PressedCallback callback);
  ~NewTabButton() override;

  TabStrip* tab_strip() const { return tab_strip_; }

  // The button's outline, its contents' size at `origin`, fully rounded
  // (half the shorter side). `scale` multiplies the size; `extend_to_top`
  // runs the outline up to the view's top edge.
  virtual gfx::Path GetBorderPath(const gfx::Point& origin, float scale, bool extend_to_top) const;
  // The fill beneath the icon: the frame's picture or the background
  // colour, inside the border path.
  virtual void PaintFill(gfx::Canvas* canvas) const;
  // The new-tab background colour of the frame's activation state.
  SkColor GetBackgroundColor() const;
  SkColor GetForegroundColor() const;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  bool FrameIsActive() const;

  TabStrip* const tab_strip_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TABS_NEW_TAB_BUTTON_H_
