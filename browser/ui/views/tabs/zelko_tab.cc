/*
 * Adapts the platform's tab and its painting to two conditions that are asked for again on each
 * call: whether the browser shows vertical tabs, and whether the newer horizontal look is on.
 * ZelkoTab installs a ZelkoTabStyle when it is built, and the overrides hand over to the base
 * class where neither condition calls for a change. UpdateIconVisibility decides what a tab shows,
 * and Layout relies on that choice to centre the close box. PaintTab takes its shape from GetPath
 * and its colour from GetTabBackgroundColor. A change of the vertical-tabs preference lays the tab
 * out again.
 */
#include "browser/ui/views/tabs/zelko_tab.h"

#include <algorithm>

#include "base/feature_list.h"
#include "browser/ui/tabs/tab_colors.h"
#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/tabs/vertical_tab_geometry.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/views/widget/widget.h"

namespace {

bool HorizontalTabsUpdate() {
  return base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate);
}

}  // namespace

// ZelkoTabStyle -------------------------------------------------------------

ZelkoTabStyle::~ZelkoTabStyle() = default;

bool ZelkoTabStyle::IsVertical() const {
  return tabs::utils::ShouldShowVerticalTabs(tab()->controller()->GetBrowser());
}

// A selected tab that is not active keeps the platform's colour even in the vertical strip. The
// hovered argument has no effect on the two vertical colours; PaintTab puts in the hover colour
// itself.
SkColor ZelkoTabStyle::GetTabBackgroundColor(SelectionState state, bool hovered) const {
  if (!IsVertical() || state == SelectionState::kSelected) {
    return TabStyle::GetTabBackgroundColor(state, hovered);
  }
  const ui::ColorId id = state == SelectionState::kActive ? kColorVerticalTabActiveBackground
                                                          : kColorVerticalTabInactiveBackground;
  // Red stands out where a tab is painted outside a window.
  return tab()->GetColor(id, SkColorSetRGB(0xFF, 0, 0));
}

int ZelkoTabStyle::GetStrokeThickness(bool should_paint_as_active) const {
  if (HorizontalTabsUpdate() || IsVertical()) {
    return 0;
  }
  return TabStyle::GetStrokeThickness(should_paint_as_active);
}

gfx::Rect ZelkoTabStyle::GetSeparatorBounds() const {
  if (IsVertical()) {
    return gfx::Rect();
  }
  return TabStyle::GetSeparatorBounds();
}

float ZelkoTabStyle::GetSeparatorOpacity(bool for_layout, bool leading) const {
  if (!HorizontalTabsUpdate() || IsVertical()) {
    return TabStyle::GetSeparatorOpacity(for_layout, leading);
  }
  Tab* t = tab();
  // Just the trailing separator is ever visible here, so two neighbours do not both draw a line at
  // the edge they share. A highlighted tab on either side of that edge hides it.
  if (leading || t->data().pinned || t->IsActive() || t->IsSelected() || t->IsHovered()) {
    return 0;
  }
  const float own = t->IsHovered() ? 1.f : 0.f;
  // The next tab in the strip.
  const std::optional<int> index = t->controller()->GetModelIndexOf(t);
  Tab* next = index ? t->controller()->GetTabAt(*index + 1) : nullptr;
  // The last tab has no neighbour that could hide its separator, and a layout query leaves out the
  // neighbour's passing state, such as hover.
  if (!next || for_layout) {
    return 1.f - std::max(0.f, own);
  }
  if (next->group() && next->group() != t->group()) {
    return 0;
  }
  if (next->IsActive() || next->IsSelected() || next->IsHovered()) {
    return 0;
  }
  return 1.f - own;
}

gfx::Path ZelkoTabStyle::GetPath(PathType type, float scale, bool force_active) const {
  Tab* t = tab();
  if (!t->data().pinned || !IsVertical()) {
    return TabStyle::GetPath(type, scale, force_active);
  }
  gfx::Path path;
  if (t->width() <= 0 || t->height() <= 0) {
    return path;
  }
  const bool tiled = t->controller()->IsTabTiled(t);
  // Hit tests and the children's clip still get an outline, so the tab keeps its shape for input
  // while the tile's background shows in place of its fill.
  if (tiled && !t->IsActive() && (type == PathType::kFill || type == PathType::kBorder)) {
    return path;
  }
  float radius = type == PathType::kHitTest ? 0 : kCornerRadius;
  float x = 0;
  float y = 0;
  float w = t->width() * scale;
  float h = t->height() * scale;
  auto inset = [&](float by) {
    x += by;
    y += by;
    w -= 2 * by;
    h -= 2 * by;
  };
  if (type == PathType::kFill || type == PathType::kBorder) {
    // At scale 1 a 32 by 32 tab gets a 31 by 31 square at 0.5, 0.5; if it is tiled, the further
    // inset of 4 makes that 23 by 23 at 4.5, 4.5.
    inset(0.5f * scale);
  } else if (type == PathType::kInteriorClip) {
    inset(1.5f * scale);
    radius = static_cast<int>(kCornerRadius - scale);
  }
  if (tiled) {
    inset(4 * scale);
  }
  // The insets can use up a small tab: a tiled fill 8 wide comes to 8 - 1 - 8 = -1, and the path
  // stays empty.
  if (radius >= 0 && w > 0 && h > 0) {
    path.AddRoundRect({x, y, w, h}, radius * scale);
  }
  return path;
}

