// The view tree's bookkeeping: a view leaving its widget clears every
// holder of a pointer into it, observers and properties report changes,
// flex layouts share room by their specifications, right-to-left layouts
// mirror, animations step on mock time, bubbles let go of anchors that go.
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/scoped_observation.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "ui/base/interaction/element_identifier.h"
#include "ui/display/screen.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/animation/animation.h"
#include "ui/native_theme/native_theme.h"
#include "ui/views/animation/bounds_animator.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/button/button_controller.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"
#include "ui/views/window/dialog_delegate.h"

namespace views {
namespace {

// The activation test sets this value on a button as kElementIdentifierKey and gives the same
// value to the element tracker; sharing it is what ties the callback to that button.
DEFINE_ELEMENT_IDENTIFIER_VALUE(kTestButtonElementId);

// A fixed-size view that counts what it was told.
class Probe : public View {
  // Together with BEGIN_METADATA below, this gives Probe a class identity apart from View's, which
  // the class lookups in the reorder test depend on to tell the two apart.
  METADATA_HEADER(Probe, View)

 public:
  // The size is a preference, not bounds. Tests that hit-test or measure a Probe set its bounds
  // themselves, while the display test passes 200x100 to make a bubble large.
  explicit Probe(gfx::Size size = {40, 20}) { SetPreferredSize(size); }
  int added = 0;
  int removed = 0;
  int themed = 0;
  int wheels = 0;
  // Returned by OnMouseWheel. While it is false the event goes on to the parent view, which is how
  // one test makes a wheel climb from an inner Probe to an outer one.
  bool take_wheel = false;

 protected:
  void AddedToWidget() override { ++added; }
  void RemovedFromWidget() override { ++removed; }
  void OnThemeChanged() override { ++themed; }
  // Counts before answering, so a Probe that declines the event still shows that it was asked.
  bool OnMouseWheel(const ui::MouseWheelEvent& event) override {
    ++wheels;
    return take_wheel;
  }
};
BEGIN_METADATA(Probe, "ui/views/view_tree_unittest")

class ViewTreeTest : public testing::Test {
 protected:
  // The origin (100, 50) and the width 400 feed the numbers worked out in later tests: a point in
  // the root view plus (100, 50) is its place on screen, and right-to-left mirroring is taken from
  // the 400.
  ViewTreeTest() {
    Widget::InitParams params;
    params.bounds = gfx::Rect(100, 50, 400, 300);
    widget_.Init(std::move(params));
    contents_ = widget_.SetContentsView(std::make_unique<View>());
  }

  // Sends a press and then a release at the same point, in the widget's own coordinates rather
  // than the screen's. A plain button runs its callback during the second call, so views may be
  // gone by the time this returns.
  void Click(const gfx::Point& point) {
    ui::MouseEvent press(ui::EventType::kMousePressed, point, ui::EF_LEFT_MOUSE_BUTTON);
    widget_.OnMouseEvent(&press);
    ui::MouseEvent release(ui::EventType::kMouseReleased, point, ui::EF_LEFT_MOUSE_BUTTON);
    widget_.OnMouseEvent(&release);
  }
  void Move(const gfx::Point& point) {
    ui::MouseEvent move(ui::EventType::kMouseMoved, point, 0);
    widget_.OnMouseEvent(&move);
  }

