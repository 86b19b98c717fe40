/*
 * Paints and colours the tab strip's rounded control buttons and supplies their plus and caret
 * icons. Colours are held as ids in active and inactive pairs. UpdateColors picks from them by the
 * widget's activation and rebuilds background, ink drop and icon images, so the setters,
 * activation changes, theme changes and joining a widget go through it. The images land in a table
 * by button state, which OnPaint reads back. The corner radius feeds the background, the focus and
 * ink drop outline and the hit test.
 */
#include "redoze/browser/ui/views/tabs/tab_strip_control_button.h"

#include <algorithm>

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/path.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/focus_ring.h"
#include "ui/views/controls/highlight_path_generator.h"

namespace {

// Drawn on an 18-unit grid, scaled to the size asked for.
void PaintPlus(gfx::Canvas* canvas, int size, SkColor color) {
  // The scale must not leak into later painting, hence the save and restore. Dividing by a float
  // keeps fractions: a size of 9 scales by 0.5.
  canvas->Save();
  canvas->Scale(size / 18.0f);
  gfx::Path path;
  path.AddRoundRect({8.1f, 3, 1.8f, 12}, 0.9f).AddRoundRect({3, 8.1f, 12, 1.8f}, 0.9f);
  canvas->FillPath(path, color);
  canvas->Restore();
}

// One closed outline traces the V: along its upper edge to the point at y 11.1, then back along
// the lower edge, whose point is at y 13.3.
void PaintCaretDown(gfx::Canvas* canvas, int size, SkColor color) {
  canvas->Save();
  canvas->Scale(size / 18.0f);
  gfx::Path path;
  path.MoveTo(4.5f, 6.6f).LineTo(9, 11.1f).LineTo(13.5f, 6.6f).LineTo(14.6f, 7.7f).LineTo(9, 13.3f)
      .LineTo(3.4f, 7.7f).Close();
  canvas->FillPath(path, color);
  canvas->Restore();
}

// The ink drop's and focus ring's shape: the button's own rounded shape.
class ControlButtonHighlightPathGenerator : public views::HighlightPathGenerator {
 public:
  explicit ControlButtonHighlightPathGenerator(const TabStripControlButton_DurezeviImpl* button)
      : button_(button) {}
  // The radius is asked for on each call, so it follows a button whose radius depends on its size.
  std::optional<views::HighlightPath> GetRoundRect(const gfx::Rect& rect) const override {
    return views::HighlightPath{rect, button_->GetCornerRadius()};
  }

 private:
  const TabStripControlButton_DurezeviImpl* const button_;
};

}  // namespace

const gfx::VectorIcon kNewTabIcon{"new_tab", &PaintPlus};
const gfx::VectorIcon kCaretDownIcon{"caret_down", &PaintCaretDown};

// Only the icon's address is kept, so the icon must outlive the button, as the namespace-level
// constants above do.
TabStripControlButton_DurezeviImpl::TabStripControlButton_DurezeviImpl(
    BrowserTabStripController* controller, PressedCallback callback, const gfx::VectorIcon& icon,
    std::u16string text, Edge flat_edge)
    : views::Button(std::move(callback)),
      controller_(controller),
      icon_(&icon),
      text_(std::move(text)),
      flat_edge_(flat_edge),
      foreground_active_(kColorNewTabButtonForegroundFrameActive),
      foreground_inactive_(kColorNewTabButtonForegroundFrameInactive),
      background_active_(kColorNewTabButtonBackgroundFrameActive),
      background_inactive_(kColorNewTabButtonBackgroundFrameInactive) {
  views::HighlightPathGenerator::Install(
      this, std::make_unique<ControlButtonHighlightPathGenerator>(this));
  // Has to be installed here, since UpdateInkDrop fetches the host and uses it without a null
  // check.
  views::InkDropHost* ink_drop = views::InkDrop::Install(this);
  ink_drop->SetMode(views::InkDropHost::InkDropMode::kOn);
  views::FocusRing::Install(this);
}

TabStripControlButton_DurezeviImpl::~TabStripControlButton_DurezeviImpl() = default;

void TabStripControlButton_DurezeviImpl::SetForegroundFrameActiveColorId(ui::ColorId id) {
  foreground_active_ = id;
  UpdateColors();
}

void TabStripControlButton_DurezeviImpl::SetForegroundFrameInactiveColorId(ui::ColorId id) {
  foreground_inactive_ = id;
  UpdateColors();
}

void TabStripControlButton_DurezeviImpl::SetBackgroundFrameActiveColorId(ui::ColorId id) {
  background_active_ = id;
  UpdateColors();
}

void TabStripControlButton_DurezeviImpl::SetBackgroundFrameInactiveColorId(ui::ColorId id) {
  background_inactive_ = id;
  UpdateColors();
}

void TabStripControlButton_DurezeviImpl::SetImageModel(ButtonState state,
                                                       std::optional<ImageModel> image) {
  // An empty image clears the state's entry, and painting then falls back to the normal state's
  // image.
  images_[static_cast<int>(state)] = image;
  SchedulePaint();
}

const std::optional<TabStripControlButton_DurezeviImpl::ImageModel>&
TabStripControlButton_DurezeviImpl::GetVisibleImageModel() const {
  const std::optional<ImageModel>& image = GetImageModel(GetState());
  return image ? image : GetImageModel(ButtonState::kNormal);
}

int TabStripControlButton_DurezeviImpl::GetCornerRadius() const {
  return 14;
}

