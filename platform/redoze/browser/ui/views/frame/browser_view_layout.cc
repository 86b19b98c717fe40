/*
 * Places the window's parts by passing a running top edge downwards: each step for a bar takes the
 * current y, positions its view and returns the y where the next one starts, unchanged if the bar
 * is hidden. The download shelf is measured up from the bottom, and the page area gets what
 * remains between the two edges, less the side panel's width. Layout has to set
 * vertical_layout_rect_ first, since the steps take their left edge and width from it. Visibility
 * rules for the tab strip, toolbar and bookmark bar are asked of the BrowserView, not decided
 * here.
 */
#include "redoze/browser/ui/views/frame/browser_view_layout.h"

#include <algorithm>

#include "redoze/browser/ui/views/bookmarks/bookmark_bar_view.h"
#include "redoze/browser/ui/views/download/download_shelf_view.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/infobars/infobar_container_view.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

BrowserViewLayout::BrowserViewLayout(BrowserView* browser_view) : browser_view_(browser_view) {}

BrowserViewLayout::~BrowserViewLayout() = default;

gfx::Size BrowserViewLayout::GetPreferredSize(const views::View* host) const {
  return gfx::Size(BrowserView::kDefaultWidth, BrowserView::kDefaultHeight);
}

gfx::Size BrowserViewLayout::GetMinimumSize(const views::View* host) const {
  // The tab strip's and toolbar's least, over a page of at least 100.
  return gfx::Size(500, TabStripRegionView::kHeight + ToolbarView::kHeight + 100);
}

void BrowserViewLayout::Layout(views::View* host) {
  vertical_layout_rect_ = host->GetLocalBounds();
  int top = 0;
  top = LayoutTabStripRegion(top);
  top = LayoutToolbar(top);
  // The top container holds the region and the toolbar.
  browser_view_->top_container()->SetBounds(0, 0, host->width(), top);
  top = LayoutBookmarkAndInfoBars(top, host->y());
  views::View* separator = browser_view_->contents_separator();
  const int separator_height = separator->GetPreferredSize().height();
  // With nothing above the page, as in full screen without infobars, top is 0 and the line is
  // hidden so the page reaches the window's edge. Otherwise, with top at 80 and a height of 1, the
  // line sits at 80 and the page starts at 81.
  separator->SetVisible(separator_height > 0 && top > 0);
  if (separator->GetVisible()) {
    separator->SetBounds(vertical_layout_rect_.x(), top, vertical_layout_rect_.width(),
                         separator_height);
    top += separator_height;
  }
  LayoutContentsContainerView(top, LayoutDownloadShelf(host->height()));
  // The find bar's host stays over the page area, drawing nothing.
  browser_view_->find_bar_host_view()->SetBoundsRect(browser_view_->contents_container()->bounds());
}

int BrowserViewLayout::LayoutTabStripRegion(int top) {
  TabStripRegionView* region = browser_view_->tab_strip_region_view();
  if (!browser_view_->ShouldShowTabStrip()) {
    region->SetVisible(false);
    // Emptied as well as hidden, so code reading the region's bounds finds no leftover strip.
    region->SetBounds(0, 0, 0, 0);
    return top;
  }
  region->SetVisible(true);
  region->SetBounds(vertical_layout_rect_.x(), top, vertical_layout_rect_.width(),
                    TabStripRegionView::kHeight);
  return top + TabStripRegionView::kHeight;
}

int BrowserViewLayout::LayoutToolbar(int top) {
  ToolbarView* toolbar = browser_view_->toolbar();
  const bool visible = browser_view_->IsToolbarVisible();
  toolbar->SetVisible(visible);
  if (!visible) {
    return top;
  }
  toolbar->SetBounds(vertical_layout_rect_.x(), top, vertical_layout_rect_.width(),
                     ToolbarView::kHeight);
  return top + ToolbarView::kHeight;
}

int BrowserViewLayout::LayoutBookmarkBar(int top) {
  BookmarkBarView* bar = browser_view_->bookmark_bar();
  if (!bar) {
    return top;
  }
  // Asked before the bar is shown, and the answer already excludes a zero height, so a visible bar
  // always moves top down.
  if (!browser_view_->IsBookmarkBarVisible()) {
    bar->SetVisible(false);
    return top;
  }
  bar->SetVisible(true);
  const int height = bar->GetPreferredSize().height();
  bar->SetBounds(vertical_layout_rect_.x(), top, vertical_layout_rect_.width(), height);
  return top + height;
}

int BrowserViewLayout::LayoutBookmarkAndInfoBars(int top, int browser_view_y) {
  top = LayoutBookmarkBar(top);
  return LayoutInfoBar(top);
}

// Reads the shelf's visibility without changing it. In an 800 high window a 40 high shelf is
// placed at y = 760, and 760 is returned as the page's lower edge.
int BrowserViewLayout::LayoutDownloadShelf(int bottom) {
  DownloadShelfView* shelf = browser_view_->download_shelf();
  if (!shelf || !shelf->GetVisible()) {
    return bottom;
  }
  const int height = shelf->GetPreferredSize().height();
  shelf->SetBounds(vertical_layout_rect_.x(), bottom - height, vertical_layout_rect_.width(), height);
  return bottom - height;
}

int BrowserViewLayout::LayoutInfoBar(int top) {
  InfoBarContainerView* infobars = browser_view_->infobar_container();
  const int height = infobars->GetPreferredSize().height();
  // Visibility follows the content alone: with no rows the height is 0, the container is hidden
  // and top is returned unchanged. Full screen does not hide infobars.
  infobars->SetVisible(height > 0);
  infobars->SetBounds(vertical_layout_rect_.x(), top, vertical_layout_rect_.width(), height);
  return top + height;
}

void BrowserViewLayout::LayoutContentsContainerView(int top, int bottom) {
  // In a very low window the bars can reach past the shelf's top edge; the height is then held at
  // 0 instead of going negative.
  gfx::Rect contents(vertical_layout_rect_.x(), top, vertical_layout_rect_.width(),
                     std::max(0, bottom - top));
  // Has to run before the page area is placed, because it cuts the panel's share out of contents,
  // which it takes by reference.
  LayoutSidePanelView(browser_view_->side_panel(), contents);
  browser_view_->contents_container()->SetBoundsRect(contents);
}

void BrowserViewLayout::LayoutSidePanelView(SidePanel* side_panel, gfx::Rect& contents_bounds) {
  if (!side_panel || !side_panel->GetVisible()) {
    return;
  }
  // At least a fifth of the width stays with the page. In a 1000 wide area a panel preferring 360
  // gets all of it, leaving 640; in a 400 wide area it is cut to 400 * 4 / 5 = 320, leaving 80.
  const int width = std::min(side_panel->GetPreferredSize().width(), contents_bounds.width() * 4 / 5);
  if (side_panel->IsRightAligned()) {
    side_panel->SetBounds(contents_bounds.right() - width, contents_bounds.y(), width,
                          contents_bounds.height());
  } else {
    side_panel->SetBounds(contents_bounds.x(), contents_bounds.y(), width, contents_bounds.height());
    // A left-hand panel also pushes the page's left edge over. set_x keeps the width, so the
    // subtraction below is needed for both sides: from 1000 with a 360 panel, the page spans 360
    // to 1000 here and 0 to 640 with the panel on the right.
    contents_bounds.set_x(contents_bounds.x() + width);
  }
  contents_bounds.set_width(contents_bounds.width() - width);
}
