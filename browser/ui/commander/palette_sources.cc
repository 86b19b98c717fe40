/*
 * Builds the palette's entries for one window and one query: enabled browser commands, bookmarks,
 * window moves and tab moves. Each source scores its titles with a CommandFuzzyMatcher and drops
 * those that score 0 or less; ordering and cutting the list is left to the caller. An entry either
 * runs a bound callback once or carries a provider that the nested palette calls with a query of
 * its own. Sources keep no state: callbacks and providers are free or static functions bound to a
 * weak window pointer, and they test it when they run because the window may have closed since the
 * list was built.
 */
#include "browser/ui/commander/palette_sources.h"

#include <optional>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ui/commander/command_fuzzy_matcher.h"
#include "browser/ui/commander/command_names.h"
#include "browser/ui/commander/palette_command_ids.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/tab_strip_model_delegate.h"

namespace commander {
namespace {

using WeakBrowser = base::WeakPtr<Browser>;

// The scored title shared by the tab, window and group matches below. The ranges stay empty when
// the query is empty, since there is nothing to highlight.
struct Match {
  std::u16string title;
  double score;
  std::vector<MatchRange> ranges;
};

// Leaves the action unset, so each caller must assign a callback or a NestedCommand before handing
// the entry out.
std::unique_ptr<PaletteEntry> MakeEntry(const std::u16string& title, PaletteEntryKind kind,
                                        double score, std::vector<MatchRange> ranges) {
  auto entry = std::make_unique<PaletteEntry>();
  entry->title = title;
  entry->kind = kind;
  entry->score = score;
  entry->matched_ranges = std::move(ranges);
  return entry;
}

// An entry opening a nested palette, when `title` matches the query.
std::unique_ptr<PaletteEntry> MaybeNested(CommandFuzzyMatcher& matcher, const std::u16string& title,
                                          NestedCommandProvider::Provider provider) {
  std::vector<MatchRange> ranges;
  const double score = matcher.Find(title, &ranges);
  // A score of 0 or less means no match, and null tells the caller to add nothing.
  if (score <= 0) {
    return nullptr;
  }
  auto entry = MakeEntry(title, PaletteEntryKind::kCommand, score, std::move(ranges));
  // The title doubles as the prompt of the nested palette: choosing "Unpin tab" shows "Unpin tab"
  // as the prompt. The provider is reference counted, so it can outlive this entry when the entry
  // list is replaced.
  entry->action = NestedCommand{title, base::MakeRefCounted<NestedCommandProvider>(std::move(provider))};
  return entry;
}

// The weak pointer is an ordinary argument of a free function, so base::BindOnce does not cancel
// the call when the window goes away; the test here does that. The same holds for the other bound
// functions below.
void RunCommand(WeakBrowser browser, int command_id) {
  if (browser && browser->command_controller()) {
    browser->command_controller()->ExecuteCommandWithDisposition(
        command_id, WindowOpenDisposition::CURRENT_TAB, base::TimeTicks::Now());
  }
}

// Tabs of `browser`, with recency scores for an empty query.
struct TabMatch {
  // The position when the list was made. Together with the tab's handle it lets SetPinned notice
  // that the strip has changed since.
  int index;
  int tab_id;
  Match match;
};
// Pinning lists the unpinned tabs and unpinning the pinned ones, so a tab is not offered the state
// it already has.
enum class TabFilter { kOnlyPinned, kOnlyUnpinned };

// Returns the tabs that pass the filter, in strip order. With an empty query the titles are not
// matched; scores fall by 5% per listed tab instead, so three tabs get 1.0, 0.95 and 0.9025 and
// keep their order when sorted by score. Skipped tabs do not use up a step.
std::vector<TabMatch> FindTabsMatching(Browser* browser, const std::u16string& query,
                                       TabFilter filter) {
  std::vector<TabMatch> matches;
  CommandFuzzyMatcher matcher(query);
  double recency = 1.0;
  TabStripModel* tabs = browser->tab_strip_model();
  for (int i = 0; i < tabs->count(); ++i) {
    const bool pinned = tabs->IsTabPinned(i);
    if ((filter == TabFilter::kOnlyPinned && !pinned) ||
        (filter == TabFilter::kOnlyUnpinned && pinned)) {
      continue;
    }
    const std::u16string title = tabs->GetWebContentsAt(i)->GetTitle();
    if (query.empty()) {
      matches.push_back({i, tabs->GetTabHandleAt(i), {title, recency, {}}});
      recency *= 0.95;
      continue;
    }
    std::vector<MatchRange> ranges;
    const double score = matcher.Find(title, &ranges);
    if (score > 0) {
      matches.push_back({i, tabs->GetTabHandleAt(i), {title, score, std::move(ranges)}});
    }
  }
  return matches;
}

struct WindowMatch {
  WeakBrowser browser;
  Match match;
};

// Returns the other normal windows, leaving out `browser` itself. With `same_profile` set, windows
// of other profiles are left out too, a private window among them; tab moves need this, while
// switching does not.
std::vector<WindowMatch> FindWindowsMatching(Browser* browser, const std::u16string& query,
                                             bool same_profile) {
  std::vector<WindowMatch> matches;
  CommandFuzzyMatcher matcher(query);
  // Starts below the 0.99 that MoveProvider gives its "new window" entry, so that entry scores
  // highest for an empty query: 0.99, then 0.95, then 0.9025.
  double recency = 0.95;
  for (Browser* other : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (other == browser || !other->is_type_normal() ||
        (same_profile && other->profile() != browser->profile())) {
      continue;
    }
    const std::u16string title = other->GetWindowTitleForMaxWidth(1000);
    if (query.empty()) {
      matches.push_back({other->AsWeakPtr(), {title, recency, {}}});
      recency *= 0.95;
      continue;
    }
    std::vector<MatchRange> ranges;
    const double score = matcher.Find(title, &ranges);
    if (score > 0) {
      matches.push_back({other->AsWeakPtr(), {title, score, std::move(ranges)}});
    }
  }
  return matches;
}

struct GroupMatch {
  tab_groups::TabGroupId group;
  Match match;
};

// Scores the window's tab groups by displayed title, leaving out `excluded`. Without an excluded
// group the comparison below is false for each id, so all groups are considered.
std::vector<GroupMatch> FindGroupsMatching(Browser* browser, const std::u16string& query,
                                           std::optional<tab_groups::TabGroupId> excluded) {
  std::vector<GroupMatch> matches;
  CommandFuzzyMatcher matcher(query);
  // Below the 0.99 of the "new group" entry, for the same reason as with windows.
  double recency = 0.95;
  const TabGroupModel* groups = browser->tab_strip_model()->group_model();
  for (const tab_groups::TabGroupId& id : groups->ListTabGroups()) {
    if (id == excluded) {
      continue;
    }
    const std::u16string title = groups->GetTabGroup(id)->GetDisplayedTitle();
    if (query.empty()) {
      matches.push_back({id, {title, recency, {}}});
      recency *= 0.95;
      continue;
    }
    std::vector<MatchRange> ranges;
    const double score = matcher.Find(title, &ranges);
    if (score > 0) {
      matches.push_back({id, {title, score, std::move(ranges)}});
    }
  }
  return matches;
}

// Moves the tabs at `indices` (ascending) of `from` to the end of `to`.
void MoveTabs(WeakBrowser from, WeakBrowser to, std::vector<int> indices) {
  if (!from || !to) {
    return;
  }
  TabStripModel* source = from->tab_strip_model();
  std::vector<std::pair<std::unique_ptr<content::WebContents>, bool>> moved;
  // Detaches from the highest index down, because removing a tab shifts those after it. For
  // indices 1 and 3, taking 1 first would move the other tab to 2 and make 3 name a different one.
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    // Read before the detach, after which this index no longer refers to the tab.
    const bool pinned = source->IsTabPinned(*it);
    if (auto contents = source->DetachWebContentsAtForInsertion(*it)) {
      // The vector owns the detached contents until they are inserted into the target window.
      moved.emplace_back(std::move(contents), pinned);
    }
  }
  // The tabs were collected last to first, so a second reversed walk restores their order: 1 and 3
  // were stored as 3, 1 and are appended as 1, 3. The source strip is not touched from here on, as
  // it may have been emptied.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    to->tab_strip_model()->InsertWebContentsAt(
        -1, std::move(it->first), it->second ? TabStripModel::ADD_PINNED : TabStripModel::ADD_NONE);
  }
  to->window()->Show();
}

