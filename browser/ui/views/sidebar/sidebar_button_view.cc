/*
 * Paints the sidebar strip's buttons and tells apart the mouse gestures on an item. One OnPaint
 * pass runs from the highlight, which SidebarItemView overrides, to the icon, with the drop
 * indicator last and on top. Setters store a value and schedule a paint, and the paint code reads
 * the stored state afresh. For the item button, press and release both feed last_trigger_flags_,
 * which has to be up to date before the base class handles the event.
 */
#include "browser/ui/views/sidebar/sidebar_button_view.h"

#include "browser/ui/color/zelko_color_id.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/vector_icon.h"

namespace {

constexpr int kHighlightInset = 4;
constexpr int kIconSize = 18;
constexpr int kBitmapSize = 16;

}  // namespace

SidebarButtonView::SidebarButtonView(const std::u16string& accessible_name) {
  SetAccessibleName(accessible_name);
}

// Defined here and not in the header because bitmap_ owns a gfx::Canvas, which the header only
// forward-declares; deleting it needs the full type.
SidebarButtonView::~SidebarButtonView() = default;

void SidebarButtonView::SetAccessibleName(const std::u16string& name) {
  accessible_name_ = name;
  // The qualifier matters: this method has the same name, so an unqualified call would recurse.
  views::View::SetAccessibleName(name);
  SetTooltipText(name);
}

void SidebarButtonView::SetImageModel(ImageState state, const ui::ImageModel& image) {
  // The enum value is the array index, so kCount, which is the array's size, is not a valid
  // argument.
  images_[static_cast<int>(state)] = image;
  SchedulePaint();
}

void SidebarButtonView::SetBitmap(std::unique_ptr<gfx::Canvas> image) {
  bitmap_ = std::move(image);
  SchedulePaint();
}

const ui::ImageModel& SidebarButtonView::GetImageModel(ImageState state) const {
  return images_[static_cast<int>(state)];
}

SidebarButtonView::ImageState SidebarButtonView::GetImageStateForPainting() const {
  switch (GetState()) {
    case ButtonState::kDisabled:
      return ImageState::kDisabled;
    case ButtonState::kPressed:
      return ImageState::kPressed;
    case ButtonState::kHovered:
      return ImageState::kHovered;
    case ButtonState::kNormal:
      break;
  }
  return ImageState::kNormal;
}

gfx::Size SidebarButtonView::CalculatePreferredSize() const {
  return gfx::Size(kWidth, kHeight);
}

void SidebarButtonView::PaintHighlight(gfx::Canvas* canvas) {
  const ButtonState state = GetState();
  // In a normal or disabled state nothing is painted behind the icon.
  if (state != ButtonState::kHovered && state != ButtonState::kPressed) {
    return;
  }
  gfx::Rect bounds = GetLocalBounds();
  // Only the sides are inset: at 40 x 32 the highlight spans x 4 to 36 over the full height. The
  // top byte of each colour below is its alpha, so a press is darker than a hover.
  bounds.Inset(gfx::Insets::TLBR(0, kHighlightInset, 0, kHighlightInset));
  canvas->FillRoundRect(bounds, 6, state == ButtonState::kPressed ? 0x29000000 : 0x0F000000);
}

void SidebarButtonView::OnPaint(gfx::Canvas* canvas) {
  views::Button::OnPaint(canvas);
  PaintHighlight(canvas);
  PaintIcon(canvas, GetImageStateForPainting());
}

void SidebarButtonView::PaintIcon(gfx::Canvas* canvas, ImageState state) const {
  // A bitmap wins over the icons in every state, so hovering or disabling the button doesn't
  // change it. At 40 x 32 it is drawn at (12, 8).
  if (bitmap_) {
    const gfx::Rect dest((width() - kBitmapSize) / 2, (height() - kBitmapSize) / 2, kBitmapSize,
                         kBitmapSize);
    canvas->DrawCanvasScaled(*bitmap_, dest);
    return;
  }
  const ui::ImageModel* image = &GetImageModel(state);
  // A state without its own image borrows the normal one; if that is empty too, the vector icon
  // check below ends the paint.
  if (image->IsEmpty()) {
    image = &GetImageModel(ImageState::kNormal);
  }
  if (!image->IsVectorIcon()) {
    return;
  }
  // A model size of 0 means no size was given. With the default 18, a 40 x 32 button draws its
  // icon at (11, 7).
  const int size = image->size() ? image->size() : kIconSize;
  gfx::PaintVectorIcon(canvas, *image->vector_icon(),
                       gfx::Point((width() - size) / 2, (height() - size) / 2), size,
                       GetColor(image->color_id(), 0xFF495057));
}

