/*
 * Fills a colour provider with the product's colours by stacking mixers, where a later mixer's
 * colour for an id replaces an earlier one's. AddZelkoColorMixers builds the stack for light and
 * dark windows: brand pair and palette, platform overrides, mode, omnibox, then tab and side panel
 * colours. Private and Tor windows lay their purples over the dark palette and the dark overrides.
 * A mixer reference is not used once another mixer has been added, and toolbar comparisons are
 * made before the mixer that uses them. A custom theme switches off the layers that would cover
 * its own window, tab and omnibox colours.
 */
#include "browser/ui/color/zelko_color_mixer.h"

#include <optional>

#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/tabs/tab_colors.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/color/theme_supplier.h"
#include "ui/gfx/color.h"
#include "ui/native_theme/native_theme.h"

namespace {

bool IsDarkMode(ui::ColorProvider::ColorMode mode) {
  return mode == ui::ColorProvider::ColorMode::kDark;
}

bool HasCustomTheme(const ui::ColorProvider* provider) { return provider->custom_theme(); }

// Empty both without a custom theme and with one that leaves the toolbar uncoloured, so callers
// treat the two cases alike.
std::optional<SkColor> ThemeToolbarColor(const ui::ColorProvider* provider) {
  const ui::ThemeSupplier* theme = provider->custom_theme();
  return theme ? theme->GetColor(kThemeColorToolbar) : std::nullopt;
}

// The colour the contrast picks stand against: the custom theme's toolbar
// when it has one, else the toolbar as the mixers added so far make it.
// Must be asked before the next mixer is added (asking computes the colours
// of the mixers there are).
SkColor ToolbarReference(const ui::ColorProvider* provider) {
  // The argument of value_or() is worked out even when the theme has a toolbar colour, so the
  // provider computes its colours either way.
  return ThemeToolbarColor(provider).value_or(provider->GetColor(kColorToolbar));
}

// Black with one of two strengths, by whether the toolbar is dark when the
// colour is resolved.
ui::ColorTransform ToolbarDarknessAlphaTransform(double dark_factor, double light_factor) {
  // The factors are captured by value because the transform runs after this function has returned.
  // Its input colour is ignored.
  return [dark_factor, light_factor](SkColor, const ui::ColorProvider& provider) {
    const double factor =
        color_utils::IsDark(provider.GetColor(kColorToolbar)) ? dark_factor : light_factor;
    // The cast drops the fraction: 0.25 * 255 is 63.75 and gives alpha 63, and 0.05 * 255 is 12.75
    // and gives 12. Factors have to stay within 0 to 1 to fit the alpha byte.
    return SkColorSetA(SK_ColorBLACK, static_cast<unsigned>(factor * 255));
  };
}

// One id with its colour for each look. The top byte is the alpha, so 0x26000000 is black at 38 of
// 255, about 15 percent.
struct PaletteEntry {
  ui::ColorId id;
  SkColor light;
  SkColor dark;
};

// The palette's fixed colours (#AARRGGBB here; the picks, references and the
// brand pair are added apart).
constexpr PaletteEntry kPalette[] = {
    {kColorModeMarker, 0xFFFFFFFF, 0xFF000000},
    {kColorIconDefault, 0xFF495057, 0xFFC2C4CF},
    {kColorIconMuted, 0xFF868E96, 0xFF84889C},
    {kColorVerticalTabStripShadow, 0x11000000, 0x66000000},
    {kColorIconMutedAlt, 0xFF868E96, 0xFF84889C},
    {kColorIconDefaultAlt, 0xFF495057, 0xFFC2C4CF},
    {kColorTabGroupBackgroundAlpha, 0x26000000, 0x3F000000},
    {kColorBasePalette1, 0xFFFFFFFF, 0xFF1A1C22},
    {kColorBasePalette2, 0xFF1D1F25, 0xFFFFFFFF},
    {kColorBasePalette3, 0xFF4C54D2, 0xFFA6ABEC},
    {kColorBasePalette4, 0xFF6B7084, 0xBFECEFF2},
    {kColorBasePalette5, 0xFF6B7084, 0xBF8C90A1},
    {kColorBasePalette6, 0xFF5F5CF1, 0xFF8784F4},
    {kColorSearchPromotionIcon, 0xFF62757E, 0xFFA1B2BA},
    {kColorSearchPromotionBorder, 0xFFE2E3F8, 0xFF1F257A},
    {kColorSearchPromotionBorderHighlighted, 0xFF8389E0, 0xFF5F67D7},
    {kColorSearchPromotionGradientFrom, 0x68FFFFFF, 0x6817191E},
    {kColorSearchPromotionGradientTo, 0xFFEFEFFB, 0x681F257A},
    {kColorSearchPromotionText, 0xFF2E3039, 0xFFE2E3E7},
    {kColorSearchPromotionTone1, 0xFFEDEEFA, 0xFF1A1C3B},
    {kColorSearchPromotionTone2, 0xFFE2E3F8, 0xFF1F257A},
    {kColorSearchPromotionTone3, 0xFF444DD0, 0xFFA6ABE9},
    {kColorSearchPromotionTone4, 0xFF1F257A, 0xFFE2E3F8},
    {kColorSearchPromotionTone5, 0xFF585C6D, 0xFFACAFBB},
    {kColorDialogBackground, 0xFFFFFFFF, 0xFF3C4043},
    {kColorDialogForeground, 0xFF17171F, 0xFFF0F0FF},
    {kColorSidebarAccent, 0xFF4C54D2, 0xFF4C54D2},
    {kColorDialogButtonTextHovered, 0xFFF0F2FF, 0xFFF0F0FF},
    {kColorDialogButtonText, 0xFF212529, 0xFFF0F0FF},
    {kColorDialogSeparator, 0xFFE6E8F5, 0xFF5E6175},
};

// The side panel's header, which private windows colour by the browser's
// own look rather than their dark palette.
constexpr PaletteEntry kSidePanelHeader[] = {
    {kColorSidePanelHeaderSeparator, 0x66A1B2BA, 0x66687B85},
    {kColorSidePanelHeaderBackground, 0xFFFFFFFF, 0xFF202124},
    {kColorSidePanelHeaderTitle, 0xFF0D1214, 0xFFF3F5F7},
    {kColorSidePanelHeaderButtonIcon, 0xFF62757E, 0xFFA1B2BA},
    {kColorSidePanelHeaderButtonIconHovered, 0xFF3F4E55, 0xFFBECAD0},
};

// Holds the same value as kBrandAccentFallback in zelko_color_id.h; a change to one does not reach
// the other.
constexpr SkColor kBrandAccent = 0xFFF76B15;

// The reference can share a mixer with the colour it reads because kColorBrandAccent (1245) is
// numbered below kColorSidebarButtonActive (1267).
void SetBrandPair(ui::ColorMixer& mixer) {
  mixer.Set(kColorBrandAccent, ui::SetColor(kBrandAccent));
  mixer.Set(kColorSidebarButtonActive, ui::FromId(kColorBrandAccent));
}

// Adds one mixer with the fixed colours of the chosen look, the picks that depend on the toolbar,
// and references to toolbar colours. `dark` chooses only the fixed colours: the picks go by the
// toolbar itself, so a light theme toolbar gets dark icons even in dark mode.
void AddPaletteMixer(ui::ColorProvider* provider, bool dark) {
  const SkColor toolbar = ToolbarReference(provider);
  // Returns whichever colour contrasts more with the toolbar. For the toolbar icon, a toolbar of
  // 0xFFF3F5F7 gives the grey 0xFF495057 and one of 0xFF21272A gives white.
  const auto pick = [toolbar](SkColor first, SkColor second) {
    return ui::SetColor(color_utils::PickContrastingColor(first, second, toolbar));
  };
  ui::ColorMixer& mixer = provider->AddMixer();
  for (const PaletteEntry& entry : kPalette) {
    mixer.Set(entry.id, ui::SetColor(dark ? entry.dark : entry.light));
  }
  // Kept in a table apart from kPalette because AddZelkoPrivateBaseMixer sets these ids a second
  // time, by another test of darkness.
  for (const PaletteEntry& entry : kSidePanelHeader) {
    mixer.Set(entry.id, ui::SetColor(dark ? entry.dark : entry.light));
  }
  mixer.Set(kColorFeaturePromoBubbleBackground, ui::SetColor(dark ? 0xFF121316 : 0xFFFFFFFF));
  mixer.Set(kColorFeaturePromoBubbleForeground, ui::SetColor(dark ? 0xFFC6C8D0 : 0xFF424552));
  mixer.Set(kColorFeaturePromoBubbleCloseButtonInkDrop, ui::FromId(kColorToolbarInkDropHover));
  mixer.Set(kColorIconOnToolbar, pick(0xFF495057, 0xFFFFFFFF));
  mixer.Set(kColorSidebarButtonDisabled, pick(0x66495057, 0x66C2C4CF));
  mixer.Set(kColorSidebarItemInactive, pick(0x8A495057, 0x8AAEB1C2));
  mixer.Set(kColorSidebarItemIndicator, pick(0xFF212529, 0xFFC2C4CF));
  mixer.Set(kColorSidebarHoverBackground, ui::FromId(kColorToolbarInkDropHover));
  // Both the sidebar buttons' colour, which is the toolbar icons' (named
  // directly: a reference within one mixer sees only lower ids).
  mixer.Set(kColorSidebarItemNormal, ui::FromId(kColorToolbarButtonIcon));
  mixer.Set(kColorSidebarButtonNormal, ui::FromId(kColorToolbarButtonIcon));
  // A theme that colours the toolbar keeps its own accent.
  if (!ThemeToolbarColor(provider)) {
    // This adds no mixer, so the reference taken above is still good here.
    SetBrandPair(mixer);
  }
}

// `id`'s colour as resolved so far with its alpha replaced.
ui::ColorTransform AlphaOver(ui::ColorId id, SkAlpha alpha) {
  // The id is looked up when the transform runs, not when it is made, so the copy follows the
  // colour that earlier mixers gave the id.
  return [id, alpha](SkColor, const ui::ColorProvider& p) { return SkColorSetA(p.GetColor(id), alpha); };
}

// The product's light and dark looks of the platform's window colours: a
// fixed colour per id, else a reference to another id.
struct PlatformOverride {
  ui::ColorId id;
  // For each look an entry has a fixed colour, a reference, or neither; with neither, the id keeps
  // what earlier mixers gave it.
  std::optional<SkColor> light;
  std::optional<ui::ColorId> light_ref;
  std::optional<SkColor> dark;
  std::optional<ui::ColorId> dark_ref;
  // False keeps the entry out of the dark list, fixed colour and reference alike. The omnibox
  // chip's background uses it to be changed in the light look only.
  bool in_dark = true;
};

constexpr std::optional<SkColor> kNoColor = std::nullopt;
constexpr std::optional<ui::ColorId> kNoRef = std::nullopt;

// A fixed colour in each look and no references.
constexpr PlatformOverride Both(ui::ColorId id, SkColor light, SkColor dark) {
  return {id, light, kNoRef, dark, kNoRef};
}
// The same reference in both looks. The target is read in the look being built, so the result
// still differs between light and dark.
constexpr PlatformOverride BothRef(ui::ColorId id, ui::ColorId ref) {
  return {id, kNoColor, ref, kNoColor, ref};
}

// An entry may be fixed in one look and a reference in the other: the active tab stroke is
// 0x11000000 in light but takes the toolbar's 0xFF21272A in dark. No reference here points to an
// id that is itself a reference in the same look, so one pass of references is enough. A new entry
// that breaks this would depend on the order of the ids.
const PlatformOverride kPlatformOverrides[] = {
    Both(kColorTabThrobber, 0xFFD75526, 0xFFD75526),
    BothRef(kColorBookmarkBarForeground, kColorTabForegroundActiveFrameActive),
    Both(kColorBadgeBackground, 0xFF5F5CF1, 0xFF8784F4),
    Both(kColorBadgeForeground, 0xFFF5F4FE, 0xFF0E0E34),
    Both(kColorDownloadShelfButtonText, 0xFF3C4043, 0xFFFFFFFF),
    Both(kColorModeMarker, 0xFFFFFFFF, 0xFF000000),
    BothRef(kColorNewTabButtonBackgroundFrameActive, kColorFrameActive),
    BothRef(kColorNewTabButtonBackgroundFrameInactive, kColorFrameInactive),
    Both(kColorNewTabPageBackground, 0xFF6B7084, 0xFF333639),
    BothRef(kColorTabBackgroundInactiveFrameActive, kColorFrameActive),
    BothRef(kColorTabBackgroundInactiveFrameInactive, kColorFrameInactive),
    Both(kColorTabForegroundActiveFrameActive, 0xFF0D1214, 0xFFF3F5F7),
    Both(kColorTabForegroundActiveFrameInactive, 0xFF0D1214, 0xFFF3F5F7),
    Both(kColorTabForegroundInactiveFrameActive, 0xFF3F4E55, 0xFFDADFE1),
    {kColorTabStrokeFrameActive, 0x11000000, kNoRef, kNoColor, kColorToolbar},
    {kColorTabStrokeFrameInactive, kNoColor, kColorTabStrokeFrameActive, kNoColor, kColorToolbar},
    Both(kColorToolbar, 0xFFF3F5F7, 0xFF21272A),
    Both(kColorToolbarButtonIcon, 0xFF62757E, 0xFFA1B2BA),
    {kColorToolbarContentAreaSeparator, kNoColor, kColorFrameActive, kNoColor, kColorToolbar},
    BothRef(kColorToolbarTopSeparatorFrameActive, kColorToolbar),
    BothRef(kColorToolbarTopSeparatorFrameInactive, kColorToolbar),
    Both(kColorFrameActive, 0xFFEDEEF1, 0xFF0D0F14),
    Both(kColorFrameInactive, 0xFFEDEEF1, 0xFF0D0F14),
    Both(kColorToggleButtonThumbOff, 0xFFFFFFFF, 0xFFFFFFFF),
    Both(kColorToggleButtonThumbOn, 0xFF4C54D2, 0xFF4436E1),
    Both(kColorToggleButtonTrackOff, 0xFFDADCE8, 0xFF5E6175),
    Both(kColorToggleButtonTrackOn, 0xFFE1E2F6, 0xFF7679B1),
    Both(kColorDownloadToolbarButtonActive, 0xFF423EEE, 0xFF8784F4),
    Both(kColorDownloadToolbarButtonRingBackground, 0x0F1D1F25, 0x3316171D),
    BothRef(kColorTabCloseButtonFocusRingActive, ui::kColorFocusableBorderFocused),
    BothRef(kColorTabCloseButtonFocusRingInactive, ui::kColorFocusableBorderFocused),
    BothRef(kColorTabFocusRingActive, ui::kColorFocusableBorderFocused),
    BothRef(kColorTabFocusRingInactive, ui::kColorFocusableBorderFocused),
    {kColorOmniboxChipBackground, 0xFFEDEEF1, kNoRef, kNoColor, kNoRef, /*in_dark=*/false},
};

// The light or dark list: fixed colours first, then the references in a
// mixer of their own, so that each reads the list's colours (a reference
// into the same mixer sees only lower ids), then the icon's faded copy.
void AddPlatformOverrides(ui::ColorProvider* provider, bool dark) {
  ui::ColorMixer& fixed = provider->AddMixer();
  for (const PlatformOverride& entry : kPlatformOverrides) {
    // Entries left out of the dark look are skipped, and so are those with no fixed colour in this
    // look, which keeps the dereference below valid.
    if ((dark && !entry.in_dark) || !(dark ? entry.dark : entry.light)) {
      continue;
    }
    fixed.Set(entry.id, ui::SetColor(*(dark ? entry.dark : entry.light)));
  }
  // `fixed` has had its last use by now, since adding a mixer makes earlier references stale.
  ui::ColorMixer& references = provider->AddMixer();
  for (const PlatformOverride& entry : kPlatformOverrides) {
    const std::optional<ui::ColorId> ref = dark ? entry.dark_ref : entry.light_ref;
    if (ref && (!dark || entry.in_dark)) {
      references.Set(entry.id, ui::FromId(*ref));
    }
  }
  // A third mixer, so that it reads the icon colour set in the first. Alpha 0x66 is 102 of 255, or
  // 40 percent: the light icon 0xFF62757E becomes 0x6662757E.
  provider->AddMixer().Set(kColorToolbarButtonIconInactive, AlphaOver(kColorToolbarButtonIcon, 0x66));
}

// The location bar's surface `base` and the popup's rows on it, each blended
// toward the colour that stands out most on it.
void AddOmniboxSurfaces(ui::ColorProvider* provider, SkColor base, SkColor text) {
  ui::ColorMixer& mixer = provider->AddMixer();
  // Both states get the same colour, so the surface does not change under the pointer.
  mixer.Set(kColorToolbarBackgroundSubtleEmphasis, ui::SetColor(base));
  mixer.Set(kColorToolbarBackgroundSubtleEmphasisHovered, ui::SetColor(base));
  mixer.Set(kColorOmniboxText, ui::SetColor(text));
  // A blend of 0x00 returns `base` itself, so the popup's background matches the location bar's
  // surface.
  mixer.Set(kColorOmniboxResultsBackground,
            ui::SetColor(color_utils::BlendTowardMaxContrast(base, 0x00)));
  // 0x1A is 26 of 255, about 10 percent, and the selected row's 0x29 is 41, about 16 percent. Rows
  // darken on a white base and lighten on a dark one, with the selected row standing out more than
  // the hovered one.
  mixer.Set(kColorOmniboxResultsBackgroundHovered,
            ui::SetColor(color_utils::BlendTowardMaxContrast(base, 0x1A)));
  mixer.Set(kColorOmniboxResultsBackgroundSelected,
            ui::SetColor(color_utils::BlendTowardMaxContrast(base, 0x29)));
}

// Process-wide, and null until SetActiveThemeTypeSource is called.
ActiveThemeTypeSource g_active_theme_type_source = nullptr;

// Whether the browser as a whole looks dark, whatever the window's own palette. A source that has
// been set decides alone: 1 means dark and other values count as light, and the system's setting
// is asked only without a source.
bool BrowserLookIsDark() {
  constexpr int kDarkThemeType = 1;
  if (g_active_theme_type_source) {
    return g_active_theme_type_source() == kDarkThemeType;
  }
  return ui::NativeTheme::GetInstanceForNativeUi()->ShouldUseDarkColors();
}

// The two kinds of off-the-record window differ only in their purples.
struct OffTheRecordPalette {
  // Read in one place, where it decides whether the bookmark bar's text turns white.
  bool private_window;
  SkColor frame;
  SkColor toolbar;
  SkColor accent;
  // Also the hovered inactive tab's colour and the infobar's background.
  SkColor tab_active;
  SkColor icon;
  SkColor tab_text;
  // Used for inactive tabs in an active window and for the active tab in an inactive one.
  SkColor tab_text_inactive;
};

// The values follow the order of the struct's fields. The frame colour 0xFF13052A is written out
// again in AddZelkoPrivateOmniboxMixer, so the two have to be changed together to stay equal.
constexpr OffTheRecordPalette kPrivatePalette = {true,       0xFF13052A, 0xFF2A0D58, 0xFFC6B3FF,
                                                 0xFF3D127B, 0xFFA380FF, 0xFFF5F3FF, 0xFFCCBEFE};
constexpr OffTheRecordPalette kTorPalette = {false,      0xFF190423, 0xFF350B49, 0xFFCFABE2,
                                             0xFF4C0F67, 0xFFC76CF6, 0xFFFAF3FF, 0xFFE3B3FF};

// Builds the window in three layers: the dark palette with the private base colours, the dark
// platform list, then one mixer of purples. The purples come last because the lower layers set
// many of the same ids, among them the frame, the toolbar and its icons. The mode is not a
// parameter, as the lower layers are dark in either mode.
void AddOffTheRecordWindowMixer(ui::ColorProvider* provider, const OffTheRecordPalette& palette) {
  AddZelkoPrivateBaseMixer(provider);
  AddZelkoDarkThemeOverridesMixer(provider);
  ui::ColorMixer& mixer = provider->AddMixer();
  // The dark list's marker gives way to the off-the-record one.
  mixer.Set(kColorModeMarker, ui::SetColor(0xFFFF0000));
  mixer.Set(kColorZelkoPrivateWindowAccent, ui::SetColor(palette.accent));
  mixer.Set(ui::kColorWindowBackground, ui::SetColor(palette.frame));
  // AddOffTheRecordTabStripMixer refers to this id for inactive vertical tabs, so it has to come
  // after this mixer to pick up the purple.
  mixer.Set(ui::kColorToolbarBackground, ui::SetColor(palette.toolbar));
  // The window's frame, bars and page area in the same purples.
  mixer.Set(kColorFrameActive, ui::SetColor(palette.frame));
  mixer.Set(kColorFrameInactive, ui::SetColor(palette.frame));
  for (ui::ColorId id : {kColorToolbar, kColorTabBackgroundActiveFrameActive,
                         kColorBookmarkBarBackground, kColorDownloadShelfBackground}) {
    mixer.Set(id, ui::SetColor(palette.toolbar));
  }
  // The loop above gives this id the toolbar's colour; this later call gives the active tab its
  // own lighter purple.
  mixer.Set(kColorTabBackgroundActiveFrameActive, ui::SetColor(palette.tab_active));
  mixer.Set(kColorTabBackgroundInactiveHover, ui::SetColor(palette.tab_active));
  // The frame's colour rather than the toolbar's, so the location bar stands out as a darker field
  // on the toolbar.
  mixer.Set(kColorLocationBarBackground, ui::SetColor(palette.frame));
  mixer.Set(kColorToolbarButtonIcon, ui::SetColor(palette.icon));
  // The dark list made its faded copy from its own icon colour, so the copy is made again from the
  // purple one.
  mixer.Set(kColorToolbarButtonIconInactive, AlphaOver(kColorToolbarButtonIcon, 0x66));
  // This and the references below repeat ones from the dark list, which read that list's greys;
  // set again here, they follow the purples.
  mixer.Set(kColorToolbarContentAreaSeparator, ui::FromId(kColorToolbar));
  mixer.Set(kColorNewTabButtonBackgroundFrameActive, ui::FromId(kColorFrameActive));
  mixer.Set(kColorNewTabButtonBackgroundFrameInactive, ui::FromId(kColorFrameInactive));
  mixer.Set(kColorTabBackgroundActiveFrameInactive, ui::FromId(kColorTabBackgroundActiveFrameActive));
  mixer.Set(kColorTabBackgroundInactiveFrameActive, ui::FromId(kColorFrameActive));
  mixer.Set(kColorTabBackgroundInactiveFrameInactive, ui::FromId(kColorFrameInactive));
  mixer.Set(kColorTabForegroundActiveFrameInactive, ui::SetColor(palette.tab_text_inactive));
  mixer.Set(kColorNewTabPageBackground, ui::SetColor(palette.frame));
  mixer.Set(kColorTabForegroundActiveFrameActive, ui::SetColor(palette.tab_text));
  mixer.Set(kColorLocationBarForeground, ui::SetColor(0xFFFFFFFF));
  // Tor windows keep the dark list's bookmark text.
  if (palette.private_window) {
    mixer.Set(kColorBookmarkBarForeground, ui::SetColor(0xFFFFFFFF));
  }
  mixer.Set(kColorTabForegroundInactiveFrameActive, ui::SetColor(palette.tab_text_inactive));
  mixer.Set(kColorLocationBarSecondaryForeground, ui::SetColor(0xFFC7BEDD));
  mixer.Set(kColorInfoBarBackground, ui::SetColor(palette.tab_active));
  mixer.Set(kColorInfoBarForeground, ui::SetColor(0xFFFFFFFF));
  // The separator is the darkest purple, to show against an infobar filled with the active tab's
  // colour.
  mixer.Set(kColorInfoBarSeparator, ui::SetColor(palette.frame));
}

// Covers only the vertical tab backgrounds and the split view tile. Other tab strip ids keep what
// earlier mixers gave them.
void AddOffTheRecordTabStripMixer(ui::ColorProvider* provider,
                                  const OffTheRecordPalette& palette) {
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorZelkoVerticalTabActiveBackground, ui::SetColor(palette.tab_active));
  mixer.Set(kColorZelkoVerticalTabInactiveBackground, ui::FromId(ui::kColorToolbarBackground));
  mixer.Set(kColorZelkoSplitViewTileBackground, ui::SetColor(palette.toolbar));
}

}  // namespace

