// Tab containers: the views that hold, lay out and animate a run of tabs
// and group headers. TabContainerImpl holds one run; CompoundTabContainer
// holds two of them (pinned and unpinned tabs) behind one model-index
// space. TabStripLayoutHelper computes the slots' ideal bounds.
//
// The steps an embedder changes (insertion and closing animations, slot
// visibility, drop positions, the vertical geometry) are virtual or hooks.
//
// Lives on the UI thread; owned by its tab strip.
#ifndef REDOZE_BROWSER_UI_VIEWS_TABS_TAB_CONTAINER_H_
#define REDOZE_BROWSER_UI_VIEWS_TABS_TAB_CONTAINER_H_

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "redoze/browser/ui/tab_group.h"
#include "redoze/browser/ui/views/tabs/tab.h"
#include "ui/views/animation/bounds_animator.h"
#include "ui/views/view.h"

class TabStrip;

// Where a drop lands: before the tab at `index` or onto it (replacing it),
// and whether the dropped item joins the group there.
struct DropIndex {
  int index = 0;
  bool relative_to_index = true;  // true: insert before; false: replace
  bool group_inclusion = false;
  friend bool operator==(const DropIndex&, const DropIndex&) = default;
};

// What a container asks of its strip.
class TabContainerController {
 public:
  virtual ~TabContainerController() = default;
  virtual bool IsValidModelIndex(int index) const = 0;
  virtual std::optional<int> GetActiveIndex() const = 0;
  // The model index of the group's first tab; none for an empty group.
  virtual std::optional<int> GetFirstTabInGroup(const tab_groups::TabGroupId& group) const = 0;
  virtual bool IsGroupCollapsed(const tab_groups::TabGroupId& group) const = 0;
  virtual void OnDropIndexUpdate(std::optional<int> index, bool drop_before) = 0;
  virtual bool IsDragInProgress() const = 0;
};

// One width-constraint record per slot.
struct TabWidthConstraints {
  bool in_group = false;      // the embedder's: a tab that belongs to a group
  int tile_position = 0;      // the embedder's: 0 none, 1 a tile's first, 2 its second
  bool open = true;           // false while closing (or hidden in a collapsed group)
  bool pinned = false;
  bool active = false;
  bool is_header = false;
  int header_width = 0;
  int tab_overlap = 17;
  int pinned_width = Tab::kPinnedWidth;
  int standard_width = Tab::kStandardWidth;
  int min_inactive_width = Tab::kMinimumInactiveWidth;
};

// Width of the tabs as the platform's style gives them.
struct TabLayoutConstants {
  int tab_height = Tab::kTabHeight;
  int tab_overlap = 17;
  int standard_width = Tab::kStandardWidth;
  int pinned_width = Tab::kPinnedWidth;
  int min_inactive_width = Tab::kMinimumInactiveWidth;
};

class TabStripLayoutHelper {
 public:
  using VerticalBoundsCalculator = base::RepeatingCallback<std::vector<gfx::Rect>(
      const std::vector<TabWidthConstraints>&, std::optional<int>)>;
  using TilePositionProvider = base::RepeatingCallback<int(int model_index)>;

  struct Slot {
    TabSlotView* view;
    bool closing = false;
  };

  TabStripLayoutHelper();
  ~TabStripLayoutHelper();

  // The embedder's two fields: the orientation and the strip.
  bool use_vertical_tabs() const { return use_vertical_tabs_; }
  TabStrip* tab_strip() const { return tab_strip_; }
  void SetVertical(bool vertical, TabStrip* tab_strip) {
    use_vertical_tabs_ = vertical;
    tab_strip_ = tab_strip;
  }
  void set_vertical_bounds_calculator(VerticalBoundsCalculator calculator) {
    vertical_bounds_calculator_ = std::move(calculator);
  }
  void set_tile_position_provider(TilePositionProvider provider) {
    tile_position_provider_ = std::move(provider);
  }
  TabLayoutConstants& constants() { return constants_; }
  const TabLayoutConstants& constants() const { return constants_; }

  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }

  // The records of the slots; `model_index_of` maps a slot view to its
  // model index (none for headers and closing tabs).
  std::vector<TabWidthConstraints> BuildConstraints(
      const base::RepeatingCallback<std::optional<int>(const TabSlotView*)>& model_index_of,
      const base::RepeatingCallback<bool(const tab_groups::TabGroupId&)>& collapsed) const;
  // One rectangle per slot.
  std::vector<gfx::Rect> CalculateIdealBounds(const std::vector<TabWidthConstraints>& records,
                                              std::optional<int> available_width) const;
  // The platform's row: pinned tabs at their width, the rest sharing the
  // room between the minimum and the standard width.
  static std::vector<gfx::Rect> CalculateHorizontalBounds(
      const TabLayoutConstants& constants, const std::vector<TabWidthConstraints>& records,
      std::optional<int> available_width);

 private:
  bool use_vertical_tabs_ = false;
  TabStrip* tab_strip_ = nullptr;
  VerticalBoundsCalculator vertical_bounds_calculator_;
  TilePositionProvider tile_position_provider_;
  TabLayoutConstants constants_;
  std::vector<Slot> slots_;
};