TabStyle::OutlineEdges ZelkoTabStyle::AdjustOutlineEdges(PathType type, float scale,
                                                        OutlineEdges edges) const {
  const bool vertical = IsVertical();
  // The edges are in scaled units, so the amounts are scaled too: at scale 2 the horizontal strip
  // moves top and bottom by 8 and the sides by 10.
  const float in = (vertical ? 1 : 4) * scale;
  const float out = (vertical ? 6 : 5) * scale;
  edges.top += in;
  edges.bottom -= in;
  edges.left -= out;
  edges.right += out;
  return edges;
}

void ZelkoTabStyle::PaintTab(gfx::Canvas* canvas) const {
  Tab* t = tab();
  const bool vertical = IsVertical();
  // A tiled tab that is not active has no fill of its own: the tile's
  // background shows.
  const bool tiled_inactive = t->controller()->IsTabTiled(t) && !t->IsActive();
  if (!vertical) {
    if (!tiled_inactive) {
      TabStyle::PaintTab(canvas);
    }
  } else if (!tiled_inactive) {
    // Only the background, in the fill outline: no separators, no strokes.
    const SelectionState state = GetSelectionState();
    const SkColor color = GetTabBackgroundColor(state, t->IsHovered());
    // An inactive row that is not hovered paints nothing, which leaves the strip's background in
    // view. Hover gives it the hover colour, while active and selected rows keep their own.
    if (state != SelectionState::kInactive || t->IsHovered()) {
      canvas->FillPath(GetPath(PathType::kFill),
                       state == SelectionState::kInactive
                           ? t->GetColor(kColorTabBackgroundInactiveHover, 0xFFE8E8E8)
                           : color);
    }
  }
  // Pinned tabs get an outline: the border outline in the vertical strip.
  if (t->data().pinned && vertical) {
    // Setting the 0x20 alpha bit keeps a faint separator colour visible: the fallback's alpha of
    // 0x0C becomes 0x2C. For a tiled tab that is not active the border path is empty, so no
    // outline appears.
    canvas->StrokePath(GetPath(PathType::kBorder), 1,
                       t->GetColor(kColorVerticalTabSeparator, 0x0C000000) | 0x20000000);
  } else if (t->data().pinned && HorizontalTabsUpdate()) {
    // GetStrokeThickness gives 0 in this look, so the pinned outline is drawn here. A tab outside
    // a widget takes the inactive colour.
    const views::Widget* widget = t->GetWidget();
    const bool active = widget && widget->ShouldPaintAsActive();
    canvas->StrokePath(GetPath(PathType::kBorder), 1,
                       active ? t->GetColor(kColorTabStrokeFrameActive, SK_ColorGRAY)
                              : t->GetColor(kColorTabStrokeFrameInactive, SK_ColorGRAY));
  }
}

// ZelkoTab ------------------------------------------------------------------

ZelkoTab::ZelkoTab(TabSlotController* controller) : Tab(controller) {
  SetTabStyle(std::make_unique<ZelkoTabStyle>(this));
  if (Browser* browser = controller->GetBrowser()) {
    // The unretained callback relies on the Destroy call in the destructor, which ends the
    // subscription before the tab goes away.
    vertical_tabs_enabled_.Init(tabs::kVerticalTabsEnabled, browser->profile()->GetPrefs(),
                                base::BindRepeating(&ZelkoTab::OnVerticalTabsChanged,
                                                    base::Unretained(this)));
  }
}

ZelkoTab::~ZelkoTab() {
  vertical_tabs_enabled_.Destroy();
}

bool ZelkoTab::IsVertical() const {
  return tabs::utils::ShouldShowVerticalTabs(controller()->GetBrowser());
}

void ZelkoTab::OnVerticalTabsChanged() {
  // Cleared before the layout, which could otherwise start from the value left by the other
  // orientation.
  extra_padding_before_content_ = false;
  InvalidateLayout();
  Layout();
}

gfx::Size ZelkoTab::CalculatePreferredSize() const {
  return gfx::Size(tabs::GetStandardTabWidth(),
                   IsVertical() ? tabs::kVerticalTabHeight : Tab::kTabHeight);
}

