/*
 * Sizes the button from a feature switch and its insets, and sends the fill through one virtual
 * step, so a subclass changes its background by overriding PaintButtonFill alone.
 */
#include "browser/ui/views/tabs/zelko_new_tab_button.h"

#include <algorithm>
#include <limits>

#include "base/feature_list.h"
#include "browser/ui/ui_features.h"

namespace {

int SaturatedSum(int a, int b, int c) {
  // Summed in 64 bits because an int sum could overflow; 28 with insets of -40 and 0 gives -12,
  // clamped to 0.
  const long long sum = static_cast<long long>(a) + b + c;
  return static_cast<int>(
      std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

ZelkoNewTabButton::~ZelkoNewTabButton() = default;

gfx::Size ZelkoNewTabButton::CalculatePreferredSize() const {
  const int side =
      base::FeatureList::IsEnabled(zelko::features::kZelkoHorizontalTabsUpdate) ? kSize : kOlderSize;
  const gfx::Insets insets = GetInsets();
  return gfx::Size(SaturatedSum(side, insets.left(), insets.right()),
                   SaturatedSum(side, insets.top(), insets.bottom()));
}

void ZelkoNewTabButton::PaintFill(gfx::Canvas* canvas) const {
  PaintButtonFill(canvas);
}

void ZelkoNewTabButton::PaintButtonFill(gfx::Canvas* canvas) const {
  // Must stay qualified: a plain PaintFill call would come back here without end.
  NewTabButton::PaintFill(canvas);
}

BEGIN_METADATA(ZelkoNewTabButton, "browser/ui/views/tabs/zelko_new_tab_button")
