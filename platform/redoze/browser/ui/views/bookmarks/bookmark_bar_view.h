// The bookmark bar: the saved tab groups (SavedTabGroupBar), a row of
// bookmark buttons, then, at its end, the all-bookmarks button after a
// separator. An empty bar shows the embedder's
// hint (CreateEmptyBarHint) in place of the buttons. A right click on the
// bar or a bookmark opens the bookmark context menu.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BAR_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BAR_VIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "ui/views/controls/button/label_button.h"
#include "ui/views/view.h"

class BookmarkContextMenu;
class Browser;
class BrowserView;
class SavedTabGroupBar;
class SavedTabGroupButton;
struct SavedTabGroup;

class BookmarkBarView : public views::View {
  METADATA_HEADER(BookmarkBarView, views::View)

 public:
  static constexpr int kHeight = 32;
  static constexpr int kEmptyBarHintId = 100001;

  BookmarkBarView(Browser* browser, BrowserView* browser_view);
  ~BookmarkBarView() override;

  Browser* browser() const { return browser_; }
  // The bar's bookmarks (title, address); headless the bar keeps its own.
  void SetBookmarks(std::vector<std::pair<std::u16string, std::string>> bookmarks);
  bool has_bookmarks() const { return !bookmark_buttons_.empty(); }
  views::LabelButton* all_bookmarks_button() const { return all_bookmarks_button_; }
  views::View* bookmarks_separator() const { return bookmarks_separator_; }
  SavedTabGroupBar* saved_tab_group_bar() const { return saved_tab_group_bar_; }
  const std::vector<views::LabelButton*>& bookmark_buttons() const { return bookmark_buttons_; }

  // Updates which trailing buttons show; true when any visibility changed.
  virtual bool UpdateButtonsVisibility();

  // The bookmark context menu at `screen_point` (a right click on the bar
  // or on one of its bookmarks); the embedder's menu where it makes one.
  void ShowContextMenu(const gfx::Point& screen_point);
  // The menu of the last right click; null before the first.
  BookmarkContextMenu* context_menu() const { return context_menu_.get(); }

  // views::View:
  void Layout() override;
  bool OnMousePressed(const ui::MouseEvent& event) override;

 protected:
  // The hint an empty bar shows; null: none.
  virtual std::unique_ptr<views::View> CreateEmptyBarHint() { return nullptr; }
  // The button of a saved tab group; the platform's own by default.
  virtual std::unique_ptr<SavedTabGroupButton> CreateSavedTabGroupButton(
      const SavedTabGroup& group, views::Button::PressedCallback callback);
  gfx::Size CalculatePreferredSize() const override;

 private:
  Browser* const browser_;
  SavedTabGroupBar* saved_tab_group_bar_;
  std::vector<views::LabelButton*> bookmark_buttons_;
  views::View* bookmarks_separator_;
  std::unique_ptr<BookmarkContextMenu> context_menu_;
  views::LabelButton* all_bookmarks_button_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BAR_VIEW_H_
