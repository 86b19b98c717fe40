// Tab drags in real windows: within a strip and into a group, vertical
// rows, tiles, out into a new window and over another, shared pinned tabs
// and the drop arrow.
#include "browser/ui/test/zelko_tab_strip_test_base.h"

namespace {

// Helpers that drive a drag through the strip's own calls and read the result back as tab titles,
// so that a test can compare the whole order at once.
class TabDragTest : public ZelkoTabStripTest {
 protected:
  // A press on `view` at `at`, then the pointer moved by `delta` (a real
  // drag through the strip's controller).
  static void Drag(TabStrip* strip, TabSlotView* view, const gfx::Point& at, const gfx::Vector2d& delta,
                   bool release = true) {
    // `at` is in the view's own coordinates here; the later steps are in the strip's.
    const ui::MouseEvent press = Mouse(ui::EventType::kMousePressed, at);
    strip->MaybeStartDrag(view, press, strip->model()->selection_model());
    // The pointer in the strip's terms: the dragged view itself moves.
    const gfx::Point start = views::View::ConvertPointToTarget(view, strip, at);
    // Four steps with integer division, the last landing exactly on `delta`: an x of 10 is walked
    // as 2, 5, 7 and 10. Intermediate points let the drag start and reorder on the way, as with a
    // real pointer.
    for (int step = 1; step <= 4; ++step) {
      const gfx::Point p(start.x + delta.x * step / 4, start.y + delta.y * step / 4);
      strip->ContinueDrag(strip, Mouse(ui::EventType::kMouseDragged, p));
    }
    // With `release` false the drag stays active for the test to look at, and the test has to call
    // EndDrag itself.
    if (release) {
      strip->EndDrag(false);
    }
  }

  static std::vector<std::u16string> Titles(Browser* browser) {
    std::vector<std::u16string> titles;
    TabStripModel* model = browser->tab_strip_model();
    for (int i = 0; i < model->count(); ++i) {
      titles.push_back(model->GetWebContentsAt(i)->GetTitle());
    }
    return titles;
  }

  // Titles the pages A, B, C and so on by their index at the time of the call. Later moves do not
  // change them, so the letters show where each tab came from.
  static void Name(Browser* browser) {
    TabStripModel* model = browser->tab_strip_model();
    for (int i = 0; i < model->count(); ++i) {
      model->GetWebContentsAt(i)->SetTitle(std::u16string(1, u'A' + i));
    }
  }
};

TEST_F(TabDragTest, ReorderWithinTheHorizontalStripAndIntoAGroup) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/",
                                          "https://d.test/", "https://e.test/"});
  Name(browser);
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  browser->tab_strip_model()->ActivateTabAt(0);
  const int step = strip->tab_at(1)->x() - strip->tab_at(0)->x();
  // Two tab pitches and 10 more take A past B and C but not past D, so it ends at index 2.
  Drag(strip, strip->tab_at(0), {20, 10}, {step * 2 + 10, 0});
  Flush(browser);
  EXPECT_EQ((std::vector<std::u16string>{u"B", u"C", u"A", u"D", u"E"}), Titles(browser));
  EXPECT_FALSE(TabDragController::GetActive());
  // Between two tabs of one group the dragged tab joins it.
  TabStripModel* model = browser->tab_strip_model();
  const tab_groups::TabGroupId group = model->AddToNewGroup({1, 2});  // C and A
  Flush(browser);
  model->ActivateTabAt(4);
  // Negative, as the drag goes left from index 4 to index 2. Measured after the group was made, so
  // a header's room in the strip is already counted.
  const int to_a = strip->tab_at(2)->x() - strip->tab_at(4)->x();
  Drag(strip, strip->tab_at(4), {20, 10}, {to_a + 10, 0});
  Flush(browser);
  EXPECT_EQ((std::vector<std::u16string>{u"B", u"C", u"E", u"A", u"D"}), Titles(browser));
  // E now sits at index 2 with C and A of the group on either side, which is what makes it a
  // member.
  EXPECT_EQ(group, model->GetTabGroupForTab(2));
  // Dragged out of the group to the far end, it leaves it.
  model->ActivateTabAt(2);
  // Measured again because the previous drag changed the order. The extra 40 carries E beyond the
  // last tab's start and clear of the group.
  const int to_end = strip->tab_at(4)->x() - strip->tab_at(2)->x();
  Drag(strip, strip->tab_at(2), {20, 10}, {to_end + 40, 0});
  Flush(browser);
  EXPECT_EQ((std::vector<std::u16string>{u"B", u"C", u"A", u"D", u"E"}), Titles(browser));
  EXPECT_FALSE(model->GetTabGroupForTab(4).has_value());
}

