// The product's window layout, over the platform's top-to-bottom steps: a
// column for the vertical tab strip on one edge below the top bars (what
// lies below the toolbar moves aside for it), the sidebar container in the
// side panel's place with a width cap and, in the rounded-corners look, a
// separator line, and that look's margins around the page area.
//
// Lives on the UI thread; owned by the browser view.
#ifndef BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_VIEW_LAYOUT_H_
#define BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_VIEW_LAYOUT_H_

#include "redoze/browser/ui/views/frame/browser_view_layout.h"
#include "ui/gfx/geometry/rect.h"

class SidebarContainerView;
class ZelkoBrowserView;

class ZelkoBrowserViewLayout : public BrowserViewLayout {
 public:
  static constexpr int kRoundedMargin = 4;

  explicit ZelkoBrowserViewLayout(ZelkoBrowserView* browser_view);
  ~ZelkoBrowserViewLayout() override;

  void set_vertical_tab_strip_host(views::View* view) { vertical_tab_strip_host_ = view; }
  void set_sidebar_container(SidebarContainerView* view) { sidebar_container_ = view; }
  void set_sidebar_separator(views::View* view) { sidebar_separator_ = view; }
  void set_contents_background(views::View* view) { contents_background_ = view; }

  // The width the sidebar container would get.
  int ComputeSidebarWidth() const;
  // The room the vertical tab strip takes from its side.
  gfx::Insets VerticalTabStripInsets() const;
  // The margins of the rounded-corners look around the page area.
  gfx::Insets GetRoundedContentsMargins() const;

  // BrowserViewLayout:
  void Layout(views::View* host) override;

 protected:
  int LayoutTabStripRegion(int top) override;
  int LayoutBookmarkAndInfoBars(int top, int browser_view_y) override;
  int LayoutInfoBar(int top) override;
  void LayoutContentsContainerView(int top, int bottom) override;
  int LayoutDownloadShelf(int bottom) override;
  void LayoutSidePanelView(SidePanel* side_panel, gfx::Rect& contents_bounds) override;

 private:
  bool BookmarkBarShownOnNewTabPageOnly() const;
  bool VerticalTabsShown() const;
  bool VerticalTabsOnRight() const;
  bool InFullscreen() const;
  // Runs `step` with the vertical layout rectangle shrunk by the strip.
  template <typename Step>
  auto WithStripInset(Step step);

  ZelkoBrowserView* const zelko_view_;
  views::View* vertical_tab_strip_host_ = nullptr;
  SidebarContainerView* sidebar_container_ = nullptr;
  views::View* sidebar_separator_ = nullptr;
  views::View* contents_background_ = nullptr;
  bool in_bookmark_step_ = false;
};

#endif  // BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_VIEW_LAYOUT_H_
