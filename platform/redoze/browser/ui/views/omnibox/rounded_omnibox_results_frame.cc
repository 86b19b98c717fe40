/*
 * Draws the popup's rounded panel with its shadow and fits the rows inside it. One inset
 * calculation, fed by the elevation, is shared: the border reserves that space, the outline and
 * shadow follow it, and the frame fills the same body rectangle, so the three edges meet.
 */
#include "redoze/browser/ui/views/omnibox/rounded_omnibox_results_frame.h"

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/canvas.h"

BubbleBorder::BubbleBorder(int elevation, int corner_radius, SkColor color)
    : views::Border(GetBorderAndShadowInsets(elevation)),
      elevation_(elevation),
      corner_radius_(corner_radius),
      color_(color) {}

BubbleBorder::~BubbleBorder() = default;

// static
gfx::Insets BubbleBorder::GetBorderAndShadowInsets(int elevation) {
  // The shadow is offset down by a quarter of the elevation.
  const int blur = elevation / 2;
  // Elevation 16 gives a blur of 8 and an offset of 4: 4 px above, 8 at each side and 12 below,
  // where the shadow falls.
  return gfx::Insets::TLBR(blur - elevation / 4, blur, blur + elevation / 4, blur);
}

void BubbleBorder::Paint(gfx::Canvas* canvas, const views::View* view) const {
  const gfx::Insets shadow = GetBorderAndShadowInsets(elevation_);
  gfx::Rect body = view->GetLocalBounds();
  body.Inset(shadow);
  canvas->DrawShadow(body, corner_radius_, elevation_ / 2, {0, elevation_ / 4}, 0x40000000);
  canvas->DrawRoundRect(body, corner_radius_, 1, color_);
}

RoundedOmniboxResultsFrame::RoundedOmniboxResultsFrame(views::View* contents,
                                                       LocationBarView* location_bar)
    : contents_(contents), location_bar_(location_bar) {
  SetBorder(std::make_unique<BubbleBorder>(kElevation, kCornerRadius, 0x1F000000));
  AddChildView(contents_);
}

RoundedOmniboxResultsFrame::~RoundedOmniboxResultsFrame() {
  // The popup view keeps its rows; it is only shown here.
  if (contents_ && contents_->parent() == this) {
    // Detaches the rows only while they are still a child here, as their owner may have moved them
    // to another parent.
    RemoveChildView(contents_);
  }
}

void RoundedOmniboxResultsFrame::Layout() {
  if (contents_) {
    contents_->SetBoundsRect(GetContentsBounds());
  }
  View::Layout();
}

void RoundedOmniboxResultsFrame::OnPaint(gfx::Canvas* canvas) {
  gfx::Rect body = GetLocalBounds();
  body.Inset(BubbleBorder::GetBorderAndShadowInsets(kElevation));
  // bubble_border() casts without a check, so only a BubbleBorder may be set on this view.
  const int radius =
      bubble_border() ? bubble_border()->corner_radius() : static_cast<int>(kCornerRadius);
  canvas->FillRoundRect(body, radius, GetColor(kColorLocationBarBackground, SK_ColorWHITE));
}

BEGIN_METADATA(RoundedOmniboxResultsFrame,
               "redoze/browser/ui/views/omnibox/rounded_omnibox_results_frame")
