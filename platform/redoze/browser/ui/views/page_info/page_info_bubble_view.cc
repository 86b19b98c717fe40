/*
 * Opens a page-info dialog tied to one window and one tab. ShowBubble checks the anchor's window
 * and the tab's URL, closes a bubble already open there, and gives the new one to a widget the
 * window owns. The constructor creates the delegate before the factory that points to it, then
 * takes its content from the factory.
 */
#include "redoze/browser/ui/views/page_info/page_info_bubble_view.h"

#include "content/public/browser/web_contents.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

// static
PageInfoBubbleView* PageInfoBubbleView::ShowBubble(views::View* anchor,
                                                   content::WebContents* web_contents) {
  views::Widget* window = anchor ? anchor->GetWidget() : nullptr;
  if (!window || !web_contents) {
    return nullptr;
  }
  const GURL url = web_contents->GetVisibleURL();
  if (!url.is_valid()) {
    return nullptr;
  }
  // This comes after the checks, so a call that returns null leaves an open bubble as it was.
  if (PageInfoBubbleView* open = GetOpenBubble(window)) {
    open->GetWidget()->Close();
  }
  auto bubble = std::make_unique<PageInfoBubbleView>(anchor, web_contents, url);
  // Taken before the move; the caller's pointer does not own the bubble.
  PageInfoBubbleView* raw = bubble.get();
  views::Widget* widget =
      window->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
  widget->Show();
  return raw;
}

// static
PageInfoBubbleView* PageInfoBubbleView::GetOpenBubble(views::Widget* window_widget) {
  return window_widget ? FindOpenDialog<PageInfoBubbleView>(window_widget) : nullptr;
}

PageInfoBubbleView::PageInfoBubbleView(views::View* anchor, content::WebContents* web_contents,
                                       const GURL& url)
    : BubbleDialogDelegateView(anchor, Arrow::kTopLeft),
      content::WebContentsObserver(web_contents),
      ui_delegate_(std::make_unique<PageInfoUiDelegate>(web_contents)),
      factory_(std::make_unique<PageInfoViewFactory>(url, ui_delegate_.get())) {
  SetButtons(0);
  set_fixed_width(kWidth);
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  security_page_ = AddChildView(factory_->CreateSecurityPageView());
}

PageInfoBubbleView::~PageInfoBubbleView() = default;

void PageInfoBubbleView::WebContentsDestroyed() {
  // Observing ends first, since the bubble may outlast the Close call.
  Observe(nullptr);
  if (views::Widget* widget = GetWidget()) {
    widget->Close();
  }
}

BEGIN_METADATA(PageInfoBubbleView, "redoze/browser/ui/views/page_info/page_info_bubble_view")
