/*
 * Builds the strip that shows a window's tabs vertically: a header on top, the tabs in the middle,
 * a new-tab row at the bottom and a resize handle over the inner edge. The controller holds the
 * state, side and fullscreen mode; the region view turns its notifications into a slide, a
 * preferred width and a layout. The tab strip's own region view is borrowed: it moves into the
 * contents view while vertical tabs show and goes back to its former parent otherwise. Changes to
 * the geometry set layout_dirty_ before a new layout is asked for, because Layout() skips its work
 * when the flag is clear and the size is the same.
 */
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"

#include <algorithm>
#include <cmath>

#include "base/feature_list.h"
#include "browser/ui/tabs/tab_colors.h"
#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/tabs/tab_strip_icons.h"
#include "browser/ui/views/tabs/zelko_tab_container.h"
#include "browser/ui/views/tabs/zelko_tab_strip.h"
#include "browser/ui/views/toolbar/new_tab_shortcut_text.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "components/omnibox/browser/omnibox_controller.h"
#include "components/prefs/pref_service.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/views/frame/browser_frame.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/path.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/focus_ring.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "ui/views/event_monitor.h"
#include "ui/views/layout/box_layout.h"

namespace {

// A line on one side of a view.
class SideBorder : public views::Border {
 public:
  // The inset of one pixel on the painted side keeps the view's contents off the line.
  SideBorder(bool left, ui::ColorId color)
      : views::Border(gfx::Insets::TLBR(0, left ? 1 : 0, 0, left ? 0 : 1)), left_(left), color_(color) {}

  void Paint(gfx::Canvas* canvas, const views::View* view) const override {
    // The right-hand line takes the last pixel column: in a view 240 wide, x is 239.
    const int x = left_ ? 0 : view->width() - 1;
    canvas->FillRect(gfx::Rect(x, 0, 1, view->height()), view->GetColor(color_, 0x1F000000));
  }

 private:
  const bool left_;
  const ui::ColorId color_;
};

}  // namespace

// ToggleButton --------------------------------------------------------------

ToggleButton::ToggleButton(PressedCallback callback, VerticalTabStripRegionView* region_view)
    : ToolbarButton(std::move(callback), Icon::kSidebar), region_view_(region_view) {
  SetPreferredSize(gfx::Size(26, 26));
}

ToggleButton::~ToggleButton() {
  region_view_ = nullptr;
}

// Only the expanded state offers to collapse; a floating strip gets the expand text, just as a
// collapsed one does.
std::u16string ToggleButton::GetTooltipText(const gfx::Point& point) const {
  CHECK(region_view_);
  return region_view_->state() == VerticalTabStripRegionView::State::kExpanded
             ? l10n_util::GetStringUTF16(IDS_VERTICAL_TAB_STRIP_COLLAPSE)
             : l10n_util::GetStringUTF16(IDS_VERTICAL_TAB_STRIP_EXPAND);
}

// Brings the tooltip and the ripple in line with the strip's state. It has to run after every
// state change, and again after pointer events, since the base class moves the ripple for its own
// reasons.
void ToggleButton::UpdateInkDropState() {
  CHECK(region_view_);
  SetTooltipText(GetTooltipText({}));
  views::InkDropHost* ink_drop = views::InkDrop::Get(this);
  const views::InkDropState target =
      region_view_->state() == VerticalTabStripRegionView::State::kExpanded
          ? views::InkDropState::kActivated
          : views::InkDropState::kDeactivated;
  // Asking for the state the ripple is already heading to is skipped, so repeated calls, such as
  // one for each mouse exit, do not start the animation over.
  if (ink_drop->GetTargetInkDropState() != target) {
    ink_drop->AnimateToState(target, nullptr);
  }
}

void ToggleButton::OnThemeChanged() {
  ToolbarButton::OnThemeChanged();
  UpdateInkDropState();
}

void ToggleButton::OnMouseReleased(const ui::MouseEvent& event) {
  ToolbarButton::OnMouseReleased(event);
  // A release outside hid the ripple; back to what the strip's state says.
  if (region_view_ && !is_pressed() && !is_hovered()) {
    UpdateInkDropState();
  }
}

void ToggleButton::OnMouseExited(const ui::MouseEvent& event) {
  ToolbarButton::OnMouseExited(event);
  // While the button is still held down the ripple belongs to the press; OnMouseReleased() puts it
  // right afterwards.
  if (region_view_ && !is_pressed()) {
    UpdateInkDropState();
  }
}

void ToggleButton::OnPaint(gfx::Canvas* canvas) {
  // The icon in the colour of the state's image (the activated colour after
  // an activated ripple), else the toolbar's.
  SkColor color = GetEnabled() ? GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY)
                               : GetColor(kColorToolbarButtonIconInactive, SK_ColorLTGRAY);
  if (const std::optional<IconImage>& image = GetImage(GetVisualState())) {
    color = image->color;
  }
  const int size = ToolbarButton_DurezeviImpl::kIconSize;
  gfx::PaintVectorIcon(canvas, kVerticalTabStripToggleButtonIcon,
                       {(width() - size) / 2, (height() - size) / 2}, size, color);
}

BEGIN_METADATA(ToggleButton, "browser/ui/views/frame/vertical_tab_strip_region_view")

// VerticalTabSearchButton ---------------------------------------------------

