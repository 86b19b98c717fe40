// The product's group views: the header chip, the line that marks a
// group's tabs and the highlight behind a dragged group. In the vertical
// strip the line is a 4-wide bar down the group's left edge, the chip has
// no background and the title fills it; with the newer horizontal look
// the chip has a tinted rounded background and the line is drawn at 60 %.
#ifndef BROWSER_UI_VIEWS_TABS_ZELKO_TAB_GROUP_VIEWS_H_
#define BROWSER_UI_VIEWS_TABS_ZELKO_TAB_GROUP_VIEWS_H_

#include "redoze/browser/ui/views/tabs/tab.h"

class ZelkoTabGroupHeader : public TabGroupHeader {
  METADATA_HEADER(ZelkoTabGroupHeader, TabGroupHeader)

 public:
  ZelkoTabGroupHeader(TabSlotController* controller, const tab_groups::TabGroupId& group);
  ~ZelkoTabGroupHeader() override;

  int title_line_height() const { return title_line_height_; }

  // TabGroupHeader:
  void VisualsChanged() override;
  int GetDesiredWidth() const override;
  void Layout() override;

 private:
  bool IsVertical() const;
  int title_line_height_ = 0;
};

class ZelkoTabGroupUnderline : public TabGroupUnderline {
  METADATA_HEADER(ZelkoTabGroupUnderline, TabGroupUnderline)

 public:
  static constexpr int kVerticalLineWidth = 4;

  ZelkoTabGroupUnderline(TabSlotController* controller, const tab_groups::TabGroupId& group);
  ~ZelkoTabGroupUnderline() override;

  // TabGroupUnderline:
  void UpdateBounds(const views::View* leading, const views::View* trailing) override;
  gfx::Rect CalculateUnderlineBounds(const views::View* leading,
                                     const views::View* trailing) const override;
  int GetStrokeInset() const override;
  SkColor GetPaintColor() const;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  bool IsVertical() const;
};

class ZelkoTabGroupHighlight : public TabGroupHighlight {
  METADATA_HEADER(ZelkoTabGroupHighlight, TabGroupHighlight)

 public:
  ZelkoTabGroupHighlight(TabSlotController* controller, const tab_groups::TabGroupId& group);
  ~ZelkoTabGroupHighlight() override;

  bool ShouldDraw() const override;

 private:
  TabSlotController* const controller_;
};

#endif  // BROWSER_UI_VIEWS_TABS_ZELKO_TAB_GROUP_VIEWS_H_
