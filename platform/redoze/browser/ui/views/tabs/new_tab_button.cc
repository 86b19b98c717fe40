/*
 * Draws the new-tab button in two steps: its background object calls PaintFill for the shape
 * beneath, and OnPaint adds the icon. GetBorderPath gives the outline that bounds the fill,
 * whether that is a flat colour or a tiled theme picture. Both the fill and the icon colour follow
 * the frame's activation state, which is read from the widget at each paint.
 */
#include "redoze/browser/ui/views/tabs/new_tab_button.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"
#include "redoze/browser/ui/views/tabs/tab_strip_control_button.h"
#include "ui/color/theme_supplier.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/vector_icon.h"
#include "ui/views/widget/widget.h"

namespace {

// Paints the button's fill through its (overridable) fill step.
class FillBackground : public views::Background {
 public:
  void Paint(gfx::Canvas* canvas, const views::View* view) const override {
    // The cast holds because only the NewTabButton constructor installs this background. PaintFill
    // is virtual, so a subclass's own fill is used.
    static_cast<const NewTabButton*>(view)->PaintFill(canvas);
  }
};

}  // namespace

NewTabButton::NewTabButton(TabStrip* tab_strip, PressedCallback callback)
    : views::Button(std::move(callback)), tab_strip_(tab_strip) {
  SetTooltipText(u"New tab");
  SetBackground(std::make_unique<FillBackground>());
}

NewTabButton::~NewTabButton() = default;

bool NewTabButton::FrameIsActive() const {
  const views::Widget* widget = GetWidget();
  // Outside a widget the button counts as being in an active frame.
  return !widget || widget->ShouldPaintAsActive();
}

gfx::Path NewTabButton::GetBorderPath(const gfx::Point& origin, float scale,
                                      bool extend_to_top) const {
  const gfx::Rect contents = GetContentsBounds();
  const float width = contents.width() * scale;
  const float height = contents.height() * scale;
  // Contents of 28 by 28 at origin (4, 6) and scale 1 give a circle of radius 14 from y 6 to 34.
  // With `extend_to_top` the shape runs from y 0 to 34, still with radius 14, as the radius comes
  // from the unextended size.
  const float top = extend_to_top ? 0.0f : static_cast<float>(origin.y);
  const float bottom = static_cast<float>(origin.y) + height;
  const float radius = std::min(width, height) / 2;
  gfx::Path path;
  if (width <= 0 || height <= 0) {
    return path;
  }
  path.AddRoundRect({static_cast<float>(origin.x), top, width, bottom - top}, radius);
  return path;
}

SkColor NewTabButton::GetBackgroundColor() const {
  return GetColor(FrameIsActive() ? kColorNewTabButtonBackgroundFrameActive
                                  : kColorNewTabButtonBackgroundFrameInactive,
                  SK_ColorTRANSPARENT);
}

SkColor NewTabButton::GetForegroundColor() const {
  return GetColor(FrameIsActive() ? kColorNewTabButtonForegroundFrameActive
                                  : kColorNewTabButtonForegroundFrameInactive,
                  SK_ColorBLACK);
}

void NewTabButton::PaintFill(gfx::Canvas* canvas) const {
  const gfx::Rect contents = GetContentsBounds();
  const gfx::Path border = GetBorderPath(contents.origin(), 1.0f, false);
  if (border.IsEmpty()) {
    return;
  }
  const std::optional<int> background_id =
      tab_strip_ ? tab_strip_->GetCustomBackgroundId(FrameIsActive()) : std::nullopt;
  const views::Widget* widget = GetWidget();
  const ui::ThemeSupplier* theme = widget ? widget->GetCustomTheme() : nullptr;
  // A picture needs both an id from the strip and a custom theme on the widget. If either is
  // missing, or the theme has no such picture, the flat colour is used.
  const gfx::Canvas* image =
      background_id && theme ? theme->GetImageNamed(*background_id) : nullptr;
  if (!image) {
    canvas->FillPath(border, GetBackgroundColor());
    return;
  }
  // The picture starts at the window's corner, so the button shows the
  // part of it that lies under the button.
  gfx::Point window_origin;
  // `widget` can't be null here: the picture came from its theme.
  if (views::Widget* top = const_cast<views::Widget*>(widget)->GetTopLevelWidget()) {
    window_origin = top->GetWindowBoundsInScreen().origin();
  }
  const gfx::Point in_screen = views::View::ConvertPointToScreen(this, contents.origin());
  canvas->Save();
  canvas->ClipPath(border);
  // With the window at (100, 50) and the contents at (400, 60) on screen, the offset is (300, 10).
  canvas->TileCanvas(*image, contents,
                     gfx::Vector2d(in_screen.x - window_origin.x, in_screen.y - window_origin.y));
  canvas->Restore();
}

gfx::Size NewTabButton::CalculatePreferredSize() const {
  const gfx::Insets insets = GetInsets();
  return gfx::Size(kButtonSize + insets.width(), kButtonSize + insets.height());
}

void NewTabButton::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect contents = GetContentsBounds();
  gfx::PaintVectorIcon(canvas, kNewTabIcon,
                       {contents.x() + (contents.width() - kIconSize) / 2,
                        contents.y() + (contents.height() - kIconSize) / 2},
                       kIconSize, GetForegroundColor());
}

BEGIN_METADATA(NewTabButton, "redoze/browser/ui/views/tabs/new_tab_button")
