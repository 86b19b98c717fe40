// The bookmark bar: the saved tab groups (SavedTabGroupBar), a row of
// bookmark buttons, then, at its end, the all-bookmarks button after a
// separator. An empty bar shows the embedder's
// hint (CreateEmptyBarHint) in place of the buttons.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BAR_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BAR_VIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "ui/views/controls/button/label_button.h"
#include "ui/views/view.h"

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

  // views::View:
  void Layout() override;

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
  views::LabelButton* all_bookmarks_button_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BAR_VIEW_H_
