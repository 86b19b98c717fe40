/*
 * Sizes and paints a one-unit-wide vertical line inside the view's border insets. The preferred
 * size adds the insets to the line, while painting goes the other way and scales the contents
 * bounds to device pixels, so the border decides the blank space beside the line.
 */
#include "browser/ui/views/location_bar/rounded_separator.h"

#include <algorithm>
#include <limits>

#include "ui/accessibility/ax_node_data.h"
#include "ui/gfx/canvas.h"
#include "ui/strings/ui_strings.h"

namespace {

int SaturatedAdd(int a, int b) {
  // The 64-bit sum cannot overflow before it is clamped: -5 plus 3 gives 0, and the largest int
  // plus 1 stays the largest int.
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

gfx::Rect RoundedSeparator::GetLineBounds(float scale) const {
  // Enclosing rounds outward: at 1.5x, contents from x 3 to 4 scale to 4.5 to 6 and become 4 to 6,
  // two pixels wide.
  gfx::Rect line = gfx::ScaleToEnclosingRect(GetContentsBounds(), scale);
  line.set_width(std::max(line.width(), 1));
  line.set_height(std::max(line.height(), 1));
  return line;
}

int RoundedSeparator::GetLineCornerRadius(float scale) const {
  return GetLineBounds(scale).width() / 2;
}

void RoundedSeparator::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kSplitter;
  node_data->SetName(views::GetSeparatorAccessibleName());
}

void RoundedSeparator::OnPaint(gfx::Canvas* canvas) {
  const SkColor color = color_override_ ? *color_override_ : GetColor(ui::kColorSeparator, 0xFFDADCE0);
  // Whole physical pixels: a 1-pixel view is 2 pixels wide at 2x, with
  // round ends once it is wider than one.
  canvas->Save();
  // From here the canvas works in physical pixels, so the matching Save and Restore keep that
  // change from reaching later painting.
  const float scale = canvas->UndoDeviceScaleFactor();
  canvas->FillRoundRect(GetLineBounds(scale), GetLineCornerRadius(scale), color);
  canvas->Restore();
}

BEGIN_METADATA(RoundedSeparator, "browser/ui/views/location_bar/rounded_separator")
