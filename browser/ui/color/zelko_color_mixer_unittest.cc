// The product's colours in each kind of window, read from the colour
// providers of real windows (a light and a dark normal window, a private
// and a Tor window) and of a widget wearing an installed theme that colours
// its toolbar dark: every product id from 1230 to 1295 against its value.
#include "browser/ui/color/zelko_color_mixer.h"

#include <memory>
#include <optional>

#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/color/theme_supplier.h"
#include "ui/native_theme/native_theme.h"
#include "ui/views/widget/widget.h"

namespace {

enum Kind { kLight, kDark, kPrivate, kTor, kCustomTheme, kKindCount };
constexpr const char* kKindNames[] = {"light", "dark", "private", "tor", "custom theme"};

// No mixer gives the id a colour in that kind of window.
constexpr SkColor kUnset = ui::ColorProvider::kPlaceholderColor;

struct Row {
  ui::ColorId id;
  SkColor want[kKindCount];
};

// A palette colour: private and Tor windows take the dark value, a themed
// light window the light one.
constexpr Row Fixed(ui::ColorId id, SkColor light, SkColor dark) {
  return {id, {light, dark, dark, dark, light}};
}

// An installed theme whose toolbar is near black; it adds no mixers.
class DarkToolbarTheme : public ui::ThemeSupplier {
 public:
  DarkToolbarTheme() : ui::ThemeSupplier(ThemeType::kExtension) {}
  void AddColorMixers(ui::ColorProvider*, ui::ColorProvider::ColorMode) const override {}
  std::optional<SkColor> GetColor(int id) const override {
    return id == kThemeColorToolbar ? std::optional<SkColor>(0xFF101010) : std::nullopt;
  }

 private:
  ~DarkToolbarTheme() override = default;
};

class ZelkoColorMixerTest : public ZelkoBrowserTestBase {
 protected:
  ZelkoColorMixerTest() {
    // The browser's own look is light, whatever the window's mode.
    SetActiveThemeTypeSource([] { return 2; });
  }
  ~ZelkoColorMixerTest() override { SetActiveThemeTypeSource(nullptr); }

  // The colour providers of one window of each kind.
  std::array<const ui::ColorProvider*, kKindCount> Providers() {
    std::array<const ui::ColorProvider*, kKindCount> providers{};
    providers[kLight] = Open(profile())->window()->GetWidget()->GetColorProvider();
    views::Widget* dark = Open(profile())->window()->GetWidget();
    dark->SetNativeTheme(ui::NativeTheme::GetInstanceForDarkUi());
    dark->ThemeChanged();
    providers[kDark] = dark->GetColorProvider();
    providers[kPrivate] = Open(incognito())->window()->GetWidget()->GetColorProvider();
    providers[kTor] = Open(tor())->window()->GetWidget()->GetColorProvider();
    themed_ = std::make_unique<views::Widget>();
    views::Widget::InitParams params(views::Widget::InitParams::Type::kControl);
    params.kind_color_mixers.push_back(&AddRedozeColorMixers);
    params.custom_theme = base::MakeRefCounted<DarkToolbarTheme>();
    themed_->Init(std::move(params));
    providers[kCustomTheme] = themed_->GetColorProvider();
    return providers;
  }

