/*
 * Gives three location bar constants fixed values; any other yields nullopt, which callers must
 * handle.
 */
#include "browser/ui/views/zelko_layout_constants.h"

std::optional<int> GetProductLayoutConstant(int constant) {
  switch (constant) {
    case LOCATION_BAR_ELEMENT_PADDING:
      return 2;
    case LOCATION_BAR_HEIGHT:
      return 32;
    case LOCATION_BAR_ICON_SIZE:
      return 16;
    default:
      return std::nullopt;
  }
}
