/*
 * Shows and runs a bubble for editing one bookmarked address. Show checks its conditions, closes
 * the window's earlier bubble and hands the new one to a child widget; from then on the buttons
 * act on the model directly, keyed by url_. Done goes through SaveName and Remove through
 * RemoveBookmark, and neither is told whether the bookmark was new.
 */
#include "redoze/browser/ui/views/bookmarks/bookmark_bubble_view.h"

#include <utility>

#include "base/functional/bind.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/textfield.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

// static
BookmarkBubbleView* BookmarkBubbleView::Show(views::View* anchor, bookmarks::BookmarkModel* model,
                                             const GURL& url, bool already_bookmarked) {
  views::Widget* window = anchor ? anchor->GetWidget() : nullptr;
  // The page must be in the model before the call, even when it was only just bookmarked:
  // `already_bookmarked` does no more than pick the title.
  if (!window || !model || !model->IsBookmarked(url)) {
    return nullptr;
  }
  if (BookmarkBubbleView* open = GetOpenBubble(window)) {
    open->GetWidget()->Close();
  }
  auto bubble = std::make_unique<BookmarkBubbleView>(anchor, model, url, already_bookmarked);
  // Taken before the move: the widget owns the bubble afterwards, and the returned pointer is good
  // only while the bubble lives.
  BookmarkBubbleView* raw = bubble.get();
  views::Widget* widget =
      window->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
  widget->Show();
  return raw;
}

// static
BookmarkBubbleView* BookmarkBubbleView::GetOpenBubble(views::Widget* window_widget) {
  return window_widget ? FindOpenDialog<BookmarkBubbleView>(window_widget) : nullptr;
}

BookmarkBubbleView::BookmarkBubbleView(views::View* anchor, bookmarks::BookmarkModel* model,
                                       const GURL& url, bool already_bookmarked)
    : BubbleDialogDelegateView(anchor, Arrow::kTopRight), model_(model), url_(url) {
  SetTitle(already_bookmarked ? u"Edit bookmark" : u"Bookmark added");
  SetButtons(kOk);
  SetButtonLabel(kOk, u"Done");
  set_fixed_width(kWidth);
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets::VH(8, 12), 6));
  AddChildView(std::make_unique<views::Label>(u"Name"));
  name_field_ = AddChildView(std::make_unique<views::Textfield>());
  name_field_->SetText(model_->GetTitle(url_).value_or(std::u16string()));
  // Unretained holds because the button is a child of this view and goes with it.
  remove_button_ = AddChildView(std::make_unique<views::MdTextButton>(
      base::BindRepeating(&BookmarkBubbleView::RemoveBookmark, base::Unretained(this)),
      u"Remove"));
  // Done keeps the name typed; closing the bubble any other way keeps the
  // bookmark as it was.
  SetAcceptCallback(
      base::BindOnce(&BookmarkBubbleView::SaveName, weak_factory_.GetWeakPtr()));
}

BookmarkBubbleView::~BookmarkBubbleView() = default;

void BookmarkBubbleView::SaveName() {
  // An emptied field is ignored, so accepting it leaves the old title in place.
  if (!name_field_->GetText().empty()) {
    model_->SetTitle(url_, name_field_->GetText());
  }
}

void BookmarkBubbleView::RemoveBookmark() {
  model_->Remove(url_);
  if (views::Widget* widget = GetWidget()) {
    widget->Close();
  }
}

BEGIN_METADATA(BookmarkBubbleView, "redoze/browser/ui/views/bookmarks/bookmark_bubble_view")
