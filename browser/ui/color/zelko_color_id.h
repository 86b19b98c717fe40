// The product's colour identifiers, continuing the toolkit's numbering;
// their colours come from AddZelkoColorMixers.
#ifndef BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_
#define BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_

#include "ui/color/color_id.h"

enum ZelkoColorIds : ui::ColorId {
  // The icon of the crash-report ask dialog.
  kColorZelkoCrashReportIcon = 1231,
  // Set only in private and Tor windows: red there, unset elsewhere, so a
  // view can tell which kind of window it is drawn in.
  kColorZelkoModeMarker = 1230,
  // The instruction text of an empty bookmark bar.
  kColorZelkoBookmarkBarInstructionsText = 1233,
  // The line between a left sidebar and the vertical tab strip.
  kColorZelkoSidebarSeparator = 1275,
  // The border of the inactive page of a split-view tile.
  kColorZelkoSplitViewInactiveWebViewBorder = 1282,
  // The accent of private and Tor windows (their icons and highlights).
  kColorZelkoPrivateWindowAccent = 1234,
  // The tab strip's vertical tabs and the split view's tile background.
  kColorZelkoVerticalTabActiveBackground = 1276,
  kColorZelkoVerticalTabInactiveBackground = 1277,
  kColorZelkoSplitViewTileBackground = 1281,
};

#endif  // BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_