// Passing null returns to the system's setting. The source is asked while AddZelkoPrivateBaseMixer
// runs, so a change does not alter mixers that have already been added.
void SetActiveThemeTypeSource(ActiveThemeTypeSource source) { g_active_theme_type_source = source; }

void AddZelkoLightPaletteMixer(ui::ColorProvider* provider) { AddPaletteMixer(provider, false); }

void AddZelkoDarkPaletteMixer(ui::ColorProvider* provider) { AddPaletteMixer(provider, true); }

void AddZelkoBaseColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  // The pair gets a mixer of its own ahead of the palette, so both ids have a colour even when
  // AddPaletteMixer leaves them out for a theme that colours the toolbar.
  SetBrandPair(provider->AddMixer());
  if (IsDarkMode(mode)) {
    AddZelkoDarkPaletteMixer(provider);
  } else {
    AddZelkoLightPaletteMixer(provider);
  }
}

// Adds ink drops and menu highlights for every window it is used on, and the platform list only
// without a custom theme. With a theme it stops after the highlights, because the list would paint
// over the theme's frame, tabs and toolbar.
void AddZelkoThemeOverridesMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  {
    // The braces end this reference's scope before the next mixer is added and makes it stale.
    ui::ColorMixer& mixer = provider->AddMixer();
    // Hovering darkens a dark toolbar with black at alpha 63 and a light one at alpha 12; the
    // ripple below uses 102 and 25.
    mixer.Set(kColorToolbarInkDropHover, ToolbarDarknessAlphaTransform(0.25, 0.05));
    mixer.Set(kColorToolbarInkDropRipple, ToolbarDarknessAlphaTransform(0.4, 0.1));
    if (!HasCustomTheme(provider)) {
      mixer.Set(kColorLocationBarBackground, ui::FromId(kColorToolbarBackgroundSubtleEmphasis));
      mixer.Set(kColorLocationBarBackgroundHovered, ui::FromId(kColorLocationBarBackground));
      mixer.Set(kColorLocationBarBorderOnMismatch, ui::SetColor(SK_ColorTRANSPARENT));
    }
  }
  // The update highlights, each the one of its pair that stands out more
  // against the toolbar as it is before the next mixer.
  const SkColor toolbar = ToolbarReference(provider);
  ui::ColorMixer& highlights = provider->AddMixer();
  // In each of the three pairs the first colour is the darker one, picked on a light toolbar, and
  // the second is picked on a dark one. On 0xFFF3F5F7 this gives 0xFF004607, on 0xFF21272A it
  // gives 0xFF58E155.
  highlights.Set(kColorAppMenuHighlightSeverityLow,
                 ui::SetColor(color_utils::PickContrastingColor(0xFF004607, 0xFF58E155, toolbar)));
  highlights.Set(kColorAppMenuHighlightSeverityMedium,
                 ui::SetColor(color_utils::PickContrastingColor(0xFF4A3900, 0xFFF1C00F, toolbar)));
  highlights.Set(kColorAppMenuHighlightSeverityHigh,
                 ui::SetColor(color_utils::PickContrastingColor(0xFF7D001A, 0xFFFFB3B2, toolbar)));
  if (HasCustomTheme(provider)) {
    return;
  }
  AddPlatformOverrides(provider, IsDarkMode(mode));
}