// Ascending, as MoveTabs requires; a strip of three tabs gives 0, 1, 2.
std::vector<int> AllIndices(Browser* browser) {
  std::vector<int> indices(browser->tab_strip_model()->count());
  for (size_t i = 0; i < indices.size(); ++i) {
    indices[i] = static_cast<int>(i);
  }
  return indices;
}

// Offers the palette commands that are enabled in this window at the time of the query. Disabled
// ones are skipped before any matching is done.
class BrowserCommandPaletteSource : public PaletteSource {
 public:
  PaletteEntries GetEntries(const std::u16string& query, Browser* browser) override {
    PaletteEntries entries;
    BrowserCommandController* controller = browser->command_controller();
    if (!controller) {
      return entries;
    }
    CommandFuzzyMatcher matcher(query);
    for (int id : kPaletteCommandIds) {
      if (!controller->IsCommandEnabled(id)) {
        continue;
      }
      const std::u16string title = base::UTF8ToUTF16(GetCommandNameForId(id));
      std::vector<MatchRange> ranges;
      const double score = matcher.Find(title, &ranges);
      if (score <= 0) {
        continue;
      }
      auto entry = MakeEntry(title, PaletteEntryKind::kCommand, score, std::move(ranges));
      // A command without a shortcut in this window keeps an empty annotation.
      if (std::optional<ui::Accelerator> accelerator =
              browser->window()->GetAcceleratorForCommandId(id)) {
        entry->annotation = accelerator->GetShortcutText();
      }
      entry->action = base::BindOnce(&RunCommand, browser->AsWeakPtr(), id);
      entries.push_back(std::move(entry));
    }
    return entries;
  }
};

