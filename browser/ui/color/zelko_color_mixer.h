// The colours of the product's colour identifiers. AddZelkoColorMixers is
// every widget's colour-mixer hook (installed at start-up); the private and
// Tor window mixers are added by those windows' theme supplier, after it.
#ifndef BROWSER_UI_COLOR_ZELKO_COLOR_MIXER_H_
#define BROWSER_UI_COLOR_ZELKO_COLOR_MIXER_H_

#include "ui/color/color_provider.h"

void AddZelkoColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);

// The purple window colours of private windows and of Tor windows.
void AddZelkoPrivateWindowMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
void AddZelkoTorWindowMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
// The tab strip's colours in private and in Tor windows.
void AddZelkoTabStripPrivateMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
void AddZelkoTabStripTorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
// The location bar's colours, shared by private and Tor windows.
void AddZelkoPrivateOmniboxMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);

#endif  // BROWSER_UI_COLOR_ZELKO_COLOR_MIXER_H_
