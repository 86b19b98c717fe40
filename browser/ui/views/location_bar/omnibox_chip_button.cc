#include "browser/ui/views/location_bar/omnibox_chip_button.h"

#include "ui/views/widget/widget.h"

OmniboxChipButton::~OmniboxChipButton() = default;

int OmniboxChipButton::GetCornerRadius() const {
  // The window's layout is what sizes the chip; outside one the small
  // radius keeps a chip drawn alone from looking like a pill.
  return GetWidget() ? kCornerRadiusInWindow : kCornerRadiusOutsideWindow;
}

BEGIN_METADATA(OmniboxChipButton, "browser/ui/views/location_bar/omnibox_chip_button")
