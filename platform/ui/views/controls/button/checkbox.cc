/*
 * Flips a checked flag on each press and paints the box in the space its border keeps free left of
 * the label. The press arrives at OnPressed() through the callback handed to LabelButton; the
 * caller's callback is held here and run afterwards. Painting and accessibility read the same
 * flag.
 */
#include "ui/views/controls/button/checkbox.h"

#include "ui/accessibility/ax_node_data.h"

#include "base/functional/bind.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

namespace views {

Checkbox::Checkbox(const std::u16string& label, PressedCallback callback)
    : LabelButton(base::BindRepeating(&Checkbox::OnPressed, base::Unretained(this)), label),
      callback_(std::move(callback)) {
  // Takes the place of the layout LabelButton made, so on a checkbox SetHorizontalAlignment() only
  // records its value.
  auto* layout = SetLayoutManager(
      std::make_unique<BoxLayout>(BoxLayout::Orientation::kHorizontal, gfx::Insets(), 0));
  layout->set_cross_axis_alignment(LayoutAlignment::kCenter);
  // Room for the box before the label.
  SetBorder(CreateEmptyBorder(gfx::Insets::TLBR(4, kBoxSize + kImageLabelSpacing, 4, 0)));
}

Checkbox::~Checkbox() = default;

void Checkbox::SetChecked(bool checked) {
  checked_ = checked;
}

void Checkbox::OnPressed() {
  // Flipped first, so the callback reads the new state from GetChecked().
  SetChecked(!checked_);
  if (callback_) {
    callback_.Run();
  }
}

void Checkbox::OnPaint(gfx::Canvas* canvas) {
  // Centred by height: in a view 24 high, the 14-high box starts at y = 5.
  const gfx::Rect box(0, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
  if (checked_) {
    canvas->FillRoundRect(box, 2, GetColor(ui::kColorAccent));
  } else {
    canvas->DrawRoundRect(box, 2, 1, GetColor(ui::kColorButtonBorder));
  }
  if (HasFocus()) {
    canvas->DrawRoundRect(box, 2, 2, GetColor(ui::kColorFocusableBorderFocused));
  }
}

BEGIN_METADATA(Checkbox, "ui/views/controls/button/checkbox")

void Checkbox::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  LabelButton::GetAccessibleNodeData(node_data);
  // Set after the base call, so this role stands whatever the base chose.
  node_data->role = ax::mojom::Role::kCheckBox;
  node_data->SetCheckedState(GetChecked() ? ax::mojom::CheckedState::kTrue
                                          : ax::mojom::CheckedState::kFalse);
}

}  // namespace views