VerticalTabSearchButton::VerticalTabSearchButton(BrowserTabStripController* controller,
                                                 Browser* browser)
    : ZelkoTabSearchButton(controller, Edge::kNone) {
  SetPreferredSize(gfx::Size(26, 26));
  SetTooltipText(l10n_util::GetStringUTF16(IDS_TOOLTIP_TAB_SEARCH));
  SetAccessibleName(l10n_util::GetStringUTF16(IDS_ACCNAME_TAB_SEARCH));
  SetBorder(nullptr);
  // The callback holds a bare pointer to this button, which the destructor ends with Destroy(). It
  // reports later changes only, so the first value is applied by the call below.
  on_right_.Init(tabs::kVerticalTabsOnRight, browser->profile()->GetPrefs(),
                 base::BindRepeating(&VerticalTabSearchButton::UpdateBubbleArrow,
                                     base::Unretained(this)));
  UpdateBubbleArrow();
}

VerticalTabSearchButton::~VerticalTabSearchButton() {
  on_right_.Destroy();
}

void VerticalTabSearchButton::UpdateBubbleArrow() {
  // For a strip on the right the arrow sits on the bubble's right edge, which puts the bubble to
  // the left of the button, towards the page; a strip on the left mirrors this.
  zelko_bubble_host()->bubble_arrow() = on_right_.GetValue()
                                            ? views::BubbleDialogDelegateView::Arrow::kRightTop
                                            : views::BubbleDialogDelegateView::Arrow::kLeftTop;
}

bool VerticalTabSearchButton::InkDropActivated() const {
  const views::InkDropHost* ink_drop = views::InkDrop::Get(this);
  // A missing ink drop counts as not activated.
  return ink_drop && ink_drop->GetTargetInkDropState() == views::InkDropState::kActivated;
}

ui::ColorId VerticalTabSearchButton::GetForegroundColor() const {
  // Not the frame's activity: the same colour in inactive windows.
  return InkDropActivated() ? kColorActivatedToolbarIcon : kColorToolbarButtonIcon;
}

void VerticalTabSearchButton::UpdateColors() {
  // The base goes first, so that the images and the empty background set here have the last word.
  ZelkoTabSearchButton::UpdateColors();
  const ImageModel image{&kMirvelSearchIcon, 16, GetForegroundColor()};
  // The three states share one image whose colour is fixed when it is made. A change of the ink
  // drop therefore shows only after UpdateColors() has run again, which is why the mouse handlers
  // call it after the base class has dealt with the event.
  for (ButtonState state : {ButtonState::kNormal, ButtonState::kHovered, ButtonState::kPressed}) {
    SetImageModel(state, image);
  }
  SetBackground(nullptr);
}

void VerticalTabSearchButton::OnThemeChanged() {
  ZelkoTabSearchButton::OnThemeChanged();
  ConfigureInkDropForToolbar(this);
  // Set after the general toolbar setup, so that this base colour is the one that stays.
  views::InkDrop::Get(this)->SetBaseColorId(kColorToolbarInkDropHover);
}

// Every change of the button's state reads the ink drop's target again.
void VerticalTabSearchButton::OnMouseEntered(const ui::MouseEvent& event) {
  ZelkoTabSearchButton::OnMouseEntered(event);
  UpdateColors();
}

void VerticalTabSearchButton::OnMouseExited(const ui::MouseEvent& event) {
  ZelkoTabSearchButton::OnMouseExited(event);
  UpdateColors();
}

bool VerticalTabSearchButton::OnMousePressed(const ui::MouseEvent& event) {
  const bool handled = ZelkoTabSearchButton::OnMousePressed(event);
  UpdateColors();
  return handled;
}

void VerticalTabSearchButton::OnMouseReleased(const ui::MouseEvent& event) {
  ZelkoTabSearchButton::OnMouseReleased(event);
  UpdateColors();
}

BEGIN_METADATA(VerticalTabSearchButton, "browser/ui/views/frame/vertical_tab_strip_region_view")

// VerticalTabNewTabButton ---------------------------------------------------