  std::unique_ptr<views::Widget> themed_;
};

TEST_F(ZelkoColorMixerTest, EveryProductColourInEveryKindOfWindow) {
  constexpr SkColor kBrand = 0xFFF76B15;
  const Row rows[] = {
      // Light, dark, private, Tor, custom theme.
      {kColorModeMarker, {0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFFFF0000, 0xFFFFFFFF}},
      // Picks against the toolbar: the light one, the dark one, the normal
      // window's light one (private and Tor pick while the normal chain
      // still stands) and the theme's dark toolbar.
      {kColorIconOnToolbar, {0xFF495057, 0xFFFFFFFF, 0xFF495057, 0xFF495057, 0xFFFFFFFF}},
      {kColorPrivateWindowAccent, {kUnset, kUnset, 0xFFC6B3FF, 0xFFCFABE2, kUnset}},
      {kColorSidebarButtonDisabled, {0x66495057, 0x66C2C4CF, 0x66495057, 0x66495057, 0x66C2C4CF}},
      {kColorSidebarItemInactive, {0x8A495057, 0x8AAEB1C2, 0x8A495057, 0x8A495057, 0x8AAEB1C2}},
      {kColorSidebarItemIndicator, {0xFF212529, 0xFFC2C4CF, 0xFF212529, 0xFF212529, 0xFFC2C4CF}},
      // The toolbar's highlights, stronger on a dark toolbar as the chain
      // stands at the overrides: private and Tor windows turn purple only
      // later, and the theme does not recolour the toolbar itself.
      {kColorToolbarInkDropHover, {0x0C000000, 0x3F000000, 0x0C000000, 0x0C000000, 0x0C000000}},
      {kColorToolbarInkDropRipple, {0x19000000, 0x66000000, 0x19000000, 0x19000000, 0x19000000}},
      // References resolve where the palette stands in the chain: in normal
      // windows the platform's highlight, before the product's overrides; in
      // private and Tor windows (whose palette runs again, later) those
      // overrides; the icon colour before the purple windows' own.
      {kColorSidebarHoverBackground, {0x14000000, 0x29FFFFFF, 0x0C000000, 0x0C000000, 0x14000000}},
      {kColorSidebarItemNormal, {0xFF495057, 0xFFC7C9CC, 0xFF495057, 0xFF495057, 0xFF495057}},
      {kColorSidebarButtonNormal, {0xFF495057, 0xFFC7C9CC, 0xFF495057, 0xFF495057, 0xFF495057}},
      {kColorSidebarButtonActive, {kBrand, kBrand, kBrand, kBrand, kBrand}},
      // The side panel's header follows the browser's look (light here) in
      // private and Tor windows.
      {kColorSidePanelHeaderSeparator, {0x66A1B2BA, 0x66687B85, 0x66A1B2BA, 0x66A1B2BA, 0x66A1B2BA}},
      {kColorSidePanelHeaderBackground, {0xFFFFFFFF, 0xFF202124, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
      {kColorSidePanelHeaderTitle, {0xFF0D1214, 0xFFF3F5F7, 0xFF0D1214, 0xFF0D1214, 0xFF0D1214}},
      {kColorSidePanelHeaderButtonIcon, {0xFF62757E, 0xFFA1B2BA, 0xFF62757E, 0xFF62757E, 0xFF62757E}},
      {kColorSidePanelHeaderButtonIconHovered,
       {0xFF3F4E55, 0xFFBECAD0, 0xFF3F4E55, 0xFF3F4E55, 0xFF3F4E55}},
      {kColorOmniboxResultsTone1, {0x66687B85, 0x66687B85, 0x66687B85, 0x66687B85, 0x66687B85}},
      {kColorOmniboxResultsTone2, {0x66687B85, 0x66687B85, 0x66687B85, 0x66687B85, 0x66687B85}},
      {kColorModeBase, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
      {kColorAccentAlt, {0xFFFF821C, 0xFFFF821C, 0xFFFF821C, 0xFFFF821C, 0xFFFF821C}},
      // The omnibox popup's background, which the promotion banner fills.
      {kColorOmniboxResultsBackground, {0xFFFFFFFF, 0xFF0D0F14, 0xFF13052A, 0xFF13052A, 0xFFFFFFFF}},
      Fixed(kColorIconDefault, 0xFF495057, 0xFFC2C4CF),
      Fixed(kColorIconMuted, 0xFF868E96, 0xFF84889C),
      Fixed(kColorVerticalTabStripShadow, 0x11000000, 0x66000000),
      Fixed(kColorIconMutedAlt, 0xFF868E96, 0xFF84889C),
      Fixed(kColorIconDefaultAlt, 0xFF495057, 0xFFC2C4CF),
      Fixed(kColorTabGroupBackgroundAlpha, 0x26000000, 0x3F000000),
      Fixed(kColorBasePalette1, 0xFFFFFFFF, 0xFF1A1C22),
      Fixed(kColorBasePalette2, 0xFF1D1F25, 0xFFFFFFFF),
      Fixed(kColorBasePalette3, 0xFF4C54D2, 0xFFA6ABEC),
      Fixed(kColorBasePalette4, 0xFF6B7084, 0xBFECEFF2),
      Fixed(kColorBasePalette5, 0xFF6B7084, 0xBF8C90A1),
      Fixed(kColorBasePalette6, 0xFF5F5CF1, 0xFF8784F4),
      Fixed(kColorBrandAccent, 0xFFF76B15, 0xFFF76B15),
      Fixed(kColorSearchPromotionIcon, 0xFF62757E, 0xFFA1B2BA),
      Fixed(kColorSearchPromotionBorder, 0xFFE2E3F8, 0xFF1F257A),
      Fixed(kColorSearchPromotionBorderHighlighted, 0xFF8389E0, 0xFF5F67D7),
      Fixed(kColorSearchPromotionGradientFrom, 0x68FFFFFF, 0x6817191E),
      Fixed(kColorSearchPromotionGradientTo, 0xFFEFEFFB, 0x681F257A),
      Fixed(kColorSearchPromotionText, 0xFF2E3039, 0xFFE2E3E7),
      Fixed(kColorSearchPromotionTone1, 0xFFEDEEFA, 0xFF1A1C3B),
      Fixed(kColorSearchPromotionTone2, 0xFFE2E3F8, 0xFF1F257A),
      Fixed(kColorSearchPromotionTone3, 0xFF444DD0, 0xFFA6ABE9),
      Fixed(kColorSearchPromotionTone4, 0xFF1F257A, 0xFFE2E3F8),
      Fixed(kColorSearchPromotionTone5, 0xFF585C6D, 0xFFACAFBB),
      Fixed(kColorDialogBackground, 0xFFFFFFFF, 0xFF3C4043),
      Fixed(kColorDialogForeground, 0xFF17171F, 0xFFF0F0FF),
      Fixed(kColorSidebarAccent, 0xFF4C54D2, 0xFF4C54D2),
      Fixed(kColorDialogButtonTextHovered, 0xFFF0F2FF, 0xFFF0F0FF),
      Fixed(kColorDialogButtonText, 0xFF212529, 0xFFF0F0FF),
      Fixed(kColorDialogSeparator, 0xFFE6E8F5, 0xFF5E6175),
  };
  const auto providers = Providers();
  for (const Row& row : rows) {
    for (int kind = 0; kind < kKindCount; ++kind) {
      SCOPED_TRACE(testing::Message() << "id " << row.id << " in a " << kKindNames[kind]
                                      << " window");
      const ui::ColorProvider* colors = providers[kind];
      EXPECT_EQ(colors->HasColor(row.id), row.want[kind] != kUnset);
      EXPECT_EQ(colors->GetColor(row.id), row.want[kind])
          << std::hex << colors->GetColor(row.id) << " want " << row.want[kind];
    }
  }
  // The reserved ids get no colour in any window.
  const auto reserved = [](ui::ColorId id) { return (id >= 1283 && id <= 1290) || id == 1293; };
  for (ui::ColorId id = kZelkoColorsStart; id < kZelkoColorsEnd; ++id) {
    for (const ui::ColorProvider* colors : providers) {
      EXPECT_FALSE(reserved(id) && colors->HasColor(id)) << id;
    }
  }
  // Every other id of the range is in the table but the tab strip's 1275 to
  // 1282, which the tab colours give.
  for (ui::ColorId id = kZelkoColorsStart; id < kZelkoColorsEnd; ++id) {
    if ((id >= 1275 && id <= 1282) || reserved(id)) {
      continue;
    }
    bool listed = false;
    for (const Row& row : rows) {
      listed |= row.id == id;
    }
    EXPECT_TRUE(listed) << id;
  }
}

// The product's looks of the platform's own colours: the light and dark
// lists, the update highlights, the omnibox surfaces, the tab, tab search,
// side panel and promotion colours. kPlatform: the id keeps the platform's
// light colour (a custom theme keeps the lists out).
TEST_F(ZelkoColorMixerTest, PlatformColoursTakeTheProductsLooks) {
  constexpr SkColor kPlatform = 0x00ABCDEF;
  ui::ColorProvider platform;
  ui::AddUiColorMixers(&platform, ui::ColorProvider::ColorMode::kLight);
  AddRedozeColorMixers(&platform, ui::ColorProvider::ColorMode::kLight);
  const Row rows[] = {
      // Light, dark, private, Tor, custom theme.
      {kColorToolbar, {0xFFF3F5F7, 0xFF21272A, 0xFF2A0D58, 0xFF350B49, kPlatform}},
      {kColorFrameActive, {0xFFEDEEF1, 0xFF0D0F14, 0xFF13052A, 0xFF190423, kPlatform}},
      {kColorFrameInactive, {0xFFEDEEF1, 0xFF0D0F14, 0xFF13052A, 0xFF190423, kPlatform}},
      {kColorTabThrobber, {0xFFD75526, 0xFFD75526, 0xFFD75526, 0xFFD75526, kPlatform}},
      {kColorBadgeBackground, {0xFF5F5CF1, 0xFF8784F4, 0xFF8784F4, 0xFF8784F4, kPlatform}},
      {kColorBadgeForeground, {0xFFF5F4FE, 0xFF0E0E34, 0xFF0E0E34, 0xFF0E0E34, kPlatform}},
      // A fixed colour in the light list, the toolbar in the dark one (which
      // private and Tor windows run too).
      {kColorTabStrokeFrameActive, {0x11000000, 0xFF21272A, 0xFF21272A, 0xFF21272A, kPlatform}},
      {kColorTabStrokeFrameInactive, {0x11000000, 0xFF21272A, 0xFF21272A, 0xFF21272A, kPlatform}},
      {kColorToolbarContentAreaSeparator,
       {0xFFEDEEF1, 0xFF21272A, 0xFF2A0D58, 0xFF350B49, kPlatform}},
      {kColorToolbarTopSeparatorFrameActive,
       {0xFFF3F5F7, 0xFF21272A, 0xFF21272A, 0xFF21272A, kPlatform}},
      {kColorToolbarButtonIcon, {0xFF62757E, 0xFFA1B2BA, 0xFFA380FF, 0xFFC76CF6, kPlatform}},
      {kColorToolbarButtonIconInactive,
       {0x6662757E, 0x66A1B2BA, 0x66A380FF, 0x66C76CF6, kPlatform}},
      {kColorTabForegroundActiveFrameActive,
       {0xFF0D1214, 0xFFF3F5F7, 0xFFF5F3FF, 0xFFFAF3FF, kPlatform}},
      {kColorTabForegroundActiveFrameInactive,
       {0xFF0D1214, 0xFFF3F5F7, 0xFFCCBEFE, 0xFFE3B3FF, kPlatform}},
      // The private window sets its own; the Tor window keeps the dark list's.
      {kColorBookmarkBarForeground, {0xFF0D1214, 0xFFF3F5F7, 0xFFFFFFFF, 0xFFF3F5F7, kPlatform}},
      {kColorNewTabPageBackground, {0xFF6B7084, 0xFF333639, 0xFF13052A, 0xFF190423, kPlatform}},
      {kColorTabBackgroundActiveFrameActive,
       {0xFFFFFFFF, 0xFF30393D, 0xFF3D127B, 0xFF4C0F67, kPlatform}},
      {kColorTabBackgroundActiveFrameInactive,
       {0xFFFFFFFF, 0xFF30393D, 0xFF3D127B, 0xFF4C0F67, kPlatform}},
      {kColorTabBackgroundInactiveFrameActive,
       {0xFFEDEEF1, 0xFF0D0F14, 0xFF13052A, 0xFF190423, kPlatform}},
      {kColorToggleButtonThumbOn, {0xFF4C54D2, 0xFF4436E1, 0xFF4436E1, 0xFF4436E1, kPlatform}},
      {kColorDownloadToolbarButtonRingBackground,
       {0x0F1D1F25, 0x3316171D, 0x3316171D, 0x3316171D, kPlatform}},
      // Picks against the toolbar as the chain stands at the overrides: the
      // platform's light toolbar in light, private and Tor windows, the
      // platform's dark one, the theme's near-black one.
      {kColorAppMenuHighlightSeverityLow,
       {0xFF004607, 0xFF58E155, 0xFF004607, 0xFF004607, 0xFF58E155}},
      {kColorAppMenuHighlightSeverityMedium,
       {0xFF4A3900, 0xFFF1C00F, 0xFF4A3900, 0xFF4A3900, 0xFFF1C00F}},
      {kColorAppMenuHighlightSeverityHigh,
       {0xFF7D001A, 0xFFFFB3B2, 0xFF7D001A, 0xFF7D001A, 0xFFFFB3B2}},
      // The omnibox's surfaces: white or near black, the private purple.
      {kColorToolbarBackgroundSubtleEmphasis,
       {0xFFFFFFFF, 0xFF0D0F14, 0xFF13052A, 0xFF13052A, kPlatform}},
      {kColorOmniboxResultsBackgroundHovered,
       {0xFFE8E8E9, 0xFF26272C, 0xFF2B1E40, 0xFF2B1E40, kPlatform}},
      {kColorOmniboxResultsBackgroundSelected,
       {0xFFDBDBDC, 0xFF34363A, 0xFF392D4C, 0xFF392D4C, kPlatform}},
      {kColorOmniboxText, {0xFF424242, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, kPlatform}},
      // Off-the-record windows wear a theme: the omnibox's second mixer
      // stays out there.
      {kColorOmniboxResultsUrl, {0xFFF76B15, 0xFFF76B15, kPlatform, kPlatform, kPlatform}},
      {kColorPageInfoBackground, {0, 0, 0, 0, 0}},
      {kColorTabSearchScrollbarThumb, {0xFFB4B4B4, 0xFF585858, 0xFFB4B4B4, 0xFFB4B4B4, 0xFFB4B4B4}},
      {kColorSidePanelContentBackground,
       {0xFFFFFFFF, 0xFF202124, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
      {kColorSidePanelCardBackground, {0, 0, 0, 0, 0}},
      {kColorFeaturePromoBubbleBackground,
       {0xFFFFFFFF, 0xFF121316, 0xFF121316, 0xFF121316, 0xFFFFFFFF}},
      {kColorFeaturePromoBubbleForeground,
       {0xFF424552, 0xFFC6C8D0, 0xFFC6C8D0, 0xFFC6C8D0, 0xFF424552}},
  };
  const auto providers = Providers();
  for (const Row& row : rows) {
    for (int kind = 0; kind < kKindCount; ++kind) {
      SCOPED_TRACE(testing::Message() << "id " << row.id << " in a " << kKindNames[kind]
                                      << " window");
      const SkColor want = row.want[kind] == kPlatform ? platform.GetColor(row.id) : row.want[kind];
      EXPECT_EQ(providers[kind]->GetColor(row.id), want)
          << std::hex << providers[kind]->GetColor(row.id) << " want " << want;
    }
  }
  // Focus rings of tabs and their close buttons are the window's own.
  for (int kind = 0; kind < kCustomTheme; ++kind) {
    for (ui::ColorId id : {kColorTabFocusRingActive, kColorTabFocusRingInactive,
                           kColorTabCloseButtonFocusRingActive, kColorNewTabButtonFocusRing}) {
      EXPECT_EQ(providers[kind]->GetColor(ui::kColorFocusableBorderFocused),
                providers[kind]->GetColor(id))
          << kKindNames[kind] << " " << id;
    }
  }
  // The chip's colour is in the light list only.
  EXPECT_EQ(0xFFEDEEF1u, providers[kLight]->GetColor(kColorOmniboxChipBackground));
  EXPECT_NE(0xFFEDEEF1u, providers[kDark]->GetColor(kColorOmniboxChipBackground));
}

TEST_F(ZelkoColorMixerTest, PrivateSidePanelHeaderFollowsTheBrowsersDarkLook) {
  SetActiveThemeTypeSource([] { return 1; });
  const ui::ColorProvider* colors = Open(incognito())->window()->GetWidget()->GetColorProvider();
  EXPECT_EQ(colors->GetColor(kColorSidePanelHeaderBackground), 0xFF202124u);
  EXPECT_EQ(colors->GetColor(kColorSidePanelHeaderTitle), 0xFFF3F5F7u);
  // A light normal window is not affected by the browser's look.
  const ui::ColorProvider* normal = Open(profile())->window()->GetWidget()->GetColorProvider();
  EXPECT_EQ(normal->GetColor(kColorSidePanelHeaderBackground), 0xFFFFFFFFu);
}

}  // namespace
