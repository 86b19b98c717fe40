/*
 * Builds the main menu's rows and answers for them as their delegate. Init runs Build, which
 * appends rows from top to bottom according to the profile and the update state. Submenus get the
 * same object as delegate, so enabling and running their commands passes through the same methods
 * to the window's command controller. The menu holds plain pointers to its submenus, while
 * sub_menus_ keeps them alive.
 */
#include "redoze/browser/ui/toolbar/app_menu_model.h"

#include "base/metrics/user_metrics.h"
#include "base/metrics/user_metrics_action.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/toolbar/app_menu_strings.h"
#include "redoze/browser/upgrade_detector/upgrade_detector.h"
#include "ui/base/l10n/l10n_util.h"

// The delegate is passed on to the nested reading list menu too, so one object decides for both
// levels.
BookmarkSubMenuModel::BookmarkSubMenuModel(ui::SimpleMenuModel::Delegate* delegate,
                                           Browser* browser)
    : ui::SimpleMenuModel(delegate), browser_(browser) {
  AddItem(IDC_BOOKMARK_THIS_TAB, l10n_util::GetStringUTF16(IDS_BOOKMARK_THIS_TAB));
  AddItem(IDC_BOOKMARK_ALL_TABS, l10n_util::GetStringUTF16(IDS_BOOKMARK_ALL_TABS));
  AddCheckItem(IDC_SHOW_BOOKMARK_BAR, l10n_util::GetStringUTF16(IDS_SHOW_BOOKMARK_BAR));
  AddItem(IDC_SHOW_BOOKMARK_MANAGER, l10n_util::GetStringUTF16(IDS_BOOKMARK_MANAGER));
  AddItem(IDC_IMPORT_SETTINGS, l10n_util::GetStringUTF16(IDS_IMPORT_SETTINGS));
  AddSeparator(ui::NORMAL_SEPARATOR);
  // AddSubMenu takes a plain pointer, so the nested model is kept in a member for as long as this
  // menu exists.
  reading_list_model_ = std::make_unique<ui::SimpleMenuModel>(delegate);
  reading_list_model_->AddItem(IDC_READING_LIST_MENU_ADD_TAB,
                               l10n_util::GetStringUTF16(IDS_READING_LIST_ADD_TAB));
  reading_list_model_->AddItem(IDC_READING_LIST_MENU_SHOW_UI,
                               l10n_util::GetStringUTF16(IDS_READING_LIST_SHOW_ALL));
  AddSubMenu(IDC_READING_LIST_MENU, l10n_util::GetStringUTF16(IDS_READING_LIST_MENU),
             reading_list_model_.get());
}

BookmarkSubMenuModel::~BookmarkSubMenuModel() = default;

AppMenuModel::AppMenuModel(Browser* browser) : ui::SimpleMenuModel(this), browser_(browser) {}

AppMenuModel::~AppMenuModel() = default;

// Building is separate from construction because Build and the Create methods are virtual: called
// from the constructor, they would not reach a subclass's overrides. Build appends without
// clearing, so a second call would double the rows.
void AppMenuModel::Init() {
  Build();
}

