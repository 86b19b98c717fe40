// The tiles of one window: pairs of tabs shown side by side, named by their
// tab handles, the tab at the lower index first. Kept as user data of the
// Browser; a window without it has no split view. Observers hear when a
// tile is made and before one breaks.
//
// Lives on the UI thread with its Browser.
#ifndef BROWSER_UI_TABS_SPLIT_VIEW_BROWSER_DATA_H_
#define BROWSER_UI_TABS_SPLIT_VIEW_BROWSER_DATA_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/supports_user_data.h"

class Browser;
class SplitViewTabStripModelAdapter;

struct TabTile {
  int first;
  int second;
  friend bool operator==(const TabTile&, const TabTile&) = default;
};

class SplitViewBrowserDataObserver : public base::CheckedObserver {
 public:
  virtual void OnTileTabs(const TabTile& tile) {}
  virtual void OnWillBreakTile(const TabTile& tile) {}
  virtual void OnDidBreakTile(const TabTile& tile) {}
};

class SplitViewBrowserData : public base::SupportsUserData::Data {
 public:
  explicit SplitViewBrowserData(Browser* browser);
  ~SplitViewBrowserData() override;

  // The window's data; null when it has none.
  static SplitViewBrowserData* FromBrowser(Browser* browser);
  // Makes the window's data (the window view does, with the feature on).
  static SplitViewBrowserData* CreateForBrowser(Browser* browser);

  // Adds the tile, keeping the tab at the lower index first.
  void TileTabs(const TabTile& tile);
  std::optional<TabTile> FindTile(int tab_handle) const;
  // Tells the observers, then removes the tile holding the tab; a tab in no
  // tile changes nothing.
  void BreakTile(int tab_handle);
  const std::vector<TabTile>& tiles() const { return tiles_; }

  SplitViewTabStripModelAdapter* adapter() const { return adapter_.get(); }

  // Held by a tab drag of this window's tabs: when the holder goes (the
  // drag ended or moved to another window) the adapter checks the tiles
  // once the drag's own repairs have run. Null without an adapter.
  std::unique_ptr<base::ScopedClosureRunner> TabDragStarted();

  void AddObserver(SplitViewBrowserDataObserver* observer);
  void RemoveObserver(SplitViewBrowserDataObserver* observer);

 private:
  Browser* const browser_;
  std::unique_ptr<SplitViewTabStripModelAdapter> adapter_;
  std::vector<TabTile> tiles_;
  base::ObserverList<SplitViewBrowserDataObserver> observers_;
  base::WeakPtrFactory<SplitViewBrowserData> weak_factory_{this};
};

#endif  // BROWSER_UI_TABS_SPLIT_VIEW_BROWSER_DATA_H_