// What the tab strip sees of its tab area.
class TabContainer : public views::View {
  METADATA_HEADER(TabContainer, views::View)

 public:
  TabContainer();
  ~TabContainer() override;

  virtual Tab* AddTab(std::unique_ptr<Tab> tab, int model_index, bool pinned) = 0;
  virtual void MoveTab(int from_model_index, int to_model_index) = 0;
  virtual void RemoveTab(int model_index, bool was_active) = 0;
  // The tab at `from` was pinned or unpinned and now stands at `to`.
  virtual void SetTabPinned(int from_model_index, int to_model_index, bool pinned) = 0;
  virtual void SetActiveTab(std::optional<int> prev_active, std::optional<int> new_active) = 0;
  // Takes the tab out of the view model and the view tree (for a move to
  // another container); the caller owns it.
  virtual std::unique_ptr<Tab> TakeTab(int model_index) = 0;
  virtual int GetTabCount() const = 0;
  virtual Tab* GetTabAtModelIndex(int model_index) const = 0;
  virtual std::optional<int> GetModelIndexOf(const TabSlotView* view) const = 0;
  virtual void OnGroupCreated(const tab_groups::TabGroupId& group) = 0;
  virtual void OnGroupVisualsChanged(const tab_groups::TabGroupId& group) = 0;
  virtual void OnGroupContentsChanged(const tab_groups::TabGroupId& group) = 0;
  virtual void OnGroupClosed(const tab_groups::TabGroupId& group) = 0;
  virtual TabGroupHeader* GetGroupHeader(const tab_groups::TabGroupId& group) const = 0;
  virtual void InvalidateIdealBounds() = 0;
  virtual void CompleteAnimationAndLayout() = 0;
  virtual bool IsAnimating() const = 0;
  virtual void SetAvailableWidthCallback(base::RepeatingCallback<int()> callback) = 0;
  // The drop position for a drop at `point` (this view's coordinates).
  virtual std::optional<DropIndex> GetDropIndex(const gfx::Point& point,
                                                bool allow_replacement) = 0;
  virtual void HandleDragUpdate(const std::optional<DropIndex>& index) = 0;
  virtual void HandleDragExited() = 0;
  // The slot of a tab (by model index) or a header, in this view's
  // coordinates.
  virtual gfx::Rect GetIdealBounds(int model_index) const = 0;
  virtual gfx::Rect GetIdealBoundsOfHeader(const tab_groups::TabGroupId& group) const = 0;
  // All slots, in order, in this view's coordinates.
  virtual std::vector<gfx::Rect> GetSlotIdealBounds() const = 0;
};

class TabContainerImpl : public TabContainer {
  METADATA_HEADER(TabContainerImpl, TabContainer)

 public:
  // How long a tab's slide takes.
  static constexpr base::TimeDelta kAnimationDuration = base::Milliseconds(200);

  TabContainerImpl(TabContainerController* controller, TabSlotController* tab_slot_controller,
                   views::View* drag_context);
  ~TabContainerImpl() override;

  TabContainerController* container_controller() const { return controller_; }
  TabSlotController* tab_slot_controller() const { return tab_slot_controller_; }
  TabStripLayoutHelper* layout_helper() { return &layout_helper_; }
  const TabStripLayoutHelper* layout_helper() const { return &layout_helper_; }
  views::BoundsAnimator* bounds_animator() { return &bounds_animator_; }
  const std::vector<Tab*>& tabs_in_view_model() const { return tabs_; }
  const std::vector<Tab*>& closing_tabs() const { return closing_tabs_; }
  bool in_tab_closing_mode() const { return closing_mode_width_.has_value(); }
  TabGroupUnderline* GetGroupUnderline(const tab_groups::TabGroupId& group) const;
  TabGroupHighlight* GetGroupHighlight(const tab_groups::TabGroupId& group) const;
  const base::RepeatingCallback<int()>& available_width_callback() const {
    return available_width_callback_;
  }
  // The first model index this container holds (its tabs' model indices
  // start there).
  void set_model_index_offset(int offset) { model_index_offset_ = offset; }
  int model_index_offset() const { return model_index_offset_; }

  // The closing mode keeps the tabs' widths while the user closes tabs
  // with the mouse; it ends when the mouse leaves.
  virtual void EnterTabClosingMode(std::optional<int> override_width);
  void ExitTabClosingMode();
  virtual void OnTabCloseAnimationCompleted(Tab* tab);
  // Shows or hides the slots that do not fit.
  virtual void SetTabSlotVisibility();

