#include "browser/ui/commander/commander_service.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ui/commander/command_frecency.h"
#include "browser/ui/commander/command_names.h"
#include "browser/ui/commander/palette_command_ids.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/location_bar.h"

namespace commander {
namespace {

class CountingObserver : public CommanderObserver {
 public:
  void OnPaletteChanged() override { ++count; }
  int count = 0;
};

class CommanderServiceTest : public ZelkoBrowserTestBase {
 protected:
  CommanderService* service() { return CommanderService::GetForProfile(profile()); }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const CommandItem& item : service()->GetItems()) {
      titles.push_back(base::UTF16ToUTF8(item.title));
    }
    return titles;
  }
};

// Queries against the palette commands of a new normal window with one tab,
// and the results the matcher and the ranking give them (at most 8; equal
// scores in title order).
TEST_F(CommanderServiceTest, CommittedQueriesRankAsTheMatcherAndRankingSay) {
  Open(profile());
  ASSERT_TRUE(service());
  struct Case {
    const char16_t* text;
    std::vector<std::string> leading;
  } cases[] = {
      // Exact after folding beats every prefix match.
      {u":> new tab", {"New tab"}},
      // Leading spaces after the prefix go; the command and the nested pin
      // entry share the title and the score.
      {u":>   pin", {"Pin tab", "Pin tab"}},
      // Prefix matches all score 0.99 and go in title order.
      {u":> close",
       {"Close tab", "Close ungrouped tabs", "Close unpinned tabs", "Close wallet panel",
        "Close window"}},
      // Without the prefix, text is a query while the preference is on.
      {u"settings", {"Settings"}},
      // The prefix alone: every enabled command at 0.99; the first 8 titles.
      {u":>",
       {"About Talvex", "Add all tabs to a new group", "Add new profile", "Add tabs to group",
        "Bookmark manager", "Bookmark this tab", "Clear browsing data", "Close tab"}},
      {u":> xyzzy", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.text));
    service()->UpdateText(c.text);
    const std::vector<std::string> titles = Titles();
    EXPECT_LE(titles.size(), CommanderService::kMaxResults);
    ASSERT_GE(titles.size(), c.leading.size());
    EXPECT_EQ(c.leading, std::vector<std::string>(titles.begin(), titles.begin() + c.leading.size()));
    if (c.leading.empty()) {
      EXPECT_TRUE(titles.empty());
    }
  }
  service()->UpdateText(u":>");
  EXPECT_EQ(CommanderService::kMaxResults, service()->GetItems().size());
  // The shortcut is the command's annotation.
  service()->UpdateText(u":> new tab");
  EXPECT_EQ(u"Cmd+T", service()->GetItems()[0].annotation);
  EXPECT_EQ((std::vector<MatchRange>{{0, 7}}), service()->GetItems()[0].matched_ranges);
}

