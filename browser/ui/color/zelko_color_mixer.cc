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

std::optional<SkColor> ThemeToolbarColor(const ui::ColorProvider* provider) {
  const ui::ThemeSupplier* theme = provider->custom_theme();
  return theme ? theme->GetColor(kThemeColorToolbar) : std::nullopt;
}

// The colour the contrast picks stand against: the custom theme's toolbar
// when it has one, else the toolbar as the mixers added so far make it.
// Must be asked before the next mixer is added (asking computes the colours
// of the mixers there are).
SkColor ToolbarReference(const ui::ColorProvider* provider) {
  return ThemeToolbarColor(provider).value_or(provider->GetColor(kColorToolbar));
}

// Black with one of two strengths, by whether the toolbar is dark when the
// colour is resolved.
ui::ColorTransform ToolbarDarknessAlphaTransform(double dark_factor, double light_factor) {
  return [dark_factor, light_factor](SkColor, const ui::ColorProvider& provider) {
    const double factor =
        color_utils::IsDark(provider.GetColor(kColorToolbar)) ? dark_factor : light_factor;
    return SkColorSetA(SK_ColorBLACK, static_cast<unsigned>(factor * 255));
  };
}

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

constexpr SkColor kBrandAccent = 0xFFF76B15;

void SetBrandPair(ui::ColorMixer& mixer) {
  mixer.Set(kColorBrandAccent, ui::SetColor(kBrandAccent));
  mixer.Set(kColorSidebarButtonActive, ui::FromId(kColorBrandAccent));
}

void AddPaletteMixer(ui::ColorProvider* provider, bool dark) {
  const SkColor toolbar = ToolbarReference(provider);
  const auto pick = [toolbar](SkColor first, SkColor second) {
    return ui::SetColor(color_utils::PickContrastingColor(first, second, toolbar));
  };
  ui::ColorMixer& mixer = provider->AddMixer();
  for (const PaletteEntry& entry : kPalette) {
    mixer.Set(entry.id, ui::SetColor(dark ? entry.dark : entry.light));
  }
  for (const PaletteEntry& entry : kSidePanelHeader) {
    mixer.Set(entry.id, ui::SetColor(dark ? entry.dark : entry.light));
  }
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
    SetBrandPair(mixer);
  }
}

ActiveThemeTypeSource g_active_theme_type_source = nullptr;

bool BrowserLookIsDark() {
  constexpr int kDarkThemeType = 1;
  if (g_active_theme_type_source) {
    return g_active_theme_type_source() == kDarkThemeType;
  }
  return ui::NativeTheme::GetInstanceForNativeUi()->ShouldUseDarkColors();
}

// The two kinds of off-the-record window differ only in their purples.
struct OffTheRecordPalette {
  SkColor frame;
  SkColor toolbar;
  SkColor accent;
  SkColor tab_active;
};

constexpr OffTheRecordPalette kPrivatePalette = {0xFF13052A, 0xFF2A0D58, 0xFFC6B3FF, 0xFF3D127B};
constexpr OffTheRecordPalette kTorPalette = {0xFF190423, 0xFF350B49, 0xFFCFABE2, 0xFF4C0F67};

void AddOffTheRecordWindowMixer(ui::ColorProvider* provider, const OffTheRecordPalette& palette) {
  AddZelkoPrivateBaseMixer(provider);
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorZelkoPrivateWindowAccent, ui::SetColor(palette.accent));
  mixer.Set(ui::kColorWindowBackground, ui::SetColor(palette.frame));
  mixer.Set(ui::kColorToolbarBackground, ui::SetColor(palette.toolbar));
  // The window's frame, bars and page area in the same purples.
  mixer.Set(kColorFrameActive, ui::SetColor(palette.frame));
  mixer.Set(kColorFrameInactive, ui::SetColor(palette.frame));
  for (ui::ColorId id : {kColorToolbar, kColorTabBackgroundActiveFrameActive,
                         kColorBookmarkBarBackground, kColorDownloadShelfBackground}) {
    mixer.Set(id, ui::SetColor(palette.toolbar));
  }
  mixer.Set(kColorTabBackgroundInactiveHover, ui::SetColor(palette.tab_active));
  mixer.Set(kColorLocationBarBackground, ui::SetColor(palette.frame));
  mixer.Set(kColorToolbarButtonIcon, ui::SetColor(0xFFE3DEF0));
  mixer.Set(kColorToolbarContentAreaSeparator, ui::SetColor(palette.tab_active));
  mixer.Set(kColorTabStrokeFrameActive, ui::SetColor(palette.tab_active));
  mixer.Set(kColorNewTabPageBackground, ui::SetColor(palette.frame));
  for (ui::ColorId id : {kColorTabForegroundActiveFrameActive, kColorLocationBarForeground,
                         kColorBookmarkBarForeground}) {
    mixer.Set(id, ui::SetColor(0xFFFFFFFF));
  }
  mixer.Set(kColorTabForegroundInactiveFrameActive, ui::SetColor(0xFFC7BEDD));
  mixer.Set(kColorLocationBarSecondaryForeground, ui::SetColor(0xFFC7BEDD));
  mixer.Set(kColorInfoBarBackground, ui::SetColor(palette.tab_active));
  mixer.Set(kColorInfoBarForeground, ui::SetColor(0xFFFFFFFF));
  mixer.Set(kColorInfoBarSeparator, ui::SetColor(palette.frame));
}

