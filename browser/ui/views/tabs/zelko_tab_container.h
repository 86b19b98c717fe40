// The product's tab containers. ZelkoTabContainer lays its tabs out top
// to bottom while the window shows vertical tabs (pinned squares in a
// grid, rows below), animates insertions and closings along that axis,
// places drops by rows and shows its own drop arrow; in both orientations
// it paints one rounded background behind the two tabs of each split-view
// tile and can suspend its layout. ZelkoCompoundTabContainer stacks the
// pinned container above the unpinned one in the vertical strip and can
// scroll the unpinned tabs.
//
// Whether vertical behaviour applies is asked on every call.
//
// Lives on the UI thread; owned by the tab strip.
#ifndef BROWSER_UI_VIEWS_TABS_ZELKO_TAB_CONTAINER_H_
#define BROWSER_UI_VIEWS_TABS_ZELKO_TAB_CONTAINER_H_

#include <memory>
#include <optional>
#include <set>

#include "base/functional/callback_helpers.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "components/prefs/pref_member.h"
#include "redoze/browser/ui/views/tabs/tab_container.h"
#include "ui/views/controls/scroll_view.h"
#include "ui/views/widget/widget.h"

class ZelkoTabStrip;

// The marker beside the tabs where a dragged link would drop.
class VerticalDropArrow : public views::WidgetObserver {
 public:
  enum class Orientation { kHorizontal, kVertical };
  static constexpr int kArrowWidth = 16;
  static constexpr int kArrowHeight = 16;

  VerticalDropArrow(const DropIndex& index, Orientation orientation, bool flipped,
                    views::Widget* context);
  ~VerticalDropArrow() override;

  const DropIndex& index() const { return index_; }
  void set_index(const DropIndex& index) { index_ = index; }
  Orientation orientation() const { return orientation_; }
  bool flipped() const { return flipped_; }
  void SetFlipped(bool flipped);
  views::Widget* widget() const { return widget_; }
  // The way the arrow points.
  enum class Direction { kUp, kDown, kLeft, kRight };
  Direction GetDirection() const;

  // views::WidgetObserver:
  void OnWidgetDestroying(views::Widget* widget) override;

 private:
  DropIndex index_;
  Orientation orientation_;
  bool flipped_;
  views::Widget* widget_ = nullptr;
  base::ScopedObservation<views::Widget, views::WidgetObserver> observation_{this};
};

class ZelkoTabContainer : public TabContainerImpl, public SplitViewBrowserDataObserver {
  METADATA_HEADER(ZelkoTabContainer, TabContainerImpl)

 public:
  static constexpr int kTabHeight = 34;
  static constexpr int kPinnedTabWidth = 34;
  static constexpr int kGroupBottomPadding = 4;
  static constexpr int kLastTabBottomPadding = 2;
  static constexpr int kTileCornerRadius = 12;

  ZelkoTabContainer(TabContainerController* controller, ZelkoTabStrip* tab_strip,
                    views::View* drag_context);
  ~ZelkoTabContainer() override;

  ZelkoTabStrip* zelko_tab_strip() const { return tab_strip_; }
  void UpdateOrientation();
  // Suspends layout while the returned runner lives (or until it runs):
  // dropping it ends the suspension, so no path leaves the container
  // without layout. Suspensions nest; the last one to end lays out once.
  // One that outlives the container does nothing when it ends.
  [[nodiscard]] base::ScopedClosureRunner SuspendLayout();
  bool layout_suspended() const { return layout_suspensions_ > 0; }
  VerticalDropArrow* drop_arrow() const { return drop_arrow_.get(); }
  // The tiles painted by the last paint pass, in this view's coordinates.
  const std::vector<gfx::Rect>& painted_tiles_for_testing() const { return painted_tiles_; }

  // TabContainerImpl:
  void CompleteAnimationAndLayout() override;
  void RemoveTab(int model_index, bool was_active) override;
  void OnTabCloseAnimationCompleted(Tab* tab) override;
  void EnterTabClosingMode(std::optional<int> override_width) override;
  void SetTabSlotVisibility() override;
  std::optional<DropIndex> GetDropIndex(const gfx::Point& point, bool allow_replacement) override;
  void HandleDragUpdate(const std::optional<DropIndex>& index) override;
  void HandleDragExited() override;

