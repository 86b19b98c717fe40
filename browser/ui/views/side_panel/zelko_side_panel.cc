/*
 * Keeps a side panel's width, visibility and edge line in step with its content and the profile.
 * The stored width flows through OnWidthPrefChanged into width_, which the preferred size reports;
 * a drag arrives in OnResize, changes width_ the same way and is written back to the preference.
 * The panel observes itself to learn of children coming and going, and each child to learn when
 * its content state changes, which shows or hides the panel. Alignment decides which side carries
 * the border line and the resize handle, so both face the page.
 */
#include "browser/ui/views/side_panel/zelko_side_panel.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/side_panel/side_panel_resize_widget.h"
#include "browser/ui/views/view_shadow.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/side_panel/side_panel_content_proxy.h"
#include "ui/gfx/canvas.h"

namespace {

// A 1-pixel line on one side, the top pulled up by one pixel.
class SideBorder : public views::Border {
 public:
  SideBorder(bool line_on_left, SkColor color)
      : views::Border(gfx::Insets::TLBR(-1, line_on_left ? 1 : 0, 0, line_on_left ? 0 : 1)),
        line_on_left_(line_on_left),
        color_(color) {}
  // In a 320-pixel panel the line is drawn at x = 0 or x = 319, inside the pixel the insets
  // reserve for it.
  void Paint(gfx::Canvas* canvas, const views::View* view) const override {
    const int x = line_on_left_ ? 0 : view->width() - 1;
    canvas->FillRect(gfx::Rect(x, 0, 1, view->height()), color_);
  }

 private:
  const bool line_on_left_;
  const SkColor color_;
};

}  // namespace

ZelkoSidePanel::ZelkoSidePanel(Browser* browser) : browser_(browser) {
  // Must come before any child is added, since OnChildViewAdded is how children get observed.
  view_observations_.AddObservation(this);
  // Left-aligned until the sidebar container says otherwise, whatever the
  // platform's own alignment preference holds.
  SetPanelOnLeft(true);
  SetVisible(false);
  // The sidebar container shows and hides the panel, animated.
  set_owner_controls_visibility(true);
  PrefService* prefs = browser_->profile()->GetPrefs();
  // The preference is bound only where it is registered; width_bound_ later tells OnResize whether
  // there is something to write to.
  if (prefs->FindPreference(sidebar::kSidePanelWidth)) {
    side_panel_width_.Init(sidebar::kSidePanelWidth, prefs,
                           base::BindRepeating(&ZelkoSidePanel::OnWidthPrefChanged,
                                               base::Unretained(this)));
    width_bound_ = true;
    // Applies the stored width now instead of waiting for the preference to change.
    OnWidthPrefChanged();
  }
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoWebViewRoundedCorners) &&
      browser_->is_type_normal()) {
    SetBackground(views::CreateThemedSolidBackground(kColorSidePanelBackground));
    // Placed under the panel once the panel is in its window.
    shadow_ = CreateContentsShadow(this);
  }
}

// The shadow and the resize widget were both given this panel, so they go first. Child views are
// deleted later, by views::View, so their observations end here while they still exist.
ZelkoSidePanel::~ZelkoSidePanel() {
  view_observations_.RemoveObservation(this);
  shadow_.reset();
  resize_widget_.reset();
  content_view_ = nullptr;
  header_view_.reset();
  side_panel_width_.Destroy();
  view_observations_.RemoveAllObservations();
}

void ZelkoSidePanel::AddedToWidget() {
  // The window's browser view holds the panel; the browser may not know
  // its window yet while the window is being built.
  BrowserView* browser_view = nullptr;
  for (views::View* view = parent(); view && !browser_view; view = view->parent()) {
    if (view->IsViewClass<BrowserView>()) {
      browser_view = static_cast<BrowserView*>(view);
    }
  }
  // The old widget is destroyed before its successor is made, so two never exist at once when the
  // panel moves between windows. With no BrowserView among the ancestors, the new one gets null.
  resize_widget_.reset();
  resize_widget_ = std::make_unique<SidePanelResizeWidget>(this, browser_view, this);
}

void ZelkoSidePanel::OnChildViewAdded(views::View* observed_view, views::View* child) {
  // Children are observed too, so this also hears of views added inside them; those are ignored.
  if (observed_view == this && !view_observations_.IsObservingSource(child)) {
    view_observations_.AddObservation(child);
  }
}

void ZelkoSidePanel::OnChildViewRemoved(views::View* observed_view, views::View* child) {
  if (observed_view == this && view_observations_.IsObservingSource(child)) {
    view_observations_.RemoveObservation(child);
  }
}

