/*
 * Wraps the platform's layout pass: some of its steps are overridden, and the vertical strip's
 * host is placed after it. Layout() runs the base pass first. Steps for the parts beside the strip
 * go through WithStripInset(), which narrows the base class's vertical layout rectangle for one
 * step and then puts it back. LayoutSidePanelView() divides the area it is given between sidebar
 * and page. Layout() finally reads the positions the pass produced to find the strip's top. The
 * strip host, sidebar, separator and background are unowned pointers set from outside, and any of
 * them may be null.
 */
#include "browser/ui/views/frame/zelko_browser_view_layout.h"

#include <algorithm>
#include <limits>

#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/views/frame/window_prefs.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/sidebar/sidebar_container_view.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_bar_view.h"
#include "redoze/browser/ui/views/infobars/infobar_container_view.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/widget/widget.h"

namespace {

// A sidebar preferring this width asks for the whole area. It is compared before the 80% cap is
// applied, so such a sidebar is not cut down.
constexpr int kUnbounded = std::numeric_limits<int>::max();

}  // namespace

ZelkoBrowserViewLayout::ZelkoBrowserViewLayout(ZelkoBrowserView* browser_view)
    : BrowserViewLayout(browser_view), zelko_view_(browser_view) {}

ZelkoBrowserViewLayout::~ZelkoBrowserViewLayout() {
  vertical_tab_strip_host_ = nullptr;
  sidebar_container_ = nullptr;
  sidebar_separator_ = nullptr;
  contents_background_ = nullptr;
}

// False while the bar is hidden, whatever the preference says, so callers may use the bar's
// position when this is true.
bool ZelkoBrowserViewLayout::BookmarkBarShownOnNewTabPageOnly() const {
  return zelko_view_->bookmark_bar() &&
         !ReadWindowBooleanPref(zelko_view_->browser()->profile()->GetPrefs(), "bookmark_bar.show_on_all_tabs") &&
         zelko_view_->IsBookmarkBarVisible();
}

bool ZelkoBrowserViewLayout::VerticalTabsShown() const {
  return tabs::utils::ShouldShowVerticalTabs(zelko_view_->browser());
}

bool ZelkoBrowserViewLayout::VerticalTabsOnRight() const {
  return ReadWindowBooleanPref(zelko_view_->browser()->profile()->GetPrefs(), "zelko.tabs.vertical_tabs_on_right");
}

bool ZelkoBrowserViewLayout::InFullscreen() const {
  return zelko_view_->IsFullscreen();
}

int ZelkoBrowserViewLayout::ComputeSidebarWidth() const {
  if (!sidebar_container_) {
    return 0;
  }
  const gfx::Insets margins = GetRoundedContentsMargins();
  // Adds the page, the sidebar and the margins back together. With 692 + 300 + 4 + 4 = 1000, a
  // preferred width of 900 is capped at 800 and one of 300 stays.
  const int available = zelko_view_->contents_container()->width() + sidebar_container_->width() +
                        margins.left() + margins.right();
  const int preferred = sidebar_container_->GetPreferredSize().width();
  if (preferred == kUnbounded) {
    return available;
  }
  return std::min(preferred, static_cast<int>(available * 0.8));
}

gfx::Insets ZelkoBrowserViewLayout::VerticalTabStripInsets() const {
  // Callers must have checked the host: the overridden steps fall back to the plain base step when
  // it is null.
  CHECK(vertical_tab_strip_host_);
  int width = vertical_tab_strip_host_->GetPreferredSize().width();
  // The extra pixel matches the edge border that Layout() gives the host. The two must agree, or
  // the strip and the page would overlap or leave a gap: a strip preferring 220 takes 221 in a
  // window and 220 in full screen.
  if (VerticalTabsShown() && !InFullscreen()) {
    width += 1;
  }
  return VerticalTabsOnRight() ? gfx::Insets::TLBR(0, 0, 0, width) : gfx::Insets::TLBR(0, width, 0, 0);
}

gfx::Insets ZelkoBrowserViewLayout::GetRoundedContentsMargins() const {
  if (!zelko_view_->UsesRoundedContents()) {
    return {};
  }
  // With a bar above, the page sits directly under it and the top margin is 0; with none, the
  // margin goes all round. An infobar counts by its preferred height, not by its current bounds.
  const bool top_bars = zelko_view_->ShouldShowTabStrip() || zelko_view_->IsToolbarVisible() ||
                        zelko_view_->IsBookmarkBarVisible() ||
                        zelko_view_->infobar_container()->GetPreferredSize().height() != 0;
  return top_bars ? gfx::Insets::TLBR(0, kRoundedMargin, kRoundedMargin, kRoundedMargin)
                  : gfx::Insets(kRoundedMargin);
}

