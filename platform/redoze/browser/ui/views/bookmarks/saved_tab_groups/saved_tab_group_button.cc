/*
 * Keeps a copy of what it needs from a saved group (guid, colour, open state) and turns it into
 * text, chip and border. The look depends on the widget's colours, so it is applied on joining a
 * widget and again on theme, activation and group changes. The widget observation lasts only while
 * the button is in a live widget.
 */
#include "redoze/browser/ui/views/bookmarks/saved_tab_groups/saved_tab_group_button.h"

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/color/color_provider.h"
#include "ui/gfx/color.h"
#include "ui/views/controls/label.h"

namespace {

ui::ColorId FrameColorId(tab_groups::TabGroupColorId color) {
  // Relies on the frame colour ids being consecutive, in the order of the group colours and
  // starting at grey.
  return static_cast<ui::ColorId>(kColorTabGroupTabStripFrameActiveGrey + static_cast<int>(color));
}

tab_groups::TabGroupColorId ColorOf(const SavedTabGroup& group) {
  // The model keeps only the nine colours.
  return static_cast<tab_groups::TabGroupColorId>(group.color);
}

}  // namespace

SavedTabGroupButton::SavedTabGroupButton(const SavedTabGroup& group, PressedCallback callback)
    : views::LabelButton(std::move(callback), group.title),
      guid_(group.saved_guid),
      color_(ColorOf(group)),
      is_group_in_tabstrip_(group.local_group_id.has_value()) {
  label()->SetFontList(gfx::FontList().DeriveWithSizeDelta(-1));
  SetTooltipText(group.title);
}

SavedTabGroupButton::~SavedTabGroupButton() = default;

void SavedTabGroupButton::UpdateFromGroup(const SavedTabGroup& group) {
  // The fields are set before the appearance is updated, so an override reads the new state.
  color_ = ColorOf(group);
  is_group_in_tabstrip_ = group.local_group_id.has_value();
  SetText(group.title);
  SetTooltipText(group.title);
  UpdateButtonAppearance();
  SchedulePaint();
}

void SavedTabGroupButton::UpdateButtonAppearance() {
  // Colours cannot be resolved without a widget. Nothing is lost by leaving, since the stored
  // colour is applied on joining one.
  if (!GetWidget()) {
    return;
  }
  // The group's colour for the text on a faint chip of it.
  const ui::ColorId text_color = FrameColorId(color_);
  for (ButtonState state : {ButtonState::kNormal, ButtonState::kHovered, ButtonState::kPressed,
                            ButtonState::kDisabled}) {
    SetTextColorId(state, text_color);
  }
  const SkColor color = GetColor(text_color);
  // An alpha of 0x40 is 64 of 255, about a quarter opaque.
  SetBackground(views::CreateRoundedRectBackground(SkColorSetA(color, 0x40), 6));
  SetBorder(views::CreateEmptyBorder(gfx::Insets::VH(4, 8)));
}

void SavedTabGroupButton::AddedToWidget() {
  // Re-added (the bar moved) without having left: follow the new widget.
  widget_observation_.Reset();
  widget_observation_.Observe(GetWidget());
  UpdateButtonAppearance();
}

void SavedTabGroupButton::RemovedFromWidget() {
  widget_observation_.Reset();
  views::LabelButton::RemovedFromWidget();
}

void SavedTabGroupButton::OnThemeChanged() {
  UpdateButtonAppearance();
}

void SavedTabGroupButton::OnWidgetDestroying(views::Widget* widget) {
  // The observation must end while the widget still exists. A later reset on removal from the
  // widget then does nothing.
  widget_observation_.Reset();
}

void SavedTabGroupButton::OnWidgetActivationChanged(views::Widget* widget, bool active) {
  UpdateButtonAppearance();
  SchedulePaint();
}

BEGIN_METADATA(SavedTabGroupButton,
               "redoze/browser/ui/views/bookmarks/saved_tab_groups/saved_tab_group_button")
