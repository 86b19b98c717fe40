// The product's own values of the window's layout constants; for the others
// the platform's table stands.
#ifndef BROWSER_UI_VIEWS_ZELKO_LAYOUT_CONSTANTS_H_
#define BROWSER_UI_VIEWS_ZELKO_LAYOUT_CONSTANTS_H_

#include <optional>

#include "redoze/browser/ui/layout_constants.h"

// The product's value of `constant`, or none where the platform's holds.
std::optional<int> GetProductLayoutConstant(int constant);

#endif  // BROWSER_UI_VIEWS_ZELKO_LAYOUT_CONSTANTS_H_
