// The scroll view's bar: which modes show it and take room, how the thumb,
// a track press and the wheel move the contents, and that an overlay bar
// lies over the contents.
#include "ui/views/controls/scroll_bar.h"

#include <memory>

#include "gtest/gtest.h"
#include "ui/views/controls/scroll_view.h"

namespace views {
namespace {

class TallView : public View {
 public:
  explicit TallView(int height) : height_(height) {}

 protected:
  gfx::Size CalculatePreferredSize() const override { return {50, height_}; }

 private:
  int height_;
};

// A 100 x 200 scroll view of contents `contents_height` high.
std::unique_ptr<ScrollView> MakeScrollView(int contents_height) {
  auto scroll_view = std::make_unique<ScrollView>();
  scroll_view->SetContents(std::make_unique<TallView>(contents_height));
  scroll_view->SetBounds(0, 0, 100, 200);
  scroll_view->Layout();
  return scroll_view;
}

ui::MouseEvent Mouse(ui::EventType type, int y) {
  return ui::MouseEvent(type, {3, y}, ui::EF_LEFT_MOUSE_BUTTON);
}

TEST(ScrollBarTest, ModesDecideWhetherTheBarShowsTakesRoomAndScrolls) {
  struct Case {
    const char* name;
    ScrollView::ScrollBarMode mode;
    bool overlay;
    int contents_height;
    bool bar_visible;
    int viewport_width;
    int max_offset;
  } cases[] = {
      {"enabled, overflowing", ScrollView::ScrollBarMode::kEnabled, false, 800, true, 92, 600},
      {"enabled, fitting", ScrollView::ScrollBarMode::kEnabled, false, 150, false, 100, 0},
      {"hidden but enabled", ScrollView::ScrollBarMode::kHiddenButEnabled, false, 800, false, 100,
       600},
      {"disabled", ScrollView::ScrollBarMode::kDisabled, false, 800, false, 100, 0},
      {"overlay, overflowing", ScrollView::ScrollBarMode::kEnabled, true, 800, true, 100, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ScrollView> scroll_view = MakeScrollView(c.contents_height);
    if (c.overlay) {
      scroll_view->SetVerticalScrollBar(std::make_unique<OverlayScrollBar>());
    }
    scroll_view->SetVerticalScrollBarMode(c.mode);
    scroll_view->Layout();
    EXPECT_EQ(c.bar_visible, scroll_view->IsVerticalScrollBarVisible());
    EXPECT_EQ(c.bar_visible, scroll_view->vertical_scroll_bar()->GetVisible());
    EXPECT_EQ(c.viewport_width, scroll_view->viewport()->width());
    EXPECT_EQ(c.max_offset, scroll_view->GetMaxScrollOffset());
    // The wheel scrolls whenever there is somewhere to go, bar or not.
    EXPECT_EQ(c.max_offset > 0,
              scroll_view->OnMouseWheel(ui::MouseWheelEvent({0, -120}, {10, 10}, 0)));
    EXPECT_EQ(std::min(120, c.max_offset), scroll_view->GetScrollOffset());
    EXPECT_EQ(-scroll_view->GetScrollOffset(), scroll_view->contents()->y());
    EXPECT_EQ(scroll_view->GetScrollOffset(), scroll_view->GetVisibleRect().y());
  }
}

TEST(ScrollBarTest, TheThumbFollowsTheOffsetAndMovesTheContents) {
  std::unique_ptr<ScrollView> scroll_view = MakeScrollView(800);
  ScrollBar* bar = scroll_view->vertical_scroll_bar();
  ASSERT_EQ(gfx::Rect(92, 0, 8, 200), bar->bounds());
  // A quarter of the contents shows: the thumb is a quarter of the track.
  EXPECT_EQ(gfx::Rect(0, 0, 8, 50), bar->GetThumbBounds());

  // Dragging the thumb by 75 of its 150 pixels of room goes half way.
  EXPECT_TRUE(bar->OnMousePressed(Mouse(ui::EventType::kMousePressed, 10)));
  EXPECT_TRUE(bar->OnMouseDragged(Mouse(ui::EventType::kMouseDragged, 85)));
  EXPECT_EQ(300, scroll_view->GetScrollOffset());
  EXPECT_EQ(-300, scroll_view->contents()->y());
  EXPECT_EQ(gfx::Rect(0, 75, 8, 50), bar->GetThumbBounds());
  // Past the end it stops at the end.
  EXPECT_TRUE(bar->OnMouseDragged(Mouse(ui::EventType::kMouseDragged, 400)));
  EXPECT_EQ(600, scroll_view->GetScrollOffset());
  bar->OnMouseReleased(Mouse(ui::EventType::kMouseReleased, 400));
  // A drag without a press on the thumb does nothing.
  EXPECT_FALSE(bar->OnMouseDragged(Mouse(ui::EventType::kMouseDragged, 10)));
  EXPECT_EQ(600, scroll_view->GetScrollOffset());

  // A press on the track above the thumb goes a page (180) up, then to 0.
  EXPECT_TRUE(bar->OnMousePressed(Mouse(ui::EventType::kMousePressed, 5)));
  EXPECT_EQ(420, scroll_view->GetScrollOffset());
  bar->OnMouseReleased(Mouse(ui::EventType::kMouseReleased, 5));
  scroll_view->ScrollToOffset(100);
  EXPECT_TRUE(bar->OnMousePressed(Mouse(ui::EventType::kMousePressed, 5)));
  EXPECT_EQ(0, scroll_view->GetScrollOffset());
  bar->OnMouseReleased(Mouse(ui::EventType::kMouseReleased, 5));
  // Below the thumb: a page down.
  EXPECT_TRUE(bar->OnMousePressed(Mouse(ui::EventType::kMousePressed, 190)));
  EXPECT_EQ(180, scroll_view->GetScrollOffset());
}

TEST(ScrollBarTest, ABarWithNothingToScrollTakesNoPress) {
  std::unique_ptr<ScrollView> scroll_view = MakeScrollView(100);
  ScrollBar* bar = scroll_view->vertical_scroll_bar();
  EXPECT_TRUE(bar->GetThumbBounds().IsEmpty());
  EXPECT_FALSE(bar->OnMousePressed(Mouse(ui::EventType::kMousePressed, 10)));
  EXPECT_FALSE(bar->OnMouseWheel(ui::MouseWheelEvent({0, -50}, {3, 3}, 0)));
  EXPECT_EQ(0, scroll_view->GetScrollOffset());
}

TEST(ScrollBarTest, EventsOnTheBarReachTheBar) {
  for (bool overlay : {false, true}) {
    SCOPED_TRACE(overlay);
    std::unique_ptr<ScrollView> scroll_view = MakeScrollView(800);
    if (overlay) {
      scroll_view->SetVerticalScrollBar(std::make_unique<OverlayScrollBar>());
      scroll_view->Layout();
    }
    ScrollBar* bar = scroll_view->vertical_scroll_bar();
    EXPECT_EQ(overlay, bar->OverlapsContent());
    EXPECT_EQ(bar, scroll_view->GetEventHandlerForPoint({97, 20}));
    EXPECT_EQ(scroll_view->contents(), scroll_view->GetEventHandlerForPoint({40, 20}));
  }
}

}  // namespace
}  // namespace views
