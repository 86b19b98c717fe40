// A window's own surface and what lies over it: control children taking
// the mouse over their bounds, a caption press moving the window, views
// with layers of their own.
#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "ui/base/hit_test.h"
#include "ui/views/controls/button/button_controller.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

// Writes down the mouse events it gets, in its own coordinates.
class RecordingView : public View {
 public:
  explicit RecordingView(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}
  bool OnMousePressed(const ui::MouseEvent& event) override {
    Write("press", event);
    return true;
  }
  bool OnMouseDragged(const ui::MouseEvent& event) override {
    Write("drag", event);
    return true;
  }
  void OnMouseReleased(const ui::MouseEvent& event) override { Write("release", event); }
  void OnMouseEntered(const ui::MouseEvent& event) override { Write("enter", event); }
  void OnMouseExited(const ui::MouseEvent& event) override { Write("exit", event); }

 private:
  void Write(const char* what, const ui::MouseEvent& event) {
    log_->push_back(name_ + " " + what + " " + std::to_string(event.location().x) + "," +
                    std::to_string(event.location().y));
  }
  const std::string name_;
  std::vector<std::string>* const log_;
};

// Takes itself out of the tree as the press reaches it, then refuses it.
class LeavingView : public View {
 public:
  bool OnMousePressed(const ui::MouseEvent& event) override {
    std::unique_ptr<View> self = parent()->RemoveChildViewT(this);
    return false;
  }
};

// Answers a fixed window part per band: the top 20 px drag the window,
// x below 10 is no part at all.
class BandedDelegate : public WidgetDelegate {
 public:
  int GetNonClientComponent(const gfx::Point& point) override {
    if (point.x < 10) {
      return HTNOWHERE;
    }
    return point.y < 20 ? HTCAPTION : HTCLIENT;
  }
};

class WidgetSurfaceTest : public testing::Test {
 protected:
  void SetUp() override {
    Widget::InitParams params;
    params.bounds = gfx::Rect(100, 50, 300, 200);
    params.delegate = std::make_unique<BandedDelegate>();
    window_.Init(std::move(params));
    window_.SetContentsView(std::make_unique<RecordingView>("window", &log_));
    window_.Show();
  }

  // A control child over the window at (x, y) of the window, w x h.
  Widget* AddControlChild(const gfx::Rect& in_window) {
    auto child = std::make_unique<Widget>();
    Widget::InitParams params(Widget::InitParams::Type::kControl);
    params.parent = &window_;
    params.activatable = false;
    child->Init(std::move(params));
    child->SetContentsView(std::make_unique<RecordingView>("child", &log_));
    const gfx::Rect& w = window_.GetWindowBoundsInScreen();
    child->SetBounds(gfx::Rect(w.x() + in_window.x(), w.y() + in_window.y(), in_window.width(),
                               in_window.height()));
    child->ShowInactive();
    return window_.AddOwnedChildWidget(std::move(child));
  }

  void Send(ui::EventType type, int x, int y) {
    ui::MouseEvent event(type, gfx::Point(x, y), ui::EF_LEFT_MOUSE_BUTTON);
    window_.OnMouseEvent(&event);
  }

  base::test::TaskEnvironment task_environment_;
  Widget window_;
  std::vector<std::string> log_;
};

TEST_F(WidgetSurfaceTest, AControlChildTakesThePressAndKeepsItsDragAndRelease) {
  AddControlChild(gfx::Rect(200, 40, 5, 100));
  Send(ui::EventType::kMousePressed, 202, 60);
  // The drag leaves the child's bounds; it is still the child's.
  Send(ui::EventType::kMouseDragged, 150, 70);
  Send(ui::EventType::kMouseReleased, 140, 70);
  // Outside the child the window's own views have it again.
  Send(ui::EventType::kMousePressed, 100, 60);
  EXPECT_EQ(log_, (std::vector<std::string>{"child press 2,20", "child drag -50,30",
                                            "child release -60,30", "window press 100,60"}));
}

