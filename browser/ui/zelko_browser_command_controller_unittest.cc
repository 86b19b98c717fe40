/*
 * Opens windows of several profiles and checks their command states and the results of running
 * commands. The checks go through each window's command_updater(), so they cover routing,
 * registration and dispatch together. One test compares a table of starting states for five kinds
 * of window, another takes a single window through changes of tabs, groups, sound and neighbouring
 * windows, and the last two run commands and look at the result. Since states are recomputed on
 * tab strip events, a test that changes something the strip cannot see must report a tab change
 * before it reads the state.
 */
#include "browser/ui/zelko_browser_command_controller.h"

#include <string>

#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/zelko_command_ids.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/command_updater.h"

namespace {

class ZelkoBrowserCommandControllerTest : public ZelkoBrowserTestBase {
 protected:
  // '-' not registered, '0' disabled, '1' enabled.
  static char State(Browser* browser, int id) {
    // Support is asked first because a false from IsCommandEnabled alone would not tell an
    // unregistered id from a disabled one.
    CommandUpdater* commands = browser->command_updater();
    if (!commands->SupportsCommand(id)) {
      return '-';
    }
    return commands->IsCommandEnabled(id) ? '1' : '0';
  }
};

TEST_F(ZelkoBrowserCommandControllerTest, IdsFrom56000To57000BelongToTheProductUpdater) {
  // Holds both edges of the range and their outer neighbours, so an exclusive comparison at either
  // end would fail. The entry -56000 catches a test that ignores the sign.
  struct Case {
    int id;
    bool product;
  } cases[] = {{55999, false}, {56000, true}, {57000, true}, {57001, false}, {-1, false},
               {-56000, false}, {IDC_NEW_TAB, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.product, IsZelkoCommandId(c.id)) << c.id;
  }
  // A product id and a platform id with the same low digits live apart.
  Browser* browser = Open(profile());
  // Nothing has set 57000 in a fresh window, so it is unsupported until the update below registers
  // it. 57001 is just outside the range and goes to the platform's updater, which the update must
  // not touch.
  EXPECT_FALSE(browser->command_updater()->SupportsCommand(57000));
  browser->command_updater()->UpdateCommandEnabled(57000, true);
  EXPECT_TRUE(browser->command_updater()->SupportsCommand(57000));
  EXPECT_FALSE(browser->command_updater()->SupportsCommand(57001));
}

// Every product command in a fresh window with one tab, for each kind of
// window: normal, private, Tor, guest, and a pop-up of the regular profile.
TEST_F(ZelkoBrowserCommandControllerTest, ProductCommandStatesByKindOfWindow) {
  // Each string has one character per window, in the order of the windows array below, so the two
  // orders must change together. For example "111-1" means enabled in normal, private and Tor
  // windows, unregistered for a guest and enabled in the pop-up.
  struct Row {
    int id;
    const char* states;  // normal, private, Tor, guest, pop-up
  } rows[] = {
      {IDC_SHOW_ZELKO_REWARDS, "-----"},
      {IDC_NEW_TOR_CONNECTION_FOR_SITE, "-----"},
      {IDC_NEW_OFFTHERECORD_WINDOW_TOR, "-----"},
      {IDC_SHOW_ZELKO_SYNC, "-----"},
      {IDC_SHOW_ZELKO_WALLET, "111-1"},
      {IDC_SHOW_ZELKO_WEBCOMPAT_REPORTER, "11111"},
      {IDC_SHOW_ZELKO_VPN_PANEL, "-----"},
      {IDC_SIDEBAR_SHOW_OPTION_MENU, "1111-"},
      {IDC_SHOW_ZELKO_WALLET_PANEL, "111-1"},
      {IDC_CLOSE_ZELKO_WALLET_PANEL, "111-1"},
      {IDC_SEND_ZELKO_VPN_FEEDBACK, "-----"},
      {IDC_ABOUT_ZELKO_VPN, "-----"},
      {IDC_MANAGE_ZELKO_VPN_PLAN, "-----"},
      {IDC_TOGGLE_ZELKO_VPN, "-----"},
      {IDC_SHOW_PLAYLIST_BUBBLE, "-----"},
      {IDC_APP_MENU_IPFS_OPEN_FILES, "11111"},
      {IDC_COPY_CLEAN_LINK, "11111"},
      {IDC_TOGGLE_TAB_MUTE, "11111"},
      {IDC_SIDEBAR_TOGGLE_POSITION, "1111-"},
      {IDC_TOGGLE_SIDEBAR, "1111-"},
      {IDC_TOGGLE_VERTICAL_TABS, "11111"},
      {IDC_TOGGLE_VERTICAL_TABS_WINDOW_TITLE, "11111"},
      {IDC_CONFIGURE_ZELKO_NEWS, "10011"},
      {IDC_CONFIGURE_SHORTCUTS, "11111"},
      {IDC_SHOW_ZELKO_TALK, "-----"},
      {IDC_ZELKO_BOOKMARK_BAR_SUBMENU, "11111"},
      {IDC_TOGGLE_SHIELDS, "11111"},
      {IDC_TOGGLE_JAVASCRIPT, "11111"},
      {IDC_SHOW_SHIELDS_PANEL, "-----"},
      {IDC_GROUP_TABS_ON_CURRENT_ORIGIN, "11111"},
      {IDC_MOVE_GROUP_TO_NEW_WINDOW, "11111"},
      {IDC_CLOSE_DUPLICATE_TABS, "00000"},
      {IDC_WINDOW_CLOSE_TABS_TO_LEFT, "00000"},
      {IDC_WINDOW_CLOSE_UNPINNED_TABS, "11111"},
      {IDC_WINDOW_ADD_ALL_TABS_TO_NEW_GROUP, "11111"},
      {IDC_TOGGLE_VERTICAL_TABS_EXPANDED, "11111"},
      {IDC_WINDOW_MUTE_ALL_TABS, "00000"},
      {IDC_WINDOW_MUTE_OTHER_TABS, "00000"},
      {IDC_WINDOW_UNMUTE_ALL_TABS, "00000"},
      {IDC_SCROLL_TAB_TO_TOP, "11111"},
      {IDC_SCROLL_TAB_TO_BOTTOM, "11111"},
      {IDC_SEND_TAB_TO_SELF, "00000"},
      {IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY, "11111"},
      {IDC_COMMANDER, "11111"},
      {IDC_WINDOW_GROUP_UNGROUPED_TABS, "11111"},
      {IDC_WINDOW_UNGROUP_GROUP, "00000"},
      {IDC_WINDOW_REMOVE_TAB_FROM_GROUP, "00000"},
      {IDC_WINDOW_UNGROUP_ALL_TABS, "00000"},
      {IDC_WINDOW_NAME_GROUP, "00000"},
      {IDC_WINDOW_NEW_TAB_IN_GROUP, "00000"},
      {IDC_WINDOW_TOGGLE_GROUP_EXPANDED, "00000"},
      {IDC_WINDOW_CLOSE_UNGROUPED_TABS, "11111"},
      {IDC_WINDOW_CLOSE_TABS_NOT_IN_CURRENT_GROUP, "00000"},
      {IDC_WINDOW_CLOSE_GROUP, "00000"},
      {IDC_WINDOW_BRING_ALL_TABS, "00000"},
      {IDC_NEW_SPLIT_VIEW, "-----"},
      {IDC_TILE_TABS, "-----"},
      {IDC_BREAK_TILE, "-----"},
      {IDC_TOGGLE_AI_CHAT, "-----"},
      // The platform's profile commands, set by this controller.
      {IDC_ADD_NEW_PROFILE, "11101"},
      {IDC_OPEN_GUEST_PROFILE, "11101"},
      // The reading list, for normal windows.
      {IDC_READING_LIST_MENU, "1111-"},
  };
  // The first and last entries share a profile and differ only in type, so a row whose first and
  // last characters differ shows a command that depends on the window type, such as the sidebar
  // ones.
  struct Window {
    Profile* profile;
    Browser::Type type;
  } windows[] = {{profile(), Browser::TYPE_NORMAL},
                 {incognito(), Browser::TYPE_NORMAL},
                 {tor(), Browser::TYPE_NORMAL},
                 {guest(), Browser::TYPE_NORMAL},
                 {profile(), Browser::TYPE_POPUP}};
  // Each row's string grows by one character per window, so a mismatch prints the states of all
  // five kinds at once.
  std::vector<std::string> got(std::size(rows));
  for (const Window& window : windows) {
    // One window at a time: no other window of the profile exists.
    Browser* browser = Open(window.profile, {}, window.type);
    for (size_t r = 0; r < std::size(rows); ++r) {
      got[r] += State(browser, rows[r].id);
    }
    // The windows must be gone before the next one opens. The regular profile is used twice, and a
    // leftover window of it could enable IDC_WINDOW_BRING_ALL_TABS, which the table expects
    // disabled throughout. Running the loop until idle lets posted clean-up finish.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }
  for (size_t r = 0; r < std::size(rows); ++r) {
    EXPECT_EQ(rows[r].states, got[r]) << "command " << rows[r].id;
  }
}

TEST_F(ZelkoBrowserCommandControllerTest, StatesFollowTabsGroupsSoundAndOtherWindows) {
  Browser* browser = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b",
                                      "http://127.0.0.1:9/a"});
  TabStripModel* tabs = browser->tab_strip_model();
  // The active tab (the last) shows the same page as the first.
  EXPECT_EQ('1', State(browser, IDC_CLOSE_DUPLICATE_TABS));
  // The active tab has index 2, and 2 > 0 leaves tabs on its left. After tab 0 is activated the
  // leftmost selected index is 0.
  EXPECT_EQ('1', State(browser, IDC_WINDOW_CLOSE_TABS_TO_LEFT));
  tabs->ActivateTabAt(0);
  EXPECT_EQ('0', State(browser, IDC_WINDOW_CLOSE_TABS_TO_LEFT));

