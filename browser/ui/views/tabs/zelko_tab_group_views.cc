/*
 * Sizes, colours and places the header chip, underline and highlight of a tab group for vertical
 * strips and for horizontal strips with or without the horizontal tabs update. Each view asks for
 * the orientation and the feature state when it needs them and keeps neither. With the update off
 * in a horizontal strip, most values come from the base classes. In a vertical strip the underline
 * becomes a bar along the group's rows and the highlight is not drawn.
 */
#include "browser/ui/views/tabs/zelko_tab_group_views.h"

#include <algorithm>

#include "base/feature_list.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/ui_features.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/font_list.h"

namespace {

bool HorizontalTabsUpdate() {
  return base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate);
}

// Mixes each channel by `alpha`, rounds to nearest and returns an opaque colour. At 0x26 / 255,
// about 15 percent, a channel of 0 over 255 becomes 217.
SkColor Blend(SkColor over, SkColor under, float alpha) {
  auto mix = [alpha](int a, int b) { return static_cast<int>(a * alpha + b * (1 - alpha) + 0.5f); };
  return SkColorSetARGB(0xFF, mix(SkColorGetR(over), SkColorGetR(under)),
                        mix(SkColorGetG(over), SkColorGetG(under)),
                        mix(SkColorGetB(over), SkColorGetB(under)));
}

}  // namespace

// ZelkoTabGroupHeader -------------------------------------------------------

ZelkoTabGroupHeader::ZelkoTabGroupHeader(TabSlotController* controller,
                                         const tab_groups::TabGroupId& group)
    : TabGroupHeader(controller, group) {}

ZelkoTabGroupHeader::~ZelkoTabGroupHeader() = default;

bool ZelkoTabGroupHeader::IsVertical() const {
  return tabs::utils::ShouldShowVerticalTabs(controller()->GetBrowser());
}

// The base runs first, because the values set here replace its own. A horizontal strip without the
// update takes only the insets and keeps the base's title and background.
void ZelkoTabGroupHeader::VisualsChanged() {
  TabGroupHeader::VisualsChanged();
  const bool vertical = IsVertical();
  chip_insets_ = gfx::Insets::TLBR(HorizontalTabsUpdate() && !vertical ? 4 : 1, 4,
                                   HorizontalTabsUpdate() && !vertical ? 4 : 1, 4);
  if (!HorizontalTabsUpdate() && !vertical) {
    return;
  }
  title_color_ = GetGroupColor();
  title_font_size_ = 13;
  title_line_height_ = vertical ? 0 : 24;
  if (vertical) {
    // A vertical header has no blended background, so one left from a horizontal layout is
    // cleared. Layout then applies the chip bounds for rows.
    chip_background_.reset();
    Layout();
  } else {
    // The group colour blended over the inactive tab background.
    constexpr float kBlend = 0x26 / 255.f;
    chip_background_ = Blend(GetGroupColor(), GetColor(kColorToolbar, SK_ColorWHITE), kBlend);
  }
  SchedulePaint();
}

int ZelkoTabGroupHeader::GetDesiredWidth() const {
  // The wider of the chip as laid out and the chip as its title needs it. For 60 the header asks
  // for 66 in an updated horizontal strip, 64 in a vertical one with the update, and 94 without
  // it.
  const int w = std::max(title_chip_bounds().width(), GetTitleChipWidth());
  if (HorizontalTabsUpdate() && !IsVertical()) {
    return w + 6;
  }
  return w + (HorizontalTabsUpdate() ? 4 : 34);
}

void ZelkoTabGroupHeader::Layout() {
  TabGroupHeader::Layout();
  if (!IsVertical()) {
    return;
  }
  // The chip fills the header, less 4 on every side.
  gfx::Rect chip = GetContentsBounds();
  // Contents of 200 by 32 leave a chip of 192 by 24. This replaces the chip bounds the base layout
  // has just set.
  chip.Inset(gfx::Insets(4));
  set_title_chip_bounds(chip);
}

BEGIN_METADATA(ZelkoTabGroupHeader, "browser/ui/views/tabs/zelko_tab_group_header")

// ZelkoTabGroupUnderline ----------------------------------------------------

