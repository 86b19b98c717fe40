/*
 * Turns the platform's main menu into the product's by editing the rows the base class built:
 * Build removes, relabels and inserts rows by command id, and later steps rely on where earlier
 * ones put theirs. Whether an optional row appears is asked of IsCommandIdEnabled, which decides
 * for the IPFS, key and extensions rows and leaves the others to the platform. The node's keys
 * become two lists whose rows share one id range; a chosen key row is traced back through those
 * lists to a file or folder import in the active tab. Icons are matched by command id at the end.
 */
#include "browser/ui/toolbar/zelko_app_menu_model.h"

#include <map>

#include "base/feature_list.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/ipfs/ipfs_tab_helper.h"
#include "browser/ui/toolbar/app_menu_icons.h"
#include "browser/ui/toolbar/bookmark_sub_menu_models.h"
#include "browser/ui/toolbar/zelko_recent_tabs_sub_menu_model.h"
#include "browser/ui/zelko_command_ids.h"
#include "browser/zelko_features.h"
#include "components/ipfs/features.h"
#include "components/ipfs/ipfs_service.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/keys/ipns_keys_manager.h"
#include "components/prefs/pref_service.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/toolbar/app_menu_strings.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/color/color_id.h"
#include "ui/shell_dialogs/select_file_dialog.h"

