// Menus run over menu models in a real window: where they stand against
// their anchor and the display, how a choice, Escape, Cancel, the runner's
// end and the window's end close them, the keyboard's walk through rows and
// submenus, and a command that destroys the runner (run under ASan too).
#include "ui/views/controls/menu/menu_runner.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "ui/base/models/simple_menu_model.h"
#include "ui/display/screen.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

// Serves as the work area in the bounds cases and as the fixture's whole display, so positions can
// be worked out from 1000 by 700.
constexpr gfx::Rect kWorkArea(0, 0, 1000, 700);

// Calls the static placement functions with plain rectangles; no window or screen is needed.
TEST(MenuRunnerBoundsTest, MenusStandByTheirAnchorOnTheDisplay) {
  const gfx::Size size(200, 300);
  struct Case {
    const char* name;
    gfx::Rect anchor;
    MenuAnchorPosition position;
    bool context_menu;
    bool rtl;
    gfx::Rect expected;
  };
  // The clamped and flipped rows follow from the 200 by 300 size. Trailing edges: 100 + 40 - 200 =
  // -60, kept inside at 0. No room below: 630 + 300 passes 700, and 600 - 300 = 300 fits above. No
  // room either way: the bottom would be 950 and the top -100, so y is clamped to 700 - 300 = 400.
  // Context menu in the corner: both axes flip, to 950 - 200 = 750 and 650 - 300 = 350.
  const Case cases[] = {
      {"below, leading edges", {100, 50, 40, 30}, MenuAnchorPosition::kTopLeft, false, false,
       {100, 80, 200, 300}},
      {"below, trailing edges", {100, 50, 40, 30}, MenuAnchorPosition::kTopRight, false, false,
       {0, 80, 200, 300}},
      {"right to left swaps the edges", {400, 50, 40, 30}, MenuAnchorPosition::kTopLeft, false, true,
       {240, 80, 200, 300}},
      {"no room below: above", {100, 600, 40, 30}, MenuAnchorPosition::kTopLeft, false, false,
       {100, 300, 200, 300}},
      {"no room either way: kept inside", {100, 200, 40, 450}, MenuAnchorPosition::kTopLeft, false,
       false, {100, 400, 200, 300}},
      {"past the right edge: moved in", {900, 50, 40, 30}, MenuAnchorPosition::kTopLeft, false, false,
       {800, 80, 200, 300}},
      {"above, centred", {400, 500, 100, 30}, MenuAnchorPosition::kBottomCenter, false, false,
       {350, 200, 200, 300}},
      {"above without room: below", {400, 100, 100, 30}, MenuAnchorPosition::kBottomCenter, false,
       false, {350, 130, 200, 300}},
      {"context menu at the click", {300, 200, 0, 0}, MenuAnchorPosition::kTopLeft, true, false,
       {300, 200, 200, 300}},
      {"context menu near the corner opens up and left", {950, 650, 0, 0},
       MenuAnchorPosition::kTopLeft, true, false, {750, 350, 200, 300}},
      {"context menu, right to left", {300, 200, 0, 0}, MenuAnchorPosition::kTopLeft, true, true,
       {100, 200, 200, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared as strings so that a failure prints readable rectangles.
    EXPECT_EQ(c.expected.ToString(),
              MenuRunner::CalculateMenuBounds(size, c.anchor, c.position, c.context_menu, c.rtl,
                                              kWorkArea)
                  .ToString());
  }
  // Submenus: after the row, or before it at the display's edge.
  EXPECT_EQ(gfx::Rect(300, 92, 200, 300),
            MenuRunner::CalculateSubmenuBounds(size, {100, 100, 200, 32}, false, kWorkArea));
  // After the row would end at 900 + 200 = 1100, past 1000, so it goes before: 700 - 200 = 500.
  // The y of 92 is the row's 100 less the menu's padding.
  EXPECT_EQ(gfx::Rect(500, 92, 200, 300),
            MenuRunner::CalculateSubmenuBounds(size, {700, 100, 200, 32}, false, kWorkArea));
  // Right to left, "after" is to the left: 700 - 200 = 500 fits at once.
  EXPECT_EQ(gfx::Rect(500, 92, 200, 300),
            MenuRunner::CalculateSubmenuBounds(size, {700, 100, 200, 32}, true, kWorkArea));
  // Here the left side would start at -100, so the submenu falls back to the row's right edge,
  // 300.
  EXPECT_EQ(gfx::Rect(300, 92, 200, 300),
            MenuRunner::CalculateSubmenuBounds(size, {100, 100, 200, 32}, true, kWorkArea));
}

// Records the commands that models execute and lets a test hook into the moment of execution.
class Commands : public ui::SimpleMenuModel::Delegate {
 public:
  bool IsCommandIdEnabled(int command_id) const override { return command_id != kDisabled; }
  void ExecuteCommand(int command_id, int event_flags) override {
    // Recorded before the hook runs, so the id is kept even when the hook destroys the runner.
    executed.push_back(command_id);
    if (on_execute) {
      on_execute.Run(command_id);
    }
  }
  static constexpr int kDisabled = 3;
  std::vector<int> executed;
  base::RepeatingCallback<void(int)> on_execute;
};

// Sets up a window on a fake display with a two-level menu and a runner that counts its closed
// callbacks. Members are destroyed in reverse order, so the runner goes before the window, and
// both go before the models and their delegate.
class MenuRunnerTest : public testing::Test {
 public:
  MenuRunnerTest() {
    // One display at scale 1 whose work area is its full bounds, so nothing is taken off for
    // system bars.
    screen_.SetDisplays({{1, kWorkArea, kWorkArea, 1.0f}});
    // Rows: 1, separator, 3 (disabled), 4, submenu 5 > (51, 52).
    model_.AddItem(1, u"One");
    model_.AddSeparator(ui::NORMAL_SEPARATOR);
    model_.AddItem(Commands::kDisabled, u"Three");
    model_.AddItem(4, u"Four");
    submenu_.AddItem(51, u"Fifty-one");
    submenu_.AddItem(52, u"Fifty-two");
    // The submenu's row has index 4, as the separator counts as a row too; tests use that index
    // directly.
    model_.AddSubMenu(5, u"More", &submenu_);
    window_ = std::make_unique<Widget>();
    Widget::InitParams params;
    params.bounds = gfx::Rect(50, 50, 800, 600);
    window_->Init(std::move(params));
    window_->SetContentsView(std::make_unique<View>());
    window_->Show();
    // Counts through a pointer to the fixture, so the count can still be read after the runner is
    // gone.
    runner_ = std::make_unique<MenuRunner>(
        &model_, MenuRunner::NO_FLAGS, base::BindRepeating([](int* n) { ++*n; }, &closed_));
  }

  // The anchor ends at y 130, so the top-level menu is expected at (100, 130).
  void Run() { runner_->RunMenuAt(window_.get(), {100, 100, 40, 30}, MenuAnchorPosition::kTopLeft); }

  // Keys go straight to the given widget, because a menu shown without activation gets none from
  // the system.
  void Key(Widget* widget, ui::KeyboardCode code) {
    ui::KeyEvent event(ui::EventType::kKeyPressed, code, 0);
    widget->OnKeyEvent(&event);
  }

  // `row` is the model index, separators included: 2 is the disabled row and 3 is command 4.
  void Click(Widget* menu, size_t row) {
    MenuView* view = static_cast<MenuView*>(menu->GetContentsView());
    // The centre is taken before the events are sent, as the release may close the menu.
    const gfx::Point center = view->GetItems()[row]->GetBoundsInRootView().CenterPoint();
    for (ui::EventType type : {ui::EventType::kMouseMoved, ui::EventType::kMousePressed,
                               ui::EventType::kMouseReleased}) {
      ui::MouseEvent event(type, center, ui::EF_LEFT_MOUSE_BUTTON);
      menu->OnMouseEvent(&event);
    }
  }

  base::test::TaskEnvironment env_;
  display::test::TestScreen screen_;
  // Declared after `screen_`, so the override ends before the screen it points to is destroyed.
  display::ScopedScreenOverride screen_override_{&screen_};
  Commands commands_;
  ui::SimpleMenuModel model_{&commands_};
  ui::SimpleMenuModel submenu_{&commands_};
  std::unique_ptr<Widget> window_;
  std::unique_ptr<MenuRunner> runner_;
  int closed_ = 0;
};

TEST_F(MenuRunnerTest, AChoiceClosesTheMenuThenRunsTheCommand) {
  // Starts out true, so the false expected later also proves that the hook ran.
  bool running_when_executed = true;
  commands_.on_execute = base::BindRepeating(
      [](MenuRunner* runner, bool* running, int) { *running = runner->IsRunning(); }, runner_.get(),
      &running_when_executed);
  Run();
  ASSERT_TRUE(runner_->IsRunning());
  Widget* menu = runner_->GetMenuWidgets()[0];
  EXPECT_EQ(Widget::InitParams::Type::kMenu, menu->type());
  EXPECT_EQ(gfx::Point(100, 130), menu->GetWindowBoundsInScreen().origin());
  EXPECT_TRUE(menu->IsVisible());
  // The window keeps looking active under its menu.
  EXPECT_FALSE(menu->IsActive());
  EXPECT_TRUE(window_->ShouldPaintAsActive());

  // A click on a disabled row neither runs a command nor ends the run.
  Click(menu, 2);  // the disabled row
  EXPECT_TRUE(runner_->IsRunning());
  Click(menu, 3);
  EXPECT_EQ(std::vector<int>{4}, commands_.executed);
  // The hook saw no running menu: closing comes before the command.
  EXPECT_FALSE(running_when_executed);
  EXPECT_FALSE(runner_->IsRunning());
  // `menu` can still be read because the window keeps the closed widget for now.
  EXPECT_TRUE(menu->IsClosed());
  EXPECT_EQ(1, closed_);
}

// Each case starts a run, ends it in its own way and compares the closed count, with the runner
// and window made anew where an earlier case destroyed them.
TEST_F(MenuRunnerTest, EveryOtherEndClosesTheMenuOnce) {
  struct Case {
    const char* name;
    void (*end)(MenuRunnerTest* test);
    int closed;
  };
  // Destroying the runner or the window reports nothing, hence 0. "A new run" expects 1 rather
  // than 2: the replaced run ends silently and just the final Cancel is counted.
  const Case cases[] = {
      {"Escape", [](MenuRunnerTest* t) { t->Key(t->runner_->GetMenuWidgets()[0], ui::VKEY_ESCAPE); }, 1},
      {"Cancel", [](MenuRunnerTest* t) { t->runner_->Cancel(); }, 1},
      {"a press in the window",
       [](MenuRunnerTest* t) {
         ui::MouseEvent press(ui::EventType::kMousePressed, {5, 5}, ui::EF_LEFT_MOUSE_BUTTON);
         t->window_->OnMouseEvent(&press);
       },
       1},
      {"a new run", [](MenuRunnerTest* t) { t->Run(); t->runner_->Cancel(); }, 1},
      {"the runner goes", [](MenuRunnerTest* t) { t->runner_.reset(); }, 0},
      {"the window goes", [](MenuRunnerTest* t) { t->window_.reset(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed once a case has destroyed the window; `runner_` gets the same treatment below.
    if (!window_) {
      window_ = std::make_unique<Widget>();
      window_->Init(Widget::InitParams());
    }
    if (!runner_) {
      runner_ = std::make_unique<MenuRunner>(
          &model_, MenuRunner::NO_FLAGS, base::BindRepeating([](int* n) { ++*n; }, &closed_));
    }
    // Reset per case, since the counter belongs to the fixture and would add up.
    closed_ = 0;
    Run();
    ASSERT_TRUE(runner_->IsRunning());
    c.end(this);
    EXPECT_EQ(c.closed, closed_);
    // The accessors must report an idle runner even when its window was destroyed under it.
    if (runner_) {
      EXPECT_FALSE(runner_->IsRunning());
      EXPECT_TRUE(runner_->GetMenuWidgets().empty());
    }
    if (window_) {
      // Looks at open children only; closed menus may still be held by the window.
      EXPECT_TRUE(window_->GetOpenChildWidgets().empty());
    }
    // None of these endings may execute a command.
    EXPECT_TRUE(commands_.executed.empty());
  }
  // The runner outlived its window; it may run again over a new one.
  window_ = std::make_unique<Widget>();
  window_->Init(Widget::InitParams());
  Run();
  EXPECT_TRUE(runner_->IsRunning());
}

// Follows selection in one menu first, then moves between levels, and finally runs a command from
// the submenu.
TEST_F(MenuRunnerTest, TheKeyboardWalksRowsAndSubmenus) {
  Run();
  Widget* menu = runner_->GetMenuWidgets()[0];
  MenuView* view = runner_->GetMenuViewAt(0);
  // Down skips the separator and the disabled row, and wraps.
  std::vector<int> walked;
  for (int i = 0; i < 4; ++i) {
    Key(menu, ui::VKEY_DOWN);
    walked.push_back(view->GetSelectedItem()->command_id());
  }
  // Four presses from no selection: row 1, then 4 past the separator and the disabled 3, then 5,
  // then around to 1.
  EXPECT_EQ((std::vector<int>{1, 4, 5, 1}), walked);
  Key(menu, ui::VKEY_UP);
  // Up from the first row wraps to the last, which leaves the submenu's row selected for the steps
  // below.
  EXPECT_EQ(5, view->GetSelectedItem()->command_id());
  // Left in the top menu does nothing; Right opens the submenu beside its
  // row with its first row selected.
  Key(menu, ui::VKEY_LEFT);
  EXPECT_TRUE(runner_->IsRunning());
  Key(menu, ui::VKEY_RIGHT);
  ASSERT_EQ(2u, runner_->GetMenuWidgets().size());
  Widget* sub = runner_->GetMenuWidgets()[1];
  const gfx::Rect row = view->GetSelectedItem()->GetBoundsInScreen();
  // The display has room to the right, so the submenu starts exactly at the row's right edge.
  EXPECT_EQ(row.right(), sub->GetWindowBoundsInScreen().x());
  EXPECT_EQ(51, runner_->GetMenuViewAt(1)->GetSelectedItem()->command_id());
  // Left closes only the submenu; Enter on the submenu row opens it again.
  Key(sub, ui::VKEY_LEFT);
  EXPECT_EQ(1u, runner_->GetMenuWidgets().size());
  EXPECT_TRUE(sub->IsClosed());
  Key(menu, ui::VKEY_RETURN);
  ASSERT_EQ(2u, runner_->GetMenuWidgets().size());
  sub = runner_->GetMenuWidgets()[1];
  // The submenu reopens with 51 selected, so one Down reaches 52.
  Key(sub, ui::VKEY_DOWN);
  Key(sub, ui::VKEY_RETURN);
  EXPECT_EQ(std::vector<int>{52}, commands_.executed);
  EXPECT_FALSE(runner_->IsRunning());
  // A choice in the submenu closes both levels, yet the closed callback runs once for the whole
  // run.
  EXPECT_TRUE(sub->IsClosed());
  EXPECT_TRUE(menu->IsClosed());
  EXPECT_EQ(1, closed_);

  // Escape in a submenu closes that level only.
  Run();
  // In a fresh menu without a selection, Up goes to the last row, the one with the submenu.
  Key(runner_->GetMenuWidgets()[0], ui::VKEY_UP);
  Key(runner_->GetMenuWidgets()[0], ui::VKEY_RIGHT);
  ASSERT_EQ(2u, runner_->GetMenuWidgets().size());
  Key(runner_->GetMenuWidgets()[1], ui::VKEY_ESCAPE);
  EXPECT_EQ(1u, runner_->GetMenuWidgets().size());
  // Still 1 from the first run: closing a level is not the end of a run.
  EXPECT_EQ(1, closed_);
}

// The hook resets `runner_` while OnMenuItemChosen is still on the stack, so the runner must not
// touch its members after the command returns.
TEST_F(MenuRunnerTest, ACommandMayDestroyTheRunner) {
  // The callback lives in `commands_`, not in the runner, so it is not destroyed while it runs.
  commands_.on_execute = base::BindRepeating(
      [](std::unique_ptr<MenuRunner>* runner, int) { runner->reset(); }, &runner_);
  Run();
  Click(runner_->GetMenuWidgets()[0], 0);
  EXPECT_EQ(std::vector<int>{1}, commands_.executed);
  EXPECT_EQ(nullptr, runner_);
  // With the runner gone, its weak pointer is null and the closed callbacks are skipped.
  EXPECT_EQ(0, closed_);
  // The closed menu stays with the window until it drops closed children.
  window_.reset();
}

TEST_F(MenuRunnerTest, TheChoiceCallbackTellsAChosenCommandFromADismissal) {
  std::vector<std::optional<int>> ends;
  // Endings are collected in a vector, so a callback that ran twice would show up as well as a
  // wrong id.
  runner_->set_closed_with_choice_callback(base::BindRepeating(
      [](std::vector<std::optional<int>>* ends, std::optional<int> id) { ends->push_back(id); },
      &ends));
  struct Case {
    const char* name;
    void (*end)(MenuRunnerTest* test);
    std::optional<int> expected;
  };
  // The expected value is the command id for the two choices and none for the dismissals.
  const Case cases[] = {
      {"a row", [](MenuRunnerTest* t) { t->Click(t->runner_->GetMenuWidgets()[0], 3); }, 4},
      {"a submenu's row",
       [](MenuRunnerTest* t) {
         MenuView* top = t->runner_->GetMenuViewAt(0);
         // Asks for the submenu directly as its row would, with no need to move the selection
         // there first.
         t->runner_->OnSubmenuRequested(top, top->GetItems()[4]);
         // Index 1 counts within the submenu, giving command 52.
         t->Click(t->runner_->GetMenuWidgets()[1], 1);
       },
       52},
      {"Escape", [](MenuRunnerTest* t) { t->Key(t->runner_->GetMenuWidgets()[0], ui::VKEY_ESCAPE); },
       std::nullopt},
      {"Cancel", [](MenuRunnerTest* t) { t->runner_->Cancel(); }, std::nullopt},
      {"a press in the window",
       [](MenuRunnerTest* t) {
         ui::MouseEvent press(ui::EventType::kMousePressed, {5, 5}, ui::EF_LEFT_MOUSE_BUTTON);
         t->window_->OnMouseEvent(&press);
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ends.clear();
    closed_ = 0;
    Run();
    c.end(this);
    // Checked before ends[0] is read; a run must report exactly one ending.
    ASSERT_EQ(1u, ends.size());
    EXPECT_EQ(c.expected, ends[0]);
    EXPECT_EQ(1, closed_);
  }
  // `executed` is not cleared between cases, so it holds the two choices in order and shows that
  // the dismissals added nothing.
  EXPECT_EQ((std::vector<int>{4, 52}), commands_.executed);
}

// With a chooser set, the row is handed over as model and index, and ActivatedAt is not called.
TEST_F(MenuRunnerTest, AChooserRunsTheChosenRowInsteadOfItsModel) {
  std::vector<std::pair<ui::MenuModel*, size_t>> chosen;
  runner_->set_item_chosen_callback(base::BindRepeating(
      [](std::vector<std::pair<ui::MenuModel*, size_t>>* chosen, ui::MenuModel* model,
         size_t index, int) { chosen->emplace_back(model, index); },
      &chosen));
  Run();
  MenuView* top = runner_->GetMenuViewAt(0);
  runner_->OnSubmenuRequested(top, top->GetItems()[4]);
  Click(runner_->GetMenuWidgets()[1], 0);
  ASSERT_EQ(1u, chosen.size());
  // The model is the submenu's own and the index counts within it, so a chooser needs both to
  // identify the row.
  EXPECT_EQ(&submenu_, chosen[0].first);
  EXPECT_EQ(0u, chosen[0].second);
  // The delegate saw nothing, yet the run ended and was reported as for an ordinary choice.
  EXPECT_TRUE(commands_.executed.empty());
  EXPECT_FALSE(runner_->IsRunning());
  EXPECT_EQ(1, closed_);
}

}  // namespace
}  // namespace views
