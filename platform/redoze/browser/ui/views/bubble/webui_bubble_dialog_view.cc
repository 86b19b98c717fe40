/*
 * Hosts a page's web contents in a single child view that fills a vertical box layout. Both
 * constructors go through the same setup, but only the one given a wrapper registers as host and
 * so receives show and close requests. Wrapper and host know each other by weak pointers, so
 * either may go first.
 */
#include "redoze/browser/ui/views/bubble/webui_bubble_dialog_view.h"

#include <memory>

#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

WebUIBubbleDialogView::WebUIBubbleDialogView(views::View* anchor,
                                             base::WeakPtr<WebUIContentsWrapper> contents_wrapper,
                                             const std::optional<gfx::Rect>& anchor_rect,
                                             Arrow arrow)
    : BubbleDialogDelegateView(anchor, arrow),
      contents_wrapper_(std::move(contents_wrapper)),
      anchor_rect_(anchor_rect) {
  // The member is tested, not the parameter, which has been moved from. A wrapper already gone
  // gives an empty view of zero size.
  AddWebView(contents_wrapper_ ? contents_wrapper_->web_contents() : nullptr,
             contents_wrapper_ ? contents_wrapper_->preferred_size() : gfx::Size());
  if (contents_wrapper_) {
    contents_wrapper_->SetHost(weak_factory_.GetWeakPtr());
  }
}

WebUIBubbleDialogView::WebUIBubbleDialogView(views::View* anchor, content::WebContents* contents,
                                             const gfx::Size& size, Arrow arrow)
    : BubbleDialogDelegateView(anchor, arrow) {
  AddWebView(contents, size);
}

WebUIBubbleDialogView::~WebUIBubbleDialogView() = default;

void WebUIBubbleDialogView::AddWebView(content::WebContents* contents, const gfx::Size& size) {
  SetButtons(0);
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  web_view_ = AddChildView(std::make_unique<ContentsWebView>());
  web_view_->SetPreferredSize(size);
  web_view_->SetWebContents(contents);
}

void WebUIBubbleDialogView::ShowUI() {
  // A request can arrive while the view is in no widget, and is then dropped.
  if (views::Widget* widget = GetWidget()) {
    widget->Show();
  }
}

void WebUIBubbleDialogView::CloseUI() {
  // A page may ask to close more than once; a widget already closed is left alone.
  if (views::Widget* widget = GetWidget(); widget && !widget->IsClosed()) {
    widget->Close();
  }
}

BEGIN_METADATA(WebUIBubbleDialogView, "redoze/browser/ui/views/bubble/webui_bubble_dialog_view")
