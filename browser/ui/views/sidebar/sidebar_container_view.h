// The product's sidebar beside the page: an icon bar of sidebar items (the
// control view) and the side panel next to it. Its preferred width is the
// icon bar's and, while an entry is open, the panel's.
//
// Lives on the UI thread; a child of the browser view, owning the panel.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTAINER_VIEW_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTAINER_VIEW_H_

#include <memory>

#include "ui/views/view.h"

class Browser;
class SidePanel;

// The icon bar.
class SidebarControlView : public views::View {
  METADATA_HEADER(SidebarControlView, views::View)

 public:
  static constexpr int kWidth = 44;
  SidebarControlView();
  ~SidebarControlView() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override { return {kWidth, 0}; }
};

class SidebarContainerView : public views::View {
  METADATA_HEADER(SidebarContainerView, views::View)

 public:
  SidebarContainerView(Browser* browser, std::unique_ptr<SidePanel> side_panel);
  ~SidebarContainerView() override;

  // Builds the item views (once, from InitSidebar).
  void Init();
  void SetSidebarOnLeft(bool on_left);
  bool sidebar_on_left() const { return sidebar_on_left_; }
  SidePanel* side_panel() const { return side_panel_; }
  Browser* browser() const { return browser_; }
  SidebarControlView* sidebar_control_view() const { return control_view_; }

  // views::View:
  void Layout() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  Browser* const browser_;
  SidebarControlView* control_view_ = nullptr;
  SidePanel* side_panel_ = nullptr;
  bool sidebar_on_left_ = true;
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_CONTAINER_VIEW_H_