TEST_F(WidgetSurfaceTest, AHiddenOrClosedChildLetsTheWindowHaveTheMouse) {
  Widget* child = AddControlChild(gfx::Rect(200, 40, 5, 100));
  child->Hide();
  Send(ui::EventType::kMousePressed, 202, 60);
  child->ShowInactive();
  child->Close();
  Send(ui::EventType::kMousePressed, 203, 61);
  EXPECT_EQ(log_, (std::vector<std::string>{"window press 202,60", "window press 203,61"}));
}

TEST_F(WidgetSurfaceTest, MovingOverAChildLeavesTheWindowsViewAndEntersTheChild) {
  AddControlChild(gfx::Rect(200, 40, 5, 100));
  Send(ui::EventType::kMouseMoved, 100, 60);
  Send(ui::EventType::kMouseMoved, 201, 60);
  Send(ui::EventType::kMouseMoved, 100, 60);
  EXPECT_EQ(log_, (std::vector<std::string>{"window enter 100,60", "window exit 201,60",
                                            "child enter 1,20", "child exit -100,20",
                                            "window enter 100,60"}));
}

TEST_F(WidgetSurfaceTest, ACaptionPressMovesTheWindowWithTheDrag) {
  Send(ui::EventType::kMousePressed, 50, 5);
  // Widget coordinates follow the window as it moves: the pointer stays
  // where the window system puts it.
  Send(ui::EventType::kMouseDragged, 80, 25);
  EXPECT_EQ(window_.GetWindowBoundsInScreen(), gfx::Rect(130, 70, 300, 200));
  Send(ui::EventType::kMouseReleased, 60, 10);
  EXPECT_EQ(window_.GetWindowBoundsInScreen(), gfx::Rect(140, 75, 300, 200));
  // The move has ended; the client area's press is the view's.
  Send(ui::EventType::kMousePressed, 50, 100);
  EXPECT_EQ(window_.GetWindowBoundsInScreen(), gfx::Rect(140, 75, 300, 200));
  EXPECT_EQ(log_, (std::vector<std::string>{"window press 50,100"}));
}

TEST_F(WidgetSurfaceTest, APressOnNoWindowPartReachesNothing) {
  Send(ui::EventType::kMousePressed, 5, 100);
  Send(ui::EventType::kMouseReleased, 5, 100);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(window_.GetWindowBoundsInScreen(), gfx::Rect(100, 50, 300, 200));
}

// A view that acts on the press may take itself, or the row holding it,
// out of the window: a menu button whose callback removes it. The widget
// keeps nothing of it for the release and walks no further up from it.
TEST_F(WidgetSurfaceTest, AViewThatLeavesTheWindowOnItsPressIsNeitherKeptNorWalkedPast) {
  enum class Removes { kTheButton, kItsRow, kItselfThenRefuses };
  for (Removes removes : {Removes::kTheButton, Removes::kItsRow, Removes::kItselfThenRefuses}) {
    SCOPED_TRACE(static_cast<int>(removes));
    log_.clear();
    View* contents = window_.GetContentsView();
    View* row = contents->AddChildView(std::make_unique<RecordingView>("row", &log_));
    row->SetBounds(20, 20, 100, 40);
    View* target = nullptr;
    if (removes == Removes::kItselfThenRefuses) {
      target = row->AddChildView(std::make_unique<LeavingView>());
    } else {
      auto* button = row->AddChildView(std::make_unique<LabelButton>(Button::PressedCallback(), u"Menu"));
      View* gone = removes == Removes::kTheButton ? static_cast<View*>(button) : row;
      button->SetButtonController(std::make_unique<MenuButtonController>(
          button,
          base::BindRepeating(
              [](View* gone) {
                std::unique_ptr<View> owned = gone->parent()->RemoveChildViewT(gone);
              },
              gone),
          std::make_unique<ButtonControllerDelegate>(button)));
      target = button;
    }
    target->SetBounds(0, 0, 50, 40);
    Send(ui::EventType::kMousePressed, 30, 30);
    EXPECT_EQ(nullptr, window_.GetPressedViewForTesting());
    // The release and a drag find no view to hand themselves to.
    Send(ui::EventType::kMouseDragged, 31, 30);
    Send(ui::EventType::kMouseReleased, 31, 30);
    EXPECT_EQ(log_, std::vector<std::string>{});
    // The window goes on taking presses.
    Send(ui::EventType::kMousePressed, 200, 150);
    EXPECT_EQ(log_, std::vector<std::string>{"window press 200,150"});
    Send(ui::EventType::kMouseReleased, 200, 150);
    if (removes != Removes::kItsRow) {
      contents->RemoveChildView(row);
    }
  }
}

