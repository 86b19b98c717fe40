/*
 * Records which tabs of a window are paired as tiles and tells observers of pairings and breaks.
 * TileTabs stores the pair first, then has the adapter line the two tabs up, then notifies;
 * without an adapter the pair is only stored and announced. The adapter reads tiles_ and calls
 * BreakTile as the tab strip changes.
 */
#include "browser/ui/tabs/split_view_browser_data.h"

#include <algorithm>
#include <memory>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "browser/ui/tabs/split_view_tab_strip_model_adapter.h"
#include "browser/zelko_features.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {
// User data is looked up by the address of this array, not by its text, so the getter and the
// setter must share it.
const char kSplitViewBrowserDataKey[] = "SplitViewBrowserData";
}  // namespace

SplitViewBrowserData::SplitViewBrowserData(Browser* browser) : browser_(browser) {
  // Only with the feature does anything repair the tiles.
  if (browser && base::FeatureList::IsEnabled(zelko::features::kZelkoSplitView)) {
    adapter_ = std::make_unique<SplitViewTabStripModelAdapter>(this, browser->tab_strip_model());
  }
}

SplitViewBrowserData::~SplitViewBrowserData() {
  // Members are destroyed in reverse order of declaration, so tiles_ would go before the adapter
  // that reads it. The reset ends the adapter's observation while the tiles still exist.
  adapter_.reset();
}

SplitViewBrowserData* SplitViewBrowserData::FromBrowser(Browser* browser) {
  return browser ? static_cast<SplitViewBrowserData*>(browser->GetUserData(kSplitViewBrowserDataKey))
                 : nullptr;
}

SplitViewBrowserData* SplitViewBrowserData::CreateForBrowser(Browser* browser) {
  // Setting the key again would replace the stored object and lose its tiles.
  if (SplitViewBrowserData* existing = FromBrowser(browser)) {
    return existing;
  }
  auto data = std::make_unique<SplitViewBrowserData>(browser);
  SplitViewBrowserData* raw = data.get();
  browser->SetUserData(kSplitViewBrowserDataKey, std::move(data));
  return raw;
}

void SplitViewBrowserData::TileTabs(const TabTile& tile) {
  TabStripModel* model = browser_->tab_strip_model();
  TabTile ordered = tile;
  if (model->GetIndexOfTab(ordered.first) > model->GetIndexOfTab(ordered.second)) {
    std::swap(ordered.first, ordered.second);
  }
  tiles_.push_back(ordered);
  if (adapter_) {
    // The right tab takes the left one's pinned state and group, and
    // stands right after it.
    const bool pinned = adapter_->SynchronizePinnedState(ordered, ordered.first);
    const bool grouped = adapter_->SynchronizeGroupedState(
        ordered, ordered.first, model->GetTabGroupForTab(model->GetIndexOfTab(ordered.first)));
    // A synchronization that changed something has already made the pair adjacent, so this move is
    // left for a pair that matched in both.
    if (!pinned && !grouped) {
      adapter_->MakeTiledTabsAdjacent(ordered, /*move_right_tab=*/true);
    }
  }
  for (SplitViewBrowserDataObserver& observer : observers_) {
    observer.OnTileTabs(ordered);
  }
}

std::optional<TabTile> SplitViewBrowserData::FindTile(int tab_handle) const {
  for (const TabTile& tile : tiles_) {
    if (tile.first == tab_handle || tile.second == tab_handle) {
      return tile;
    }
  }
  return std::nullopt;
}

void SplitViewBrowserData::BreakTile(int tab_handle) {
  std::optional<TabTile> tile = FindTile(tab_handle);
  if (!tile) {
    LOG(ERROR) << "No tile holds tab " << tab_handle;
    return;
  }
  for (SplitViewBrowserDataObserver& observer : observers_) {
    observer.OnWillBreakTile(*tile);
  }
  // FindTile returned a copy, so the tile can still be handed to OnDidBreakTile after the erase.
  std::erase(tiles_, *tile);
  for (SplitViewBrowserDataObserver& observer : observers_) {
    observer.OnDidBreakTile(*tile);
  }
}

std::unique_ptr<base::ScopedClosureRunner> SplitViewBrowserData::TabDragStarted() {
  if (!adapter_) {
    return nullptr;
  }
  // The weak pointer lets a drag outlive the window's data; the closure then does nothing.
  return std::make_unique<base::ScopedClosureRunner>(base::BindOnce(
      [](base::WeakPtr<SplitViewBrowserData> data) {
        if (data && data->adapter_) {
          data->adapter_->TabDragEnded();
        }
      },
      weak_factory_.GetWeakPtr()));
}

void SplitViewBrowserData::AddObserver(SplitViewBrowserDataObserver* observer) {
  observers_.AddObserver(observer);
}

void SplitViewBrowserData::RemoveObserver(SplitViewBrowserDataObserver* observer) {
  observers_.RemoveObserver(observer);
}
