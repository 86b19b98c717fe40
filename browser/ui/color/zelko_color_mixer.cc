#include "browser/ui/color/zelko_color_mixer.h"

#include "browser/ui/color/zelko_color_id.h"

void AddZelkoColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode) {
  const bool dark = mode == ui::ColorProvider::ColorMode::kDark;
  ui::ColorMixer& mixer = provider->AddMixer();
  mixer.Set(kColorZelkoCrashReportIcon, ui::SetColor(dark ? 0xFFC2C4CF : 0xFF495057));
}
