// What observers of a tab strip hear: every insertion, removal, move and
// selection change as one TabStripModelChange with the selection before and
// after, tab state changes, pinning, group changes, and the strip becoming
// empty. Observers are told after the model has changed. UI thread.
#ifndef REDOZE_BROWSER_UI_TAB_STRIP_MODEL_OBSERVER_H_
#define REDOZE_BROWSER_UI_TAB_STRIP_MODEL_OBSERVER_H_

#include <optional>
#include <vector>

#include "base/observer_list_types.h"
#include "redoze/browser/ui/list_selection_model.h"
#include "redoze/browser/ui/tab_group.h"

class TabStripModel;

namespace content {
class WebContents;
}

class TabStripModelChange {
 public:
  enum Type { kSelectionOnly, kInserted, kRemoved, kMoved, kReplaced };

  struct ContentsWithIndex {
    content::WebContents* contents;
    int index;
  };
  struct Insert {
    std::vector<ContentsWithIndex> contents;
  };
  struct Remove {
    // The contents are still alive during the notification only when the
    // tab was detached for insertion elsewhere.
    std::vector<ContentsWithIndex> contents;
    bool will_be_deleted = false;
  };
  struct Move {
    content::WebContents* contents;
    int from_index;
    int to_index;
  };
  struct Replace {
    content::WebContents* old_contents;
    content::WebContents* new_contents;
    int index;
  };

  TabStripModelChange();
  explicit TabStripModelChange(Insert delta);
  explicit TabStripModelChange(Remove delta);
  explicit TabStripModelChange(Move delta);
  explicit TabStripModelChange(Replace delta);
  TabStripModelChange(const TabStripModelChange&);
  ~TabStripModelChange();

  Type type() const { return type_; }
  const Insert* GetInsert() const { return type_ == kInserted ? &insert_ : nullptr; }
  const Remove* GetRemove() const { return type_ == kRemoved ? &remove_ : nullptr; }
  const Move* GetMove() const { return type_ == kMoved ? &move_ : nullptr; }
  const Replace* GetReplace() const { return type_ == kReplaced ? &replace_ : nullptr; }

 private:
  Type type_ = kSelectionOnly;
  Insert insert_;
  Remove remove_;
  Move move_{};
  Replace replace_{};
};

struct TabStripSelectionChange {
  TabStripSelectionChange();
  TabStripSelectionChange(content::WebContents* contents,
                          const ui::ListSelectionModel& model);
  TabStripSelectionChange(const TabStripSelectionChange&);
  ~TabStripSelectionChange();

  bool active_tab_changed() const { return old_contents != new_contents; }
  bool selection_changed() const { return old_model != new_model; }

  content::WebContents* old_contents = nullptr;
  content::WebContents* new_contents = nullptr;
  ui::ListSelectionModel old_model;
  ui::ListSelectionModel new_model;
};

struct TabGroupChange {
  enum Type { kCreated, kEditorOpened, kVisualsChanged, kMoved, kClosed };

  TabGroupChange(TabStripModel* model, const tab_groups::TabGroupId& group, Type type)
      : model(model), group(group), type(type) {}

  TabStripModel* model;
  tab_groups::TabGroupId group;
  Type type;
};

// Which part of a tab changed (TabChangedAt).
enum class TabChangeType { kLoadingOnly, kAll };

class TabStripModelObserver : public base::CheckedObserver {
 public:
  virtual void OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                      const TabStripModelChange& change,
                                      const TabStripSelectionChange& selection) {}
  virtual void TabChangedAt(content::WebContents* contents, int index,
                            TabChangeType change_type) {}
  virtual void TabPinnedStateChanged(TabStripModel* tab_strip_model,
                                     content::WebContents* contents, int index) {}
  // A tab joined or left a group (`group` is the new one, if any).
  virtual void TabGroupedStateChanged(std::optional<tab_groups::TabGroupId> group,
                                      content::WebContents* contents, int index) {}
  virtual void OnTabGroupChanged(const TabGroupChange& change) {}
  // The last tab has gone.
  virtual void TabStripEmpty() {}
  // The model is being destroyed; observers still on it stop observing here
  // (a ScopedObservation resets), as the model must not be reached after.
  virtual void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) {}

 protected:
  ~TabStripModelObserver() override = default;
};

#endif  // REDOZE_BROWSER_UI_TAB_STRIP_MODEL_OBSERVER_H_