// The same ranking over every one of the 203 palette commands, enabled or
// not: each name scored by the query's matcher, the best 8 kept.
TEST_F(CommanderServiceTest, CommittedQueriesRankOverEveryPaletteCommand) {
  const auto rank = [this](const std::u16string& query) {
    CommandFuzzyMatcher matcher(query);
    PaletteEntries entries;
    for (int id : kPaletteCommandIds) {
      auto entry = std::make_unique<PaletteEntry>();
      entry->title = base::UTF8ToUTF16(GetCommandNameForId(id));
      entry->score = matcher.Find(entry->title, &entry->matched_ranges);
      if (entry->score > 0) {
        entries.push_back(std::move(entry));
      }
    }
    const size_t matched = entries.size();
    RankPaletteEntries(profile()->GetPrefs(), entries, CommanderService::kMaxResults);
    entries.resize(std::min(entries.size(), CommanderService::kMaxResults));
    std::vector<std::string> titles;
    for (const auto& entry : entries) {
      titles.push_back(base::UTF16ToUTF8(entry->title));
    }
    return std::make_pair(matched, titles);
  };
  struct Case {
    const char16_t* query;
    size_t matched;
    std::vector<std::string> leading;
  } cases[] = {
      // The empty query matches every name at 0.99: title order decides.
      {u"", 203,
       {"AI chat", "About Talvex", "About VPN", "Add all tabs to a new group", "Add new profile",
        "Add tab to new group", "Always show bookmarks bar", "Back"}},
      // The exact name first, then the prefix match, then names with the
      // words further in.
      {u"new tab", 5,
       {"New tab", "New tab in group", "Open in new tab", "Show bookmarks bar only on new tab page",
        "Toggle window title with vertical tabs"}},
      // Every name starting with the query ties at 0.99 and goes in title
      // order; a word start further in comes after them.
      {u"new", 22,
       {"New Tor connection for site", "New private window", "New private window with Tor",
        "New split view", "New tab", "New tab in group", "New window",
        "Bookmark: open all in new window"}},
      {u"zoom", 4, {"Zoom", "Zoom in", "Zoom out", "Reset zoom"}},
      // Initials: the alignment prefers word starts over the first letters
      // found.
      {u"nw", 27,
       {"Bookmark: open all in new window", "Move group to new window", "New window",
        "Name window"}},
      {u"dev tools", 6,
       {"Developer tools", "Developer tools: console", "Developer tools: devices",
        "Developer tools: inspect element", "Developer tools: toggle",
        "Developer tools: toggle dock side"}},
      {u"sidebar", 1, {"Toggle sidebar"}},
      {u"wallet", 3, {"Wallet", "Close wallet panel", "Show wallet panel"}},
      {u"copy", 5, {"Copy", "Copy URL", "Copy clean link", "Copy link to highlight", "Bookmark: copy"}},
      // Case folds; the scattered matches of three letters trail.
      {u"PIN", 25, {"Pin tab", "Show page info", "Print"}},
      {u"tab", 57, {"Tab search", "Tabs from other devices"}},
      {u"xyzzy", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.query));
    const auto [matched, titles] = rank(c.query);
    EXPECT_EQ(c.matched, matched);
    ASSERT_GE(titles.size(), c.leading.size());
    EXPECT_EQ(c.leading, std::vector<std::string>(titles.begin(), titles.begin() + c.leading.size()));
  }
}

TEST_F(CommanderServiceTest, AChosenCommandRunsOnceAndRanksFirstAfterwards) {
  // The window stays when its last tab closes.
  profile()->GetPrefs()->SetBoolean("zelko.enable_closing_last_tab", false);
  Browser* browser = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b"});
  CountingObserver observer;
  service()->AddObserver(&observer);
  EXPECT_EQ(1, observer.count);
  service()->UpdateText(u":> close");
  EXPECT_EQ(2, observer.count);
  // The same query for the same window tells nobody again.
  service()->UpdateText(u":> close");
  EXPECT_EQ(2, observer.count);
  const std::vector<std::string> titles = Titles();
  const auto found = std::find(titles.begin(), titles.end(), "Close ungrouped tabs");
  ASSERT_NE(titles.end(), found);
  const uint32_t index = static_cast<uint32_t>(found - titles.begin());
  EXPECT_LT(0u, index);
  const int32_t id = service()->GetResultSetId();
  service()->SelectCommand(index, id);
  base::RunLoop().RunUntilIdle();
  // Both tabs closed; the window opened its new tab page.
  EXPECT_EQ(1, browser->tab_strip_model()->count());
  // The same set again is stale.
  service()->SelectCommand(index, id);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, browser->tab_strip_model()->count());
  // Used just now: ahead of the other prefix matches.
  service()->UpdateText(u":> close");
  EXPECT_EQ("Close ungrouped tabs", Titles()[0]);
  // Out of range.
  service()->SelectCommand(99, service()->GetResultSetId());
  service()->RemoveObserver(&observer);
}

