/*
 * Hosts a page whose contents belong to this view, while a child web view only displays them.
 * Loading starts in the constructor, and the end of the load makes the view visible. Each change
 * of visibility or widget then passes through UpdatePageVisibility().
 */
#include "redoze/browser/ui/views/side_panel/read_later_side_panel_web_view.h"

#include <utility>

#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "url/gurl.h"

ReadLaterSidePanelWebView::ReadLaterSidePanelWebView(Browser* browser,
                                                     base::RepeatingClosure close_callback)
    : close_callback_(std::move(close_callback)) {
  // Shown once the page has loaded.
  SetVisible(false);
  contents_ = content::WebContents::Create(content::WebContents::CreateParams(browser->profile()));
  contents_->WasHidden();
  // Observed before the load starts, so its completion cannot be missed; without that notice the
  // view would stay hidden.
  Observe(contents_.get());
  web_view_ = AddChildView(std::make_unique<ContentsWebView>());
  web_view_->SetWebContents(contents_.get());
  contents_->GetController().LoadURL(GURL(kPageURL));
}

ReadLaterSidePanelWebView::~ReadLaterSidePanelWebView() {
  // The child view outlives `contents_`, which goes with the members before the base class
  // destroys its children, so both links are cut first.
  Observe(nullptr);
  web_view_->SetWebContents(nullptr);
}

void ReadLaterSidePanelWebView::Close() {
  if (close_callback_) {
    close_callback_.Run();
  }
}

void ReadLaterSidePanelWebView::Layout() {
  web_view_->SetBoundsRect(GetLocalBounds());
}

void ReadLaterSidePanelWebView::VisibilityChanged(views::View* starting_view, bool is_visible) {
  UpdatePageVisibility();
}

void ReadLaterSidePanelWebView::AddedToWidget() {
  UpdatePageVisibility();
}

void ReadLaterSidePanelWebView::RemovedFromWidget() {
  if (contents_) {
    contents_->WasHidden();
  }
}

void ReadLaterSidePanelWebView::DocumentOnLoadCompletedInPrimaryMainFrame() {
  // This also leads to VisibilityChanged(), which tells the page it is shown if the view is drawn.
  SetVisible(true);
}

void ReadLaterSidePanelWebView::UpdatePageVisibility() {
  if (!contents_) {
    return;
  }
  if (GetWidget() && IsDrawn()) {
    contents_->WasShown();
  } else {
    contents_->WasHidden();
  }
}

BEGIN_METADATA(ReadLaterSidePanelWebView,
               "redoze/browser/ui/views/side_panel/read_later_side_panel_web_view")
