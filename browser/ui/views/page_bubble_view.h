// A bubble that shows one internal page and nothing else (no title, no
// buttons): the web contents of a panel page, at the size the panel asks
// for, hanging from its anchor at the top right. The shields and wallet
// panels show their pages in it.
//
// Owned by its widget; UI thread.
#ifndef BROWSER_UI_VIEWS_PAGE_BUBBLE_VIEW_H_
#define BROWSER_UI_VIEWS_PAGE_BUBBLE_VIEW_H_

#include "ui/gfx/geometry/rect.h"
#include "ui/views/window/dialog_delegate.h"

namespace content {
class WebContents;
}

class ContentsWebView;

class PageBubbleView : public views::BubbleDialogDelegateView {
  METADATA_HEADER(PageBubbleView, views::BubbleDialogDelegateView)

 public:
  PageBubbleView(views::View* anchor, content::WebContents* contents, const gfx::Size& size);
  ~PageBubbleView() override;

  // The view that shows the page.
  ContentsWebView* web_view() const { return web_view_; }

 private:
  ContentsWebView* web_view_ = nullptr;
};

#endif  // BROWSER_UI_VIEWS_PAGE_BUBBLE_VIEW_H_
