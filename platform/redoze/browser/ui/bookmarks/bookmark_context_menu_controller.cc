/*
 * Fills the bookmark menu once, at construction, and then answers the menu model's questions about
 * each item and carries out the chosen command. Two commands do something: the bar toggle, which
 * goes to the embedder first and to the preference otherwise, and the bookmark manager, which
 * needs a browser window.
 */
#include "redoze/browser/ui/bookmarks/bookmark_context_menu_controller.h"

#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "url/gurl.h"

namespace {
// Browser::ShouldShowBookmarkBar reads the same key, so the two strings must stay equal.
constexpr char kShowBookmarkBar[] = "bookmark_bar.show_on_all_tabs";
}  // namespace

BookmarkContextMenuController::BookmarkContextMenuController(Browser* browser, Profile* profile,
                                                             Location location)
    : browser_(browser), profile_(profile) {
  menu_model_.AddItem(IDC_BOOKMARK_BAR_OPEN, u"Open");
  menu_model_.AddItem(IDC_BOOKMARK_BAR_OPEN_ALL, u"Open all");
  menu_model_.AddItem(IDC_BOOKMARK_BAR_OPEN_ALL_NEW_WINDOW, u"Open all in new window");
  menu_model_.AddItem(IDC_BOOKMARK_BAR_OPEN_ALL_INCOGNITO, u"Open all in private window");
  menu_model_.AddSeparator(ui::NORMAL_SEPARATOR);
  menu_model_.AddItem(IDC_BOOKMARK_BAR_EDIT, u"Edit…");
  menu_model_.AddItem(IDC_BOOKMARK_BAR_REMOVE, u"Delete");
  menu_model_.AddSeparator(ui::NORMAL_SEPARATOR);
  menu_model_.AddItem(IDC_CUT_BOOKMARK, u"Cut");
  menu_model_.AddItem(IDC_COPY_BOOKMARK, u"Copy");
  menu_model_.AddItem(IDC_PASTE_BOOKMARK, u"Paste");
  menu_model_.AddSeparator(ui::NORMAL_SEPARATOR);
  menu_model_.AddItem(IDC_BOOKMARK_BAR_ADD_NEW_BOOKMARK, u"Add page…");
  menu_model_.AddItem(IDC_BOOKMARK_BAR_NEW_FOLDER, u"Add folder…");
  menu_model_.AddSeparator(ui::NORMAL_SEPARATOR);
  menu_model_.AddItem(IDC_BOOKMARK_MANAGER, u"Bookmark manager");
  // The toggle is offered on the bar alone; a menu opened from kBookmarkMenu ends with the
  // bookmark manager.
  if (location == Location::kBookmarkBar) {
    menu_model_.AddCheckItem(IDC_BOOKMARK_BAR_ALWAYS_SHOW, u"Show bookmarks bar");
  }
}

BookmarkContextMenuController::~BookmarkContextMenuController() = default;

bool BookmarkContextMenuController::IsCommandIdChecked(int command_id) const {
  return command_id == IDC_BOOKMARK_BAR_ALWAYS_SHOW &&
         profile_->GetPrefs()->GetBoolean(kShowBookmarkBar);
}

bool BookmarkContextMenuController::IsCommandIdEnabled(int command_id) const {
  // A list of what is allowed: an item added to the menu stays greyed out until its id is named
  // here and handled in ExecuteCommand.
  return command_id == IDC_BOOKMARK_MANAGER || command_id == IDC_BOOKMARK_BAR_ALWAYS_SHOW;
}

void BookmarkContextMenuController::ExecuteCommand(int command_id, int event_flags) {
  if (command_id == IDC_BOOKMARK_BAR_ALWAYS_SHOW) {
    // The embedder's toggle where it keeps modes of its own.
    if (BrowserEmbedder* embedder = GetBrowserEmbedder();
        embedder && embedder->ToggleBookmarkBarMode(profile_)) {
      return;
    }
    // Writes the opposite of the stored value, so a shown bar (true) becomes false and the next
    // choice brings it back.
    PrefService* prefs = profile_->GetPrefs();
    prefs->SetBoolean(kShowBookmarkBar, !prefs->GetBoolean(kShowBookmarkBar));
  } else if (command_id == IDC_BOOKMARK_MANAGER && browser_) {
    durezevi::ShowSingletonTab(browser_, GURL("redoze://bookmarks/"));
  }
}