  // TabContainer:
  Tab* AddTab(std::unique_ptr<Tab> tab, int model_index, bool pinned) override;
  void MoveTab(int from_model_index, int to_model_index) override;
  void RemoveTab(int model_index, bool was_active) override;
  void SetTabPinned(int from_model_index, int to_model_index, bool pinned) override;
  void SetActiveTab(std::optional<int> prev_active, std::optional<int> new_active) override;
  std::unique_ptr<Tab> TakeTab(int model_index) override;
  int GetTabCount() const override { return static_cast<int>(tabs_.size()); }
  Tab* GetTabAtModelIndex(int model_index) const override;
  std::optional<int> GetModelIndexOf(const TabSlotView* view) const override;
  void OnGroupCreated(const tab_groups::TabGroupId& group) override;
  void OnGroupVisualsChanged(const tab_groups::TabGroupId& group) override;
  void OnGroupContentsChanged(const tab_groups::TabGroupId& group) override;
  void OnGroupClosed(const tab_groups::TabGroupId& group) override;
  TabGroupHeader* GetGroupHeader(const tab_groups::TabGroupId& group) const override;
  void InvalidateIdealBounds() override;
  void CompleteAnimationAndLayout() override;
  bool IsAnimating() const override { return bounds_animator_.IsAnimating(); }
  void SetAvailableWidthCallback(base::RepeatingCallback<int()> callback) override;
  std::optional<DropIndex> GetDropIndex(const gfx::Point& point, bool allow_replacement) override;
  void HandleDragUpdate(const std::optional<DropIndex>& index) override;
  void HandleDragExited() override;
  gfx::Rect GetIdealBounds(int model_index) const override;
  gfx::Rect GetIdealBoundsOfHeader(const tab_groups::TabGroupId& group) const override;
  std::vector<gfx::Rect> GetSlotIdealBounds() const override;

  // The order the children paint in and take events in, lowest first:
  // group highlights, then tabs and group headers (a hovered, selected or
  // active tab over its neighbours), group underlines over the inactive
  // tabs, and whatever is being dragged over everything. Ties keep the
  // child order.
  virtual float GetZValue(const views::View* child) const;
  std::vector<views::View*> GetChildrenInZOrder() const;

  // views::View:
  void Layout() override;
  void OnMouseExited(const ui::MouseEvent& event) override;
  // views::ViewTargeterDelegate: the topmost child in paint order.
  views::View* TargetForRect(views::View* root, const gfx::Rect& rect) const override;

  // The drop marker shown while a link is dragged over the tabs.
  const std::optional<DropIndex>& drop_arrow_index() const { return drop_arrow_index_; }

 protected:
  // The views of one group.
  struct GroupViews {
    TabGroupHeader* header = nullptr;
    TabGroupUnderline* underline = nullptr;
    TabGroupHighlight* highlight = nullptr;
  };

  virtual void StartInsertTabAnimation(int model_index);
  virtual gfx::Rect GetTargetBoundsForClosingTab(Tab* tab, int former_model_index) const;
  virtual void UpdateClosingModeOnRemovedTab(int model_index, bool was_active);
  virtual bool ShouldTabBeVisible(const Tab* tab) const;
  // The group views this container makes.
  virtual std::unique_ptr<TabGroupHeader> CreateTabGroupHeader(const tab_groups::TabGroupId& group);
  virtual std::unique_ptr<TabGroupUnderline> CreateTabGroupUnderline(
      const tab_groups::TabGroupId& group);
  virtual std::unique_ptr<TabGroupHighlight> CreateTabGroupHighlight(
      const tab_groups::TabGroupId& group);
  // The group's leading and trailing slot views (for the underline).
  virtual std::pair<views::View*, views::View*> GetLeadingTrailingGroupViews(
      const tab_groups::TabGroupId& group) const;
  // The platform's insertion-point drop position along x.
  std::optional<DropIndex> GetHorizontalDropIndex(const gfx::Point& point, bool allow_replacement);

  gfx::Size CalculatePreferredSize() const override;
  void OnBoundsChanged(const gfx::Rect& previous_bounds) override;
  void PaintChildren(gfx::Canvas* canvas) override;

  // Recomputes the slots' ideal bounds and animates (or moves) the views.
  void AnimateToIdealBounds();
  void SnapToIdealBounds();
  std::optional<int> GetAvailableWidth() const;
  const std::map<tab_groups::TabGroupId, GroupViews>& group_views() const { return group_views_; }
  void UpdateGroupViews(const tab_groups::TabGroupId& group);
  // Rebuilds the helper's slots from the view model and the group headers.
  void RebuildSlots();
  int LocalIndex(int model_index) const { return model_index - model_index_offset_; }
  bool IsValidLocalIndex(int local) const { return local >= 0 && local < GetTabCount(); }