  // Every tab pinned: nothing unpinned to close; one unpinned again: back.
  for (int i = 0; i < tabs->count(); ++i) {
    // Pinning from the left keeps every index stable: pinned tabs stand in front, and tab i is
    // already next to them when its turn comes. Pinning tab 2 first would move it to the front and
    // upset the loop.
    tabs->SetTabPinned(i, true);
  }
  EXPECT_EQ('0', State(browser, IDC_WINDOW_CLOSE_UNPINNED_TABS));
  // Tab 2 is the last pinned one, so it keeps its place when unpinned, and the steps below can
  // still address it by index 2.
  tabs->SetTabPinned(2, false);
  EXPECT_EQ('1', State(browser, IDC_WINDOW_CLOSE_UNPINNED_TABS));

  // Groups.
  tabs->ActivateTabAt(2);
  tabs->AddToNewGroup({2});
  EXPECT_EQ('1', State(browser, IDC_WINDOW_UNGROUP_GROUP));
  EXPECT_EQ('1', State(browser, IDC_WINDOW_UNGROUP_ALL_TABS));
  EXPECT_EQ('1', State(browser, IDC_WINDOW_CLOSE_TABS_NOT_IN_CURRENT_GROUP));
  // The group still exists, but the active tab is now outside it, and the command follows the
  // active tab.
  tabs->ActivateTabAt(0);
  EXPECT_EQ('0', State(browser, IDC_WINDOW_UNGROUP_GROUP));

