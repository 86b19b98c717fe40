/*
 * Drives real browser windows through commands, key events and direct calls, then checks the
 * resulting tab strips, window list, preferences and clipboard. Windows come from the fixture's
 * Open, called with the regular, private, Tor or guest profile, and the first tab strip checks go
 * through Run and Order. The window list is global, so window counts depend on earlier windows
 * being closed first, and several tests close theirs between rows. Work that a close puts off is
 * finished by running the loop until idle, so checks of its outcome come after that call.
 * Table-driven tests name the failing row with SCOPED_TRACE or a message.
 */
#include "browser/ui/zelko_browser.h"
#include "redoze/browser/ui/off_the_record_url_gate.h"
#include "redoze/browser/ui/content_settings/content_settings_pages.h"

#include <optional>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "base/test/metrics/user_action_tester.h"
#include "base/test/scoped_feature_list.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/ui/bookmark/bookmark_prefs.h"
#include "browser/ui/browser_commands.h"
#include "components/prefs/testing_pref_service.h"
#include "components/url_sanitizer/browser/url_sanitizer_service.h"
#include "browser/ui/keyboard_shortcuts/accelerator_service.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/zelko_command_ids.h"
#include "browser/zelko_features.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/command_updater.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/views/widget/widget.h"

namespace {

// Adds two helpers to the base fixture. Both are static and take the browser as an argument, so
// one test can compare several windows.
class ZelkoBrowserTest : public ZelkoBrowserTestBase {
 protected:
  // The tabs' paths, joined (pinned tabs marked with '*').
  static std::string Order(Browser* browser) {
    // Drops the leading slash of each path, so tabs /a and /b with b pinned read "ab*". A page
    // whose path is just "/", such as the new tab page, adds nothing to the string, or a bare "*"
    // when pinned. substr(1) needs a path of at least one character, so tabs listed here must have
    // an address with a path.
    std::string order;
    TabStripModel* tabs = browser->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      std::string path = tabs->GetWebContentsAt(i)->GetVisibleURL().path();
      order += path.substr(1) + (tabs->IsTabPinned(i) ? "*" : "");
    }
    return order;
  }
  // Goes through the window's command updater rather than calling the action directly, so a
  // command that is disabled at that moment answers false. Callers assert on the result to tell a
  // refused command from one that ran with the wrong effect.
  static bool Run(Browser* browser, int id) {
    return browser->command_updater()->ExecuteCommand(id);
  }
};

// Notes the address each inserted tab was opened for.
class InsertedTabs : public TabStripModelObserver {
 public:
  void OnTabStripModelChanged(TabStripModel*, const TabStripModelChange& change,
                              const TabStripSelectionChange&) override {
    // Changes other than inserts are ignored. One address is noted per insert change, that of its
    // first entry. The visible address is used because it is already set while the page is still
    // loading.
    if (const TabStripModelChange::Insert* insert = change.GetInsert()) {
      urls.push_back(insert->contents[0].contents->GetVisibleURL());
    }
  }
  std::vector<GURL> urls;
};

TEST_F(ZelkoBrowserTest, LastTabOfANormalWindowLeavesANewTabPage) {
  // The user keeps windows whose last tab closes.
  profile()->GetPrefs()->SetBoolean("zelko.enable_closing_last_tab", false);
  // Opened without addresses, the window starts with a single tab, so one close command empties
  // the strip.
  ZelkoBrowser* normal = Open(profile());
  InsertedTabs inserted;
  normal->tab_strip_model()->AddObserver(&inserted);
  ASSERT_TRUE(Run(normal, IDC_CLOSE_TAB));
  // The new tab comes once the tab strip's notification is over.
  EXPECT_EQ(0, normal->tab_strip_model()->count());
  // Runs the task that adds the replacement tab. Adding it inside the close notification would
  // change the strip while its observers are still being told of the removal, so the count is 0
  // until here.
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1, normal->tab_strip_model()->count());
  // Exactly one insert is expected: a second replacement tab, or one opened at another address
  // first, would fail here even if the final count were right.
  EXPECT_EQ(std::vector<GURL>{GURL("redoze://newtab/")}, inserted.urls);
  // The observer lives on the stack, so it is taken off while the window still exists and before
  // the close below changes the strip again.
  normal->tab_strip_model()->RemoveObserver(&inserted);
  EXPECT_EQ(1u, BrowserList::GetInstance()->size());

  // A pop-up goes with its last tab; so does a normal window being closed.
  ZelkoBrowser* popup = Open(profile(), {}, Browser::TYPE_POPUP);
  ASSERT_TRUE(Run(popup, IDC_CLOSE_TAB));
  // The loop is not run before this check, so the pop-up has to leave the window list during the
  // command itself. The one window left is the normal one.
  EXPECT_EQ(1u, BrowserList::GetInstance()->size());
  // The preference still keeps windows whose last tab closes, yet closing the window itself must
  // not bring up a replacement tab that would hold it open.
  normal->CloseWindow();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
}