std::u16string ZelkoTab::GetTooltipText(const gfx::Point& point) const {
  Browser* browser = controller()->GetBrowser();
  if (!browser) {
    return {};
  }
  PrefService* prefs = browser->profile()->GetPrefs();
  // FindPreference is asked first because reading an unregistered preference is an error; without
  // the preference the tooltip is empty.
  if (prefs->FindPreference(tabs::kTabHoverMode) &&
      prefs->GetInteger(tabs::kTabHoverMode) == static_cast<int>(tabs::TabHoverMode::kTooltip)) {
    return Tab::GetTooltipText(point);
  }
  return {};
}

std::optional<SkColor> ZelkoTab::GetGroupColor() const {
  if (IsVertical() || HorizontalTabsUpdate()) {
    return std::nullopt;
  }
  return Tab::GetGroupColor();
}

void ZelkoTab::ActiveStateChanged() {
  Tab::ActiveStateChanged();
  // Comes after the base class, so that the clickable state chosen here is the one that stands
  // after an activation change.
  UpdateAlertIndicatorEnabled();
}

void ZelkoTab::UpdateAlertIndicatorEnabled() {
  Browser* browser = controller()->GetBrowser();
  if (browser) {
    PrefService* prefs = browser->profile()->GetPrefs();
    // With the preference set the platform's decision is skipped altogether. Without a browser, or
    // with the preference unset or unregistered, the platform decides.
    if (prefs->FindPreference(tabs::kMuteIndicatorNotClickable) &&
        prefs->GetBoolean(tabs::kMuteIndicatorNotClickable)) {
      // The indicator only shows the audio state.
      alert_clickable_ = false;
      return;
    }
  }
  Tab::UpdateAlertIndicatorEnabled();
}

int ZelkoTab::GetWidthOfLargestSelectableRegion() const {
  int w = width();
  if (showing_alert_indicator_) {
    w -= alert_bounds_.width();
  }
  if (showing_close_button_) {
    w -= close_button_bounds_.width();
  }
  // A tab 100 wide with a 16 wide alert and a 16 wide close box leaves 68; a tab narrower than its
  // buttons gives 0.
  return std::max(0, w);
}

void ZelkoTab::MaybeAdjustLeftForPinnedTab(gfx::Rect* bounds, int visual_width) const {
  if (!IsVertical()) {
    Tab::MaybeAdjustLeftForPinnedTab(bounds, visual_width);
    return;
  }
  // Keeps the element inside the tab where it fits: in a tab 34 wide, one 16 wide starts at 9, one
  // 30 wide at 4, and one wider than the tab at 0.
  bounds->set_x(std::min(kVerticalLeftEdge, std::max(0, width() - bounds->width())));
}

void ZelkoTab::UpdateIconVisibility() {
  const bool vertical = IsVertical();
  Tab::UpdateIconVisibility();
  if (!vertical) {
    return;
  }
  if (height() > 0 && height() < GetTabHeightLayoutValue()) {
    // The platform's rule for low tabs holds only in the horizontal strip:
    // here the normal rules apply whatever the height.
    showing_alert_indicator_ = data().audible || data().muted;
    showing_icon_ = true;
    showing_close_button_ = !data().pinned;
  }
  // A width of 0 does not count as collapsed here, so a tab that has no size yet keeps the normal
  // choices.
  if (width() > kCollapsedWidth || width() == 0) {
    return;
  }
  // From here on exactly one element shows. An alert comes first, then the close box of an active
  // unpinned tab unless floating vertical tabs are enabled, then the icon.
  center_icon_ = true;
  if (data().pinned) {
    showing_icon_ = !showing_alert_indicator_;
    showing_close_button_ = false;
    return;
  }
  showing_close_button_ = !showing_alert_indicator_ &&
                          !tabs::utils::IsFloatingVerticalTabsEnabled(controller()->GetBrowser()) &&
                          IsActive();
  showing_icon_ = !showing_alert_indicator_ && !showing_close_button_;
}

int ZelkoTab::GetTabHeightLayoutValue() const {
  return HorizontalTabsUpdate() ? 32 : Tab::kTabHeight;
}

bool ZelkoTab::ShouldRenderAsNormalTab() const {
  // The + 1 makes the limit inclusive, in step with the test in Layout: 34 is collapsed, 35 is
  // not.
  if (IsVertical() && width() < kCollapsedWidth + 1) {
    return false;
  }
  return Tab::ShouldRenderAsNormalTab();
}

void ZelkoTab::Layout() {
  Tab::Layout();
  // Done after the base layout so that the centred position is the last one set; a 16 wide box in
  // a 34 wide tab moves to 17 - 8 = 9.
  if (IsVertical() && width() <= kCollapsedWidth && showing_close_button_) {
    close_button_bounds_.set_x(width() / 2 - close_button_bounds_.width() / 2);
  }
}
