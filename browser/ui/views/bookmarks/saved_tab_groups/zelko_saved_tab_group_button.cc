#include "browser/ui/views/bookmarks/saved_tab_groups/zelko_saved_tab_group_button.h"

#include <algorithm>
#include <array>

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/color.h"
#include "ui/views/widget/widget.h"

namespace {

struct FrameColors {
  tab_groups::TabGroupColorId color;
  ui::ColorId inactive;
  ui::ColorId active;
};

// Sorted by group colour.
constexpr std::array<FrameColors, 9> kFrameColors = {{
    {tab_groups::TabGroupColorId::kGrey, kColorTabGroupTabStripFrameInactiveGrey,
     kColorTabGroupTabStripFrameActiveGrey},
    {tab_groups::TabGroupColorId::kBlue, kColorTabGroupTabStripFrameInactiveBlue,
     kColorTabGroupTabStripFrameActiveBlue},
    {tab_groups::TabGroupColorId::kRed, kColorTabGroupTabStripFrameInactiveRed,
     kColorTabGroupTabStripFrameActiveRed},
    {tab_groups::TabGroupColorId::kYellow, kColorTabGroupTabStripFrameInactiveYellow,
     kColorTabGroupTabStripFrameActiveYellow},
    {tab_groups::TabGroupColorId::kGreen, kColorTabGroupTabStripFrameInactiveGreen,
     kColorTabGroupTabStripFrameActiveGreen},
    {tab_groups::TabGroupColorId::kPink, kColorTabGroupTabStripFrameInactivePink,
     kColorTabGroupTabStripFrameActivePink},
    {tab_groups::TabGroupColorId::kPurple, kColorTabGroupTabStripFrameInactivePurple,
     kColorTabGroupTabStripFrameActivePurple},
    {tab_groups::TabGroupColorId::kCyan, kColorTabGroupTabStripFrameInactiveCyan,
     kColorTabGroupTabStripFrameActiveCyan},
    {tab_groups::TabGroupColorId::kOrange, kColorTabGroupTabStripFrameInactiveOrange,
     kColorTabGroupTabStripFrameActiveOrange},
}};

}  // namespace

ZelkoSavedTabGroupButton::~ZelkoSavedTabGroupButton() = default;

// static
ui::ColorId ZelkoSavedTabGroupButton::GetFrameColorId(tab_groups::TabGroupColorId color,
                                                      bool active) {
  const auto it = std::lower_bound(
      kFrameColors.begin(), kFrameColors.end(), color,
      [](const FrameColors& row, tab_groups::TabGroupColorId c) { return row.color < c; });
  // The nine colours are all in the table.
  CHECK(it != kFrameColors.end() && it->color == color);
  return active ? it->active : it->inactive;
}

void ZelkoSavedTabGroupButton::UpdateButtonAppearance() {
  // 1. Nothing to resolve colours with outside a widget.
  views::Widget* widget = GetWidget();
  if (!widget) {
    return;
  }
  // 2.-4. One colour for the text in every state.
  const ui::ColorId color_id = GetFrameColorId(tab_group_color_id(), widget->ShouldPaintAsActive());
  for (ButtonState state : {ButtonState::kNormal, ButtonState::kHovered, ButtonState::kPressed,
                            ButtonState::kDisabled}) {
    SetTextColorId(state, color_id);
  }
  // 5.-6. The chip: the frame colour, faint.
  const SkColor frame_color = GetColor(color_id);
  SetBackground(views::CreateRoundedRectBackground(SkColorSetA(frame_color, kBackgroundAlpha),
                                                   kCornerRadius, kOutlineThickness));
  // 7.-8. The outline only while the group is open; the room it takes
  // stays either way, so the size never changes.
  std::unique_ptr<views::Border> inner =
      is_group_in_tabstrip()
          ? views::CreateRoundedRectBorder(kOutlineThickness, kCornerRadius,
                                           SkColorSetA(frame_color, kOutlineAlpha))
          : views::CreateEmptyBorder(gfx::Insets(kOutlineThickness));
  SetBorder(views::CreatePaddedBorder(std::move(inner), gfx::Insets::VH(4, 8)));
  // 9. A square for a group without a title, else the button's own size.
  // Setting an equal size changes nothing and announces nothing.
  SetPreferredSize(GetText().empty() ? gfx::Size(kUntitledSize, kUntitledSize)
                                     : CalculatePreferredSize());
}

BEGIN_METADATA(ZelkoSavedTabGroupButton,
               "browser/ui/views/bookmarks/saved_tab_groups/zelko_saved_tab_group_button")
