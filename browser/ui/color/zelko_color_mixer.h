// The colours of the product's colour identifiers. AddZelkoColorMixers is
// every widget's colour-mixer hook (installed at start-up); the private and
// Tor window mixers are added by those windows' theme supplier, after it.
#ifndef BROWSER_UI_COLOR_ZELKO_COLOR_MIXER_H_
#define BROWSER_UI_COLOR_ZELKO_COLOR_MIXER_H_

#include "ui/color/color_provider.h"

// The product's share of every window's chain, in its order: the base mixer
// (with the light or dark palette), the theme overrides, the mode mixer, the
// omnibox colours and the tab colours.
void AddZelkoColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);

void AddZelkoBaseColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
void AddZelkoLightPaletteMixer(ui::ColorProvider* provider);
void AddZelkoDarkPaletteMixer(ui::ColorProvider* provider);
void AddZelkoThemeOverridesMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
// The dark list of the product's looks of platform colours.
void AddZelkoDarkThemeOverridesMixer(ui::ColorProvider* provider);
void AddZelkoTabSearchColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
void AddZelkoSidePanelColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
// The active tab's colours; nothing under a custom theme.
void AddZelkoTabColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
void AddZelkoModeMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
void AddZelkoOmniboxColorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
// The dark palette and the off-the-record marks every private and Tor
// window shares.
void AddZelkoPrivateBaseMixer(ui::ColorProvider* provider);

// The purple window colours of private windows and of Tor windows.
void AddZelkoPrivateWindowMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
void AddZelkoTorWindowMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
// The tab strip's colours in private and in Tor windows.
void AddZelkoTabStripPrivateMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
void AddZelkoTabStripTorMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
// The location bar's colours, shared by private and Tor windows.
void AddZelkoPrivateOmniboxMixer(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);

// Whether the browser's own look is dark (1) or light (2), asked once per
// private or Tor window colouring for its side-panel header. The browser
// process installs a source reading its local state; until then the
// system's look answers.
using ActiveThemeTypeSource = int (*)();
void SetActiveThemeTypeSource(ActiveThemeTypeSource source);

// The theme colour property of a custom theme's toolbar colour.
inline constexpr int kThemeColorToolbar = 21;

#endif  // BROWSER_UI_COLOR_ZELKO_COLOR_MIXER_H_