namespace {

// Built on first use and deliberately not freed, so no destructor runs at exit. The icons are
// namespace-scope constants, which is why storing their addresses is enough. One icon can serve
// several commands, as the history icon does.
const std::map<int, const gfx::VectorIcon*>& AppMenuIcons() {
  using namespace zelko_icons;
  static const auto* icons = new std::map<int, const gfx::VectorIcon*>{
      {IDC_NEW_TAB, &kTalvexNewTabIcon},
      {IDC_NEW_WINDOW, &kTalvexNewWindowIcon},
      {IDC_NEW_INCOGNITO_WINDOW, &kTalvexNewPrivateWindowIcon},
      {IDC_SHOW_ZELKO_WALLET, &kTalvexWalletIcon},
      {IDC_RECENT_TABS_MENU, &kTalvexHistoryIcon},
      {IDC_BOOKMARKS_MENU, &kTalvexBookmarksIcon},
      {IDC_SHOW_DOWNLOADS, &kTalvexDownloadIcon},
      {IDC_EXTENSIONS_SUBMENU_MANAGE_EXTENSIONS, &kTalvexExtensionsIcon},
      {IDC_SHOW_PASSWORD_MANAGER, &kTalvexPasswordManagerIcon},
      {IDC_ZOOM_MENU, &kTalvexZoomIcon},
      {IDC_PRINT, &kTalvexPrintIcon},
      {IDC_FIND, &kTalvexFindIcon},
      {IDC_MORE_TOOLS_MENU, &kTalvexMoreToolsIcon},
      {IDC_EDIT_MENU, &kTalvexEditIcon},
      {IDC_HELP_MENU, &kTalvexHelpIcon},
      {IDC_OPTIONS, &kTalvexSettingsIcon},
      {IDC_EXIT, &kTalvexExitIcon},
      {IDC_SHOW_HISTORY, &kTalvexHistoryIcon},
      {IDC_CLEAR_BROWSING_DATA, &kTalvexClearBrowsingDataIcon},
      {IDC_RECENT_TABS_NO_DEVICE_TABS, &kTalvexNoTabsFromOtherDevicesIcon},
      {IDC_ABOUT, &kTalvexAboutIcon},
      {IDC_HELP_PAGE_VIA_MENU, &kTalvexHelpIcon},
      {IDC_SHOW_ZELKO_WEBCOMPAT_REPORTER, &kTalvexReportBrokenSiteIcon},
      {IDC_ADD_NEW_PROFILE, &kTalvexAddNewProfileIcon},
      {IDC_OPEN_GUEST_PROFILE, &kTalvexOpenGuestProfileIcon},
      {IDC_SIDEBAR_SHOW_OPTION_MENU, &kTalvexSidebarIcon},
      {IDC_SAVE_PAGE, &kTalvexSavePageAsIcon},
      {IDC_CREATE_SHORTCUT, &kTalvexCreateShortcutIcon},
      {IDC_NAME_WINDOW, &kTalvexNameWindowIcon},
      {IDC_PERFORMANCE, &kTalvexPerformanceIcon},
      {IDC_DEV_TOOLS, &kTalvexDeveloperToolsIcon},
      {IDC_TASK_MANAGER, &kTalvexTaskManagerIcon},
      {IDC_BOOKMARK_THIS_TAB, &kTalvexBookmarkThisTabIcon},
      {IDC_BOOKMARK_ALL_TABS, &kTalvexBookmarkAllTabIcon},
      {IDC_ZELKO_BOOKMARK_BAR_SUBMENU, &kTalvexBookmarksIcon},
      {IDC_SHOW_BOOKMARK_MANAGER, &kTalvexBookmarkManagerIcon},
      {IDC_IMPORT_SETTINGS, &kTalvexImportBookmarksAndSettingsIcon},
  };
  return *icons;
}

// Both ends belong to the range. AddIpnsKeysSubMenu hands out ids from it and ExecuteCommand
// routes by it, so no other command may be numbered inside.
bool IsIpnsKeyItem(int command_id) {
  return command_id >= IDC_ZELKO_COMMANDS_IPNS_KEYS_START &&
         command_id <= IDC_ZELKO_COMMANDS_IPNS_KEYS_LAST;
}

// The fixed IPFS rows only; rows for single keys have ids of their own and are recognised by
// IsIpnsKeyItem.
bool IsIpfsItem(int command_id) {
  switch (command_id) {
    case IDC_APP_MENU_IPFS:
    case IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FILE:
    case IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FOLDER:
    case IDC_APP_MENU_IPFS_IMPORT_LOCAL_FILE:
    case IDC_APP_MENU_IPFS_IMPORT_LOCAL_FOLDER:
    case IDC_APP_MENU_IPFS_OPEN_FILES:
    case IDC_APP_MENU_IPFS_SHARE_LOCAL_FILE:
      return true;
    default:
      return false;
  }
}

// The resolve method that runs the browser's own node.
constexpr int kResolveMethodLocal = 2;

// A missing browser gives null, and so may the factory, so callers have to check the result.
ipfs::IpfsService* IpfsServiceOf(Browser* browser) {
  return browser ? ipfs::IpfsServiceFactory::GetForContext(browser->profile()) : nullptr;
}

// The node's keys, by name; none without a service or key manager.
ZelkoAppMenuModel::IpnsKeys IpnsKeysOf(Browser* browser) {
  ZelkoAppMenuModel::IpnsKeys keys;
  if (ipfs::IpfsService* service = IpfsServiceOf(browser)) {
    if (const ipfs::IpnsKeysManager* manager = service->GetIpnsKeysManager()) {
      keys.insert(manager->GetKeys().begin(), manager->GetKeys().end());
    }
  }
  return keys;
}

// The IPFS items act only on a started local node the user chose and
// policy allows.
bool IpfsItemsEnabled(Browser* browser) {
  // The service is fetched first because it also covers a null browser, which the next statements
  // dereference.
  ipfs::IpfsService* service = IpfsServiceOf(browser);
  if (!service) {
    return false;
  }
  const PrefService* prefs = browser->profile()->GetPrefs();
  // Every condition has to hold, and the cheap ones come first. The resolve-method preference is
  // looked up before it is read, so a profile that lacks it simply gets disabled items.
  return !ipfs::IsIpfsDisabledByPolicy(prefs) &&
         base::FeatureList::IsEnabled(ipfs::features::kIpfs) &&
         prefs->FindPreference(ipfs::kIpfsResolveMethodPref) &&
         prefs->GetInteger(ipfs::kIpfsResolveMethodPref) == kResolveMethodLocal &&
         service->IsDaemonLaunched();
}

// Platform rows differ between windows and profiles, so a row that is not there is no error and
// the model stays as it was.
void RemoveIfPresent(ui::SimpleMenuModel* model, int command_id) {
  if (std::optional<size_t> index = model->GetIndexOfCommandId(command_id)) {
    model->RemoveItemAt(*index);
  }
}

}  // namespace

// Both submenus get this model as their delegate, so their rows are enabled and executed through
// the methods below, just like the top-level rows.
ZelkoAppMenuModel::ZelkoAppMenuModel(Browser* browser)
    : AppMenuModel(browser), ipfs_submenu_model_(this), ipfs_share_submenu_model_(this) {}

