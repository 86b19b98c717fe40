// Most-recently-used tab cycling through a real window's keys and mouse.
#include "browser/ui/test/zelko_tab_strip_test_base.h"

namespace {

TEST_F(ZelkoTabStripTest, MostRecentlyUsedCycling) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/"});
  auto* model = static_cast<ZelkoTabStripModel*>(browser->tab_strip_model());
  PrefService* prefs = profile()->GetPrefs();
  // Off: the neighbour, wrapping.
  model->ActivateTabAt(2);
  model->SelectRelativeTab(TabStripModel::TabDirection::kNext);
  EXPECT_EQ(0, model->active_index());
  // On: used third, first, second; the second is current.
  prefs->SetBoolean(tabs::kMruCyclingEnabled, true);
  for (int i : {2, 0, 1}) {
    model->ActivateTabAt(i);
    task_environment_.FastForwardBy(base::Seconds(1));
  }
  struct Step {
    TabStripModel::TabDirection direction;
    int active;
  } steps[] = {{TabStripModel::TabDirection::kNext, 0},
               {TabStripModel::TabDirection::kNext, 2},
               {TabStripModel::TabDirection::kNext, 1},
               {TabStripModel::TabDirection::kPrevious, 2}};
  for (const Step& s : steps) {
    model->SelectRelativeTab(s.direction);
    EXPECT_EQ(s.active, model->active_index());
    task_environment_.FastForwardBy(base::Seconds(1));
  }
  ZelkoBrowserView* view = ViewOf(browser);
  ASSERT_TRUE(view->tab_cycling_event_handler());
  EXPECT_EQ(3u, model->mru_cycle_list().size());
  // The window losing the activation ends the cycle.
  view->GetWidget()->Activate();
  view->GetWidget()->Deactivate();
  EXPECT_TRUE(model->mru_cycle_list().empty());
  // A fresh cycle: previous from its start goes to the least recent tab.
  model->ActivateTabAt(0);
  task_environment_.FastForwardBy(base::Seconds(1));
  model->SelectRelativeTab(TabStripModel::TabDirection::kPrevious);
  EXPECT_EQ(1, model->active_index());
  // A tab closed during a cycle: the captured indices are dropped, and the
  // next step starts over on the tabs there are.
  ASSERT_FALSE(model->mru_cycle_list().empty());
  model->CloseWebContentsAt(2, TabStripModel::CLOSE_NONE);
  EXPECT_TRUE(model->mru_cycle_list().empty());
  for (int i = 0; i < 4; ++i) {
    model->SelectRelativeTab(TabStripModel::TabDirection::kNext);
    EXPECT_TRUE(model->ContainsIndex(model->active_index()));
  }
  EXPECT_EQ(2u, model->mru_cycle_list().size());
  // Moving a tab ends the cycle too.
  model->MoveWebContentsAt(0, 1, false);
  EXPECT_TRUE(model->mru_cycle_list().empty());
}

// A cycle as the user drives it, through the window: Control held while
// Tab is pressed and released walks the tabs by their last use; letting go
// of Control or pressing the mouse anywhere ends the cycle, so the next
// Control+Tab starts from the order that use made; other keys let it go on.
TEST_F(ZelkoTabStripTest, ReleasingControlOrPressingTheMouseEndsAMostRecentlyUsedCycle) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/"});
  auto* model = static_cast<ZelkoTabStripModel*>(browser->tab_strip_model());
  profile()->GetPrefs()->SetBoolean(tabs::kMruCyclingEnabled, true);
  ZelkoBrowserView* view = ViewOf(browser);
  views::Widget* widget = view->GetWidget();
  widget->Activate();
  enum class Step { kControlTab, kReleaseControl, kReleaseShift, kMousePress };
  auto run = [&](Step step) {
    switch (step) {
      case Step::kControlTab: {
        ui::KeyEvent down(ui::EventType::kKeyPressed, ui::VKEY_TAB, ui::EF_CONTROL_DOWN);
        widget->OnKeyEvent(&down);
        ui::KeyEvent up(ui::EventType::kKeyReleased, ui::VKEY_TAB, ui::EF_CONTROL_DOWN);
        widget->OnKeyEvent(&up);
        break;
      }
      case Step::kReleaseControl: {
        ui::KeyEvent up(ui::EventType::kKeyReleased, ui::VKEY_CONTROL, 0);
        widget->OnKeyEvent(&up);
        break;
      }
      case Step::kReleaseShift: {
        ui::KeyEvent up(ui::EventType::kKeyReleased, ui::VKEY_SHIFT, ui::EF_CONTROL_DOWN);
        widget->OnKeyEvent(&up);
        break;
      }
      case Step::kMousePress: {
        const gfx::Point page = view->contents_web_view()->GetBoundsInScreen().CenterPoint();
        ui::MouseEvent press = Mouse(ui::EventType::kMousePressed,
                                     views::View::ConvertPointFromScreen(widget->GetRootView(), page));
        widget->OnMouseEvent(&press);
        ui::MouseEvent release = Mouse(ui::EventType::kMouseReleased, press.location());
        widget->OnMouseEvent(&release);
        break;
      }
    }
    task_environment_.FastForwardBy(base::Seconds(1));
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int active;            // after the steps
    bool cycling;          // whether the cycle still runs
    int active_after_next; // after one more Control+Tab
  } cases[] = {
      // Used c, a, b (b current): a, then c; the cycle goes on to b.
      {"two steps, Control held", {Step::kControlTab, Step::kControlTab}, 2, true, 1},
      // Control let go on c: c is the newest, a (passed on the way) before
      // it; the next cycle's first step goes to a.
      {"Control released", {Step::kControlTab, Step::kControlTab, Step::kReleaseControl}, 2, false, 0},
      {"another key released", {Step::kControlTab, Step::kReleaseShift}, 0, true, 2},
      // The press ends the cycle on a: a, then b before it.
      {"a press in the page", {Step::kControlTab, Step::kMousePress}, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run(Step::kReleaseControl);
    for (int i : {2, 0, 1}) {
      model->ActivateTabAt(i);
      task_environment_.FastForwardBy(base::Seconds(1));
    }
    ASSERT_TRUE(model->mru_cycle_list().empty());
    for (Step step : c.steps) {
      run(step);
    }
    EXPECT_EQ(c.active, model->active_index());
    EXPECT_EQ(c.cycling, !model->mru_cycle_list().empty());
    EXPECT_EQ(c.cycling, view->tab_cycling_event_handler() && view->tab_cycling_event_handler()->cycling());
    run(Step::kControlTab);
    EXPECT_EQ(c.active_after_next, model->active_index());
  }
  // A tab added during a cycle ends it too, and its handler goes.
  run(Step::kControlTab);
  ASSERT_TRUE(view->tab_cycling_event_handler());
  browser->AddTabAt(GURL("https://d.test/"), -1, /*foreground=*/false);
  EXPECT_EQ(nullptr, view->tab_cycling_event_handler());
  EXPECT_TRUE(model->mru_cycle_list().empty());
}

}  // namespace
