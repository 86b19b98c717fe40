// Views that show pages. ContentsWebView shows one page (a tab's web
// contents) in the window's page area; headless there is no rendering
// engine, so it paints the page's place: the new tab page's look, or a
// blank document with the page's title and address. ContentsLayoutManager
// places the active page and its docked developer tools.
//
// Live on the UI thread; a view never owns its page.
#ifndef REDOZE_BROWSER_UI_VIEWS_FRAME_CONTENTS_WEB_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_FRAME_CONTENTS_WEB_VIEW_H_

#include <array>
#include <vector>

#include "content/public/browser/web_contents.h"

#include "ui/views/layout/layout_manager.h"
#include "ui/views/view.h"

namespace content {
class WebContents;
}

class ContentsWebView : public views::View, public content::WebContents::FocusHost {
  METADATA_HEADER(ContentsWebView, views::View)

 public:
  ContentsWebView();
  ~ContentsWebView() override;

  // Shows `contents` (null: nothing), and takes the keyboard focus when
  // they are given it (WebContents::Focus).
  void SetWebContents(content::WebContents* contents);
  content::WebContents* web_contents() const { return web_contents_; }
  content::WebContents* GetWebContents() const { return web_contents_; }
  // Corner radii of the page's surface (upper-left, upper-right,
  // lower-right, lower-left).
  void SetCornerRadii(const std::array<float, 4>& radii) { radii_ = radii; }
  const std::array<float, 4>& corner_radii() const { return radii_; }

  // The pointer's moves go to the page; leaving the view, it leaves the
  // page's links (the status bubble empties).
  void OnMouseMoved(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;

  // content::WebContents::FocusHost:
  void FocusWebContents() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  void OnFocus() override;

 private:
  void PaintPage(gfx::Canvas* canvas, const gfx::Rect& bounds);
  void PaintOutline(gfx::Canvas* canvas, const gfx::Rect& bounds,
                    const std::vector<content::WebContents::PageOutlineBlock>& outline);

  content::WebContents* web_contents_ = nullptr;
  // The contents this view is the focus host of; weak, as they may go
  // first.
  base::WeakPtr<content::WebContents> hosted_;
  std::array<float, 4> radii_ = {0, 0, 0, 0};
};

// How docked developer tools share a page's area: the page's rectangle
// within the area, the rest being the tools'.
struct DevToolsContentsResizingStrategy {
  gfx::Rect bounds;
  bool hide_inspected_contents = false;
  friend bool operator==(const DevToolsContentsResizingStrategy&,
                         const DevToolsContentsResizingStrategy&) = default;
};
// Splits `area` between the page and its docked tools: writes both.
void ApplyDevToolsContentsResizingStrategy(const DevToolsContentsResizingStrategy& strategy,
                                           const gfx::Size& area, gfx::Rect* devtools_bounds,
                                           gfx::Rect* contents_bounds);

class ContentsLayoutManager : public views::LayoutManager {
 public:
  ContentsLayoutManager(views::View* devtools_view, views::View* contents_view,
                        views::View* watermark_view = nullptr);
  ~ContentsLayoutManager() override;

  void SetDevToolsStrategy(const DevToolsContentsResizingStrategy& strategy) { strategy_ = strategy; }
  const DevToolsContentsResizingStrategy& devtools_strategy() const { return strategy_; }
  views::View* devtools_view() const { return devtools_view_; }
  views::View* contents_view() const { return contents_view_; }

  // views::LayoutManager:
  void Layout(views::View* host) override;
  gfx::Size GetPreferredSize(const views::View* host) const override { return {}; }

 private:
  views::View* const devtools_view_;
  views::View* const contents_view_;
  views::View* const watermark_view_;
  DevToolsContentsResizingStrategy strategy_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_FRAME_CONTENTS_WEB_VIEW_H_
