/*
 * Draws the bar as one row laid out by hand. Layout works inward from both ends: the trailing
 * button and separator take their space first, then the saved groups and the bookmark buttons fill
 * from the left up to that limit. SetBookmarks replaces the buttons, settles through
 * UpdateButtonsVisibility what the trailing end shows, and asks for a new layout. A right press on
 * a bookmark is declined by its button so that it reaches the bar, which opens the context menu.
 */
#include "redoze/browser/ui/views/bookmarks/bookmark_bar_view.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_context_menu.h"
#include "redoze/browser/ui/views/bookmarks/saved_tab_groups/saved_tab_group_bar.h"
#include "redoze/browser/ui/views/bookmarks/saved_tab_groups/saved_tab_group_button.h"
#include "ui/views/controls/label.h"

namespace {

// A bookmark: a small coloured dot and its title.
class BookmarkButton : public views::LabelButton {
 public:
  BookmarkButton(const std::u16string& title, SkColor dot)
      : views::LabelButton(PressedCallback(), title), dot_(dot) {
    label()->SetFontList(gfx::FontList().DeriveWithSizeDelta(-1));
    label()->SetEnabledColorId(kColorBookmarkBarForeground);
  }

  // A right click is the bar's: its context menu, for this bookmark.
  bool OnMousePressed(const ui::MouseEvent& event) override {
    if ((event.flags() & ui::EF_RIGHT_MOUSE_BUTTON)) {
      return false;
    }
    return views::LabelButton::OnMousePressed(event);
  }

  void Layout() override {
    const gfx::Size label_size = label()->GetPreferredSize();
    // The label starts past the dot, which spans x 5 to 15, and leaves 4 at the right. A 100-wide
    // label gives a 128-wide button and 104 for the text; a 200-wide one is capped at 160 and gets
    // 136.
    label()->SetBounds(20, (height() - label_size.height()) / 2, std::max(0, width() - 24),
                       label_size.height());
  }

 protected:
  void OnPaint(gfx::Canvas* canvas) override {
    if (GetState() == ButtonState::kHovered) {
      canvas->FillRoundRect(GetLocalBounds(), 6, GetColor(kColorTabBackgroundInactiveHover));
    }
    canvas->FillCircle({10, height() / 2}, 5, dot_);
  }
  gfx::Size CalculatePreferredSize() const override {
    return gfx::Size(std::min(label()->GetPreferredSize().width() + 28, 160), 26);
  }

 private:
  SkColor dot_;
};

}  // namespace

BookmarkBarView::BookmarkBarView(Browser* browser, BrowserView* browser_view) : browser_(browser) {
  SetBackground(views::CreateThemedSolidBackground(kColorBookmarkBarBackground));
  // The bar is this view's child: the factory never outlives this view.
  saved_tab_group_bar_ = AddChildView(std::make_unique<SavedTabGroupBar>(
      browser, base::BindRepeating(&BookmarkBarView::CreateSavedTabGroupButton,
                                   base::Unretained(this))));
  bookmarks_separator_ = AddChildView(std::make_unique<views::View>());
  bookmarks_separator_->SetBackground(views::CreateThemedSolidBackground(kColorBookmarkBarSeparator));
  all_bookmarks_button_ = AddChildView(std::make_unique<BookmarkButton>(u"All Bookmarks", 0xFF8F9BB3));
  // Both trailing views start hidden, matching a bar with no bookmarks, until SetBookmarks brings
  // some.
  all_bookmarks_button_->SetVisible(false);
  bookmarks_separator_->SetVisible(false);
}

BookmarkBarView::~BookmarkBarView() = default;

bool BookmarkBarView::OnMousePressed(const ui::MouseEvent& event) {
  if (!(event.flags() & ui::EF_RIGHT_MOUSE_BUTTON)) {
    return false;
  }
  ShowContextMenu(ConvertPointToScreen(this, event.location()));
  return true;
}

void BookmarkBarView::ShowContextMenu(const gfx::Point& screen_point) {
  Profile* profile = browser_->profile();
  views::Widget* parent = GetWidget();
  using Location = BookmarkContextMenu::Location;
  std::unique_ptr<BookmarkContextMenu> menu;
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    menu = embedder->CreateBookmarkContextMenu(parent, browser_, profile, Location::kBookmarkBar);
  }
  // Reached without an embedder and also when the embedder declines by returning null.
  if (!menu) {
    menu = std::make_unique<BookmarkContextMenu>(parent, browser_, profile, Location::kBookmarkBar);
  }
  // The previous menu (closed by now, or closed here) goes.
  context_menu_ = std::move(menu);
  // Runs only once context_menu_ owns the menu, so the menu outlives this call.
  context_menu_->RunMenuAt(screen_point);
}