TEST_F(ZelkoBrowserTest, ClosingTheLastTabClosesTheWindowUnlessThePreferenceKeepsIt) {
  struct Case {
    const char* name;
    std::optional<bool> closing_last_tab;  // unset: the default
    Browser::Type type;
    bool window_stays;
  } cases[] = {
      {"default closes a normal window", std::nullopt, Browser::TYPE_NORMAL, false},
      {"on closes a normal window", true, Browser::TYPE_NORMAL, false},
      {"off keeps a normal window", false, Browser::TYPE_NORMAL, true},
      {"off still closes a pop-up", false, Browser::TYPE_POPUP, false},
  };
  // All rows share one profile, so a value set by one row would carry over to the next. Each row
  // therefore sets or clears the preference before opening its window.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.closing_last_tab) {
      profile()->GetPrefs()->SetBoolean("zelko.enable_closing_last_tab", *c.closing_last_tab);
    } else {
      // Removes the user's value instead of writing one, so the row exercises the registered
      // default.
      profile()->GetPrefs()->ClearPref("zelko.enable_closing_last_tab");
    }
    ZelkoBrowser* browser = Open(profile(), {}, c.type);
    ASSERT_TRUE(Run(browser, IDC_CLOSE_TAB));
    base::RunLoop().RunUntilIdle();
    // The list must be empty at the start of each row for this count to hold. Rows whose window
    // stays close it by hand at the end of the block below.
    EXPECT_EQ(c.window_stays ? 1u : 0u, BrowserList::GetInstance()->size());
    if (c.window_stays) {
      EXPECT_EQ(1, browser->tab_strip_model()->count());
      // A kept window must not be left in the middle of closing: the close that began with the
      // last tab has to be called off, or the later CloseWindow would start from a half-closed
      // state.
      EXPECT_FALSE(browser->IsAttemptingToCloseBrowser());
      browser->CloseWindow();
      base::RunLoop().RunUntilIdle();
    }
  }
}

TEST_F(ZelkoBrowserTest, StatusBubbleShowsTheProductSchemeForPlatformPages) {
  ZelkoBrowser* browser = Open(profile());
  // Only the exact scheme is swapped. The second and third rows are one letter longer and one
  // letter shorter than it, which a prefix or loose comparison would confuse, and the last has the
  // word in its host, which a plain text replacement would change.
  struct Case {
    const char* hovered;
    const char* shown;
  } cases[] = {
      {"redoze://settings/", "talvex://settings/"},
      {"redozex://settings/", "redozex://settings/"},
      {"redoz://settings/", "redoz://settings/"},
      {"https://redoze.test/", "https://redoze.test/"},
  };
  content::WebContents* contents = browser->tab_strip_model()->GetActiveWebContents();
  for (const Case& c : cases) {
    browser->UpdateTargetURL(contents, GURL(c.hovered));
    EXPECT_EQ(c.shown, browser->status_bubble_url().possibly_invalid_spec()) << c.hovered;
  }
}

TEST_F(ZelkoBrowserTest, CloseConfirmedFlagFollowsTheCloseProtocol) {
  ZelkoBrowser* browser = Open(profile());
  EXPECT_FALSE(browser->confirmed_to_close());
  // With no page objecting, the attempt succeeds at once and the flag is set as part of it.
  EXPECT_TRUE(browser->TryToCloseWindow());
  EXPECT_TRUE(browser->confirmed_to_close());
  // A page that cancels its before-unload prompt makes the next close ask.
  bool proceed_to_unload = true;
  // The false argument is the page's refusal. proceed_to_unload starts as true so that the check
  // below shows the call wrote false into it, and the refusal also withdraws the confirmation
  // given above.
  browser->BeforeUnloadFired(browser->tab_strip_model()->GetActiveWebContents(), false,
                             &proceed_to_unload);
  EXPECT_FALSE(browser->confirmed_to_close());
  EXPECT_FALSE(proceed_to_unload);
  browser->TryToCloseWindow();
  // Answers the warning for the second attempt. The answer 1 leaves the window open, so neither
  // the confirmation nor the closing attempt may remain.
  browser->OnWarnBeforeClosingResponse(1);
  EXPECT_FALSE(browser->confirmed_to_close());
  EXPECT_FALSE(browser->IsAttemptingToCloseBrowser());
  // Resetting must also work when no attempt is pending, and leaves the flag clear.
  browser->ResetTryToCloseWindow();
  EXPECT_FALSE(browser->confirmed_to_close());
}

