// A bubble that shows one internal page and nothing else (no title, no
// buttons): the page's web contents at the size it asks for, hanging from
// its anchor. Made over a WebUIContentsWrapper, it is the page's host: the
// page's show and close requests reach it, and its file chooser ends with
// nothing picked unless a subclass runs one. Made over bare web contents
// (a panel page without a wrapper) it only shows them.
//
// Owned by its widget; UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_BUBBLE_WEBUI_BUBBLE_DIALOG_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_BUBBLE_WEBUI_BUBBLE_DIALOG_VIEW_H_

#include <optional>

#include "base/memory/weak_ptr.h"
#include "redoze/browser/ui/webui/top_redoze/webui_contents_wrapper.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/window/dialog_delegate.h"

namespace content {
class WebContents;
}

class ContentsWebView;

class WebUIBubbleDialogView : public views::BubbleDialogDelegateView,
                              public WebUIContentsWrapper::Host {
  METADATA_HEADER(WebUIBubbleDialogView, views::BubbleDialogDelegateView)

 public:
  WebUIBubbleDialogView(views::View* anchor, base::WeakPtr<WebUIContentsWrapper> contents_wrapper,
                        const std::optional<gfx::Rect>& anchor_rect = std::nullopt,
                        Arrow arrow = Arrow::kTopRight);
  WebUIBubbleDialogView(views::View* anchor, content::WebContents* contents,
                        const gfx::Size& size, Arrow arrow = Arrow::kTopRight);
  ~WebUIBubbleDialogView() override;

  // The view that shows the page.
  ContentsWebView* web_view() const { return web_view_; }
  WebUIContentsWrapper* contents_wrapper() const { return contents_wrapper_.get(); }
  const std::optional<gfx::Rect>& anchor_rect() const { return anchor_rect_; }
  base::WeakPtr<WebUIBubbleDialogView> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // WebUIContentsWrapper::Host:
  void ShowUI() override;
  void CloseUI() override;

 private:
  void AddWebView(content::WebContents* contents, const gfx::Size& size);

  base::WeakPtr<WebUIContentsWrapper> contents_wrapper_;
  const std::optional<gfx::Rect> anchor_rect_;
  ContentsWebView* web_view_ = nullptr;
  base::WeakPtrFactory<WebUIBubbleDialogView> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_BUBBLE_WEBUI_BUBBLE_DIALOG_VIEW_H_