// The returned pointer stays valid as more submenus are added: growing the vector moves the
// unique_ptrs, not the models they own.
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
  AddItem(IDC_NEW_TAB, l10n_util::GetStringUTF16(IDS_APP_MENU_NEW_TAB));
  AddItem(IDC_NEW_WINDOW, l10n_util::GetStringUTF16(IDS_APP_MENU_NEW_WINDOW));
  // Guests have no private windows and no bookmarks; off-the-record
  // windows keep no history to show.
  const Profile* profile = browser_->profile();
  const bool guest = profile->IsGuestSession();
  if (!guest) {
    AddItem(IDC_NEW_INCOGNITO_WINDOW, l10n_util::GetStringUTF16(IDS_APP_MENU_NEW_INCOGNITO_WINDOW));
  }
  AddSeparator(ui::NORMAL_SEPARATOR);

  auto profile_menu = std::make_unique<ui::SimpleMenuModel>(this);
  profile_menu->AddItem(IDC_ADD_NEW_PROFILE,
                        l10n_util::GetStringUTF16(IDS_APP_MENU_ADD_NEW_PROFILE));
  profile_menu->AddItem(IDC_OPEN_GUEST_PROFILE,
                        l10n_util::GetStringUTF16(IDS_APP_MENU_OPEN_GUEST_WINDOW));
  AddSubMenu(IDC_PROFILE_MENU_IN_APP_MENU, l10n_util::GetStringUTF16(IDS_APP_MENU_PROFILE),
             AddOwnedSubMenu(std::move(profile_menu)));
  AddSeparator(ui::SPACING_SEPARATOR);

  if (!profile->IsOffTheRecord()) {
    std::unique_ptr<RecentTabsSubMenuModel> history = CreateRecentTabsSubMenuModel();
    history->Init();
    // The plain pointer has to be taken before the std::move below, which leaves `history` null.
    // It stays null in the member when this branch is skipped, so callers must check it.
    recent_tabs_sub_menu_model_ = history.get();
    AddSubMenu(IDC_RECENT_TABS_MENU, l10n_util::GetStringUTF16(IDS_APP_MENU_HISTORY),
               AddOwnedSubMenu(std::move(history)));
  }
  AddItem(IDC_SHOW_DOWNLOADS, l10n_util::GetStringUTF16(IDS_APP_MENU_DOWNLOADS));
  if (!guest) {
    std::unique_ptr<BookmarkSubMenuModel> bookmarks = CreateBookmarkSubMenuModel();
    // Taken before ownership moves, as with the history menu; for guests the member stays null.
    bookmark_sub_menu_model_ = bookmarks.get();
    AddSubMenu(IDC_BOOKMARKS_MENU, l10n_util::GetStringUTF16(IDS_APP_MENU_BOOKMARKS_AND_LISTS),
               AddOwnedSubMenu(std::move(bookmarks)));
  }
  auto extensions = std::make_unique<ui::SimpleMenuModel>(this);
  extensions->AddItem(IDC_EXTENSIONS_SUBMENU_MANAGE_EXTENSIONS,
                      l10n_util::GetStringUTF16(IDS_APP_MENU_MANAGE_EXTENSIONS));
  AddSubMenu(IDC_EXTENSIONS_SUBMENU, l10n_util::GetStringUTF16(IDS_APP_MENU_EXTENSIONS),
             AddOwnedSubMenu(std::move(extensions)));
  AddSeparator(ui::NORMAL_SEPARATOR);

  AddItem(IDC_SHOW_PASSWORD_MANAGER, l10n_util::GetStringUTF16(IDS_APP_MENU_PASSWORDS));
  // Added as a plain item, not a submenu, so the submenu test in IsCommandIdEnabled doesn't cover
  // it. That method names this id and IDC_EDIT_MENU explicitly.
  AddItem(IDC_ZOOM_MENU, l10n_util::GetStringUTF16(IDS_APP_MENU_ZOOM));
  AddItem(IDC_PRINT, l10n_util::GetStringUTF16(IDS_APP_MENU_PRINT));
  AddItem(IDC_SHOW_TRANSLATE, l10n_util::GetStringUTF16(IDS_APP_MENU_TRANSLATE));
  AddItem(IDC_FIND, l10n_util::GetStringUTF16(IDS_APP_MENU_FIND));
  auto save_and_share = std::make_unique<ui::SimpleMenuModel>(this);
  save_and_share->AddItem(IDC_SAVE_PAGE, l10n_util::GetStringUTF16(IDS_APP_MENU_SAVE_PAGE));
  save_and_share->AddItem(IDC_CREATE_SHORTCUT,
                          l10n_util::GetStringUTF16(IDS_APP_MENU_CREATE_SHORTCUT));
  save_and_share->AddItem(IDC_ROUTE_MEDIA, l10n_util::GetStringUTF16(IDS_APP_MENU_CAST));
  AddSubMenu(IDC_SAVE_AND_SHARE_MENU, l10n_util::GetStringUTF16(IDS_APP_MENU_SAVE_AND_SHARE),
             AddOwnedSubMenu(std::move(save_and_share)));
  auto more_tools = std::make_unique<ui::SimpleMenuModel>(this);
  more_tools->AddItem(IDC_NAME_WINDOW, l10n_util::GetStringUTF16(IDS_APP_MENU_NAME_WINDOW));
  more_tools->AddSeparator(ui::NORMAL_SEPARATOR);
  more_tools->AddItem(IDC_PERFORMANCE, l10n_util::GetStringUTF16(IDS_APP_MENU_PERFORMANCE));
  more_tools->AddSeparator(ui::NORMAL_SEPARATOR);
  more_tools->AddItem(IDC_DEV_TOOLS, l10n_util::GetStringUTF16(IDS_APP_MENU_DEVELOPER_TOOLS));
  more_tools->AddItem(IDC_TASK_MANAGER, l10n_util::GetStringUTF16(IDS_APP_MENU_TASK_MANAGER));
  AddSubMenu(IDC_MORE_TOOLS_MENU, l10n_util::GetStringUTF16(IDS_APP_MENU_MORE_TOOLS),
             AddOwnedSubMenu(std::move(more_tools)));
  AddSeparator(ui::NORMAL_SEPARATOR);
  AddItem(IDC_EDIT_MENU, l10n_util::GetStringUTF16(IDS_APP_MENU_EDIT));
  AddSeparator(ui::NORMAL_SEPARATOR);
  AddItem(IDC_OPTIONS, l10n_util::GetStringUTF16(IDS_APP_MENU_SETTINGS));
  AddItem(IDC_ABOUT, l10n_util::GetStringUTF16(IDS_APP_MENU_ABOUT));
  AddItem(IDC_EXIT, l10n_util::GetStringUTF16(IDS_APP_MENU_EXIT));
}

bool AppMenuModel::IsCommandIdEnabled(int command_id) const {
  // Submenus open whatever their items say, and the zoom and edit rows hold
  // buttons of their own.
  if (command_id == IDC_ZOOM_MENU || command_id == IDC_EDIT_MENU) {
    return true;
  }
  // The lookup covers only this model's own rows. A command inside a submenu, such as IDC_PRINT's
  // neighbour IDC_SAVE_PAGE under save and share, isn't found here and goes on to the command
  // controller.
  if (std::optional<size_t> index = GetIndexOfCommandId(command_id);
      index && GetTypeAt(*index) == TYPE_SUBMENU) {
    return true;
  }
  // Without a command controller, ordinary rows are disabled instead of failing on a null pointer.
  return browser_->command_controller() &&
         browser_->command_controller()->IsCommandEnabled(command_id);
}

// The action is recorded before the controller is checked, so it counts the choice even if nothing
// can run it. Commands chosen in submenus that use this delegate arrive here as well.
void AppMenuModel::ExecuteCommand(int command_id, int event_flags) {
  base::RecordAction(base::UserMetricsAction("AppMenu.Command"));
  if (browser_->command_controller()) {
    browser_->command_controller()->ExecuteCommand(command_id);
  }
}

// Without a window there is no shortcut to show, and the row appears with its label alone.
std::optional<ui::Accelerator> AppMenuModel::GetAcceleratorForCommandId(int command_id) const {
  return browser_->window() ? browser_->window()->GetAcceleratorForCommandId(command_id)
                            : std::nullopt;
}