TEST_F(ZelkoBrowserTest, SidebarControllerOnlyForNormalWindowsAndRefreshedOnActiveTabChanges) {
  ZelkoBrowser* normal = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b"});
  EXPECT_TRUE(normal->sidebar_controller());
  EXPECT_FALSE(Open(profile(), {}, Browser::TYPE_DEVTOOLS)->sidebar_controller());
  // Opening the window and its tabs may already have refreshed the sidebar, so the checks compare
  // with this count instead of a fixed number.
  const int before = normal->sidebar_refresh_count_for_testing();
  // The strip goes from a, b to b, a while the active tab stays the same, so its new index alone
  // must not cause a refresh. The last opened tab, b, is the active one and now sits at index 0,
  // which makes activating index 1 below a real change.
  normal->tab_strip_model()->MoveWebContentsAt(0, 1, /*select_after_move=*/false);
  EXPECT_EQ(before, normal->sidebar_refresh_count_for_testing());
  normal->tab_strip_model()->ActivateTabAt(1);
  EXPECT_EQ(before + 1, normal->sidebar_refresh_count_for_testing());
}

TEST_F(ZelkoBrowserTest, TabsAreAddedMovedPinnedAndClosedThroughCommands) {
  ZelkoBrowser* browser = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b",
                                           "http://127.0.0.1:9/a", "http://127.0.0.1:9/a"});
  TabStripModel* tabs = browser->tab_strip_model();
  // Duplicates of the active tab (index 2) close; it and b stay.
  tabs->ActivateTabAt(2);
  // From a, b, a, a with index 2 active, the copies at 0 and 3 close. Keeping the active copy
  // rather than the first one is what gives "ba" instead of "ab".
  ASSERT_TRUE(Run(browser, IDC_CLOSE_DUPLICATE_TABS));
  EXPECT_EQ("ba", Order(browser));
  ASSERT_TRUE(Run(browser, IDC_NEW_TAB));
  ASSERT_TRUE(Run(browser, IDC_MOVE_TAB_PREVIOUS));
  // The strip is b, new tab page, a. Order leaves the new tab page out because its path is "/", so
  // the expected text is built from the first letter, the host of tab 1 and the last letter: "b" +
  // "newtab" + "/" + "a".
  EXPECT_EQ("bnewtab/a", Order(browser).substr(0, 1) + tabs->GetWebContentsAt(1)->GetVisibleURL().host() + "/" + Order(browser).substr(Order(browser).size() - 1));
  ASSERT_TRUE(Run(browser, IDC_WINDOW_PIN_TAB));
  // Pinning moves the active new tab page from index 1 to the front, so the strip is now new tab
  // page (pinned), b, a.
  EXPECT_TRUE(tabs->IsTabPinned(0));
  // Tabs left of the selection close; then the unpinned ones.
  tabs->ActivateTabAt(2);
  // With a active at index 2, both tabs before it close. The pin does not protect the new tab page
  // here; if it stayed, the count would be 2.
  ASSERT_TRUE(Run(browser, IDC_WINDOW_CLOSE_TABS_TO_LEFT));
  EXPECT_EQ(1, tabs->count());
  EXPECT_EQ("a", Order(browser));
}

TEST_F(ZelkoBrowserTest, CloseUnpinnedTabsClosesTheActiveTabToo) {
  ZelkoBrowser* browser = Open(profile(), {"http://127.0.0.1:9/p", "http://127.0.0.1:9/q",
                                           "http://127.0.0.1:9/r", "http://127.0.0.1:9/s",
                                           "http://127.0.0.1:9/t"});
  TabStripModel* tabs = browser->tab_strip_model();
  tabs->SetTabPinned(0, true);
  tabs->SetTabPinned(1, true);
  // Makes the unpinned s active, with r and t on either side, so the command has to close the
  // active tab as well as its neighbours. Only the pinned p and q are left.
  tabs->ActivateTabAt(3);
  ASSERT_TRUE(Run(browser, IDC_WINDOW_CLOSE_UNPINNED_TABS));
  EXPECT_EQ("p*q*", Order(browser));
}

TEST_F(ZelkoBrowserTest, BringAllTabsGathersTheProfilesOtherWindows) {
  ZelkoBrowser* w0 = Open(profile(), {"http://127.0.0.1:9/x"});
  ZelkoBrowser* w1 = Open(profile(), {"http://127.0.0.1:9/p", "http://127.0.0.1:9/q"});
  Open(profile(), {"http://127.0.0.1:9/r", "http://127.0.0.1:9/s"});
  Open(incognito(), {"http://127.0.0.1:9/private"});
  w1->tab_strip_model()->SetTabPinned(1, true);  // q* p
  // The command's state follows this window's tabs.
  w0->tab_strip_model()->UpdateWebContentsStateAt(0, TabChangeType::kAll);
  // Four windows are open: x, then q* and p, then r and s, and a private one. The private window
  // belongs to another profile, so its tab must not be gathered.
  ASSERT_TRUE(Run(w0, IDC_WINDOW_BRING_ALL_TABS));
  // The pinned tab keeps its pin; the last window's tabs come first.
  EXPECT_EQ("q*xrsp", Order(w0));
  // The receiving window holds five tabs by now, so a last active window with a single tab is the
  // private one, with its tab untouched.
  EXPECT_EQ(1, BrowserList::GetInstance()->GetLastActive()->tab_strip_model()->count());
}

