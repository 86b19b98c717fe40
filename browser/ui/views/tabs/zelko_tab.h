// Every tab of the product's strips. In a collapsed vertical strip (a tab
// 34 wide or narrower) it shows one centred icon and at most a close box;
// it shows a native tooltip only when the hover mode asks for tooltips;
// it takes no group tint in the vertical strip or with the newer
// horizontal look. ZelkoTabStyle paints vertical rows without separators
// or strokes and outlines pinned squares.
//
// Lives on the UI thread; owned by its tab container.
#ifndef BROWSER_UI_VIEWS_TABS_ZELKO_TAB_H_
#define BROWSER_UI_VIEWS_TABS_ZELKO_TAB_H_

#include "components/prefs/pref_member.h"
#include "redoze/browser/ui/views/tabs/tab.h"

class ZelkoTabStyle : public TabStyle {
 public:
  explicit ZelkoTabStyle(Tab* tab) : TabStyle(tab) {}
  ~ZelkoTabStyle() override;

  // A pinned tab of the vertical strip is a rounded square: 8 corners
  // (square for hit tests), half a pixel in for its fill and border, 1.5 in
  // for its children's clip; 4 further in when it is tiled, and no fill or
  // border for a tiled tab that is not active.
  gfx::Path GetPath(PathType type, float scale = 1, bool force_active = false) const override;
  void PaintTab(gfx::Canvas* canvas) const override;
  SkColor GetTabBackgroundColor(SelectionState state, bool hovered) const override;
  int GetStrokeThickness(bool should_paint_as_active) const override;
  gfx::Rect GetSeparatorBounds() const override;
  float GetSeparatorOpacity(bool for_layout, bool leading) const override;

 protected:
  // Every other outline: 4 in at the top and bottom and 5 out at the sides
  // in the horizontal strip (over the neighbours' overlap), 1 in and 6 out
  // in the vertical one.
  OutlineEdges AdjustOutlineEdges(PathType type, float scale, OutlineEdges edges) const override;

 private:
  bool IsVertical() const;
};

class ZelkoTab : public Tab {
 public:
  // A vertical tab at most this wide counts as collapsed.
  static constexpr int kCollapsedWidth = 34;
  // Where an adjusted element starts in the vertical strip.
  static constexpr int kVerticalLeftEdge = 9;

  explicit ZelkoTab(TabSlotController* controller);
  ~ZelkoTab() override;

  // Tab:
  std::u16string GetTooltipText(const gfx::Point& point) const override;
  std::optional<SkColor> GetGroupColor() const override;
  void ActiveStateChanged() override;
  int GetWidthOfLargestSelectableRegion() const override;
  void MaybeAdjustLeftForPinnedTab(gfx::Rect* bounds, int visual_width) const override;
  void UpdateIconVisibility() override;
  bool ShouldRenderAsNormalTab() const override;
  void UpdateAlertIndicatorEnabled() override;
  int GetTabHeightLayoutValue() const override;
  void Layout() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  bool IsVertical() const;
  void OnVerticalTabsChanged();

  BooleanPrefMember vertical_tabs_enabled_;
};

#endif  // BROWSER_UI_VIEWS_TABS_ZELKO_TAB_H_
