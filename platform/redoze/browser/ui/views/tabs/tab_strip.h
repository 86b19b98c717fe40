// The tab strip of a window: one Tab view per tab of the window's tab
// strip model, in a tab container, with a drag context above it for views
// being dragged, a hover card controller and, while tabs are dragged, a
// drag controller. BrowserTabStripController keeps it in step with the
// model and runs what the user asks of a tab.
//
// An embedder makes its own classes at the strip's creation sites (the
// Create* steps, run from Init, which its constructor calls).
//
// Lives on the UI thread; owned by the window's tab strip region.
#ifndef REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_H_
#define REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_H_

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/feature_list.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "components/prefs/pref_change_registrar.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"
#include "redoze/browser/ui/views/tabs/tab.h"
#include "redoze/browser/ui/views/tabs/tab_container.h"
#include "ui/base/models/simple_menu_model.h"
#include "ui/views/window/dialog_delegate.h"

class Browser;
class TabDragController;
class TabStrip;
class TabStripModel;

namespace views {
class Widget;
}

// The commands of a tab's context menu.
enum TabContextMenuCommand {
  kCommandNewTabToRight = 1,
  kCommandReload = 2,
  kCommandDuplicate = 3,
  kCommandCloseTab = 4,
  kCommandCloseOtherTabs = 5,
  kCommandCloseTabsToRight = 6,
  kCommandTogglePinned = 7,
  kCommandToggleGrouped = 8,
  kCommandToggleSiteMuted = 9,
  kCommandAddToNewGroup = 10,
  kCommandSendToDevices = 18,
};

// The platform's tab context menu, for the tab at `index`.
class TabMenuModel : public ui::SimpleMenuModel {
 public:
  TabMenuModel(ui::SimpleMenuModel::Delegate* delegate, TabStripModel* model, int index);
  ~TabMenuModel() override;

  TabStripModel* tab_strip_model() const { return model_; }
  int index() const { return index_; }

 private:
  TabStripModel* const model_;
  const int index_;
};

// The tabs a context-menu command applies to: the selection when the tab
// at `index` is selected, else that tab alone.
std::vector<int> GetIndicesForContextMenuCommand(const TabStripModel* model, int index);
bool IsContextMenuCommandEnabled(const TabStripModel* model, int index, int command_id);
void ExecuteContextMenuCommand(Browser* browser, int index, int command_id);

// Keeps a strip in step with its window's model and takes the strip's
// requests to it.
class BrowserTabStripController : public TabStripModelObserver {
 public:
  BrowserTabStripController(TabStripModel* model, Browser* browser);
  ~BrowserTabStripController() override;

  TabStripModel* model() const { return model_; }
  Browser* browser() const { return browser_; }
  TabStrip* tab_strip() const { return tab_strip_; }
  void InitFromModel(TabStrip* tab_strip);

  virtual void ShowContextMenuForTab(Tab* tab, const gfx::Point& point_in_screen);
  void CreateNewTab();

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabChangedAt(content::WebContents* contents, int index, TabChangeType change_type) override;
  void TabPinnedStateChanged(TabStripModel* tab_strip_model, content::WebContents* contents,
                             int index) override;
  void TabGroupedStateChanged(std::optional<tab_groups::TabGroupId> group,
                              content::WebContents* contents, int index) override;
  void OnTabGroupChanged(const TabGroupChange& change) override;

 private:
  TabStripModel* const model_;
  Browser* const browser_;
  TabStrip* tab_strip_ = nullptr;
  base::ScopedObservation<TabStripModel, TabStripModelObserver> observation_{this};
};

// The card shown while the pointer rests on a tab: its title and site.
class TabHoverCardBubbleView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(TabHoverCardBubbleView, views::BubbleDialogDelegateView)

 public:
  static constexpr int kWidth = 240;

  TabHoverCardBubbleView(Tab* tab, bool with_preview);
  ~TabHoverCardBubbleView() override;

  void UpdateCardContent(const Tab* tab);
  const std::u16string& title() const { return title_; }
  const std::u16string& domain() const { return domain_; }
  bool with_preview() const { return with_preview_; }

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  std::u16string title_;
  std::u16string domain_;
  bool with_preview_;
};

// Hover cards show a preview of the page where the local state's
// kHoverCardImagePreviewsEnabled says so, while this feature is on (off
// unless the feature list enables it).
BASE_DECLARE_FEATURE(kTabHoverCardImages);
inline constexpr char kHoverCardImagePreviewsEnabled[] = "browser.hovercard.image_previews_enabled";

