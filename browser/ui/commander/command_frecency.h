// How often and how recently the user chose each palette entry, kept in
// the profile preference "zelko.commander.command_frecencies", and the
// ranking of palette entries by match score and that usage.
//
// Entries are keyed by a one-way digest of their title, not by the title:
// tab and bookmark titles are page titles, and the record keeps only what
// ranking needs (a count and the last time). The record holds at most
// kMaxRecords entries (the least recently used go first) and forgets
// entries not chosen for kMaxAge; older ones score as never used.
#ifndef BROWSER_UI_COMMANDER_COMMAND_FRECENCY_H_
#define BROWSER_UI_COMMANDER_COMMAND_FRECENCY_H_

#include <string>

#include "base/time/time.h"
#include "browser/ui/commander/palette_entry.h"

class PrefService;

namespace commander {

inline constexpr char kCommandFrecenciesPref[] = "zelko.commander.command_frecencies";

class CommandFrecency {
 public:
  static constexpr size_t kMaxRecords = 256;
  static constexpr base::TimeDelta kMaxAge = base::Days(90);

  CommandFrecency() = delete;

  // Records one choice of an entry titled like `entry`.
  static void RecordUse(PrefService* prefs, const PaletteEntry& entry);
  // count^1.15 x 60 s / (age + 60 s); 0 without a record.
  static double Score(const PrefService* prefs, const PaletteEntry& entry);
  // The record's key of a title.
  static std::string KeyForTitle(const std::u16string& title);
};

// Reorders `entries` so that its first min(size, limit) are the best, in
// ranked order: by (usage score + 0.5) x match score, titles (UTF-16 code
// units) breaking near-ties below 0.001.
void RankPaletteEntries(const PrefService* prefs, PaletteEntries& entries, size_t limit);

}  // namespace commander

#endif  // BROWSER_UI_COMMANDER_COMMAND_FRECENCY_H_
