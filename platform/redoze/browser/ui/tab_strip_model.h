// The tabs of one window, in order: pinned tabs first, each tab's group, the
// selection and the active tab. Every change is told to the observers once
// the model is consistent again (TabStripModelObserver). The model owns the
// tabs' WebContents.
//
// Indices outside [0, count()) are refused (no change, kNoTab or false); the
// model never crashes on an index a command computed from stale state.
//
// Lives on the UI thread; owned by its window.
#ifndef REDOZE_BROWSER_UI_TAB_STRIP_MODEL_H_
#define REDOZE_BROWSER_UI_TAB_STRIP_MODEL_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "redoze/browser/ui/list_selection_model.h"
#include "redoze/browser/ui/tab_group.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"

class Profile;
class TabStripModelDelegate;

namespace content {
class WebContents;
}

class TabStripModel {
 public:
  // Flags of InsertWebContentsAt.
  enum AddTabTypes {
    ADD_NONE = 0,
    ADD_ACTIVE = 1 << 0,
    ADD_PINNED = 1 << 1,
    ADD_FORCE_INDEX = 1 << 2,
    ADD_INHERIT_OPENER = 1 << 3,
  };
  // Flags of CloseWebContentsAt.
  enum CloseTypes {
    CLOSE_NONE = 0,
    CLOSE_USER_GESTURE = 1 << 0,
    CLOSE_CREATE_HISTORICAL_TAB = 1 << 1,
  };
  static constexpr int kNoTab = -1;

  TabStripModel(TabStripModelDelegate* delegate, Profile* profile);
  TabStripModel(const TabStripModel&) = delete;
  TabStripModel& operator=(const TabStripModel&) = delete;
  virtual ~TabStripModel();

  TabStripModelDelegate* delegate() const { return delegate_; }
  Profile* profile() const { return profile_; }
  int count() const { return static_cast<int>(tabs_.size()); }
  bool empty() const { return tabs_.empty(); }
  bool ContainsIndex(int index) const { return index >= 0 && index < count(); }
  int active_index() const;
  content::WebContents* GetActiveWebContents() const;
  content::WebContents* GetWebContentsAt(int index) const;
  int GetIndexOfWebContents(const content::WebContents* contents) const;

  // A tab's handle stays the same while the tab lives, wherever it moves.
  int GetTabHandleAt(int index) const;
  int GetIndexOfTab(int handle) const;

  void AddObserver(TabStripModelObserver* observer);
  void RemoveObserver(TabStripModelObserver* observer);

  // Inserts `contents` at `index`, clamped to the pinned or unpinned part
  // the tab belongs to. Returns the index it went to.
  int InsertWebContentsAt(int index, std::unique_ptr<content::WebContents> contents,
                          int add_types,
                          std::optional<tab_groups::TabGroupId> group = std::nullopt);
  void AppendWebContents(std::unique_ptr<content::WebContents> contents, bool foreground);
  // Takes the tab out without destroying its contents (for another strip).
  std::unique_ptr<content::WebContents> DetachWebContentsAtForInsertion(int index);
  // Closes and destroys the tab. False for an index not in the strip.
  bool CloseWebContentsAt(int index, int close_types);
  void CloseAllTabs();
  bool closing_all() const { return closing_all_; }

  void ActivateTabAt(int index);
  // The next-tab and previous-tab commands: the neighbour, wrapping around,
  // skipping the tabs of collapsed groups.
  enum class TabDirection { kNext, kPrevious };
  virtual void SelectRelativeTab(TabDirection direction);
  void ToggleSelectionAt(int index);
  void SetSelectionFromModel(ui::ListSelectionModel selection);
  const ui::ListSelectionModel& selection_model() const { return selection_; }
  bool IsTabSelected(int index) const { return selection_.IsSelected(index); }
  // Moves a tab within its part (pinned or not). Returns its new index.
  int MoveWebContentsAt(int index, int to_position, bool select_after_move);

  bool IsTabPinned(int index) const;
  // Pins or unpins; the tab moves to the edge of the pinned part. Returns
  // its new index.
  int SetTabPinned(int index, bool pinned);
  int IndexOfFirstNonPinnedTab() const;

  // Tab state shown by the strip changed (title, audio, ...).
  void UpdateWebContentsStateAt(int index, TabChangeType change_type);

  // Groups.
  TabGroupModel* group_model() { return &group_model_; }
  const TabGroupModel* group_model() const { return &group_model_; }
  std::optional<tab_groups::TabGroupId> GetTabGroupForTab(int index) const;
  // Indices of the group's tabs, ascending.
  std::vector<int> ListTabsInGroup(const tab_groups::TabGroupId& group) const;
  // The tabs (unpinned on the way) go together, in order, where the first
  // of them stands, into a new group. Returns the group.
  tab_groups::TabGroupId AddToNewGroup(const std::vector<int>& indices);
  // The tabs move to the group's end, unless `add_to_end` is false and a
  // tab already stands inside the group.
  void AddToExistingGroup(const std::vector<int>& indices, const tab_groups::TabGroupId& group,
                          bool add_to_end = true);
  void RemoveFromGroup(const std::vector<int>& indices);
  void SetTabGroupVisualData(const tab_groups::TabGroupId& group,
                             const tab_groups::TabGroupVisualData& visual_data);
  void CloseAllTabsInGroup(const tab_groups::TabGroupId& group);
  void OpenTabGroupEditor(const tab_groups::TabGroupId& group);

 private:
  // "Tabs.TabCount": the tabs of all windows, at each insertion.
  void RecordTabCount() const;
  struct Tab {
    std::unique_ptr<content::WebContents> contents;
    bool pinned = false;
    std::optional<tab_groups::TabGroupId> group;
    int handle = 0;
  };

  // Moves the tab record from `index` to `to` with no clamping; notifies.
  void MoveTabTo(int index, int to, bool select_after_move);
  void SetGroup(int index, std::optional<tab_groups::TabGroupId> group);
  // Drops groups that lost their last tab.
  void RemoveEmptyGroups();
  TabStripSelectionChange BeginSelectionChange() const;
  void NotifyChange(const TabStripModelChange& change, TabStripSelectionChange selection);
  // Picks the tab to activate after `removed_index` went.
  std::optional<int> NextActiveAfterRemoval(int removed_index) const;
  std::unique_ptr<content::WebContents> RemoveTabAt(int index, bool will_be_deleted);

  SEQUENCE_CHECKER(sequence_checker_);
  TabStripModelDelegate* const delegate_;
  Profile* const profile_;
  std::vector<Tab> tabs_;
  ui::ListSelectionModel selection_;
  TabGroupModel group_model_;
  int next_handle_ = 1;
  bool closing_all_ = false;
  base::ObserverList<TabStripModelObserver> observers_;
};

#endif  // REDOZE_BROWSER_UI_TAB_STRIP_MODEL_H_