template <typename Step>
auto ZelkoBrowserViewLayout::WithStripInset(Step step) {
  // The rectangle is shared by the base class's steps, so it must be restored before the next one
  // runs. Nesting two calls would take the strip's room twice. `step` has to return a value,
  // because the result is stored.
  const gfx::Rect saved = vertical_layout_rect();
  gfx::Rect shrunk = saved;
  shrunk.Inset(VerticalTabStripInsets());
  set_vertical_layout_rect(shrunk);
  auto result = step();
  set_vertical_layout_rect(saved);
  return result;
}

void ZelkoBrowserViewLayout::Layout(views::View* host) {
  // 1.
  BrowserViewLayout::Layout(host);
  // 2.-3.
  if (!vertical_tab_strip_host_) {
    return;
  }
  // With the strip off, the border and bounds of an earlier pass are cleared, so no empty column
  // stays behind.
  if (!VerticalTabsShown()) {
    vertical_tab_strip_host_->SetBorder(nullptr);
    vertical_tab_strip_host_->SetBoundsRect(gfx::Rect());
    return;
  }
  // 4.-5.
  const gfx::Rect r = host->GetLocalBounds();
  // The strip starts level with the first part that moved aside for it: a bookmark bar not shown
  // on all tabs, else an infobar, else the page. The page's y already includes the top margin, so
  // that is taken off: a page at 4 with a margin of 4 gives 0.
  int top;
  if (BookmarkBarShownOnNewTabPageOnly()) {
    top = zelko_view_->bookmark_bar()->y();
  } else if (zelko_view_->infobar_container()->GetPreferredSize().height() != 0) {
    top = zelko_view_->infobar_container()->y();
  } else {
    top = zelko_view_->contents_container()->y() - GetRoundedContentsMargins().top();
  }
  // 6.
  const int height = std::max(0, host->height() - top);
  // 7.
  const bool on_right = VerticalTabsOnRight();
  const int edge = !InFullscreen() ? 1 : 0;
  // The edge pixel is on the window's side of the strip, not the page's. The top inset, as high as
  // the contents separator, applies when the strip starts beside the bookmark bar.
  const gfx::Insets border = gfx::Insets::TLBR(
      BookmarkBarShownOnNewTabPageOnly() ? zelko_view_->contents_separator()->GetPreferredSize().height() : 0,
      on_right ? 0 : edge, 0, on_right ? edge : 0);
  vertical_tab_strip_host_->SetBorder(border == gfx::Insets() ? nullptr
                                                              : views::CreateEmptyBorder(border));
  // 8.-10.
  const int width = vertical_tab_strip_host_->GetPreferredSize().width() + border.left() + border.right();
  // On the right the strip is measured back from the host's far edge: 1280 wide with a 221 strip
  // gives x = 1059.
  const int x = on_right ? r.x() + r.width() - width : r.x();
  vertical_tab_strip_host_->SetBounds(x, top, std::max(0, width), height);
}

int ZelkoBrowserViewLayout::LayoutTabStripRegion(int top) {
  if (vertical_tab_strip_host_ && VerticalTabsShown()) {
    // The horizontal region keeps no room; while the vertical strip holds
    // it, that strip lays it out.
    TabStripRegionView* region = zelko_view_->tab_strip_region_view();
    if (region->parent() == zelko_view_->top_container()) {
      region->SetVisible(false);
    }
    // Returning `top` unchanged makes the horizontal region take no height.
    return top;
  }
  return BrowserViewLayout::LayoutTabStripRegion(top);
}

int ZelkoBrowserViewLayout::LayoutBookmarkAndInfoBars(int top, int browser_view_y) {
  if (vertical_tab_strip_host_ && BookmarkBarShownOnNewTabPageOnly()) {
    // Beside the strip; a bar shown on all tabs spans the width above it.
    in_bookmark_step_ = true;
    // An infobar laid out inside this call is already beside the strip. The flag stops
    // LayoutInfoBar() from insetting again, which would turn 221 into 442.
    const int result =
        WithStripInset([&] { return BrowserViewLayout::LayoutBookmarkAndInfoBars(top, browser_view_y); });
    in_bookmark_step_ = false;
    return result;
  }
  return BrowserViewLayout::LayoutBookmarkAndInfoBars(top, browser_view_y);
}