ZelkoAppMenuModel::~ZelkoAppMenuModel() = default;

std::unique_ptr<BookmarkSubMenuModel> ZelkoAppMenuModel::CreateBookmarkSubMenuModel() {
  auto model = std::make_unique<ZelkoBookmarkSubMenuModel>(this, browser());
  // The toggle is swapped for the three-choice submenu before the model is handed over, so its
  // owner never sees the platform's row.
  model->Build();
  return model;
}

std::unique_ptr<RecentTabsSubMenuModel> ZelkoAppMenuModel::CreateRecentTabsSubMenuModel() {
  return std::make_unique<ZelkoRecentTabsSubMenuModel>(this, browser());
}

// Returns null when the command has no row here, and also when its row has no submenu. The cast is
// unchecked and holds only for submenus that are SimpleMenuModels.
ui::SimpleMenuModel* ZelkoAppMenuModel::FindSubMenu(int command_id) const {
  std::optional<size_t> index = GetIndexOfCommandId(command_id);
  return index ? static_cast<ui::SimpleMenuModel*>(GetSubmenuModelAt(*index)) : nullptr;
}

// Finds the place after the last product row already in the menu, by trying the ids from the
// bottom of the group to its top. After a window row it steps over the separator as well, hence 2
// instead of 1. With the private-window row at index 2 the wallet goes to 4; the next call finds
// the wallet and returns 5 for IPFS, and the one after that returns 6 for the closing separator.
// With none of these rows present the answer is 0.
size_t ZelkoAppMenuModel::GetProductItemsIndex() const {
  for (int id : {IDC_APP_MENU_IPFS, IDC_ZELKO_VPN_MENU, IDC_TOGGLE_ZELKO_VPN_TOOLBAR_BUTTON,
                 IDC_SHOW_ZELKO_WALLET, IDC_NEW_OFFTHERECORD_WINDOW_TOR, IDC_NEW_INCOGNITO_WINDOW,
                 IDC_NEW_WINDOW}) {
    if (std::optional<size_t> index = GetIndexOfCommandId(id)) {
      const bool window_item = id == IDC_NEW_WINDOW || id == IDC_NEW_INCOGNITO_WINDOW ||
                               id == IDC_NEW_OFFTHERECORD_WINDOW_TOR;
      return *index + (window_item ? 2 : 1);
    }
  }
  return 0;
}

