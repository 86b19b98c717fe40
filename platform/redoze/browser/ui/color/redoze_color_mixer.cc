/*
 * Registers one mixer that gives the browser window's colour ids their recipes for light or dark
 * mode. A recipe is a fixed ARGB value, a reference to another id, or a blend of two ids.
 * References form chains that end in a fixed value or in one of the toolkit's ui:: ids, which are
 * read here but not set, so the toolkit's mixers have to supply them. A change to an id near the
 * top of a chain therefore reaches everything that refers to it, while fixed values depend on the
 * mode alone.
 */
#include "redoze/browser/ui/color/redoze_color_id.h"

void AddRedozeColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  // Any mode other than kDark gets the light values.
  const bool dark = mode == ui::ColorProvider::ColorMode::kDark;
  // All recipes below go into this one mixer. A new id in the enum gets no colour from this
  // function until it has a Set() here.
  ui::ColorMixer& mixer = provider->AddMixer();
  // The frame is the window background; the toolbar and the active tab
  // share the toolbar's colour so that the tab joins the toolbar below it.
  mixer.Set(kColorFrameActive, ui::SetColor(dark ? 0xFF1B1D20 : 0xFFDEE1E6));
  // In both modes the inactive frame is a little lighter than the active one: 0x1B1D20 becomes
  // 0x26282B in dark, and 0xDEE1E6 becomes 0xE8EAED in light.
  mixer.Set(kColorFrameInactive, ui::SetColor(dark ? 0xFF26282B : 0xFFE8EAED));
  mixer.Set(kColorFrameCaptionActive, ui::FromId(ui::kColorPrimaryForeground));
  mixer.Set(kColorFrameCaptionInactive, ui::FromId(ui::kColorSecondaryForeground));
  // Comes from the toolkit, so a theme that replaces the toolkit's toolbar background also
  // recolours the active tab, the bookmark bar and the download shelf, which refer to this id.
  mixer.Set(kColorToolbar, ui::FromId(ui::kColorToolbarBackground));
  mixer.Set(kColorToolbarButtonIcon, ui::SetColor(dark ? 0xFFC7C9CC : 0xFF495057));
  mixer.Set(kColorToolbarButtonIconInactive, ui::SetColor(dark ? 0xFF6E7276 : 0xFFADB1B6));
  // Four more ids take this colour: the separators of the bookmark bar and the info bar, and the
  // toolbar's top separator in active and inactive frames.
  mixer.Set(kColorToolbarContentAreaSeparator, ui::SetColor(dark ? 0xFF3B3E42 : 0xFFD3D6DA));
  mixer.Set(kColorTabBackgroundActiveFrameActive, ui::FromId(kColorToolbar));
  // 0x80 is 128 of 255, so a hovered tab lies about halfway between the frame, which an unselected
  // tab blends into, and the toolbar, which the selected tab matches.
  mixer.Set(kColorTabBackgroundInactiveHover,
            ui::Blend(ui::FromId(kColorToolbar), ui::FromId(kColorFrameActive), 0x80));
  mixer.Set(kColorTabForegroundActiveFrameActive, ui::FromId(ui::kColorPrimaryForeground));
  mixer.Set(kColorTabForegroundInactiveFrameActive, ui::FromId(ui::kColorSecondaryForeground));
  mixer.Set(kColorTabStrokeFrameActive, ui::SetColor(dark ? 0xFF45484C : 0xFFC4C7CB));
  // A fixed value, so it does not follow a theme's toolbar colour. The subtle emphasis background,
  // the hovered backgrounds of both and the omnibox chip all refer back to it.
  mixer.Set(kColorLocationBarBackground, ui::SetColor(dark ? 0xFF121417 : 0xFFF1F3F5));
  mixer.Set(kColorLocationBarForeground, ui::FromId(ui::kColorPrimaryForeground));
  mixer.Set(kColorLocationBarSecondaryForeground, ui::FromId(ui::kColorSecondaryForeground));
  mixer.Set(kColorBookmarkBarBackground, ui::FromId(kColorToolbar));
  mixer.Set(kColorBookmarkBarForeground, ui::FromId(ui::kColorPrimaryForeground));
  mixer.Set(kColorBookmarkBarSeparator, ui::FromId(kColorToolbarContentAreaSeparator));
  mixer.Set(kColorInfoBarBackground, ui::SetColor(dark ? 0xFF2A2F3A : 0xFFEEF3FF));
  mixer.Set(kColorInfoBarForeground, ui::FromId(ui::kColorPrimaryForeground));
  mixer.Set(kColorInfoBarSeparator, ui::FromId(kColorToolbarContentAreaSeparator));
  mixer.Set(kColorDownloadShelfBackground, ui::FromId(kColorToolbar));
  mixer.Set(kColorDownloadItemForeground, ui::FromId(ui::kColorPrimaryForeground));
  mixer.Set(kColorSidePanelBackground, ui::FromId(ui::kColorPrimaryBackground));
  mixer.Set(kColorSidePanelHeader, ui::FromId(ui::kColorPrimaryForeground));
  mixer.Set(kColorLinkForeground, ui::FromId(ui::kColorAccent));
  // Pure white in dark mode and pure black in light mode.
  mixer.Set(kColorRefPrimary0, ui::SetColor(dark ? 0xFFFFFFFF : 0xFF000000));
  // The top byte is the alpha: 0x40 is 64 of 255, a black shadow at about 25 percent in both
  // modes.
  mixer.Set(kColorBubbleBorderShadowLarge, ui::SetColor(0x40000000));
  mixer.Set(kColorNewTabPageBackground, ui::SetColor(dark ? 0xFF151A2E : 0xFF2B3A67));
  // White in both modes, which works because the page background above is a dark blue in light
  // mode as well. A pale light-mode background would need a different text colour.
  mixer.Set(kColorNewTabPageText, ui::SetColor(0xFFFFFFFF));
  mixer.Set(kColorWebContentsBackground, ui::SetColor(dark ? 0xFF202124 : 0xFFFFFFFF));
  // The three window controls keep the same red, yellow and green in both modes.
  mixer.Set(kColorWindowControlClose, ui::SetColor(0xFFFF5F57));
  mixer.Set(kColorWindowControlMinimize, ui::SetColor(0xFFFEBC2E));
  mixer.Set(kColorWindowControlMaximize, ui::SetColor(0xFF28C840));
  // Translucent overlays, so the surface below shows through. Hover is white at 16 percent (0x29)
  // in dark and black at 8 percent (0x14) in light; the ripple is stronger, at 24 and 12 percent.
  mixer.Set(kColorToolbarInkDropHover, ui::SetColor(dark ? 0x29FFFFFF : 0x14000000));
  mixer.Set(kColorToolbarInkDropRipple, ui::SetColor(dark ? 0x3DFFFFFF : 0x1F000000));
  mixer.Set(kColorNewTabButtonForegroundFrameActive, ui::FromId(kColorToolbarButtonIcon));
  mixer.Set(kColorNewTabButtonForegroundFrameInactive, ui::FromId(kColorToolbarButtonIconInactive));
  // Fully transparent, so the frame shows behind the tab strip's buttons and they need no colour
  // of their own when the frame changes.
  mixer.Set(kColorNewTabButtonBackgroundFrameActive, ui::SetColor(SK_ColorTRANSPARENT));
  mixer.Set(kColorNewTabButtonBackgroundFrameInactive, ui::SetColor(SK_ColorTRANSPARENT));
  mixer.Set(kColorNewTabButtonCRBackgroundFrameActive, ui::SetColor(SK_ColorTRANSPARENT));
  mixer.Set(kColorNewTabButtonCRBackgroundFrameInactive, ui::SetColor(SK_ColorTRANSPARENT));
  // New downloads stand out in the accent colour; once seen, the icon goes back to the colour of
  // the other toolbar icons.
  mixer.Set(kColorDownloadToolbarButtonActive, ui::FromId(ui::kColorAccent));
  mixer.Set(kColorDownloadToolbarButtonInactive, ui::FromId(kColorToolbarButtonIcon));
  mixer.Set(kColorDownloadToolbarButtonRingBackground,
            ui::SetColor(dark ? 0xFF45484C : 0xFFD3D6DA));
  mixer.Set(kColorAlertMediumSeverityIcon, ui::SetColor(dark ? 0xFFFDD663 : 0xFFE37400));
  // Tab-group colours on the frame; an inactive window's are faded
  // towards its frame.
  mixer.Set(kColorTabGroupTabStripFrameActiveGrey, ui::SetColor(dark ? 0xFFBDC1C6 : 0xFF5F6368));
  // Dark mode uses paler tints and light mode deeper shades, so that each group colour stands out
  // from its frame.
  mixer.Set(kColorTabGroupTabStripFrameActiveBlue, ui::SetColor(dark ? 0xFF8AB4F8 : 0xFF1A73E8));
  mixer.Set(kColorTabGroupTabStripFrameActiveRed, ui::SetColor(dark ? 0xFFF28B82 : 0xFFD93025));
  mixer.Set(kColorTabGroupTabStripFrameActiveYellow, ui::SetColor(dark ? 0xFFFDD663 : 0xFFF9AB00));
  mixer.Set(kColorTabGroupTabStripFrameActiveGreen, ui::SetColor(dark ? 0xFF81C995 : 0xFF1E8E3E));
  mixer.Set(kColorTabGroupTabStripFrameActivePink, ui::SetColor(dark ? 0xFFFF8BCB : 0xFFD01884));
  mixer.Set(kColorTabGroupTabStripFrameActivePurple, ui::SetColor(dark ? 0xFFC58AF9 : 0xFF9334E6));
  mixer.Set(kColorTabGroupTabStripFrameActiveCyan, ui::SetColor(dark ? 0xFF78D9EC : 0xFF007B83));
  mixer.Set(kColorTabGroupTabStripFrameActiveOrange, ui::SetColor(dark ? 0xFFFCAD70 : 0xFFFA903E));
  // Each inactive colour is derived from its own active one, so editing the active value is
  // enough. The weight 0x99 is 153 of 255, or 60 percent, and must be the same in all nine recipes
  // for the groups to fade evenly.
  mixer.Set(kColorTabGroupTabStripFrameInactiveGrey,
            ui::Blend(ui::FromId(kColorTabGroupTabStripFrameActiveGrey), ui::FromId(kColorFrameInactive), 0x99));
  mixer.Set(kColorTabGroupTabStripFrameInactiveBlue,
            ui::Blend(ui::FromId(kColorTabGroupTabStripFrameActiveBlue), ui::FromId(kColorFrameInactive), 0x99));
  mixer.Set(kColorTabGroupTabStripFrameInactiveRed,
            ui::Blend(ui::FromId(kColorTabGroupTabStripFrameActiveRed), ui::FromId(kColorFrameInactive), 0x99));
  mixer.Set(kColorTabGroupTabStripFrameInactiveYellow,
            ui::Blend(ui::FromId(kColorTabGroupTabStripFrameActiveYellow), ui::FromId(kColorFrameInactive), 0x99));
  mixer.Set(kColorTabGroupTabStripFrameInactiveGreen,
            ui::Blend(ui::FromId(kColorTabGroupTabStripFrameActiveGreen), ui::FromId(kColorFrameInactive), 0x99));
  mixer.Set(kColorTabGroupTabStripFrameInactivePink,
            ui::Blend(ui::FromId(kColorTabGroupTabStripFrameActivePink), ui::FromId(kColorFrameInactive), 0x99));
  mixer.Set(kColorTabGroupTabStripFrameInactivePurple,
            ui::Blend(ui::FromId(kColorTabGroupTabStripFrameActivePurple), ui::FromId(kColorFrameInactive), 0x99));
  mixer.Set(kColorTabGroupTabStripFrameInactiveCyan,
            ui::Blend(ui::FromId(kColorTabGroupTabStripFrameActiveCyan), ui::FromId(kColorFrameInactive), 0x99));
  mixer.Set(kColorTabGroupTabStripFrameInactiveOrange,
            ui::Blend(ui::FromId(kColorTabGroupTabStripFrameActiveOrange), ui::FromId(kColorFrameInactive), 0x99));
  // The tab outline fades with the same weight as the group colours.
  mixer.Set(kColorTabStrokeFrameInactive,
            ui::Blend(ui::FromId(kColorTabStrokeFrameActive), ui::FromId(kColorFrameInactive), 0x99));
  // The omnibox popup stands on the page colour.
  mixer.Set(kColorPipWindowForeground, ui::SetColor(SK_ColorWHITE));
  mixer.Set(kColorOmniboxResultsBackground, ui::FromId(ui::kColorPrimaryBackground));
  // Colours the window's views follow from the ones above (each reads only
  // ids numbered before it).
  mixer.Set(kColorTabThrobber, ui::FromId(ui::kColorAccent));
  mixer.Set(kColorBadgeBackground, ui::FromId(ui::kColorAccent));
  mixer.Set(kColorBadgeForeground, ui::SetColor(SK_ColorWHITE));
  mixer.Set(kColorDownloadShelfButtonText, ui::FromId(kColorDownloadItemForeground));
  // The selected tab keeps its background when the window becomes inactive: this leads to the
  // active-frame id, then to kColorToolbar, then to the toolkit's toolbar background.
  mixer.Set(kColorTabBackgroundActiveFrameInactive, ui::FromId(kColorTabBackgroundActiveFrameActive));
  // Unselected tabs take the colour of the frame behind them in either state, so only hovering
  // sets their background apart.
  mixer.Set(kColorTabBackgroundInactiveFrameActive, ui::FromId(kColorFrameActive));
  mixer.Set(kColorTabBackgroundInactiveFrameInactive, ui::FromId(kColorFrameInactive));
  mixer.Set(kColorTabForegroundActiveFrameInactive, ui::FromId(kColorTabForegroundActiveFrameActive));
  mixer.Set(kColorToolbarTopSeparatorFrameActive, ui::FromId(kColorToolbarContentAreaSeparator));
  mixer.Set(kColorToolbarTopSeparatorFrameInactive, ui::FromId(kColorToolbarContentAreaSeparator));
  mixer.Set(kColorToggleButtonThumbOff, ui::SetColor(SK_ColorWHITE));
  mixer.Set(kColorToggleButtonThumbOn, ui::FromId(ui::kColorAccent));
  mixer.Set(kColorToggleButtonTrackOff, ui::FromId(ui::kColorSeparator));
  // The track under a switched-on thumb mixes the accent with the page background at weight 0x66,
  // 102 of 255 or 40 percent, so the thumb in plain accent still shows against it.
  mixer.Set(kColorToggleButtonTrackOn, ui::Blend(ui::FromId(ui::kColorAccent),
                                                 ui::FromId(ui::kColorPrimaryBackground), 0x66));
  // One toolkit colour serves all focus rings, including the omnibox popup's indicator, which is
  // set here and not with its neighbours below. The list's element type is deduced from the
  // enumerators, so a separately declared ui::ColorId constant such as kColorPipWindowForeground
  // cannot be added to it without a compile error.
  for (ui::ColorId id : {kColorTabCloseButtonFocusRingActive, kColorTabCloseButtonFocusRingInactive,
                         kColorTabFocusRingActive, kColorTabFocusRingInactive,
                         kColorNewTabButtonFocusRing, kColorOmniboxResultsFocusIndicator}) {
    mixer.Set(id, ui::FromId(ui::kColorFocusableBorderFocused));
  }
  // Green, amber and red for rising urgency. These are values of their own: the amber pair equals
  // that of kColorAlertMediumSeverityIcon, but changing one leaves the other alone.
  mixer.Set(kColorAppMenuHighlightSeverityLow, ui::SetColor(dark ? 0xFF81C995 : 0xFF1E8E3E));
  mixer.Set(kColorAppMenuHighlightSeverityMedium, ui::SetColor(dark ? 0xFFFDD663 : 0xFFE37400));
  mixer.Set(kColorAppMenuHighlightSeverityHigh, ui::SetColor(dark ? 0xFFF28B82 : 0xFFD93025));
  mixer.Set(kColorAppMenuHighlightPrimary, ui::SetColor(dark ? 0xFFA8C7FA : 0xFF0B57D0));
  // Chosen against the primary highlight above: white on deep blue in light mode, deep blue on
  // pale blue in dark. Change the two together to keep the contrast.
  mixer.Set(kColorAppMenuExpandedForegroundPrimary, ui::SetColor(dark ? 0xFF062E6F : 0xFFFFFFFF));
  mixer.Set(kColorAppMenuExpandedForegroundDefault, ui::FromId(kColorToolbarButtonIcon));
  mixer.Set(kColorToolbarBackgroundSubtleEmphasis, ui::FromId(kColorLocationBarBackground));
  // Refers to the resting colour, so hovering causes no change in shade; the same holds for the
  // location bar's hovered background below.
  mixer.Set(kColorToolbarBackgroundSubtleEmphasisHovered,
            ui::FromId(kColorToolbarBackgroundSubtleEmphasis));
  mixer.Set(kColorLocationBarBackgroundHovered, ui::FromId(kColorLocationBarBackground));
  mixer.Set(kColorLocationBarBorderOnMismatch, ui::FromId(ui::kColorFocusableBorderUnfocused));
  mixer.Set(kColorOmniboxText, ui::FromId(kColorLocationBarForeground));
  mixer.Set(kColorOmniboxChipBackground, ui::FromId(kColorLocationBarBackground));
  // Hovered and selected rows share the menu highlight, so the popup follows the look of the
  // toolkit's menus.
  mixer.Set(kColorOmniboxResultsBackgroundHovered, ui::FromId(ui::kColorMenuItemBackgroundHighlighted));
  mixer.Set(kColorOmniboxResultsBackgroundSelected,
            ui::FromId(ui::kColorMenuItemBackgroundHighlighted));
  mixer.Set(kColorOmniboxResultsIcon, ui::FromId(kColorLocationBarSecondaryForeground));
  mixer.Set(kColorOmniboxResultsIconSelected, ui::FromId(kColorLocationBarSecondaryForeground));
  mixer.Set(kColorOmniboxResultsButtonBorder, ui::FromId(ui::kColorSeparator));
  // The button icons go through the result icons to the location bar's secondary text colour, so a
  // change to kColorOmniboxResultsIcon carries over to the buttons.
  mixer.Set(kColorOmniboxResultsButtonIcon, ui::FromId(kColorOmniboxResultsIcon));
  mixer.Set(kColorOmniboxResultsButtonIconSelected, ui::FromId(kColorOmniboxResultsIconSelected));
  mixer.Set(kColorOmniboxResultsUrl, ui::FromId(kColorLinkForeground));
  // Resolves in steps: the plain result URL, then kColorLinkForeground, then the toolkit's accent.
  mixer.Set(kColorOmniboxResultsUrlSelected, ui::FromId(kColorOmniboxResultsUrl));
  mixer.Set(kColorPageInfoBackground, ui::FromId(ui::kColorBubbleBackground));
  mixer.Set(kColorTabSearchScrollbarThumb, ui::FromId(ui::kColorScrollbarThumb));
  // Cards and content share the panel's own background, which is the toolkit's primary background,
  // so they sit flush with the panel.
  mixer.Set(kColorSidePanelCardBackground, ui::FromId(kColorSidePanelBackground));
  mixer.Set(kColorSidePanelScrollbarThumb, ui::FromId(ui::kColorScrollbarThumb));
  mixer.Set(kColorSidePanelContentBackground, ui::FromId(kColorSidePanelBackground));
  mixer.Set(kColorFeaturePromoBubbleBackground, ui::FromId(ui::kColorBubbleBackground));
  mixer.Set(kColorFeaturePromoBubbleForeground, ui::FromId(ui::kColorLabelForeground));
  // Reuses the translucent toolbar hover overlay, which tints the bubble's background instead of
  // covering it.
  mixer.Set(kColorFeaturePromoBubbleCloseButtonInkDrop, ui::FromId(kColorToolbarInkDropHover));
}
