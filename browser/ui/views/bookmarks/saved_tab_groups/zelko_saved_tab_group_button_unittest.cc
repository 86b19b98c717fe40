// Saved tab groups on the bookmark bar of real windows: a group saved from
// a window's tab strip shows as the product's button; its look follows
// whether the group is open, whether it has a title and whether its window
// paints as active; pressing it opens the group or goes to it. Pictures go
// to out/default/test_output.
#include "browser/ui/views/bookmarks/saved_tab_groups/zelko_saved_tab_group_button.h"

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/bookmarks/zelko_bookmark_bar_view.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "components/prefs/pref_service.h"
#include "components/saved_tab_groups/saved_tab_group_model.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/saved_tab_groups/saved_tab_group_model_factory.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/bookmarks/saved_tab_groups/saved_tab_group_bar.h"
#include "ui/gfx/color.h"
#include "redoze/browser/ui/views/tabs/tab_container.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"

namespace {

// A directory that can't be made is recorded as a test failure, but the path is still returned,
// since EXPECT_TRUE doesn't stop the caller.
base::FilePath OutputPath(const std::string& name) {
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  EXPECT_TRUE(base::CreateDirectory(dir)) << dir.value();
  return dir.AppendASCII(name);
}

// Each channel within `tolerance` of the expected colour.
::testing::AssertionResult Near(SkColor expected, SkColor actual, int tolerance = 3) {
  // The shifts pick blue, green, red and alpha out of the ARGB word, so alpha has to match as
  // well. With the default tolerance of 3, a channel of 0x29 passes against 0x26 and 0x2A fails.
  for (int shift : {0, 8, 16, 24}) {
    const int e = (expected >> shift) & 0xFF;
    const int a = (actual >> shift) & 0xFF;
    if (std::abs(e - a) > tolerance) {
      return ::testing::AssertionFailure()
             << std::hex << "expected 0x" << expected << ", got 0x" << actual;
    }
  }
  return ::testing::AssertionSuccess();
}

// Blends `top` by its alpha over `bottom`, which is taken as opaque: its alpha is ignored and the
// result is opaque. Adding 127 rounds to the nearest value: 200 at alpha 38 over 100 sums to
// 29300, which gives 115 where plain division would give 114.
SkColor Over(SkColor top, SkColor bottom) {
  const int a = SkColorGetA(top);
  auto mix = [a](int t, int b) { return (t * a + b * (255 - a) + 127) / 255; };
  return SkColorSetRGB(mix(SkColorGetR(top), SkColorGetR(bottom)),
                       mix(SkColorGetG(top), SkColorGetG(bottom)),
                       mix(SkColorGetB(top), SkColorGetB(bottom)));
}

// Helpers that reach from a window to its saved-group buttons. The model belongs to the regular
// profile, so a change made through one window can be checked in another window's bar.
class ZelkoSavedTabGroupButtonTest : public ZelkoBrowserTestBase {
 protected:
  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  static SavedTabGroupBar* BarOf(Browser* browser) {
    return static_cast<BookmarkBarView*>(ViewOf(browser)->bookmark_bar())->saved_tab_group_bar();
  }
  SavedTabGroupModel* model() { return SavedTabGroupModelFactory::GetForProfile(profile()); }
  // Marks the layout as stale and runs it at once, so that the bounds and positions read
  // afterwards reflect the latest change to the model or the tab strip.
  void Flush(Browser* browser) {
    ZelkoBrowserView* view = ViewOf(browser);
    view->InvalidateLayout();
    view->GetWidget()->LayoutRootViewIfNecessary();
  }
  // Groups the tabs at `indices` with a look and saves the group.
  std::string SaveGroup(Browser* browser, std::vector<int> indices, std::u16string title,
                        tab_groups::TabGroupColorId color) {
    TabStripModel* tabs = browser->tab_strip_model();
    const tab_groups::TabGroupId group = tabs->AddToNewGroup(indices);
    // The look is set before the group is saved, so the saved entry is made from a group that
    // already has its title and colour.
    tabs->SetTabGroupVisualData(group, {title, color, false});
    // A refused save becomes an empty string, which the tests check for instead of an optional.
    return SavedTabGroupBar::SaveGroup(browser, group).value_or("");
  }
  // Finds the button by the saved group's guid, as the window's own group id changes whenever the
  // group is closed and opened again. Returns null when this window's bar has no button for it; a
  // button of another class is reported as a failure before the cast.
  static ZelkoSavedTabGroupButton* ButtonFor(Browser* browser, const std::string& guid) {
    for (SavedTabGroupButton* button : BarOf(browser)->buttons()) {
      if (button->guid() == guid) {
        EXPECT_TRUE(button->IsViewClass<ZelkoSavedTabGroupButton>());
        return static_cast<ZelkoSavedTabGroupButton*>(button);
      }
    }
    return nullptr;
  }
};

TEST_F(ZelkoSavedTabGroupButtonTest, FrameColoursAreTheGroupsInEachWindowState) {
  // Checked against the colour ids' own order, not a copy of the table.
  for (int c = 0; c <= 8; ++c) {
    // The values 0 to 8 cover the nine group colours. The active and the inactive frame colours
    // each form a run of ids in that same order, so purple, which is 6, must sit six places after
    // grey in both runs.
    const auto color = static_cast<tab_groups::TabGroupColorId>(c);
    EXPECT_EQ(kColorTabGroupTabStripFrameActiveGrey + c,
              ZelkoSavedTabGroupButton::GetFrameColorId(color, true));
    EXPECT_EQ(kColorTabGroupTabStripFrameInactiveGrey + c,
              ZelkoSavedTabGroupButton::GetFrameColorId(color, false));
  }
}

TEST_F(ZelkoSavedTabGroupButtonTest, LookFollowsOpennessTitleAndWindowActivation) {
  profile()->GetPrefs()->SetBoolean("bookmark_bar.show_on_all_tabs", true);
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/",
                                           "https://d.test/"});
  const std::string work = SaveGroup(browser, {0, 1}, u"Work", tab_groups::TabGroupColorId::kBlue);
  const std::string untitled = SaveGroup(browser, {2}, u"", tab_groups::TabGroupColorId::kRed);
  ASSERT_FALSE(work.empty());
  ASSERT_FALSE(untitled.empty());
  Flush(browser);
  // These two pointers are used to the end of the test, so the bar has to keep the same button
  // views while the group is closed and reopened.
  ZelkoSavedTabGroupButton* work_button = ButtonFor(browser, work);
  ZelkoSavedTabGroupButton* untitled_button = ButtonFor(browser, untitled);
  ASSERT_TRUE(work_button && untitled_button);
  // Without a title the button falls back to the fixed square; the width of the titled one depends
  // on its text, so it is only compared with 20 and then with itself later.
  EXPECT_EQ(gfx::Size(20, 20), untitled_button->GetPreferredSize());
  const gfx::Size titled_size = work_button->GetPreferredSize();
  EXPECT_GT(titled_size.width(), 20);
  EXPECT_EQ(gfx::Insets::TLBR(5, 9, 5, 9), work_button->GetInsets());

  // The state carries over from row to row, and each row changes just one of the two flags, so a
  // wrong look points to that change. The group is closed in the second row and opened again in
  // the last.
  struct Case {
    const char* name;
    bool open;
    bool active;
  } cases[] = {
      {"open, active window", true, true},
      {"closed, active window", false, true},
      {"closed, inactive window", false, false},
      {"open, inactive window", true, false},
  };
  views::Widget* widget = ViewOf(browser)->GetWidget();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The saved entry holds a local group id only while the group is open in a window. Acting only
    // on a difference also keeps the close branch from reading an empty id.
    const bool is_open = model()->Get(work)->local_group_id.has_value();
    if (c.open != is_open) {
      if (c.open) {
        ASSERT_TRUE(BarOf(browser)->OpenSavedTabGroup(work));
      } else {
        TabStripModel* tabs = browser->tab_strip_model();
        // This ends the group in the strip but leaves its saved entry. The tabs outside the group
        // remain, so the window stays open for the next rows.
        tabs->CloseAllTabsInGroup(tab_groups::TabGroupId::FromRawValue(*model()->Get(work)->local_group_id));
      }
    }
    if (c.active) {
      widget->Activate();
    } else {
      widget->Deactivate();
    }
    // Both preconditions must hold before the colours mean anything, so a mismatch ends the test
    // here.
    ASSERT_EQ(c.active, widget->ShouldPaintAsActive());
    ASSERT_EQ(c.open, work_button->is_group_in_tabstrip());
    Flush(browser);
    const ui::ColorId id =
        ZelkoSavedTabGroupButton::GetFrameColorId(tab_groups::TabGroupColorId::kBlue, c.active);
    for (auto state : {views::Button::ButtonState::kNormal, views::Button::ButtonState::kHovered,
                       views::Button::ButtonState::kPressed, views::Button::ButtonState::kDisabled}) {
      // Hover, press and disabling must not change the title's colour; only the window's
      // activation does.
      EXPECT_EQ(id, work_button->GetTextColorId(state));
    }
    // The size never changes with the outline.
    EXPECT_EQ(titled_size, work_button->GetPreferredSize());
    EXPECT_EQ(gfx::Size(20, 20), untitled_button->GetPreferredSize());

    // Painted: the chip is the frame colour at 0x26 over the bar; the edge
    // is the frame colour at 0x99 only while the group is open.
    const SkColor frame = work_button->GetColor(id);
    const SkColor bar = work_button->GetColor(kColorBookmarkBarBackground);
    // The chip is translucent, so the bar's colour is laid down first; on an empty canvas the
    // pixels would not match the blend worked out below.
    gfx::Canvas canvas(work_button->bounds().size());
    canvas.FillRect(gfx::Rect(work_button->bounds().size()), bar);
    work_button->Paint(&canvas);
    const SkColor chip = Over(SkColorSetA(frame, 0x26), bar);
    // At x = 3 and half height the pixel lies inside the outline of 1 and left of the title, which
    // starts after an inset of 9, so only the chip is there.
    EXPECT_TRUE(Near(chip, canvas.GetPixel(3, work_button->height() / 2)));
    // The middle of the top row is on the outline and well away from the rounded corners.
    const SkColor edge = canvas.GetPixel(work_button->width() / 2, 0);
    if (c.open) {
      // The outline is drawn on top of the chip, hence two blends: the chip over the bar, then the
      // frame colour at 0x99 over that.
      EXPECT_TRUE(Near(Over(SkColorSetA(frame, 0x99), chip), edge, 12));
    } else {
      EXPECT_TRUE(Near(chip, edge));
    }
  }
}

