/*
 * Resolves a layout constant in two steps, the embedder's override and then the switch below.
 */
#include "redoze/browser/ui/layout_constants.h"

#include "redoze/browser/ui/browser_embedder.h"

int GetPlatformLayoutConstant(LayoutConstant constant) {
  switch (constant) {
    case TOOLBAR_BUTTON_HEIGHT:
      return 28;
    case LOCATION_BAR_ELEMENT_PADDING:
      return 3;
    case LOCATION_BAR_HEIGHT:
      return 34;
    case LOCATION_BAR_ICON_SIZE:
      return 20;
  }
  return 0;
}

int GetLayoutConstant(LayoutConstant constant) {
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    // Tests for a present value, not a non-zero one, so an override of 0 counts.
    if (std::optional<int> value = embedder->GetLayoutConstantOverride(constant)) {
      return *value;
    }
  }
  return GetPlatformLayoutConstant(constant);
}
