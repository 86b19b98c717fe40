// The colours of the product's colour identifiers for the light and the
// dark theme. Installed as every widget's colour-mixer hook at start-up.
#ifndef BROWSER_UI_COLOR_ZELKO_COLOR_MIXER_H_
#define BROWSER_UI_COLOR_ZELKO_COLOR_MIXER_H_

#include "ui/color/color_provider.h"

void AddZelkoColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);

#endif  // BROWSER_UI_COLOR_ZELKO_COLOR_MIXER_H_
