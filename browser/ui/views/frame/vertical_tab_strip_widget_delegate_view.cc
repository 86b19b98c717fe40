/*
 * Puts the vertical tab strip into a child widget of the browser window and keeps it lying over a
 * host view, which holds the strip's place in the window's own layout. Create wires the parts in a
 * fixed order: the widget pointer stays null until the window's widget owns the new one, and the
 * layout code returns early until then. Later changes of the host's bounds, the window's bounds or
 * the region's preferred size lead to UpdateLayout. It places or hides the widget and rebuilds the
 * clip path, which PaintChildren applies.
 */
#include "browser/ui/views/frame/vertical_tab_strip_widget_delegate_view.h"

#include <algorithm>

#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/tabs/vertical_tab_strip_controller.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/frame/vertical_tab_strip_root_view.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/theme_copying_widget.h"

namespace {

// The strip's child widget: wears the window's theme and follows it.
class VerticalTabStripWidget : public ThemeCopyingWidget {
 public:
  explicit VerticalTabStripWidget(BrowserView* browser_view);
  ~VerticalTabStripWidget() override;

 protected:
  std::unique_ptr<views::internal::RootView> CreateRootView() override;

 private:
  BrowserView* browser_view_;
};

VerticalTabStripWidget::VerticalTabStripWidget(BrowserView* browser_view)
    : ThemeCopyingWidget(browser_view->GetWidget()), browser_view_(browser_view) {}

VerticalTabStripWidget::~VerticalTabStripWidget() {
  browser_view_ = nullptr;
}

std::unique_ptr<views::internal::RootView> VerticalTabStripWidget::CreateRootView() {
  return std::make_unique<VerticalTabStripRootView>(browser_view_, this);
}

}  // namespace

// static
VerticalTabStripWidgetDelegateView* VerticalTabStripWidgetDelegateView::Create(
    ZelkoBrowserView* browser_view, views::View* host_view) {
  views::Widget* browser_widget = browser_view->GetWidget();
  // The window's widget is the new widget's parent and the source of its theme, so the browser
  // view has to be in a widget before this is called.
  CHECK(browser_widget);
  auto delegate = std::make_unique<VerticalTabStripWidgetDelegateView>(browser_view, host_view);
  // Ownership moves into the widget with SetContentsView below; this pointer is what the rest of
  // the function works with.
  VerticalTabStripWidgetDelegateView* raw = delegate.get();
  // From here to the assignment of widget_ the delegate is reachable but has no widget: a host
  // notification in between ends at the null checks in UpdateLayout and OnViewVisibilityChanged.
  browser_view->set_vertical_tab_strip_widget_delegate_view(raw);
  auto widget = std::make_unique<VerticalTabStripWidget>(browser_view);
  views::Widget::InitParams params(views::Widget::InitParams::Type::kControl);
  params.name = "VerticalTabStrip";
  params.parent = browser_widget;
  params.activatable = false;
  params.kind_color_mixers.push_back(&AddRedozeColorMixers);
  params.rtl = browser_widget->IsRTL();
  widget->Init(std::move(params));
  // A lookup of the browser view by native window gives the same view for the strip's window as
  // for the browser's.
  widget->SetNativeWindowProperty(BrowserView::kBrowserViewWindowProperty,
                                  static_cast<BrowserView*>(browser_view));
  widget->SetContentsView(std::move(delegate));
  raw->widget_ = browser_widget->AddOwnedChildWidget(std::move(widget));
  // Observed before the first show, so that OnWidgetVisibilityChanged can hide the widget again if
  // the window has horizontal tabs.
  raw->own_widget_observation_.Observe(raw->widget_);
  raw->widget_->ShowInactive();
  // The first call that gets past the null check on widget_; it gives the widget its real bounds.
  raw->UpdateLayout();
  return raw;
}

