#include "redoze/browser/ui/toolbar/app_menu_model.h"

#include "redoze/browser/upgrade_detector/upgrade_detector.h"
#include "ui/base/l10n/l10n_util.h"

#include "base/metrics/user_metrics.h"
#include "base/metrics/user_metrics_action.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_window.h"

BookmarkSubMenuModel::BookmarkSubMenuModel(ui::SimpleMenuModel::Delegate* delegate,
                                           Browser* browser)
    : ui::SimpleMenuModel(delegate), browser_(browser) {
  AddItem(IDC_BOOKMARK_THIS_TAB, u"Bookmark this tab…");
  AddItem(IDC_BOOKMARK_ALL_TABS, u"Bookmark all tabs…");
  AddCheckItem(IDC_SHOW_BOOKMARK_BAR, u"Show bookmarks bar");
  AddItem(IDC_SHOW_BOOKMARK_MANAGER, u"Bookmark manager");
  AddItem(IDC_IMPORT_SETTINGS, u"Import bookmarks and settings…");
  AddSeparator(ui::NORMAL_SEPARATOR);
  reading_list_model_ = std::make_unique<ui::SimpleMenuModel>(delegate);
  reading_list_model_->AddItem(IDC_READING_LIST_MENU_ADD_TAB, u"Add tab to reading list");
  reading_list_model_->AddItem(IDC_READING_LIST_MENU_SHOW_UI, u"Show all");
  AddSubMenu(IDC_READING_LIST_MENU, u"Reading list", reading_list_model_.get());
}

BookmarkSubMenuModel::~BookmarkSubMenuModel() = default;

AppMenuModel::AppMenuModel(Browser* browser) : ui::SimpleMenuModel(this), browser_(browser) {}

AppMenuModel::~AppMenuModel() = default;

void AppMenuModel::Init() {
  Build();
}

ui::SimpleMenuModel* AppMenuModel::AddOwnedSubMenu(std::unique_ptr<ui::SimpleMenuModel> model) {
  sub_menus_.push_back(std::move(model));
  return sub_menus_.back().get();
}

std::unique_ptr<RecentTabsSubMenuModel> AppMenuModel::CreateRecentTabsSubMenuModel() {
  return std::make_unique<RecentTabsSubMenuModel>(this, browser_);
}

std::unique_ptr<BookmarkSubMenuModel> AppMenuModel::CreateBookmarkSubMenuModel() {
  return std::make_unique<BookmarkSubMenuModel>(this, browser_);
}