// A view switched off between its press and the release (a resize handle
// of a strip that collapsed mid-drag) hears neither the drags nor the
// release; switched on again, it takes the next press.
TEST_F(WidgetSurfaceTest, AViewDisabledAfterItsPressGetsNoDragOrRelease) {
  View* handle = window_.GetContentsView()->AddChildView(std::make_unique<RecordingView>("handle", &log_));
  handle->SetBounds(20, 20, 10, 100);
  Send(ui::EventType::kMousePressed, 25, 30);
  Send(ui::EventType::kMouseDragged, 27, 30);
  handle->SetEnabled(false);
  Send(ui::EventType::kMouseDragged, 29, 30);
  Send(ui::EventType::kMouseReleased, 29, 30);
  EXPECT_EQ(nullptr, window_.GetPressedViewForTesting());
  handle->SetEnabled(true);
  Send(ui::EventType::kMousePressed, 25, 30);
  Send(ui::EventType::kMouseReleased, 25, 30);
  EXPECT_EQ(log_, (std::vector<std::string>{"handle press 5,10", "handle drag 7,10", "handle press 5,10",
                                            "handle release 5,10"}));
}

// Keys of one name and two types, as two parts of a program might declare
// them.
struct Thing {
  int n = 0;
};
constexpr NativeWindowPropertyKey<View> kViewProperty{"__SHARED_NAME__"};
constexpr NativeWindowPropertyKey<Thing> kThingProperty{"__SHARED_NAME__"};

TEST_F(WidgetSurfaceTest, AWindowPropertyIsReadBackOnlyThroughItsOwnKey) {
  View* contents = window_.GetContentsView();
  Thing thing{7};
  EXPECT_EQ(nullptr, window_.GetNativeWindowProperty(kViewProperty));
  window_.SetNativeWindowProperty(kViewProperty, contents);
  // The other key of the same name holds nothing: a View is never read
  // back as a Thing.
  EXPECT_EQ(nullptr, window_.GetNativeWindowProperty(kThingProperty));
  window_.SetNativeWindowProperty(kThingProperty, &thing);
  EXPECT_EQ(contents, window_.GetNativeWindowProperty(kViewProperty));
  EXPECT_EQ(7, window_.GetNativeWindowProperty(kThingProperty)->n);
  // Null clears one key and leaves the other.
  window_.SetNativeWindowProperty(kViewProperty, static_cast<View*>(nullptr));
  EXPECT_EQ(nullptr, window_.GetNativeWindowProperty(kViewProperty));
  EXPECT_EQ(&thing, window_.GetNativeWindowProperty(kThingProperty));
  window_.SetNativeWindowProperty(kThingProperty, static_cast<Thing*>(nullptr));
}

TEST(ViewLayerTest, AViewKeepsItsLayerAndWhatIsSetOnIt) {
  View view;
  EXPECT_EQ(view.layer(), nullptr);
  view.SetPaintToLayer();
  ASSERT_NE(view.layer(), nullptr);
  EXPECT_EQ(view.layer()->type(), ui::LayerType::kTextured);
  EXPECT_TRUE(view.layer()->fills_bounds_opaquely());
  view.layer()->SetName("VideoView");
  view.layer()->SetFillsBoundsOpaquely(false);
  // A second call keeps the layer it has.
  view.SetPaintToLayer(ui::LayerType::kSolidColor);
  EXPECT_EQ(view.layer()->name(), "VideoView");
  EXPECT_EQ(view.layer()->type(), ui::LayerType::kTextured);
  view.DestroyLayer();
  EXPECT_EQ(view.layer(), nullptr);
}

}  // namespace
}  // namespace views
