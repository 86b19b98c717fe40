/*
 * Fills a colour mixer with the tab colours by walking one table, light or dark by the caller's
 * flag. Without a custom theme, or for an entry that follows no theme entry, the fixed value is
 * set as it stands. Under a theme the entry gets a function that picks its colour when the id is
 * resolved, since it may need other colours of the provider. The theme itself is read while the
 * mixer is built, so it has to be set on the provider before that.
 */
#include "browser/ui/tabs/tab_colors.h"

#include <optional>

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/color/color_provider.h"
#include "ui/color/theme_supplier.h"
#include "ui/gfx/color.h"

namespace {

struct TabColor {
  ui::ColorId id;
  // None: the colour the window already gives the id.
  std::optional<SkColor> light;
  std::optional<SkColor> dark;
  // The theme entry it follows, and the window colour standing for that
  // entry when the theme sets neither a colour nor a tint.
  std::optional<int> theme_entry;
  ui::ColorId window_color;
};

// Values are ARGB: 0x0C000000 is black at alpha 12 of 255. The last row follows no theme entry, so
// its window colour of 0 is never looked up.
constexpr TabColor kTabColors[] = {
    {kColorVerticalTabSeparator, 0x0C000000, 0x19FFFFFF, kThemeColorToolbarSeparator,
     kColorToolbarContentAreaSeparator},
    {kColorVerticalTabActiveBackground, std::nullopt, std::nullopt,
     kThemeColorTabBackgroundInactiveFrameActive, kColorFrameActive},
    {kColorVerticalTabInactiveBackground, std::nullopt, std::nullopt,
     kThemeColorTabBackgroundActiveFrameActive, kColorTabBackgroundActiveFrameActive},
    {kColorVerticalTabNewTabButtonIcon, 0x991D1F25, 0x99FFFFFF,
     kThemeColorTabForegroundInactiveFrameActive, kColorTabForegroundInactiveFrameActive},
    {kColorVerticalTabNewTabButtonText, 0xFF6B7084, 0xFF8C90A1,
     kThemeColorTabForegroundInactiveFrameActive, kColorTabForegroundInactiveFrameActive},
    {kColorVerticalTabNewTabButtonShortcutText, 0xFF858989, 0xFF686D7D,
     kThemeColorTabForegroundInactiveFrameActive, kColorTabForegroundInactiveFrameActive},
    {kColorSplitViewTileBackground, 0xFFDADFE1, 0xFF0D1214,
     kThemeColorTabBackgroundInactiveFrameActive, kColorFrameActive},
    {kColorSplitViewInactiveWebViewBorder, 0x66A1B2BA, 0x66687B85, std::nullopt, 0},
};

// One component moved by a tint: 0.5 keeps it, less scales it down toward
// 0, more moves it up toward 1; a negative tint leaves it.
double Shift(double value, double tint) {
  if (tint < 0) {
    return value;
  }
  // For a value of 0.4, a tint of 0.25 gives 0.2 and a tint of 0.75 gives 0.7.
  return tint <= 0.5 ? value * tint * 2 : value + (1 - value) * (tint - 0.5) * 2;
}

SkColor ApplyTint(SkColor color, const ui::ThemeSupplier::Tint& tint) {
  color_utils::HSL hsl = color_utils::SkColorToHSL(color);
  // Hue is replaced, not scaled as the other two are; a negative one keeps the colour's own.
  if (tint.h >= 0) {
    hsl.h = tint.h;
  }
  hsl.s = Shift(hsl.s, tint.s);
  hsl.l = Shift(hsl.l, tint.l);
  // HSL carries no alpha, so it is taken from the colour that came in.
  return color_utils::HSLToSkColor(hsl, SkColorGetA(color));
}

// `color` made opaque over the toolbar, its own alpha as the amount.
SkColor OverToolbar(SkColor color, const ui::ColorProvider& provider) {
  const SkColor toolbar = provider.GetColor(kColorToolbar);
  const SkAlpha alpha = SkColorGetA(color);
  auto mix = [alpha](unsigned fore, unsigned back) {
    // Adding 127 rounds to the nearest step: 200 over 101 at alpha 128 is 150.69 and gives 151,
    // where plain division would give 150.
    return (fore * alpha + back * (255 - alpha) + 127) / 255;
  };
  return SkColorSetARGB(0xFF, mix(SkColorGetR(color), SkColorGetR(toolbar)),
                        mix(SkColorGetG(color), SkColorGetG(toolbar)),
                        mix(SkColorGetB(color), SkColorGetB(toolbar)));
}

}  // namespace

void AddTabColorMixer(ui::ColorProvider* provider, bool dark) {
  const ui::ThemeSupplier* theme = provider->custom_theme();
  ui::ColorMixer& mixer = provider->AddMixer();
  for (const TabColor& entry : kTabColors) {
    const std::optional<SkColor> fixed = dark ? entry.dark : entry.light;
    const bool background = entry.id == kColorVerticalTabActiveBackground ||
                            entry.id == kColorVerticalTabInactiveBackground;
    if (!theme || !entry.theme_entry) {
      // With no fixed value nothing is set, and the colour from the earlier mixers stands.
      if (fixed) {
        mixer.Set(entry.id, ui::SetColor(*fixed));
      }
      continue;
    }
    const std::optional<SkColor> themed = theme->GetColor(*entry.theme_entry);
    const std::optional<ui::ThemeSupplier::Tint> tint = theme->GetTint(*entry.theme_entry);
    const ui::ColorId window_color = entry.window_color;
    // The captures are copies, so the function does not depend on this loop's locals or on the
    // theme object when it runs.
    mixer.Set(entry.id, [=](SkColor input, const ui::ColorProvider& p) {
      SkColor color;
      if (themed) {
        color = *themed;
      } else if (tint) {
        // The two tab backgrounds have no fixed value, so the tint works on the window's colour
        // for them, passed as the input.
        color = ApplyTint(fixed.value_or(input), *tint);
      } else {
        color = p.GetColor(window_color);
      }
      // A colour that is already opaque passes through the blend unchanged.
      return dark && background ? OverToolbar(color, p) : color;
    });
  }
}