TEST_F(CommanderServiceTest, NestedCommandsOpenTheirProviderAndTheLocationBarFollows) {
  Browser* browser = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b"});
  LocationBar* location_bar = browser->window()->GetLocationBar();
  service()->Toggle();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(u":> ", location_bar->GetText());
  EXPECT_EQ(3u, location_bar->GetCaretPosition());
  TabStripModel* tabs = browser->tab_strip_model();
  tabs->SetTabPinned(0, true);
  tabs->SetTabPinned(1, true);
  // Only the nested command is called so.
  service()->UpdateText(u":> unpin");
  ASSERT_EQ(std::vector<std::string>{"Unpin tab"}, Titles());
  service()->SelectCommand(0, service()->GetResultSetId());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(u"Unpin tab", service()->GetPrompt());
  EXPECT_EQ(u":> ", location_bar->GetText());
  // The provider's pinned tabs for the empty query, in order.
  ASSERT_EQ(2u, service()->GetItems().size());
  service()->SelectCommand(1, service()->GetResultSetId());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(tabs->IsTabPinned(1));
  EXPECT_TRUE(tabs->IsTabPinned(0));
  // Closed: no prompt, and the location bar shows the page again.
  EXPECT_TRUE(service()->GetPrompt().empty());
  EXPECT_TRUE(service()->GetItems().empty());
  EXPECT_NE(u':', location_bar->GetText().empty() ? u'x' : location_bar->GetText()[0]);
}

TEST_F(CommanderServiceTest, WindowAndTabSourcesOfferWhatTheWindowsAllow) {
  Browser* first = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b"});
  // Forced: the same query for the same window would keep its old results.
  const auto offered = [this](const char16_t* query, const char* title) {
    service()->UpdateText(query, /*force=*/true);
    const std::vector<std::string> titles = Titles();
    return std::find(titles.begin(), titles.end(), title) != titles.end();
  };
  // One window: no window commands, no moving tabs.
  EXPECT_FALSE(offered(u":> switch", "Switch to window"));
  EXPECT_FALSE(offered(u":> move tabs", "Move tabs to window"));
  // A private window: windows can be switched to, tabs not moved there.
  Open(incognito());
  first->window()->Activate();
  EXPECT_TRUE(offered(u":> switch", "Switch to window"));
  EXPECT_FALSE(offered(u":> move tabs", "Move tabs to window"));
  Browser* second = Open(profile(), {"http://127.0.0.1:9/c"});
  first->window()->Activate();
  ASSERT_TRUE(offered(u":> move tabs", "Move tabs to window"));

  // Moving the selected tab to the other window of the profile.
  const std::vector<std::string> titles = Titles();
  const uint32_t move = static_cast<uint32_t>(
      std::find(titles.begin(), titles.end(), "Move tabs to window") - titles.begin());
  first->tab_strip_model()->ActivateTabAt(0);
  content::WebContents* moved = first->tab_strip_model()->GetWebContentsAt(0);
  service()->SelectCommand(move, service()->GetResultSetId());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(u"Move tabs to window", service()->GetPrompt());
  // A new window first, then the profile's other window.
  std::vector<CommandItem> items = service()->GetItems();
  ASSERT_EQ(2u, items.size());
  EXPECT_EQ(u"New window", items[0].title);
  service()->SelectCommand(1, service()->GetResultSetId());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, first->tab_strip_model()->count());
  EXPECT_EQ(2, second->tab_strip_model()->count());
  EXPECT_EQ(moved, second->tab_strip_model()->GetWebContentsAt(1));
}