TEST_F(TabDragTest, VerticalRowsMoveUpAndDownAndNeverMixWithPinnedTabs) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/",
                                           "https://d.test/", "https://e.test/"});
  Name(browser);
  TabStripModel* model = browser->tab_strip_model();
  model->SetTabPinned(0, true);
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  // Collapsed: a drag expands the strip for its duration.
  region->SetState(State::kCollapsed);
  Flush(browser);
  model->ActivateTabAt(1);
  // The press and a first step start the drag and expand the strip; its
  // widget widens once the width animation has run.
  const gfx::Point start = views::View::ConvertPointToTarget(strip->tab_at(1), strip, {10, 10});
  strip->MaybeStartDrag(strip->tab_at(1), Mouse(ui::EventType::kMousePressed, {10, 10}),
                        model->selection_model());
  // Drag() is not used here, since the strip has to be flushed between the first step and the
  // rest. Six down is enough to start the drag.
  strip->ContinueDrag(strip, Mouse(ui::EventType::kMouseDragged, {start.x, start.y + 6}));
  Flush(browser);
  for (int step = 1; step <= 4; ++step) {
    // Ends 120 to the side and 74 down from the press. The y takes B past C and D; the x is there
    // to show that sideways movement does not shift the row.
    strip->ContinueDrag(strip, Mouse(ui::EventType::kMouseDragged,
                                     {start.x + 30 * step, start.y + 6 + 17 * step}));
  }
  auto* drag = static_cast<ZelkoTabDragController*>(TabDragController::GetActive());
  ASSERT_TRUE(drag);
  EXPECT_TRUE(drag->is_vertical());
  EXPECT_EQ(State::kExpanded, region->state());
  // The row stays at the leading edge however far the pointer went sideways.
  Tab* dragged = strip->tab_at(model->active_index());
  // Looked up through the active index, because the tab has already changed its index during the
  // drag. The origin is converted to the strip, as the dragged view's parent may be another one.
  EXPECT_EQ(0, views::View::ConvertPointToTarget(dragged->parent(), strip, dragged->bounds().origin()).x);
  strip->EndDrag(false);
  Flush(browser);
  EXPECT_EQ((std::vector<std::u16string>{u"A", u"C", u"D", u"B", u"E"}), Titles(browser));
  // The pointer was not over the strip: it collapses again.
  EXPECT_EQ(State::kCollapsed, region->state());

  // A pinned tab and an unpinned one selected together: no drag starts.
  model->ActivateTabAt(2);
  // Adds the pinned tab A to the selection, next to the active unpinned tab at index 2.
  model->ToggleSelectionAt(0);
  ASSERT_TRUE(model->IsTabSelected(0));
  strip->MaybeStartDrag(strip->tab_at(2), Mouse(ui::EventType::kMousePressed, {5, 5}),
                        model->selection_model());
  EXPECT_FALSE(TabDragController::GetActive());
  // The press is repeated on the pinned tab, so the refusal is shown to hold whichever of the two
  // is pressed.
  strip->MaybeStartDrag(strip->tab_at(0), Mouse(ui::EventType::kMousePressed, {5, 5}),
                        model->selection_model());
  EXPECT_FALSE(TabDragController::GetActive());
}

TEST_F(TabDragTest, BothTabsOfATileMoveTogether) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/",
                                          "https://d.test/"});
  Name(browser);
  TabStripModel* model = browser->tab_strip_model();
  // A and B become one tile. Only A is activated and pressed below, so B can move only because of
  // the tile.
  SplitViewBrowserData::FromBrowser(browser)->TileTabs({model->GetTabHandleAt(0), model->GetTabHandleAt(1)});
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  model->ActivateTabAt(0);
  const int step = strip->tab_at(1)->x() - strip->tab_at(0)->x();
  Drag(strip, strip->tab_at(0), {20, 10}, {step * 2 + 10, 0});
  Flush(browser);
  // The pair arrives in its own order, A before B, behind both loose tabs.
  EXPECT_EQ((std::vector<std::u16string>{u"C", u"D", u"A", u"B"}), Titles(browser));
}

TEST_F(TabDragTest, DraggingOutMakesANewWindowAndOverAnotherWindowMovesThere) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/"});
  Name(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  // Compared by difference, so windows that are already open do not matter.
  const size_t windows = BrowserList::GetInstance()->size();
  browser->tab_strip_model()->ActivateTabAt(2);
  // 400 down is far outside the horizontal strip, which detaches the tab.
  Drag(strip, strip->tab_at(2), {20, 10}, {40, 400});
  Flush(browser);
  ASSERT_EQ(windows + 1, BrowserList::GetInstance()->size());
  // The newest window is the last in the list.
  Browser* created = BrowserList::GetInstance()->browsers().back();
  EXPECT_EQ((std::vector<std::u16string>{u"C"}), Titles(created));
  EXPECT_EQ((std::vector<std::u16string>{u"A", u"B"}), Titles(browser));

  // A second window further down: a tab dragged over its strip joins it.
  created->window()->GetWidget()->SetBounds(gfx::Rect(3000, 0, 1280, 800));
  ZelkoBrowser* other = Open(profile(), {"https://x.test/"});
  other->window()->GetWidget()->SetBounds(gfx::Rect(0, 900, 1280, 800));
  other->tab_strip_model()->GetWebContentsAt(0)->SetTitle(u"X");
  Flush(other);
  Flush(browser);
  const gfx::Point target = StripOf(other)->GetBoundsInScreen().CenterPoint();
  // Both points are in screen coordinates and taken after the windows were placed and flushed.
  // Their difference is the drag's delta, so its last step lands on the centre of the other strip.
  const gfx::Point start = views::View::ConvertPointToScreen(strip->tab_at(1), {20, 10});
  browser->tab_strip_model()->ActivateTabAt(1);
  Drag(strip, strip->tab_at(1), {20, 10}, {target.x - start.x, target.y - start.y});
  Flush(other);
  EXPECT_EQ((std::vector<std::u16string>{u"A"}), Titles(browser));
  // X and the arriving B.
  EXPECT_EQ(2, other->tab_strip_model()->count());
  EXPECT_FALSE(TabDragController::GetActive());
}

