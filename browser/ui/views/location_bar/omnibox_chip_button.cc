#include "browser/ui/views/location_bar/omnibox_chip_button.h"

#include "ui/views/layout/layout_provider.h"
#include "ui/views/widget/widget.h"

OmniboxChipButton::~OmniboxChipButton() = default;

int OmniboxChipButton::GetCornerRadius() const {
  // The window's layout is what sizes the chip; outside one (or before the
  // toolkit's layout exists) the small radius keeps a chip drawn alone from
  // looking like a pill.
  return GetWidget() && views::LayoutProvider::Get() ? kCornerRadiusInWindow
                                                     : kCornerRadiusOutsideWindow;
}

BEGIN_METADATA(OmniboxChipButton, "browser/ui/views/location_bar/omnibox_chip_button")