// Unlike AddZelkoThemeOverridesMixer, this does not ask for a custom theme: the dark list is
// applied even when there is one.
void AddZelkoDarkThemeOverridesMixer(ui::ColorProvider* provider) {
  AddPlatformOverrides(provider, /*dark=*/true);
}

void AddZelkoTabSearchColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  provider->AddMixer().Set(kColorTabSearchScrollbarThumb,
                           ui::SetColor(IsDarkMode(mode) ? 0xFF585858 : 0xFFB4B4B4));
}

void AddZelkoSidePanelColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  const bool dark = IsDarkMode(mode);
  ui::ColorMixer& mixer = provider->AddMixer();
  // Transparent, so whatever is painted behind a card shows through it.
  mixer.Set(kColorSidePanelCardBackground, ui::SetColor(SK_ColorTRANSPARENT));
  mixer.Set(kColorSidePanelScrollbarThumb, ui::SetColor(dark ? 0xFF585858 : 0xFFB4B4B4));
  // The same pair as the header background in kSidePanelHeader, so header and content match when
  // both are chosen by the same look.
  mixer.Set(kColorSidePanelContentBackground, ui::SetColor(dark ? 0xFF202124 : 0xFFFFFFFF));
}

void AddZelkoTabColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  if (HasCustomTheme(provider)) {
    return;
  }
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorNewTabButtonFocusRing, ui::FromId(ui::kColorFocusableBorderFocused));
  // The same pair that AddZelkoColorMixers gives active vertical tabs, so both tab layouts agree
  // without a theme.
  mixer.Set(kColorTabBackgroundActiveFrameActive,
            ui::SetColor(IsDarkMode(mode) ? 0xFF30393D : 0xFFFFFFFF));
  // Numbered after the active frame's: it reads this mixer's value.
  mixer.Set(kColorTabBackgroundActiveFrameInactive, ui::FromId(kColorTabBackgroundActiveFrameActive));
}

