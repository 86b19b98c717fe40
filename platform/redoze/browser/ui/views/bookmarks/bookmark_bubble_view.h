// The bubble a bookmarked page shows under the toolbar's bookmark control:
// "Bookmark added" for a page just bookmarked, "Edit bookmark" for one that
// already was. Its name field renames the page's bookmarks when the bubble
// is accepted (Done); Remove takes them out and closes the bubble. Closing
// it otherwise keeps the bookmark as it is.
//
// Lives on the UI thread; owned by its widget, a child of the window.
#ifndef REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BUBBLE_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BUBBLE_VIEW_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "ui/views/window/dialog_delegate.h"
#include "url/gurl.h"

namespace bookmarks {
class BookmarkModel;
}

namespace views {
class MdTextButton;
class Textfield;
}

class BookmarkBubbleView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(BookmarkBubbleView, views::BubbleDialogDelegateView)

 public:
  static constexpr int kWidth = 320;

  // Opens the bubble for `url` under `anchor`, closing one already open in
  // the window; null when the anchor is in no widget or the page is not
  // bookmarked.
  static BookmarkBubbleView* Show(views::View* anchor, bookmarks::BookmarkModel* model,
                                  const GURL& url, bool already_bookmarked);
  static BookmarkBubbleView* GetOpenBubble(views::Widget* window_widget);

  BookmarkBubbleView(views::View* anchor, bookmarks::BookmarkModel* model, const GURL& url,
                     bool already_bookmarked);
  ~BookmarkBubbleView() override;

  const GURL& url() const { return url_; }
  views::Textfield* name_field() const { return name_field_; }
  views::MdTextButton* remove_button() const { return remove_button_; }

 private:
  void SaveName();
  void RemoveBookmark();

  // The model outlives the window's views (the profile keeps it).
  bookmarks::BookmarkModel* const model_;
  const GURL url_;
  views::Textfield* name_field_ = nullptr;
  views::MdTextButton* remove_button_ = nullptr;
  base::WeakPtrFactory<BookmarkBubbleView> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BUBBLE_VIEW_H_
