// Every window's tab strip model. With "zelko.mru_cycling_enabled" the
// next-tab and previous-tab commands walk the tabs in the order of their
// last use: the first step of a cycle goes to the tab used before the
// current one, and the order stays fixed until the window ends the cycle
// (Control released, a click, the window deactivated). Any change of the
// tab set ends the cycle, so a step never activates a tab that moved or
// went away.
//
// Lives on the UI thread; owned by its Browser.
#ifndef BROWSER_UI_TABS_ZELKO_TAB_STRIP_MODEL_H_
#define BROWSER_UI_TABS_ZELKO_TAB_STRIP_MODEL_H_

#include <map>
#include <vector>

#include "base/time/time.h"
#include "redoze/browser/ui/tab_strip_model.h"

class ZelkoTabStripModel : public TabStripModel, public TabStripModelObserver {
 public:
  ZelkoTabStripModel(TabStripModelDelegate* delegate, Profile* profile);
  ~ZelkoTabStripModel() override;

  const std::vector<int>& mru_cycle_list() const { return mru_cycle_list_; }
  void ClearMruCycleList() { mru_cycle_list_.clear(); }
  // When the tab last became the active one; null for never.
  base::TimeTicks GetLastActiveTime(int index) const;

  // TabStripModel:
  void SelectRelativeTab(TabDirection direction) override;

  // TabStripModelObserver (of itself):
  void OnTabStripModelChanged(TabStripModel* tab_strip_model, const TabStripModelChange& change,
                              const TabStripSelectionChange& selection) override;

 private:
  std::vector<int> mru_cycle_list_;
  // Tab handle to the time it last became active.
  std::map<int, base::TimeTicks> last_active_;
};

#endif  // BROWSER_UI_TABS_ZELKO_TAB_STRIP_MODEL_H_
