// The product's bookmark bar: "zelko.bookmarks.show_all_bookmarks_button"
// false keeps the all-bookmarks button (and the separator before it)
// hidden; an empty bar shows BookmarkBarInstructionsView.
//
// Lives on the UI thread.
#ifndef BROWSER_UI_VIEWS_BOOKMARKS_ZELKO_BOOKMARK_BAR_VIEW_H_
#define BROWSER_UI_VIEWS_BOOKMARKS_ZELKO_BOOKMARK_BAR_VIEW_H_

#include "components/prefs/pref_member.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_bar_view.h"

class ZelkoBookmarkBarView : public BookmarkBarView {
  METADATA_HEADER(ZelkoBookmarkBarView, BookmarkBarView)

 public:
  ZelkoBookmarkBarView(Browser* browser, BrowserView* browser_view);
  ~ZelkoBookmarkBarView() override;

  // BookmarkBarView:
  bool UpdateButtonsVisibility() override;

 protected:
  std::unique_ptr<views::View> CreateEmptyBarHint() override;
  // The product's look for saved tab groups.
  std::unique_ptr<SavedTabGroupButton> CreateSavedTabGroupButton(
      const SavedTabGroup& group, views::Button::PressedCallback callback) override;

 private:
  void OnShowAllBookmarksButtonPrefChanged();

  BooleanPrefMember show_all_bookmarks_button_pref_;
};

#endif  // BROWSER_UI_VIEWS_BOOKMARKS_ZELKO_BOOKMARK_BAR_VIEW_H_