  // Sound: only another tab than the active one plays.
  tabs->GetWebContentsAt(1)->SetCurrentlyAudible(true);
  // The audible flag was set directly on the contents, which the strip does not notice. This call
  // makes the strip report the change, and TabChangedAt then recomputes the sound commands.
  tabs->UpdateWebContentsStateAt(1, TabChangeType::kAll);
  EXPECT_EQ('1', State(browser, IDC_WINDOW_MUTE_ALL_TABS));
  EXPECT_EQ('1', State(browser, IDC_WINDOW_MUTE_OTHER_TABS));
  EXPECT_EQ('0', State(browser, IDC_WINDOW_UNMUTE_ALL_TABS));
  ASSERT_TRUE(browser->command_updater()->ExecuteCommand(IDC_WINDOW_MUTE_ALL_TABS));
  EXPECT_TRUE(tabs->GetWebContentsAt(1)->IsAudioMuted());
  // Muting is reported the same way, so that any_muted is worked out again before the state is
  // read.
  tabs->UpdateWebContentsStateAt(1, TabChangeType::kAll);
  EXPECT_EQ('1', State(browser, IDC_WINDOW_UNMUTE_ALL_TABS));

  // A second window of the profile can give its tabs; one of another
  // profile cannot.
  Open(incognito());
  // Opening another window causes no event in this window's strip, so a change of tab 0 is
  // reported to have the state recomputed. The same is done after the next window opens.
  tabs->UpdateWebContentsStateAt(0, TabChangeType::kAll);
  EXPECT_EQ('0', State(browser, IDC_WINDOW_BRING_ALL_TABS));
  Open(profile());
  tabs->UpdateWebContentsStateAt(0, TabChangeType::kAll);
  EXPECT_EQ('1', State(browser, IDC_WINDOW_BRING_ALL_TABS));
}

