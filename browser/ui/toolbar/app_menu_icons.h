// The product's glyph icons: of main-menu items, and the crash-report
// ask dialog's sad face.
#ifndef BROWSER_UI_TOOLBAR_APP_MENU_ICONS_H_
#define BROWSER_UI_TOOLBAR_APP_MENU_ICONS_H_

#include "ui/gfx/vector_icon.h"

namespace zelko_icons {

// The one list behind both the declarations below and the definitions in the source file, so a row
// added here yields both and the two cannot drift apart. X stands for a macro that takes an
// identifier and a string literal. Names must be unique, since each becomes a variable, but glyphs
// may repeat, as "*" does for the two bookmarking icons, and may be longer than one character, as
// in ":(". Every row except the last needs its trailing backslash, or the list ends early.
#define ZELKO_APP_MENU_ICONS(X)                          \
  X(kTalvexNewTabIcon, "+")                              \
  X(kTalvexNewWindowIcon, "W")                           \
  X(kTalvexNewPrivateWindowIcon, "P")                    \
  X(kTalvexWalletIcon, "$")                              \
  X(kTalvexHistoryIcon, "H")                             \
  X(kTalvexBookmarksIcon, "B")                           \
  X(kTalvexDownloadIcon, "D")                            \
  X(kTalvexExtensionsIcon, "E")                          \
  X(kTalvexPasswordManagerIcon, "K")                     \
  X(kTalvexZoomIcon, "Z")                                \
  X(kTalvexPrintIcon, "P")                               \
  X(kTalvexFindIcon, "F")                                \
  X(kTalvexMoreToolsIcon, "T")                           \
  X(kTalvexEditIcon, "E")                                \
  X(kTalvexHelpIcon, "?")                                \
  X(kTalvexSettingsIcon, "S")                            \
  X(kTalvexExitIcon, "X")                                \
  X(kTalvexClearBrowsingDataIcon, "C")                   \
  X(kTalvexNoTabsFromOtherDevicesIcon, "N")              \
  X(kTalvexAboutIcon, "i")                               \
  X(kTalvexReportBrokenSiteIcon, "!")                    \
  X(kTalvexAddNewProfileIcon, "A")                       \
  X(kTalvexOpenGuestProfileIcon, "G")                    \
  X(kTalvexSidebarIcon, "|")                             \
  X(kTalvexSavePageAsIcon, "S")                          \
  X(kTalvexCreateShortcutIcon, "L")                      \
  X(kTalvexNameWindowIcon, "N")                          \
  X(kTalvexPerformanceIcon, "~")                         \
  X(kTalvexDeveloperToolsIcon, "<")                      \
  X(kTalvexTaskManagerIcon, "M")                         \
  X(kTalvexBookmarkThisTabIcon, "*")                     \
  X(kTalvexBookmarkAllTabIcon, "*")                      \
  X(kTalvexBookmarkManagerIcon, "B")                     \
  X(kTalvexImportBookmarksAndSettingsIcon, "I")          \
  X(kTalvexIpfsIcon, "#")                                \
  X(kZelkoSadIcon, ":(")

// Uses the name alone; the glyph is accepted only to match the shape of the rows. The declaration
// allocates nothing, so any number of files can include it.
#define ZELKO_DECLARE_ICON(name, glyph) extern const gfx::VectorIcon name;
// The helper macro is dropped right after this expansion, so its name does not leak into the files
// that include the header; the list macro stays defined because the definitions need it.
ZELKO_APP_MENU_ICONS(ZELKO_DECLARE_ICON)
#undef ZELKO_DECLARE_ICON

}  // namespace zelko_icons

#endif  // BROWSER_UI_TOOLBAR_APP_MENU_ICONS_H_
