/*
 * Runs the real start-up path on fresh profiles marked as crashed or not, and checks which of the
 * two views appears over the window. Local state and the command line are shared by all the
 * windows of a test, so the loops set every input again before each start. Closing the dialog only
 * posts the bubble, which is why the tests look once before and once after running the message
 * loop.
 */
#include "browser/ui/views/crash_report_permission_ask_dialog_view.h"

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/run_loop.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/zelko_local_state_prefs.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/sessions/exit_type_service.h"
#include "redoze/browser/test/base/testing_browser_process.h"
#include "redoze/browser/ui/startup/startup_browser_creator.h"
#include "redoze/browser/ui/views/session_crashed_bubble_view.h"
#include "ui/views/controls/button/checkbox.h"
#include "ui/views/controls/image_view.h"

namespace {

class CrashReportAskTest : public ZelkoBrowserTestBase {
 protected:
  CrashReportAskTest() {
    // Init returns false when the process already had a command line; the result decides whether
    // the destructor may reset it.
    owns_command_line_ = base::CommandLine::Init(0, nullptr);
    // Both preferences must be registered before a window starts up, since the choice after a
    // crash reads them.
    PrefRegistrySimple* registry = browser_process_.testing_local_state()->registry();
    registry->RegisterBooleanPref(prefs::kMetricsReportingEnabled, false);
    registry->RegisterBooleanPref(zelko::kDontAskForCrashReporting, false);
  }
  ~CrashReportAskTest() override {
    // The windows go before the profiles they show.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
    // The command line belongs to the process, so a switch left on would make reporting look
    // forced on in later tests.
    base::CommandLine::ForCurrentProcess()->RemoveSwitch("force-enable-metrics-reporting");
    if (owns_command_line_) {
      base::CommandLine::Reset();
    }
  }

  TestingPrefServiceSimple* local_state() { return browser_process_.testing_local_state(); }

  // The start-up window of a fresh profile whose last session crashed (or
  // not).
  Browser* StartAfter(bool crashed) {
    // Each call adds a new profile, kept by the fixture, so windows from earlier rows still have
    // theirs while later ones start.
    profiles_.push_back(TestingProfile::Builder().Build());
    Profile* profile = profiles_.back().get();
    // Has to be stored before start-up, which reads it to learn how the last session ended.
    profile->GetPrefs()->SetString(ExitTypeService::kExitTypePref, crashed ? "Crashed" : "Normal");
    return durezevi::OpenStartupBrowser(profile);
  }