// There is no bookmark model in this build: no bookmarked URL to offer.
class BookmarkPaletteSource : public PaletteSource {
 public:
  PaletteEntries GetEntries(const std::u16string& query, Browser* browser) override {
    PaletteEntries entries;
    bookmarks::BookmarkModel* model = BookmarkModelFactory::GetForProfile(browser->profile());
    // The nested entry is offered once there is something to list: the model must exist, have
    // finished loading and hold at least one URL.
    if (!model || !model->loaded() || model->GetUrlCount() == 0) {
      return entries;
    }
    CommandFuzzyMatcher matcher(query);
    if (auto entry = MaybeNested(matcher, kOpenBookmarkTitle,
                                 base::BindRepeating(&BookmarksProvider, browser->AsWeakPtr()))) {
      entries.push_back(std::move(entry));
    }
    return entries;
  }

 private:
  // Appends the page as a new foreground tab: in a window with one tab it becomes index 1 and
  // active.
  static void Open(WeakBrowser browser, const GURL& url) {
    if (browser) {
      browser->AddTabAt(url, -1, /*foreground=*/true);
    }
  }

  // Looks the model up again on each call, since it runs for later queries, when the window may be
  // gone. An empty query goes through the matcher here too, without the falling scores used for
  // tabs and windows.
  static PaletteEntries BookmarksProvider(WeakBrowser browser, const std::u16string& query) {
    PaletteEntries entries;
    bookmarks::BookmarkModel* model =
        browser ? BookmarkModelFactory::GetForProfile(browser->profile()) : nullptr;
    if (!model) {
      return entries;
    }
    CommandFuzzyMatcher matcher(query);
    for (const bookmarks::UrlAndTitle& bookmark : model->GetUniqueUrls()) {
      std::vector<MatchRange> ranges;
      const double score = matcher.Find(bookmark.title, &ranges);
      if (score <= 0) {
        continue;
      }
      auto entry = MakeEntry(bookmark.title, PaletteEntryKind::kBookmark, score, std::move(ranges));
      // The URL is copied into the callback, so the entry does not depend on the bookmark list it
      // came from.
      entry->action = base::BindOnce(&Open, browser, bookmark.url);
      entries.push_back(std::move(entry));
    }
    return entries;
  }
};