// With several children, the latest state change decides whether the panel shows.
void ZelkoSidePanel::OnViewPropertyChanged(views::View* observed_view, const void* key) {
  if (key != kSidePanelContentStateKey) {
    return;
  }
  SetVisible(*observed_view->GetProperty(kSidePanelContentStateKey) ==
             static_cast<int>(SidePanelContentState::kReadyToShow));
}

void ZelkoSidePanel::OnViewIsDeleting(views::View* observed_view) {
  // The panel's observation of itself is left to the destructor.
  if (observed_view != this && view_observations_.IsObservingSource(observed_view)) {
    view_observations_.RemoveObservation(observed_view);
  }
}

void ZelkoSidePanel::OnWidthPrefChanged() {
  // A stored -5 counts as 0. The minimum width is not applied here, only in OnResize.
  const int width = std::max(0, side_panel_width_.GetValue());
  if (width != width_) {
    width_ = width;
    PreferredSizeChanged();
  }
}

gfx::Size ZelkoSidePanel::CalculatePreferredSize() const {
  // Without an entry the panel asks for no room at all, whatever width_ holds.
  return HasCurrentEntry() ? gfx::Size(width_, 0) : gfx::Size();
}

gfx::Size ZelkoSidePanel::GetMinimumSize() const {
  return gfx::Size(kMinimumWidth, 0);
}

void ZelkoSidePanel::AddHeaderView(std::unique_ptr<views::View> header) {
  // The header is owned here but not made a child, so it never becomes the front child that Layout
  // places.
  header_view_ = std::move(header);
}

void ZelkoSidePanel::SetFixedContentsWidth(std::optional<int> width) {
  // An empty value makes the content follow the panel's width again.
  fixed_contents_width_ = width;
  InvalidateLayout();
}

void ZelkoSidePanel::OnResize(int resize_amount, bool done_resizing) {
  // Amounts count from the start of the drag, so the first call fixes the base. Starting at 320 on
  // the left, amounts of 10 and then 30 give 330 and 350, not 360; on the right, -30 gives 350.
  if (!starting_width_on_resize_) {
    starting_width_on_resize_ = width();
  }
  const int base = *starting_width_on_resize_;
  // Towards the page always widens: the handle is on the inner edge.
  const int change = IsRightAligned() ? -resize_amount : resize_amount;
  if (done_resizing) {
    // Cleared before the visibility check, so a drag that ends on a hidden panel stores nothing
    // yet the next drag still starts afresh.
    starting_width_on_resize_.reset();
    if (!GetVisible()) {
      return;
    }
  }
  const int new_width = std::max(base + change, kMinimumWidth);
  // Skips the relayout when the width is already on screen or already asked for.
  if (new_width != width() && new_width != width_) {
    width_ = new_width;
    PreferredSizeChanged();
  }
  if (width_bound_) {
    // The member's own write: the width is already applied.
    side_panel_width_.SetValue(new_width);
  }
}

gfx::Rect ZelkoSidePanel::GetResizeHandleBounds() const {
  const int x = IsRightAligned() ? 0 : std::max(0, width() - kResizeHandleWidth);
  // The height is at least 1, so the handle's bounds are not empty before the first layout.
  return gfx::Rect(x, 0, kResizeHandleWidth, std::max(1, height()));
}

void ZelkoSidePanel::Layout() {
  gfx::Rect content(0, 0, fixed_contents_width_ ? std::max(0, *fixed_contents_width_) : width(),
                    height());
  // The top inset of -1 enlarges the content: a 320 by 600 panel with its line on the left gives a
  // child at (1, -1), 319 by 601.
  content.Inset(GetInsets());
  if (!children().empty()) {
    children().front()->SetBoundsRect(content);
  }
}

void ZelkoSidePanel::UpdateBorder() {
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoWebViewRoundedCorners) &&
      browser_->is_type_normal()) {
    SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(-1, 0, 0, 0)));
    return;
  }
  // The line's colour comes from the window's theme, so without a widget the border waits for a
  // later call.
  if (!GetWidget()) {
    return;
  }
  SetBorder(std::make_unique<SideBorder>(IsRightAligned(),
                                         GetColor(kColorToolbarContentAreaSeparator, 0xFFD3D6DA)));
}

void ZelkoSidePanel::OnThemeChanged() {
  SidePanel::OnThemeChanged();
  // SideBorder keeps a fixed colour, so a theme change needs a new border.
  UpdateBorder();
}

BEGIN_METADATA(ZelkoSidePanel, "browser/ui/views/side_panel/zelko_side_panel")