ZelkoTabGroupUnderline::ZelkoTabGroupUnderline(TabSlotController* controller,
                                               const tab_groups::TabGroupId& group)
    : TabGroupUnderline(controller, group) {}

ZelkoTabGroupUnderline::~ZelkoTabGroupUnderline() = default;

bool ZelkoTabGroupUnderline::IsVertical() const {
  return tabs::utils::ShouldShowVerticalTabs(controller()->GetBrowser());
}

int ZelkoTabGroupUnderline::GetStrokeInset() const {
  return HorizontalTabsUpdate() ? 3 : 17;
}

gfx::Rect ZelkoTabGroupUnderline::CalculateUnderlineBounds(const views::View* leading,
                                                           const views::View* trailing) const {
  if (!IsVertical()) {
    if (HorizontalTabsUpdate()) {
      // Inset 5 at both ends.
      const int left = leading->x() + 5;
      const int right = trailing->bounds().right() - 5;
      // From a leading x of 10 to a trailing right edge of 110 the line runs from 15 to 105, 90
      // wide. A group narrower than the two insets gets width 0 instead of a negative one.
      return gfx::Rect(left, leading->bounds().bottom() - kStrokeThickness,
                       std::max(0, right - left), kStrokeThickness);
    }
    return TabGroupUnderline::CalculateUnderlineBounds(leading, trailing);
  }
  gfx::Rect a = leading->bounds();
  gfx::Rect b = trailing->bounds();
  // The bar reaches 4 below the last row. A trailing view without height gets no such extension,
  // so a group with no height at all still gives 0, which UpdateBounds relies on to hide the bar.
  if (b.height() != 0) {
    b.set_height(b.height() + 4);
  }
  // Leading rows 0 to 30 and trailing rows 64 to 94 give a bar from 0 to 98. Taking the minimum
  // and maximum keeps this right while the views are out of order.
  const int top = std::min(a.y(), b.y());
  const int bottom = std::max(a.bottom(), b.bottom());
  return gfx::Rect(0, top, kVerticalLineWidth, bottom - top);
}

void ZelkoTabGroupUnderline::UpdateBounds(const views::View* leading, const views::View* trailing) {
  TabGroupUnderline::UpdateBounds(leading, trailing);
  // The base decides on visibility first; an underline it has hidden stays hidden, and only a
  // visible one gets the vertical bounds.
  if (!IsVertical() || !GetVisible() || !leading || !trailing) {
    return;
  }
  const gfx::Rect b = CalculateUnderlineBounds(leading, trailing);
  if (b.height() == 0) {
    SetVisible(false);
    return;
  }
  SetBoundsRect(b);
}

SkColor ZelkoTabGroupUnderline::GetPaintColor() const {
  const SkColor color = GetGroupColor();
  if (HorizontalTabsUpdate() && !IsVertical()) {
    // Replaces the alpha with 0x99, which is 60 percent, and leaves the colour channels alone.
    return (color & 0x00FFFFFF) | 0x99000000;
  }
  return color;
}

void ZelkoTabGroupUnderline::OnPaint(gfx::Canvas* canvas) {
  if (IsVertical()) {
    // A bar with rounded ends down the group's left edge.
    canvas->FillRoundRect(GetLocalBounds(), 2, GetPaintColor());
    return;
  }
  canvas->FillRoundRect(GetLocalBounds(), 1, GetPaintColor());
}

BEGIN_METADATA(ZelkoTabGroupUnderline, "browser/ui/views/tabs/zelko_tab_group_underline")

// ZelkoTabGroupHighlight ----------------------------------------------------

ZelkoTabGroupHighlight::ZelkoTabGroupHighlight(TabSlotController* controller,
                                               const tab_groups::TabGroupId& group)
    : TabGroupHighlight(controller, group), controller_(controller) {}

ZelkoTabGroupHighlight::~ZelkoTabGroupHighlight() = default;

bool ZelkoTabGroupHighlight::ShouldDraw() const {
  // Only a horizontal strip without the update draws the highlight; either condition alone turns
  // it off.
  return !(tabs::utils::ShouldShowVerticalTabs(controller_->GetBrowser()) || HorizontalTabsUpdate());
}

BEGIN_METADATA(ZelkoTabGroupHighlight, "browser/ui/views/tabs/zelko_tab_group_highlight")