VerticalTabNewTabButton::VerticalTabNewTabButton(VerticalTabStripRegionView* region_view,
                                                 PressedCallback callback,
                                                 std::u16string shortcut_text)
    : ZelkoNewTabButton(region_view->tab_strip_region_view()->tab_strip(), std::move(callback)),
      region_view_(region_view) {
  // Whatever the base made stays out of the row's layout.
  for (views::View* child : children()) {
    // This runs before the row adds its own icon and labels, so only the children made by the base
    // class are marked.
    child->SetProperty(views::kViewIgnoredByLayoutKey, true);
  }
  // These 2 pixels define the contents bounds that PaintButtonFill() fills, and the highlight path
  // below uses the same inset, so the hover look covers exactly the filled area.
  SetBorder(views::CreateEmptyBorder(gfx::Insets(2)));
  auto* layout = SetLayoutManager(std::make_unique<views::FlexLayout>());
  layout->SetOrientation(views::LayoutOrientation::kHorizontal)
      .SetCrossAxisAlignment(views::LayoutAlignment::kStretch);
  // The derivation takes a difference and not a size. Subtracting the default font's size gives
  // kFontSize whatever the platform's default is: from a default of 12, a wanted 13 would be a
  // delta of 1.
  const gfx::FontList font = gfx::FontList().DeriveWithSizeDelta(
      kFontSize - gfx::FontList().GetFontSize());

  // The icon first, at its column's size whatever the room.
  icon_ = AddChildView(std::make_unique<views::ImageView>(ui::ImageModel::FromVectorIcon(
      kTalvexVerticalNewTabButtonIcon, kColorVerticalTabNewTabButtonIcon, 16)));
  icon_->SetPreferredSize(gfx::Size(kIconColumnWidth, kHeight));
  icon_->SetProperty(views::kFlexBehaviorKey,
                     views::FlexSpecification(views::MinimumFlexSizeRule::kPreferred,
                                              views::MaximumFlexSizeRule::kPreferred)
                         .WithOrder(1)
                         .WithWeight(1)
                         .WithAlignment(views::LayoutAlignment::kStretch));
  // The label takes what is left, last to get room and first to lose it.
  text_ = AddChildView(std::make_unique<views::Label>(
      l10n_util::GetStringUTF16(IDS_VERTICAL_TAB_STRIP_NEW_TAB_LABEL)));
  text_->SetFontList(font);
  text_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  // Snapping to zero means that a label which does not fit in full disappears instead of being cut
  // off. With room to spare it grows without limit, and that pushes the shortcut to the trailing
  // end.
  text_->SetProperty(views::kFlexBehaviorKey,
                     views::FlexSpecification(views::MinimumFlexSizeRule::kPreferredSnapToZero,
                                              views::MaximumFlexSizeRule::kUnbounded)
                         .WithOrder(3)
                         .WithWeight(0)
                         .WithAlignment(views::LayoutAlignment::kStretch));
  // The shortcut at the trailing end, with 2 on either side.
  shortcut_text_ = AddChildView(std::make_unique<views::Label>(std::move(shortcut_text)));
  shortcut_text_->SetFontList(font);
  shortcut_text_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_RIGHT);
  shortcut_text_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(0, 2, 0, 2));
  // Order 2 is served after the icon and before the label. As the row narrows, the label goes
  // first, then the shortcut, while the icon keeps its preferred width.
  shortcut_text_->SetProperty(views::kFlexBehaviorKey,
                              views::FlexSpecification(views::MinimumFlexSizeRule::kPreferredSnapToZero,
                                                       views::MaximumFlexSizeRule::kPreferred)
                                  .WithOrder(2)
                                  .WithWeight(1)
                                  .WithAlignment(views::LayoutAlignment::kStretch));
  // The pointer over a child is over the button: presses and hovering
  // stay the button's.
  for (views::View* child : {static_cast<views::View*>(icon_), static_cast<views::View*>(text_),
                             static_cast<views::View*>(shortcut_text_)}) {
    child->SetCanProcessEventsWithinSubtree(false);
  }
  SetTooltipText(l10n_util::GetStringUTF16(IDS_VERTICAL_TAB_STRIP_NEW_TAB_TOOLTIP));
  // Assistive technology reads the row's label.
  SetAccessibleName(text_->GetText());
  // The hover and press look over the rounded contents, not the whole row.
  views::InstallRoundRectHighlightPathGenerator(this, gfx::Insets(2), 4);
  views::InkDropHost* ink_drop = views::InkDrop::Install(this);
  ink_drop->SetMode(views::InkDropHost::InkDropMode::kOn);
  ink_drop->SetBaseColorId(kColorToolbarButtonIcon);
  views::FocusRing::Install(this);
}

void VerticalTabNewTabButton::PaintButtonFill(gfx::Canvas* canvas) const {
  const gfx::Rect contents = GetContentsBounds();
  canvas->FillPath(GetBorderPath(contents.origin(), 1, false), GetColor(kColorToolbar, SK_ColorWHITE));
  // Drawn after the fill so that it lies on top of it. Without anti-aliasing the line stays one
  // sharp row of pixels along the contents' upper edge.
  canvas->FillPath(gfx::Path().AddRect({static_cast<float>(contents.x()),
                                        static_cast<float>(contents.y()),
                                        static_cast<float>(width()), 1}),
                   GetColor(kColorVerticalTabSeparator, 0x0C000000), /*anti_alias=*/false);
}

gfx::Path VerticalTabNewTabButton::GetBorderPath(const gfx::Point& origin, float scale,
                                                 bool extend_to_top) const {
  gfx::Path path;
  // Without a widget the path stays empty, and filling it paints nothing.
  if (!GetWidget()) {
    return path;
  }
  const gfx::Rect contents = GetContentsBounds();
  // The caller picks the position, while the size comes from the contents bounds. The radius of 4
  // matches the highlight path set in the constructor, so the two outlines have to change
  // together.
  path.AddRoundRect({static_cast<float>(origin.x), static_cast<float>(origin.y),
                     static_cast<float>(contents.width()), static_cast<float>(contents.height())},
                    4);
  return path;
}

VerticalTabNewTabButton::~VerticalTabNewTabButton() = default;

bool VerticalTabNewTabButton::OnMousePressed(const ui::MouseEvent& event) {
  // A middle-button press alone opens nothing.
  if ((event.flags() & ui::EF_MIDDLE_MOUSE_BUTTON) && !event.IsLeftMouseButton()) {
    // Returning true takes the press without the base class hearing of it. If the left button is
    // down as well, the press goes on to the base.
    return true;
  }
  return ZelkoNewTabButton::OnMousePressed(event);
}

gfx::Size VerticalTabNewTabButton::CalculatePreferredSize() const {
  gfx::Size size = ZelkoNewTabButton::CalculatePreferredSize();
  // Only the height is replaced, and only while vertical tabs are to show; the width stays what
  // the base class works out.
  if (tabs::utils::ShouldShowVerticalTabs(region_view_->browser())) {
    size.set_height(kHeight);
  }
  return size;
}

void VerticalTabNewTabButton::Layout() {
  // The flexible row places the three children in the contents bounds.
  views::View::Layout();
}

void VerticalTabNewTabButton::OnThemeChanged() {
  ZelkoNewTabButton::OnThemeChanged();
  // The icon resolves its own colour when it paints.
  icon_->SchedulePaint();
  text_->SetEnabledColorId(kColorVerticalTabNewTabButtonText);
  shortcut_text_->SetEnabledColorId(kColorVerticalTabNewTabButtonShortcutText);
  SchedulePaint();
}