std::unique_ptr<SavedTabGroupButton> BookmarkBarView::CreateSavedTabGroupButton(
    const SavedTabGroup& group, views::Button::PressedCallback callback) {
  return std::make_unique<SavedTabGroupButton>(group, std::move(callback));
}

void BookmarkBarView::SetBookmarks(std::vector<std::pair<std::u16string, std::string>> bookmarks) {
  for (views::LabelButton* button : bookmark_buttons_) {
    // The returned owner is dropped, which deletes the button; the list is cleared right after,
    // before has_bookmarks or Layout can read the stale pointers.
    RemoveChildViewT(button);
  }
  bookmark_buttons_.clear();
  static constexpr SkColor kDots[] = {0xFFFB542B, 0xFF1A73E8, 0xFF34A853, 0xFFA142F4, 0xFFF9AB00};
  for (size_t i = 0; i < bookmarks.size(); ++i) {
    // Indices from 0 put the buttons ahead of the other children, in list order. The dot colours
    // repeat after five: the sixth bookmark has the first one's.
    bookmark_buttons_.push_back(
        AddChildViewAt(std::make_unique<BookmarkButton>(bookmarks[i].first, kDots[i % 5]), i));
  }
  UpdateButtonsVisibility();
  InvalidateLayout();
}

bool BookmarkBarView::UpdateButtonsVisibility() {
  // The all-bookmarks button shows once there are bookmarks to list.
  const bool show = has_bookmarks();
  // Compared before the change: going from no bookmarks to three returns true, from three to five
  // false.
  const bool changed = all_bookmarks_button_->GetVisible() != show;
  all_bookmarks_button_->SetVisible(show);
  bookmarks_separator_->SetVisible(show);
  return changed;
}

gfx::Size BookmarkBarView::CalculatePreferredSize() const {
  return gfx::Size(400, kHeight);
}

void BookmarkBarView::Layout() {
  const int button_height = 26;
  const int y = (height() - button_height) / 2;
  // `trailing` is the right limit for what follows. With a width of 800 and a 100-wide button, the
  // button goes at 692, the separator at 684, and the limit ends at 676.
  int trailing = width() - 8;
  if (all_bookmarks_button_->GetVisible()) {
    const int w = all_bookmarks_button_->GetPreferredSize().width();
    trailing -= w;
    all_bookmarks_button_->SetBounds(trailing, y, w, button_height);
    trailing -= 8;
    bookmarks_separator_->SetBounds(trailing, y + 5, 1, button_height - 10);
    trailing -= 8;
  }
  int x = 8;
  // Saved tab groups lead the bar.
  const int groups_width = std::max(0, std::min(saved_tab_group_bar_->GetPreferredSize().width(),
                                                trailing - x));
  saved_tab_group_bar_->SetBounds(x, y, groups_width, button_height);
  if (groups_width > 0) {
    x += groups_width + 8;
  }
  for (views::LabelButton* button : bookmark_buttons_) {
    const int w = button->GetPreferredSize().width();
    // A button that does not fit is hidden without moving x, so a narrower one after it may still
    // show: at x 600 with the limit at 676, a width of 100 is skipped and one of 60 is placed.
    const bool fits = x + w <= trailing;
    button->SetVisible(fits);
    if (fits) {
      button->SetBounds(x, y, w, button_height);
      x += w + 2;
    }
  }
  // The empty bar's hint, where the bookmarks would be.
  views::View* hint = nullptr;
  // The hint is found again by its id, so the view from CreateEmptyBarHint must carry
  // kEmptyBarHintId; otherwise each layout of an empty bar with room for it would add another.
  for (views::View* child : children()) {
    if (child->GetID() == kEmptyBarHintId) {
      hint = child;
    }
  }
  if (trailing - x > 0 && !has_bookmarks()) {
    if (!hint) {
      std::unique_ptr<views::View> made = CreateEmptyBarHint();
      hint = made ? AddChildView(std::move(made)) : nullptr;
    }
    if (hint) {
      hint->SetVisible(true);
      const int w = std::max(0, std::min(hint->GetPreferredSize().width(), trailing - x - 6));
      hint->SetBounds(x + 6, y, w, button_height);
    }
  } else if (hint) {
    hint->SetVisible(false);
  }
}

BEGIN_METADATA(BookmarkBarView, "redoze/browser/ui/views/bookmarks/bookmark_bar_view")
