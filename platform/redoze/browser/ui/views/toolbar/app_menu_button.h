// The window's main menu as it opens from the toolbar's menu button.
//
// AppMenu runs one opening: the model in a menu widget under the button,
// through the toolkit's menu runner. A chosen row runs through
// ExecuteCommand, which finds the row by its command id among the menu's
// entries (the model and its submenus, as they were when the menu opened);
// OnMenuClosed hears how the opening ended. AppMenuButton is the button's
// menu-showing step: every opening takes a fresh model, destroys the
// previous menu and model, builds the new model, makes the menu (the
// embedder may make its own menu class) and runs it, then tells its
// observers that the menu is shown.
//
// UI thread. The button's owner (the toolbar) owns the AppMenuButton; the
// AppMenuButton owns the model and the menu of the current opening.
#ifndef REDOZE_BROWSER_UI_VIEWS_TOOLBAR_APP_MENU_BUTTON_H_
#define REDOZE_BROWSER_UI_VIEWS_TOOLBAR_APP_MENU_BUTTON_H_

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "ui/views/controls/menu/menu_runner.h"

class AppMenuModel;
class Browser;

namespace views {
class View;
}

class AppMenu {
 public:
  // `model` outlives the menu.
  AppMenu(Browser* browser, ui::MenuModel* model, int run_types);
  AppMenu(const AppMenu&) = delete;
  AppMenu& operator=(const AppMenu&) = delete;
  virtual ~AppMenu();

  // Opens the menu below `host`, its trailing edge on the host's.
  virtual void RunMenu(views::View* host);
  void CloseMenu();
  bool IsShowing() const;

  Browser* browser() const { return browser_; }
  views::MenuRunner* menu_runner() const { return runner_.get(); }

  // Runs the entry `command_id` names; an id the menu does not hold runs
  // nothing.
  virtual void ExecuteCommand(int command_id, int mouse_event_flags);
  // The opening ended: on the chosen command, or on none (dismissed).
  virtual void OnMenuClosed(std::optional<int> chosen_command_id) {}

 protected:
  // The model and row of `command_id`; null when the menu holds none.
  const std::pair<ui::MenuModel*, size_t>* FindEntry(int command_id) const;

 private:
  void AddEntries(ui::MenuModel* model);

  Browser* const browser_;
  ui::MenuModel* const model_;
  std::unique_ptr<views::MenuRunner> runner_;
  std::map<int, std::pair<ui::MenuModel*, size_t>> entries_;
};

class AppMenuButton {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void AppMenuShown() = 0;
  };

  // `host` is the button view the menu opens under; it outlives this.
  explicit AppMenuButton(views::View* host);
  AppMenuButton(const AppMenuButton&) = delete;
  AppMenuButton& operator=(const AppMenuButton&) = delete;
  ~AppMenuButton();

  // One opening; `model` is not built yet (its Init runs here).
  void RunMenu(std::unique_ptr<AppMenuModel> model, Browser* browser, int run_types);
  void CloseMenu();
  bool IsMenuShowing() const;

  AppMenu* app_menu() const { return menu_.get(); }
  AppMenuModel* menu_model() const { return menu_model_.get(); }

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

 private:
  views::View* const host_;
  // Declared before the menu: the menu runs over the model and goes first.
  std::unique_ptr<AppMenuModel> menu_model_;
  std::unique_ptr<AppMenu> menu_;
  base::ObserverList<Observer> observers_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TOOLBAR_APP_MENU_BUTTON_H_
