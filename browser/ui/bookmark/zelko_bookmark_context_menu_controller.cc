/*
 * Extends the platform's bookmark context menu by editing its finished model in the constructor.
 * Each command query then goes through the same chain: first the bar submenu, if this menu has
 * one, then the ids handled here, then the base class. Check marks are read from the preferences
 * on each call, so several open controllers agree.
 */
#include "browser/ui/bookmark/zelko_bookmark_context_menu_controller.h"

#include "browser/ui/bookmark/bookmark_prefs.h"
#include "browser/ui/browser_commands.h"
#include "browser/ui/toolbar/bookmark_sub_menu_models.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/prefs/pref_service.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/toolbar/app_menu_strings.h"
#include "ui/base/l10n/l10n_util.h"

// The window's profile supplies the preferences when there is a window; otherwise the one passed
// in does.
ZelkoBookmarkContextMenuController::ZelkoBookmarkContextMenuController(Browser* browser,
                                                                       Profile* profile,
                                                                       Location location)
    : BookmarkContextMenuController(browser, profile, location),
      prefs_(browser ? browser->profile()->GetPrefs() : profile->GetPrefs()) {
  ui::SimpleMenuModel* model = menu_model();
  // Not each location has the platform's toggle. Where it is missing, no submenu is made and
  // bookmark_bar_menu_ stays null.
  if (std::optional<size_t> toggle = model->GetIndexOfCommandId(IDC_BOOKMARK_BAR_ALWAYS_SHOW)) {
    model->RemoveItemAt(*toggle);
    bookmark_bar_menu_ = std::make_unique<BookmarkBarSubMenuModel>(profile);
    // The model takes a plain pointer, so the controller owns the submenu. Reusing the removed
    // item's index puts the submenu in its place.
    model->InsertSubMenuAt(*toggle, IDC_ZELKO_BOOKMARK_BAR_SUBMENU,
                           l10n_util::GetStringUTF16(IDS_BOOKMARK_BAR_MENU),
                           bookmark_bar_menu_.get());
  }
  model->AddCheckItem(IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY,
                      l10n_util::GetStringUTF16(IDS_SHOW_ALL_BOOKMARKS_BUTTON));
}

ZelkoBookmarkContextMenuController::~ZelkoBookmarkContextMenuController() = default;

// The null test matters for menus without the submenu; their commands fall through to the other
// handlers.
bool ZelkoBookmarkContextMenuController::IsBarSubMenuCommand(int command_id) const {
  return bookmark_bar_menu_ && bookmark_bar_menu_->GetIndexOfCommandId(command_id).has_value();
}

bool ZelkoBookmarkContextMenuController::IsCommandIdChecked(int command_id) const {
  if (IsBarSubMenuCommand(command_id)) {
    return bookmark_bar_menu_->IsCommandIdChecked(command_id);
  }
  if (command_id == IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY) {
    return prefs_->GetBoolean(kShowAllBookmarksButton);
  }
  return BookmarkContextMenuController::IsCommandIdChecked(command_id);
}

bool ZelkoBookmarkContextMenuController::IsCommandIdEnabled(int command_id) const {
  if (IsBarSubMenuCommand(command_id)) {
    return bookmark_bar_menu_->IsCommandIdEnabled(command_id);
  }
  // Both ids were added by this class, so they are answered here and not passed to the base class.
  if (command_id == IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY ||
      command_id == IDC_ZELKO_BOOKMARK_BAR_SUBMENU) {
    return true;
  }
  return BookmarkContextMenuController::IsCommandIdEnabled(command_id);
}

void ZelkoBookmarkContextMenuController::ExecuteCommand(int command_id, int event_flags) {
  if (IsBarSubMenuCommand(command_id)) {
    bookmark_bar_menu_->ExecuteCommand(command_id, event_flags);
    return;
  }
  if (command_id == IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY) {
    // With a window the shared window command does the flip. Without one the preference is flipped
    // directly, to the same effect.
    if (browser()) {
      zelko::ToggleShowAllBookmarksButton(browser());
    } else {
      prefs_->SetBoolean(kShowAllBookmarksButton, !prefs_->GetBoolean(kShowAllBookmarksButton));
    }
    return;
  }
  BookmarkContextMenuController::ExecuteCommand(command_id, event_flags);
}
