// The tab context menu: the platform's items and the product's (reopen
// closed, bookmark all, bring all tabs here, mute, close duplicates, use
// vertical tabs, split view). From the vertical strip the items that speak
// of tabs "to the right" say "below".
#ifndef BROWSER_UI_TABS_ZELKO_TAB_MENU_MODEL_H_
#define BROWSER_UI_TABS_ZELKO_TAB_MENU_MODEL_H_

#include "redoze/browser/ui/views/tabs/tab_strip.h"

enum ZelkoTabContextMenuCommand {
  kCommandRestoreTab = 24,
  kCommandBookmarkAllTabs = 25,
  kCommandShowVerticalTabs = 26,
  kCommandToggleTabMuted = 27,
  kCommandBringAllTabsToThisWindow = 28,
  kCommandCloseDuplicateTabs = 29,
  kCommandOpenInSplitView = 30,
  kCommandTileTabs = 31,
  kCommandBreakTile = 32,
};

class ZelkoTabMenuModel : public TabMenuModel {
 public:
  ZelkoTabMenuModel(ui::SimpleMenuModel::Delegate* delegate, TabStripModel* model, int index,
                    bool is_vertical_tab);
  ~ZelkoTabMenuModel() override;

  bool all_muted() const { return all_muted_; }

  // ui::MenuModel:
  std::u16string GetLabelAt(size_t index) const override;

 private:
  void Build(TabStripModel* model, int index);

  bool all_muted_ = false;
  const bool is_vertical_tab_;
};

#endif  // BROWSER_UI_TABS_ZELKO_TAB_MENU_MODEL_H_
