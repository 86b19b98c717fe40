// The product's colour identifiers, continuing the toolkit's numbering;
// their colours come from AddZelkoColorMixers.
#ifndef BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_
#define BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_

#include "ui/color/color_id.h"

enum ZelkoColorIds : ui::ColorId {
  // The icon of the crash-report ask dialog.
  kColorZelkoCrashReportIcon = 1231,
};

#endif  // BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_
