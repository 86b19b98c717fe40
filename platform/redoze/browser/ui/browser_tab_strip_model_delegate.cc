/*
 * Carries out what a tab strip asks of its window. New tabs go to the Browser, and closed ones are
 * recorded with the profile's restore service. Moves detach the tabs from this window's strip and
 * insert them into a newly created window. Moving a group builds on the plain tab move and then
 * groups the tabs again in the new window.
 */
#include "redoze/browser/ui/browser_tab_strip_model_delegate.h"

#include <algorithm>

#include "components/sessions/core/tab_restore_service.h"
#include "redoze/browser/sessions/browser_live_tab_context.h"
#include "redoze/browser/sessions/content_live_tab.h"
#include "redoze/browser/sessions/tab_restore_service_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "content/public/browser/web_contents.h"

BrowserTabStripModelDelegate::BrowserTabStripModelDelegate(Browser* browser)
    : browser_(browser) {}

BrowserTabStripModelDelegate::~BrowserTabStripModelDelegate() = default;

void BrowserTabStripModelDelegate::AddTabAt(const GURL& url, int index, bool foreground,
                                            std::optional<tab_groups::TabGroupId> group) {
  browser_->AddTabAt(url, index, foreground, group);
}

void BrowserTabStripModelDelegate::CreateHistoricalTab(content::WebContents* contents,
                                                       int index) {
  sessions::TabRestoreService* service =
      TabRestoreServiceFactory::GetForProfile(browser_->profile());
  // Without a restore service for the profile, or without contents, the tab simply goes
  // unrecorded.
  if (service && contents) {
    service->CreateHistoricalTab(BrowserLiveTabContext::FromBrowser(browser_),
                                 ContentLiveTab::GetForWebContents(contents), index);
  }
}

// With three tabs, moving two is allowed and moving all three is not. An empty list is allowed,
// and the move then does nothing.
bool BrowserTabStripModelDelegate::CanMoveTabsToWindow(const std::vector<int>& indices) {
  // Every tab but a lone one may leave: a window keeps at least its tab.
  return browser_->tab_strip_model()->count() > static_cast<int>(indices.size()) ||
         indices.empty();
}

void BrowserTabStripModelDelegate::MoveTabsToNewWindow(const std::vector<int>& indices) {
  MoveTabsToNewBrowser(indices);
}

// The indices must be distinct: a repeated one would name the tab that slid into the place of the
// one just detached.
Browser* BrowserTabStripModelDelegate::MoveTabsToNewBrowser(const std::vector<int>& indices) {
  TabStripModel* source = browser_->tab_strip_model();
  std::vector<int> sorted = indices;
  std::sort(sorted.begin(), sorted.end());
  // Checked before the window is created, so that an empty request leaves no tabless window
  // behind.
  if (sorted.empty()) {
    return nullptr;
  }
  Browser* target = Browser::Create(Browser::CreateParams(browser_->type(), browser_->profile(),
                                                          /*user_gesture=*/true));
  // Detached from the end so that the lower indices stay right.
  struct Moved {
    std::unique_ptr<content::WebContents> contents;
    bool pinned;
  };
  std::vector<Moved> moved;
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    // Read before detaching, since afterwards the index no longer names this tab.
    const bool pinned = source->IsTabPinned(*it);
    std::unique_ptr<content::WebContents> contents = source->DetachWebContentsAtForInsertion(*it);
    if (contents) {
      moved.push_back({std::move(contents), pinned});
    }
  }
  // The tabs were collected from right to left, so walking backwards restores their order: indices
  // {1, 3} are detached as 3, 1 and inserted as 1, 3. Each insertion activates its tab, which
  // leaves the rightmost moved tab active.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    target->tab_strip_model()->InsertWebContentsAt(
        -1, std::move(it->contents),
        TabStripModel::ADD_ACTIVE | (it->pinned ? TabStripModel::ADD_PINNED : 0));
  }
  target->window()->Show();
  return target;
}

// Members and visual data are both read up front, while the tabs are still in the source strip.
// The visual data is copied by value, so it does not depend on the source group surviving the
// move.
void BrowserTabStripModelDelegate::MoveGroupToNewWindow(const tab_groups::TabGroupId& group) {
  TabStripModel* source = browser_->tab_strip_model();
  const std::vector<int> members = source->ListTabsInGroup(group);
  const tab_groups::TabGroupVisualData visual_data =
      source->group_model()->ContainsTabGroup(group)
          ? *source->group_model()->GetTabGroup(group)->visual_data()
          : tab_groups::TabGroupVisualData();
  if (members.empty()) {
    return;
  }
  Browser* target = MoveTabsToNewBrowser(members);
  if (!target) {
    return;
  }
  // The group and its look go along.
  TabStripModel* strip = target->tab_strip_model();
  // The target was created for this move, so every tab in it belongs to the group: three members
  // give indices 0, 1 and 2. The group gets a new id there, and the saved visual data is applied
  // to that one.
  std::vector<int> all(strip->count());
  for (int i = 0; i < strip->count(); ++i) {
    all[i] = i;
  }
  const tab_groups::TabGroupId moved_group = strip->AddToNewGroup(all);
  strip->SetTabGroupVisualData(moved_group, visual_data);
}
