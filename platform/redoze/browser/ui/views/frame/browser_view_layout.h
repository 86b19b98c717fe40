// Lays out a browser window from top to bottom: the tab strip region, the
// toolbar, the bookmark bar and the infobars, the line under the top bars,
// then the page area (the contents container) with the side panel beside
// it. Each step is a virtual operation taking the y where it starts and
// returning the y where the next starts, so that an embedder's layout can
// change one step and keep the rest.
//
// Lives on the UI thread; owned by the browser view it lays out.
#ifndef REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_LAYOUT_H_
#define REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_LAYOUT_H_

#include "ui/views/layout/layout_manager.h"

class BrowserView;
class SidePanel;

namespace views {
class View;
}

class BrowserViewLayout : public views::LayoutManager {
 public:
  explicit BrowserViewLayout(BrowserView* browser_view);
  BrowserViewLayout(const BrowserViewLayout&) = delete;
  BrowserViewLayout& operator=(const BrowserViewLayout&) = delete;
  ~BrowserViewLayout() override;

  // views::LayoutManager:
  void Layout(views::View* host) override;
  gfx::Size GetPreferredSize(const views::View* host) const override;
  gfx::Size GetMinimumSize(const views::View* host) const override;

  BrowserView* browser_view() const { return browser_view_; }
  const gfx::Rect& vertical_layout_rect() const { return vertical_layout_rect_; }
  void set_vertical_layout_rect(const gfx::Rect& rect) { vertical_layout_rect_ = rect; }

 protected:
  virtual int LayoutTabStripRegion(int top);
  virtual int LayoutToolbar(int top);
  virtual int LayoutBookmarkAndInfoBars(int top, int browser_view_y);
  virtual int LayoutInfoBar(int top);
  virtual void LayoutContentsContainerView(int top, int bottom);
  // The download shelf along the bottom when it shows; returns the y above
  // it.
  virtual int LayoutDownloadShelf(int bottom);
  // Places `side_panel` in `contents_bounds` and takes its room out of it.
  virtual void LayoutSidePanelView(SidePanel* side_panel, gfx::Rect& contents_bounds);
  int LayoutBookmarkBar(int top);

 private:
  BrowserView* const browser_view_;
  gfx::Rect vertical_layout_rect_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_FRAME_BROWSER_VIEW_LAYOUT_H_