int TabStripControlButton_DurezeviImpl::GetFlatCornerRadius() const {
  return 0;
}

// Built in the button's own coordinates from its current size. The two corners on the flat edge
// take the flat radius, so with radii 14 and 0 a left flat edge gives square left corners and
// round right ones.
gfx::Path TabStripControlButton_DurezeviImpl::GetHighlightShape() const {
  const float r = static_cast<float>(GetCornerRadius());
  const float flat = static_cast<float>(GetFlatCornerRadius());
  gfx::CornerRadii radii{r, r, r, r};
  if (flat_edge_ == Edge::kLeft) {
    radii.upper_left = radii.lower_left = flat;
  } else if (flat_edge_ == Edge::kRight) {
    radii.upper_right = radii.lower_right = flat;
  }
  gfx::Path path;
  path.AddRoundRect({0, 0, static_cast<float>(width()), static_cast<float>(height())}, radii);
  return path;
}

ui::ColorId TabStripControlButton_DurezeviImpl::GetForegroundColor() const {
  const views::Widget* widget = GetWidget();
  // Without a widget there is no activation to ask about, so the active colour is used.
  return !widget || widget->ShouldPaintAsActive() ? foreground_active_ : foreground_inactive_;
}

void TabStripControlButton_DurezeviImpl::UpdateColors() {
  // Ids set before the button has a widget are just stored; AddedToWidget applies them later.
  if (!GetWidget() || !GetColorProvider()) {
    return;
  }
  const views::Widget* widget = GetWidget();
  SetBackground(views::CreateThemedRoundedRectBackground(
      widget->ShouldPaintAsActive() ? background_active_ : background_inactive_, GetCornerRadius()));
  UpdateInkDrop();
  UpdateIcon();
  SchedulePaint();
}

void TabStripControlButton_DurezeviImpl::UpdateIcon() {
  const ImageModel image{icon_, kIconSize, GetForegroundColor()};
  // Replaces whatever SetImageModel stored for these three states, so a custom image for one of
  // them lasts only until the next colour update.
  for (ButtonState state : {ButtonState::kNormal, ButtonState::kHovered, ButtonState::kPressed}) {
    SetImageModel(state, image);
  }
}

void TabStripControlButton_DurezeviImpl::UpdateInkDrop() {
  views::InkDropHost* ink_drop = views::InkDrop::Get(this);
  ink_drop->SetBaseColorId(GetForegroundColor());
  ink_drop->SetVisibleOpacity(0.16f);
  ink_drop->SetHighlightOpacity(0.08f);
}

bool TabStripControlButton_DurezeviImpl::DoesIntersectRect(const views::View* target,
                                                           const gfx::Rect& rect) const {
  const gfx::Point c = rect.CenterPoint();
  // Only the rectangle's centre counts, moved by half a unit to the middle of its pixel. On a 28
  // by 28 button with radius 14 and no flat edge, a 1 by 1 rectangle at 0, 0 tests 0.5, 0.5, which
  // lies outside the rounded corner and misses.
  return GetHighlightShape().Contains(static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f);
}

void TabStripControlButton_DurezeviImpl::OnWidgetActivationChanged(views::Widget* widget,
                                                                   bool active) {
  UpdateColors();
}

void TabStripControlButton_DurezeviImpl::OnWidgetDestroying(views::Widget* widget) {
  // Dropped while the widget still exists, so that the observation never unregisters from a
  // destroyed one.
  widget_observation_.Reset();
}

void TabStripControlButton_DurezeviImpl::AddedToWidget() {
  // A child widget's strip follows its window's activation.
  views::Widget* top = GetWidget()->GetTopLevelWidget();
  // A scoped observation holds one source at a time, so the old one is released before the new one
  // is observed.
  widget_observation_.Reset();
  widget_observation_.Observe(top);
  UpdateColors();
}

void TabStripControlButton_DurezeviImpl::RemovedFromWidget() {
  widget_observation_.Reset();
  views::Button::RemovedFromWidget();
}

void TabStripControlButton_DurezeviImpl::OnThemeChanged() {
  views::Button::OnThemeChanged();
  UpdateColors();
}

void TabStripControlButton_DurezeviImpl::OnPaint(gfx::Canvas* canvas) {
  const std::optional<ImageModel>& image = GetVisibleImageModel();
  if (!image || !image->icon) {
    return;
  }
  const gfx::Rect contents = GetContentsBounds();
  // Centres the icon in the content area: a size of 16 in a width of 28 leaves 6 on the left. The
  // colour id is resolved at paint time, with dark grey as the fallback.
  const gfx::Point origin{contents.x() + (contents.width() - image->size) / 2,
                          contents.y() + (contents.height() - image->size) / 2};
  gfx::PaintVectorIcon(canvas, *image->icon, origin, image->size,
                       GetColor(image->color_id, SK_ColorDKGRAY));
}

BEGIN_METADATA(TabStripControlButton_DurezeviImpl,
               "redoze/browser/ui/views/tabs/tab_strip_control_button")

TabStripControlButton::~TabStripControlButton() = default;

int TabStripControlButton::GetCornerRadius() const {
  const gfx::Rect contents = GetContentsBounds();
  // Half the shorter side gives fully rounded ends: 40 by 28 yields 14, and an odd 27 rounds down
  // to 13. The lower bound of 0 keeps the radius from going negative.
  return std::max(0, std::min(contents.width(), contents.height())) / 2;
}

BEGIN_METADATA(TabStripControlButton, "redoze/browser/ui/views/tabs/tab_strip_control_button")
