// The window's update surfaces fed by the update glue's status
// notifications, as the glue posts them: the app menu button's label and
// highlight in each severity, the app menu's relaunch row and the dialog it
// opens, the dialog a critical update opens by itself, and a failure that
// stages nothing. Pictures go to out/default/test_output.
#include "browser/ui/upgrade/upgrade_status_source.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/test/scoped_feature_list.h"
#include "browser/mac/autoupdate_status.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/toolbar/zelko_browser_app_menu_button.h"
#include "browser/ui/views/zelko_update_recommended_dialog.h"
#include "mac/notification_center.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/test/base/testing_browser_process.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "base/run_loop.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/toolbar/app_menu_model.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "redoze/browser/upgrade_detector/upgrade_detector.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/color.h"
#include "ui/views/window/dialog_delegate.h"

namespace {

using Level = UpgradeDetector::UpgradeNotificationAnnoyanceLevel;
using Severity = UpgradeDetector::Severity;

// Posts a status as the glue does.
void Post(zelko_update::AutoupdateStatus status, bool critical = false) {
  base::Value::Dict info;
  info.Set(zelko_update::kAutoupdateStatusStatus, static_cast<int>(status));
  if (critical) {
    info.Set(zelko_update::kAutoupdateStatusCritical, true);
  }
  mac::NotificationCenter::GetDefault()->Post(
      mac::Notification(zelko_update::kAutoupdateStatusNotification, nullptr, std::move(info)));
}

class UpgradeStatusSourceTest : public ZelkoBrowserTestBase {
 protected:
  UpgradeStatusSourceTest() : source_(process_.upgrade_detector()) {
    views::DialogDelegateView::SetInputProtectionDisabledForTesting(true);
  }

  // The windows observe the process's detector: they go first.
  void TearDown() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }

  UpgradeDetector* detector() { return process_.upgrade_detector(); }
  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  static BrowserAppMenuButton* ButtonOf(Browser* browser) {
    return ViewOf(browser)->toolbar()->browser_app_menu_button();
  }
  static void Settle(Browser* browser) {
    ViewOf(browser)->InvalidateLayout();
    ViewOf(browser)->GetWidget()->LayoutRootViewIfNecessary();
  }
  // The toolbar's trailing end, the app menu button in it.
  static void WriteToolbarEnd(Browser* browser, const std::string& name) {
    views::Widget* widget = ViewOf(browser)->GetWidget();
    std::unique_ptr<gfx::Canvas> window = widget->Paint();
    const gfx::Rect toolbar = ViewOf(browser)->toolbar()->GetBoundsInScreen();
    const gfx::Rect origin = widget->GetWindowBoundsInScreen();
    constexpr int kWidth = 320;
    gfx::Canvas end(gfx::Size(kWidth, toolbar.height()));
    end.DrawCanvas(*window, gfx::Point(-(toolbar.right() - origin.x() - kWidth),
                                       -(toolbar.y() - origin.y())));
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    ASSERT_TRUE(base::CreateDirectory(dir));
    ASSERT_TRUE(end.WriteToPng(dir.AppendASCII(name)));
  }

  TestingBrowserProcess process_;
  zelko_update::UpgradeStatusSource source_;
};

