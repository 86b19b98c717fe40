/*
 * Shows one item of a model and lets the user step through the others by click or key. User input
 * goes through SelectByUser(), which changes the choice and runs the callback; program changes go
 * to SetSelectedIndex(), which only stores and repaints. Both check the index against the model's
 * current item count. Preferred size and painting share the same padding sums, so they must change
 * together.
 */
#include "ui/views/controls/combobox/combobox.h"

#include "ui/accessibility/ax_node_data.h"

#include <algorithm>

#include "ui/events/event.h"
#include "ui/events/keycodes/keyboard_codes.h"
#include "ui/gfx/canvas.h"

namespace views {

Combobox::Combobox(ui::ComboboxModel* model) {
  SetFocusBehavior(true);
  SetModel(model);
}

Combobox::~Combobox() = default;

void Combobox::SetModel(ui::ComboboxModel* model) {
  model_ = model;
  // Cleared before the default is applied: SetSelectedIndex() ignores an index out of range, and
  // an index from the previous model would otherwise remain.
  selected_index_.reset();
  if (model_) {
    SetSelectedIndex(model_->GetDefaultIndex());
  }
  PreferredSizeChanged();
}

void Combobox::SetSelectedIndex(std::optional<size_t> index) {
  // An empty index passes and clears the choice; a bad one leaves the present choice as it is.
  if (index && (!model_ || *index >= model_->GetItemCount())) {
    return;
  }
  selected_index_ = index;
  SchedulePaint();
}

std::u16string Combobox::GetSelectedText() const {
  return model_ && selected_index_ ? model_->GetItemAt(*selected_index_) : std::u16string();
}

void Combobox::SelectByUser(size_t index) {
  // Choosing the item already chosen is no change, so pressing Down on the last item doesn't run
  // the callback again.
  if (!model_ || index >= model_->GetItemCount() || selected_index_ == index) {
    return;
  }
  SetSelectedIndex(index);
  if (callback_) {
    callback_.Run();
  }
}

gfx::Size Combobox::CalculatePreferredSize() const {
  int widest = 0;
  for (size_t i = 0; model_ && i < model_->GetItemCount(); ++i) {
    widest = std::max(widest, gfx::GetStringWidth(model_->GetItemAt(i), font_list_));
  }
  // Three paddings: before the text, between text and arrow, and after the arrow. A widest item of
  // 100 gives 100 + 24 + 10 = 134.
  return gfx::Size(widest + 3 * kHorizontalPadding + kArrowWidth,
                   font_list_.GetHeight() + 2 * kVerticalPadding);
}

void Combobox::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect box(0, 0, width(), height());
  canvas->FillRoundRect(box, 4, GetColor(ui::kColorTextfieldBackground));
  canvas->DrawRoundRect(box, 4, 1,
                        GetColor(HasFocus() ? ui::kColorFocusableBorderFocused
                                            : ui::kColorFocusableBorderUnfocused));
  // The same sum in reverse: a width of 134 leaves 100 for the text, and a box that is too narrow
  // leaves 0 rather than a negative width.
  const gfx::Rect text(kHorizontalPadding, 0,
                       std::max(0, width() - 3 * kHorizontalPadding - kArrowWidth), height());
  canvas->DrawStringRect(GetSelectedText(), font_list_, GetColor(ui::kColorTextfieldForeground),
                         text);
  // The arrow: a small triangle pointing down.
  const int x = width() - kHorizontalPadding - kArrowWidth;
  const int y = height() / 2 - 2;
  canvas->FillPolygon({gfx::Point{x, y}, gfx::Point{x + kArrowWidth, y},
                       gfx::Point{x + kArrowWidth / 2, y + 5}},
                      GetColor(ui::kColorTextfieldForeground));
}

bool Combobox::OnMousePressed(const ui::MouseEvent& event) {
  RequestFocus();
  if (model_ && model_->GetItemCount() > 0) {
    // Wraps round, unlike the keys: with three items, index 2 goes to 0. With no choice yet, the
    // first item is taken.
    SelectByUser(selected_index_ ? (*selected_index_ + 1) % model_->GetItemCount() : 0);
  }
  return true;
}

bool Combobox::OnKeyPressed(const ui::KeyEvent& event) {
  if (!model_ || model_->GetItemCount() == 0) {
    return false;
  }
  const size_t last = model_->GetItemCount() - 1;
  const size_t current = selected_index_.value_or(0);
  switch (event.key_code()) {
    case ui::VKEY_DOWN:
      // With no choice yet, Down takes the first item rather than the second, though current is 0
      // in both cases; at the end it stays on the last.
      SelectByUser(std::min(last, selected_index_ ? current + 1 : 0));
      return true;
    case ui::VKEY_UP:
      // The test for 0 is needed because size_t is unsigned: 0 - 1 would become a huge index.
      SelectByUser(current == 0 ? 0 : current - 1);
      return true;
    case ui::VKEY_HOME:
      SelectByUser(0);
      return true;
    case ui::VKEY_END:
      SelectByUser(last);
      return true;
    default:
      return false;
  }
}

BEGIN_METADATA(Combobox, "ui/views/controls/combobox/combobox")

void Combobox::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kComboBoxSelect;
  node_data->AddState(ax::mojom::State::kHasPopup);
  // The chosen text is the value, not the name; the name comes from the tooltip when there is one.
  node_data->SetValue(GetSelectedText());
  if (!GetTooltipText().empty()) {
    node_data->SetName(GetTooltipText(), ax::mojom::NameFrom::kTitle);
  }
}

}  // namespace views
