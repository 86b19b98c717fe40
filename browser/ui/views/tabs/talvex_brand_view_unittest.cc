// The brand view's update button for each status the update checker sends.
#include "browser/ui/test/zelko_tab_strip_test_base.h"

namespace {

TEST_F(ZelkoTabStripTest, TheBrandViewShowsTheUpdateButtonForTheStatusTheCheckerSends) {
  TestingBrowserProcess process;
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/"});
  auto* region = static_cast<ZelkoTabStripRegionView*>(ViewOf(browser)->tab_strip_region_view());
  TalvexBrandView* brand = region->brand_view();
  ASSERT_TRUE(brand);
  EXPECT_TRUE(brand->GetVisible());
  // No upgrade waiting (3): the logo alone.
  EXPECT_FALSE(brand->show_update_button());
  EXPECT_EQ(TalvexBrandView::kContentWidth, brand->GetPreferredSize().width());
  struct Step {
    int status;
    bool shown;
    int width;
  } steps[] = {{UpdateStatusChecker::kUpgradeAvailable, true, 167},
               {UpdateStatusChecker::kNoUpgrade, false, 91},
               {1, false, 91}};  // a status the checker never sends
  for (const Step& s : steps) {
    brand->OnUpdateStatus(s.status);
    EXPECT_EQ(s.shown, brand->update_button()->GetVisible()) << s.status;
    EXPECT_EQ(s.width, brand->GetPreferredSize().width()) << s.status;
  }
  // The same status again lays nothing out.
  const int layouts = brand->layouts_for_testing();
  brand->OnUpdateStatus(UpdateStatusChecker::kNoUpgrade);
  EXPECT_EQ(layouts, brand->layouts_for_testing());
  // A brand view made while an update is staged (a regular or a critical
  // one) shows the button at once; a failed check shows none.
  using Level = UpgradeDetector::UpgradeNotificationAnnoyanceLevel;
  UpgradeDetector* detector = UpgradeDetector::GetInstance();
  ASSERT_TRUE(detector);
  struct Made {
    Level level;
    bool failed;
    bool shown;
  } made[] = {{Level::kLow, false, true}, {Level::kCritical, false, true},
              {Level::kNone, true, false}, {Level::kNone, false, false}};
  for (const Made& m : made) {
    detector->NotifyUpgrade(m.level);
    if (m.failed) {
      detector->NotifyUpdateFailed();
    }
    TalvexBrandView fresh(browser);
    EXPECT_EQ(m.shown, fresh.show_update_button()) << static_cast<int>(m.level);
  }
  // The button opens the About page, once.
  brand->OnUpdateStatus(UpdateStatusChecker::kUpgradeAvailable);
  for (int i = 0; i < 2; ++i) {
    brand->update_button()->OnMousePressed(Mouse(ui::EventType::kMousePressed, {2, 2}));
    brand->update_button()->OnMouseReleased(Mouse(ui::EventType::kMouseReleased, {2, 2}));
  }
  EXPECT_EQ(2, browser->tab_strip_model()->count());
  // Hidden while the tabs are vertical.
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, true);
  Flush(browser);
  EXPECT_FALSE(brand->GetVisible());
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
  Flush(browser);
  EXPECT_TRUE(brand->GetVisible());
}

}  // namespace