TEST_F(ZelkoBrowserTest, GroupTabsOnActiveOriginNamesTheGroupAfterTheHost) {
  ZelkoBrowser* browser = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.2:9/b",
                                           "http://127.0.0.1:9/c"});
  ASSERT_TRUE(Run(browser, IDC_GROUP_TABS_ON_CURRENT_ORIGIN));
  TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_EQ("acb", Order(browser));
  // Tab 0 has to be in a group here, since the optional is read without a fallback.
  const tab_groups::TabGroupId group = *tabs->GetTabGroupForTab(0);
  EXPECT_EQ((std::vector<int>{0, 1}), tabs->ListTabsInGroup(group));
  // The title is the host alone; the port 9 of the addresses does not appear in it.
  EXPECT_EQ(u"127.0.0.1", tabs->group_model()->GetTabGroup(group)->visual_data()->title);
  // The group's commands now apply.
  ASSERT_TRUE(Run(browser, IDC_WINDOW_TOGGLE_GROUP_EXPANDED));
  EXPECT_TRUE(tabs->group_model()->GetTabGroup(group)->visual_data()->is_collapsed);
  // Works on the group of the active tab, even though that group was just collapsed. b is the only
  // tab outside it and closes.
  ASSERT_TRUE(Run(browser, IDC_WINDOW_CLOSE_TABS_NOT_IN_CURRENT_GROUP));
  EXPECT_EQ("ac", Order(browser));
}