// Sets two ids that no other mixer here touches. kColorModeBase therefore stays black or white by
// mode, while kColorModeMarker turns red in private and Tor windows.
void AddZelkoModeMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorModeBase, ui::SetColor(IsDarkMode(mode) ? SK_ColorBLACK : SK_ColorWHITE));
  mixer.Set(kColorAccentAlt, ui::SetColor(0xFFFF821C));
}

// Sets the tones, button colours and page info background for themed and unthemed windows alike,
// then the surfaces and link colours only without a custom theme, so that a theme keeps its own.
void AddZelkoOmniboxColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  constexpr SkColor kTone = 0x66687B85;
  SkColor tone = kTone;
  if (HasCustomTheme(provider)) {
    // With a theme the popup's background can be light or dark in either mode, so the tone is
    // picked against that background: the darker kTone on a light one, 0x66A1B2BA on a dark one.
    // It is read before the next mixer is added.
    tone = color_utils::PickContrastingColor(0x66A1B2BA, kTone,
                                             provider->GetColor(kColorOmniboxResultsBackground));
  }
  ui::ColorMixer& tones = provider->AddMixer();
  tones.Set(kColorOmniboxResultsTone1, ui::SetColor(tone));
  tones.Set(kColorOmniboxResultsTone2, ui::SetColor(tone));
  tones.Set(kColorOmniboxResultsButtonBorder,
            [](SkColor, const ui::ColorProvider& p) {
              // 0x47 is 71 of 255, about 28 percent, a stronger blend than the popup's rows get,
              // so the border shows on a selected row too.
              return color_utils::BlendTowardMaxContrast(
                  p.GetColor(kColorToolbarBackgroundSubtleEmphasis), 0x47);
            });
  tones.Set(kColorOmniboxResultsButtonIcon, ui::FromId(kColorOmniboxResultsIcon));
  tones.Set(kColorOmniboxResultsButtonIconSelected, ui::FromId(kColorOmniboxResultsIconSelected));
  tones.Set(kColorPageInfoBackground, ui::SetColor(SK_ColorTRANSPARENT));
  if (HasCustomTheme(provider)) {
    return;
  }
  const bool dark = IsDarkMode(mode);
  // Adds a mixer, so `tones` is not used after this call, and a new one is taken below for the
  // link colours.
  AddOmniboxSurfaces(provider, dark ? 0xFF0D0F14 : SK_ColorWHITE,
                     dark ? SK_ColorWHITE : 0xFF424242);
  ui::ColorMixer& results = provider->AddMixer();
  results.Set(kColorOmniboxResultsFocusIndicator, ui::FromId(ui::kColorFocusableBorderFocused));
  // Uses the constant, not kColorBrandAccent, so a change to that id's colour does not reach the
  // popup's links.
  results.Set(kColorOmniboxResultsUrl, ui::SetColor(kBrandAccent));
  results.Set(kColorOmniboxResultsUrlSelected, ui::FromId(kColorOmniboxResultsUrl));
}