int ZelkoBrowserViewLayout::LayoutInfoBar(int top) {
  if (vertical_tab_strip_host_ && !in_bookmark_step_) {
    return WithStripInset([&] { return BrowserViewLayout::LayoutInfoBar(top); });
  }
  return BrowserViewLayout::LayoutInfoBar(top);
}

int ZelkoBrowserViewLayout::LayoutDownloadShelf(int bottom) {
  // Beside the vertical tab strip, as the page is.
  if (vertical_tab_strip_host_) {
    return WithStripInset([&] { return BrowserViewLayout::LayoutDownloadShelf(bottom); });
  }
  return BrowserViewLayout::LayoutDownloadShelf(bottom);
}

void ZelkoBrowserViewLayout::LayoutContentsContainerView(int top, int bottom) {
  if (vertical_tab_strip_host_) {
    WithStripInset([&] {
      BrowserViewLayout::LayoutContentsContainerView(top, bottom);
      return 0;
    });
    return;
  }
  BrowserViewLayout::LayoutContentsContainerView(top, bottom);
}

void ZelkoBrowserViewLayout::LayoutSidePanelView(SidePanel* side_panel, gfx::Rect& contents_bounds) {
  // 1. The background covers the whole page area first.
  if (contents_background_) {
    contents_background_->SetBoundsRect(contents_bounds);
  }
  // 2. The sidebar.
  if (sidebar_container_) {
    const int w = contents_bounds.width();
    int sw = sidebar_container_->GetPreferredSize().width();
    sw = sw != kUnbounded ? std::min(sw, static_cast<int>(w * 0.8)) : w;
    gfx::Rect sidebar(contents_bounds.x(), contents_bounds.y(), std::max(0, sw),
                      contents_bounds.height());
    // The page keeps 3 pixels when the sidebar takes everything. Otherwise 1000 with a sidebar of
    // 300 leaves 700.
    contents_bounds.set_width(w - sw > 0 ? w - sw : 3);
    gfx::Rect separator;
    if (sidebar_container_->sidebar_on_left()) {
      contents_bounds.set_x(contents_bounds.x() + sw);
      if (VerticalTabsShown() && sw > 0 && sidebar_separator_ && sidebar.height() != 0) {
        // The line takes the sidebar's first column and stops 4 pixels short at both ends; sidebar
        // and page each move over by 1. A sidebar of 300 at x = 0 ends up at 1, and the page at
        // 301 with 699 left.
        separator = gfx::Rect(sidebar.x(), sidebar.y() + 4, 1, sidebar.height() - 8);
        sidebar.set_x(sidebar.x() + 1);
        contents_bounds.set_x(contents_bounds.x() + 1);
        contents_bounds.set_width(std::max(0, contents_bounds.width() - 1));
      }
    } else {
      // Uses the page's width after it was reduced above, so the sidebar begins where the page
      // ends.
      sidebar.set_x(contents_bounds.x() + contents_bounds.width());
    }
    const gfx::Insets margins = GetRoundedContentsMargins();
    sidebar_container_->side_panel()->SetProperty(
        views::kMarginsKey, gfx::Insets::TLBR(margins.top(), 0, margins.bottom(), 0));
    sidebar_container_->SetBoundsRect(sidebar);
    if (sidebar_separator_) {
      const bool show = separator.width() != 0 && separator.height() != 0;
      if (show) {
        sidebar_separator_->SetBoundsRect(separator);
      }
      sidebar_separator_->SetVisible(show);
    }
  }
  // 3. The rounded look's margins.
  gfx::Insets m = GetRoundedContentsMargins();
  int left = m.left();
  int right = m.right();
  // No margin on the side facing the vertical strip. The same goes for the sidebar's side while
  // its control view shows without an open panel; an open panel keeps the margin between itself
  // and the page.
  if (VerticalTabsShown()) {
    (VerticalTabsOnRight() ? right : left) = 0;
  }
  if (sidebar_container_ && !sidebar_container_->side_panel()->HasCurrentEntry() &&
      sidebar_container_->sidebar_control_view() &&
      sidebar_container_->sidebar_control_view()->GetVisible()) {
    (sidebar_container_->sidebar_on_left() ? left : right) = 0;
  }
  contents_bounds.Inset(gfx::Insets::TLBR(m.top(), left, m.bottom(), right));
}
