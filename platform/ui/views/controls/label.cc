#include "ui/views/controls/label.h"

namespace views {

Label::Label() = default;
Label::Label(const std::u16string& text) : text_(text) {}
Label::~Label() = default;

void Label::SetText(const std::u16string& text) {
  if (text == text_) {
    return;
  }
  text_ = text;
  PreferredSizeChanged();
}

void Label::SetFontList(const gfx::FontList& font_list) {
  font_list_ = font_list;
  PreferredSizeChanged();
}

gfx::Size Label::CalculatePreferredSize() const {
  gfx::Size size = gfx::GetStringSize(text_, font_list_);
  size.set_height(std::max(size.height(), font_list_.GetHeight()));
  size.Enlarge(GetInsets().width(), GetInsets().height());
  return size;
}

void Label::OnPaint(gfx::Canvas* canvas) {
  const ui::ColorId color = GetEnabled() ? color_id_ : ui::kColorDisabledForeground;
  canvas->DrawStringRect(text_, font_list_, GetColor(color, SK_ColorBLACK), GetContentsBounds(),
                         alignment_);
}

BEGIN_METADATA(Label, "ui/views/controls/label")

}  // namespace views
