// The product's main menu as it opens: the platform's menu, counting each
// opening into the process's menu metrics once the menu is shown, each
// dismissal without a choice, and the group of each chosen command. A
// command the menu does not hold is refused: it is logged and reported
// (at most one report a day), never run.
//
// UI thread; one per opening, owned by the toolbar's menu button.
#ifndef BROWSER_UI_TOOLBAR_ZELKO_APP_MENU_H_
#define BROWSER_UI_TOOLBAR_ZELKO_APP_MENU_H_

#include <optional>

#include "components/misc_metrics/menu_metrics.h"
#include "redoze/browser/ui/views/toolbar/app_menu_button.h"

class ZelkoAppMenu : public AppMenu {
 public:
  // Where menus find the process's menu metrics (the browser process sets
  // it when it starts, and clears it when it goes); none: nothing is counted.
  using MenuMetricsSource = misc_metrics::MenuMetrics* (*)();
  static void SetMenuMetricsSource(MenuMetricsSource source);

  // Takes the menu metrics from the source now.
  ZelkoAppMenu(Browser* browser, ui::MenuModel* model, int run_types);
  ~ZelkoAppMenu() override;

  misc_metrics::MenuMetrics* menu_metrics() const { return menu_metrics_; }

  // The group a command of the menu counts under; none for the rest.
  static std::optional<misc_metrics::MenuGroup> GroupForCommand(int command_id);

  // AppMenu:
  void RunMenu(views::View* host) override;
  void ExecuteCommand(int command_id, int mouse_event_flags) override;
  void OnMenuClosed(std::optional<int> chosen_command_id) override;

 private:
  misc_metrics::MenuMetrics* const menu_metrics_;
};

#endif  // BROWSER_UI_TOOLBAR_ZELKO_APP_MENU_H_