TEST_F(TabDragTest, SharedPinnedTabsNeverLeaveTheirWindow) {
  base::test::ScopedFeatureList shared;
  // Switched on before the window opens and before the drag starts, as the drag controller reads
  // the feature in its Init.
  shared.InitAndEnableFeature(zelko::features::kZelkoSharedPinnedTabs);
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/"});
  browser->tab_strip_model()->SetTabPinned(0, true);
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  const size_t windows = BrowserList::GetInstance()->size();
  browser->tab_strip_model()->ActivateTabAt(0);
  // The same 400 down that makes a new window in the test above. The button stays down so that the
  // active drag can be asked whether it may detach.
  Drag(strip, strip->tab_at(0), {10, 10}, {20, 400}, /*release=*/false);
  ASSERT_TRUE(TabDragController::GetActive());
  EXPECT_FALSE(TabDragController::GetActive()->is_detachable());
  strip->EndDrag(false);
  // Neither the window count nor the tab count changed, so the tab was not moved out and not lost.
  EXPECT_EQ(windows, BrowserList::GetInstance()->size());
  EXPECT_EQ(3, browser->tab_strip_model()->count());
}

TEST_F(TabDragTest, TheDropArrowFlipsAtTheDisplaysEdge) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/"});
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  auto* compound = static_cast<ZelkoCompoundTabContainer*>(strip->tab_container());
  auto* unpinned = static_cast<ZelkoTabContainer*>(compound->unpinned_tab_container());
  struct Case {
    int window_x;
    // At x 100 the arrow points right; with the window at -30 it has to flip and point left.
    bool flipped;
  } cases[] = {{100, false}, {-30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window_x);
    browser->window()->GetWidget()->SetBounds(gfx::Rect(c.window_x, 40, 1280, 800));
    Flush(browser);
    unpinned->HandleDragUpdate(DropIndex{1, true, false});
    ASSERT_TRUE(unpinned->drop_arrow());
    EXPECT_EQ(c.flipped, unpinned->drop_arrow()->flipped());
    EXPECT_EQ(c.flipped ? VerticalDropArrow::Direction::kLeft : VerticalDropArrow::Direction::kRight,
              unpinned->drop_arrow()->GetDirection());
    const gfx::Rect arrow = unpinned->drop_arrow()->widget()->GetWindowBoundsInScreen();
    // In both cases the whole arrow has to lie on the display nearest to it, not just its origin.
    EXPECT_TRUE(display::Screen::GetScreen()->GetDisplayNearestPoint(arrow.origin()).bounds.Contains(arrow));
    // Leaving removes the arrow, so the next case starts without one and makes its own.
    unpinned->HandleDragExited();
    EXPECT_FALSE(unpinned->drop_arrow());
  }
  // Drops by rows: the lower quarter after the tab, the middle onto it.
  const gfx::Rect row = unpinned->GetIdealBounds(1);
  // The expected indexes count from the first unpinned row, while GetDropIndex answers for the
  // whole strip; the number of pinned tabs makes up the difference.
  const int first = compound->NumPinnedTabs();
  struct Drop {
    int y;
    bool replace_allowed;
    DropIndex expected;
  } drops[] = {
      {row.y() + 2, true, {1, true, false}},
      {row.y() + row.height() / 2, true, {1, false, false}},
      {row.bottom() - 2, true, {2, true, false}},
      {row.y() + row.height() / 2 - 1, false, {1, true, false}},
      {row.y() + row.height() / 2 + 1, false, {2, true, false}},
  };
  // With replacing allowed, 2 below the row's top gives index 1, the middle gives index 1 as a
  // drop onto the tab, and 2 above the bottom gives index 2. Without it the row splits at its
  // middle: one pixel above gives 1, one below gives 2.
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.y);
    std::optional<DropIndex> index = unpinned->GetDropIndex({20, d.y}, d.replace_allowed);
    ASSERT_TRUE(index);
    EXPECT_EQ(d.expected.index + first, index->index);
    EXPECT_EQ(d.expected.relative_to_index, index->relative_to_index);
  }
}

}  // namespace