// Offers switching to another window and moving all tabs of this one into another.
class WindowPaletteSource : public PaletteSource {
 public:
  PaletteEntries GetEntries(const std::u16string& query, Browser* browser) override {
    PaletteEntries entries;
    // Counts windows of every profile, so a normal and a private window together are enough to
    // offer switching.
    if (BrowserList::GetInstance()->size() < 2) {
      return entries;
    }
    CommandFuzzyMatcher matcher(query);
    if (auto entry = MaybeNested(matcher, kSwitchWindowTitle,
                                 base::BindRepeating(&SwitchProvider, browser->AsWeakPtr()))) {
      entries.push_back(std::move(entry));
    }
    if (!browser->is_type_devtools()) {
      if (auto entry = MaybeNested(matcher, kMergeWindowTitle,
                                   base::BindRepeating(&MergeProvider, browser->AsWeakPtr()))) {
        entries.push_back(std::move(entry));
      }
    }
    return entries;
  }

 private:
  static void Switch(WeakBrowser target) {
    if (target) {
      target->window()->Show();
      target->window()->Activate();
    }
  }
  // Both windows are tested first because AllIndices dereferences `from`.
  static void Merge(WeakBrowser from, WeakBrowser to) {
    if (from && to) {
      MoveTabs(from, to, AllIndices(from.get()));
    }
  }
  static PaletteEntries SwitchProvider(WeakBrowser browser, const std::u16string& query) {
    PaletteEntries entries;
    if (!browser) {
      return entries;
    }
    for (WindowMatch& match : FindWindowsMatching(browser.get(), query, /*same_profile=*/false)) {
      auto entry = MakeEntry(match.match.title, PaletteEntryKind::kWindow, match.match.score,
                             std::move(match.match.ranges));
      entry->action = base::BindOnce(&Switch, match.browser);
      entries.push_back(std::move(entry));
    }
    return entries;
  }
  // Lists target windows of the same profile; the bound `browser` is the one whose tabs are moved.
  static PaletteEntries MergeProvider(WeakBrowser browser, const std::u16string& query) {
    PaletteEntries entries;
    if (!browser) {
      return entries;
    }
    for (WindowMatch& match : FindWindowsMatching(browser.get(), query, /*same_profile=*/true)) {
      auto entry = MakeEntry(match.match.title, PaletteEntryKind::kWindow, match.match.score,
                             std::move(match.match.ranges));
      entry->action = base::BindOnce(&Merge, browser, match.browser);
      entries.push_back(std::move(entry));
    }
    return entries;
  }
};

