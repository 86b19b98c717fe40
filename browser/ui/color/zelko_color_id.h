// The product's colour identifiers, continuing the toolkit's numbering;
// their colours come from AddZelkoColorMixers.
#ifndef BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_
#define BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_

#include "ui/color/color_id.h"
#include "ui/gfx/color.h"

enum ZelkoColorIds : ui::ColorId {
  // The brand's accent: the icon of an activated toolbar button.
  kColorBrandAccent = 1245,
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
  // The sidebar's bubbles and add button.
  kColorSidebarAddBubbleBackground = 1257,
  kColorSidebarAddBubbleHeaderText = 1258,
  kColorSidebarAddBubbleItemTextBackgroundHovered = 1259,
  kColorSidebarAddBubbleItemTextHovered = 1260,
  kColorSidebarAddBubbleItemTextNormal = 1261,
  kColorSidebarAddButtonDisabled = 1262,
  // The sidebar's items and arrows, and the drop indicator.
  kColorSidebarArrowBackgroundHovered = 1263,
  kColorSidebarArrowDisabled = 1264,
  kColorSidebarArrowNormal = 1265,
  kColorSidebarButtonBase = 1266,
  kColorSidebarButtonPressed = 1267,
  kColorSidebarItemDragIndicator = 1268,
  kColorSidebarSeparator = 1269,
  // The side panel and the reading-list panel.
  kColorSidebarPanelHeaderSeparator = 1270,
  kColorSidebarPanelHeaderBackground = 1271,
  kColorSidebarPanelHeaderTitle = 1272,
  kColorSidebarPanelHeaderButton = 1273,
  kColorSidebarPanelHeaderButtonHovered = 1274,
};

// The accent where no mixer gives one.
inline constexpr SkColor kBrandAccentFallback = 0xFFF76B15;

#endif  // BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_
