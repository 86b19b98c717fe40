// The product's tab strip: one per window, serving both orientations.
// Each time it lands in a widget it picks its tab container (a compound,
// scrollable one for vertical tabs, a plain one otherwise) and moves its
// tabs and group headers over, keeping views that are being dragged. It
// keeps pinned and unpinned tabs from moving together in the vertical
// strip, drags both tabs of a split-view tile as one, gates hover cards on
// the hover-mode preference and answers the tile and colour questions of
// its tabs.
//
// Lives on the UI thread; owned by the window's tab strip region.
#ifndef BROWSER_UI_VIEWS_TABS_ZELKO_TAB_STRIP_H_
#define BROWSER_UI_VIEWS_TABS_ZELKO_TAB_STRIP_H_

#include <memory>
#include <optional>

#include "base/memory/weak_ptr.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"

class VerticalTabStripRegionView;
class ZelkoBrowserView;

// Cards of the vertical strip open beside the hovered row, not below it;
// the hover mode decides whether they carry previews.
class ZelkoTabHoverCardController : public TabHoverCardController {
 public:
  explicit ZelkoTabHoverCardController(TabStrip* tab_strip);
  ~ZelkoTabHoverCardController() override;

  void SetIsVertical(bool vertical);
  bool is_vertical() const { return vertical_; }

  // TabHoverCardController:
  void OnPreviewsEnabledChanged() override;

 protected:
  void CreateHoverCard(Tab* tab) override;

 private:
  bool ArePreviewsEnabled() const;
  void UpdateArrow();

  bool vertical_ = false;
};

class ZelkoTabStrip : public TabStrip {
  METADATA_HEADER(ZelkoTabStrip, TabStrip)

 public:
  explicit ZelkoTabStrip(std::unique_ptr<BrowserTabStripController> controller);
  ~ZelkoTabStrip() override;

  // Picks and installs the container that suits the orientation.
  void UpdateTabContainer();
  bool IsVerticalTabsFloating() const;
  std::optional<TabTile> GetTileForTab(const Tab* tab) const;
  // 0 for no tile, 1 for a tile's first tab, 2 for its second.
  int GetTabTilePosition(int model_index) const;
  bool ShouldShowVerticalTabs() const;
  ZelkoBrowserView* GetBrowserView() const;
  VerticalTabStripRegionView* GetVerticalRegionView() const;
  ZelkoTabHoverCardController* zelko_hover_card_controller() const;

  // TabStrip:
  void Layout() override;
  std::vector<gfx::Rect> CalculateBoundsForDraggedViews(
      const std::vector<TabSlotView*>& views) override;
  int GetAvailableWidthForTabContainer() const override;
  SkColor GetTabSeparatorColor() const override;
  std::optional<int> GetCustomBackgroundId(bool frame_active) const override;
  bool IsTabTiled(const Tab* tab) const override;
  bool IsFirstTabInTile(const Tab* tab) const override;
  bool ShouldDrawStrokes() const override { return false; }
  void MaybeStartDrag(TabSlotView* source, const ui::LocatedEvent& event,
                      const ui::ListSelectionModel& original_selection) override;
  void UpdateHoverCard(Tab* tab, HoverCardUpdateType update_type) override;

 protected:
  std::unique_ptr<TabHoverCardController> CreateHoverCardController() override;
  std::unique_ptr<TabContainer> CreateDefaultTabContainer() override;
  std::unique_ptr<Tab> CreateTab() override;
  std::unique_ptr<TabDragController> CreateDragController() override;
  gfx::Rect GetCandidateReference(int candidate_index, int first_dragged_index,
                                  int num_dragged_tabs) override;
  void UpdateInsertionCandidate(const gfx::Rect& dragged_bounds, int first_dragged_index,
                                int num_dragged_tabs,
                                std::optional<tab_groups::TabGroupId> dragged_group,
                                int candidate_index, int* best_distance, int* best_index) override;
  void AddedToWidget() override;
  // A placeholder of a shared pinned tab shows the shared tab's data.
  TabRendererData BuildData(int index) const override;

 private:
  base::WeakPtrFactory<ZelkoTabStrip> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_TABS_ZELKO_TAB_STRIP_H_