TEST_F(CommanderServiceTest, GroupProviderLeavesOutTheGroupTheSelectionShares) {
  Browser* browser = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b",
                                      "http://127.0.0.1:9/c"});
  TabStripModel* tabs = browser->tab_strip_model();
  const tab_groups::TabGroupId a = tabs->AddToNewGroup({0});
  const tab_groups::TabGroupId b = tabs->AddToNewGroup({1});
  tabs->SetTabGroupVisualData(a, {u"Alpha"});
  tabs->SetTabGroupVisualData(b, {u"Beta"});
  struct Case {
    std::vector<int> selected;
    std::vector<std::string> groups;
  } cases[] = {
      // All in Alpha, or in Alpha and ungrouped: Alpha is left out.
      {{0}, {"New group", "Beta"}},
      {{0, 2}, {"New group", "Beta"}},
      // Alpha and Beta: nothing is left out.
      {{0, 1}, {"New group", "Alpha", "Beta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.size());
    ui::ListSelectionModel selection;
    for (int index : c.selected) {
      selection.AddIndexToSelection(index);
    }
    selection.set_active(c.selected.front());
    tabs->SetSelectionFromModel(selection);
    service()->UpdateText(u":> add tabs to group", /*force=*/true);
    ASSERT_EQ("Add tabs to group", Titles()[0]);
    service()->SelectCommand(0, service()->GetResultSetId());
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(c.groups, Titles());
    service()->Hide();
    base::RunLoop().RunUntilIdle();
  }
}

// A page bookmarked with the window's command is offered by the bookmark
// source, and choosing it opens the page in a new foreground tab.
TEST_F(CommanderServiceTest, BookmarkedPagesOpenFromThePalette) {
  bookmarks::BookmarkModel* model = BookmarkModelFactory::GetForProfile(profile());
  ASSERT_TRUE(model);
  base::RunLoop loaded;
  model->RunWhenLoaded(loaded.QuitClosure());
  loaded.Run();
  // Nothing runs tasks from here until the page is bookmarked: the tab
  // keeps showing its address while its load has not failed.
  Browser* browser = Open(profile(), {"http://127.0.0.1:9/a"});
  const auto offered = [this] {
    service()->UpdateText(u":> open bookmark", /*force=*/true);
    const std::vector<std::string> titles = Titles();
    return std::find(titles.begin(), titles.end(), "Open bookmark") != titles.end();
  };
  // No bookmarks: nothing to open.
  EXPECT_FALSE(offered());

  browser->tab_strip_model()->GetActiveWebContents()->SetTitle(u"Alpha page");
  ASSERT_TRUE(browser->command_controller()->IsCommandEnabled(IDC_BOOKMARK_THIS_TAB));
  browser->command_controller()->ExecuteCommandWithDisposition(
      IDC_BOOKMARK_THIS_TAB, WindowOpenDisposition::CURRENT_TAB, base::TimeTicks::Now());
  EXPECT_EQ(1u, model->GetUrlCount());
  ASSERT_TRUE(offered());
  service()->SelectCommand(0, service()->GetResultSetId());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(u"Open bookmark", service()->GetPrompt());
  service()->UpdateText(u":> alp");
  ASSERT_EQ(std::vector<std::string>{"Alpha page"}, Titles());
  // The choice runs at once; the palette closes after.
  service()->SelectCommand(0, service()->GetResultSetId());
  ASSERT_EQ(2, browser->tab_strip_model()->count());
  EXPECT_EQ(1, browser->tab_strip_model()->active_index());
  EXPECT_EQ(GURL("http://127.0.0.1:9/a"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  base::RunLoop().RunUntilIdle();
  // A private window reads its profile's bookmarks; a guest keeps none.
  EXPECT_EQ(model, BookmarkModelFactory::GetForProfile(incognito()));
  EXPECT_FALSE(Open(guest())->command_controller()->IsCommandEnabled(IDC_BOOKMARK_THIS_TAB));
  // Written out while the profile's directory is still there.
  model->Shutdown();
  task_environment_.RunUntilIdle();
}

TEST_F(CommanderServiceTest, TextWithoutThePrefixIsIgnoredWhileSuggestionsAreOff) {
  Open(profile());
  profile()->GetPrefs()->SetBoolean(kCommanderSuggestionsEnabledPref, false);
  service()->UpdateText(u"settings");
  EXPECT_TRUE(service()->GetItems().empty());
  service()->UpdateText(u":> settings");
  EXPECT_EQ(std::vector<std::string>{"Settings"}, Titles());
  // Private windows have a palette of their own.
  EXPECT_NE(service(), CommanderService::GetForProfile(incognito()));
}

}  // namespace
}  // namespace commander
