#include "browser/ui/toolbar/zelko_app_menu.h"

#include <string>

#include "base/debug/crash_logging.h"
#include "base/debug/dump_without_crashing.h"
#include "base/logging.h"
#include "browser/ui/zelko_command_ids.h"
#include "redoze/browser/app/durezevi_command_ids.h"

namespace {
ZelkoAppMenu::MenuMetricsSource g_menu_metrics_source = nullptr;
// The menu's dynamic items are numbered from here up.
constexpr int kFirstMenuItemCommandId = 0xE000;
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

// static
std::optional<misc_metrics::MenuGroup> ZelkoAppMenu::GroupForCommand(int command_id) {
  using misc_metrics::MenuGroup;
  switch (command_id) {
    case IDC_NEW_WINDOW:
    case IDC_NEW_INCOGNITO_WINDOW:
    case IDC_NEW_TAB:
    case IDC_OPEN_GUEST_PROFILE:
    case IDC_NEW_OFFTHERECORD_WINDOW_TOR:
      return MenuGroup::kTabWindow;
    case IDC_SHOW_ZELKO_WALLET:
      return MenuGroup::kZelkoFeatures;
    case IDC_BOOKMARK_THIS_TAB:
    case IDC_BOOKMARK_ALL_TABS:
    case IDC_SHOW_BOOKMARK_BAR:
    case IDC_SHOW_HISTORY:
    case IDC_SHOW_BOOKMARK_MANAGER:
    case IDC_SHOW_DOWNLOADS:
    case IDC_IMPORT_SETTINGS:
    case IDC_OPTIONS:
    case IDC_MANAGE_EXTENSIONS:
      return MenuGroup::kBrowserViews;
    default:
      break;
  }
  // The menu's own items (bookmarks, recent tabs and the like).
  if (command_id >= kFirstMenuItemCommandId) {
    return MenuGroup::kBrowserViews;
  }
  return std::nullopt;
}

void ZelkoAppMenu::ExecuteCommand(int command_id, int mouse_event_flags) {
  // Rows the menu runs without an entry of their own: bookmark items, the
  // edit row and the zoom row.
  const bool without_entry = (command_id >= kFirstMenuItemCommandId && command_id % 4 == 0) ||
                             command_id == IDC_EDIT_MENU || command_id == IDC_ZOOM_MENU;
  if (!without_entry && !FindEntry(command_id)) {
    LOG(ERROR) << "ExecuteCommand" << " entry should be exsit for " << command_id;
    static base::debug::CrashKeyString* const key = base::debug::AllocateCrashKeyString(
        "ZelkoAppMenu-command_id", base::debug::CrashKeySize::Size32);
    base::debug::SetCrashKeyString(key, std::to_string(command_id));
    base::debug::DumpWithoutCrashing(FROM_HERE, base::Days(1));
    base::debug::ClearCrashKeyString(key);
    return;
  }
  AppMenu::ExecuteCommand(command_id, mouse_event_flags);
  if (std::optional<misc_metrics::MenuGroup> group = GroupForCommand(command_id);
      group && menu_metrics_) {
    menu_metrics_->RecordMenuGroupAction(*group);
  }
}

void ZelkoAppMenu::OnMenuClosed(std::optional<int> chosen_command_id) {
  AppMenu::OnMenuClosed(chosen_command_id);
  if (!chosen_command_id && menu_metrics_) {
    menu_metrics_->RecordMenuDismiss();
  }
}