void ZelkoAppMenuModel::Build() {
  // 1.
  AppMenuModel::Build();
  // The row keeps its command and place; only its label changes. Guests may have no such row,
  // hence the check.
  if (std::optional<size_t> index = GetIndexOfCommandId(IDC_NEW_INCOGNITO_WINDOW)) {
    SetLabel(*index, l10n_util::GetStringUTF16(IDS_APP_MENU_NEW_PRIVATE_WINDOW));
  }
  // 2.
  ui::SimpleMenuModel* more_tools = FindSubMenu(IDC_MORE_TOOLS_MENU);
  // 3. The extensions item takes the place of the platform's submenu.
  RemoveIfPresent(this, IDC_EXTENSIONS_SUBMENU);
  // 4. Media routing is not in this build: the cast item stays where it is.
  // 5.
  if (std::optional<size_t> index = GetIndexOfCommandId(IDC_PROFILE_MENU_IN_APP_MENU)) {
    RemoveItemAt(*index);
    // After the removal the same index names the row that followed, so this looks at the separator
    // that came after the profile row. The bounds check covers a profile row that was last.
    if (*index < GetItemCount() && GetTypeAt(*index) == TYPE_SEPARATOR &&
        GetSeparatorTypeAt(*index) == ui::SPACING_SEPARATOR) {
      RemoveItemAt(*index);
    }
  }
  // 6.
  RemoveIfPresent(this, IDC_SHOW_TRANSLATE);
  // 7.
  if (more_tools) {
    if (std::optional<size_t> index = more_tools->GetIndexOfCommandId(IDC_DEV_TOOLS)) {
      // The developer-tools row is taken out only if there is a task-manager row, because step 16
      // puts it back in front of that row; without one it would be lost.
      if (more_tools->GetIndexOfCommandId(IDC_TASK_MANAGER)) {
        more_tools->RemoveItemAt(*index);
      }
      // Removing a row shifts only those below it, so *index - 1 still names the row just above
      // the old place. At index 0 there is none, and the unsigned subtraction would wrap around.
      if (*index > 0) {
        more_tools->RemoveItemAt(*index - 1);
      }
    }
  }
  // 8.
  RemoveIfPresent(this, IDC_ABOUT);
  // 9., 10.
  if (IsCommandIdEnabled(IDC_NEW_TOR_CONNECTION_FOR_SITE)) {
    // Goes directly above the new-window row, or to the top of the menu if that row is missing.
    InsertItemAt(GetIndexOfCommandId(IDC_NEW_WINDOW).value_or(0), IDC_NEW_TOR_CONNECTION_FOR_SITE,
                 l10n_util::GetStringUTF16(IDS_APP_MENU_NEW_TOR_CONNECTION_FOR_SITE));
  }
  if (IsCommandIdEnabled(IDC_NEW_OFFTHERECORD_WINDOW_TOR)) {
    // After the private-window item, or after the new-window item where
    // there is none (guests).
    std::optional<size_t> before = GetIndexOfCommandId(IDC_NEW_INCOGNITO_WINDOW);
    if (!before) {
      before = GetIndexOfCommandId(IDC_NEW_WINDOW);
    }
    // If neither window row exists, the Tor row goes to the top. This has to come before step 11,
    // since GetProductItemsIndex counts the Tor row as the last of the window rows.
    InsertItemAt(before ? *before + 1 : 0, IDC_NEW_OFFTHERECORD_WINDOW_TOR,
                 l10n_util::GetStringUTF16(IDS_APP_MENU_NEW_PRIVATE_WINDOW_WITH_TOR));
  }
  // 11.
  bool product_items = false;
  if (IsCommandIdEnabled(IDC_SHOW_ZELKO_WALLET)) {
    InsertItemAt(GetProductItemsIndex(), IDC_SHOW_ZELKO_WALLET,
                 l10n_util::GetStringUTF16(IDS_APP_MENU_WALLET));
    product_items = true;
  }
  // 12.
  if (IsCommandIdEnabled(IDC_APP_MENU_IPFS)) {
    // These rows are appended to a member model, not to a fresh one, so Build must run only once
    // per object: a second run would list them twice.
    ipfs_submenu_model_.AddItem(IDC_APP_MENU_IPFS_IMPORT_LOCAL_FILE,
                                l10n_util::GetStringUTF16(IDS_APP_MENU_IPFS_SHARE_FILE));
    ipfs_submenu_model_.AddItem(IDC_APP_MENU_IPFS_IMPORT_LOCAL_FOLDER,
                                l10n_util::GetStringUTF16(IDS_APP_MENU_IPFS_SHARE_FOLDER));
    ipfs_submenu_model_.AddItem(IDC_APP_MENU_IPFS_OPEN_FILES,
                                l10n_util::GetStringUTF16(IDS_APP_MENU_IPFS_OPEN_FILES));
    const IpnsKeys keys = IpnsKeysOf(browser());
    if (!keys.empty()) {
      // The share submenu is still empty here. The row refers to the model by pointer, so the
      // lists added to it next show up all the same.
      ipfs_submenu_model_.AddSubMenu(IDC_APP_MENU_IPFS_SHARE_LOCAL_FILE,
                                     l10n_util::GetStringUTF16(IDS_APP_MENU_IPFS_SHARE_WITH_KEY),
                                     &ipfs_share_submenu_model_);
      // The count returned for the file list sets the first id of the folder list, so no id is
      // used twice. With three keys the file rows take START to START + 2 and the folder rows
      // begin at START + 3.
      const size_t files =
          AddIpnsKeysSubMenu(IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FILE,
                             l10n_util::GetStringUTF16(IDS_APP_MENU_IPFS_PUBLISH_FILE),
                             IDC_ZELKO_COMMANDS_IPNS_KEYS_START, keys);
      AddIpnsKeysSubMenu(IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FOLDER,
                         l10n_util::GetStringUTF16(IDS_APP_MENU_IPFS_PUBLISH_FOLDER),
                         IDC_ZELKO_COMMANDS_IPNS_KEYS_START + static_cast<int>(files), keys);
    }
    // The position is asked for once and used for both the row and its icon; asking again after
    // the insertion would give the place below. The icon is set here because AppMenuIcons has no
    // entry for this command.
    const size_t index = GetProductItemsIndex();
    InsertSubMenuAt(index, IDC_APP_MENU_IPFS, l10n_util::GetStringUTF16(IDS_APP_MENU_IPFS),
                    &ipfs_submenu_model_);
    SetIcon(index, ui::ImageModel::FromVectorIcon(zelko_icons::kTalvexIpfsIcon, ui::kColorMenuIcon));
    product_items = true;
  }
  // 13.
  if (product_items) {
    // Closes the product group. It has to follow the last product insertion, since the index is
    // counted from the lowest product row; a menu without product rows gets no second separator.
    InsertSeparatorAt(GetProductItemsIndex(), ui::NORMAL_SEPARATOR);
  }
  // 14.
  if (std::optional<size_t> bookmarks = GetIndexOfCommandId(IDC_BOOKMARKS_MENU)) {
    // The downloads row is recreated directly above bookmarks. The bookmarks index was taken
    // before the removal, so this relies on the old row lying below bookmarks; one above would
    // have shifted bookmarks up by one.
    RemoveIfPresent(this, IDC_SHOW_DOWNLOADS);
    InsertItemAt(*bookmarks, IDC_SHOW_DOWNLOADS, l10n_util::GetStringUTF16(IDS_APP_MENU_DOWNLOADS));
  }
  // 15.
  if (IsCommandIdEnabled(IDC_MANAGE_EXTENSIONS)) {
    // Looked up afresh, as step 14 has just moved the row. Without a downloads row there is no
    // extensions row either.
    if (std::optional<size_t> downloads = GetIndexOfCommandId(IDC_SHOW_DOWNLOADS)) {
      InsertItemAt(*downloads + 1, IDC_EXTENSIONS_SUBMENU_MANAGE_EXTENSIONS,
                   l10n_util::GetStringUTF16(IDS_APP_MENU_EXTENSIONS));
    }
  }
  // 16.
  if (more_tools) {
    // p is the next position at the top of the submenu and moves on with each insertion, which
    // keeps the rows in the order written. With everything enabled, the new-profile row is at 0,
    // the guest row at 1, a separator at 2, the sidebar submenu at 3 and its separator at 4.
    size_t p = 0;
    bool profile_items = false;
    if (IsCommandIdEnabled(IDC_ADD_NEW_PROFILE)) {
      more_tools->InsertItemAt(p++, IDC_ADD_NEW_PROFILE,
                               l10n_util::GetStringUTF16(IDS_APP_MENU_ADD_NEW_PROFILE));
      profile_items = true;
    }
    if (IsCommandIdEnabled(IDC_OPEN_GUEST_PROFILE)) {
      more_tools->InsertItemAt(p++, IDC_OPEN_GUEST_PROFILE,
                               l10n_util::GetStringUTF16(IDS_APP_MENU_OPEN_GUEST_WINDOW));
      profile_items = true;
    }
    if (profile_items) {
      // The separator depends on at least one profile row, so the submenu does not open with a
      // bare line.
      more_tools->InsertSeparatorAt(p++, ui::NORMAL_SEPARATOR);
    }
    if (browser()->is_type_normal()) {
      // The model is handed to this menu for keeping, and only the raw pointer goes into the row;
      // a local owner would leave the row dangling at the end of the block.
      ui::SimpleMenuModel* sidebar =
          AddOwnedSubMenu(std::make_unique<SidebarShowOptionsMenuModel>(browser()));
      more_tools->InsertSubMenuAt(p, IDC_SIDEBAR_SHOW_OPTION_MENU,
                                  l10n_util::GetStringUTF16(IDS_APP_MENU_SIDEBAR), sidebar);
      more_tools->InsertSeparatorAt(p + 1, ui::NORMAL_SEPARATOR);
      p += 2;
    }
    // The command palette row needs both its neighbour and its feature; with either missing it is
    // left out.
    if (std::optional<size_t> name_window = more_tools->GetIndexOfCommandId(IDC_NAME_WINDOW);
        name_window && base::FeatureList::IsEnabled(zelko::features::kZelkoCommander)) {
      more_tools->InsertItemAt(*name_window + 1, IDC_COMMANDER,
                               l10n_util::GetStringUTF16(IDS_APP_MENU_COMMAND_PALETTE));
    }
    // The index is looked up only now because the insertions above have pushed the row down. This
    // is the counterpart of step 7, which removed the developer-tools row under the same
    // condition.
    if (std::optional<size_t> task_manager = more_tools->GetIndexOfCommandId(IDC_TASK_MANAGER)) {
      more_tools->InsertItemAt(*task_manager, IDC_DEV_TOOLS,
                               l10n_util::GetStringUTF16(IDS_APP_MENU_DEVELOPER_TOOLS));
    }
  }
  // 17.
  if (std::optional<size_t> settings = GetIndexOfCommandId(IDC_OPTIONS)) {
    // Takes in the about command that step 8 removed from the top level, so the command is still
    // reachable. The submenu is inserted at the settings row's index and so ends up directly above
    // it.
    auto help = std::make_unique<ui::SimpleMenuModel>(this);
    help->AddItem(IDC_ABOUT, l10n_util::GetStringUTF16(IDS_APP_MENU_ABOUT));
    help->AddItem(IDC_HELP_PAGE_VIA_MENU, l10n_util::GetStringUTF16(IDS_APP_MENU_HELP_CENTER));
    help->AddItem(IDC_SHOW_ZELKO_WEBCOMPAT_REPORTER,
                  l10n_util::GetStringUTF16(IDS_APP_MENU_REPORT_BROKEN_SITE));
    InsertSubMenuAt(*settings, IDC_HELP_MENU, l10n_util::GetStringUTF16(IDS_APP_MENU_HELP),
                    AddOwnedSubMenu(std::move(help)));
  }
  // 18.
  ApplyAppMenuIcons(this);
  // The icons come after all insertions, since a row added later would stay without one. The
  // bookmarks submenu may be null here, which ApplyAppMenuIcons accepts.
  ApplyAppMenuIcons(bookmark_sub_menu_model());
  for (const auto& sub_menu : sub_menus()) {
    ApplyAppMenuIcons(sub_menu.get());
  }
  if (BookmarkSubMenuModel* bookmarks = bookmark_sub_menu_model()) {
    // The reading list is nested inside the bookmarks submenu, and ApplyAppMenuIcons does not
    // descend into submenus, so it has to be passed separately.
    if (std::optional<size_t> reading_list = bookmarks->GetIndexOfCommandId(IDC_READING_LIST_MENU)) {
      ApplyAppMenuIcons(static_cast<ui::SimpleMenuModel*>(bookmarks->GetSubmenuModelAt(*reading_list)));
    }
  }
}