  // SplitViewBrowserDataObserver:
  void OnTileTabs(const TabTile& tile) override;
  void OnDidBreakTile(const TabTile& tile) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void AddedToWidget() override;
  // The split-view tiles behind the tabs, then the children in z order.
  void PaintChildren(gfx::Canvas* canvas) override;
  void StartInsertTabAnimation(int model_index) override;
  gfx::Rect GetTargetBoundsForClosingTab(Tab* tab, int former_model_index) const override;
  void UpdateClosingModeOnRemovedTab(int model_index, bool was_active) override;
  bool ShouldTabBeVisible(const Tab* tab) const override;
  std::unique_ptr<TabGroupHeader> CreateTabGroupHeader(const tab_groups::TabGroupId& group) override;
  std::unique_ptr<TabGroupUnderline> CreateTabGroupUnderline(
      const tab_groups::TabGroupId& group) override;
  std::unique_ptr<TabGroupHighlight> CreateTabGroupHighlight(
      const tab_groups::TabGroupId& group) override;
  std::pair<views::View*, views::View*> GetLeadingTrailingGroupViews(
      const tab_groups::TabGroupId& group) const override;

 private:
  bool IsVertical() const;
  void ResumeLayout();
  void UpdateVerticalDropArrow(const std::optional<DropIndex>& index);
  void PaintTiles(gfx::Canvas* canvas);
  std::vector<gfx::Rect> CalculateVerticalBounds(const std::vector<TabWidthConstraints>& records,
                                                 std::optional<int> width) const;

  std::set<Tab*> closing_tabs_set_;
  ZelkoTabStrip* const tab_strip_;
  std::unique_ptr<VerticalDropArrow> drop_arrow_;
  BooleanPrefMember vertical_tabs_enabled_;
  BooleanPrefMember floating_enabled_;
  BooleanPrefMember collapsed_;
  int layout_suspensions_ = 0;
  std::vector<gfx::Rect> painted_tiles_;
  base::ScopedObservation<SplitViewBrowserData, SplitViewBrowserDataObserver> split_view_observation_{
      this};
  base::WeakPtrFactory<ZelkoTabContainer> weak_factory_{this};
};

// The scroll view of the unpinned tabs in the vertical strip; its bar
// follows "zelko.tabs.vertical_tabs_show_scrollbar".
class CustomScrollView : public views::ScrollView {
  METADATA_HEADER(CustomScrollView, views::ScrollView)

 public:
  explicit CustomScrollView(PrefService* prefs);
  ~CustomScrollView() override;

  // Hidden-but-enabled with an overlay bar while the preference is off;
  // the overlay bar stays once made.
  void UpdateScrollBarMode();

 private:
  BooleanPrefMember show_scrollbar_;
};

class ZelkoCompoundTabContainer : public CompoundTabContainer {
  METADATA_HEADER(ZelkoCompoundTabContainer, CompoundTabContainer)

 public:
  ZelkoCompoundTabContainer(TabContainerController* controller, ZelkoTabStrip* tab_strip,
                            views::View* drag_context);
  ~ZelkoCompoundTabContainer() override;

  void EnableScrolling(bool enabled);
  CustomScrollView* scroll_view() const { return scroll_view_; }
  // Both inner containers' suspensions, ended together.
  [[nodiscard]] base::ScopedClosureRunner SuspendLayout();
  void ScrollTabIntoView(int model_index);
  int GetAvailableWidthForUnpinnedTabs() const;

  // CompoundTabContainer:
  Tab* AddTab(std::unique_ptr<Tab> tab, int model_index, bool pinned) override;
  void SetActiveTab(std::optional<int> prev_active, std::optional<int> new_active) override;
  void SetAvailableWidthCallback(base::RepeatingCallback<int()> callback) override;
  std::optional<DropIndex> GetDropIndex(const gfx::Point& point, bool allow_replacement) override;
  // Events on the vertical scroll bar go to the bar, not to a tab under it.
  views::View* TargetForRect(views::View* root, const gfx::Rect& rect) const override;
  gfx::Rect GetIdealBounds(int model_index) const override;
  void Layout() override;
  gfx::Size GetMinimumSize() const override;

 protected:
  void TransferTabBetweenContainers(int from_model_index, int to_model_index) override;
  gfx::Rect ConvertUnpinnedContainerIdealBoundsToLocal(const gfx::Rect& bounds) const override;
  TabContainer* GetTabContainerAt(const gfx::Point& point) const override;
  int GetUnpinnedContainerIdealLeadingX() const override;
  gfx::Size CalculatePreferredSize() const override;
  void ChildPreferredSizeChanged(views::View* child) override;
  void OnThemeChanged() override;

 private:
  bool IsVertical() const;
  void ResizeScrollContents();

  ZelkoTabStrip* const tab_strip_;
  CustomScrollView* scroll_view_ = nullptr;
  views::View* scroll_contents_ = nullptr;
};

#endif  // BROWSER_UI_VIEWS_TABS_ZELKO_TAB_CONTAINER_H_
