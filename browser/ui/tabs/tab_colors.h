// The colours of the vertical tab strip, its new-tab button and split-view
// tiles, and the mixer that gives their values in light and dark windows.
#ifndef BROWSER_UI_TABS_TAB_COLORS_H_
#define BROWSER_UI_TABS_TAB_COLORS_H_

#include "browser/ui/color/zelko_color_id.h"
#include "ui/color/color_provider.h"

inline constexpr ui::ColorId kColorVerticalTabSeparator = kColorZelkoSidebarSeparator;
inline constexpr ui::ColorId kColorVerticalTabActiveBackground =
    kColorZelkoVerticalTabActiveBackground;
inline constexpr ui::ColorId kColorVerticalTabInactiveBackground =
    kColorZelkoVerticalTabInactiveBackground;
inline constexpr ui::ColorId kColorVerticalTabNewTabButtonIcon = 1278;
inline constexpr ui::ColorId kColorVerticalTabNewTabButtonText = 1279;
inline constexpr ui::ColorId kColorVerticalTabNewTabButtonShortcutText = 1280;
inline constexpr ui::ColorId kColorSplitViewTileBackground = kColorZelkoSplitViewTileBackground;
inline constexpr ui::ColorId kColorSplitViewInactiveWebViewBorder =
    kColorZelkoSplitViewInactiveWebViewBorder;
// The icon of a toolbar-style button shown switched on: the brand accent.
inline constexpr ui::ColorId kColorActivatedToolbarIcon = kColorBrandAccent;

// The custom theme's colour properties the tab colours follow (a theme's
// own numbering, beside the toolbar's 21).
inline constexpr int kThemeColorToolbarSeparator = 22;
inline constexpr int kThemeColorTabBackgroundActiveFrameActive = 23;
inline constexpr int kThemeColorTabBackgroundInactiveFrameActive = 24;
inline constexpr int kThemeColorTabForegroundInactiveFrameActive = 25;

// The tab colours of a light or dark window. Under a custom theme six of
// them follow the theme: its colour for the entry each follows, else the
// default shifted by its tint for that entry, else the window's colour of
// that entry; a dark window paints the two tab backgrounds over its
// toolbar colour so that they come out opaque.
void AddTabColorMixer(ui::ColorProvider* provider, bool dark);

#endif  // BROWSER_UI_TABS_TAB_COLORS_H_