void ZelkoAppMenuModel::ApplyAppMenuIcons(ui::SimpleMenuModel* model) {
  if (!model) {
    return;
  }
  const auto& icons = AppMenuIcons();
  // Rows whose command is not in the table keep whatever icon they have, which is how the IPFS
  // icon set in Build survives. Separators are skipped because they carry no command to match.
  for (size_t i = 0; i < model->GetItemCount(); ++i) {
    if (model->GetTypeAt(i) == TYPE_SEPARATOR) {
      continue;
    }
    auto it = icons.find(model->GetCommandIdAt(i));
    if (it != icons.end()) {
      model->SetIcon(i, ui::ImageModel::FromVectorIcon(*it->second, ui::kColorMenuIcon));
    }
  }
}

size_t ZelkoAppMenuModel::AddIpnsKeysSubMenu(int command_id, const std::u16string& label,
                                             int first_item_id, const IpnsKeys& keys) {
  // 1.
  if (keys.empty()) {
    // An empty list adds no submenu, and the count of 0 leaves the caller's next id unchanged.
    return 0;
  }
  // 2.
  auto sub_menu = std::make_unique<ui::SimpleMenuModel>(this);
  // 3. Only as many keys as keep both lists inside the key items' range.
  size_t added = 0;
  for (const auto& [name, id] : keys) {
    // There are two limits: the length of one list, and the end of the shared id range, which the
    // second list can reach sooner because it starts behind the first. Keys beyond either limit
    // are left out without notice.
    if (added == kMaxIpnsKeysPerList ||
        first_item_id + static_cast<int>(added) > IDC_ZELKO_COMMANDS_IPNS_KEYS_LAST) {
      break;
    }
    sub_menu->AddItem(first_item_id + static_cast<int>(added), base::UTF8ToUTF16(name));
    // Shows the last fifth of the id, rounded down, to tell keys apart: an id of 50 characters
    // gives its last 10. An id of fewer than 5 characters shows only the dots.
    sub_menu->SetMinorText(added, u"..." + base::UTF8ToUTF16(id.substr(id.size() - id.size() / 5)));
    ++added;
  }
  // 4.
  ipfs_share_submenu_model_.AddSubMenu(command_id, label, sub_menu.get());
  // Ownership goes to the map while the row above keeps the raw pointer; moving a unique_ptr does
  // not move the model, so that pointer stays good. The map key also records whether the list is
  // for files or folders, which ExecuteIpfsImport reads.
  key_sub_menus_[command_id] = std::move(sub_menu);
  // 5.
  return added;
}

