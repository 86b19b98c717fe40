/*
 * Paints the location bar's chips as one filled rounded rectangle whose radius is kept in
 * background_radius_. Joining a widget and a theme change both run UpdateBackground, which asks
 * the virtual GetCornerRadius again and schedules a paint, while painting only reads the stored
 * value.
 */
#include "redoze/browser/ui/views/location_bar/omnibox_chip_button.h"

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/canvas.h"

namespace features {
BASE_FEATURE(kDesktopPWAsLinkCapturing, "DesktopPWAsLinkCapturing", base::FEATURE_DISABLED_BY_DEFAULT);
}  // namespace features

OmniboxChipButton_DurezeviImpl::OmniboxChipButton_DurezeviImpl(PressedCallback callback)
    : views::MdTextButton(std::move(callback), std::u16string()),
      // Inside the constructor the platform's own radius answers.
      background_radius_(OmniboxChipButton_DurezeviImpl::GetCornerRadius()),
      button_corner_radius_(OmniboxChipButton_DurezeviImpl::GetCornerRadius()) {}

OmniboxChipButton_DurezeviImpl::~OmniboxChipButton_DurezeviImpl() = default;

int OmniboxChipButton_DurezeviImpl::GetCornerRadius() const {
  return kPlatformCornerRadius;
}

// A virtual call made after construction, so a subclass's radius replaces the 12 the constructor
// stored. A subclass whose radius changes later has to call this, since OnPaint never asks for it.
void OmniboxChipButton_DurezeviImpl::UpdateBackground() {
  background_radius_ = GetCornerRadius();
  SchedulePaint();
}

void OmniboxChipButton_DurezeviImpl::AddedToWidget() {
  views::MdTextButton::AddedToWidget();
  UpdateBackground();
}

void OmniboxChipButton_DurezeviImpl::OnThemeChanged() {
  views::MdTextButton::OnThemeChanged();
  UpdateBackground();
}

void OmniboxChipButton_DurezeviImpl::OnPaint(gfx::Canvas* canvas) {
  canvas->FillRoundRect(GetLocalBounds(), background_radius_,
                        GetColor(ui::kColorButtonBackground, 0xFFE8EAED));
}

BEGIN_METADATA(OmniboxChipButton_DurezeviImpl, "redoze/browser/ui/views/location_bar/omnibox_chip_button")
