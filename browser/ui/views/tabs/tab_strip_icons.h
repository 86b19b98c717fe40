// The tab strip's drawn icons, each designed on an 18-unit grid and scaled
// to the size it is painted at.
#ifndef BROWSER_UI_VIEWS_TABS_TAB_STRIP_ICONS_H_
#define BROWSER_UI_VIEWS_TABS_TAB_STRIP_ICONS_H_

#include "ui/gfx/vector_icon.h"

// A magnifier.
extern const gfx::VectorIcon kMirvelSearchIcon;
// A window with its side column: collapses and expands the vertical strip.
extern const gfx::VectorIcon kVerticalTabStripToggleButtonIcon;
// A plus: the vertical strip's new-tab row.
extern const gfx::VectorIcon kTalvexVerticalNewTabButtonIcon;
// A window with its tabs down the side, and one with its tabs on top.
extern const gfx::VectorIcon kVerticalTabIcon;
extern const gfx::VectorIcon kHorizontalTabIcon;

#endif  // BROWSER_UI_VIEWS_TABS_TAB_STRIP_ICONS_H_