// Offers moving, grouping, pinning and unpinning tabs, each when the window's state allows it.
class TabPaletteSource : public PaletteSource {
 public:
  PaletteEntries GetEntries(const std::u16string& query, Browser* browser) override {
    PaletteEntries entries;
    CommandFuzzyMatcher matcher(query);
    TabStripModel* tabs = browser->tab_strip_model();
    bool other_window = false;
    for (Browser* other : BrowserList::GetInstance()->browsers()) {
      // Uses the conditions of FindWindowsMatching with `same_profile` set, so moving tabs is
      // offered when its nested list has a window to show. A private window beside a normal one
      // does not count.
      if (other != browser && other->is_type_normal() && other->profile() == browser->profile()) {
        other_window = true;
        break;
      }
    }
    const WeakBrowser weak = browser->AsWeakPtr();
    if (other_window) {
      if (auto entry = MaybeNested(matcher, kMoveTabsTitle, base::BindRepeating(&MoveProvider, weak))) {
        entries.push_back(std::move(entry));
      }
    }
    if (auto entry = MaybeNested(matcher, kAddTabsToGroupTitle,
                                 base::BindRepeating(&GroupProvider, weak))) {
      entries.push_back(std::move(entry));
    }
    // Pinned tabs come first in the strip, so this index equals the number of pinned tabs. With
    // two tabs both pinned it is 2: 2 < 2 fails and pinning is not offered, while 2 > 0 offers
    // unpinning below. With a mix, both are offered.
    if (tabs->IndexOfFirstNonPinnedTab() < tabs->count()) {
      if (auto entry = MaybeNested(matcher, kPinTabTitle,
                                   base::BindRepeating(&PinProvider, weak, /*pin=*/true))) {
        entries.push_back(std::move(entry));
      }
    }
    if (tabs->IndexOfFirstNonPinnedTab() > 0) {
      if (auto entry = MaybeNested(matcher, kUnpinTabTitle,
                                   base::BindRepeating(&PinProvider, weak, /*pin=*/false))) {
        entries.push_back(std::move(entry));
      }
    }
    return entries;
  }