TEST_F(ZelkoBrowserTest, PagesKeptOutOfPrivateAndTorWindowsOpenInANormalWindow) {
  enum class Window { kPrivate, kTor, kNormal };
  // The wallet column matters for the wallet, its panel and their view-source forms, which follow
  // the page inside. Pages such as welcome stay out even with it on. Hosts are compared whole:
  // walletx is not the wallet and stays, while sync-internals is kept out in its own right.
  struct Case {
    const char* url;
    Window window;
    bool wallet_in_private_windows;
    bool stays;
  } cases[] = {
      {"redoze://wallet/", Window::kPrivate, false, false},
      {"redoze://wallet/", Window::kPrivate, true, true},
      {"redoze://wallet/", Window::kTor, false, false},
      {"redoze://wallet/", Window::kTor, true, true},
      {"redoze://wallet-panel.top-redoze/", Window::kPrivate, false, false},
      {"redoze://wallet-panel.top-redoze/", Window::kPrivate, true, true},
      {"view-source:redoze://wallet/", Window::kPrivate, false, false},
      {"view-source:redoze://wallet/", Window::kPrivate, true, true},
      {"redoze://welcome/", Window::kPrivate, true, false},
      {"redoze://rewards/", Window::kTor, true, false},
      {"redoze://adblock/", Window::kPrivate, false, false},
      {"redoze://sync/", Window::kPrivate, false, false},
      {"redoze://sync-internals/", Window::kTor, false, false},
      {"redoze://settings/", Window::kPrivate, false, false},
      {"redoze://history/", Window::kTor, false, false},
      {"redoze://newtab/", Window::kPrivate, false, true},
      {"redoze://walletx/", Window::kPrivate, false, true},
      {"https://site.test/", Window::kTor, false, true},
      // Normal windows keep every page.
      {"redoze://welcome/", Window::kNormal, false, true},
      {"redoze://wallet/", Window::kNormal, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + (c.window == Window::kTor       ? " in Tor"
                                       : c.window == Window::kPrivate ? " in private"
                                                                      : " in normal"));
    Profile* off_the_record = c.window == Window::kTor ? tor() : incognito();
    Profile* window_profile = c.window == Window::kNormal ? profile() : off_the_record;
    // The wallet's setting belongs to the user's profile; the off-the-record
    // profile reads it through.
    profile()->GetPrefs()->SetBoolean("zelko.wallet.private_windows_enabled",
                                      c.wallet_in_private_windows);
    ZelkoBrowser* window = Open(window_profile);
    // Index -1 adds the tab at the end. The call returns the tab's contents even when the tab is
    // sent to another window, so the test can look for the same contents in either strip.
    content::WebContents* tab = window->AddTabAt(GURL(c.url), -1, /*foreground=*/true);
    ASSERT_TRUE(tab);
    // GetIndexOfWebContents gives a negative index for contents that are not in the strip, so 0 or
    // more means that the tab stayed in this window.
    EXPECT_EQ(c.stays, window->tab_strip_model()->GetIndexOfWebContents(tab) >= 0);
    if (!c.stays) {
      // No normal window was opened for this row, so the redirect has to create one for the user's
      // profile, and that window becomes the last active.
      Browser* normal = BrowserList::GetInstance()->GetLastActive();
      ASSERT_TRUE(normal);
      EXPECT_EQ(profile(), normal->profile());
      EXPECT_TRUE(normal->is_type_normal());
      EXPECT_GE(normal->tab_strip_model()->GetIndexOfWebContents(tab), 0);
      // The next page kept out goes to the same normal window.
      const size_t windows = BrowserList::GetInstance()->size();
      // The welcome page is refused whatever the wallet preference says, so it suits each row that
      // gets here. An unchanged window count shows that the normal window was reused.
      window->AddTabAt(GURL("redoze://welcome/"), -1, true);
      EXPECT_EQ(windows, BrowserList::GetInstance()->size());
    }
    // The next row again reads the last active window and the window count from the global list,
    // so both this row's window and a normal window it caused have to be gone first.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }
  // Without a profile only the wallet's own rule changes: it stays out.
  EXPECT_FALSE(IsURLAllowedInIncognito(GURL("redoze://wallet/"), nullptr));
  EXPECT_FALSE(IsURLAllowedInIncognito(GURL("view-source:redoze://wallet/"), nullptr));
  // A view-source prefix with nothing after it is refused too.
  EXPECT_FALSE(IsURLAllowedInIncognito(GURL("view-source:"), nullptr));
  EXPECT_TRUE(IsURLAllowedInIncognito(GURL("redoze://newtab/"), nullptr));
}

TEST_F(ZelkoBrowserTest, PreferenceTogglesOfAPrivateWindowChangeTheRegularProfile) {
  ZelkoBrowser* browser = Open(incognito());
  PrefService* regular = profile()->GetPrefs();
  // Reads the starting value first, so the check holds whichever default the preference has.
  const bool vertical = regular->GetBoolean("zelko.tabs.vertical_tabs_enabled");
  ASSERT_TRUE(Run(browser, IDC_TOGGLE_VERTICAL_TABS));
  EXPECT_EQ(!vertical, regular->GetBoolean("zelko.tabs.vertical_tabs_enabled"));
  ASSERT_TRUE(Run(browser, IDC_TOGGLE_ALL_BOOKMARKS_BUTTON_VISIBILITY));
  // Read through the private profile, which must see what was written to the regular one. Unlike
  // the check above, this one relies on the button being shown to begin with, so that one toggle
  // gives false.
  EXPECT_FALSE(incognito()->GetPrefs()->GetBoolean("zelko.bookmarks.show_all_bookmarks_button"));
}

TEST_F(ZelkoBrowserTest, ProductPagesOpenOnceAndLinksAreCopiedClean) {
  // The profile's URL sanitizer removes "ref" on the site.
  auto* sanitizer = static_cast<url_sanitizer::URLSanitizerService*>(
      zelko::ProductServiceFactory::GetServiceForContext("URLSanitizerService", profile()));
  ASSERT_TRUE(sanitizer);
  base::RunLoop parsed;
  // Set before Initialize so that the end of parsing cannot be missed. Without waiting for it, the
  // rules might not be in place when the links below are copied.
  sanitizer->SetInitializationCallbackForTesting(parsed.QuitClosure());
  sanitizer->Initialize(R"([{"include": ["*://*.site.test/*"], "params": ["ref"]}])");
  parsed.Run();
  ZelkoBrowser* browser = Open(profile());
  // The new tab page is reused, then the wallet tab is found again.
  ASSERT_TRUE(Run(browser, IDC_SHOW_ZELKO_WALLET));
  ASSERT_TRUE(Run(browser, IDC_NEW_TAB));
  ASSERT_TRUE(Run(browser, IDC_SHOW_ZELKO_WALLET));
  TabStripModel* tabs = browser->tab_strip_model();
  EXPECT_EQ(2, tabs->count());
  EXPECT_EQ(0, tabs->active_index());
  EXPECT_EQ(GURL("redoze://wallet/"), tabs->GetActiveWebContents()->GetVisibleURL());

  // The platform's copy-link path copies without tracking parameters: the
  // query filter's and those the profile's URL sanitizer names.
  zelko::CopyLinkStrictlyCleaned(browser, GURL("https://site.test/a?fbclid=1&q=2&ref=x"));
  EXPECT_EQ(u"https://site.test/a?q=2", ui::Clipboard::GetForCurrentThread()->ReadText());
  zelko::CopyLinkStrictlyCleaned(browser, GURL("https://site.test/a?q=2"));
  EXPECT_EQ(u"https://site.test/a?q=2", ui::Clipboard::GetForCurrentThread()->ReadText());
  // The copy-clean-link command copies the active tab's address through
  // the sanitizer alone (the query filter's parameters stay).
  zelko::CopySanitizedURL(browser, GURL("https://site.test/b?fbclid=1&ref=y"));
  EXPECT_EQ(u"https://site.test/b?fbclid=1", ui::Clipboard::GetForCurrentThread()->ReadText());
  // The rule covers site.test only, so the same ref parameter stays on another site.
  zelko::CopySanitizedURL(browser, GURL("https://other.test/b?ref=y"));
  EXPECT_EQ(u"https://other.test/b?ref=y", ui::Clipboard::GetForCurrentThread()->ReadText());
  // Account creation from a page is offered for Solana only.
  zelko::ShowWalletAccountCreation(browser, 60);
  EXPECT_EQ(2, tabs->count());
  // With 60 the count stays at 2; with 501 a third tab opens.
  zelko::ShowWalletAccountCreation(browser, 501);
  EXPECT_EQ(3, tabs->count());
}

TEST_F(ZelkoBrowserTest, SharedPinnedTabsKeepPinnedTabsFromMoving) {
  base::test::ScopedFeatureList features;
  // Turned on before the window is opened, so that the window, its strip and its delegate are
  // created with the feature in effect.
  features.InitAndEnableFeature(zelko::features::kZelkoSharedPinnedTabs);
  ZelkoBrowser* browser = Open(profile(), {"http://127.0.0.1:9/a", "http://127.0.0.1:9/b"});
  browser->tab_strip_model()->SetTabPinned(0, true);
  TabStripModelDelegate* delegate = browser->tab_strip_model()->delegate();
  // A single pinned tab among the indices is enough to refuse the whole move; a list with only the
  // unpinned tab 1 is accepted.
  EXPECT_FALSE(delegate->CanMoveTabsToWindow({0, 1}));
  EXPECT_TRUE(delegate->CanMoveTabsToWindow({1}));
}

TEST_F(ZelkoBrowserTest, BookmarkBarModesApplyToEveryWindowOfTheProfileAtOnce) {
  ZelkoBrowser* normal = Open(profile(), {"http://127.0.0.1:9/page"});
  normal->AddTabAt(GURL(), -1, /*foreground=*/true);  // a new tab page
  ZelkoBrowser* private_window = Open(incognito());
  ZelkoBrowser* guest_window = Open(guest());
  PrefService* prefs = profile()->GetPrefs();
  // No window is told to update here, so the change of preference itself has to reach the open
  // windows. The private window follows the regular profile's setting, while the guest window
  // shows no bar.
  SetBookmarkBarState(BookmarkBarState::kNtp, prefs);
  EXPECT_TRUE(normal->bookmark_bar_visible());
  EXPECT_TRUE(private_window->bookmark_bar_visible());
  EXPECT_FALSE(guest_window->bookmark_bar_visible());
  // A web page: hidden.
  normal->tab_strip_model()->ActivateTabAt(0);
  EXPECT_FALSE(normal->bookmark_bar_visible());
  SetBookmarkBarState(BookmarkBarState::kAlways, prefs);
  normal->UpdateBookmarkBarState();
  EXPECT_TRUE(normal->bookmark_bar_visible());
  // Never: not even on the new tab page.
  SetBookmarkBarState(BookmarkBarState::kNever, prefs);
  // Goes back to the new tab page, where the previous mode but one would show the bar, so its
  // absence comes from the mode and not from the page.
  normal->tab_strip_model()->ActivateTabAt(1);
  EXPECT_FALSE(normal->bookmark_bar_visible());
  // Policy forcing the bar off beats the new-tab-page preference.
  SetBookmarkBarState(BookmarkBarState::kNtp, prefs);
  // The new tab page is still active, so the bar is showing just before the policy is set, and its
  // disappearance below can be put down to the policy.
  EXPECT_TRUE(normal->bookmark_bar_visible());
  // A managed value takes precedence over the user's own. The cast is needed to reach the testing
  // preference service and requires the fixture's profile to be a TestingProfile.
  static_cast<TestingProfile*>(profile())->GetTestingPrefService()->SetManagedPref(
      "bookmark_bar.show_on_all_tabs", base::Value(false));
  normal->UpdateBookmarkBarState();
  EXPECT_FALSE(normal->bookmark_bar_visible());
}

// The window's bookmark-bar command (its menu row and Command+Shift+B)
// goes between the bar on every tab and no bar: never and the new tab
// page's mode become always, always becomes never; each toggle is one
// "ShowBookmarksBar" action.
TEST_F(ZelkoBrowserTest, TheBookmarkBarCommandTogglesBetweenAlwaysAndNever) {
  ZelkoBrowser* browser = Open(profile(), {"http://127.0.0.1:9/a"});
  PrefService* prefs = profile()->GetPrefs();
  views::Widget* widget = browser->window()->GetWidget();
  ASSERT_TRUE(widget);
  // Counts only the actions recorded during its lifetime, so the total starts at 0 whatever
  // happened while the window was opening.
  base::UserActionTester actions;
  struct Case {
    BookmarkBarState from;
    bool by_key;
    BookmarkBarState to;
  } cases[] = {
      {BookmarkBarState::kNever, false, BookmarkBarState::kAlways},
      {BookmarkBarState::kAlways, false, BookmarkBarState::kNever},
      {BookmarkBarState::kNtp, false, BookmarkBarState::kAlways},
      {BookmarkBarState::kNever, true, BookmarkBarState::kAlways},
      {BookmarkBarState::kNtp, true, BookmarkBarState::kAlways},
  };
  int toggles = 0;
  for (const Case& c : cases) {
    // The last digit of the trace number is 1 for the key and 0 for the command; the digits before
    // it give the starting mode.
    SCOPED_TRACE(static_cast<int>(c.from) * 10 + c.by_key);
    SetBookmarkBarState(c.from, prefs);
    if (c.by_key) {
      // Sent to the widget rather than to the command, so the row also covers the path from the
      // key through the shortcut to the command.
      ui::KeyEvent event(ui::EventType::kKeyPressed, ui::VKEY_B,
                         ui::EF_COMMAND_DOWN | ui::EF_SHIFT_DOWN);
      widget->OnKeyEvent(&event);
      EXPECT_TRUE(event.handled());
    } else {
      ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_SHOW_BOOKMARK_BAR));
    }
    EXPECT_EQ(c.to, GetBookmarkBarState(prefs));
    // The new-tab-page flag has to be off after each toggle. Left on, it could turn a later
    // "never" back into the new tab page's mode.
    EXPECT_FALSE(prefs->GetBoolean(kAlwaysShowBookmarkBarOnNTP));
    browser->UpdateBookmarkBarState();
    // The open tab is an ordinary web page, so the bar shows in the "always" mode alone.
    EXPECT_EQ(c.to == BookmarkBarState::kAlways, browser->bookmark_bar_visible());
    // The expected total grows by one per row and is never reset, so a toggle recorded twice, as
    // by a key handled in two places, fails at once.
    EXPECT_EQ(++toggles, actions.GetActionCount("ShowBookmarksBar"));
  }
}