  bool owns_command_line_ = false;
  TestingBrowserProcess browser_process_;
  // Declared after the browser process and so destroyed before it.
  std::vector<std::unique_ptr<TestingProfile>> profiles_;
};

// After a crash, the ask replaces the restore bubble unless asking is
// pointless or unwanted.
TEST_F(CrashReportAskTest, TheAskAppearsOnlyWhileReportingIsOffAndOpen) {
  struct Case {
    const char* name;
    bool dont_ask;
    bool reporting_on;
    bool managed;
    bool force_switch;
    bool asks;
  } cases[] = {
      {"reporting off, not managed", false, false, false, false, true},
      {"reporting on", false, true, false, false, false},
      {"reporting forced by the switch", false, false, false, true, false},
      {"managed off", false, false, true, false, false},
      {"managed on", false, true, true, false, false},
      {"do not ask again", true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    local_state()->SetBoolean(zelko::kDontAskForCrashReporting, c.dont_ask);
    // A managed value outranks the user's own, so one left from an earlier row would hide the
    // value set below.
    local_state()->RemoveManagedPref(prefs::kMetricsReportingEnabled);
    if (c.managed) {
      local_state()->SetManagedPref(prefs::kMetricsReportingEnabled, base::Value(c.reporting_on));
    } else {
      local_state()->SetBoolean(prefs::kMetricsReportingEnabled, c.reporting_on);
    }
    if (c.force_switch) {
      base::CommandLine::ForCurrentProcess()->AppendSwitch("force-enable-metrics-reporting");
    } else {
      base::CommandLine::ForCurrentProcess()->RemoveSwitch("force-enable-metrics-reporting");
    }
    Browser* browser = StartAfter(/*crashed=*/true);
    // Exactly one of the two views is expected in each row: the ask, or the bubble in its place.
    EXPECT_EQ(c.asks, !!CrashReportPermissionAskDialogView::GetOpenDialog(browser));
    EXPECT_EQ(!c.asks, !!SessionCrashedBubbleView::GetOpenBubble(browser));
  }
  // A clean last session: neither.
  local_state()->SetBoolean(zelko::kDontAskForCrashReporting, false);
  Browser* clean = StartAfter(/*crashed=*/false);
  EXPECT_FALSE(CrashReportPermissionAskDialogView::GetOpenDialog(clean));
  EXPECT_FALSE(SessionCrashedBubbleView::GetOpenBubble(clean));
}

TEST_F(CrashReportAskTest, ClosingStoresTheCheckboxAndTheRestoreBubbleFollows) {
  struct Case {
    // The two answers are crossed: cancel with a tick, then accept without one. Each row so
    // expects opposite values in the two preferences, and a mix-up between them would show.
    bool accept;
    bool tick;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accept ? "accept" : "cancel");
    // The first row leaves this preference true, which would keep the dialog from appearing in the
    // second.
    local_state()->SetBoolean(zelko::kDontAskForCrashReporting, false);
    local_state()->SetBoolean(prefs::kMetricsReportingEnabled, false);
    Browser* browser = StartAfter(/*crashed=*/true);
    CrashReportPermissionAskDialogView* dialog =
        CrashReportPermissionAskDialogView::GetOpenDialog(browser);
    ASSERT_TRUE(dialog);
    // The icon takes the product's colour from the window's mixers.
    EXPECT_EQ(CrashReportPermissionAskDialogView::kDefaultIconColor,
              dialog->GetWidget()->GetColorProvider()->GetColor(kColorZelkoCrashReportIcon));
    if (c.tick) {
      dialog->dont_ask_again_checkbox()->SetChecked(true);
    }
    c.accept ? dialog->Accept() : dialog->Cancel();
    EXPECT_EQ(c.tick, local_state()->GetBoolean(zelko::kDontAskForCrashReporting));
    EXPECT_EQ(c.accept, local_state()->GetBoolean(prefs::kMetricsReportingEnabled));
    // The bubble comes once the dialog has gone.
    EXPECT_FALSE(SessionCrashedBubbleView::GetOpenBubble(browser));
    // Runs the posted task, and with it the end of the dialog's own closing.
    base::RunLoop().RunUntilIdle();
    EXPECT_FALSE(CrashReportPermissionAskDialogView::GetOpenDialog(browser));
    EXPECT_TRUE(SessionCrashedBubbleView::GetOpenBubble(browser));
  }
}

TEST_F(CrashReportAskTest, ThePressedCheckboxFlipsAndTheDialogDrawsItsParts) {
  Browser* browser = StartAfter(/*crashed=*/true);
  CrashReportPermissionAskDialogView* dialog =
      CrashReportPermissionAskDialogView::GetOpenDialog(browser);
  ASSERT_TRUE(dialog);
  views::Widget* widget = dialog->GetWidget();
  // The click point is worked out from the checkbox's bounds, so the layout has to be done first.
  widget->LayoutRootViewIfNecessary();
  views::Checkbox* checkbox = dialog->dont_ask_again_checkbox();
  // A click in the middle of the checkbox ticks it; a second unticks it.
  const gfx::Rect box = checkbox->GetBoundsInRootView();
  ASSERT_FALSE(box.IsEmpty());
  const gfx::Point center{box.x() + box.width() / 2, box.y() + box.height() / 2};
  // The events go through the widget, not straight to the checkbox, so finding the view under the
  // point is tested as well.
  for (bool expected : {true, false}) {
    ui::MouseEvent press(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&press);
    ui::MouseEvent release(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&release);
    EXPECT_EQ(expected, checkbox->GetChecked());
  }
  // The details column starts at the main text (icon 24 + spacing 16, in
  // from the dialog's 24 insets); the footnote comes last.
  EXPECT_EQ(24 + 40, checkbox->GetBoundsInRootView().x() - dialog->GetBoundsInRootView().x());
  EXPECT_EQ(dialog->footnote(), dialog->children().back());

  // Drawn for a person to look at; the ticked box fills with the accent
  // colour and the sad face takes the product's tint.
  checkbox->SetChecked(true);
  std::unique_ptr<gfx::Canvas> canvas = widget->Paint();
  ASSERT_TRUE(canvas);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII("crash_report_ask.png")));
  const gfx::Rect ticked = checkbox->GetBoundsInRootView();
  // Seven in from the left edge, at half height, is a point inside the ticked box and not in its
  // label.
  EXPECT_EQ(widget->GetColorProvider()->GetColor(ui::kColorAccent),
            canvas->GetPixel(ticked.x() + 7, ticked.y() + ticked.height() / 2));
  bool tinted = false;
  // These are the dialog's bounds; the icon is the square from 24 to 48 within them, after the
  // inset of 24. One pixel of the exact tint is enough, as pixels on the icon's edges may be
  // blended, and the search stops at the first.
  const gfx::Rect icon = dialog->GetBoundsInRootView();
  for (int y = icon.y() + 24; y < icon.y() + 48 && !tinted; ++y) {
    for (int x = icon.x() + 24; x < icon.x() + 48 && !tinted; ++x) {
      tinted = canvas->GetPixel(x, y) == CrashReportPermissionAskDialogView::kDefaultIconColor;
    }
  }
  EXPECT_TRUE(tinted);
}

}  // namespace