class TabHoverCardController {
 public:
  // Whether the platform's rule gives cards previews: the feature on and
  // the local state's preference true (false without a local state).
  static bool ArePreviewsEnabledByLocalState();

  explicit TabHoverCardController(TabStrip* tab_strip);
  virtual ~TabHoverCardController();

  void UpdateHoverCard(Tab* tab, HoverCardUpdateType update_type);
  bool IsHoverCardVisible() const;
  TabHoverCardBubbleView* hover_card() const { return hover_card_; }
  Tab* target_tab() const { return target_tab_; }
  bool previews_enabled() const { return previews_enabled_; }
  // "browser.hovercard.image_previews_enabled" changed (the controller
  // watches it while the feature is on).
  virtual void OnPreviewsEnabledChanged();

 protected:
  virtual void CreateHoverCard(Tab* tab);
  TabStrip* tab_strip() const { return tab_strip_; }
  void set_previews_enabled(bool enabled) { previews_enabled_ = enabled; }
  void HideHoverCard();

 private:
  TabStrip* const tab_strip_;
  TabHoverCardBubbleView* hover_card_ = nullptr;
  views::Widget* hover_card_widget_ = nullptr;
  Tab* target_tab_ = nullptr;
  bool previews_enabled_ = false;
  PrefChangeRegistrar local_state_registrar_;
};

// Told of the strip's tabs.
class TabStripObserver {
 public:
  virtual ~TabStripObserver() = default;
  virtual void OnTabAdded(int index) {}
  virtual void OnTabRemoved(int index) {}
};

class TabStrip : public views::View, public TabSlotController, public TabContainerController {
  METADATA_HEADER(TabStrip, views::View)

 public:
  explicit TabStrip(std::unique_ptr<BrowserTabStripController> controller);
  ~TabStrip() override;

  BrowserTabStripController* controller() const { return controller_.get(); }
  TabStripModel* model() const;
  TabContainer* tab_container() const { return tab_container_; }
  views::View* drag_context() const { return drag_context_; }
  TabHoverCardController* hover_card_controller() const { return hover_card_controller_.get(); }
  TabDragController* drag_controller() const { return drag_controller_.get(); }
  int GetTabCount() const;
  Tab* tab_at(int index) const { return GetTabAt(index); }
  Tab* GetTabForContents(const content::WebContents* contents) const;

  // Makes the strip's parts; the constructor of the most derived class
  // runs it, so that its Create* steps apply.
  void Init();
  // Brings the views in step with the model.
  void SyncWithModel();
  // Takes the pages' titles and addresses again.
  void RefreshTabData();
  // Puts `container` in place of the current one (the old one is handed
  // back, still holding whatever the caller left in it).
  std::unique_ptr<TabContainer> ReplaceTabContainer(std::unique_ptr<TabContainer> container);

  // The next or the previous tab becomes the active one.
  void SwitchTabByWheel(const ui::MouseWheelEvent& event);

  // Dragging.
  // The bounds of `views` laid out as they are dragged, relative to the
  // first.
  virtual std::vector<gfx::Rect> CalculateBoundsForDraggedViews(
      const std::vector<TabSlotView*>& views);
  // The model index where views dragged to `dragged_bounds` (this view's
  // coordinates) would go.
  int GetInsertionIndexForDraggedBounds(const gfx::Rect& dragged_bounds, int first_dragged_index,
                                        int num_dragged_tabs,
                                        std::optional<tab_groups::TabGroupId> dragged_group);
  void OwnDragController(std::unique_ptr<TabDragController> controller);
  std::unique_ptr<TabDragController> ReleaseDragController();
  // The tab container's available width, for dragged rows.
  virtual int GetAvailableWidthForTabContainer() const;

  void AddObserver(TabStripObserver* observer);
  void RemoveObserver(TabStripObserver* observer);
  base::WeakPtr<TabStrip> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // The separator colour between tabs and the frame's custom background.
  SkColor GetTabSeparatorColor() const override;
  virtual std::optional<int> GetCustomBackgroundId(bool frame_active) const;