TEST_F(ZelkoBrowserCommandControllerTest, DisabledAndUnregisteredCommandsDoNotRun) {
  // A guest window serves all three cases, because the wallet is left unregistered there. Dispatch
  // gives the same false for an unregistered and a disabled id, and true for the last one because
  // the switch merely logs it.
  Browser* guest_window = Open(guest());
  // Not registered in a guest window.
  EXPECT_FALSE(guest_window->command_updater()->ExecuteCommand(IDC_SHOW_ZELKO_WALLET));
  // Registered but disabled.
  EXPECT_FALSE(guest_window->command_updater()->ExecuteCommand(IDC_CLOSE_DUPLICATE_TABS));
  // Enabled without an action: reported as run.
  EXPECT_TRUE(guest_window->command_updater()->ExecuteCommand(IDC_ZELKO_BOOKMARK_BAR_SUBMENU));
}

TEST_F(ZelkoBrowserCommandControllerTest, NewWindowFromATorWindowOpensARegularWindow) {
  Browser* tor_window = Open(tor());
  ASSERT_TRUE(tor_window->command_updater()->ExecuteCommand(IDC_NEW_WINDOW));
  Browser* opened = BrowserList::GetInstance()->GetLastActive();
  // An assertion that ends the test, because otherwise the checks below would examine the Tor
  // window itself if no new one had opened.
  ASSERT_NE(tor_window, opened);
  EXPECT_EQ(profile(), opened->profile());
  ASSERT_TRUE(tor_window->command_updater()->ExecuteCommand(IDC_NEW_INCOGNITO_WINDOW));
  // The private window must belong to the regular profile's private profile and not to the Tor
  // one.
  EXPECT_EQ(incognito(), BrowserList::GetInstance()->GetLastActive()->profile());
  // From a normal window the platform's own new window.
  Browser* normal = Open(profile());
  ASSERT_TRUE(normal->command_updater()->ExecuteCommand(IDC_NEW_WINDOW));
  EXPECT_EQ(profile(), BrowserList::GetInstance()->GetLastActive()->profile());
  // The Tor window, two windows opened from it, the normal window and one opened from that: 1 + 2
  // + 1 + 1 = 5.
  EXPECT_EQ(5u, BrowserList::GetInstance()->size());
}

}  // namespace