BEGIN_METADATA(VerticalTabNewTabButton, "browser/ui/views/frame/vertical_tab_strip_region_view")

// ResettableResizeArea ------------------------------------------------------

ResettableResizeArea::ResettableResizeArea(VerticalTabStripRegionView* region_view)
    : views::ResizeArea(region_view), region_view_(region_view) {}

ResettableResizeArea::~ResettableResizeArea() {
  region_view_ = nullptr;
  // The base class keeps the region view as its delegate. Clearing it here means that the base's
  // own destruction, which comes after this, no longer finds it.
  clear_delegate();
}

void ResettableResizeArea::OnMouseReleased(const ui::MouseEvent& event) {
  // The base finishes the drag first. A last resize report made during the release then comes
  // before the reset below and cannot write over it.
  views::ResizeArea::OnMouseReleased(event);
  const int buttons = event.flags() & (ui::EF_LEFT_MOUSE_BUTTON | ui::EF_MIDDLE_MOUSE_BUTTON |
                                       ui::EF_RIGHT_MOUSE_BUTTON);
  // The mask drops keyboard modifiers but keeps all three buttons, so Shift with a double click
  // still resets the width, while a double click with left and right together does not.
  if (event.GetClickCount() > 1 && buttons == ui::EF_LEFT_MOUSE_BUTTON && region_view_) {
    // Back to the registered default; no user value is left.
    region_view_->controller()->ResetExpandedWidth();
    region_view_->MarkLayoutDirty();
    region_view_->NotifyPreferredSizeChanged();
  }
}

BEGIN_METADATA(ResettableResizeArea, "browser/ui/views/frame/vertical_tab_strip_region_view")

// HeaderView ----------------------------------------------------------------

HeaderView::HeaderView(VerticalTabStripRegionView* region_view, Browser* browser)
    : region_view_(region_view), browser_(browser) {}

HeaderView::~HeaderView() {
  on_right_.Destroy();
}

// Runs once, right after construction. The tab strip's controller is reached through the region
// view, so the region view must already know its tab strip region by then.
void HeaderView::Build(views::Button::PressedCallback toggle_pressed) {
  toggle_button_ = AddChildView(std::make_unique<ToggleButton>(std::move(toggle_pressed), region_view_));
  spacer_ = AddChildView(std::make_unique<views::View>());
  BrowserTabStripController* controller = region_view_->tab_strip_region_view()->tab_strip()->controller();
  tab_search_button_ = AddChildView(std::make_unique<VerticalTabSearchButton>(controller, browser_));
  on_right_.Init(tabs::kVerticalTabsOnRight, browser_->profile()->GetPrefs(),
                 base::BindRepeating(&HeaderView::Reorder, base::Unretained(this)));
  // Puts the buttons in the order for the current side before the search button's index is read
  // below.
  Reorder();
  SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(2, 6, 2, 6)));
  // Taking the search button's index puts the new button right before it: index 2 after toggle and
  // spacer for a strip on the left, index 0 for one on the right, where the search button comes
  // first.
  horizontal_tab_button_ = AddChildViewAt(
      std::make_unique<HorizontalTabButton>(controller, TabStripControlButton::Edge::kNone),
      *GetIndexOf(tab_search_button_));
  Reorder();
  UpdateButtonsVisibility();
}

// Orders the row so that the toggle stays at the window's outer edge. On the left that is toggle,
// spacer, horizontal tabs, search; on the right it is horizontal tabs, search, spacer, toggle. The
// pref callback can come before Build() has made the horizontal-tabs button, hence the null
// checks.
void HeaderView::Reorder() {
  std::vector<views::View*> order = {toggle_button_, spacer_};
  if (horizontal_tab_button_) {
    order.push_back(horizontal_tab_button_);
  }
  order.push_back(tab_search_button_);
  if (on_right_.GetValue()) {
    // The horizontal-tabs button keeps standing right before the search.
    order = {tab_search_button_, spacer_, toggle_button_};
    if (horizontal_tab_button_) {
      order.insert(order.begin(), horizontal_tab_button_);
    }
  }
  // Going up from index 0 keeps the finished part in place: each view still to be placed stands at
  // or after i, so moving it shifts only views behind it.
  for (size_t i = 0; i < order.size(); ++i) {
    ReorderChildView(order[i], i);
  }
  InvalidateLayout();
}

// Hides buttons as the header narrows, search first and then horizontal tabs; the toggle is never
// hidden, so the strip can still be opened. If all three were 26 wide, a header of 78 would show
// them all, one of 77 would drop the search button and one of 51 would leave only the toggle.
void HeaderView::UpdateButtonsVisibility() {
  const int w = width();
  const int toggle = toggle_button_->GetPreferredSize().width();
  const int search = tab_search_button_->GetPreferredSize().width();
  if (horizontal_tab_button_) {
    const int horizontal = horizontal_tab_button_->GetPreferredSize().width();
    horizontal_tab_button_->SetVisible(w >= horizontal + toggle);
    tab_search_button_->SetVisible(w >= search + horizontal + toggle);
  } else {
    tab_search_button_->SetVisible(w >= search + toggle);
  }
}

void HeaderView::OnBoundsChanged(const gfx::Rect& previous_bounds) {
  UpdateButtonsVisibility();
}

