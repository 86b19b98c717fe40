// The product's chip button, between the platform's chip button and every
// chip of the location bar: the chip's background takes the product's
// corner radius, 8 in a window (once the toolkit's layout provider exists)
// and 4 otherwise.
//
// Lives on the UI thread.
#ifndef BROWSER_UI_VIEWS_LOCATION_BAR_OMNIBOX_CHIP_BUTTON_H_
#define BROWSER_UI_VIEWS_LOCATION_BAR_OMNIBOX_CHIP_BUTTON_H_

#include "redoze/browser/ui/views/location_bar/omnibox_chip_button.h"

class OmniboxChipButton : public OmniboxChipButton_DurezeviImpl {
  METADATA_HEADER(OmniboxChipButton, OmniboxChipButton_DurezeviImpl)

 public:
  static constexpr int kCornerRadiusInWindow = 8;
  static constexpr int kCornerRadiusOutsideWindow = 4;

  using OmniboxChipButton_DurezeviImpl::OmniboxChipButton_DurezeviImpl;
  ~OmniboxChipButton() override;

  // OmniboxChipButton_DurezeviImpl:
  int GetCornerRadius() const override;
};

#endif  // BROWSER_UI_VIEWS_LOCATION_BAR_OMNIBOX_CHIP_BUTTON_H_