// Follows one saved group through two windows of the same profile: open in the first, edited
// there, closed with that window, opened in the second and at last removed from the model.
TEST_F(ZelkoSavedTabGroupButtonTest, PressingOpensTheGroupOrGoesToIt) {
  profile()->GetPrefs()->SetBoolean("bookmark_bar.show_on_all_tabs", true);
  ZelkoBrowser* first = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/"});
  const std::string guid = SaveGroup(first, {1, 2}, u"Trip", tab_groups::TabGroupColorId::kGreen);
  ASSERT_FALSE(guid.empty());
  // Saving the same window group twice is refused.
  EXPECT_FALSE(SavedTabGroupBar::SaveGroup(
      first, *first->tab_strip_model()->GetTabGroupForTab(1)));
  ZelkoBrowser* second = Open(profile(), {"https://z.test/"});
  ASSERT_TRUE(ButtonFor(second, guid));
  // The group is open in the first window, yet the second window's button reports it as open too:
  // the state is about any window, not the button's own.
  EXPECT_TRUE(ButtonFor(second, guid)->is_group_in_tabstrip());

  // Open in the first window: a press in the second goes there.
  first->tab_strip_model()->ActivateTabAt(0);
  ButtonFor(second, guid)->OnMousePressed(
      ui::MouseEvent(ui::EventType::kMousePressed, {5, 5}, ui::EF_LEFT_MOUSE_BUTTON));
  ButtonFor(second, guid)->OnMouseReleased(
      ui::MouseEvent(ui::EventType::kMouseReleased, {5, 5}, ui::EF_LEFT_MOUSE_BUTTON));
  EXPECT_EQ(1, first->tab_strip_model()->active_index());
  // The count of 1 shows that the press went to the open group and did not open a second copy of
  // its tabs.
  EXPECT_EQ(1, second->tab_strip_model()->count());

  // A title or tab changed in the window is saved.
  TabStripModel* tabs = first->tab_strip_model();
  const tab_groups::TabGroupId local = *tabs->GetTabGroupForTab(1);
  tabs->SetTabGroupVisualData(local, {u"Holiday", tab_groups::TabGroupColorId::kPurple, false});
  EXPECT_EQ(u"Holiday", model()->Get(guid)->title);
  // The model keeps the colour as a plain number; 6 is purple.
  EXPECT_EQ(6, model()->Get(guid)->color);
  // The edit was made in the first window, and the second window's button shows it through the
  // shared model.
  EXPECT_EQ(u"Holiday", ButtonFor(second, guid)->GetText());
  tabs->RemoveFromGroup({2});
  ASSERT_EQ(1u, model()->Get(guid)->saved_tabs.size());
  EXPECT_EQ(GURL("https://b.test/"), model()->Get(guid)->saved_tabs[0].url);
  // Puts the third tab back, since the checks after the window closes expect both saved tabs.
  tabs->AddToExistingGroup({2}, local);
  ASSERT_EQ(2u, model()->Get(guid)->saved_tabs.size());

  // Closing the first window keeps the saved group whole, no longer open.
  first->CloseWindow();
  // Lets the closing finish. The tabs that go with the window must not be taken for tabs removed
  // from the group, or the saved entry would lose them.
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(model()->Get(guid));
  EXPECT_FALSE(model()->Get(guid)->local_group_id);
  EXPECT_EQ(2u, model()->Get(guid)->saved_tabs.size());
  EXPECT_FALSE(ButtonFor(second, guid)->is_group_in_tabstrip());

  // Now a press opens its tabs as the group at the end of this window.
  ASSERT_TRUE(BarOf(second)->OpenSavedTabGroup(guid));
  TabStripModel* second_tabs = second->tab_strip_model();
  // The window's own tab plus the two saved ones; the own tab stays at index 0 and outside the
  // group.
  ASSERT_EQ(3, second_tabs->count());
  EXPECT_EQ(GURL("https://b.test/"), second_tabs->GetWebContentsAt(1)->GetVisibleURL());
  EXPECT_EQ(GURL("https://c.test/"), second_tabs->GetWebContentsAt(2)->GetVisibleURL());
  const std::optional<tab_groups::TabGroupId> opened = second_tabs->GetTabGroupForTab(1);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened, second_tabs->GetTabGroupForTab(2));
  EXPECT_FALSE(second_tabs->GetTabGroupForTab(0));
  const TabGroup* group = second_tabs->group_model()->GetTabGroup(*opened);
  EXPECT_EQ(u"Holiday", group->visual_data()->title);
  EXPECT_EQ(tab_groups::TabGroupColorId::kPurple, group->visual_data()->color);
  // The saved entry now points to the group in this window, so later edits and presses are tied to
  // it.
  EXPECT_EQ(opened->raw_value(), model()->Get(guid)->local_group_id);
  EXPECT_TRUE(ButtonFor(second, guid)->is_group_in_tabstrip());
  EXPECT_FALSE(BarOf(second)->OpenSavedTabGroup("unknown"));

  // Removing the saved group takes its button away; the tabs stay.
  ASSERT_TRUE(model()->Remove(guid));
  // The link is cut on the saved side only: the button goes at once, while the three tabs stay in
  // the window.
  EXPECT_EQ(nullptr, ButtonFor(second, guid));
  EXPECT_EQ(3, second_tabs->count());
}

