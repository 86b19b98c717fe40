// The tab colours of light and dark windows, and how six of them follow a
// custom theme: its colour for the entry, else the default moved by its
// tint, else the window's colour for the entry; a dark window's tab
// backgrounds come out opaque over its toolbar.
#include "browser/ui/tabs/tab_colors.h"

#include <map>
#include <optional>

#include "base/memory/scoped_refptr.h"
#include "gtest/gtest.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/color/color_provider.h"
#include "ui/color/theme_supplier.h"

namespace {

class TabTheme : public ui::ThemeSupplier {
 public:
  TabTheme(std::map<int, SkColor> colors, std::map<int, Tint> tints)
      : ui::ThemeSupplier(ThemeType::kCustom), colors_(std::move(colors)), tints_(std::move(tints)) {}
  void AddColorMixers(ui::ColorProvider*, ui::ColorProvider::ColorMode) const override {}
  std::optional<SkColor> GetColor(int id) const override {
    auto it = colors_.find(id);
    return it == colors_.end() ? std::nullopt : std::optional<SkColor>(it->second);
  }
  std::optional<Tint> GetTint(int id) const override {
    auto it = tints_.find(id);
    return it == tints_.end() ? std::nullopt : std::optional<Tint>(it->second);
  }

 private:
  ~TabTheme() override = default;
  const std::map<int, SkColor> colors_;
  const std::map<int, Tint> tints_;
};

SkColor ColorOf(ui::ColorId id, bool dark, const ui::ThemeSupplier* theme) {
  ui::ColorProvider provider;
  provider.set_custom_theme(theme);
  const auto mode = dark ? ui::ColorProvider::ColorMode::kDark : ui::ColorProvider::ColorMode::kLight;
  AddRedozeColorMixers(&provider, mode);
  AddTabColorMixer(&provider, dark);
  return provider.GetColor(id);
}

SkColor WindowColorOf(ui::ColorId id, bool dark) {
  ui::ColorProvider provider;
  AddRedozeColorMixers(&provider, dark ? ui::ColorProvider::ColorMode::kDark
                                       : ui::ColorProvider::ColorMode::kLight);
  return provider.GetColor(id);
}

TEST(TabColorsTest, DefaultsAndCustomThemes) {
  const auto foreground = base::MakeRefCounted<TabTheme>(
      std::map<int, SkColor>{{kThemeColorTabForegroundInactiveFrameActive, 0xFF112233},
                             {kThemeColorTabBackgroundActiveFrameActive, 0x80FF0000}},
      std::map<int, ui::ThemeSupplier::Tint>{});
  // Full lightness: the separator's default turns white, keeping its alpha.
  const auto tinted = base::MakeRefCounted<TabTheme>(
      std::map<int, SkColor>{},
      std::map<int, ui::ThemeSupplier::Tint>{{kThemeColorToolbarSeparator, {-1, -1, 1.0}}});
  const auto empty = base::MakeRefCounted<TabTheme>(std::map<int, SkColor>{},
                                                     std::map<int, ui::ThemeSupplier::Tint>{});
  struct Case {
    const char* name;
    ui::ColorId id;
    bool dark;
    const ui::ThemeSupplier* theme;
    SkColor expected;
  };
  const SkColor dark_toolbar = WindowColorOf(kColorToolbar, true);
  const Case cases[] = {
      {"light icon", kColorVerticalTabNewTabButtonIcon, false, nullptr, 0x991D1F25},
      {"dark icon", kColorVerticalTabNewTabButtonIcon, true, nullptr, 0x99FFFFFF},
      {"dark tile", kColorSplitViewTileBackground, true, nullptr, 0xFF0D1214},
      {"dark border", kColorSplitViewInactiveWebViewBorder, true, nullptr, 0x66687B85},
      {"light separator", kColorVerticalTabSeparator, false, nullptr, 0x0C000000},
      // The theme's inactive tab text colours all three texts of the row.
      {"themed icon", kColorVerticalTabNewTabButtonIcon, false, foreground.get(), 0xFF112233},
      {"themed label", kColorVerticalTabNewTabButtonText, false, foreground.get(), 0xFF112233},
      {"themed shortcut", kColorVerticalTabNewTabButtonShortcutText, true, foreground.get(),
       0xFF112233},
      // The border follows no theme entry.
      {"themed border", kColorSplitViewInactiveWebViewBorder, false, foreground.get(), 0x66A1B2BA},
      {"tinted separator", kColorVerticalTabSeparator, false, tinted.get(), 0x0CFFFFFF},
      // Neither colour nor tint: the window's colour of the entry.
      {"untinted icon", kColorVerticalTabNewTabButtonIcon, false, empty.get(),
       WindowColorOf(kColorTabForegroundInactiveFrameActive, false)},
      {"untinted tile", kColorSplitViewTileBackground, true, empty.get(),
       WindowColorOf(kColorFrameActive, true)},
      // Half-transparent red over the dark toolbar: opaque.
      {"dark themed background", kColorVerticalTabInactiveBackground, true, foreground.get(),
       SkColorSetARGB(0xFF, (0xFF * 0x80 + SkColorGetR(dark_toolbar) * 0x7F + 127) / 255,
                      (SkColorGetG(dark_toolbar) * 0x7F + 127) / 255,
                      (SkColorGetB(dark_toolbar) * 0x7F + 127) / 255)},
      {"light themed background", kColorVerticalTabInactiveBackground, false, foreground.get(),
       0x80FF0000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ColorOf(c.id, c.dark, c.theme)) << c.name;
  }
}

}  // namespace