  // Declared ahead of widget_, so it is built first and destroyed last, and the widget lives its
  // whole life with a task environment in place. With mock time, animations advance when a test
  // calls FastForwardBy, not with the real clock.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  Widget widget_;
  // Not owning: the view was moved into the widget, and this pointer is good for as long as the
  // widget keeps it as its contents.
  View* contents_ = nullptr;
};

// Under ASan this is the use-after-free it guards against: the widget kept
// the pressed row's button as its hovered view, and the next move asked the
// freed button whether it was still in the tree.
TEST_F(ViewTreeTest, AButtonThatRemovesItsOwnRowLeavesNothingPointingAtIt) {
  // The switch is static, so it is not tied to this widget's life; the last line of the test sets
  // it back to false.
  DialogDelegateView::SetInputProtectionDisabledForTesting(true);
  contents_->SetLayoutManager(std::make_unique<BoxLayout>(BoxLayout::Orientation::kVertical));
  std::vector<View*> rows;
  for (int i = 0; i < 3; ++i) {
    auto row = std::make_unique<View>();
    // Stacked from the top, row i covers y from 30*i up to 30*i + 30. Row 1 is therefore 30 to 60,
    // and the point (10, 45) used below is in its middle.
    row->SetPreferredSize(gfx::Size(400, 30));
    // Stretches the button over the whole row, so a point anywhere in the row hits the button and
    // not the row behind it.
    row->SetLayoutManager(std::make_unique<FillLayout>());
    View* raw = contents_->AddChildView(std::move(row));
    // RemoveChildViewT hands back the owner of the row, and the lambda drops it at once. The row
    // and its button are thus destroyed while that button's own callback is still on the stack,
    // the situation the rest of the test depends on.
    raw->AddChildView(std::make_unique<LabelButton>(
        base::BindRepeating(
            [](View* contents, View* row) { contents->RemoveChildViewT(row); }, contents_, raw),
        u"Remove"));
    // Makes the button focusable, so that RequestFocus below can put it in the focus manager.
    raw->children()[0]->SetFocusBehavior(true);
    rows.push_back(raw);
  }
  widget_.LayoutRootViewIfNecessary();
  const gfx::Point on_second{10, 45};
  Move(on_second);
  // By now the widget holds the button as hovered and the focus manager holds it as focused; the
  // press inside Click adds the third holder. All three have to be filled for the null checks
  // afterwards to mean anything.
  rows[1]->children()[0]->RequestFocus();
  ASSERT_EQ(rows[1]->children()[0], widget_.GetHoveredViewForTesting());

  Click(on_second);  // The button's callback destroys its own row.
  // From here rows[1] dangles and must not be used. The three checks that follow cover the holders
  // one by one, since clearing one says nothing about the others.
  ASSERT_EQ(2u, contents_->children().size());
  EXPECT_EQ(nullptr, widget_.GetHoveredViewForTesting());
  EXPECT_EQ(nullptr, widget_.GetPressedViewForTesting());
  EXPECT_EQ(nullptr, widget_.GetFocusManager()->GetFocusedView());

  // The pointer moves on, over where the row was and off the window.
  widget_.LayoutRootViewIfNecessary();
  Move(on_second);
  Move({10, 290});
  ui::MouseEvent exit(ui::EventType::kMouseExited, {-1, -1}, 0);
  widget_.OnMouseEvent(&exit);
  // A tap that removes a row stops at the button too.
  ui::GestureEvent tap(ui::EventType::kGestureTap, {10, 15}, 0);
  // y 15 is inside the first row, which has not moved, so its button takes the tap and removes
  // that row. Two rows become one.
  widget_.OnGestureEvent(&tap);
  EXPECT_EQ(1u, contents_->children().size());
  DialogDelegateView::SetInputProtectionDisabledForTesting(false);
}

TEST_F(ViewTreeTest, ReparentingKeepsTheSubtreeAndTellsItOnceEachWay) {
  // The probe sits one level below the view that is moved, so its counters show that the notices
  // reach descendants and not just the view being added or removed.
  auto* holder = contents_->AddChildView(std::make_unique<View>());
  auto* probe = holder->AddChildView(std::make_unique<Probe>());
  EXPECT_EQ(1, probe->added);
  EXPECT_EQ(1, probe->themed);
  probe->SetFocusBehavior(true);
  probe->RequestFocus();
  ASSERT_TRUE(probe->HasFocus());

  // Ownership of the subtree passes to the test, so the probe stays alive and its counters can
  // still be read through the raw pointer. Dropping the result here would destroy both views.
  std::unique_ptr<View> taken = contents_->RemoveChildViewT(holder);
  EXPECT_EQ(1, probe->removed);
  EXPECT_FALSE(probe->GetWidget());
  EXPECT_EQ(nullptr, widget_.GetFocusManager()->GetFocusedView());
  ASSERT_EQ(probe, taken->children()[0]);

  View* other = contents_->AddChildView(std::make_unique<View>());
  // The probe returns as part of holder's subtree, under a different parent. It counts one more
  // arrival and one more theme change, since the theme could have changed while it was detached.
  other->AddChildView(std::move(taken));
  EXPECT_EQ(2, probe->added);
  EXPECT_EQ(2, probe->themed);
  EXPECT_EQ(&widget_, probe->GetWidget());
  // A child the parent does not own only leaves.
  auto client_owned = std::make_unique<Probe>();
  client_owned->set_owned_by_client();
  // Passes a plain pointer, so no ownership moves; client_owned deletes the view when the test
  // ends. Without set_owned_by_client above, the parent would count the view as its own.
  other->AddChildView(client_owned.get());
  // This deletes holder and probe, which other owns, but merely detaches client_owned. The probe
  // pointer must not be read after this line.
  other->RemoveAllChildViews();
  EXPECT_EQ(1, client_owned->removed);
  EXPECT_FALSE(client_owned->parent());
}

TEST_F(ViewTreeTest, ReorderAndClassLookupsFollowTheTree) {
  auto* a = contents_->AddChildView(std::make_unique<Probe>());
  auto* b = contents_->AddChildView(std::make_unique<View>());
  auto* c = b->AddChildView(std::make_unique<Probe>());
  c->SetID(7);
  // Index 5 is past the end of a list of two; it is treated as the last place, so {a, b} becomes
  // {b, a} instead of failing.
  contents_->ReorderChildView(a, 5);
  EXPECT_EQ(std::vector<View*>({b, a}), contents_->children());
  EXPECT_EQ(1u, contents_->GetIndexOf(a));
  // The search goes down into each child before moving to the next one. With b now first, c, found
  // inside b, comes ahead of a.
  EXPECT_EQ(std::vector<Probe*>({c, a}), contents_->GetViewsOfClass<Probe>());
  // The search starts at the view itself, so c is its own nearest Probe. b is a plain View with no
  // Probe above it and gets null.
  EXPECT_EQ(c, c->GetAncestorOfClass<Probe>());
  EXPECT_EQ(nullptr, b->GetAncestorOfClass<Probe>());
  // A derived class counts as its base, but not the other way round: c is a View, b is no Probe.
  EXPECT_TRUE(c->IsViewClass<View>());
  EXPECT_FALSE(b->IsViewClass<Probe>());
  EXPECT_EQ(c, contents_->GetViewByID(7));
}

// Turns each callback into a word in one list, so a single comparison checks which notices came,
// how many there were and in what order.
class RecordingObserver : public ViewObserver {
 public:
  std::vector<std::string> seen;
  void OnChildViewAdded(View*, View*) override { seen.push_back("added"); }
  void OnChildViewRemoved(View*, View*) override { seen.push_back("removed"); }
  void OnViewBoundsChanged(View*) override { seen.push_back("bounds"); }
  // start is the view whose visibility was set. If it differs from the observed view, the change
  // came down from an ancestor.
  void OnViewVisibilityChanged(View* v, View* start) override {
    seen.push_back(v == start ? "visibility" : "ancestor-visibility");
  }
  // Keys are told apart by address. The margins key has its own word; other keys are recorded as
  // "property".
  void OnViewPropertyChanged(View*, const void* key) override {
    seen.push_back(key == kMarginsKey ? "margins" : "property");
  }
  void OnViewIsDeleting(View*) override { seen.push_back("deleting"); }
};

TEST_F(ViewTreeTest, ObserversHearEachChangeAndScopedObservationsLetGo) {
  RecordingObserver observer;
  auto* parent = contents_->AddChildView(std::make_unique<View>());
  auto* view = parent->AddChildView(std::make_unique<View>());
  {
    // Removes the observer from the view when this block ends, which the HasObserver check after
    // the block confirms.
    base::ScopedObservation<View, ViewObserver> observation(&observer);
    observation.Observe(view);
    view->AddChildView(std::make_unique<View>());
    view->RemoveAllChildViews();
    view->SetBounds(1, 2, 3, 4);
    view->SetBounds(1, 2, 3, 4);  // unchanged: no notice
    view->SetProperty(kMarginsKey, gfx::Insets(2));
    view->SetProperty(kMarginsKey, gfx::Insets(2));  // unchanged: no notice
    view->SetProperty(kHitTestComponentKey, 5);
    view->SetVisible(false);
    view->SetVisible(true);
    // The observer is registered on view, not on parent, yet hears of this change because it
    // affects whether view is shown.
    parent->SetVisible(false);
    // Ten calls were made and eight words are expected: the two repeated values add nothing, and
    // the parent's change comes last, as an ancestor's.
    EXPECT_EQ(std::vector<std::string>({"added", "removed", "bounds", "margins", "property",
                                        "visibility", "visibility", "ancestor-visibility"}),
              observer.seen);
    EXPECT_EQ(5, *view->GetProperty(kHitTestComponentKey));
    // Emptied so that the check after the block would show even one late notice.
    observer.seen.clear();
  }
  EXPECT_FALSE(view->HasObserver(&observer));
  view->SetBounds(0, 0, 9, 9);
  EXPECT_TRUE(observer.seen.empty());

  base::ScopedObservation<View, ViewObserver> observation(&observer);
  observation.Observe(view);
  // Ends the registration and lets go of the view before it is deleted below, so that the
  // observation's destructor has no view left to reach for. The plain AddObserver that follows is
  // then the one registration that hears the deletion.
  observation.Reset();
  view->AddObserver(&observer);
  parent->RemoveAllChildViews();
  EXPECT_EQ(std::vector<std::string>({"deleting"}), observer.seen);
}

TEST_F(ViewTreeTest, InvalidationBubblesUpAndTheFlushLaysOutOnlyWhatIsMarked) {
  // Counts its runs and does nothing else. The counter is a pointer to a local of the test because
  // the layout manager itself is handed over to the view that uses it.
  class CountingLayout : public LayoutManager {
   public:
    int* count;
    explicit CountingLayout(int* c) : count(c) {}
    void Layout(View* host) override { ++*count; }
    gfx::Size GetPreferredSize(const View*) const override { return {}; }
  };
  int outer = 0;
  int inner = 0;
  auto* a = contents_->AddChildView(std::make_unique<View>());
  a->SetLayoutManager(std::make_unique<CountingLayout>(&outer));
  auto* b = a->AddChildView(std::make_unique<View>());
  b->SetLayoutManager(std::make_unique<CountingLayout>(&inner));
  widget_.LayoutRootViewIfNecessary();
  // Baselines are stored because the number of layouts run while the tree was being built is not
  // what is under test; only the differences from here on matter.
  const int outer_before = outer;
  const int inner_before = inner;
  widget_.LayoutRootViewIfNecessary();  // nothing marked
  EXPECT_EQ(outer_before, outer);
  // The mark climbs from b through a to contents_. The flush then follows the marked views down
  // again, running both counting layouts exactly once more and clearing b's mark.
  b->InvalidateLayout();
  EXPECT_TRUE(contents_->needs_layout());
  widget_.LayoutRootViewIfNecessary();
  EXPECT_EQ(outer_before + 1, outer);
  EXPECT_EQ(inner_before + 1, inner);
  EXPECT_FALSE(b->needs_layout());

  // A view whose own Layout does not call the base's is still unmarked, so
  // a later change below it reaches the widget's flush.
  class OwnLayout : public View {
   public:
    int runs = 0;
    // Gives the child the same rectangle on each run. In the second flush leaf's bounds therefore
    // do not change, yet its mark must still be cleared.
    void Layout() override {
      ++runs;
      for (View* child : children()) {
        child->SetBounds(0, 0, 10, 10);
      }
    }
  };
  auto* own = contents_->AddChildView(std::make_unique<OwnLayout>());
  auto* leaf = own->AddChildView(std::make_unique<View>());
  widget_.LayoutRootViewIfNecessary();
  const int runs = own->runs;
  EXPECT_FALSE(own->needs_layout());
  // If own had stayed marked after the first flush, a climb that stops at a view already marked
  // would end there and the widget would not learn of the change.
  leaf->InvalidateLayout();
  EXPECT_TRUE(contents_->needs_layout());
  widget_.LayoutRootViewIfNecessary();
  EXPECT_EQ(runs + 1, own->runs);
  EXPECT_FALSE(leaf->needs_layout());
}

struct FlexCase {
  const char* name;
  int host_width;
  std::vector<FlexSpecification> specs;  // one child each, preferred width 100
  std::vector<int> widths;
};

TEST(FlexLayoutTest, ChildrenShareRoomByTheirSpecifications) {
  // The default specification holds a child at its preferred width whether there is too little
  // room or too much, as the cases that use it show.
  const FlexSpecification fixed;
  // The first rule says how far a child may shrink, the second how far it may grow. This one gives
  // way down to 0 but does not exceed its preferred 100; the next does the reverse.
  const FlexSpecification to_zero(MinimumFlexSizeRule::kScaleToZero, MaximumFlexSizeRule::kPreferred);
  const FlexSpecification grows(MinimumFlexSizeRule::kPreferred, MaximumFlexSizeRule::kUnbounded);
  const FlexSpecification both(MinimumFlexSizeRule::kScaleToZero, MaximumFlexSizeRule::kUnbounded);
  // The number after the name is the host's width, and two children want 200 between them. At 600,
  // 400 is left over: weights 1 and 3 take 100 and 300 on top of 100 each, giving 200 and 400. At
  // 150, 50 is missing, and order 2 gives it up before order 1 is touched. At 300 with orders 2
  // and 1, the spare 100 goes entirely to the second child. Two fixed children at 150 simply
  // overflow.
  const std::vector<FlexCase> cases = {
      {"all fixed, too narrow", 150, {fixed, fixed}, {100, 100}},
      {"one shrinks to make room", 150, {fixed, to_zero}, {100, 50}},
      {"shrinks no further than zero", 60, {fixed, to_zero}, {100, 0}},
      {"preferred-only never grows", 500, {to_zero, to_zero}, {100, 100}},
      {"unbounded takes what is left", 500, {fixed, grows}, {100, 400}},
      {"weights split the rest 1:3", 600, {grows, grows.WithWeight(3)}, {200, 400}},
      {"higher order shrinks first", 150, {both.WithOrder(1), both.WithOrder(2)}, {100, 50}},
      {"lower order grows first", 300, {grows.WithOrder(2), grows.WithOrder(1)}, {100, 200}},
      {"zero weight keeps preferred", 300, {grows.WithWeight(0), grows}, {100, 200}},
  };
  for (const FlexCase& c : cases) {
    SCOPED_TRACE(c.name);
    View host;
    host.SetLayoutManager(std::make_unique<FlexLayout>());
    std::vector<View*> children;
    for (const FlexSpecification& spec : c.specs) {
      auto* child = host.AddChildView(std::make_unique<View>());
      child->SetPreferredSize(gfx::Size(100, 10));
      // The specification is stored on the child as a property, where the host's FlexLayout reads
      // it; the layout itself has no per-child settings here.
      child->SetProperty(kFlexBehaviorKey, spec);
      children.push_back(child);
    }
    host.SetBounds(0, 0, c.host_width, 10);
    // The host belongs to no widget, so there is no flush to wait for and the layout is run by
    // hand.
    host.Layout();
    std::vector<int> widths;
    for (View* child : children) {
      widths.push_back(child->width());
    }
    EXPECT_EQ(c.widths, widths);
  }
}

TEST(FlexLayoutTest, MarginsAndMinimumsAreHonoured) {
  View host;
  auto* layout = host.SetLayoutManager(std::make_unique<FlexLayout>());
  layout->SetInteriorMargin(gfx::Insets::VH(0, 5)).SetBetweenChildSpacing(4);
  auto* a = host.AddChildView(std::make_unique<View>());
  a->SetPreferredSize(gfx::Size(50, 10));
  // Order is top, left, bottom, right: 3 on the left and 7 on the right, kept apart so that
  // swapping the sides would show in the positions below.
  a->SetProperty(kMarginsKey, gfx::Insets::TLBR(0, 3, 0, 7));
  auto* b = host.AddChildView(std::make_unique<View>());
  b->SetPreferredSize(gfx::Size(50, 10));
  b->SetProperty(kFlexBehaviorKey, FlexSpecification(MinimumFlexSizeRule::kScaleToZero,
                                                     MaximumFlexSizeRule::kUnbounded));
  // 5 + 3 + 50 + 7 + 4 + 50 + 5.
  EXPECT_EQ(124, host.GetPreferredSize().width());
  // Just b can shrink, from 50 to 0, so the minimum is 124 - 50 = 74. The margins and the spacing
  // of 4 stay, even beside a child of no width.
  EXPECT_EQ(74, host.GetMinimumSize().width());
  host.SetBounds(0, 0, 200, 10);
  // a starts at 5 + 3 = 8. b starts at 8 + 50 + 7 + 4 = 69 and stretches to the right inner
  // margin: 200 - 5 - 69 = 126.
  EXPECT_EQ(gfx::Rect(8, 0, 50, 10), a->bounds());
  EXPECT_EQ(gfx::Rect(69, 0, 126, 10), b->bounds());
}

TEST_F(ViewTreeTest, RightToLeftMirrorsDrawingHitsAndConversions) {
  auto* left = contents_->AddChildView(std::make_unique<Probe>());
  left->SetBounds(10, 10, 50, 20);
  widget_.SetRTL(true);
  EXPECT_TRUE(left->GetMirrored());
  // Mirrored x is the parent's width less the view's right edge: 400 - (10 + 50) = 340. Contents
  // fills the root view, so the root bounds are the same, and the screen bounds add the window's
  // (100, 50).
  EXPECT_EQ(gfx::Rect(340, 10, 50, 20), left->GetMirroredBounds());
  EXPECT_EQ(gfx::Rect(340, 10, 50, 20), left->GetBoundsInRootView());
  EXPECT_EQ(gfx::Rect(440, 60, 50, 20), left->GetBoundsInScreen());
  // Hits follow what is drawn: x 345 is inside 340 to 390, while the place where the view lies
  // without mirroring now belongs to contents_.
  EXPECT_EQ(left, contents_->GetEventHandlerForPoint({345, 15}));
  EXPECT_EQ(contents_, contents_->GetEventHandlerForPoint({15, 15}));
  // Taking off the window's origin gives (345, 15), and taking off the mirrored position (340, 10)
  // leaves (5, 5).
  EXPECT_EQ((gfx::Point{5, 5}), View::ConvertPointFromScreen(left, {445, 65}));
  widget_.SetRTL(false);
  EXPECT_EQ(left, contents_->GetEventHandlerForPoint({15, 15}));
}

TEST_F(ViewTreeTest, ViewsThatTakeNoEventsAreLookedThroughAndTargetersDecide) {
  auto* below = contents_->AddChildView(std::make_unique<Probe>());
  below->SetBounds(0, 0, 100, 100);
  // Covers below exactly. The child added later is on top and is found first.
  auto* above = contents_->AddChildView(std::make_unique<Probe>());
  above->SetBounds(0, 0, 100, 100);
  EXPECT_EQ(above, contents_->GetEventHandlerForPoint({50, 50}));
  // above stays visible and in place but is passed over in hit-testing, so the search goes on to
  // the sibling under it.
  above->SetCanProcessEventsWithinSubtree(false);
  EXPECT_EQ(below, contents_->GetEventHandlerForPoint({50, 50}));

  class LeftHalf : public ViewTargeterDelegate {
   public:
    // With a target 100 wide the limit is x 50: 20 is a hit, 70 is not. The refused point falls
    // through to contents_.
    bool DoesIntersectRect(const View* target, const gfx::Rect& rect) const override {
      return rect.x() < target->width() / 2;
    }
  } left_half;
  below->SetEventTargeterDelegate(&left_half);
  EXPECT_EQ(below, contents_->GetEventHandlerForPoint({20, 50}));
  EXPECT_EQ(contents_, contents_->GetEventHandlerForPoint({70, 50}));
  // left_half is a local and dies before the fixture's widget, so the view must drop its pointer
  // to it first.
  below->SetEventTargeterDelegate(nullptr);
}

TEST_F(ViewTreeTest, WheelEventsClimbUntilAViewTakesThemAndCaptureRoutesTheMouse) {
  auto* outer = contents_->AddChildView(std::make_unique<Probe>());
  outer->SetBounds(0, 0, 200, 200);
  outer->take_wheel = true;
  auto* inner = outer->AddChildView(std::make_unique<Probe>());
  inner->SetBounds(10, 10, 50, 50);
  // The point lies in both probes. inner, the deeper one, is asked first and declines; outer is
  // asked next, takes the event and so marks it handled.
  ui::MouseWheelEvent wheel({0, -120}, {20, 20}, 0);
  widget_.OnMouseWheelEvent(&wheel);
  EXPECT_TRUE(wheel.handled());
  EXPECT_EQ(1, inner->wheels);
  EXPECT_EQ(1, outer->wheels);

  class Capturer : public View {
   public:
    std::vector<gfx::Point> pressed;
    int lost = 0;
    bool OnMousePressed(const ui::MouseEvent& e) override {
      pressed.push_back(e.location());
      return true;
    }
    void OnMouseCaptureLost() override { ++lost; }
  };
  auto* capturer = contents_->AddChildView(std::make_unique<Capturer>());
  capturer->SetBounds(300, 0, 50, 50);
  // From here mouse events go to the capturer wherever the pointer is. The press below is at (20,
  // 20), over inner, and would otherwise land there.
  widget_.SetCapture(capturer);
  ui::MouseEvent press(ui::EventType::kMousePressed, {20, 20}, ui::EF_LEFT_MOUSE_BUTTON);
  widget_.OnMouseEvent(&press);
  ASSERT_EQ(1u, capturer->pressed.size());
  // The location is given in the capturer's own coordinates, so a press outside it can be
  // negative: 20 - 300 = -280.
  EXPECT_EQ((gfx::Point{-280, 20}), capturer->pressed[0]);
  // Hiding the capturing view takes the capture away.
  capturer->SetVisible(false);
  EXPECT_EQ(nullptr, widget_.GetCaptureView());
  EXPECT_EQ(1, capturer->lost);
}

TEST_F(ViewTreeTest, AcceleratorHandlesUnregisterAndOutliveTheirFocusManager) {
  // Declared before the registration handles, so it outlives them and no registration is left
  // pointing at a dead target.
  class Target : public ui::AcceleratorTarget {
   public:
    int pressed = 0;
    // The incremented count is converted to bool, so any press reports the accelerator as handled.
    bool AcceleratorPressed(const ui::Accelerator&) override { return ++pressed; }
    bool CanHandleAccelerators() const override { return true; }
  } target;
  const ui::Accelerator accelerator(ui::VKEY_T, ui::EF_COMMAND_DOWN);
  // The returned handle owns the registration; resetting it is what unregisters the accelerator.
  auto registration = widget_.GetFocusManager()->RegisterAcceleratorScoped(
      accelerator, FocusManager::AcceleratorPriority::kNormal, &target);
  EXPECT_TRUE(widget_.GetFocusManager()->ProcessAccelerator(accelerator));
  registration.reset();
  EXPECT_FALSE(widget_.GetFocusManager()->IsAcceleratorRegistered(accelerator));

  auto other = std::make_unique<Widget>();
  other->Init(Widget::InitParams());
  auto outliving = other->GetFocusManager()->RegisterAcceleratorScoped(
      accelerator, FocusManager::AcceleratorPriority::kNormal, &target);
  // Destroys the widget and its focus manager while the handle is still held. The handle has to
  // notice this, since unregistering through a dead manager would be a use after free.
  other.reset();
  outliving.reset();  // the focus manager is gone: nothing to do
  EXPECT_EQ(1, target.pressed);
}

TEST_F(ViewTreeTest, ThemeChangesReachEveryViewChildrenFirst) {
  std::vector<std::string> order;
  class Themed : public View {
   public:
    Themed(std::vector<std::string>* order, std::string name) : order_(order), name_(name) {}
    // Records the name and leaves out the base class, so the list holds nothing but the order in
    // which the views were reached.
    void OnThemeChanged() override { order_->push_back(name_); }

   private:
    std::vector<std::string>* order_;
    std::string name_;
  };
  auto* parent = contents_->AddChildView(std::make_unique<Themed>(&order, "parent"));
  parent->AddChildView(std::make_unique<Themed>(&order, "child"));
  // Views are also told of the theme when they join a widget, so those entries are dropped before
  // the change under test.
  order.clear();
  ui::NativeTheme* theme = ui::NativeTheme::GetInstanceForNativeUi();
  const SkColor light = contents_->GetColor(ui::kColorWindowBackground);
  // Setting the flag does not tell the views; ThemeChanged on the widget does. The theme is a
  // shared instance, so the flag is set back below and the original colour checked again.
  theme->set_use_dark_colors(true);
  widget_.ThemeChanged();
  EXPECT_EQ(std::vector<std::string>({"child", "parent"}), order);
  EXPECT_NE(light, contents_->GetColor(ui::kColorWindowBackground));
  theme->set_use_dark_colors(false);
  widget_.ThemeChanged();
  EXPECT_EQ(light, contents_->GetColor(ui::kColorWindowBackground));
  // A dark-only theme stays dark.
  ui::NativeTheme::GetInstanceForDarkUi()->set_use_dark_colors(false);
  EXPECT_TRUE(ui::NativeTheme::GetInstanceForDarkUi()->ShouldUseDarkColors());
}

TEST_F(ViewTreeTest, ActivationAndPaintAsActiveFollowTheWindowAndItsLocks) {
  widget_.Show();
  EXPECT_TRUE(widget_.IsActive());
  auto bubble = std::make_unique<Widget>();
  Widget::InitParams params(Widget::InitParams::Type::kBubble);
  // This link to the parent is why the window can go on painting as active while its bubble holds
  // the activation.
  params.parent = &widget_;
  bubble->Init(std::move(params));
  Widget* raw = widget_.AddOwnedChildWidget(std::move(bubble));
  raw->Show();
  EXPECT_FALSE(widget_.IsActive());
  EXPECT_TRUE(widget_.ShouldPaintAsActive());  // its bubble is active
  // Closing the bubble does not hand the activation back to the window, so with no active child
  // left the window paints as inactive.
  raw->Close();
  EXPECT_FALSE(widget_.ShouldPaintAsActive());
  {
    // Held by scope: the window paints as active for as long as the lock lives, without being
    // activated.
    auto lock = widget_.LockPaintAsActive();
    EXPECT_TRUE(widget_.ShouldPaintAsActive());
  }
  EXPECT_FALSE(widget_.ShouldPaintAsActive());
}

TEST_F(ViewTreeTest, PressingANamedButtonTellsTheElementTracker) {
  int activations = 0;
  auto* button = contents_->AddChildView(std::make_unique<LabelButton>(
      base::BindRepeating([](int* n) { *n += 10; }, &activations), u"Named"));
  button->SetProperty(kElementIdentifierKey, kTestButtonElementId);
  button->SetBounds(0, 0, 80, 30);
  auto subscription = widget_.element_tracker()->AddElementActivatedCallback(
      kTestButtonElementId, base::BindRepeating([](int* n) { ++*n; }, &activations));
  Click({10, 10});
  EXPECT_EQ(11, activations);
  // Assigning an empty subscription ends the old one. The second click then adds the button's 10
  // alone: 11 + 10 = 21.
  subscription = {};
  Click({10, 10});
  EXPECT_EQ(21, activations);
}

// A plain button acts on a release inside it; a menu button as the pointer
// goes down, through its own callback, whatever the release does after.
TEST_F(ViewTreeTest, TheButtonsControllerDecidesWhetherThePressOrTheReleaseActs) {
  // The expected values are running totals. The button's own callback adds 1 and the menu's adds
  // 100, so 100 after a press means that the menu callback ran and the button's own did not.
  struct Case {
    const char* name;
    bool menu;
    gfx::Point release_at;
    int after_press;
    int after_release;
  } cases[] = {
      {"plain, released inside", false, {10, 10}, 0, 1},
      {"plain, released outside", false, {300, 10}, 0, 0},
      {"menu, released inside", true, {10, 10}, 100, 100},
      {"menu, released outside", true, {300, 10}, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int own = 0;
    auto* button = contents_->AddChildView(std::make_unique<LabelButton>(
        base::BindRepeating([](int* n) { ++*n; }, &own), u"Button"));
    button->SetBounds(0, 0, 80, 30);
    int menu = 0;
    if (c.menu) {
      // Replaces the controller a LabelButton starts with. The button's own callback stays
      // attached but is not what this controller calls.
      button->SetButtonController(std::make_unique<MenuButtonController>(
          button, base::BindRepeating([](int* n) { *n += 100; }, &menu),
          std::make_unique<ButtonControllerDelegate>(button)));
      EXPECT_EQ(ButtonController::NotifyAction::kOnPress,
                button->button_controller()->notify_action());
    } else {
      EXPECT_EQ(ButtonController::NotifyAction::kOnRelease,
                button->button_controller()->notify_action());
    }
    ui::MouseEvent press(ui::EventType::kMousePressed, {10, 10}, ui::EF_LEFT_MOUSE_BUTTON);
    widget_.OnMouseEvent(&press);
    EXPECT_EQ(c.after_press, own + menu);
    ui::MouseEvent release(ui::EventType::kMouseReleased, c.release_at, ui::EF_LEFT_MOUSE_BUTTON);
    widget_.OnMouseEvent(&release);
    EXPECT_EQ(c.after_release, own + menu);
    // The keyboard presses through the controller too.
    ui::KeyEvent space(ui::EventType::kKeyPressed, ui::VKEY_SPACE, 0);
    EXPECT_TRUE(button->OnKeyPressed(space));
    // The key adds one more action on top of the mouse's: a plain button released outside goes
    // from 0 to 1, a menu button from 100 to 200.
    EXPECT_EQ(c.after_release + (c.menu ? 100 : 1), own + menu);
    // The callbacks hold pointers to own and menu, which end with this iteration, so the button
    // must go first. It would also lie in the same place as the next case's button.
    contents_->RemoveAllChildViews();
  }
}

// The content of a label button sits where its alignment says.
TEST_F(ViewTreeTest, ALabelButtonsContentFollowsItsHorizontalAlignment) {
  auto* button = contents_->AddChildView(std::make_unique<LabelButton>(
      LabelButton::PressedCallback(), u"Go"));
  // Without insets the label can touch the button's edges, which lets the checks below compare
  // with exactly 0 and 200.
  button->SetBorder(CreateEmptyBorder(gfx::Insets()));
  button->SetBounds(0, 0, 200, 30);
  EXPECT_EQ(gfx::ALIGN_CENTER, button->GetHorizontalAlignment());
  struct Case {
    gfx::HorizontalAlignment alignment;
    bool at_start;
    bool at_end;
  } cases[] = {{gfx::ALIGN_LEFT, true, false},
               {gfx::ALIGN_CENTER, false, false},
               {gfx::ALIGN_RIGHT, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    button->SetHorizontalAlignment(c.alignment);
    widget_.LayoutRootViewIfNecessary();
    const gfx::Rect label = button->label()->bounds();
    // A label that was not laid out could sit at x 0 with no width and pass for left-aligned.
    EXPECT_FALSE(label.IsEmpty());
    EXPECT_EQ(c.at_start, label.x() == 0);
    EXPECT_EQ(c.at_end, label.right() == 200);
  }
}

TEST_F(ViewTreeTest, ABubbleWhoseAnchorLeavesForgetsItAndCloses) {
  auto* anchor = contents_->AddChildView(std::make_unique<Probe>());
  anchor->SetBounds(50, 20, 40, 20);
  auto delegate = std::make_unique<BubbleDialogDelegateView>(
      anchor, BubbleDialogDelegateView::Arrow::kTopLeft);
  // Kept before the move, because CreateBubble takes over the delegate and the test still needs to
  // ask it about its anchor.
  BubbleDialogDelegateView* bubble = delegate.get();
  Widget* bubble_widget =
      widget_.AddOwnedChildWidget(BubbleDialogDelegateView::CreateBubble(std::move(delegate)));
  // Below the anchor, on screen.
  EXPECT_EQ((gfx::Point{150, 90}), bubble_widget->GetWindowBoundsInScreen().origin());
  contents_->RemoveAllChildViews();
  // Read through the raw pointer after the bubble has closed, which works because closing does not
  // destroy it here.
  EXPECT_EQ(nullptr, bubble->GetAnchorView());
  EXPECT_TRUE(bubble_widget->IsClosed());
}

// What closes a bubble: losing the activation, or its window losing it
// while the bubble is not the active one; never its window giving the
// activation to the bubble itself, and never while told not to or pinned.
TEST_F(ViewTreeTest, ABubbleClosesWhenItOrItsWindowLosesTheActivationUnlessToldNot) {
  struct Case {
    const char* name;
    bool shown_active;
    bool close_on_deactivate;
    bool pinned;
    // What takes the activation away: the window (true) or another widget.
    bool window_takes_it;
    bool closes;
    Widget::ClosedReason reason;
  };
  const Case cases[] = {
      {"the window is clicked", true, true, false, true, true, Widget::ClosedReason::kLostFocus},
      {"another window takes it", true, true, false, false, true,
       Widget::ClosedReason::kLostFocus},
      {"an inactive bubble, another window takes it", false, true, false, false, true,
       Widget::ClosedReason::kLostFocus},
      {"told not to close", true, false, false, true, false, Widget::ClosedReason::kUnspecified},
      {"pinned", true, true, true, false, false, Widget::ClosedReason::kUnspecified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case, so the activation and closing of one case cannot carry over into
    // the next.
    Widget window;
    window.Init(Widget::InitParams(Widget::InitParams::Type::kWindow));
    View* root = window.SetContentsView(std::make_unique<View>());
    auto* anchor = root->AddChildView(std::make_unique<Probe>());
    anchor->SetBounds(10, 10, 20, 20);
    window.Show();
    ASSERT_TRUE(window.IsActive());
    auto delegate = std::make_unique<BubbleDialogDelegateView>(
        anchor, BubbleDialogDelegateView::Arrow::kTopLeft);
    BubbleDialogDelegateView* bubble = delegate.get();
    bubble->set_close_on_deactivate(c.close_on_deactivate);
    std::unique_ptr<BubbleDialogDelegateView::CloseOnDeactivatePin> pin;
    if (c.pinned) {
      // The pin is a handle. While it is held, the bubble stays open even though
      // close_on_deactivate is true in this case.
      pin = bubble->PreventCloseOnDeactivate();
    }
    Widget* bubble_widget =
        window.AddOwnedChildWidget(BubbleDialogDelegateView::CreateBubble(std::move(delegate)));
    c.shown_active ? bubble_widget->Show() : bubble_widget->ShowInactive();
    // Showing it, active or not, never closes it; nor does hiding it (its
    // tab went to the background) and showing it again.
    ASSERT_FALSE(bubble_widget->IsClosed());
    bubble_widget->Hide();
    ASSERT_FALSE(bubble_widget->IsClosed());
    c.shown_active ? bubble_widget->Show() : bubble_widget->ShowInactive();
    EXPECT_EQ(c.shown_active, bubble_widget->IsActive());
    if (c.window_takes_it) {
      // Activating the window takes the activation from the bubble, which is a loss for the bubble
      // but not for the window.
      window.Activate();
    } else {
      Widget other;
      other.Init(Widget::InitParams(Widget::InitParams::Type::kWindow));
      other.Show();
      // The window manager moves the activation: the old window loses it.
      bubble_widget->Deactivate();
      window.Deactivate();
    }
    EXPECT_EQ(c.closes, bubble_widget->IsClosed());
    EXPECT_EQ(c.reason, bubble_widget->closed_reason());
    if (!c.closes) {
      // Without the pin and with the flag back on, the next loss closes it.
      pin.reset();
      bubble->set_close_on_deactivate(true);
      // The steps above took the activation away from the bubble, so it needs it back before it
      // can lose it again. Activating the window then closes it.
      bubble_widget->Activate();
      window.Activate();
      EXPECT_TRUE(bubble_widget->IsClosed());
    }
  }
}

// A bubble's highlighted button is held activated while the bubble shows,
// let go when it hides and when it closes; a button deleted first is
// forgotten.
TEST_F(ViewTreeTest, ABubbleHoldsItsHighlightedButtonActivatedWhileItShows) {
  auto* button = contents_->AddChildView(
      std::make_unique<LabelButton>(Button::PressedCallback(), u"anchor"));
  button->SetBounds(10, 10, 60, 20);
  InkDropHost* ink_drop = InkDrop::Get(button);
  // Switches the ink drop on, so that the states checked below have something to act on.
  ink_drop->SetMode(InkDropHost::InkDropMode::kOn);
  auto delegate =
      std::make_unique<BubbleDialogDelegateView>(button, BubbleDialogDelegateView::Arrow::kTopLeft);
  BubbleDialogDelegateView* bubble = delegate.get();
  bubble->SetHighlightedButton(button);
  EXPECT_EQ(button, bubble->highlighted_button());
  Widget* bubble_widget =
      widget_.AddOwnedChildWidget(BubbleDialogDelegateView::CreateBubble(std::move(delegate)));
  // Made, not shown: not yet.
  EXPECT_NE(InkDropState::kActivated, ink_drop->GetTargetInkDropState());
  // The steps run in order on the same bubble, each with the state the button's ink drop should
  // have afterwards. Showing again after hiding checks that the hold is taken anew.
  const struct {
    const char* step;
    void (Widget::*act)();
    InkDropState state;
  } kSteps[] = {{"shown", &Widget::Show, InkDropState::kActivated},
                {"hidden", &Widget::Hide, InkDropState::kDeactivated},
                {"shown again", &Widget::Show, InkDropState::kActivated},
                {"closed", &Widget::Close, InkDropState::kDeactivated}};
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.step);
    (bubble_widget->*step.act)();
    EXPECT_EQ(step.state, ink_drop->GetTargetInkDropState());
  }

  // The button goes before its bubble: nothing points at it afterwards.
  auto* second = contents_->AddChildView(
      std::make_unique<LabelButton>(Button::PressedCallback(), u"second"));
  InkDrop::Get(second)->SetMode(InkDropHost::InkDropMode::kOn);
  // No anchor, so the highlighted button is the one view this bubble points at, and the anchor's
  // own handling plays no part in the result.
  auto other = std::make_unique<BubbleDialogDelegateView>(nullptr,
                                                          BubbleDialogDelegateView::Arrow::kTopLeft);
  BubbleDialogDelegateView* other_bubble = other.get();
  other_bubble->SetHighlightedButton(second);
  Widget* other_widget =
      widget_.AddOwnedChildWidget(BubbleDialogDelegateView::CreateBubble(std::move(other)));
  other_widget->Show();
  EXPECT_EQ(InkDropState::kActivated, InkDrop::Get(second)->GetTargetInkDropState());
  std::unique_ptr<View> gone = contents_->RemoveChildViewT(second);
  // The view is already detached; this is where it is destroyed. Closing the bubble later has a
  // button to let go of, unless the pointer was cleared by then.
  gone.reset();
  EXPECT_EQ(nullptr, other_bubble->highlighted_button());
  other_widget->Close();
}

TEST_F(ViewTreeTest, BubblesStayOnTheAnchorsDisplay) {
  // Declared before the override that points at it and before the bubble, so both are gone when
  // the screen is destroyed.
  display::test::TestScreen screen;
  display::Display small;
  small.id = 7;
  small.bounds = gfx::Rect(0, 0, 600, 400);
  small.work_area = gfx::Rect(0, 0, 600, 400);
  screen.SetDisplays({small});
  display::ScopedScreenOverride override_screen(&screen);
  auto* anchor = contents_->AddChildView(std::make_unique<Probe>());
  // On screen the anchor spans (450, 320) to (490, 340). A bubble of 200x100 placed below it would
  // reach at least (650, 440), past the 600x400 work area in both directions, so it has to be
  // moved.
  anchor->SetBounds(350, 270, 40, 20);  // near the display's bottom-right corner
  auto delegate = std::make_unique<BubbleDialogDelegateView>(
      anchor, BubbleDialogDelegateView::Arrow::kTopLeft);
  delegate->AddChildView(std::make_unique<Probe>(gfx::Size(200, 100)));
  // Not handed to widget_ as a child: the test owns this widget, which is destroyed before the
  // screen override ends.
  std::unique_ptr<Widget> bubble = BubbleDialogDelegateView::CreateBubble(std::move(delegate));
  const gfx::Rect bounds = bubble->GetWindowBoundsInScreen();
  EXPECT_TRUE(small.work_area.Contains(bounds)) << bounds.ToString();
}

class CountingDelegate : public gfx::AnimationDelegate {
 public:
  std::vector<double> values;
  int ended = 0;
  // Stores the value at each step, so a test can see how many steps there were as well as where
  // they ended.
  void AnimationProgressed(const gfx::Animation* a) override {
    values.push_back(a->GetCurrentValue());
  }
  void AnimationEnded(const gfx::Animation*) override { ++ended; }
};

TEST(AnimationTest, SlidesStepOnMockTimeAndReducedMotionJumpsToTheEnd) {
  // This test has no fixture and so brings its own mock clock, declared first so that it outlives
  // the animations.
  base::test::TaskEnvironment env{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  CountingDelegate delegate;
  gfx::SlideAnimation slide(&delegate);
  slide.SetSlideDuration(base::Milliseconds(160));
  slide.Show();
  env.FastForwardBy(base::Milliseconds(80));
  ASSERT_FALSE(delegate.values.empty());
  EXPECT_GT(slide.GetCurrentValue(), 0.5);  // eased out: past half at half time
  EXPECT_LT(slide.GetCurrentValue(), 1.0);
  // Turning back takes only the way already gone.
  slide.Hide();
  EXPECT_TRUE(slide.IsClosing());
  env.FastForwardBy(base::Milliseconds(200));
  EXPECT_EQ(0.0, slide.GetCurrentValue());
  EXPECT_EQ(1, delegate.ended);

  // In force until the end of the test. No time is advanced below: both animations must reach 1.0
  // inside the call that starts them, and the slide reports that as a single step.
  gfx::Animation::ScopedReducedMotion reduced(true);
  delegate.values.clear();
  slide.Show();
  EXPECT_EQ(1.0, slide.GetCurrentValue());
  EXPECT_EQ(std::vector<double>({1.0}), delegate.values);
  gfx::LinearAnimation linear(base::Seconds(1), &delegate);
  linear.Start();
  EXPECT_EQ(1.0, linear.GetCurrentValue());
}

TEST_F(ViewTreeTest, BoundsAnimatorMovesViewsAndLetsGoOfViewsThatLeave) {
  auto* a = contents_->AddChildView(std::make_unique<Probe>());
  auto* b = contents_->AddChildView(std::make_unique<Probe>());
  a->SetBounds(0, 0, 10, 10);
  b->SetBounds(0, 0, 10, 10);
  BoundsAnimator animator(contents_);
  animator.SetAnimationDuration(base::Milliseconds(100));
  // With linear motion, half the time is half the way: 50 of 100 pixels after 50 of 100
  // milliseconds. The tolerance of 10 allows for the spacing of the steps.
  animator.set_tween_type(gfx::Tween::LINEAR);
  animator.AnimateViewTo(a, gfx::Rect(100, 0, 10, 10));
  animator.AnimateViewTo(b, gfx::Rect(0, 100, 10, 10));
  task_environment_.FastForwardBy(base::Milliseconds(50));
  EXPECT_NEAR(50, a->x(), 10);
  // The returned owner is dropped at once, so b is deleted while the animator still has half its
  // move to make.
  contents_->RemoveChildViewT(b);  // destroyed mid-move
  EXPECT_FALSE(animator.IsAnimating(b));
  // Goes past the end of the 100 milliseconds. a must be exactly on its target, and the move of
  // the deleted view must not keep the animator running.
  task_environment_.FastForwardBy(base::Milliseconds(100));
  EXPECT_EQ(gfx::Rect(100, 0, 10, 10), a->bounds());
  EXPECT_FALSE(animator.IsAnimating());
}

// A view's opacity applies to it and its children as one picture, is
// kept within 0 and 1, and 0 draws nothing.
TEST(ViewOpacityTest, AViewAndItsChildrenAreDrawnAtItsOpacity) {
  // opacity is what is set, kept what is read back. Values outside the range are clamped, 2 to 1
  // and -1 to 0, and half opacity is 0.5 * 255 = 127.5, which the checks allow to be off by 1.
  const struct {
    float opacity;
    float kept;
    uint32_t alpha;
  } cases[] = {{1, 1, 255}, {0.5f, 0.5f, 128}, {0, 0, 0}, {2, 1, 255}, {-1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    View parent;
    parent.SetBounds(0, 0, 20, 10);
    parent.SetBackground(CreateSolidBackground(0xFF1C7ED6));
    View* child = parent.AddChildView(std::make_unique<View>());
    // Covers the left half of the parent, so x 5 samples the child with the parent beneath it and
    // x 15 the parent alone.
    child->SetBounds(0, 0, 10, 10);
    child->SetBackground(CreateSolidBackground(0xFF2B8A3E));
    parent.SetOpacity(c.opacity);
    EXPECT_EQ(parent.GetOpacity(), c.kept);
    gfx::Canvas canvas(gfx::Size(20, 10));
    parent.Paint(&canvas);
    // Tells one picture from two. Fading parent and child separately at 0.5 would leave 1 - 0.5 *
    // 0.5 = 0.75 here, an alpha of about 191 and not 128.
    EXPECT_NEAR(canvas.GetPixel(5, 5) >> 24, c.alpha, 1) << "the child over the parent";
    EXPECT_NEAR(canvas.GetPixel(15, 5) >> 24, c.alpha, 1) << "the parent alone";
    // Skipped at alpha 0, where nothing was drawn and there is no colour to compare.
    if (c.alpha) {
      // The child's colour, not a mix with the parent's under it.
      const uint32_t pixel = canvas.GetPixel(5, 5);
      EXPECT_NEAR((pixel >> 16) & 0xFF, 0x2Bu, 2);
      EXPECT_NEAR((pixel >> 8) & 0xFF, 0x8Au, 2);
      // The clearest of the three: the parent's blue is 214 and the child's 62, so fading them
      // separately at 0.5 would give about 113, far outside the tolerance of 2.
      EXPECT_NEAR(pixel & 0xFF, 0x3Eu, 2);
    }
  }
}

}  // namespace
}  // namespace views