void HeaderView::Layout() {
  // A row: the spacer takes the free width.
  const gfx::Rect r = GetContentsBounds();
  // The first pass adds up what the visible buttons need, and the second places the children from
  // left to right in child order, so Reorder() alone decides the sides. With 228 pixels of
  // contents and three buttons of 26, the spacer gets 228 - 78 = 150.
  int fixed = 0;
  for (views::View* child : children()) {
    if (child != spacer_ && child->GetVisible()) {
      fixed += child->GetPreferredSize().width();
    }
  }
  int x = r.x();
  for (views::View* child : children()) {
    if (!child->GetVisible()) {
      continue;
    }
    // If the buttons need more than the row has, the spacer shrinks to 0 and not below.
    const int w = child == spacer_ ? std::max(0, r.width() - fixed) : child->GetPreferredSize().width();
    child->SetBounds(x, r.y(), w, r.height());
    x += w;
  }
  LayoutImmediatelyIfNeeded();
}

void HeaderView::OnThemeChanged() {
  SetBackground(views::CreateThemedSolidBackground(kColorToolbar));
}

BEGIN_METADATA(HeaderView, "browser/ui/views/frame/vertical_tab_strip_region_view")

// VerticalTabStripScrollContentsView ----------------------------------------

VerticalTabStripScrollContentsView::VerticalTabStripScrollContentsView(
    VerticalTabStripRegionView* region_view)
    : region_view_(region_view) {}

VerticalTabStripScrollContentsView::~VerticalTabStripScrollContentsView() = default;

void VerticalTabStripScrollContentsView::Layout() {
  for (views::View* child : children()) {
    child->SetBoundsRect(GetLocalBounds());
    // Called directly because setting bounds that have not changed need not lay the child out
    // again.
    child->Layout();
  }
  LayoutImmediatelyIfNeeded();
}

void VerticalTabStripScrollContentsView::ChildPreferredSizeChanged(views::View* child) {
  // The calls below can bring another size change from a child back into this method; the flag
  // stops that from recursing.
  if (in_preferred_size_changed_) {
    return;
  }
  in_preferred_size_changed_ = true;
  // The dirty mark must come before the invalidation. The region view's size is often unchanged
  // when only a child has changed, and without the mark its Layout() would leave early.
  region_view_->MarkLayoutDirty();
  region_view_->InvalidateLayout();
  InvalidateLayout();
  in_preferred_size_changed_ = false;
}

void VerticalTabStripScrollContentsView::OnPaint(gfx::Canvas* canvas) {
  canvas->DrawColor(GetColor(kColorToolbar, SK_ColorWHITE));
}

BEGIN_METADATA(VerticalTabStripScrollContentsView,
               "browser/ui/views/frame/vertical_tab_strip_region_view")

// VerticalTabStripRegionView ------------------------------------------------

class VerticalTabStripRegionView::MouseEventWatcher : public views::EventObserver {
 public:
  // Hears presses, entries and exits across the whole window, not just over the strip. The region
  // view is stored before the monitor is made, so it is already set when the first event arrives.
  MouseEventWatcher(VerticalTabStripRegionView* region_view, views::Widget* widget)
      : region_view_(region_view),
        monitor_(views::EventMonitor::CreateWindowMonitor(
            this, widget,
            {ui::EventType::kMousePressed, ui::EventType::kMouseEntered,
             ui::EventType::kMouseExited})) {}

  void OnEvent(const ui::Event& event) override {
    switch (event.type()) {
      case ui::EventType::kMousePressed:
        region_view_->HandleMousePressedInWindow();
        break;
      case ui::EventType::kMouseEntered:
        region_view_->HandleMouseEntered();
        break;
      case ui::EventType::kMouseExited:
        region_view_->HandleMouseExited();
        break;
      default:
        break;
    }
  }

 private:
  VerticalTabStripRegionView* const region_view_;
  std::unique_ptr<views::EventMonitor> monitor_;
};

VerticalTabStripRegionView::VerticalTabStripRegionView(ZelkoBrowserView* browser_view,
                                                       TabStripRegionView* region_view,
                                                       VerticalTabStripController* controller)
    : browser_view_(browser_view),
      browser_(browser_view->browser()),
      controller_(controller),
      region_view_(region_view) {
  CHECK(controller_);
  width_animation_.SetSlideDuration(base::Milliseconds(120));
  // 0 stands for the collapsed end and 1 for the full width. Reset() puts the value there at once,
  // so a new window does not open with a slide.
  width_animation_.Reset(state() == State::kCollapsed ? 0 : 1);
  // 2. The header.
  header_view_ = AddChildView(std::make_unique<HeaderView>(this, browser_));
  header_view_->Build(base::BindRepeating(&VerticalTabStripRegionView::OnToggleButtonPressed,
                                          base::Unretained(this)));
  // 3.
  contents_view_ = AddChildView(std::make_unique<VerticalTabStripScrollContentsView>(this));
  // 5.
  new_tab_button_ = AddChildView(std::make_unique<VerticalTabNewTabButton>(
      this,
      base::BindRepeating(
          [](Browser* browser) { browser->AddTabAt(GURL(), -1, /*foreground=*/true); }, browser_),
      // Read once from the application's main menu.
      zelko_tabs::ShortcutTextForNewTabCommand()));
  // 6.
  resize_area_ = AddChildView(std::make_unique<ResettableResizeArea>(this));
  // 7. The controller's state as it stands.
  controller_observation_.Observe(controller_);
  // The observer hears only of later changes, so the present state is applied by hand from here
  // on. This call ends in Layout(), which uses the header, the contents, the new-tab row and the
  // resize handle; all four have to exist before it.
  UpdateTabStripRegionParent(false);
  header_view_->toggle_button()->UpdateInkDropState();
  resize_area_->SetEnabled(state() == State::kExpanded);
  if (ShouldShowVerticalTabs()) {
    UpdateTabContainerWidth();
  }
  UpdateVisibility();
  UpdateBorder();
}