TEST_F(ZelkoSavedTabGroupButtonTest, PrivateWindowsNeitherShowNorSaveGroups) {
  ZelkoBrowser* regular = Open(profile(), {"https://a.test/"});
  ASSERT_FALSE(SaveGroup(regular, {0}, u"Kept", tab_groups::TabGroupColorId::kCyan).empty());
  ZelkoBrowser* private_window = Open(incognito(), {"https://secret.test/"});
  // The model already holds a group at this point, so an empty bar shows that a private window
  // leaves saved groups out.
  EXPECT_TRUE(BarOf(private_window)->buttons().empty());
  EXPECT_TRUE(SaveGroup(private_window, {0}, u"Secret", tab_groups::TabGroupColorId::kRed).empty());
  // The count is still that of the regular window's save, so nothing from the private window
  // reached the model.
  EXPECT_EQ(1u, model()->saved_tab_groups().size());
}

TEST_F(ZelkoSavedTabGroupButtonTest, BookmarkBarWithSavedGroupsIsDrawn) {
  profile()->GetPrefs()->SetBoolean("bookmark_bar.show_on_all_tabs", true);
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/",
                                           "https://d.test/", "https://e.test/"});
  SaveGroup(browser, {0}, u"Work", tab_groups::TabGroupColorId::kBlue);
  const std::string trip = SaveGroup(browser, {1}, u"Trip", tab_groups::TabGroupColorId::kOrange);
  SaveGroup(browser, {2}, u"", tab_groups::TabGroupColorId::kGreen);
  SaveGroup(browser, {3}, u"Reading", tab_groups::TabGroupColorId::kPurple);
  // One of them closed in the window: no outline.
  TabStripModel* tabs = browser->tab_strip_model();
  // The group's local id is read from the model because saving returned only the guid. The saved
  // entry survives the closing, so four buttons are still expected below.
  tabs->CloseAllTabsInGroup(tab_groups::TabGroupId::FromRawValue(*model()->Get(trip)->local_group_id));
  static_cast<BookmarkBarView*>(ViewOf(browser)->bookmark_bar())
      ->SetBookmarks({{u"News", "https://news.test/"}, {u"Docs", "https://docs.test/"}});
  Flush(browser);
  SavedTabGroupBar* bar = BarOf(browser);
  ASSERT_EQ(4u, bar->buttons().size());
  // Starts at the second button and compares each one with its left neighbour, so the buttons must
  // lie in list order with exactly the set spacing between them.
  for (size_t i = 1; i < bar->buttons().size(); ++i) {
    EXPECT_EQ(bar->buttons()[i - 1]->bounds().right() + SavedTabGroupBar::kButtonSpacing,
              bar->buttons()[i]->x());
  }
  // The bookmarks follow the groups.
  auto* bookmarks = static_cast<BookmarkBarView*>(ViewOf(browser)->bookmark_bar());
  EXPECT_GT(bookmarks->bookmark_buttons()[0]->x(), bar->bounds().right());
  // The strip's tabs slide to their places: draw them there.
  ViewOf(browser)->tab_strip_region_view()->tab_strip()->tab_container()->CompleteAnimationAndLayout();
  ASSERT_TRUE(DrawWindowWithChildren(ViewOf(browser)->GetWidget())
                  ->WriteToPng(OutputPath("saved_tab_groups_bookmark_bar.png")));
}

}  // namespace
