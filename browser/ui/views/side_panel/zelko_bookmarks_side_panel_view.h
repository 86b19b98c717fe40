// The bookmarks panel: the profile's bookmarks under the panel's header,
// the top-level ones first and then each folder, folded until clicked.
// A click on a bookmark opens it in the window's active tab, a middle
// click (or a click with Control or Command) in a new background tab; it
// follows the model as bookmarks are added.
//
// Lives on the UI thread; owned by the side panel's view tree.
#ifndef BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_BOOKMARKS_SIDE_PANEL_VIEW_H_
#define BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_BOOKMARKS_SIDE_PANEL_VIEW_H_

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/scoped_observation.h"
#include "browser/ui/views/side_panel/zelko_read_later_side_panel_view.h"
#include "components/bookmarks/browser/bookmark_model.h"

class Browser;

class ZelkoBookmarksSidePanelView : public ZelkoSidePanelViewBase,
                                    public bookmarks::BookmarkModelObserver {
  METADATA_HEADER(ZelkoBookmarksSidePanelView, ZelkoSidePanelViewBase)

 public:
  static constexpr int kRowHeight = 36;

  // One line of the list: a folder, or a bookmark (in a folder or not).
  struct Row {
    bool is_folder = false;
    bool expanded = false;
    std::u16string folder;
    bookmarks::UrlAndTitle bookmark;
  };

  ZelkoBookmarksSidePanelView(Browser* browser, base::RepeatingClosure close_callback);
  ~ZelkoBookmarksSidePanelView() override;

  // The lines as shown now, top to bottom.
  const std::vector<Row>& rows() const { return rows_; }
  views::View* list_view() const { return list_view_; }
  views::View* close_button() const { return panel_close_button(); }
  // What a click on line `index` does (`flags` of the mouse event).
  void ActivateRow(size_t index, int flags);

  // bookmarks::BookmarkModelObserver:
  void BookmarkModelChanged() override;

 protected:
  void Layout() override;

 private:
  void RebuildRows();
  void OpenBookmark(const GURL& url, int flags);

  Browser* const browser_;
  bookmarks::BookmarkModel* const model_;
  std::set<std::u16string> expanded_folders_;
  std::vector<Row> rows_;
  views::View* list_view_ = nullptr;
  base::ScopedObservation<bookmarks::BookmarkModel, bookmarks::BookmarkModelObserver>
      model_observation_{this};
};

#endif  // BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_BOOKMARKS_SIDE_PANEL_VIEW_H_
