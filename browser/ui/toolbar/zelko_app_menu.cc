#include "browser/ui/toolbar/zelko_app_menu.h"

#include "components/misc_metrics/menu_metrics.h"

namespace {
ZelkoAppMenu::MenuMetricsSource g_menu_metrics_source = nullptr;
}  // namespace

// static
void ZelkoAppMenu::SetMenuMetricsSource(MenuMetricsSource source) {
  g_menu_metrics_source = source;
}

ZelkoAppMenu::ZelkoAppMenu(Browser* browser, ui::MenuModel* model, int run_types)
    : AppMenu(browser, model, run_types),
      menu_metrics_(g_menu_metrics_source ? g_menu_metrics_source() : nullptr) {}

ZelkoAppMenu::~ZelkoAppMenu() = default;

void ZelkoAppMenu::RunMenu(views::View* host) {
  AppMenu::RunMenu(host);
  // Counted once the menu is up: an opening that could not show (no
  // window under the button) is not one.
  if (menu_metrics_ && IsShowing()) {
    menu_metrics_->RecordMenuShown();
  }
}
