/*
 * Runs AddZelkoStartupInfoBars on test browser windows and counts the infobars on the active tab.
 * A table pairs a channel and switches with the expected count; each case resets the once-only
 * flag, opens its own window and closes it again. The channel name, the flag and the process's
 * command line are process-wide, so the cases and the fixture put them back.
 */
#include "browser/ui/browser_startup_infobars.h"

#include <string>

#include "base/command_line.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "redoze/browser/common/channel_info.h"

namespace {

class StartupInfoBarsTest : public ZelkoBrowserTestBase {
 protected:
  StartupInfoBarsTest() {
    // Init() is called only when nothing has set up the process's command line yet, since the
    // cases read and change it.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
  }
  // Runs even when an ASSERT leaves the test early, so later tests do not inherit the channel name
  // or the flag.
  ~StartupInfoBarsTest() override {
    durezevi::SetChannelNameForTesting(nullptr);
    zelko::ResetStartupInfoBarsShownForTesting();
  }
  static size_t InfoBarsOf(Browser* browser) {
    return infobars::ContentInfoBarManager::FromWebContents(
               browser->tab_strip_model()->GetActiveWebContents())
        ->infobar_count();
  }
};

TEST_F(StartupInfoBarsTest, OnlyDevBuildsGetTheMigrationNoticeOncePerStart) {
  const struct {
    const char* channel;
    const char* startup_switch;  // on the start-up command line, or null
    const char* process_switch;  // on the process's, or null
    size_t infobars;
  } cases[] = {
      {"dev", nullptr, nullptr, 1},
      {"beta", nullptr, nullptr, 0},
      {"", nullptr, nullptr, 0},  // stable
      {"nightly", nullptr, nullptr, 0},
      {"dev", "test-type", nullptr, 0},
      {"dev", nullptr, "kiosk", 0},
      {"dev", nullptr, "enable-automation", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + (c.startup_switch ? c.startup_switch : "") +
                 (c.process_switch ? c.process_switch : ""));
    const std::string channel = c.channel;
    durezevi::SetChannelNameForTesting(&channel);
    zelko::ResetStartupInfoBarsShownForTesting();
    // Starts without switches, so only the one the case names can hold the notice back.
    base::CommandLine startup(base::CommandLine::NO_PROGRAM);
    if (c.startup_switch) {
      startup.AppendSwitch(c.startup_switch);
    }
    base::CommandLine* process = base::CommandLine::ForCurrentProcess();
    // ForCurrentProcess() is the live object that the tested step reads. The copy takes the added
    // switch off again after the call.
    const base::CommandLine saved = *process;
    if (c.process_switch) {
      process->AppendSwitch(c.process_switch);
    }
    Browser* browser = Open(profile(), {"http://127.0.0.1:9/page"});
    zelko::AddZelkoStartupInfoBars(browser, profile(), startup);
    *process = saved;
    // Fatal on a mismatch, because infobar_at(0) below needs the infobar to exist.
    ASSERT_EQ(c.infobars, InfoBarsOf(browser));
    if (c.infobars) {
      auto* notice = infobars::ContentInfoBarManager::FromWebContents(
                         browser->tab_strip_model()->GetActiveWebContents())
                         ->infobar_at(0);
      EXPECT_EQ(zelko::kDevChannelMigrationInfoBarIdentifier, notice->GetIdentifier());
      EXPECT_EQ(infobars::ConfirmInfoBarDelegate::BUTTON_NONE, notice->GetButtons());
      EXPECT_EQ(GURL(zelko::kDevChannelMigrationArticleURL), notice->GetLinkURL());
      EXPECT_FALSE(notice->ShouldExpireOnNavigation());
      // The next window of the same start gets none.
      Browser* second = Open(profile(), {"http://127.0.0.1:9/other"});
      zelko::AddZelkoStartupInfoBars(second, profile(), startup);
      EXPECT_EQ(0u, InfoBarsOf(second));
    }
    // Closes the case's windows and runs the tasks that are ready, so that no window carries over
    // into the next case.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }
  // A window without tabs, or no window, ends the step before it counts.
  const std::string dev = "dev";
  durezevi::SetChannelNameForTesting(&dev);
  zelko::ResetStartupInfoBarsShownForTesting();
  zelko::AddZelkoStartupInfoBars(nullptr, profile(), base::CommandLine(base::CommandLine::NO_PROGRAM));
  Browser* browser = Open(profile(), {"http://127.0.0.1:9/page"});
  // A count of 1 shows that the call without a window left the flag unset; otherwise this call
  // would add nothing.
  zelko::AddZelkoStartupInfoBars(browser, profile(), base::CommandLine(base::CommandLine::NO_PROGRAM));
  EXPECT_EQ(1u, InfoBarsOf(browser));
}

}  // namespace