VerticalTabStripRegionView::~VerticalTabStripRegionView() {
  // The delegate and the observation go first, so that neither the animation nor the controller
  // calls into this view while the steps below take it apart.
  width_animation_.set_delegate(nullptr);
  controller_observation_.Reset();
  // The tab container outlives this view: it must not ask it for a width.
  if (TabContainer* container = tab_strip()->tab_container()) {
    container->SetAvailableWidthCallback(base::RepeatingCallback<int()>());
  }
  // Hands the borrowed region view back while the contents view still exists. Left inside, it
  // would be destroyed together with this view's children.
  UpdateTabStripRegionParent(true);
}

TabStrip* VerticalTabStripRegionView::tab_strip() const {
  return region_view_->tab_strip();
}

// Gives the tab container its source for the width and makes it lay out at once. On a state change
// this runs before the new slide starts; the steps of the slide then reach the tabs through
// OnBoundsChanged().
void VerticalTabStripRegionView::UpdateTabContainerWidth() {
  TabContainer* container = tab_strip()->tab_container();
  container->SetAvailableWidthCallback(base::BindRepeating(
      &VerticalTabStripRegionView::GetAvailableWidthForTabContainer, base::Unretained(this)));
  container->InvalidateIdealBounds();
  container->CompleteAnimationAndLayout();
}

void VerticalTabStripRegionView::SetState(State state) {
  controller_->SetState(state);
}

void VerticalTabStripRegionView::UpdateVisibility() {
  const bool visible = !controller_->ShouldHideStrip();
  if (!visible) {
    // Nothing to watch slide while hidden.
    width_animation_.End();
  }
  SetVisible(visible);
}

void VerticalTabStripRegionView::OnVerticalTabStripStateChanged(State previous, State current) {
  // The handle and the toggle follow the state even while vertical tabs are not showing, so that
  // they are right when the strip comes back. The rest matters only for a strip in use.
  resize_area_->SetEnabled(current == State::kExpanded);
  header_view_->toggle_button()->UpdateInkDropState();
  if (!ShouldShowVerticalTabs()) {
    return;
  }
  UpdateTabContainerWidth();
  if (!gfx::Animation::PrefersReducedMotion()) {
    // Collapsed is the only state that slides shut. Floating and expanded share the full width and
    // therefore the same end of the animation.
    if (current == State::kCollapsed) {
      width_animation_.Hide();
    } else {
      width_animation_.Show();
    }
  } else {
    // The jump brings no series of progress calls, so the new width is announced only by
    // PreferredSizeChanged() below.
    width_animation_.Reset(current == State::kCollapsed ? 0 : 1);
  }
  // Comes after the slide has been started, because hiding the strip ends a running slide.
  UpdateVisibility();
  layout_dirty_ = true;
  PreferredSizeChanged();
  UpdateBorder();
}

void VerticalTabStripRegionView::OnVerticalTabsShownChanged() {
  StopLocationBarAutocomplete();
  UpdateTabStripRegionParent(false);
  UpdateBorder();
}

void VerticalTabStripRegionView::OnVerticalTabStripGeometryChanged() {
  if (ShouldShowVerticalTabs()) {
    UpdateVisibility();
  }
  UpdateBorder();
  layout_dirty_ = true;
  PreferredSizeChanged();
}

// The checks go from strongest to weakest: no size at all without vertical tabs or in a tab's
// fullscreen, a fixed narrow width when collapsed in fullscreen without the toolbar, then a
// running slide, and last the state asked for. A new special case has to go in at the right place
// in this order.
gfx::Size VerticalTabStripRegionView::GetPreferredWidthForState(State state, bool include_border,
                                                                bool ignore_animation) const {
  const int height = std::max(0, views::View::CalculatePreferredSize().height());
  if (!ShouldShowVerticalTabs() ||
      controller_->fullscreen() == VerticalTabStripController::Fullscreen::kTab) {
    return gfx::Size();
  }
  if (controller_->IsBrowserFullscreenWithoutToolbar() && state == State::kCollapsed) {
    // This width is returned as it is, with no border added and no regard to a slide.
    return gfx::Size(kFullscreenCollapsedWidth, height);
  }
  const gfx::Insets insets = include_border ? GetInsets() : gfx::Insets();
  // The border is added to both ends before interpolating, so their difference stays the same.
  // With widths of 48 and 240 and a border of 1, the slide runs from 49 to 241.
  const int collapsed = kCollapsedWidth + insets.width();
  const int expanded = GetExpandedWidth() + insets.width();
  int width = 0;
  // While sliding, the animation's value alone sets the width and the state passed in has no
  // effect. Callers that need the final width must pass ignore_animation.
  if (!ignore_animation && width_animation_.is_animating()) {
    width = InterpolateWidth(collapsed, expanded);
  } else {
    switch (state) {
      case State::kCollapsed:
        width = collapsed;
        break;
      case State::kFloating:
      case State::kExpanded:
        width = expanded;
        break;
    }
  }
  return gfx::Size(std::max(0, width), height);
}

gfx::Size VerticalTabStripRegionView::CalculatePreferredSize() const {
  return GetPreferredWidthForState(state(), true, false);
}

gfx::Size VerticalTabStripRegionView::GetMinimumSize() const {
  // Fullscreen without the toolbar keeps no room for the strip. Otherwise the minimum leaves the
  // slide out, so it changes in one step with the state and not on every frame.
  if (controller_->IsBrowserFullscreenWithoutToolbar()) {
    return gfx::Size();
  }
  // A floating strip never widens the room the window keeps.
  return GetPreferredWidthForState(state() == State::kFloating ? State::kCollapsed : state(), true, true);
}

