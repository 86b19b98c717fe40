/*
 * Builds a button from an image view and a label that a box layout places side by side, and adds a
 * variant that paints its own rounded background. Text and image calls go straight to the two
 * children, which hold that content. Per-state text colours are kept here and handed to the label
 * just before the children paint. A derived button may install another layout, so alignment
 * changes first check which layout is in use.
 */
#include "ui/views/controls/button/label_button.h"

#include "ui/accessibility/ax_node_data.h"

#include "ui/views/accessibility/view_accessibility.h"
#include "ui/views/controls/image_view.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

namespace views {

LabelButton::LabelButton(PressedCallback callback, const std::u16string& text)
    : Button(std::move(callback)) {
  box_layout_ = SetLayoutManager(std::make_unique<BoxLayout>(
      BoxLayout::Orientation::kHorizontal, gfx::Insets(), kImageLabelSpacing));
  box_layout_->set_cross_axis_alignment(LayoutAlignment::kCenter);
  box_layout_->set_main_axis_alignment(LayoutAlignment::kCenter);
  image_ = AddChildView(std::make_unique<ImageView>());
  // Hidden until SetImageModel() is given an image that isn't empty.
  image_->SetVisible(false);
  label_ = AddChildView(std::make_unique<Label>(text));
  // The button is read as one node, named by its text.
  image_->GetViewAccessibility().SetIsIgnored(true);
  label_->GetViewAccessibility().SetIsIgnored(true);
  // Named with its class because a constructor can't reach a derived override; a derived button
  // with other padding sets its border itself.
  SetBorder(LabelButton::CreateDefaultBorder());
}

std::unique_ptr<Border> LabelButton::CreateDefaultBorder() const {
  return CreateEmptyBorder(gfx::Insets::VH(6, 12));
}

void LabelButton::SetHorizontalAlignment(gfx::HorizontalAlignment alignment) {
  horizontal_alignment_ = alignment;
  // Once a derived class has set its own layout, box_layout_ no longer points to the one in use
  // and must not be touched. The pointers are only compared, and the alignment is still recorded
  // for the getter.
  if (GetLayoutManager() != box_layout_) {
    return;
  }
  // Anything other than left or centre counts as the end.
  box_layout_->set_main_axis_alignment(alignment == gfx::ALIGN_LEFT     ? LayoutAlignment::kStart
                                  : alignment == gfx::ALIGN_CENTER ? LayoutAlignment::kCenter
                                                                   : LayoutAlignment::kEnd);
  InvalidateLayout();
}

LabelButton::~LabelButton() = default;

void LabelButton::SetText(const std::u16string& text) {
  label_->SetText(text);
}

const std::u16string& LabelButton::GetText() const {
  return label_->GetText();
}

void LabelButton::SetImageModel(const ui::ImageModel& image) {
  image_->SetImage(image);
  // An empty image hides the view again, so passing one is the way to remove the image.
  image_->SetVisible(!image.IsEmpty());
}

void LabelButton::SetTextColorId(ButtonState state, ui::ColorId color_id) {
  text_color_ids_[static_cast<int>(state)] = color_id;
  SchedulePaint();
}

std::optional<ui::ColorId> LabelButton::GetTextColorId(ButtonState state) const {
  return text_color_ids_[static_cast<int>(state)];
}

void LabelButton::PaintChildren(gfx::Canvas* canvas) {
  // The state is read at paint time, so no hook for state changes is needed. The colour has to be
  // set before the base call below, which paints the label.
  if (const std::optional<ui::ColorId> color_id = GetTextColorId(GetState())) {
    label_->SetEnabledColorId(*color_id);
  }
  Button::PaintChildren(canvas);
}

BEGIN_METADATA(LabelButton, "ui/views/controls/button/label_button")

MdTextButton::MdTextButton(PressedCallback callback, const std::u16string& text)
    : LabelButton(std::move(callback), text) {
  label()->SetEnabledColorId(ui::kColorButtonForeground);
  // A size change of 0 keeps the default font size; only the weight differs.
  label()->SetFontList(gfx::FontList().Derive(0, gfx::FontList::Weight::kSemibold));
}

MdTextButton::~MdTextButton() = default;

void MdTextButton::SetStyle(Style style) {
  style_ = style;
  // A colour given through SetTextColorId() for the current state replaces this one at the next
  // paint.
  label()->SetEnabledColorId(style == Style::kProminent ? ui::kColorButtonForegroundProminent
                                                        : ui::kColorButtonForeground);
}

void MdTextButton::OnPaint(gfx::Canvas* canvas) {
  constexpr int kRadius = 8;
  const gfx::Rect bounds = GetLocalBounds();
  if (style_ == Style::kProminent) {
    canvas->FillRoundRect(bounds, kRadius, GetColor(ui::kColorButtonBackgroundProminent));
  } else {
    canvas->FillRoundRect(bounds, kRadius, GetColor(ui::kColorButtonBackground));
    canvas->DrawRoundRect(bounds, kRadius, 1, GetColor(ui::kColorButtonBorder));
  }
  // Drawn last and 2 thick, so it covers the 1-thick outline of the default style.
  if (HasFocus()) {
    canvas->DrawRoundRect(bounds, kRadius, 2, GetColor(ui::kColorFocusableBorderFocused));
  }
}

BEGIN_METADATA(MdTextButton, "ui/views/controls/button/md_text_button")

void LabelButton::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  Button::GetAccessibleNodeData(node_data);
  // With no text, as on a button with just an image, the name is left as the base call set it.
  if (!GetText().empty()) {
    node_data->SetName(GetText(), ax::mojom::NameFrom::kContents);
  }
}

}  // namespace views
