/*
 * Measures and paints text, on one line or wrapped, and caches the measured size. Setters that
 * affect measuring drop the cache before they call PreferredSizeChanged, so that a layout asking
 * again does not get the old size. GetHeightForWidth measures wrapped text for the width it is
 * given and leaves the cache alone.
 */
#include "ui/views/controls/label.h"

#include "ui/accessibility/ax_node_data.h"

#include <algorithm>

namespace views {

Label::Label() = default;
Label::Label(const std::u16string& text) : text_(text) {}
Label::~Label() = default;

void Label::SetText(const std::u16string& text) {
  // Setting the same text again keeps the cached size and causes no layout or paint.
  if (text == text_) {
    return;
  }
  text_ = text;
  cached_size_.reset();
  PreferredSizeChanged();
  SchedulePaint();
}

void Label::SetFontList(const gfx::FontList& font_list) {
  font_list_ = font_list;
  cached_size_.reset();
  PreferredSizeChanged();
}

void Label::SetMultiLine(bool multi_line) {
  if (multi_line_ == multi_line) {
    return;
  }
  multi_line_ = multi_line;
  cached_size_.reset();
  PreferredSizeChanged();
}

void Label::SetMaximumWidth(int width) {
  if (maximum_width_ == width) {
    return;
  }
  maximum_width_ = width;
  cached_size_.reset();
  PreferredSizeChanged();
}

void Label::SetEnabledColor(SkColor color) {
  enabled_color_ = color;
  SchedulePaint();
}

gfx::Size Label::CalculatePreferredSize() const {
  if (!cached_size_) {
    gfx::Size size = gfx::GetStringSize(text_, font_list_);
    // Text narrower than the maximum keeps its natural width; wrapping starts only beyond it.
    if (multi_line_ && maximum_width_ > 0 && size.width() > maximum_width_) {
      size = gfx::GetMultilineTextSize(text_, font_list_, maximum_width_);
    }
    // Empty text still takes the height of one line.
    size.set_height(std::max(size.height(), font_list_.GetHeight()));
    cached_size_ = size;
  }
  gfx::Size size = *cached_size_;
  // Insets are added outside the cache, so changing them needs no new measurement.
  size.Enlarge(GetInsets().width(), GetInsets().height());
  return size;
}

int Label::GetHeightForWidth(int width) const {
  if (!multi_line_) {
    return GetPreferredSize().height();
  }
  // Insets wider than `width` would leave zero or less to wrap in, so at least 1 is passed.
  const int text_width = std::max(1, width - GetInsets().width());
  const gfx::Size size = gfx::GetMultilineTextSize(text_, font_list_, text_width);
  int height = std::max(size.height(), font_list_.GetHeight());
  if (max_lines_ > 0) {
    // With a line height of 20 and two lines at most, five wrapped lines give 40 plus insets, not
    // 100.
    height = std::min(height, font_list_.GetHeight() * max_lines_);
  }
  return height + GetInsets().height();
}

void Label::OnPaint(gfx::Canvas* canvas) {
  const ui::ColorId color_id = GetEnabled() ? color_id_ : ui::kColorDisabledForeground;
  // A colour of its own counts only while enabled; a disabled label takes the disabled colour id.
  const SkColor color =
      GetEnabled() && enabled_color_ ? *enabled_color_ : GetColor(color_id, SK_ColorBLACK);
  if (multi_line_) {
    canvas->DrawMultilineText(text_, font_list_, color, GetContentsBounds(), alignment_);
    return;
  }
  canvas->DrawStringRect(text_, font_list_, color, GetContentsBounds(), alignment_);
}

BEGIN_METADATA(Label, "ui/views/controls/label")

void Label::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kStaticText;
  node_data->SetName(GetText(), ax::mojom::NameFrom::kContents);
}

}  // namespace views