VerticalTabStripWidgetDelegateView::VerticalTabStripWidgetDelegateView(ZelkoBrowserView* browser_view,
                                                                       views::View* host_view)
    : browser_view_(browser_view), host_view_(host_view) {
  region_view_ = AddChildView(std::make_unique<VerticalTabStripRegionView>(
      browser_view, browser_view->tab_strip_region_view(),
      VerticalTabStripController::CreateForBrowser(browser_view->browser())));
  host_observation_.Observe(host_view_);
  // The host may not be in a widget yet; the window's bounds are then not observed by this object.
  if (views::Widget* widget = host_view_->GetWidget()) {
    browser_widget_observation_.Observe(widget);
  }
  // Reserves the minimum width in the window from the start; the parent is just marked here and
  // laid out later.
  host_view_->SetPreferredSize(region_view_->GetMinimumSize());
  if (host_view_->parent()) {
    host_view_->parent()->InvalidateLayout();
  }
}

VerticalTabStripWidgetDelegateView::~VerticalTabStripWidgetDelegateView() {
  region_view_ = nullptr;
  // Reset does nothing for an observation that OnWidgetDestroying or OnViewIsDeleting has already
  // dropped.
  own_widget_observation_.Reset();
  browser_widget_observation_.Reset();
  host_observation_.Reset();
  host_view_ = nullptr;
}

void VerticalTabStripWidgetDelegateView::Layout() {
  if (region_view_) {
    // The contents bounds leave out the border that UpdateLayout copies from the host's insets, so
    // the region does not cover them.
    region_view_->SetBoundsRect(GetContentsBounds());
    region_view_->Layout();
  }
  LayoutImmediatelyIfNeeded();
}

void VerticalTabStripWidgetDelegateView::ChildPreferredSizeChanged(views::View* child) {
  // The region can outlive the host; with the host gone there is no place left to reserve.
  if (!host_view_) {
    return;
  }
  SyncHostSize(/*layout_now=*/true);
}

void VerticalTabStripWidgetDelegateView::SyncHostSize(bool layout_now) {
  // The window keeps the region's minimum width for it.
  const gfx::Size minimum = region_view_->GetMinimumSize();
  if (host_view_->GetPreferredSize() != minimum) {
    host_view_->SetPreferredSize(minimum);
    if (host_view_->parent() && layout_now) {
      host_view_->parent()->InvalidateLayout();
      host_view_->parent()->Layout();
    }
  }
  if (host_view_->parent() && !layout_now) {
    host_view_->parent()->InvalidateLayout();
  }
  // Needed even when the minimum is unchanged: a floating strip that widens changes its preferred
  // width alone, and the widget has to follow while the host stays as it is.
  UpdateLayout();
}

void VerticalTabStripWidgetDelegateView::UpdateLayout() {
  if (!host_view_ || !widget_) {
    return;
  }
  // Screen coordinates, because the host belongs to the window's view tree and the widget is
  // placed apart from it.
  const gfx::Rect host = host_view_->GetBoundsInScreen();
  int width = region_view_->HasPreferredSizeSet() ? region_view_->GetPreferredSize().width()
                                                  : region_view_->GetPreferredSize().width();
  // A host that is hidden or has no height yet gives the strip nothing to lie over, so the widget
  // is hidden until a later call finds usable values.
  if (width <= 0 || host.height() == 0 || !host_view_->GetVisible()) {
    widget_->Hide();
    return;
  }
  const gfx::Insets insets = host_view_->GetInsets();
  // The insets are added outside the region's width: a region of 200 with 1 of horizontal insets
  // gives a widget of 201, and the border takes the 1 back in Layout.
  width += insets.width();
  if (GetInsets() != insets) {
    SetBorder(insets == gfx::Insets() ? nullptr : views::CreateEmptyBorder(insets));
  }
  const PrefService* prefs = browser_view_->browser()->profile()->GetPrefs();
  const bool on_right = prefs->GetBoolean(tabs::kVerticalTabsOnRight);
  // On the right the strip keeps the host's right edge and grows to the left. With a host at x
  // 1000, 40 wide, and a strip of 240, x is 1000 + 40 - 240 = 800. On the left it keeps the host's
  // x and grows to the right.
  const int x = on_right ? host.x() + host.width() - width : host.x();
  const gfx::Rect bounds(x, host.y(), width, host.height());
  // Read before SetBounds, which would otherwise make the comparison below come out equal.
  const gfx::Size old_size = widget_->GetWindowBoundsInScreen().size();
  widget_->SetBounds(bounds);
  if (!widget_->IsVisible()) {
    widget_->ShowInactive();
  }
  // A mere move keeps the inner layout; a new size needs the region laid out again at once.
  if (bounds.size() != old_size) {
    InvalidateLayout();
    Layout();
  }
  UpdateClipPath(on_right);
}