// The layer under private and Tor windows: the dark palette, with the marker, the brand pair and
// the side panel header set again in a later mixer so that they win over it.
void AddZelkoPrivateBaseMixer(ui::ColorProvider* provider) {
  AddZelkoDarkPaletteMixer(provider);
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorModeMarker, ui::SetColor(0xFFFF0000));
  // Set without asking about a theme, unlike in AddPaletteMixer, so private windows show the brand
  // accent even under a theme that colours the toolbar.
  SetBrandPair(mixer);
  // With a light browser look the header's background is 0xFFFFFFFF here, although the dark
  // palette below has just set 0xFF202124.
  const bool dark = BrowserLookIsDark();
  for (const PaletteEntry& entry : kSidePanelHeader) {
    mixer.Set(entry.id, ui::SetColor(dark ? entry.dark : entry.light));
  }
}

// Runs the whole stack for a light or dark window. The palette comes before the overrides so that
// the list can replace its colours, and the tab and side panel mixers come last so that theirs
// stand.
void AddZelkoColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  AddZelkoBaseColorMixer(provider, mode);
  AddZelkoThemeOverridesMixer(provider, mode);
  AddZelkoModeMixer(provider, mode);
  AddZelkoOmniboxColorMixer(provider, mode);
  const bool dark = IsDarkMode(mode);
  // Taken only after the four calls above, since each of them adds mixers.
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorZelkoVerticalTabActiveBackground, ui::SetColor(dark ? 0xFF30393D : 0xFFFFFFFF));
  mixer.Set(kColorZelkoVerticalTabInactiveBackground, ui::FromId(ui::kColorToolbarBackground));
  mixer.Set(kColorZelkoSplitViewTileBackground, ui::SetColor(dark ? 0xFF0D1214 : 0xFFDADFE1));
  mixer.Set(kColorZelkoSidebarSeparator, ui::SetColor(dark ? 0xFF3B3E42 : 0xFFD3D6DA));
  mixer.Set(kColorZelkoSplitViewInactiveWebViewBorder, ui::SetColor(dark ? 0xFF5F6368 : 0xFFC2C4CF));
  // Each adds mixers of its own, after which `mixer` is stale.
  AddZelkoTabColorMixer(provider, mode);
  AddTabColorMixer(provider, dark);
  // The refreshed look's tab search and side panel colours.
  AddZelkoTabSearchColorMixer(provider, mode);
  AddZelkoSidePanelColorMixer(provider, mode);
}

