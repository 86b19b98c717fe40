#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/tabs/tab_colors.h"

#include "browser/ui/color/zelko_color_id.h"
#include "redoze/browser/ui/color/redoze_color_id.h"

namespace {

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
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorZelkoModeMarker, ui::SetColor(0xFFFF0000));
  // Private windows draw their icons in the dark theme's colours on purple.
  mixer.Set(kColorZelkoCrashReportIcon, ui::SetColor(0xFFC2C4CF));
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
  mixer.Set(kColorZelkoBookmarkBarInstructionsText, ui::SetColor(0xFFC7BEDD));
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

void AddZelkoColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  const bool dark = mode == ui::ColorProvider::ColorMode::kDark;
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorZelkoCrashReportIcon, ui::SetColor(dark ? 0xFFC2C4CF : 0xFF495057));
  mixer.Set(kColorZelkoVerticalTabActiveBackground, ui::SetColor(dark ? 0xFF30393D : 0xFFFFFFFF));
  mixer.Set(kColorZelkoVerticalTabInactiveBackground, ui::FromId(ui::kColorToolbarBackground));
  mixer.Set(kColorZelkoSplitViewTileBackground, ui::SetColor(dark ? 0xFF0D1214 : 0xFFDADFE1));
  mixer.Set(kColorZelkoBookmarkBarInstructionsText, ui::SetColor(dark ? 0xFF9AA0A6 : 0xFF5F6368));
  mixer.Set(kColorZelkoSidebarSeparator, ui::SetColor(dark ? 0xFF3B3E42 : 0xFFD3D6DA));
  mixer.Set(kColorZelkoSplitViewInactiveWebViewBorder, ui::SetColor(dark ? 0xFF5F6368 : 0xFFC2C4CF));
  const auto pick = [dark](SkColor light, SkColor dark_color) {
    return ui::SetColor(dark ? dark_color : light);
  };
  mixer.Set(kColorSidebarAddBubbleBackground, pick(0xFFFFFFFF, 0xFF1E2029));
  mixer.Set(kColorSidebarAddBubbleHeaderText, pick(0xFF1D1F25, 0xFFECEFF2));
  mixer.Set(kColorSidebarAddBubbleItemTextBackgroundHovered, pick(0xFF4C54D2, 0xFF737ADE));
  mixer.Set(kColorSidebarAddBubbleItemTextHovered, pick(0xFFFFFFFF, 0xFFFFFFFF));
  mixer.Set(kColorSidebarAddBubbleItemTextNormal, pick(0xFF212529, 0xFFC2C4CF));
  mixer.Set(kColorSidebarAddButtonDisabled, pick(0x66495057, 0x66C2C4CF));
  mixer.Set(kColorSidebarArrowBackgroundHovered, pick(0xFFE9E9F4, 0xFF393C49));
  mixer.Set(kColorSidebarArrowDisabled, pick(0x66495057, 0x66C2C4CF));
  mixer.Set(kColorSidebarArrowNormal, pick(0xFF495057, 0xFFC2C4CF));
  mixer.Set(kColorSidebarButtonBase, pick(0xFF495057, 0xFFC2C4CF));
  mixer.Set(kColorSidebarButtonPressed, pick(0xFF4C54D2, 0xFF737ADE));
  mixer.Set(kColorSidebarItemDragIndicator, pick(0xFF4C54D2, 0xFF737ADE));
  mixer.Set(kColorSidebarSeparator, pick(0xFFE9E9F4, 0xFF393C49));
  mixer.Set(kColorSidebarPanelHeaderSeparator, pick(0xFFE9E9F4, 0xFF393C49));
  mixer.Set(kColorSidebarPanelHeaderBackground, pick(0xFFFFFFFF, 0xFF1E2029));
  mixer.Set(kColorSidebarPanelHeaderTitle, pick(0xFF1D1F25, 0xFFECEFF2));
  mixer.Set(kColorSidebarPanelHeaderButton, pick(0xFF495057, 0xFFC2C4CF));
  mixer.Set(kColorSidebarPanelHeaderButtonHovered, pick(0xFF212529, 0xFFFFFFFF));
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
}
