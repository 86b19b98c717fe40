// Ink drops, focus rings and highlight paths on real buttons in a real
// widget, stepped on mock time: the ripple follows press, release, release
// outside and a lost capture; the highlight follows hover; the shapes
// follow their generators (insets, negative insets, right-to-left); and a
// button whose callback destroys its own row leaves nothing behind that a
// later mouse move or animation frame could reach (run under ASan too).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "ui/gfx/animation/animation.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/focus_ring.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

constexpr SkColor kWhite = 0xFFFFFFFF;

ui::MouseEvent Mouse(ui::EventType type, gfx::Point point) {
  return ui::MouseEvent(type, point, ui::EF_LEFT_MOUSE_BUTTON);
}

class InkDropTest : public testing::Test {
 protected:
  InkDropTest() {
    Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 300, 200);
    widget_.Init(std::move(params));
    contents_ = widget_.SetContentsView(std::make_unique<View>());
    contents_->SetBackground(CreateSolidBackground(kWhite));
    button_ = contents_->AddChildView(
        std::make_unique<Button>(base::BindRepeating([](int* n) { ++*n; }, &clicks_)));
    button_->SetBounds(20, 20, 80, 40);
    ink_drop_ = InkDrop::Get(button_);
    ink_drop_->SetMode(InkDropHost::InkDropMode::kOn);
    ink_drop_->SetBaseColor(0xFF000000);
    widget_.Show();
  }

  void Send(ui::EventType type, gfx::Point point) {
    ui::MouseEvent event = Mouse(type, point);
    widget_.OnMouseEvent(&event);
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  Widget widget_;
  View* contents_ = nullptr;
  Button* button_ = nullptr;
  InkDropHost* ink_drop_ = nullptr;
  int clicks_ = 0;
};

