// The reading-list side panel's page, "redoze://read-later.top-redoze/",
// in a web view of its own: the view owns the page's contents, made for
// the window's profile and loaded at once. The view stays hidden until the
// page has loaded, so that whoever waits for the panel's content to be
// visible waits for the page; the page is told it is shown exactly while
// the view is drawn.
//
// Lives on the UI thread; owned by the panel's view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_READ_LATER_SIDE_PANEL_WEB_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_READ_LATER_SIDE_PANEL_WEB_VIEW_H_

#include <memory>

#include "base/functional/callback.h"
#include "content/public/browser/web_contents_observer.h"
#include "ui/views/view.h"

class Browser;
class ContentsWebView;

namespace content {
class WebContents;
}

class ReadLaterSidePanelWebView : public views::View, public content::WebContentsObserver {
  METADATA_HEADER(ReadLaterSidePanelWebView, views::View)

 public:
  static constexpr char kPageURL[] = "redoze://read-later.top-redoze/";

  // `close_callback` closes the panel (may be null).
  ReadLaterSidePanelWebView(Browser* browser, base::RepeatingClosure close_callback);
  ~ReadLaterSidePanelWebView() override;

  content::WebContents* page() const { return contents_.get(); }
  ContentsWebView* contents_web_view() const { return web_view_; }
  void Close();

  // views::View:
  void Layout() override;
  void VisibilityChanged(views::View* starting_view, bool is_visible) override;
  void AddedToWidget() override;
  void RemovedFromWidget() override;

  // content::WebContentsObserver:
  void DocumentOnLoadCompletedInPrimaryMainFrame() override;

 private:
  // Tells the page whether it is on screen.
  void UpdatePageVisibility();

  std::unique_ptr<content::WebContents> contents_;
  ContentsWebView* web_view_ = nullptr;
  base::RepeatingClosure close_callback_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_SIDE_PANEL_READ_LATER_SIDE_PANEL_WEB_VIEW_H_
