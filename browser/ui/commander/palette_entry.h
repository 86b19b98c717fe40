// One answer of the command palette: a title, its kind, the annotation
// shown beside it (a command's shortcut), the match score and ranges, and
// what choosing it does: run a command once, or open a nested palette with
// a prompt and a provider of follow-up entries.
#ifndef BROWSER_UI_COMMANDER_PALETTE_ENTRY_H_
#define BROWSER_UI_COMMANDER_PALETTE_ENTRY_H_

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "browser/ui/commander/command_fuzzy_matcher.h"

namespace commander {

enum class PaletteEntryKind { kCommand = 0, kBookmark = 1, kTab = 2, kWindow = 3, kGroup = 4 };

struct PaletteEntry;
using PaletteEntries = std::vector<std::unique_ptr<PaletteEntry>>;

// The follow-up entries for a query.
class NestedCommandProvider : public base::RefCounted<NestedCommandProvider> {
 public:
  using Provider = base::RepeatingCallback<PaletteEntries(const std::u16string& query)>;
  explicit NestedCommandProvider(Provider provider) : provider_(std::move(provider)) {}
  PaletteEntries Run(const std::u16string& query) const { return provider_.Run(query); }

 private:
  friend class base::RefCounted<NestedCommandProvider>;
  ~NestedCommandProvider() = default;
  Provider provider_;
};

struct NestedCommand {
  std::u16string prompt;
  scoped_refptr<NestedCommandProvider> provider;
};

struct PaletteEntry {
  PaletteEntry();
  ~PaletteEntry();

  std::u16string title;
  PaletteEntryKind kind = PaletteEntryKind::kCommand;
  std::u16string annotation;
  std::variant<base::OnceClosure, NestedCommand> action;
  double score = 0;
  std::vector<MatchRange> matched_ranges;
};

// What observers are handed of an entry.
struct CommandItem {
  std::u16string title;
  std::vector<MatchRange> matched_ranges;
  std::u16string annotation;
};

}  // namespace commander

#endif  // BROWSER_UI_COMMANDER_PALETTE_ENTRY_H_