ui::SimpleMenuModel* ZelkoAppMenuModel::GetIpnsKeysSubMenu(int command_id) const {
  // Uses find and not operator[], which would insert an empty entry; a command without a list,
  // such as when there were no keys, gives null.
  auto it = key_sub_menus_.find(command_id);
  return it == key_sub_menus_.end() ? nullptr : it->second.get();
}

bool ZelkoAppMenuModel::IsCommandIdEnabled(int command_id) const {
  // The keys are fetched from the service at each query, so these rows turn disabled if the keys
  // disappear after the menu was built.
  if (IsIpnsKeyItem(command_id)) {
    return !IpnsKeysOf(browser()).empty();
  }
  if (IsIpfsItem(command_id)) {
    return IpfsItemsEnabled(browser());
  }
  // Build inserts this row only when managing extensions is allowed, so the row needs no further
  // test. It has an id of its own, and the platform is not asked about it.
  if (command_id == IDC_EXTENSIONS_SUBMENU_MANAGE_EXTENSIONS) {
    return true;
  }
  return AppMenuModel::IsCommandIdEnabled(command_id);
}

void ZelkoAppMenuModel::ExecuteCommand(int command_id, int event_flags) {
  // Only the imports and key rows are handled here. Other commands go to the platform's model,
  // among them the IPFS row that opens the files.
  if (IsIpnsKeyItem(command_id) || command_id == IDC_APP_MENU_IPFS_IMPORT_LOCAL_FILE ||
      command_id == IDC_APP_MENU_IPFS_IMPORT_LOCAL_FOLDER) {
    ExecuteIpfsImport(command_id);
    return;
  }
  AppMenuModel::ExecuteCommand(command_id, event_flags);
}