void AddOffTheRecordTabStripMixer(ui::ColorProvider* provider,
                                  const OffTheRecordPalette& palette) {
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorZelkoVerticalTabActiveBackground, ui::SetColor(palette.tab_active));
  mixer.Set(kColorZelkoVerticalTabInactiveBackground, ui::FromId(ui::kColorToolbarBackground));
  mixer.Set(kColorZelkoSplitViewTileBackground, ui::SetColor(palette.toolbar));
}

}  // namespace

void SetActiveThemeTypeSource(ActiveThemeTypeSource source) { g_active_theme_type_source = source; }

void AddZelkoLightPaletteMixer(ui::ColorProvider* provider) { AddPaletteMixer(provider, false); }

void AddZelkoDarkPaletteMixer(ui::ColorProvider* provider) { AddPaletteMixer(provider, true); }

void AddZelkoBaseColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  SetBrandPair(provider->AddMixer());
  if (IsDarkMode(mode)) {
    AddZelkoDarkPaletteMixer(provider);
  } else {
    AddZelkoLightPaletteMixer(provider);
  }
}

void AddZelkoThemeOverridesMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorToolbarInkDropHover, ToolbarDarknessAlphaTransform(0.25, 0.05));
  mixer.Set(kColorToolbarInkDropRipple, ToolbarDarknessAlphaTransform(0.4, 0.1));
}

void AddZelkoModeMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorModeBase, ui::SetColor(IsDarkMode(mode) ? SK_ColorBLACK : SK_ColorWHITE));
  mixer.Set(kColorAccentAlt, ui::SetColor(0xFFFF821C));
}

void AddZelkoOmniboxColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  constexpr SkColor kTone = 0x66687B85;
  SkColor tone = kTone;
  if (HasCustomTheme(provider)) {
    tone = color_utils::PickContrastingColor(0x66A1B2BA, kTone,
                                             provider->GetColor(kColorOmniboxResultsBackground));
  }
  ui::ColorMixer& tones = provider->AddMixer();
  tones.Set(kColorOmniboxResultsTone1, ui::SetColor(tone));
  tones.Set(kColorOmniboxResultsTone2, ui::SetColor(tone));
  if (HasCustomTheme(provider)) {
    return;
  }
  const SkColor base = IsDarkMode(mode) ? 0xFF0D0F14 : SK_ColorWHITE;
  provider->AddMixer().Set(kColorOmniboxResultsBackground,
                           ui::SetColor(color_utils::BlendTowardMaxContrast(base, 0x00)));
}

void AddZelkoPrivateBaseMixer(ui::ColorProvider* provider) {
  AddZelkoDarkPaletteMixer(provider);
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorModeMarker, ui::SetColor(0xFFFF0000));
  SetBrandPair(mixer);
  const bool dark = BrowserLookIsDark();
  for (const PaletteEntry& entry : kSidePanelHeader) {
    mixer.Set(entry.id, ui::SetColor(dark ? entry.dark : entry.light));
  }
}

void AddZelkoColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  AddZelkoBaseColorMixer(provider, mode);
  AddZelkoThemeOverridesMixer(provider, mode);
  AddZelkoModeMixer(provider, mode);
  AddZelkoOmniboxColorMixer(provider, mode);
  const bool dark = IsDarkMode(mode);
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorZelkoVerticalTabActiveBackground, ui::SetColor(dark ? 0xFF30393D : 0xFFFFFFFF));
  mixer.Set(kColorZelkoVerticalTabInactiveBackground, ui::FromId(ui::kColorToolbarBackground));
  mixer.Set(kColorZelkoSplitViewTileBackground, ui::SetColor(dark ? 0xFF0D1214 : 0xFFDADFE1));
  mixer.Set(kColorZelkoSidebarSeparator, ui::SetColor(dark ? 0xFF3B3E42 : 0xFFD3D6DA));
  mixer.Set(kColorZelkoSplitViewInactiveWebViewBorder, ui::SetColor(dark ? 0xFF5F6368 : 0xFFC2C4CF));
  // Last: it adds a mixer of its own, after which `mixer` is stale.
  AddTabColorMixer(provider, dark);
}

void AddZelkoPrivateWindowMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  AddOffTheRecordWindowMixer(provider, kPrivatePalette);
}

void AddZelkoTorWindowMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  AddOffTheRecordWindowMixer(provider, kTorPalette);
}

void AddZelkoTabStripPrivateMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  AddOffTheRecordTabStripMixer(provider, kPrivatePalette);
}

void AddZelkoTabStripTorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  AddOffTheRecordTabStripMixer(provider, kTorPalette);
}

void AddZelkoPrivateOmniboxMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  ui::ColorMixer& mixer = provider->AddMixer();
  // The location bar stands on the frame's purple with white text.
  mixer.Set(ui::kColorTextfieldBackground, ui::SetColor(0xFF13052A));
  mixer.Set(ui::kColorTextfieldForeground, ui::SetColor(0xFFFFFFFF));
  mixer.Set(kColorOmniboxResultsBackground, ui::SetColor(0xFF13052A));
}
