#include "browser/ui/views/location_bar/rounded_separator.h"

#include <algorithm>
#include <limits>

#include "ui/gfx/canvas.h"

namespace {

int SaturatedAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

RoundedSeparator::RoundedSeparator() = default;
RoundedSeparator::~RoundedSeparator() = default;

void RoundedSeparator::SetPreferredLength(int length) {
  preferred_length_ = length;
  PreferredSizeChanged();
}

gfx::Size RoundedSeparator::CalculatePreferredSize() const {
  const gfx::Insets insets = GetInsets();
  return {SaturatedAdd(1, insets.left() + insets.right()),
          SaturatedAdd(std::max(preferred_length_, 0), insets.top() + insets.bottom())};
}

gfx::Rect RoundedSeparator::GetLineBounds() const {
  gfx::Rect line = GetContentsBounds();
  line.set_width(std::max(line.width(), 1));
  line.set_height(std::max(line.height(), 1));
  return line;
}

int RoundedSeparator::GetLineCornerRadius() const {
  return GetLineBounds().width() / 2;
}

void RoundedSeparator::OnPaint(gfx::Canvas* canvas) {
  const SkColor color = color_override_ ? *color_override_ : GetColor(ui::kColorSeparator, 0xFFDADCE0);
  canvas->FillRoundRect(GetLineBounds(), GetLineCornerRadius(), color);
}

BEGIN_METADATA(RoundedSeparator, "browser/ui/views/location_bar/rounded_separator")
