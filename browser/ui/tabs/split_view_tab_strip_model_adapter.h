// Keeps a window's split-view tiles whole while its tabs move: the two
// tabs of a tile stay next to each other and share their pinned state and
// their group, a tab opened between them goes after them, and a tile whose
// tab closed is broken. Repairs run as posted steps, after the model has
// finished notifying; each finds the tile's tabs again by their handles
// and does nothing when a tab left the window or the tile broke meanwhile.
//
// Lives on the UI thread; owned by its SplitViewBrowserData.
#ifndef BROWSER_UI_TABS_SPLIT_VIEW_TAB_STRIP_MODEL_ADAPTER_H_
#define BROWSER_UI_TABS_SPLIT_VIEW_TAB_STRIP_MODEL_ADAPTER_H_

#include <optional>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "redoze/browser/ui/tab_strip_model_observer.h"

class TabStripModel;

class SplitViewTabStripModelAdapter : public TabStripModelObserver {
 public:
  SplitViewTabStripModelAdapter(SplitViewBrowserData* data, TabStripModel* model);
  ~SplitViewTabStripModelAdapter() override;

  // Puts the tile's tabs side by side: the right one after the left, or the
  // left one before the right.
  void MakeTiledTabsAdjacent(const TabTile& tile, bool move_right_tab);
  // The other tab takes `source`'s pinned state (then the pair is made
  // adjacent); false when they already matched.
  bool SynchronizePinnedState(const TabTile& tile, int source);
  bool SynchronizeGroupedState(const TabTile& tile, int source,
                               std::optional<tab_groups::TabGroupId> group);
  // A drag of this window's tabs ended: once the steps already posted have
  // run, when no tile has its two tabs side by side any more, every tile
  // is broken (the last first); one adjacent tile keeps them all.
  void TabDragEnded();

  // TabStripModelObserver:
  void OnTabStripModelChanged(TabStripModel* model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;
  void TabPinnedStateChanged(TabStripModel* model, content::WebContents* contents,
                             int index) override;
  void TabGroupedStateChanged(std::optional<tab_groups::TabGroupId> group,
                              content::WebContents* contents, int index) override;

 private:
  // Whether the tile is still the window's and both its tabs are there.
  bool IsLive(const TabTile& tile) const;
  void OnTabMovedStep(TabTile tile, bool moved_left_tab);
  void OnTabInsertedStep(int handle, int index);
  void OnPinnedStep(TabTile tile, int source);
  void OnGroupedStep(TabTile tile, int source, std::optional<tab_groups::TabGroupId> group);
  void OnDragEndedStep();

  SplitViewBrowserData* const data_;
  TabStripModel* const model_;
  // The browser's user data, which holds this, goes before its tabs.
  base::ScopedObservation<TabStripModel, TabStripModelObserver> model_observation_{this};
  bool changing_group_ = false;
  bool moving_ = false;
  base::WeakPtrFactory<SplitViewTabStripModelAdapter> weak_factory_{this};
};

#endif  // BROWSER_UI_TABS_SPLIT_VIEW_TAB_STRIP_MODEL_ADAPTER_H_
