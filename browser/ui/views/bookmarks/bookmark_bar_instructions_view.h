// What an empty bookmark bar shows: a line of instructions and a link that
// opens the import settings. Children laid out left to right, a space's
// width apart, later ones shrinking first when the bar is narrow.
//
// Lives on the UI thread; a child of the bookmark bar.
#ifndef BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BAR_INSTRUCTIONS_VIEW_H_
#define BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BAR_INSTRUCTIONS_VIEW_H_

#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/view.h"

class Browser;

class BookmarkBarInstructionsView : public views::View {
  METADATA_HEADER(BookmarkBarInstructionsView, views::View)

 public:
  static constexpr int kViewId = 100001;

  explicit BookmarkBarInstructionsView(Browser* browser);
  ~BookmarkBarInstructionsView() override;

  views::Label* instructions() const { return instructions_; }
  views::LabelButton* import_link() const { return import_link_; }
  Browser* browser() const { return browser_; }
  // The width of one space, measured once.
  static int GetSpaceWidth();

  // views::View:
  void Layout() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnThemeChanged() override;

 private:
  views::Label* instructions_;
  views::LabelButton* import_link_;
  Browser* const browser_;
};

#endif  // BROWSER_UI_VIEWS_BOOKMARKS_BOOKMARK_BAR_INSTRUCTIONS_VIEW_H_