  // TabSlotController:
  Browser* GetBrowser() const override;
  bool IsActiveTab(const Tab* tab) const override;
  bool IsTabSelected(const Tab* tab) const override;
  bool IsTabPinned(const Tab* tab) const override;
  void SelectTab(Tab* tab, const ui::Event& event) override;
  void CloseTab(Tab* tab) override;
  void ShowContextMenuForTab(Tab* tab, const gfx::Point& point_in_screen) override;
  void MaybeStartDrag(TabSlotView* source, const ui::LocatedEvent& event,
                      const ui::ListSelectionModel& original_selection) override;
  void ContinueDrag(views::View* view, const ui::LocatedEvent& event) override;
  bool EndDrag(bool canceled) override;
  bool IsDragging() const override;
  void UpdateHoverCard(Tab* tab, HoverCardUpdateType update_type) override;
  std::optional<int> GetModelIndexOf(const TabSlotView* view) const override;
  Tab* GetTabAt(int model_index) const override;
  bool IsGroupCollapsed(const tab_groups::TabGroupId& group) const override;
  std::u16string GetGroupTitle(const tab_groups::TabGroupId& group) const override;
  tab_groups::TabGroupColorId GetGroupColorId(const tab_groups::TabGroupId& group) const override;

  // TabContainerController:
  bool IsValidModelIndex(int index) const override;
  std::optional<int> GetActiveIndex() const override;
  std::optional<int> GetFirstTabInGroup(const tab_groups::TabGroupId& group) const override;
  void OnDropIndexUpdate(std::optional<int> index, bool drop_before) override;
  bool IsDragInProgress() const override;

  // views::View:
  void Layout() override;

 protected:
  // The creation sites.
  virtual std::unique_ptr<TabHoverCardController> CreateHoverCardController();
  virtual std::unique_ptr<TabContainer> CreateDefaultTabContainer();
  virtual std::unique_ptr<Tab> CreateTab();
  virtual std::unique_ptr<TabDragController> CreateDragController();
  // The slot a candidate comes after, as it would stand without the
  // dragged tabs (empty for the first candidate).
  virtual gfx::Rect GetCandidateReference(int candidate_index, int first_dragged_index,
                                          int num_dragged_tabs);
  // The insertion search's distance for candidate `index` (smaller wins).
  virtual void UpdateInsertionCandidate(const gfx::Rect& dragged_bounds, int first_dragged_index,
                                        int num_dragged_tabs,
                                        std::optional<tab_groups::TabGroupId> dragged_group,
                                        int candidate_index, int* best_distance, int* best_index);
  // Starts the drag of `dragging_views` (the selection's views, or a group's).
  void StartDrag(TabSlotView* source, const ui::LocatedEvent& event,
                 const ui::ListSelectionModel& selection);
  void NotifyTabAdded(int index);

  gfx::Size CalculatePreferredSize() const override;
  void AddedToWidget() override;

  // What the tab at `index` shows.
  virtual TabRendererData BuildData(int index) const;

 private:
  void SyncGroups();

  std::unique_ptr<BrowserTabStripController> controller_;
  TabContainer* tab_container_ = nullptr;
  views::View* drag_context_ = nullptr;
  std::unique_ptr<TabHoverCardController> hover_card_controller_;
  std::unique_ptr<TabDragController> drag_controller_;
  std::optional<int> last_active_index_;
  std::optional<int> drop_index_;
  base::ObserverList<TabStripObserver>::Unchecked observers_;
  bool syncing_ = false;
  base::WeakPtrFactory<TabStrip> weak_factory_{this};
};

// Runs one drag of tabs or of a group from the press to the drop: the
// dragged views follow the pointer, the model is reordered when they pass
// a slot, they move into another window's strip under the pointer, and a
// drop outside every strip puts them into a new window.
class TabDragController {
 public:
  // What is known of each dragged view when the drag starts.
  struct DragData {
    content::WebContents* contents = nullptr;
    int source_model_index = -1;
    bool pinned = false;
    std::optional<tab_groups::TabGroupId> group;
    std::optional<tab_groups::TabGroupVisualData> group_visual_data;
    bool is_header = false;
  };
  // Pointer movement before a press becomes a drag.
  static constexpr int kMinimumDragDistance = 3;
  // How far above or below a horizontal strip the pointer may go before
  // the tabs leave it.
  static constexpr int kVerticalDetachMagnetism = 15;

  TabDragController();
  TabDragController(const TabDragController&) = delete;
  TabDragController& operator=(const TabDragController&) = delete;
  virtual ~TabDragController();

  // The drag under way, if any (one at a time).
  static TabDragController* GetActive();