 private:
  gfx::Rect GetIdealBoundsOfSlot(const TabSlotView* view) const;
  void FinishClosingTab(base::WeakPtr<Tab> tab);
  std::vector<gfx::Rect> ComputeIdealBounds() const;

  TabContainerController* const controller_;
  TabSlotController* const tab_slot_controller_;
  [[maybe_unused]] views::View* const drag_context_;
  TabStripLayoutHelper layout_helper_;
  views::BoundsAnimator bounds_animator_{this};
  std::vector<Tab*> tabs_;
  std::vector<Tab*> closing_tabs_;
  std::map<tab_groups::TabGroupId, GroupViews> group_views_;
  // The last computed ideal bounds, one per slot of the helper.
  mutable std::vector<gfx::Rect> ideal_bounds_;
  mutable bool ideal_bounds_valid_ = false;
  base::RepeatingCallback<int()> available_width_callback_;
  std::optional<int> closing_mode_width_;
  std::optional<DropIndex> drop_arrow_index_;
  int model_index_offset_ = 0;
  base::WeakPtrFactory<TabContainerImpl> weak_factory_{this};
};

// Pinned tabs in one container, the others in a second, shown as one.
class CompoundTabContainer : public TabContainer {
  METADATA_HEADER(CompoundTabContainer, TabContainer)

 public:
  using InnerFactory = base::RepeatingCallback<std::unique_ptr<TabContainerImpl>()>;

  CompoundTabContainer(TabContainerController* controller, TabSlotController* tab_slot_controller,
                       views::View* drag_context, const InnerFactory& make_inner);
  ~CompoundTabContainer() override;

  TabContainerImpl* pinned_tab_container() const { return pinned_; }
  TabContainerImpl* unpinned_tab_container() const { return unpinned_; }
  int NumPinnedTabs() const { return pinned_->GetTabCount(); }
  TabSlotController* tab_slot_controller() const { return tab_slot_controller_; }

  // TabContainer:
  Tab* AddTab(std::unique_ptr<Tab> tab, int model_index, bool pinned) override;
  void MoveTab(int from_model_index, int to_model_index) override;
  void RemoveTab(int model_index, bool was_active) override;
  void SetTabPinned(int from_model_index, int to_model_index, bool pinned) override;
  void SetActiveTab(std::optional<int> prev_active, std::optional<int> new_active) override;
  std::unique_ptr<Tab> TakeTab(int model_index) override;
  int GetTabCount() const override;
  Tab* GetTabAtModelIndex(int model_index) const override;
  std::optional<int> GetModelIndexOf(const TabSlotView* view) const override;
  void OnGroupCreated(const tab_groups::TabGroupId& group) override;
  void OnGroupVisualsChanged(const tab_groups::TabGroupId& group) override;
  void OnGroupContentsChanged(const tab_groups::TabGroupId& group) override;
  void OnGroupClosed(const tab_groups::TabGroupId& group) override;
  TabGroupHeader* GetGroupHeader(const tab_groups::TabGroupId& group) const override;
  void InvalidateIdealBounds() override;
  void CompleteAnimationAndLayout() override;
  bool IsAnimating() const override;
  void SetAvailableWidthCallback(base::RepeatingCallback<int()> callback) override;
  std::optional<DropIndex> GetDropIndex(const gfx::Point& point, bool allow_replacement) override;
  void HandleDragUpdate(const std::optional<DropIndex>& index) override;
  void HandleDragExited() override;
  gfx::Rect GetIdealBounds(int model_index) const override;
  gfx::Rect GetIdealBoundsOfHeader(const tab_groups::TabGroupId& group) const override;
  std::vector<gfx::Rect> GetSlotIdealBounds() const override;

  // views::View:
  void Layout() override;

 protected:
  virtual void TransferTabBetweenContainers(int from_model_index, int to_model_index);
  virtual gfx::Rect ConvertUnpinnedContainerIdealBoundsToLocal(const gfx::Rect& bounds) const;
  virtual TabContainer* GetTabContainerAt(const gfx::Point& point) const;
  virtual int GetUnpinnedContainerIdealLeadingX() const;
  gfx::Size CalculatePreferredSize() const override;
  void ChildPreferredSizeChanged(views::View* child) override;
  void OnBoundsChanged(const gfx::Rect& previous_bounds) override;
  const base::RepeatingCallback<int()>& available_width_callback() const {
    return available_width_callback_;
  }
  void UpdateOffsets();

 private:
  [[maybe_unused]] TabContainerController* const controller_;
  TabSlotController* const tab_slot_controller_;
  TabContainerImpl* pinned_;
  TabContainerImpl* unpinned_;
  base::RepeatingCallback<int()> available_width_callback_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TABS_TAB_CONTAINER_H_