TEST_F(UpgradeStatusSourceTest, TheGlueStatusesStageFailOrClearAnUpdate) {
  struct Step {
    const char* name;
    zelko_update::AutoupdateStatus status;
    bool critical;
    Level level;
    bool failed;
  } steps[] = {
      {"registering changes nothing", zelko_update::kAutoupdateRegistering, false, Level::kNone, false},
      {"a check under way changes nothing", zelko_update::kAutoupdateChecking, false, Level::kNone, false},
      {"a failed check", zelko_update::kAutoupdateCheckFailed, false, Level::kNone, true},
      {"installed: staged for the relaunch", zelko_update::kAutoupdateInstalled, false, Level::kLow, false},
      {"a later failed check keeps it staged", zelko_update::kAutoupdateCheckFailed, false, Level::kLow, true},
      {"a critical one", zelko_update::kAutoupdateInstalled, true, Level::kCritical, false},
      {"an installation failing", zelko_update::kAutoupdateInstallFailed, false, Level::kCritical, true},
      {"up to date again", zelko_update::kAutoupdateCurrent, false, Level::kNone, false},
      {"a failed registration", zelko_update::kAutoupdateRegisterFailed, false, Level::kNone, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Post(step.status, step.critical);
    EXPECT_EQ(step.level, detector()->upgrade_notification_stage());
    EXPECT_EQ(step.failed, detector()->update_failed());
  }
  // A notification without a status number is dropped.
  mac::NotificationCenter::GetDefault()->Post(
      mac::Notification(zelko_update::kAutoupdateStatusNotification, nullptr, base::Value::Dict()));
  EXPECT_EQ(Level::kNone, detector()->upgrade_notification_stage());
}

// The button widens with "Update" on a highlight of the update's severity;
// the product's stays in the severity colours where the platform's
// refresh look would use its primary one.
TEST_F(UpgradeStatusSourceTest, TheAppMenuButtonShowsEachSeverity) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  BrowserAppMenuButton* button = ButtonOf(browser);
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->IsViewClass<ZelkoBrowserAppMenuButton>());
  EXPECT_FALSE(button->IsLabelExpanded());
  EXPECT_EQ(std::nullopt, button->GetHighlightColorId());
  EXPECT_EQ(BrowserAppMenuButton::kCollapsedWidth, button->width());
  WriteToolbarEnd(browser, "app_menu_button_no_update.png");
  BrowserAppMenuButton platform_button{views::Button::PressedCallback()};

  struct Case {
    const char* png;
    Level level;
    Severity severity;
    ui::ColorId highlight;
  } cases[] = {
      {"app_menu_button_severity_low.png", Level::kLow, Severity::kLow,
       kColorAppMenuHighlightSeverityLow},
      {"app_menu_button_severity_medium.png", Level::kElevated, Severity::kMedium,
       kColorAppMenuHighlightSeverityMedium},
      {"app_menu_button_severity_high.png", Level::kHigh, Severity::kHigh,
       kColorAppMenuHighlightSeverityHigh},
      {"app_menu_button_critical.png", Level::kCritical, Severity::kHigh,
       kColorAppMenuHighlightSeverityHigh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.png);
    detector()->NotifyUpgrade(c.level);
    // A critical update opens its dialog: closed for the picture.
    if (auto* dialog = views::DialogDelegateView::FindOpenDialog<ZelkoUpdateRecommendedDialog>(
            ViewOf(browser)->GetWidget())) {
      dialog->Cancel();
    }
    Settle(browser);
    EXPECT_EQ(c.severity, button->severity());
    EXPECT_TRUE(button->IsLabelExpanded());
    EXPECT_EQ(u"Update", button->label_text());
    EXPECT_GT(button->width(), BrowserAppMenuButton::kCollapsedWidth + 20);
    EXPECT_EQ(c.highlight, button->GetHighlightColorId());
    EXPECT_EQ(std::nullopt, button->GetForegroundColorIdForExpandedLabel());
    // The highlight is painted behind the icon, and the label reads on it:
    // its strokes contrast with the highlight as body text must (4.5:1).
    gfx::Canvas canvas(button->bounds().size());
    const gfx::Rect bounds = button->bounds();
    button->SetBounds(0, 0, bounds.width(), bounds.height());
    button->Paint(&canvas);
    button->SetBoundsRect(bounds);
    const SkColor highlight = button->GetColor(c.highlight);
    EXPECT_EQ(highlight, canvas.GetPixel(button->width() - 4, button->height() / 2));
    double label_contrast = 0;
    for (int y = 0; y < canvas.pixel_size().height(); ++y) {
      for (int x = BrowserAppMenuButton::kCollapsedWidth; x < canvas.pixel_size().width(); ++x) {
        label_contrast = std::max(label_contrast,
                                  color_utils::GetContrastRatio(canvas.GetPixel(x, y), highlight));
      }
    }
    EXPECT_GE(label_contrast, 4.5);
    // The platform's button under the refresh look: its primary colours.
    EXPECT_EQ(kColorAppMenuHighlightPrimary, platform_button.GetHighlightColorId());
    EXPECT_EQ(kColorAppMenuExpandedForegroundPrimary,
              platform_button.GetForegroundColorIdForExpandedLabel());
    WriteToolbarEnd(browser, c.png);
  }
  // Back to an up-to-date browser: collapsed, without a highlight.
  detector()->NotifyUpgrade(Level::kNone);
  Settle(browser);
  EXPECT_FALSE(button->IsLabelExpanded());
  EXPECT_EQ(BrowserAppMenuButton::kCollapsedWidth, button->width());
  EXPECT_EQ(std::nullopt, platform_button.GetHighlightColorId());
}

// A staged update puts the relaunch row first in the app menu; the row
// opens the relaunch dialog. A critical update opens the dialog by itself,
// once; a failure stages nothing and offers no row.
TEST_F(UpgradeStatusSourceTest, TheRelaunchRowAndTheCriticalDialog) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  views::Widget* window = ViewOf(browser)->GetWidget();
  // The window's own menu, as its button builds it.
  auto first_row = [&] {
    std::unique_ptr<AppMenuModel> model = GetBrowserEmbedder()->CreateAppMenuModel(browser);
    model->Init();
    return model->GetCommandIdAt(0);
  };
  auto open_dialog = [&] {
    return views::DialogDelegateView::FindOpenDialog<ZelkoUpdateRecommendedDialog>(window);
  };
  EXPECT_NE(IDC_UPGRADE_DIALOG, first_row());
  Post(zelko_update::kAutoupdateCheckFailed);
  EXPECT_NE(IDC_UPGRADE_DIALOG, first_row());
  EXPECT_FALSE(open_dialog());

  Post(zelko_update::kAutoupdateInstalled);
  EXPECT_FALSE(open_dialog());
  ASSERT_EQ(IDC_UPGRADE_DIALOG, first_row());
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_UPGRADE_DIALOG));
  ZelkoUpdateRecommendedDialog* dialog = open_dialog();
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(WriteWindowWithChildrenPng(window, "update_relaunch_dialog.png"));
  dialog->Cancel();
  EXPECT_FALSE(open_dialog());

  Post(zelko_update::kAutoupdateInstalled, /*critical=*/true);
  ASSERT_TRUE(open_dialog());
  open_dialog()->Cancel();
  // The same critical status again opens nothing more.
  Post(zelko_update::kAutoupdateInstalled, /*critical=*/true);
  EXPECT_FALSE(open_dialog());
}

}  // namespace