int VerticalTabStripRegionView::InterpolateWidth(int collapsed, int expanded) const {
  // The tween's integer step between the two widths.
  const int d = expanded - collapsed;
  if (d == 0) {
    return collapsed;
  }
  // One more than the distance gives each whole-pixel result, the last one included, an equal
  // share of the animation's range.
  double span = d > 0 ? d + 1 : d - 1;
  // Just short of the stretched span, so that the value 1 truncates to the exact distance. From 48
  // to 240 the distance is 192 and the span a hair under 193: 0.5 adds 96 and 1 adds 192. A full
  // 193 would overshoot by one pixel at the end.
  span = std::nextafter(span, 0.0);
  return collapsed + static_cast<int>(width_animation_.GetCurrentValue() * span);
}

// The tabs' width without the border. It interpolates over the same distance as the preferred
// size, so at each step of a slide the two differ by exactly the border. A change to the formula
// in one has to be made in the other.
int VerticalTabStripRegionView::GetAvailableWidthForTabContainer() const {
  if (width_animation_.is_animating()) {
    return InterpolateWidth(kCollapsedWidth, GetExpandedWidth());
  }
  return state() == State::kCollapsed ? kCollapsedWidth : GetExpandedWidth();
}

int VerticalTabStripRegionView::GetTabsAreaHeight() const {
  const gfx::Rect contents = GetContentsBounds();
  // Reads the heights set by the last Layout(), so the answer is current only after one. A window
  // too low for the header and the row gives 0, not a negative height.
  return std::max(0, contents.height() - header_view_->height() - new_tab_button_->height());
}

void VerticalTabStripRegionView::OnBoundsChanged(const gfx::Rect& previous_bounds) {
  // A mere move changes nothing for the tabs and is passed over.
  if (!ShouldShowVerticalTabs() || previous_bounds.size() == bounds().size()) {
    return;
  }
  // Comparing widths keeps a change of height alone from forcing the tabs through a full layout.
  // During a slide the width does differ, and this is where the tabs catch up.
  if (GetAvailableWidthForTabContainer() != tab_strip()->width()) {
    TabContainer* container = tab_strip()->tab_container();
    container->InvalidateIdealBounds();
    container->CompleteAnimationAndLayout();
  }
}

void VerticalTabStripRegionView::Layout() {
  if (!layout_dirty_ && bounds().size() == last_size_) {
    LayoutImmediatelyIfNeeded();
    return;
  }
  // Cleared before the children are laid out. A size change they report on the way sets it again,
  // and the next pass then does the work; clearing it at the end would lose that report.
  layout_dirty_ = false;
  last_size_ = bounds().size();
  const gfx::Rect contents = GetContentsBounds();
  const int new_tab_height = new_tab_button_->GetPreferredSize().height();
  // The row is held to the bottom and the header to the top, and the tabs get what is left: at a
  // height of 600, a header of 40 and a row of 32 would leave 528.
  new_tab_button_->SetBounds(contents.x(), contents.bottom() - new_tab_height, contents.width(),
                             new_tab_height);
  new_tab_button_->Layout();
  header_view_->SetBounds(contents.x(), contents.y(), contents.width(), kHeaderHeight);
  // The header's Layout() counts visible buttons only, so their visibility is settled first.
  // Relying on the bounds change would miss a pass in which the header keeps its size.
  header_view_->UpdateButtonsVisibility();
  header_view_->Layout();
  contents_view_->SetBounds(contents.x(), header_view_->bounds().bottom(), contents.width(),
                            std::max(0, contents.height() - new_tab_height - kHeaderHeight));
  contents_view_->Layout();
  if (views::View* search = region_view_->tab_search_button()) {
    const PrefService* prefs = browser_->profile()->GetPrefs();
    // The horizontal strip's search button never shows beside the vertical one. With horizontal
    // tabs the preference decides, and one that is not registered counts as on.
    search->SetVisible(!ShouldShowVerticalTabs() &&
                       (!prefs->FindPreference(tabs::kTabsSearchShow) ||
                        prefs->GetBoolean(tabs::kTabsSearchShow)));
  }
  // The handle lies along the edge that faces the page: the left one for a strip on the right,
  // else the right one. It overlaps the other children and takes no width from them; as the last
  // child added it lies on top and gets the pointer first.
  const int x = controller_->IsOnRight() ? 0 : width() - kResizeAreaWidth;
  resize_area_->SetBounds(x, contents.y(), kResizeAreaWidth, contents.height());
  LayoutImmediatelyIfNeeded();
}

void VerticalTabStripRegionView::UpdateBorder() {
  const bool on_right = controller_->IsOnRight();
  const bool rounded = base::FeatureList::IsEnabled(zelko::features::kZelkoWebViewRoundedCorners);
  // The painted line is used without rounded corners, in windows that are not normal browser
  // windows, and for a floating strip. Both kinds of border take one pixel on the page's side, so
  // changing from one to the other never alters the contents' width.
  if (!rounded || !browser_->is_type_normal() ||
      (ShouldShowVerticalTabs() && state() == State::kFloating)) {
    SetBorder(std::make_unique<SideBorder>(on_right, kColorVerticalTabSeparator));
  } else {
    SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(0, on_right ? 1 : 0, 0, on_right ? 0 : 1)));
  }
  layout_dirty_ = true;
}

