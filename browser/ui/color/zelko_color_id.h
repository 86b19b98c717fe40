// The product's colour identifiers, continuing the browser window's
// numbering at 1230 without gaps; their colours come from the mixers in
// zelko_color_mixer.h.
#ifndef BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_
#define BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_

#include "ui/color/color_id.h"
#include "ui/gfx/color.h"

enum ZelkoColorIds : ui::ColorId {
  kZelkoColorsStart = 1230,
  // Red in private and Tor windows, white (light) or black (dark) elsewhere,
  // so a view can tell which kind of window it is drawn in.
  kColorModeMarker = kZelkoColorsStart,
  kColorIconDefault = 1231,
  kColorIconMuted = 1232,
  // Whichever of two icon colours stands out more on the toolbar.
  kColorIconOnToolbar = 1233,
  // Set only in private and Tor windows (their icons and highlights).
  kColorPrivateWindowAccent = 1234,
  kColorVerticalTabStripShadow = 1235,
  kColorIconMutedAlt = 1236,
  kColorIconDefaultAlt = 1237,
  // Only its alpha byte is read: how strongly a tab-group header blends in
  // its group's colour.
  kColorTabGroupBackgroundAlpha = 1238,
  kColorBasePalette1 = 1239,
  kColorBasePalette2 = 1240,
  kColorBasePalette3 = 1241,
  kColorBasePalette4 = 1242,
  kColorBasePalette5 = 1243,
  kColorBasePalette6 = 1244,
  kColorBrandAccent = 1245,
  kColorSearchPromotionIcon = 1246,
  kColorSearchPromotionBorder = 1247,
  kColorSearchPromotionBorderHighlighted = 1248,
  kColorSearchPromotionGradientFrom = 1249,
  kColorSearchPromotionGradientTo = 1250,
  kColorSearchPromotionText = 1251,
  kColorSearchPromotionTone1 = 1252,
  kColorSearchPromotionTone2 = 1253,
  kColorSearchPromotionTone3 = 1254,
  kColorSearchPromotionTone4 = 1255,
  kColorSearchPromotionTone5 = 1256,
  kColorDialogBackground = 1257,
  kColorDialogForeground = 1258,
  kColorSidebarAccent = 1259,
  kColorDialogButtonTextHovered = 1260,
  kColorDialogButtonText = 1261,
  kColorSidebarButtonDisabled = 1262,
  kColorSidebarHoverBackground = 1263,
  kColorSidebarItemInactive = 1264,
  kColorSidebarItemNormal = 1265,
  kColorSidebarButtonNormal = 1266,
  kColorSidebarButtonActive = 1267,
  kColorSidebarItemIndicator = 1268,
  kColorDialogSeparator = 1269,
  kColorSidePanelHeaderSeparator = 1270,
  kColorSidePanelHeaderBackground = 1271,
  kColorSidePanelHeaderTitle = 1272,
  kColorSidePanelHeaderButtonIcon = 1273,
  kColorSidePanelHeaderButtonIconHovered = 1274,
  // 1275 to 1282: the tab strip's (browser/ui/tabs/tab_colors.h).
  kColorZelkoSidebarSeparator = 1275,
  kColorZelkoVerticalTabActiveBackground = 1276,
  kColorZelkoVerticalTabInactiveBackground = 1277,
  kColorZelkoSplitViewTileBackground = 1281,
  kColorZelkoSplitViewInactiveWebViewBorder = 1282,
  // 1283 to 1290 and 1293 are reserved and get no colour.
  kColorOmniboxResultsTone1 = 1291,
  kColorOmniboxResultsTone2 = 1292,
  kColorModeBase = 1294,
  kColorAccentAlt = 1295,
  kZelkoColorsEnd,

  // The names the views use for the ids above, by what they paint.
  kColorZelkoModeMarker = kColorModeMarker,
  kColorZelkoCrashReportIcon = kColorIconDefault,
  kColorZelkoBookmarkBarInstructionsText = kColorIconOnToolbar,
  kColorZelkoPrivateWindowAccent = kColorPrivateWindowAccent,
  kColorSidebarAddBubbleBackground = kColorDialogBackground,
  kColorSidebarAddBubbleHeaderText = kColorDialogForeground,
  kColorSidebarAddBubbleItemTextBackgroundHovered = kColorSidebarAccent,
  kColorSidebarAddBubbleItemTextHovered = kColorDialogButtonTextHovered,
  kColorSidebarAddBubbleItemTextNormal = kColorDialogButtonText,
  kColorSidebarAddButtonDisabled = kColorSidebarButtonDisabled,
  kColorSidebarArrowBackgroundHovered = kColorSidebarHoverBackground,
  kColorSidebarArrowDisabled = kColorSidebarItemInactive,
  kColorSidebarArrowNormal = kColorSidebarItemNormal,
  kColorSidebarButtonBase = kColorSidebarButtonNormal,
  kColorSidebarButtonPressed = kColorSidebarButtonActive,
  kColorSidebarItemDragIndicator = kColorSidebarItemIndicator,
  kColorSidebarSeparator = kColorDialogSeparator,
  kColorSidebarPanelHeaderSeparator = kColorSidePanelHeaderSeparator,
  kColorSidebarPanelHeaderBackground = kColorSidePanelHeaderBackground,
  kColorSidebarPanelHeaderTitle = kColorSidePanelHeaderTitle,
  kColorSidebarPanelHeaderButton = kColorSidePanelHeaderButtonIcon,
  kColorSidebarPanelHeaderButtonHovered = kColorSidePanelHeaderButtonIconHovered,
};

// The accent where no mixer gives one.
inline constexpr SkColor kBrandAccentFallback = 0xFFF76B15;

#endif  // BROWSER_UI_COLOR_ZELKO_COLOR_ID_H_