 private:
  // The move and group actions call this when they run, so they act on the selection at the moment
  // of choice, not the one present when the list was built.
  static std::vector<int> Selected(Browser* browser) {
    return browser->tab_strip_model()->selection_model().selected_indices();
  }
  static void MoveToNewWindow(WeakBrowser browser) {
    if (browser) {
      browser->tab_strip_model()->delegate()->MoveTabsToNewWindow(Selected(browser.get()));
    }
  }
  static void MoveToWindow(WeakBrowser from, WeakBrowser to) {
    if (from && to) {
      MoveTabs(from, to, Selected(from.get()));
    }
  }
  static void AddToNewGroup(WeakBrowser browser) {
    if (browser) {
      browser->tab_strip_model()->AddToNewGroup(Selected(browser.get()));
    }
  }
  static void AddToGroup(WeakBrowser browser, tab_groups::TabGroupId group) {
    if (browser) {
      browser->tab_strip_model()->AddToExistingGroup(Selected(browser.get()), group);
    }
  }
  // Does nothing if the strip has changed. If the list recorded a tab at index 2 and tab 0 has
  // closed since, index 2 is past the end or holds another handle. The count is tested first so
  // that the handle lookup gets a valid index.
  static void SetPinned(WeakBrowser browser, int index, int tab_id, bool pin) {
    // The tab must still be where it was when the list was made.
    if (!browser || index >= browser->tab_strip_model()->count() ||
        browser->tab_strip_model()->GetTabHandleAt(index) != tab_id) {
      return;
    }
    browser->tab_strip_model()->SetTabPinned(index, pin);
  }
  static PaletteEntries MoveProvider(WeakBrowser browser, const std::u16string& query) {
    PaletteEntries entries;
    if (!browser) {
      return entries;
    }
    const std::u16string new_window = base::UTF8ToUTF16(GetCommandNameForId(IDC_NEW_WINDOW));
    CommandFuzzyMatcher matcher(query);
    std::vector<MatchRange> ranges;
    // An empty query bypasses the matcher and takes a fixed score above the 0.95 of the first
    // window.
    const double score = query.empty() ? 0.99 : matcher.Find(new_window, &ranges);
    if (score > 0) {
      auto entry = MakeEntry(new_window, PaletteEntryKind::kWindow, score, std::move(ranges));
      entry->action = base::BindOnce(&MoveToNewWindow, browser);
      entries.push_back(std::move(entry));
    }
    for (WindowMatch& match : FindWindowsMatching(browser.get(), query, /*same_profile=*/true)) {
      auto entry = MakeEntry(match.match.title, PaletteEntryKind::kWindow, match.match.score,
                             std::move(match.match.ranges));
      entry->action = base::BindOnce(&MoveToWindow, browser, match.browser);
      entries.push_back(std::move(entry));
    }
    return entries;
  }
  static PaletteEntries GroupProvider(WeakBrowser browser, const std::u16string& query) {
    PaletteEntries entries;
    if (!browser) {
      return entries;
    }
    CommandFuzzyMatcher matcher(query);
    std::vector<MatchRange> ranges;
    const double score = query.empty() ? 0.99 : matcher.Find(kNewGroupTitle, &ranges);
    if (score > 0) {
      auto entry = MakeEntry(kNewGroupTitle, PaletteEntryKind::kGroup, score, std::move(ranges));
      entry->action = base::BindOnce(&AddToNewGroup, browser);
      entries.push_back(std::move(entry));
    }
    // The group every grouped selected tab shares is not offered.
    std::optional<tab_groups::TabGroupId> excluded;
    // Stays set once two selected tabs are found in different groups, even if later tabs agree
    // again. Tabs in Alpha and Beta set it, so both groups are offered; tabs in Alpha and in no
    // group do not, so Alpha is left out.
    bool mixed = false;
    for (int index : Selected(browser.get())) {
      std::optional<tab_groups::TabGroupId> group =
          browser->tab_strip_model()->GetTabGroupForTab(index);
      if (!group) {
        continue;
      }
      if (excluded && *excluded != *group) {
        mixed = true;
      }
      excluded = group;
    }
    if (mixed) {
      excluded.reset();
    }
    for (GroupMatch& match : FindGroupsMatching(browser.get(), query, excluded)) {
      auto entry = MakeEntry(match.match.title, PaletteEntryKind::kGroup, match.match.score,
                             std::move(match.match.ranges));
      entry->action = base::BindOnce(&AddToGroup, browser, match.group);
      entries.push_back(std::move(entry));
    }
    return entries;
  }
  // `pin` comes before `query` because binding fills the leading parameters, leaving the query as
  // the one argument a provider is called with.
  static PaletteEntries PinProvider(WeakBrowser browser, bool pin, const std::u16string& query) {
    PaletteEntries entries;
    if (!browser) {
      return entries;
    }
    for (TabMatch& match : FindTabsMatching(
             browser.get(), query, pin ? TabFilter::kOnlyUnpinned : TabFilter::kOnlyPinned)) {
      auto entry = MakeEntry(match.match.title, PaletteEntryKind::kTab, match.match.score,
                             std::move(match.match.ranges));
      entry->action = base::BindOnce(&SetPinned, browser, match.index, match.tab_id, pin);
      entries.push_back(std::move(entry));
    }
    return entries;
  }
};

}  // namespace

// The variant's first alternative is the closure, so a new entry starts out holding a null
// callback.
PaletteEntry::PaletteEntry() = default;
PaletteEntry::~PaletteEntry() = default;

// The caller owns the sources. Entries already handed out do not refer back to them, as their
// callbacks bind no source object.
std::vector<std::unique_ptr<PaletteSource>> CreatePaletteSources() {
  std::vector<std::unique_ptr<PaletteSource>> sources;
  sources.push_back(std::make_unique<BrowserCommandPaletteSource>());
  sources.push_back(std::make_unique<BookmarkPaletteSource>());
  sources.push_back(std::make_unique<WindowPaletteSource>());
  sources.push_back(std::make_unique<TabPaletteSource>());
  return sources;
}

}  // namespace commander
