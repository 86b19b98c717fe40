#include "browser/ui/views/sidebar/sidebar_container_view.h"

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"

SidebarControlView::SidebarControlView() = default;
SidebarControlView::~SidebarControlView() = default;

void SidebarControlView::OnPaint(gfx::Canvas* canvas) {
  canvas->FillRect(GetLocalBounds(), GetColor(kColorToolbar, 0xFFF1F3F4));
  // The built-in items: wallet, reading list, bookmarks, history, and the
  // add button at the end.
  static constexpr SkColor kItems[] = {0xFFFB542B, 0xFF1A73E8, 0xFF34A853, 0xFFA142F4};
  int y = 14;
  for (SkColor color : kItems) {
    canvas->FillRoundRect(gfx::Rect(10, y, 24, 24), 7, color);
    canvas->FillRoundRect(gfx::Rect(16, y + 6, 12, 12), 3, 0xCCFFFFFF);
    y += 40;
  }
  const SkColor add = GetColor(kColorToolbarButtonIcon, 0xFF495057);
  canvas->FillRect(gfx::Rect(16, y + 11, 12, 2), add);
  canvas->FillRect(gfx::Rect(21, y + 6, 2, 12), add);
}

BEGIN_METADATA(SidebarControlView, "browser/ui/views/sidebar/sidebar_control_view")

SidebarContainerView::SidebarContainerView(Browser* browser, std::unique_ptr<SidePanel> side_panel)
    : browser_(browser) {
  control_view_ = AddChildView(std::make_unique<SidebarControlView>());
  side_panel_ = AddChildView(std::move(side_panel));
}

SidebarContainerView::~SidebarContainerView() = default;

void SidebarContainerView::Init() {
  InvalidateLayout();
}

void SidebarContainerView::SetSidebarOnLeft(bool on_left) {
  sidebar_on_left_ = on_left;
  side_panel_->SetPanelOnLeft(on_left);
  InvalidateLayout();
}

gfx::Size SidebarContainerView::CalculatePreferredSize() const {
  int width = control_view_->GetVisible() ? SidebarControlView::kWidth : 0;
  if (side_panel_->GetVisible()) {
    width += side_panel_->GetPreferredSize().width();
  }
  return gfx::Size(width, 0);
}

void SidebarContainerView::Layout() {
  const int control = control_view_->GetVisible() ? SidebarControlView::kWidth : 0;
  const int panel = std::max(0, width() - control);
  // The icon bar on the window's edge, the panel towards the page.
  if (sidebar_on_left_) {
    control_view_->SetBounds(0, 0, control, height());
    side_panel_->SetBounds(control, 0, panel, height());
  } else {
    side_panel_->SetBounds(0, 0, panel, height());
    control_view_->SetBounds(panel, 0, control, height());
  }
}

BEGIN_METADATA(SidebarContainerView, "browser/ui/views/sidebar/sidebar_container_view")