void AppMenuModel::Build() {
  // A staged update comes first, as long as it waits for the relaunch.
  if (const UpgradeDetector* detector = UpgradeDetector::GetInstance();
      detector && detector->is_upgrade_available()) {
    AddItem(IDC_UPGRADE_DIALOG, l10n_util::GetStringUTF16(IDS_RELAUNCH_TO_UPDATE));
    AddSeparator(ui::NORMAL_SEPARATOR);
  }
  AddItem(IDC_NEW_TAB, u"New tab");
  AddItem(IDC_NEW_WINDOW, u"New window");
  // Guests have no private windows and no bookmarks; off-the-record
  // windows keep no history to show.
  const Profile* profile = browser_->profile();
  const bool guest = profile->IsGuestSession();
  if (!guest) {
    AddItem(IDC_NEW_INCOGNITO_WINDOW, u"New Incognito window");
  }
  AddSeparator(ui::NORMAL_SEPARATOR);

  auto profile_menu = std::make_unique<ui::SimpleMenuModel>(this);
  profile_menu->AddItem(IDC_ADD_NEW_PROFILE, u"Add new profile");
  profile_menu->AddItem(IDC_OPEN_GUEST_PROFILE, u"Open guest profile");
  AddSubMenu(IDC_PROFILE_MENU_IN_APP_MENU, u"Profile", AddOwnedSubMenu(std::move(profile_menu)));
  AddSeparator(ui::SPACING_SEPARATOR);

  if (!profile->IsOffTheRecord()) {
    std::unique_ptr<RecentTabsSubMenuModel> history = CreateRecentTabsSubMenuModel();
    history->Init();
    recent_tabs_sub_menu_model_ = history.get();
    AddSubMenu(IDC_RECENT_TABS_MENU, u"History", AddOwnedSubMenu(std::move(history)));
  }
  AddItem(IDC_SHOW_DOWNLOADS, u"Downloads");
  if (!guest) {
    std::unique_ptr<BookmarkSubMenuModel> bookmarks = CreateBookmarkSubMenuModel();
    bookmark_sub_menu_model_ = bookmarks.get();
    AddSubMenu(IDC_BOOKMARKS_MENU, u"Bookmarks and lists", AddOwnedSubMenu(std::move(bookmarks)));
  }
  auto extensions = std::make_unique<ui::SimpleMenuModel>(this);
  extensions->AddItem(IDC_EXTENSIONS_SUBMENU_MANAGE_EXTENSIONS, u"Manage extensions");
  AddSubMenu(IDC_EXTENSIONS_SUBMENU, u"Extensions", AddOwnedSubMenu(std::move(extensions)));
  AddSeparator(ui::NORMAL_SEPARATOR);

  AddItem(IDC_SHOW_PASSWORD_MANAGER, u"Passwords and autofill");
  AddItem(IDC_ZOOM_MENU, u"Zoom");
  AddItem(IDC_PRINT, u"Print…");
  AddItem(IDC_SHOW_TRANSLATE, u"Translate…");
  AddItem(IDC_FIND, u"Find and edit");
  auto save_and_share = std::make_unique<ui::SimpleMenuModel>(this);
  save_and_share->AddItem(IDC_SAVE_PAGE, u"Save page as…");
  save_and_share->AddItem(IDC_CREATE_SHORTCUT, u"Create shortcut…");
  save_and_share->AddItem(IDC_ROUTE_MEDIA, u"Cast…");
  AddSubMenu(IDC_SAVE_AND_SHARE_MENU, u"Cast, save, and share",
             AddOwnedSubMenu(std::move(save_and_share)));
  auto more_tools = std::make_unique<ui::SimpleMenuModel>(this);
  more_tools->AddItem(IDC_NAME_WINDOW, u"Name window…");
  more_tools->AddSeparator(ui::NORMAL_SEPARATOR);
  more_tools->AddItem(IDC_PERFORMANCE, u"Performance");
  more_tools->AddSeparator(ui::NORMAL_SEPARATOR);
  more_tools->AddItem(IDC_DEV_TOOLS, u"Developer tools");
  more_tools->AddItem(IDC_TASK_MANAGER, u"Task manager");
  AddSubMenu(IDC_MORE_TOOLS_MENU, u"More tools", AddOwnedSubMenu(std::move(more_tools)));
  AddSeparator(ui::NORMAL_SEPARATOR);
  AddItem(IDC_EDIT_MENU, u"Edit");
  AddSeparator(ui::NORMAL_SEPARATOR);
  AddItem(IDC_OPTIONS, u"Settings");
  AddItem(IDC_ABOUT, u"About");
  AddItem(IDC_EXIT, u"Exit");
}

bool AppMenuModel::IsCommandIdEnabled(int command_id) const {
  // Submenus open whatever their items say, and the zoom and edit rows hold
  // buttons of their own.
  if (command_id == IDC_ZOOM_MENU || command_id == IDC_EDIT_MENU) {
    return true;
  }
  if (std::optional<size_t> index = GetIndexOfCommandId(command_id);
      index && GetTypeAt(*index) == TYPE_SUBMENU) {
    return true;
  }
  return browser_->command_controller() &&
         browser_->command_controller()->IsCommandEnabled(command_id);
}

void AppMenuModel::ExecuteCommand(int command_id, int event_flags) {
  base::RecordAction(base::UserMetricsAction("AppMenu.Command"));
  if (browser_->command_controller()) {
    browser_->command_controller()->ExecuteCommand(command_id);
  }
}

std::optional<ui::Accelerator> AppMenuModel::GetAcceleratorForCommandId(int command_id) const {
  return browser_->window() ? browser_->window()->GetAcceleratorForCommandId(command_id)
                            : std::nullopt;
}
