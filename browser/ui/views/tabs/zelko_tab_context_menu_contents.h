// One open tab context menu: its model, its window on screen and the
// handling of its items. The clicked tab is checked again on every query:
// once the menu closed, or the tab left the strip, nothing is enabled and
// nothing runs, so an item never acts on another tab that took the index.
//
// Lives on the UI thread; owned by the tab strip controller.
#ifndef BROWSER_UI_VIEWS_TABS_ZELKO_TAB_CONTEXT_MENU_CONTENTS_H_
#define BROWSER_UI_VIEWS_TABS_ZELKO_TAB_CONTEXT_MENU_CONTENTS_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "browser/ui/tabs/zelko_tab_menu_model.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/widget/widget.h"

class Browser;
class Tab;
class ZelkoBrowserTabStripController;

class ZelkoTabContextMenuContents : public ui::SimpleMenuModel::Delegate {
 public:
  ZelkoTabContextMenuContents(Tab* tab, ZelkoBrowserTabStripController* controller, int index);
  ~ZelkoTabContextMenuContents() override;

  // Shows the menu at `point` (screen coordinates).
  void RunMenuAt(const gfx::Point& point);
  ZelkoTabMenuModel* model() const { return model_.get(); }
  // The open menu's widget, or null.
  views::Widget* menu_widget() const;
  views::MenuRunner* menu_runner() const { return menu_runner_.get(); }
  bool menu_closed() const { return menu_closed_; }
  void CloseMenu();

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdChecked(int command_id) const override;
  bool IsCommandIdEnabled(int command_id) const override;
  bool IsCommandIdVisible(int command_id) const override;
  std::optional<ui::Accelerator> GetAcceleratorForCommandId(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

 private:
  bool IsValidContextMenu() const;
  int CurrentIndex() const;
  std::vector<int> CommandIndices() const;

  std::unique_ptr<ZelkoTabMenuModel> model_;
  Tab* const tab_;
  const int tab_index_;
  bool menu_closed_ = false;
  Browser* const browser_;
  ZelkoBrowserTabStripController* const controller_;
  // Runs the menu; a chosen item runs before the menu counts as closed.
  std::unique_ptr<views::MenuRunner> menu_runner_;
  base::WeakPtrFactory<ZelkoTabContextMenuContents> weak_factory_{this};
};

// The window's tab strip controller: the product's context menu, only for
// a tab the model really holds.
class ZelkoBrowserTabStripController : public BrowserTabStripController {
 public:
  ZelkoBrowserTabStripController(TabStripModel* model, Browser* browser);
  ~ZelkoBrowserTabStripController() override;

  ZelkoTabContextMenuContents* context_menu_contents() const { return context_menu_contents_.get(); }

  // BrowserTabStripController:
  void ShowContextMenuForTab(Tab* tab, const gfx::Point& point_in_screen) override;

 private:
  std::unique_ptr<ZelkoTabContextMenuContents> context_menu_contents_;
};

#endif  // BROWSER_UI_VIEWS_TABS_ZELKO_TAB_CONTEXT_MENU_CONTENTS_H_
