#include "browser/ui/views/tabs/zelko_new_tab_button.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "base/feature_list.h"
#include "browser/ui/ui_features.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/path.h"
#include "ui/views/widget/widget.h"

namespace {

class FillStep : public views::Background {
 public:
  void Paint(gfx::Canvas* canvas, const views::View* view) const override {
    static_cast<const ZelkoNewTabButton*>(view)->PaintFill(canvas);
  }
};

int SaturatedSum(int a, int b, int c) {
  const long long sum = static_cast<long long>(a) + b + c;
  return static_cast<int>(
      std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

ZelkoNewTabButton::ZelkoNewTabButton(PressedCallback callback) : views::Button(std::move(callback)) {
  SetBackground(std::make_unique<FillStep>());
}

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
  const views::Widget* widget = GetWidget();
  const bool active = !widget || widget->ShouldPaintAsActive();
  const gfx::Rect contents = GetContentsBounds();
  canvas->FillPath(gfx::Path().AddRoundRect({static_cast<float>(contents.x()),
                                             static_cast<float>(contents.y()),
                                             static_cast<float>(contents.width()),
                                             static_cast<float>(contents.height())},
                                            kCornerRadius),
                   GetColor(active ? kColorNewTabButtonBackgroundFrameActive
                                   : kColorNewTabButtonBackgroundFrameInactive,
                            SK_ColorTRANSPARENT));
}

BEGIN_METADATA(ZelkoNewTabButton, "browser/ui/views/tabs/zelko_new_tab_button")
