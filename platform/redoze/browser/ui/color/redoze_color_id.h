// Colour identifiers of the browser window's views, continuing the
// toolkit's numbering (the product's own start at 1230). Their colours come
// from AddRedozeColorMixers, which builds on the toolkit's window and
// toolbar colours, so a custom theme that changes those (private windows)
// changes the window with them.
#ifndef REDOZE_BROWSER_UI_COLOR_REDOZE_COLOR_ID_H_
#define REDOZE_BROWSER_UI_COLOR_REDOZE_COLOR_ID_H_

#include "ui/color/color_id.h"
#include "ui/color/color_provider.h"

enum RedozeColorIds : ui::ColorId {
  kRedozeColorsStart = 500,
  kColorFrameActive = kRedozeColorsStart,
  kColorFrameInactive,
  kColorFrameCaptionActive,
  kColorFrameCaptionInactive,
  kColorToolbar,
  kColorToolbarButtonIcon,
  kColorToolbarButtonIconInactive,
  kColorToolbarContentAreaSeparator,
  kColorTabBackgroundActiveFrameActive,
  kColorTabBackgroundInactiveHover,
  kColorTabForegroundActiveFrameActive,
  kColorTabForegroundInactiveFrameActive,
  kColorTabStrokeFrameActive,
  kColorLocationBarBackground,
  kColorLocationBarForeground,
  kColorLocationBarSecondaryForeground,
  kColorBookmarkBarBackground,
  kColorBookmarkBarForeground,
  kColorBookmarkBarSeparator,
  kColorInfoBarBackground,
  kColorInfoBarForeground,
  kColorInfoBarSeparator,
  kColorDownloadShelfBackground,
  kColorDownloadItemForeground,
  kColorSidePanelBackground,
  kColorSidePanelHeader,
  kColorLinkForeground,
  kColorRefPrimary0,
  kColorBubbleBorderShadowLarge,
  kColorNewTabPageBackground,
  kColorNewTabPageText,
  kColorWebContentsBackground,
  kColorWindowControlClose,
  kColorWindowControlMinimize,
  kColorWindowControlMaximize,
  // The toolbar buttons' hover and press highlights.
  kColorToolbarInkDropHover,
  kColorToolbarInkDropRipple,
  // The tab strip's rounded buttons: their icon and background in an
  // active and an inactive frame.
  kColorNewTabButtonForegroundFrameActive,
  kColorNewTabButtonForegroundFrameInactive,
  kColorNewTabButtonBackgroundFrameActive,
  kColorNewTabButtonBackgroundFrameInactive,
  kColorNewTabButtonCRBackgroundFrameActive,
  kColorNewTabButtonCRBackgroundFrameInactive,
  // The download button: its icon while downloads are new to the user and
  // once they have been seen, the track of its progress ring, and the
  // warning icon of a download held back.
  kColorDownloadToolbarButtonActive,
  kColorDownloadToolbarButtonInactive,
  kColorDownloadToolbarButtonRingBackground,
  kColorAlertMediumSeverityIcon,
  // A tab group's colour on the frame (its saved group's button), in a
  // window that paints as active and in one that does not.
  kColorTabGroupTabStripFrameActiveGrey,
  kColorTabGroupTabStripFrameActiveBlue,
  kColorTabGroupTabStripFrameActiveRed,
  kColorTabGroupTabStripFrameActiveYellow,
  kColorTabGroupTabStripFrameActiveGreen,
  kColorTabGroupTabStripFrameActivePink,
  kColorTabGroupTabStripFrameActivePurple,
  kColorTabGroupTabStripFrameActiveCyan,
  kColorTabGroupTabStripFrameActiveOrange,
  kColorTabGroupTabStripFrameInactiveGrey,
  kColorTabGroupTabStripFrameInactiveBlue,
  kColorTabGroupTabStripFrameInactiveRed,
  kColorTabGroupTabStripFrameInactiveYellow,
  kColorTabGroupTabStripFrameInactiveGreen,
  kColorTabGroupTabStripFrameInactivePink,
  kColorTabGroupTabStripFrameInactivePurple,
  kColorTabGroupTabStripFrameInactiveCyan,
  kColorTabGroupTabStripFrameInactiveOrange,
  // A tab's outline stroke in a window that does not paint as active.
  kColorTabStrokeFrameInactive,
  // Tabs in inactive frames and states the product colours apart, the
  // throbber, badges, the toolbar's top edge, toggles and focus rings.
  kColorTabThrobber,
  kColorBadgeBackground,
  kColorBadgeForeground,
  kColorDownloadShelfButtonText,
  kColorTabBackgroundActiveFrameInactive,
  kColorTabBackgroundInactiveFrameActive,
  kColorTabBackgroundInactiveFrameInactive,
  kColorTabForegroundActiveFrameInactive,
  kColorToolbarTopSeparatorFrameActive,
  kColorToolbarTopSeparatorFrameInactive,
  kColorToggleButtonThumbOff,
  kColorToggleButtonThumbOn,
  kColorToggleButtonTrackOff,
  kColorToggleButtonTrackOn,
  kColorTabCloseButtonFocusRingActive,
  kColorTabCloseButtonFocusRingInactive,
  kColorTabFocusRingActive,
  kColorTabFocusRingInactive,
  kColorNewTabButtonFocusRing,
  // The main menu button's highlight by how urgent an update is.
  kColorAppMenuHighlightSeverityLow,
  kColorAppMenuHighlightSeverityMedium,
  kColorAppMenuHighlightSeverityHigh,
  // The expanded main menu button in the window refresh's look.
  kColorAppMenuHighlightPrimary,
  kColorAppMenuExpandedForegroundPrimary,
  kColorAppMenuExpandedForegroundDefault,
  // The location bar and the omnibox popup.
  kColorToolbarBackgroundSubtleEmphasis,
  kColorToolbarBackgroundSubtleEmphasisHovered,
  kColorLocationBarBackgroundHovered,
  kColorLocationBarBorderOnMismatch,
  kColorOmniboxText,
  kColorOmniboxChipBackground,
  kColorOmniboxResultsBackgroundHovered,
  kColorOmniboxResultsBackgroundSelected,
  kColorOmniboxResultsFocusIndicator,
  kColorOmniboxResultsIcon,
  kColorOmniboxResultsIconSelected,
  kColorOmniboxResultsButtonBorder,
  kColorOmniboxResultsButtonIcon,
  kColorOmniboxResultsButtonIconSelected,
  kColorOmniboxResultsUrl,
  kColorOmniboxResultsUrlSelected,
  kColorPageInfoBackground,
  // The tab search bubble's and the side panel's scroll bars and cards.
  kColorTabSearchScrollbarThumb,
  kColorSidePanelCardBackground,
  kColorSidePanelScrollbarThumb,
  kColorSidePanelContentBackground,
  // Feature promotion bubbles.
  kColorFeaturePromoBubbleBackground,
  kColorFeaturePromoBubbleForeground,
  kColorFeaturePromoBubbleCloseButtonInkDrop,
  kRedozeColorsEnd,
};

static_assert(kRedozeColorsEnd < 761, "the popup's background is numbered past the range");

// The omnibox popup's background, numbered apart from the range above.
inline constexpr ui::ColorId kColorOmniboxResultsBackground = 761;

// The picture-in-picture window's icons and texts over the video.
inline constexpr ui::ColorId kColorPipWindowForeground = 832;

// The browser window's colours for `mode`; every browser window runs them
// after the toolkit's mixers.
void AddRedozeColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);

#endif  // REDOZE_BROWSER_UI_COLOR_REDOZE_COLOR_ID_H_
