// The four sources of palette entries, asked in this order: the window's
// commands, bookmarks, windows (switch to, merge into) and tabs (move to a
// window, add to a group, pin, unpin). All but the first answer with nested
// commands whose providers list the follow-up entries.
#ifndef BROWSER_UI_COMMANDER_PALETTE_SOURCES_H_
#define BROWSER_UI_COMMANDER_PALETTE_SOURCES_H_

#include <memory>
#include <vector>

#include "browser/ui/commander/palette_entry.h"

class Browser;

namespace commander {

class PaletteSource {
 public:
  virtual ~PaletteSource() = default;
  virtual PaletteEntries GetEntries(const std::u16string& query, Browser* browser) = 0;
};

// Every source, in the order the palette asks them.
std::vector<std::unique_ptr<PaletteSource>> CreatePaletteSources();

// Titles of the nested commands.
inline constexpr char16_t kOpenBookmarkTitle[] = u"Open bookmark";
inline constexpr char16_t kSwitchWindowTitle[] = u"Switch to window";
inline constexpr char16_t kMergeWindowTitle[] = u"Merge this window into";
inline constexpr char16_t kMoveTabsTitle[] = u"Move tabs to window";
inline constexpr char16_t kAddTabsToGroupTitle[] = u"Add tabs to group";
inline constexpr char16_t kPinTabTitle[] = u"Pin tab";
inline constexpr char16_t kUnpinTabTitle[] = u"Unpin tab";
inline constexpr char16_t kNewGroupTitle[] = u"New group";

}  // namespace commander

#endif  // BROWSER_UI_COMMANDER_PALETTE_SOURCES_H_