gfx::Bitmap SidebarButtonView::GetNormalStateImage() const {
  // The canvas takes the current bounds, not the preferred size, so the button must have been laid
  // out for the image to have any area.
  gfx::Canvas canvas(gfx::Size(width(), height()));
  PaintIcon(&canvas, ImageState::kNormal);
  return canvas.ToBitmap();
}

BEGIN_METADATA(SidebarButtonView, "browser/ui/views/sidebar/sidebar_button_view")

SidebarItemView::SidebarItemView(const std::u16string& accessible_name)
    : SidebarButtonView(accessible_name) {}

SidebarItemView::~SidebarItemView() = default;

void SidebarItemView::SetActiveState(bool active) {
  if (active_ == active) {
    return;
  }
  active_ = active;
  SchedulePaint();
}

void SidebarItemView::SetDrawDropIndicator(bool draw, bool at_top) {
  draw_drop_indicator_ = draw;
  indicator_at_top_ = at_top;
  SchedulePaint();
}

void SidebarItemView::ClearDropIndicator() {
  if (draw_drop_indicator_) {
    SetDrawDropIndicator(false, false);
  }
}

bool SidebarItemView::OnMousePressed(const ui::MouseEvent& event) {
  // The right button is consumed even when no callback is set. It never reaches the base class, so
  // no press starts, and last_trigger_flags_ keeps its old value.
  if (event.flags() & ui::EF_RIGHT_MOUSE_BUTTON) {
    if (context_menu_callback_) {
      context_menu_callback_.Run(this, event.location());
    }
    return true;
  }
  // Left and middle buttons trigger the item.
  if (!(event.flags() & (ui::EF_LEFT_MOUSE_BUTTON | ui::EF_MIDDLE_MOUSE_BUTTON))) {
    return false;
  }
  // Stored before the base class runs, so that a callback run from there reads the flags of this
  // press.
  last_trigger_flags_ = event.flags();
  return SidebarButtonView::OnMousePressed(event);
}

void SidebarItemView::OnMouseReleased(const ui::MouseEvent& event) {
  // Merged with the flags of the press, so a modifier key let go between press and release still
  // counts.
  last_trigger_flags_ = event.flags() | last_trigger_flags_;
  SidebarButtonView::OnMouseReleased(event);
}

void SidebarItemView::OnDragDone() {
  // The press that started the drag leaves no pressed look behind.
  ui::MouseEvent outside(ui::EventType::kMouseReleased, gfx::Point(-1, -1), 0);
  SidebarButtonView::OnMouseReleased(outside);
}

void SidebarItemView::PaintHighlight(gfx::Canvas* canvas) {
  // Active replaces the hover and press highlights instead of adding to them, so an active item
  // looks the same under the pointer.
  if (active_) {
    gfx::Rect bounds = GetLocalBounds();
    bounds.Inset(gfx::Insets::TLBR(0, 4, 0, 4));
    canvas->FillRoundRect(bounds, 6, 0x1F4C54D2);
    return;
  }
  SidebarButtonView::PaintHighlight(canvas);
}

void SidebarItemView::OnPaint(gfx::Canvas* canvas) {
  SidebarButtonView::OnPaint(canvas);
  if (draw_drop_indicator_ && GetWidget()) {
    // A bar 2 high across the whole width: at y 0 for the top, or at y 30 for the bottom of a
    // button 32 high.
    canvas->FillRect(gfx::Rect(0, indicator_at_top_ ? 0 : height() - 2, width(), 2),
                     GetColor(kColorSidebarItemDragIndicator, 0xFF4C54D2));
  }
}

BEGIN_METADATA(SidebarItemView, "browser/ui/views/sidebar/sidebar_button_view")