void ZelkoAppMenuModel::ExecuteIpfsImport(int command_id) {
  // The import belongs to the active tab, so every link in the chain may be missing: the browser,
  // an active tab, or the tab's helper. In each case the command does nothing.
  content::WebContents* tab =
      browser() ? browser()->tab_strip_model()->GetActiveWebContents() : nullptr;
  ipfs::IpfsTabHelper* helper = tab ? ipfs::IpfsTabHelper::FromWebContents(tab) : nullptr;
  if (!helper) {
    return;
  }
  if (command_id == IDC_APP_MENU_IPFS_IMPORT_LOCAL_FILE) {
    // The empty string is the key name: a plain import names no key, unlike the key rows below.
    helper->ShowImportDialog(ui::SelectFileDialog::SELECT_OPEN_FILE, std::string());
    return;
  }
  if (command_id == IDC_APP_MENU_IPFS_IMPORT_LOCAL_FOLDER) {
    helper->ShowImportDialog(ui::SelectFileDialog::SELECT_EXISTING_FOLDER, std::string());
    return;
  }
  // A key item: its list says what to import; the list's first item is the
  // node's own key, published under no name.
  for (const auto& [list_id, list] : key_sub_menus_) {
    // An id occurs in at most one list, so the order of the search does not matter. With three
    // keys, START + 4 is not in the file list but is at index 1 of the folder list, so the folder
    // dialog opens with that row's label as the key.
    const std::optional<size_t> index = list->GetIndexOfCommandId(command_id);
    if (!index) {
      continue;
    }
    const std::string key = *index == 0 ? std::string() : base::UTF16ToUTF8(list->GetLabelAt(*index));
    helper->ShowImportDialog(list_id == IDC_APP_MENU_IPFS_PUBLISH_LOCAL_FILE
                                 ? ui::SelectFileDialog::SELECT_OPEN_FILE
                                 : ui::SelectFileDialog::SELECT_EXISTING_FOLDER,
                             key);
    return;
  }
}