  // `mouse_offset`: the press in the source view's coordinates.
  virtual bool Init(TabStrip* source_context, TabSlotView* source_view,
                    const std::vector<TabSlotView*>& dragging_views, const gfx::Point& mouse_offset,
                    int source_view_offset, ui::ListSelectionModel initial_selection);
  // One pointer step, in screen coordinates.
  void Drag(const gfx::Point& point_in_screen);
  void EndDrag(bool canceled);

  bool started_drag() const { return started_drag_; }
  bool is_detachable() const { return detachable_; }
  void set_detachable(bool detachable) { detachable_ = detachable; }
  TabStrip* source_context() const { return source_context_; }
  TabStrip* attached_context() const { return attached_context_; }
  const std::vector<TabSlotView*>& dragged_views() const { return dragged_views_; }
  const std::vector<DragData>& drag_data() const { return drag_data_; }
  TabSlotView* source_view() const { return source_view_; }
  const gfx::Point& mouse_offset() const { return mouse_offset_; }
  bool will_create_window() const { return detached_; }
  const gfx::Point& last_point_in_screen() const { return last_point_in_screen_; }
  // The strip's tab container was replaced: the dragged views are found
  // again in the new one.
  void OnTabContainerReplaced() { ResolveDraggedViews(); }
  // The window made by a drop outside every strip.
  Browser* created_browser() const { return created_browser_; }
  int last_move_location() const { return last_move_location_; }

 protected:
  virtual void InitDragData(TabSlotView* view, DragData* data);
  virtual void MoveAttached(const gfx::Point& point_in_screen, bool just_attached);
  // False when the controller is gone.
  virtual bool ContinueDragging(const gfx::Point& point_in_screen);
  virtual void DetachAndAttachToNewContext(TabStrip* target, const gfx::Point& point_in_screen);
  virtual gfx::Point GetAttachedDragPoint(const gfx::Point& point_in_screen);
  virtual views::Widget* GetAttachedBrowserWidget();
  virtual gfx::Rect CalculateDraggedBrowserBounds(TabStrip* source, const gfx::Point& point_in_screen,
                                                  const std::vector<gfx::Rect>& drag_bounds);
  virtual gfx::Rect CalculateNonMaximizedDraggedBrowserBounds(views::Widget* source,
                                                              const gfx::Point& point_in_screen);
  // The strip under the point, if any; `exclude_dragged` leaves out the
  // window the views are attached to.
  virtual TabStrip* GetLocalProcessWindow(const gfx::Point& point_in_screen, bool exclude_dragged);
  virtual std::optional<tab_groups::TabGroupId> GetTabGroupForTargetIndex(
      const std::vector<int>& selected);
  // Pointer movement since the last reorder that a reorder needs, and the
  // movement measured for `point_in_screen`.
  virtual int GetReorderThreshold() const;
  virtual int MeasureMovement(const gfx::Point& point_in_screen) const;
  // The location stored after a reorder.
  virtual int GetMoveLocation(const gfx::Point& point_in_screen) const;

  // The steps the embedder's versions reuse.
  void Detach();
  void Attach(TabStrip* target, const gfx::Point& point_in_screen);
  void LayoutDraggedViewsAt(const gfx::Point& point_in_screen);
  void set_start_point_in_screen(const gfx::Point& p) { start_point_in_screen_ = p; }
  void set_last_point_in_screen(const gfx::Point& p) { last_point_in_screen_ = p; }
  void set_last_move_location(int location) { last_move_location_ = location; }
  int GetWidthOfDraggedViewsBeforeSource() const;
  std::vector<content::WebContents*> GetDraggedContents() const;
  bool is_dragging_group() const { return !drag_data_.empty() && drag_data_.front().is_header; }
  base::WeakPtr<TabDragController> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  void ResolveDraggedViews();
  void MoveModelTo(int index);
  void CreateWindowForDraggedTabs();
  void StopDragging();

  TabStrip* source_context_ = nullptr;
  TabStrip* attached_context_ = nullptr;
  base::WeakPtr<TabStrip> attached_weak_;
  TabSlotView* source_view_ = nullptr;
  std::vector<TabSlotView*> dragged_views_;
  std::vector<DragData> drag_data_;
  gfx::Point mouse_offset_;
  int source_view_offset_ = 0;
  gfx::Point start_point_in_screen_;
  gfx::Point last_point_in_screen_;
  int last_move_location_ = 0;
  ui::ListSelectionModel initial_selection_;
  bool started_drag_ = false;
  bool detachable_ = true;
  bool detached_ = false;
  bool ended_ = false;
  Browser* created_browser_ = nullptr;
  base::WeakPtrFactory<TabDragController> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_H_