void VerticalTabStripWidgetDelegateView::UpdateClipPath(bool on_right) {
  // Only the bottom corner at the window's edge is round: the page's side
  // meets the page square.
  const float w = static_cast<float>(width());
  // One row less than the view, so a strip 600 high is clipped to 599; the max keeps a view
  // without height from giving a negative value.
  const float h = static_cast<float>(std::max(0, height() - 1));
  const float r = kClipCornerRadius;
  clip_path_ = gfx::Path();
  clip_path_.AddRoundRect({0, 0, w, h}, on_right ? gfx::CornerRadii{0, 0, r, 0}
                                                 : gfx::CornerRadii{0, 0, 0, r});
  SchedulePaint();
}

void VerticalTabStripWidgetDelegateView::PaintChildren(gfx::Canvas* canvas) {
  // Empty until UpdateLayout first gets as far as UpdateClipPath. Clipping to an empty path would
  // draw no children at all.
  if (clip_path_.IsEmpty()) {
    views::View::PaintChildren(canvas);
    return;
  }
  canvas->Save();
  canvas->ClipPath(clip_path_);
  views::View::PaintChildren(canvas);
  canvas->Restore();
}

void VerticalTabStripWidgetDelegateView::OnViewVisibilityChanged(views::View* observed_view,
                                                                 views::View* starting_view) {
  if (!widget_) {
    return;
  }
  // The host pointer needs no check: OnViewIsDeleting clears it together with the observation that
  // delivers this call.
  if (host_view_->GetVisible()) {
    UpdateLayout();
  } else {
    widget_->Hide();
  }
}

void VerticalTabStripWidgetDelegateView::OnViewBoundsChanged(views::View* observed_view) {
  UpdateLayout();
}

void VerticalTabStripWidgetDelegateView::OnViewIsDeleting(views::View* observed_view) {
  // Dropped together with the pointer. Later size or bounds notifications see the null host and
  // return.
  host_observation_.Reset();
  host_view_ = nullptr;
}

void VerticalTabStripWidgetDelegateView::OnWidgetVisibilityChanged(views::Widget* widget,
                                                                   bool visible) {
  // Whoever shows the strip's widget while the window has horizontal tabs,
  // it goes away again at once.
  if (widget == widget_ && visible &&
      !tabs::utils::ShouldShowVerticalTabs(browser_view_->browser())) {
    // The notification that this Hide causes has `visible` false and fails the condition, so the
    // calls do not go round.
    widget_->Hide();
  }
}

void VerticalTabStripWidgetDelegateView::OnWidgetBoundsChanged(views::Widget* widget,
                                                               const gfx::Rect& new_bounds) {
  // Both observed widgets report here. The strip's own changes come from SetBounds in
  // UpdateLayout, and answering them would call it again.
  if (widget == widget_ || !host_view_) {
    return;
  }
  // The window's own layout may run later: the host takes the strip's size
  // and its parent is laid out now, so the strip lands over it at once.
  const gfx::Size minimum = region_view_->GetMinimumSize();
  if (host_view_->GetPreferredSize() != minimum) {
    host_view_->SetPreferredSize(minimum);
  }
  if (views::View* parent = host_view_->parent()) {
    parent->InvalidateLayout();
    parent->Layout();
  }
  // Moving the window leaves the host's bounds within its parent unchanged, so OnViewBoundsChanged
  // may not come; the host's place on the screen has changed all the same.
  UpdateLayout();
}

void VerticalTabStripWidgetDelegateView::OnWidgetDestroying(views::Widget* widget) {
  if (widget == widget_) {
    own_widget_observation_.Reset();
    // A null widget_ turns later UpdateLayout calls into no-ops while the host is still there.
    widget_ = nullptr;
  } else {
    browser_widget_observation_.Reset();
  }
}

BEGIN_METADATA(VerticalTabStripWidgetDelegateView,
               "browser/ui/views/frame/vertical_tab_strip_widget_delegate_view")