// Shortcuts from the profile's shortcut service reach their commands through
// the window's focus manager.
TEST_F(ZelkoBrowserTest, ShortcutsRunTheirCommandsThroughTheFocusManager) {
  ZelkoBrowser* browser = Open(profile(), {"http://127.0.0.1:9/a"});
  views::Widget* widget = browser->window()->GetWidget();
  ASSERT_TRUE(widget);
  // Sends one key press to the window and returns whether something handled it, which lets the
  // last check tell an unused key from a shortcut.
  const auto press = [widget](ui::KeyboardCode key, int flags) {
    ui::KeyEvent event(ui::EventType::kKeyPressed, key, flags);
    widget->OnKeyEvent(&event);
    return event.handled();
  };
  // A default of the platform's table: Command+T opens a tab.
  EXPECT_TRUE(press(ui::VKEY_T, ui::EF_COMMAND_DOWN));
  EXPECT_EQ(2, browser->tab_strip_model()->count());
  // A shortcut the settings page gives to another command moves there.
  commands::AcceleratorService* service = commands::AcceleratorService::GetForProfile(profile());
  ASSERT_TRUE(service);
  service->AddAccelerator(IDC_CLOSE_TAB, "Command+KeyB");
  // The strip drops from two tabs to one, so the press ran the close command that the key was just
  // given to.
  EXPECT_TRUE(press(ui::VKEY_B, ui::EF_COMMAND_DOWN));
  EXPECT_EQ(1, browser->tab_strip_model()->count());
  const ui::Accelerator command_b(ui::VKEY_B, ui::EF_COMMAND_DOWN);
  // The added shortcut goes to the end of the command's list, after those it already had.
  EXPECT_EQ(command_b, service->current().at(IDC_CLOSE_TAB).back());
  // A shortcut belongs to one command at a time, so the sidebar toggle must be left without one
  // once Command+B closes tabs.
  EXPECT_FALSE(browser->window()->GetAcceleratorForCommandId(IDC_TOGGLE_SIDEBAR));
  // The main menu's own shortcut stays with its command: Command+T still
  // opens a tab after the page gave it away.
  service->AddAccelerator(IDC_CLOSE_TAB, "Command+KeyT");
  // Opening takes the strip from 1 tab to 2; had the key gone to the close command, the count
  // would have fallen to 0.
  EXPECT_TRUE(press(ui::VKEY_T, ui::EF_COMMAND_DOWN));
  EXPECT_EQ(2, browser->tab_strip_model()->count());
  EXPECT_TRUE(browser->window()->GetAcceleratorForCommandId(IDC_NEW_TAB));
  // The product's own default: Control+M mutes a playing tab.
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  // The tab has to count as playing before the key is pressed, since the shortcut is tested on a
  // tab with sound.
  tab->SetCurrentlyAudible(true);
  EXPECT_TRUE(press(ui::VKEY_M, ui::EF_CONTROL_DOWN));
  EXPECT_TRUE(tab->IsAudioMuted());
  // A key without a shortcut is left alone.
  EXPECT_FALSE(press(ui::VKEY_K, ui::EF_COMMAND_DOWN));
}

}  // namespace

