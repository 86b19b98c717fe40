#include "ui/gfx/color.h"

namespace color_utils {

SkColor AlphaBlend(SkColor foreground, SkColor background, SkAlpha alpha) {
  const auto mix = [alpha](unsigned f, unsigned b) {
    return (f * alpha + b * (255 - alpha) + 127) / 255;
  };
  return SkColorSetARGB(mix(SkColorGetA(foreground), SkColorGetA(background)),
                        mix(SkColorGetR(foreground), SkColorGetR(background)),
                        mix(SkColorGetG(foreground), SkColorGetG(background)),
                        mix(SkColorGetB(foreground), SkColorGetB(background)));
}

}  // namespace color_utils