TEST_F(InkDropTest, RippleFollowsThePressAndItsEnd) {
  struct Case {
    const char* name;
    // After the press: release inside, release outside, or a lost capture.
    enum End { kReleaseInside, kReleaseOutside, kCaptureLost } end;
    InkDropState state_after_end;
    int clicks;
  };
  const Case cases[] = {
      {"release inside", Case::kReleaseInside, InkDropState::kActionTriggered, 1},
      {"release outside", Case::kReleaseOutside, InkDropState::kHidden, 0},
      {"capture lost", Case::kCaptureLost, InkDropState::kHidden, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks_ = 0;
    ink_drop_->SnapToHidden();
    Send(ui::EventType::kMousePressed, {30, 30});
    EXPECT_EQ(InkDropState::kActionPending, ink_drop_->GetTargetInkDropState());
    // The ripple starts at the press (button coordinates) and grows.
    EXPECT_EQ(gfx::Point(10, 10), ink_drop_->ripple_center());
    env_.FastForwardBy(base::Milliseconds(96));
    const int radius_mid = ink_drop_->GetRippleRadius();
    const double opacity_mid = ink_drop_->GetRippleOpacity();
    EXPECT_GT(radius_mid, 0);
    EXPECT_GT(opacity_mid, 0);
    EXPECT_LT(opacity_mid, 1);
    env_.FastForwardBy(InkDropHost::kPendingDuration);
    EXPECT_DOUBLE_EQ(1, ink_drop_->GetRippleOpacity());
    // From (10, 10) the farthest corner of 80x40 is (80, 40).
    EXPECT_EQ(77, ink_drop_->GetRippleRadius());
    switch (c.end) {
      case Case::kReleaseInside:
        Send(ui::EventType::kMouseReleased, {40, 40});
        break;
      case Case::kReleaseOutside:
        Send(ui::EventType::kMouseReleased, {250, 150});
        break;
      case Case::kCaptureLost:
        widget_.SetCapture(button_);
        widget_.ReleaseCapture();
        break;
    }
    EXPECT_EQ(c.state_after_end, ink_drop_->GetTargetInkDropState());
    EXPECT_EQ(c.clicks, clicks_);
    env_.FastForwardBy(InkDropHost::kTriggeredDuration + base::Milliseconds(50));
    EXPECT_EQ(InkDropState::kHidden, ink_drop_->GetTargetInkDropState());
    EXPECT_EQ(0, ink_drop_->GetRippleOpacity());
    EXPECT_FALSE(ink_drop_->IsAnimatingForTesting());
  }
}

TEST_F(InkDropTest, ModesAndReducedMotion) {
  // Off: a press leaves no ripple, and turning it off hides a ripple.
  ink_drop_->SetMode(InkDropHost::InkDropMode::kOff);
  Send(ui::EventType::kMousePressed, {30, 30});
  EXPECT_EQ(InkDropState::kHidden, ink_drop_->GetTargetInkDropState());
  Send(ui::EventType::kMouseReleased, {30, 30});
  EXPECT_EQ(1, clicks_);

  // No animation: every change lands at once.
  ink_drop_->SetMode(InkDropHost::InkDropMode::kOnNoAnimate);
  Send(ui::EventType::kMousePressed, {30, 30});
  EXPECT_DOUBLE_EQ(1, ink_drop_->GetRippleOpacity());
  EXPECT_FALSE(ink_drop_->IsAnimatingForTesting());
  Send(ui::EventType::kMouseReleased, {30, 30});
  EXPECT_EQ(InkDropState::kHidden, ink_drop_->GetTargetInkDropState());

  // Reduced motion does the same with animations on.
  ink_drop_->SetMode(InkDropHost::InkDropMode::kOn);
  gfx::Animation::ScopedReducedMotion reduced(true);
  ink_drop_->AnimateToState(InkDropState::kActivated, nullptr);
  EXPECT_DOUBLE_EQ(1, ink_drop_->GetRippleOpacity());
  EXPECT_EQ(gfx::Point(40, 20), ink_drop_->ripple_center());
  ink_drop_->AnimateToState(InkDropState::kDeactivated, nullptr);
  EXPECT_EQ(InkDropState::kHidden, ink_drop_->GetTargetInkDropState());
  EXPECT_EQ(0, ink_drop_->GetRippleOpacity());
}

TEST_F(InkDropTest, HighlightFollowsHoverAndMakesWayForThePress) {
  Send(ui::EventType::kMouseMoved, {30, 30});
  EXPECT_TRUE(ink_drop_->IsHighlightFadingInOrVisible());
  env_.FastForwardBy(InkDropHost::kHighlightDuration / 2);
  EXPECT_GT(ink_drop_->GetHighlightValue(), 0.2);
  EXPECT_LT(ink_drop_->GetHighlightValue(), 0.8);
  env_.FastForwardBy(InkDropHost::kHighlightDuration);
  EXPECT_DOUBLE_EQ(1, ink_drop_->GetHighlightValue());

  Send(ui::EventType::kMousePressed, {30, 30});
  EXPECT_FALSE(ink_drop_->IsHighlightFadingInOrVisible());
  Send(ui::EventType::kMouseReleased, {30, 30});
  env_.FastForwardBy(base::Seconds(1));
  // Still over the button: the highlight is back once the ripple went.
  EXPECT_TRUE(ink_drop_->IsHighlightFadingInOrVisible());

  Send(ui::EventType::kMouseMoved, {250, 150});
  env_.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(ink_drop_->IsHighlightFadingInOrVisible());
  EXPECT_EQ(0, ink_drop_->GetHighlightValue());

  // Focus shows it only where the owner asked for it.
  button_->RequestFocus();
  env_.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(ink_drop_->IsHighlightFadingInOrVisible());
  ink_drop_->SetShowHighlightOnFocus(true);
  EXPECT_TRUE(ink_drop_->IsHighlightFadingInOrVisible());
}

TEST_F(InkDropTest, PaintsInsideThePathBeneathTheContent) {
  InstallPillHighlightPathGenerator(button_);
  ink_drop_->SetMode(InkDropHost::InkDropMode::kOnNoAnimate);
  ink_drop_->SnapToActivated();
  std::unique_ptr<gfx::Canvas> canvas = widget_.Paint();
  // Inside the pill: black at 17.5%; the pill's corner stays white.
  const SkColor inside = canvas->GetPixel(60, 40);
  EXPECT_NEAR(255 * (1 - InkDropHost::kDefaultVisibleOpacity), SkColorGetR(inside), 2);
  EXPECT_EQ(kWhite, canvas->GetPixel(21, 21));
  EXPECT_EQ(kWhite, canvas->GetPixel(110, 40));

  // The focus ring goes on top, along the same pill.
  FocusRing* ring = FocusRing::Install(button_);
  ring->SetColorId(ui::kColorAccent);
  button_->RequestFocus();
  canvas = widget_.Paint();
  EXPECT_EQ(ring->GetRingColor(), canvas->GetPixel(60, 20));
  EXPECT_NE(ring->GetRingColor(), canvas->GetPixel(60, 30));
  // The directory is there only once some test made it.
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  ASSERT_TRUE(canvas->WriteToPng(dir.Append("toolkit_ink_drop_focus_ring.png")));
  button_->GetFocusManager()->ClearFocus();
  canvas = widget_.Paint();
  EXPECT_NE(ring->GetRingColor(), canvas->GetPixel(60, 20));
}

// The callback removes the button's row and destroys it while the ripple
// runs; the mouse then moves over where it was and time goes on.
TEST_F(InkDropTest, ButtonThatDestroysItsOwnRowLeavesNothingBehind) {
  View* row = contents_->AddChildView(std::make_unique<View>());
  row->SetBounds(0, 100, 300, 50);
  Button* remove = row->AddChildView(std::make_unique<Button>());
  remove->SetBounds(10, 5, 60, 40);
  InkDrop::Get(remove)->SetMode(InkDropHost::InkDropMode::kOn);
  FocusRing::Install(remove);
  remove->SetCallback(base::BindRepeating(
      [](View* contents, View* row) { std::unique_ptr<View> gone = contents->RemoveChildViewT(row); },
      contents_, row));
  Send(ui::EventType::kMouseMoved, {20, 110});
  Send(ui::EventType::kMousePressed, {20, 110});
  remove->RequestFocus();
  env_.FastForwardBy(base::Milliseconds(50));
  Send(ui::EventType::kMouseReleased, {20, 110});
  EXPECT_EQ(nullptr, widget_.GetHoveredViewForTesting());
  EXPECT_EQ(nullptr, widget_.GetFocusManager()->GetFocusedView());
  Send(ui::EventType::kMouseMoved, {25, 115});
  Send(ui::EventType::kMouseMoved, {40, 30});
  env_.FastForwardBy(base::Seconds(2));
  widget_.Paint();
  EXPECT_EQ(1u, contents_->children().size());
}

// A row taken out (kept alive) while its button's ripple and highlight
// run: both end at once and its animations stop.
TEST_F(InkDropTest, ButtonLeavingItsWidgetHidesItsInkDropAtOnce) {
  Send(ui::EventType::kMouseMoved, {30, 30});
  Send(ui::EventType::kMousePressed, {30, 30});
  env_.FastForwardBy(base::Milliseconds(50));
  std::unique_ptr<View> taken = contents_->RemoveChildViewT(button_);
  EXPECT_EQ(InkDropState::kHidden, ink_drop_->GetTargetInkDropState());
  EXPECT_EQ(0, ink_drop_->GetRippleOpacity());
  EXPECT_EQ(0, ink_drop_->GetHighlightValue());
  EXPECT_FALSE(ink_drop_->IsAnimatingForTesting());
  Send(ui::EventType::kMouseReleased, {30, 30});
  EXPECT_EQ(0, clicks_);
  taken.reset();
  env_.FastForwardBy(base::Seconds(1));
}

TEST(HighlightPathTest, GeneratorsShapeTheViewsBounds) {
  struct Case {
    const char* name;
    std::function<void(View*)> install;
    bool rtl;
    HighlightPath expected;
  };
  const Case cases[] = {
      {"none", [](View*) {}, false, {{0, 0, 80, 40}, 0}},
      {"rect", [](View* v) { InstallRectHighlightPathGenerator(v); }, false, {{0, 0, 80, 40}, 0}},
      {"circle", [](View* v) { InstallCircleHighlightPathGenerator(v); }, false, {{20, 0, 40, 40}, 20}},
      {"circle inset", [](View* v) { InstallCircleHighlightPathGenerator(v, gfx::Insets(4)); }, false,
       {{24, 4, 32, 32}, 16}},
      {"pill", [](View* v) { InstallPillHighlightPathGenerator(v); }, false, {{0, 0, 80, 40}, 20}},
      {"round rect", [](View* v) { InstallRoundRectHighlightPathGenerator(v, gfx::Insets::VH(2, 6), 8); },
       false, {{6, 2, 68, 36}, 8}},
      {"radius past half the height",
       [](View* v) { InstallRoundRectHighlightPathGenerator(v, {}, 100); }, false, {{0, 0, 80, 40}, 20}},
      {"negative insets grow it",
       [](View* v) { InstallRoundRectHighlightPathGenerator(v, gfx::Insets(-3), 4); }, false,
       {{-3, -3, 86, 46}, 4}},
      {"insets past the size leave nothing",
       [](View* v) { InstallRoundRectHighlightPathGenerator(v, gfx::Insets(50), 4); },
       false, {{50, 50, 0, 0}, 0}},
      {"leading inset, right to left",
       [](View* v) { InstallRoundRectHighlightPathGenerator(v, gfx::Insets::TLBR(0, 10, 0, 0), 0); },
       true, {{0, 0, 70, 40}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Widget widget;
    Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 200, 100);
    params.rtl = c.rtl;
    widget.Init(std::move(params));
    View* contents = widget.SetContentsView(std::make_unique<View>());
    View* view = contents->AddChildView(std::make_unique<View>());
    view->SetBounds(10, 10, 80, 40);
    c.install(view);
    EXPECT_EQ(c.expected, HighlightPathGenerator::GetHighlightPath(view));
  }
}

TEST(FocusRingTest, StaysOnTopTakesNoEventsAndLayoutsLeaveIt) {
  base::test::TaskEnvironment env;
  Widget widget;
  Widget::InitParams params;
  params.bounds = gfx::Rect(0, 0, 200, 100);
  widget.Init(std::move(params));
  View* contents = widget.SetContentsView(std::make_unique<View>());
  View* host = contents->AddChildView(std::make_unique<View>());
  host->SetBounds(10, 10, 120, 40);
  host->SetLayoutManager(std::make_unique<BoxLayout>(BoxLayout::Orientation::kHorizontal));
  FocusRing* ring = FocusRing::Install(host);
  EXPECT_EQ(ring, FocusRing::Install(host));
  int clicks = 0;
  auto* first = host->AddChildView(
      std::make_unique<Button>(base::BindRepeating([](int* n) { ++*n; }, &clicks)));
  first->SetPreferredSize(gfx::Size(50, 40));
  host->AddChildView(std::make_unique<View>())->SetPreferredSize(gfx::Size(30, 40));
  // Children added after the ring: it moves back to the top.
  EXPECT_EQ(ring, host->children().back());
  widget.LayoutRootViewIfNecessary();
  EXPECT_EQ(gfx::Rect(0, 0, 50, 40), first->bounds());
  EXPECT_EQ(gfx::Rect(50, 0, 30, 40), host->children()[1]->bounds());
  EXPECT_EQ(gfx::Rect(0, 0, 120, 40), ring->bounds());
  host->SetSize({140, 44});
  EXPECT_EQ(gfx::Rect(0, 0, 140, 44), ring->bounds());

  // A click over the ring reaches the button beneath it.
  ui::MouseEvent press = Mouse(ui::EventType::kMousePressed, {20, 20});
  widget.OnMouseEvent(&press);
  ui::MouseEvent release = Mouse(ui::EventType::kMouseReleased, {20, 20});
  widget.OnMouseEvent(&release);
  EXPECT_EQ(1, clicks);

  // Shown with the host's focus, or as its predicate says.
  host->SetFocusBehavior(true);
  EXPECT_FALSE(ring->ShouldPaint());
  host->RequestFocus();
  EXPECT_TRUE(ring->ShouldPaint());
  ring->SetHasFocusPredicate(base::BindRepeating([](const View*) { return false; }));
  EXPECT_FALSE(ring->ShouldPaint());

  FocusRing::Remove(host);
  EXPECT_EQ(nullptr, FocusRing::Get(host));
  EXPECT_EQ(2u, host->children().size());
  // A host destroyed with its ring.
  FocusRing::Install(host);
  contents->RemoveChildViewT(host);
  widget.Paint();
}

}  // namespace
}  // namespace views