namespace {

// Settings links of one content-settings type land on that type's own
// site-settings page: the product's types by the product's names, the
// platform's fixed exceptions paths kept.
TEST_F(ZelkoBrowserTest, SiteSettingsLinksOpenEachTypesOwnPage) {
  // The three ways in differ in the address they build: the bubble and the exceptions link use a
  // path, as in content/solana, while the general settings link uses a fragment, as in
  // content#ethereum.
  enum class Link { kBubbleManage, kExceptionsForProfile, kContentSettings };
  const struct {
    ContentSettingsType type;
    Link link;
    const char* page;
  } cases[] = {
      {ContentSettingsType::ZELKO_SHIELDS, Link::kBubbleManage,
       "redoze://settings/content/zelkoShields"},
      {ContentSettingsType::ZELKO_ETHEREUM, Link::kContentSettings,
       "redoze://settings/content#ethereum"},
      {ContentSettingsType::ZELKO_SOLANA, Link::kExceptionsForProfile,
       "redoze://settings/content/solana"},
      {ContentSettingsType::ZELKO_ROZIDO_SIGN_IN, Link::kBubbleManage,
       "redoze://settings/content/rozidoSignIn"},
      {ContentSettingsType::ZELKO_LOCALHOST_ACCESS, Link::kContentSettings,
       "redoze://settings/content#localhostAccess"},
      {ContentSettingsType::AUTOPLAY, Link::kBubbleManage, "redoze://settings/content/autoplay"},
      // The platform's fixed path and the platform's own names.
      {ContentSettingsType::MEDIASTREAM_MIC, Link::kBubbleManage,
       "redoze://settings/content/microphone"},
      {ContentSettingsType::COOKIES, Link::kExceptionsForProfile,
       "redoze://settings/content/cookies"},
  };
  ZelkoBrowser* window = Open(profile(), {"http://127.0.0.1:9/page"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    switch (c.link) {
      case Link::kBubbleManage:
        window->content_setting_bubble_model_delegate()->ShowContentSettingsPage(c.type);
        break;
      case Link::kExceptionsForProfile:
        // Takes a profile and no window, so it has to find the open window of that profile by
        // itself.
        durezevi::ShowContentSettingsExceptionsForProfile(profile(), c.type);
        break;
      case Link::kContentSettings:
        durezevi::ShowContentSettings(window, c.type);
        break;
    }
    // Each link opens in the window already there; a second window would mean that the lookup by
    // profile or by browser had failed.
    EXPECT_EQ(1u, BrowserList::GetInstance()->size());
    EXPECT_EQ(GURL(c.page), window->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  }
  // Once each: the same link again finds its tab.
  const int tabs = window->tab_strip_model()->count();
  // Leaves the settings tabs first, so that finding the shields page active afterwards shows that
  // the link switched to it.
  window->tab_strip_model()->ActivateTabAt(0);
  window->content_setting_bubble_model_delegate()->ShowContentSettingsPage(
      ContentSettingsType::ZELKO_SHIELDS);
  EXPECT_EQ(tabs, window->tab_strip_model()->count());
  EXPECT_EQ(GURL("redoze://settings/content/zelkoShields"),
            window->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());

  // A profile without a window of its own gets one; a private window does
  // not stand in for its profile.
  Open(incognito());
  // The windows open now belong to the regular and private profiles, so neither may take the
  // guest's page.
  durezevi::ShowContentSettingsExceptionsForProfile(guest(), ContentSettingsType::ZELKO_SHIELDS);
  Browser* guest_window = BrowserList::GetInstance()->GetLastActive();
  ASSERT_TRUE(guest_window);
  EXPECT_EQ(guest(), guest_window->profile());
  EXPECT_EQ(GURL("redoze://settings/content/zelkoShields"),
            guest_window->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  // The regular, private and guest windows: exactly one was added for the guest.
  EXPECT_EQ(3u, BrowserList::GetInstance()->size());
}

}  // namespace