// Moves the tab strip's region view to where the current mode wants it. It may be called at any
// time: the place is read from the view tree, so a call without a change of mode moves nothing. In
// the destructor it always takes the horizontal branch.
void VerticalTabStripRegionView::UpdateTabStripRegionParent(bool in_destruction) {
  layout_dirty_ = true;
  const bool vertical = !in_destruction && ShouldShowVerticalTabs();
  const bool inside = Contains(region_view_);
  region_view_->UpdateEmbedderViewsVisibility(!vertical);
  if (!vertical) {
    if (inside && home_parent_) {
      // Removing the view hands over its ownership, so the pointer keeps it alive between the two
      // parents.
      std::unique_ptr<views::View> view = contents_view_->RemoveChildViewT(region_view_);
      home_parent_->AddChildViewAt(std::move(view), 0);
    }
    region_view_->SetVertical(false);
  } else {
    if (!inside) {
      // Noted before each move inwards, since this is the only record of where the view must
      // return. A region view without a parent is not moved at all.
      home_parent_ = region_view_->parent();
      if (home_parent_) {
        std::unique_ptr<views::View> view = home_parent_->RemoveChildViewT(region_view_);
        contents_view_->AddChildView(std::move(view));
      }
    }
    region_view_->SetVertical(true);
    region_view_->SetVisible(true);
  }
  // Only one of the two new-tab buttons shows at a time: the tab strip's own with horizontal tabs,
  // this view's row with vertical ones.
  if (region_view_->new_tab_button()) {
    region_view_->new_tab_button()->SetVisible(!vertical);
  }
  new_tab_button_->SetVisible(vertical);
  // The requests below would have a view that is being destroyed measured and laid out again.
  if (in_destruction) {
    return;
  }
  PreferredSizeChanged();
  if (home_parent_) {
    home_parent_->InvalidateLayout();
  }
  browser_view_->InvalidateLayout();
  // Run at once and not only requested, so the moved region view has its new bounds when the
  // caller goes on.
  Layout();
}

// The view's own events and those of the window watcher meet in the same handlers, so one pointer
// movement may be reported more than once.
void VerticalTabStripRegionView::OnMouseEntered(const ui::MouseEvent& event) {
  HandleMouseEntered();
}

void VerticalTabStripRegionView::OnMouseExited(const ui::MouseEvent& event) {
  HandleMouseExited();
}

void VerticalTabStripRegionView::StopLocationBarAutocomplete() {
  // Each link from the window to the autocomplete controller may be null, and then there is
  // nothing to stop.
  BrowserWindow* window = browser_->window();
  LocationBar* location_bar = window ? window->GetLocationBar() : nullptr;
  OmniboxController* controller = location_bar ? location_bar->GetOmniboxController() : nullptr;
  if (controller && controller->autocomplete_controller()) {
    controller->autocomplete_controller()->Stop(/*clear_result=*/true);
  }
}

void VerticalTabStripRegionView::HandleMouseEntered() {
  StopLocationBarAutocomplete();
  controller_->OnPointerEntered();
}

void VerticalTabStripRegionView::AddedToWidget() {
  // The monitor needs a widget, which the view does not have while it is being constructed.
  // Leaving the widget drops the watcher, and joining one makes a new watcher for it.
  mouse_watcher_ = std::make_unique<MouseEventWatcher>(this, GetWidget());
}

void VerticalTabStripRegionView::RemovedFromWidget() {
  mouse_watcher_.reset();
}

void VerticalTabStripRegionView::HandleMousePressedInWindow() {
  StopLocationBarAutocomplete();
  controller_->OnPointerPressed();
}

void VerticalTabStripRegionView::HandleMouseExited() {
  // Moving from the strip onto one of its children leaves only the region
  // view, not the strip.
  if (const views::Widget* widget = GetWidget(); widget && widget->IsMouseInside()) {
    return;
  }
  controller_->OnPointerExited();
}

void VerticalTabStripRegionView::OnToggleButtonPressed() {
  controller_->Toggle();
}

std::unique_ptr<base::ScopedClosureRunner> VerticalTabStripRegionView::ExpandTabStripForDragging() {
  // The caller keeps the runner for as long as the drag needs the strip open, since destroying it
  // runs the controller's closure. A null runner leaves the bounds alone and is passed on as it
  // is.
  std::unique_ptr<base::ScopedClosureRunner> runner = controller_->ExpandForDrag();
  if (runner) {
    // The drag measures the strip at once, before any layout pass.
    SetBoundsRect(gfx::Rect(bounds().origin(), GetPreferredSize()));
  }
  return runner;
}

void VerticalTabStripRegionView::OnResize(int resize_amount, bool done_resizing) {
  // Reports that come after the strip left the expanded state (collapsed
  // by a command while the handle is held) are dropped by the controller.
  if (!controller_->OnResize(resize_amount, done_resizing, width() - GetInsets().width())) {
    return;
  }
  // A slide still running would go on setting the preferred width and hide the one just dragged
  // to.
  if (width_animation_.is_animating()) {
    width_animation_.End();
  }
  layout_dirty_ = true;
  PreferredSizeChanged();
}

// Each step asks for a new preferred size. When the parent grants it, the changed bounds bring the
// tabs along through OnBoundsChanged().
void VerticalTabStripRegionView::AnimationProgressed(const gfx::Animation* animation) {
  layout_dirty_ = true;
  PreferredSizeChanged();
}

void VerticalTabStripRegionView::AnimationEnded(const gfx::Animation* animation) {
  // One more pass is needed here: the animation no longer counts as running, so the width now
  // comes from the state and not from the interpolation.
  layout_dirty_ = true;
  PreferredSizeChanged();
}

void VerticalTabStripRegionView::OnThemeChanged() {
  SetBackground(views::CreateThemedSolidBackground(kColorToolbar));
  UpdateBorder();
}

BEGIN_METADATA(VerticalTabStripRegionView, "browser/ui/views/frame/vertical_tab_strip_region_view")
