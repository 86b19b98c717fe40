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
