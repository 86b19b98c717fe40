// The tab preferences of a fresh profile and the three questions every
// window view asks of them.
#include "browser/ui/tabs/tab_prefs.h"

#include "base/command_line.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "components/prefs/pref_service.h"

namespace {

using TabPrefsTest = ZelkoBrowserTestBase;

// Reads the values through the profile's own service, so it covers the registration as well as the
// constants.
TEST_F(TabPrefsTest, AFreshProfileShowsVerticalFloatingTabs) {
  const PrefService* prefs = profile()->GetPrefs();
  EXPECT_TRUE(prefs->GetBoolean(tabs::kVerticalTabsEnabled));
  EXPECT_TRUE(prefs->GetBoolean(tabs::kVerticalTabsFloatingEnabled));
  EXPECT_FALSE(prefs->GetBoolean(tabs::kVerticalTabsCollapsed));
  EXPECT_FALSE(prefs->GetBoolean(tabs::kVerticalTabsOnRight));
  EXPECT_FALSE(prefs->GetBoolean(tabs::kVerticalTabsShowTitleOnWindow));
  EXPECT_FALSE(prefs->GetBoolean(tabs::kVerticalTabsShowScrollbar));
  // The width and the hover mode are written as plain numbers, so that changing a constant or
  // renumbering the enum fails here.
  EXPECT_EQ(220, prefs->GetInteger(tabs::kVerticalTabsExpandedWidth));
  EXPECT_EQ(1, prefs->GetInteger(tabs::kTabHoverMode));
  EXPECT_TRUE(prefs->GetBoolean(tabs::kTabsSearchShow));
  EXPECT_FALSE(prefs->GetBoolean(tabs::kMruCyclingEnabled));
  EXPECT_FALSE(prefs->GetBoolean(tabs::kMuteIndicatorNotClickable));
}

TEST_F(TabPrefsTest, TheQuestionsFollowTheWindowKindAndThePreferences) {
  PrefService* prefs = profile()->GetPrefs();
  // The title is off by default and floating is on; with both on, a false answer below can only
  // come from the window kind or from vertical tabs being off.
  prefs->SetBoolean(tabs::kVerticalTabsShowTitleOnWindow, true);
  Browser* normal = Open(profile(), {"https://a.test/"});
  Browser* popup = Open(profile(), {"https://b.test/"}, Browser::TYPE_POPUP);
  struct Case {
    const char* name;
    Browser* browser;
    bool vertical_enabled;
    bool vertical, title, floating;
  } cases[] = {
      {"normal", normal, true, true, true, true},
      {"popup", popup, true, false, false, false},
      // The title and floating preferences mean nothing without vertical tabs.
      {"normal, vertical off", normal, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, because the windows share one profile and the last case leaves
    // vertical tabs off.
    prefs->SetBoolean(tabs::kVerticalTabsEnabled, c.vertical_enabled);
    EXPECT_EQ(c.vertical, tabs::utils::ShouldShowVerticalTabs(c.browser));
    EXPECT_EQ(c.title, tabs::utils::ShouldShowWindowTitleForVerticalTabs(c.browser));
    EXPECT_EQ(c.floating, tabs::utils::IsFloatingVerticalTabsEnabled(c.browser));
  }
  // No window at all is a valid question and is answered with no.
  EXPECT_FALSE(tabs::utils::ShouldShowVerticalTabs(nullptr));
  // The switch wins over every preference.
  prefs->SetBoolean(tabs::kVerticalTabsEnabled, true);
  // The command line belongs to the whole process and may not exist yet in a test run, so the test
  // notes which case it is in and creates an empty one if needed.
  const bool had_command_line = base::CommandLine::InitializedForCurrentProcess();
  if (!had_command_line) {
    base::CommandLine::Init(0, nullptr);
  }
  // Copied before the switch is added; otherwise the switch would reach the tests that run later
  // in this process.
  const base::CommandLine saved = *base::CommandLine::ForCurrentProcess();
  base::CommandLine::ForCurrentProcess()->AppendSwitch("disable-vertical-tabs");
  EXPECT_FALSE(tabs::utils::ShouldShowVerticalTabs(normal));
  EXPECT_FALSE(tabs::utils::ShouldShowWindowTitleForVerticalTabs(normal));
  EXPECT_FALSE(tabs::utils::IsFloatingVerticalTabsEnabled(normal));
  // Puts the process back as it was found: the old command line if there was one, none if there
  // was not.
  if (had_command_line) {
    *base::CommandLine::ForCurrentProcess() = saved;
  } else {
    base::CommandLine::Reset();
  }
  // With the switch gone the answer is yes again, so it must be worked out on each call and not
  // kept from the first.
  EXPECT_TRUE(tabs::utils::ShouldShowVerticalTabs(normal));
}

}  // namespace
