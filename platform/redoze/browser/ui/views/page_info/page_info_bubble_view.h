// The page-info bubble: opened from the location bar's security icon, it
// hangs below the icon and shows the security page of the active tab's
// page (its site, how it was reached, and the embedder's rows). One per
// window at a time; it goes with its window, or when its tab goes.
//
// Lives on the UI thread; the window's widget owns the bubble's widget.
#ifndef REDOZE_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_BUBBLE_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_BUBBLE_VIEW_H_

#include <memory>

#include "content/public/browser/web_contents_observer.h"
#include "redoze/browser/ui/views/page_info/page_info_view_factory.h"
#include "ui/views/window/dialog_delegate.h"

namespace content {
class WebContents;
}

class PageInfoBubbleView : public views::BubbleDialogDelegateView,
                           public content::WebContentsObserver {
  METADATA_HEADER(PageInfoBubbleView, views::BubbleDialogDelegateView)

 public:
  static constexpr int kWidth = 320;

  // Opens the bubble for `web_contents` below `anchor`, closing one open in
  // that window first. Null when the anchor is in no widget or the tab has
  // no page.
  static PageInfoBubbleView* ShowBubble(views::View* anchor, content::WebContents* web_contents);
  // The bubble open in the window of `window_widget`, or null.
  static PageInfoBubbleView* GetOpenBubble(views::Widget* window_widget);

  PageInfoBubbleView(views::View* anchor, content::WebContents* web_contents, const GURL& url);
  ~PageInfoBubbleView() override;

  content::WebContents* page() const { return ui_delegate_->web_contents(); }
  const GURL& url() const { return factory_->site_url(); }
  views::View* security_page() const { return security_page_; }

  // content::WebContentsObserver: the tab went, so does the bubble (its
  // rows act on the tab).
  void WebContentsDestroyed() override;

 private:
  std::unique_ptr<PageInfoUiDelegate> ui_delegate_;
  std::unique_ptr<PageInfoViewFactory> factory_;
  views::View* security_page_ = nullptr;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_BUBBLE_VIEW_H_
