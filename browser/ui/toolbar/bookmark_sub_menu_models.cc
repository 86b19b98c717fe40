/*
 * Translates between check rows in a menu and stored preferences, in both directions: a row is
 * ticked by comparing the profile's current preferences with its command, and choosing it writes
 * the matching value back. The models keep no copy of the choice, so a change made elsewhere shows
 * the next time a row is queried. The bookmarks submenu hosts one of these models in place of a
 * platform row and owns it.
 */
#include "browser/ui/toolbar/bookmark_sub_menu_models.h"

#include "base/logging.h"
#include "browser/ui/bookmark/bookmark_prefs.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/toolbar/app_menu_strings.h"
#include "ui/base/l10n/l10n_util.h"

namespace {

// Indexed by command id - 56201.
constexpr BookmarkBarState kStateForCommand[] = {BookmarkBarState::kAlways, BookmarkBarState::kNtp,
                                                 BookmarkBarState::kNever};

// The stored values are 0, 1 and 3, so a stored 2 ticks no row. An unknown command is logged and
// treated like the always row.
int SidebarOptionForCommand(int command_id) {
  switch (command_id) {
    case IDC_SIDEBAR_SHOW_OPTION_ALWAYS:
      return 0;
    case IDC_SIDEBAR_SHOW_OPTION_MOUSEOVER:
      return 1;
    case IDC_SIDEBAR_SHOW_OPTION_NEVER:
      return 3;
    default:
      LOG(ERROR) << "No sidebar option for command " << command_id;
      return 0;
  }
}

}  // namespace

BookmarkBarSubMenuModel::BookmarkBarSubMenuModel(Profile* profile)
    : ui::SimpleMenuModel(this), profile_(profile) {
  // The rows are in another order than the ids: the never row stands second, while its state is
  // third in kStateForCommand. The table follows the ids and must not be reordered to match the
  // menu.
  AddCheckItem(IDC_ZELKO_BOOKMARK_BAR_ALWAYS,
               l10n_util::GetStringUTF16(IDS_BOOKMARK_BAR_SHOW_ALWAYS));
  AddCheckItem(IDC_ZELKO_BOOKMARK_BAR_NEVER,
               l10n_util::GetStringUTF16(IDS_BOOKMARK_BAR_SHOW_NEVER));
  AddCheckItem(IDC_ZELKO_BOOKMARK_BAR_NTP, l10n_util::GetStringUTF16(IDS_BOOKMARK_BAR_SHOW_ON_NTP));
}

BookmarkBarSubMenuModel::~BookmarkBarSubMenuModel() = default;

bool BookmarkBarSubMenuModel::IsCommandIdChecked(int command_id) const {
  const PrefService* prefs = profile_->GetPrefs();
  // The all-tabs preference wins: only when it is off does the new-tab-page preference decide
  // between the other two rows, so exactly one of the three is ticked.
  if (prefs->GetBoolean(kShowBookmarkBarOnAllTabs)) {
    return command_id == IDC_ZELKO_BOOKMARK_BAR_ALWAYS;
  }
  return command_id == (prefs->GetBoolean(kAlwaysShowBookmarkBarOnNTP)
                            ? IDC_ZELKO_BOOKMARK_BAR_NTP
                            : IDC_ZELKO_BOOKMARK_BAR_NEVER);
}

// A range test, which relies on the three ids being consecutive with always first and never last.
// It also guards the table lookup in ExecuteCommand, where an id outside the range would index
// past the array.
bool BookmarkBarSubMenuModel::IsCommandIdEnabled(int command_id) const {
  return command_id >= IDC_ZELKO_BOOKMARK_BAR_ALWAYS && command_id <= IDC_ZELKO_BOOKMARK_BAR_NEVER;
}

void BookmarkBarSubMenuModel::ExecuteCommand(int command_id, int event_flags) {
  if (IsCommandIdEnabled(command_id)) {
    SetBookmarkBarState(kStateForCommand[command_id - IDC_ZELKO_BOOKMARK_BAR_ALWAYS],
                        profile_->GetPrefs());
  }
}

ZelkoBookmarkSubMenuModel::~ZelkoBookmarkSubMenuModel() = default;

void ZelkoBookmarkSubMenuModel::Build() {
  std::optional<size_t> index = GetIndexOfCommandId(IDC_SHOW_BOOKMARK_BAR);
  if (!index) {
    return;
  }
  // The index stays valid after the removal, so the submenu lands exactly where the toggle was. A
  // second call finds no toggle and returns early.
  RemoveItemAt(*index);
  // The menu row holds only a raw pointer, so the member has to keep the submenu alive for as long
  // as the row exists.
  bookmark_bar_menu_ = std::make_unique<BookmarkBarSubMenuModel>(browser()->profile());
  InsertSubMenuAt(*index, IDC_ZELKO_BOOKMARK_BAR_SUBMENU,
                  l10n_util::GetStringUTF16(IDS_BOOKMARK_BAR_MENU), bookmark_bar_menu_.get());
}

SidebarShowOptionsMenuModel::SidebarShowOptionsMenuModel(Browser* browser)
    : ui::SimpleMenuModel(this), browser_(browser) {
  AddCheckItem(IDC_SIDEBAR_SHOW_OPTION_ALWAYS,
               l10n_util::GetStringUTF16(IDS_SIDEBAR_SHOW_OPTION_ALWAYS_ITEM));
  AddCheckItem(IDC_SIDEBAR_SHOW_OPTION_MOUSEOVER,
               l10n_util::GetStringUTF16(IDS_SIDEBAR_SHOW_OPTION_MOUSEOVER_ITEM));
  AddCheckItem(IDC_SIDEBAR_SHOW_OPTION_NEVER,
               l10n_util::GetStringUTF16(IDS_SIDEBAR_SHOW_OPTION_NEVER_ITEM));
}

SidebarShowOptionsMenuModel::~SidebarShowOptionsMenuModel() = default;

bool SidebarShowOptionsMenuModel::IsCommandIdChecked(int command_id) const {
  const PrefService* prefs = browser_->profile()->GetPrefs();
  // The lookup comes first, so that a profile without this preference is not read; no row is
  // ticked then, and ExecuteCommand stores nothing.
  return prefs->FindPreference(sidebar::kSidebarShowOption) &&
         prefs->GetInteger(sidebar::kSidebarShowOption) == SidebarOptionForCommand(command_id);
}

void SidebarShowOptionsMenuModel::ExecuteCommand(int command_id, int event_flags) {
  PrefService* prefs = browser_->profile()->GetPrefs();
  if (prefs->FindPreference(sidebar::kSidebarShowOption)) {
    prefs->SetInteger(sidebar::kSidebarShowOption, SidebarOptionForCommand(command_id));
  }
}
