/*
 * Narrows the platform's bookmark bar with a preference that can hide the all-bookmarks button,
 * and supplies the product's views for an empty bar and for saved groups. The base class decides
 * visibility first; the preference can only take the button away, never force it to show.
 */
#include "browser/ui/views/bookmarks/zelko_bookmark_bar_view.h"

#include "base/functional/bind.h"
#include "browser/ui/views/bookmarks/bookmark_bar_instructions_view.h"
#include "browser/ui/views/bookmarks/saved_tab_groups/zelko_saved_tab_group_button.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"

ZelkoBookmarkBarView::ZelkoBookmarkBarView(Browser* browser, BrowserView* browser_view)
    : BookmarkBarView(browser, browser_view) {
  // Unretained holds because the preference member is part of this view and drops its callback
  // when destroyed.
  show_all_bookmarks_button_pref_.Init(
      "zelko.bookmarks.show_all_bookmarks_button", browser->profile()->GetPrefs(),
      base::BindRepeating(&ZelkoBookmarkBarView::OnShowAllBookmarksButtonPrefChanged,
                          base::Unretained(this)));
  // Applies the stored preference now, as the callback runs only on later changes.
  UpdateButtonsVisibility();
}

ZelkoBookmarkBarView::~ZelkoBookmarkBarView() = default;

bool ZelkoBookmarkBarView::UpdateButtonsVisibility() {
  const bool changed = BookmarkBarView::UpdateButtonsVisibility();
  if (all_bookmarks_button()->GetVisible() && !show_all_bookmarks_button_pref_.GetValue()) {
    all_bookmarks_button()->SetVisible(false);
    // Hiding the button is itself a change, whatever the base reported.
    return true;
  }
  return changed;
}

void ZelkoBookmarkBarView::OnShowAllBookmarksButtonPrefChanged() {
  if (!UpdateButtonsVisibility()) {
    return;
  }
  bookmarks_separator()->SetVisible(all_bookmarks_button()->GetVisible());
  InvalidateLayout();
  SchedulePaint();
}

std::unique_ptr<views::View> ZelkoBookmarkBarView::CreateEmptyBarHint() {
  return std::make_unique<BookmarkBarInstructionsView>(browser());
}

std::unique_ptr<SavedTabGroupButton> ZelkoBookmarkBarView::CreateSavedTabGroupButton(
    const SavedTabGroup& group, views::Button::PressedCallback callback) {
  return std::make_unique<ZelkoSavedTabGroupButton>(group, std::move(callback));
}

BEGIN_METADATA(ZelkoBookmarkBarView, "browser/ui/views/bookmarks/zelko_bookmark_bar_view")
