// Colours as 32-bit ARGB values (alpha in the top byte).
#ifndef UI_GFX_COLOR_H_
#define UI_GFX_COLOR_H_

#include <cstdint>

using SkColor = uint32_t;
using SkAlpha = uint8_t;

constexpr SkColor SkColorSetARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr SkColor SkColorSetRGB(unsigned r, unsigned g, unsigned b) {
  return SkColorSetARGB(0xFF, r, g, b);
}
constexpr unsigned SkColorGetA(SkColor c) { return (c >> 24) & 0xFF; }
constexpr unsigned SkColorGetR(SkColor c) { return (c >> 16) & 0xFF; }
constexpr unsigned SkColorGetG(SkColor c) { return (c >> 8) & 0xFF; }
constexpr unsigned SkColorGetB(SkColor c) { return c & 0xFF; }
constexpr SkColor SkColorSetA(SkColor c, unsigned a) { return (c & 0x00FFFFFF) | (a << 24); }

constexpr SkColor SK_ColorTRANSPARENT = 0x00000000;
constexpr SkColor SK_ColorBLACK = 0xFF000000;
constexpr SkColor SK_ColorWHITE = 0xFFFFFFFF;
constexpr SkColor SK_ColorGRAY = 0xFF888888;
constexpr SkColor SK_ColorLTGRAY = 0xFFCCCCCC;
constexpr SkColor SK_ColorDKGRAY = 0xFF444444;

namespace gfx {
// What a colour lookup gives when nothing set the colour: loud on purpose.
inline constexpr SkColor kPlaceholder = 0xFFFF00FF;
}  // namespace gfx

namespace color_utils {
// `foreground` over `background` with `alpha` (0: background, 255: foreground).
SkColor AlphaBlend(SkColor foreground, SkColor background, SkAlpha alpha);

// The relative luminance of a colour's RGB (alpha ignored), 0 for black to 1
// for white, as WCAG 2.x defines it on sRGB.
double GetRelativeLuminance(SkColor color);
// The WCAG contrast ratio of two luminances or colours, from 1 to 21 (order
// does not matter).
double GetContrastRatio(double luminance_a, double luminance_b);
double GetContrastRatio(SkColor a, SkColor b);
// Whether text on `color` wants to be light: its luminance is below the
// point where white and the darkest text colour contrast equally with it.
inline constexpr double kDarkLuminanceThreshold = 0.21169204;
bool IsDark(SkColor color);
// `color` moved toward white when it is dark, else toward kDarkestTextColor,
// by alpha/255; `color`'s own alpha is kept.
inline constexpr SkColor kDarkestTextColor = 0xFF202124;
SkColor BlendTowardMaxContrast(SkColor color, SkAlpha alpha);
// Of `first` and `second`, the one contrasting more with `reference`; the
// first on a tie.
SkColor PickContrastingColor(SkColor first, SkColor second, SkColor reference);

// Hue, saturation and lightness, each in [0, 1] (hue 1 is hue 0 again).
struct HSL {
  double h = 0;
  double s = 0;
  double l = 0;
};
HSL SkColorToHSL(SkColor color);
// The colour of `hsl` with `alpha`; out-of-range components are clamped.
SkColor HSLToSkColor(const HSL& hsl, SkAlpha alpha);
}  // namespace color_utils

#endif  // UI_GFX_COLOR_H_
