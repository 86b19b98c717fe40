// What a tab strip asks of its window: opening tabs, moving tabs and groups
// to other windows. The window owns its delegate. UI thread.
#ifndef REDOZE_BROWSER_UI_TAB_STRIP_MODEL_DELEGATE_H_
#define REDOZE_BROWSER_UI_TAB_STRIP_MODEL_DELEGATE_H_

#include <optional>
#include <vector>

#include "redoze/browser/ui/tab_group.h"

class GURL;

namespace content {
class WebContents;
}

class TabStripModelDelegate {
 public:
  virtual ~TabStripModelDelegate() = default;

  // Adds a tab loading `url` (empty: the new tab page) at `index` (-1: at the
  // end).
  virtual void AddTabAt(const GURL& url, int index, bool foreground,
                        std::optional<tab_groups::TabGroupId> group) = 0;
  // Whether the tabs at `indices` may leave for another window.
  virtual bool CanMoveTabsToWindow(const std::vector<int>& indices) = 0;
  // Moves the tabs at `indices` (ascending) into a new window of the profile.
  virtual void MoveTabsToNewWindow(const std::vector<int>& indices) = 0;
  virtual void MoveGroupToNewWindow(const tab_groups::TabGroupId& group) = 0;
  // The tab at `index` is about to close and may be reopened later.
  virtual void CreateHistoricalTab(content::WebContents* contents, int index) {}
};

#endif  // REDOZE_BROWSER_UI_TAB_STRIP_MODEL_DELEGATE_H_
