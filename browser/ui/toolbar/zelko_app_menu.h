// The product's main menu as it opens: the platform's menu, counting each
// opening into the process's menu metrics once the menu is shown.
//
// UI thread; one per opening, owned by the toolbar's menu button.
#ifndef BROWSER_UI_TOOLBAR_ZELKO_APP_MENU_H_
#define BROWSER_UI_TOOLBAR_ZELKO_APP_MENU_H_

#include "redoze/browser/ui/views/toolbar/app_menu_button.h"

namespace misc_metrics {
class MenuMetrics;
}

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

  // AppMenu:
  void RunMenu(views::View* host) override;

 private:
  misc_metrics::MenuMetrics* const menu_metrics_;
};

#endif  // BROWSER_UI_TOOLBAR_ZELKO_APP_MENU_H_
