/*
 * Builds a bubble whose only child is a web view of the requested size showing the given web
 * contents; all of it happens in the constructor.
 */
#include "browser/ui/views/page_bubble_view.h"

#include <memory>

#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "ui/views/layout/box_layout.h"

PageBubbleView::PageBubbleView(views::View* anchor, content::WebContents* contents,
                               const gfx::Size& size)
    : BubbleDialogDelegateView(anchor, Arrow::kTopRight) {
  SetButtons(0);
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  // The child list owns the view; web_view_ only borrows it.
  web_view_ = AddChildView(std::make_unique<ContentsWebView>());
  web_view_->SetPreferredSize(size);
  web_view_->SetWebContents(contents);
}

PageBubbleView::~PageBubbleView() = default;

BEGIN_METADATA(PageBubbleView, "browser/ui/views/page_bubble_view")
