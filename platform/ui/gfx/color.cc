/*
 * Colour arithmetic on 8-bit channels: blending, luminance and contrast, and conversion to and
 * from HSL. The contrast helpers build on one another, from Linearize through luminance to the
 * ratio, while the HSL functions work on the gamma-encoded channels directly. The functions keep
 * no state.
 */
#include "ui/gfx/color.h"

#include <algorithm>
#include <cmath>

namespace color_utils {

SkColor AlphaBlend(SkColor foreground, SkColor background, SkAlpha alpha) {
  const auto mix = [alpha](unsigned f, unsigned b) {
    // Adding 127 rounds to nearest, and the ends are exact: alpha 255 returns f and alpha 0
    // returns b. The alpha channels are mixed the same way.
    return (f * alpha + b * (255 - alpha) + 127) / 255;
  };
  return SkColorSetARGB(mix(SkColorGetA(foreground), SkColorGetA(background)),
                        mix(SkColorGetR(foreground), SkColorGetR(background)),
                        mix(SkColorGetG(foreground), SkColorGetG(background)),
                        mix(SkColorGetB(foreground), SkColorGetB(background)));
}

}  // namespace color_utils

namespace color_utils {

namespace {

double Linearize(unsigned channel) {
  const double c = channel / 255.0;
  // The sRGB curve is a straight line near black: channel 10 (0.0392) takes the line, 11 (0.0431)
  // the power.
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// clamp would let NaN through, and lround has no defined result for it, so it becomes 0 here.
double Clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

// `h` arrives up to a third outside 0..1, so one wrap is enough. The result climbs from m1 to m2
// over the first sixth, holds to a half, falls until two thirds, then stays at m1.
double HueToChannel(double m1, double m2, double h) {
  if (h < 0) {
    h += 1;
  } else if (h > 1) {
    h -= 1;
  }
  if (h * 6 < 1) {
    return m1 + (m2 - m1) * h * 6;
  }
  if (h * 2 < 1) {
    return m2;
  }
  if (h * 3 < 2) {
    return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
  }
  return m1;
}

unsigned ToByte(double v) { return static_cast<unsigned>(std::lround(Clamp01(v) * 255)); }

}  // namespace

double GetRelativeLuminance(SkColor color) {
  return 0.2126 * Linearize(SkColorGetR(color)) + 0.7152 * Linearize(SkColorGetG(color)) +
         0.0722 * Linearize(SkColorGetB(color));
}

double GetContrastRatio(double luminance_a, double luminance_b) {
  const double lighter = std::max(luminance_a, luminance_b);
  const double darker = std::min(luminance_a, luminance_b);
  // The 0.05 keeps the divisor above zero: white on black is 1.05 / 0.05 = 21, equal colours give
  // 1.
  return (lighter + 0.05) / (darker + 0.05);
}

double GetContrastRatio(SkColor a, SkColor b) {
  return GetContrastRatio(GetRelativeLuminance(a), GetRelativeLuminance(b));
}

bool IsDark(SkColor color) { return GetRelativeLuminance(color) < kDarkLuminanceThreshold; }

SkColor BlendTowardMaxContrast(SkColor color, SkAlpha alpha) {
  const SkColor target = IsDark(color) ? SK_ColorWHITE : kDarkestTextColor;
  // AlphaBlend also mixes the alpha channels, so the colour's own alpha is put back.
  return SkColorSetA(AlphaBlend(target, color, alpha), SkColorGetA(color));
}

SkColor PickContrastingColor(SkColor first, SkColor second, SkColor reference) {
  // On a tie `first` wins.
  return GetContrastRatio(second, reference) > GetContrastRatio(first, reference) ? second
                                                                                  : first;
}

HSL SkColorToHSL(SkColor color) {
  const double r = SkColorGetR(color) / 255.0;
  const double g = SkColorGetG(color) / 255.0;
  const double b = SkColorGetB(color) / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double delta = max - min;
  HSL hsl;
  hsl.l = (max + min) / 2;
  // Greys leave here with hue and saturation as HSL initialises them; going on would divide by
  // zero.
  if (delta == 0) {
    return hsl;
  }
  hsl.s = hsl.l <= 0.5 ? delta / (max + min) : delta / (2 - max - min);
  double h;
  if (max == r) {
    h = (g - b) / delta;
  } else if (max == g) {
    h = 2 + (b - r) / delta;
  } else {
    h = 4 + (r - g) / delta;
  }
  h /= 6;
  // Hues between magenta and red come out negative: red 255, green 0, blue 128 gives about -0.084,
  // wrapped to 0.916.
  hsl.h = h < 0 ? h + 1 : h;
  return hsl;
}

SkColor HSLToSkColor(const HSL& hsl, SkAlpha alpha) {
  const double h = Clamp01(hsl.h);
  const double s = Clamp01(hsl.s);
  const double l = Clamp01(hsl.l);
  if (s == 0) {
    const unsigned grey = ToByte(l);
    return SkColorSetARGB(alpha, grey, grey, grey);
  }
  // m1 and m2 are the lowest and highest channel values, centred on l. Pure red (h 0, s 1, l 0.5)
  // gives m2 = 1 and m1 = 0, so red, read a third ahead, gets 255 and the others 0.
  const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  const double m1 = 2 * l - m2;
  return SkColorSetARGB(alpha, ToByte(HueToChannel(m1, m2, h + 1.0 / 3)),
                        ToByte(HueToChannel(m1, m2, h)), ToByte(HueToChannel(m1, m2, h - 1.0 / 3)));
}

}  // namespace color_utils