// The mode is ignored: a private window gets the same purples in light and dark mode.
void AddZelkoPrivateWindowMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  AddOffTheRecordWindowMixer(provider, kPrivatePalette);
}

void AddZelkoTorWindowMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  AddOffTheRecordWindowMixer(provider, kTorPalette);
}

// Adds only the tab strip's part; the window's own colours come from AddZelkoPrivateWindowMixer.
void AddZelkoTabStripPrivateMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  AddOffTheRecordTabStripMixer(provider, kPrivatePalette);
}

void AddZelkoTabStripTorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  AddOffTheRecordTabStripMixer(provider, kTorPalette);
}

// Gives the private window's text fields and omnibox popup fixed colours, whatever the mode and
// without asking about a theme.
void AddZelkoPrivateOmniboxMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  ui::ColorMixer& mixer = provider->AddMixer();
  // The location bar stands on the frame's purple with white text.
  mixer.Set(ui::kColorTextfieldBackground, ui::SetColor(0xFF13052A));
  mixer.Set(ui::kColorTextfieldForeground, ui::SetColor(0xFFFFFFFF));
  // The same base and text as the text field above, so the popup's background continues the
  // location bar's.
  AddOmniboxSurfaces(provider, 0xFF13052A, SK_ColorWHITE);
  // A new mixer, because AddOmniboxSurfaces has added one and `mixer` can no longer be used.
  provider->AddMixer().Set(kColorPageInfoBackground, ui::SetColor(SK_ColorTRANSPARENT));
}
