/*
 * Keeps the time each tab last became active and, when the preference is on, steps through the
 * tabs in that order. The model observes itself: OnTabStripModelChanged stamps the active tab and
 * drops the cycle list when the tab set changes, while SelectRelativeTab builds the list on the
 * first step and rotates it on every step. The list holds indices, so it is good only while no tab
 * is added, removed or moved.
 */
#include "browser/ui/tabs/zelko_tab_strip_model.h"

#include <algorithm>

#include "browser/ui/tabs/tab_prefs.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"

ZelkoTabStripModel::ZelkoTabStripModel(TabStripModelDelegate* delegate, Profile* profile)
    : TabStripModel(delegate, profile) {
  AddObserver(this);
}

ZelkoTabStripModel::~ZelkoTabStripModel() {
  RemoveObserver(this);
}

base::TimeTicks ZelkoTabStripModel::GetLastActiveTime(int index) const {
  if (!ContainsIndex(index)) {
    return base::TimeTicks();
  }
  auto it = last_active_.find(GetTabHandleAt(index));
  return it == last_active_.end() ? base::TimeTicks() : it->second;
}

void ZelkoTabStripModel::OnTabStripModelChanged(TabStripModel*, const TabStripModelChange& change,
                                                const TabStripSelectionChange& selection) {
  // Steps of a cycle are stamped too, but the list was sorted when the cycle began, so its order
  // holds. An emptied strip has no active tab to stamp.
  if (selection.active_tab_changed() && active_index() != kNoTab) {
    last_active_[GetTabHandleAt(active_index())] = base::TimeTicks::Now();
  }
  // The indices of a cycle name the tabs as they stood when it began: a
  // change of the tab set ends it.
  if (change.type() != TabStripModelChange::kSelectionOnly) {
    mru_cycle_list_.clear();
    if (const auto* remove = change.GetRemove()) {
      for (auto it = last_active_.begin(); it != last_active_.end();) {
        // Drops the times of tabs no longer in this strip, so the map does not grow with every tab
        // ever opened.
        it = GetIndexOfTab(it->first) == kNoTab ? last_active_.erase(it) : std::next(it);
      }
      (void)remove;
    }
  }
}

void ZelkoTabStripModel::SelectRelativeTab(TabDirection direction) {
  // 1.
  if (empty()) {
    return;
  }
  // 2.
  const PrefService* prefs = profile() ? profile()->GetPrefs() : nullptr;
  if (!prefs || !prefs->FindPreference(tabs::kMruCyclingEnabled) ||
      !prefs->GetBoolean(tabs::kMruCyclingEnabled)) {
    TabStripModel::SelectRelativeTab(direction);
    return;
  }
  // A list that no longer fits the tabs is dropped.
  if (static_cast<int>(mru_cycle_list_.size()) != count() ||
      std::any_of(mru_cycle_list_.begin(), mru_cycle_list_.end(),
                  [this](int index) { return !ContainsIndex(index); })) {
    mru_cycle_list_.clear();
  }
  // 3. A cycle begins.
  if (mru_cycle_list_.empty()) {
    Browser* browser = nullptr;
    // Index 0 exists because an empty strip returned above. The tab's contents serve to find the
    // window that holds this model.
    content::WebContents* first = GetWebContentsAt(0);
    for (Browser* b : BrowserList::GetInstance()->browsers()) {
      if (b->tab_strip_model()->GetIndexOfWebContents(first) != kNoTab) {
        browser = b;
        break;
      }
    }
    if (!browser) {
      return;
    }
    for (int i = 0; i < count(); ++i) {
      mru_cycle_list_.push_back(i);
    }
    // Tabs never active have a null time and sort last; the stable sort keeps them in strip order.
    std::stable_sort(mru_cycle_list_.begin(), mru_cycle_list_.end(), [this](int a, int b) {
      return GetLastActiveTime(a) > GetLastActiveTime(b);
    });
    if (browser->window()) {
      browser->window()->StartTabCycling();
    }
  }
  // 4.
  if (direction == TabDirection::kNext) {
    // The front is the current tab: with [2, 0, 1], next gives [0, 1, 2] and activates 0, a second
    // next gives [1, 2, 0] and activates 1. Previous from [2, 0, 1] gives [1, 2, 0], the least
    // recently used tab.
    std::rotate(mru_cycle_list_.begin(), mru_cycle_list_.begin() + 1, mru_cycle_list_.end());
  } else {
    std::rotate(mru_cycle_list_.rbegin(), mru_cycle_list_.rbegin() + 1, mru_cycle_list_.rend());
  }
  // 5. Activating changes only the selection: the cycle goes on.
  ActivateTabAt(mru_cycle_list_.front());
}
