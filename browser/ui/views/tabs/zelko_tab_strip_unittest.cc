// The tab strip in real windows: the horizontal strip with pinned tabs,
// groups, a split-view pair and a hover card; the vertical strip expanded,
// collapsed and floating on mock time, resized and reset; the context
// menu; switching orientation; and drags within a strip, between windows
// and out into a new window. Pictures go to out/default/test_output.
#include "browser/ui/views/tabs/zelko_tab_strip.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "base/threading/platform_thread.h"
#include "browser/ui/tabs/split_view_browser_data.h"
#include "browser/ui/tabs/tab_colors.h"
#include "browser/ui/tabs/tab_prefs.h"
#include "browser/ui/tabs/zelko_tab_strip_model.h"
#include "browser/ui/tabs/zelko_tab_menu_model.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/tab_cycling_event_handler.h"
#include "browser/ui/views/frame/vertical_tab_strip_region_view.h"
#include "browser/ui/views/frame/vertical_tab_strip_root_view.h"
#include "browser/ui/views/frame/vertical_tab_strip_widget_delegate_view.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/frame/zelko_tab_strip_region_view.h"
#include "browser/ui/views/tabs/talvex_brand_view.h"
#include "browser/ui/views/tabs/tab_strip_icons.h"
#include "browser/ui/views/tabs/vertical_tab_button.h"
#include "browser/ui/views/tabs/zelko_new_tab_button.h"
#include "ui/native_theme/native_theme.h"
#include "browser/ui/views/tabs/zelko_tab_search_button.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/zelko_command_ids.h"
#include "browser/ui/views/tabs/zelko_tab.h"
#include "browser/ui/views/tabs/zelko_tab_container.h"
#include "browser/ui/views/tabs/zelko_tab_context_menu_contents.h"
#include "browser/ui/views/tabs/zelko_tab_drag_controller.h"
#include "browser/ui/views/tabs/zelko_tab_group_views.h"
#include "browser/zelko_features.h"
#include "components/favicon/core/favicon_service.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/sessions/core/tab_restore_service.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/favicon/content_favicon_driver.h"
#include "redoze/browser/favicon/favicon_service_factory.h"
#include "redoze/browser/sessions/browser_live_tab_context.h"
#include "redoze/browser/sessions/tab_restore_service_factory.h"
#include "redoze/browser/ui/views/tabs/tab_search_button.h"
#include "ui/gfx/codec/png_codec.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "redoze/browser/test/base/testing_browser_process.h"
#include "redoze/browser/upgrade_detector/upgrade_detector.h"
#include "ui/display/screen.h"
#include "ui/gfx/path.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "ui/views/controls/scroll_bar.h"
#include "ui/views/controls/textfield.h"

namespace {

using State = VerticalTabStripRegionView::State;

base::FilePath OutputPath(const std::string& name) {
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  EXPECT_TRUE(base::CreateDirectory(dir)) << dir.value();
  return dir.AppendASCII(name);
}

ui::MouseEvent Mouse(ui::EventType type, const gfx::Point& p, int flags = ui::EF_LEFT_MOUSE_BUTTON) {
  return ui::MouseEvent(type, p, flags);
}

class ZelkoTabStripTest : public ZelkoBrowserTestBase {
 protected:
  ZelkoTabStripTest() : ZelkoBrowserTestBase(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {
    features_.InitAndEnableFeature(zelko::features::kZelkoSplitView);
  }

  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  static ZelkoTabStrip* StripOf(Browser* browser) {
    return static_cast<ZelkoTabStrip*>(ViewOf(browser)->tab_strip_region_view()->tab_strip());
  }
  void Flush(Browser* browser) {
    task_environment_.FastForwardBy(base::Milliseconds(500));
    ZelkoBrowserView* view = ViewOf(browser);
    view->InvalidateLayout();
    view->GetWidget()->LayoutRootViewIfNecessary();
    for (views::Widget* child : view->GetWidget()->GetOpenChildWidgets()) {
      child->LayoutRootViewIfNecessary();
    }
  }

  // The window with the widgets over it (the vertical strip, cards, menus).
  static std::unique_ptr<gfx::Canvas> Draw(ZelkoBrowserView* view) {
    return DrawWindowWithChildren(view->GetWidget());
  }

  ZelkoBrowser* OpenHorizontal(std::initializer_list<const char*> urls) {
    profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
    ZelkoBrowser* browser = Open(profile(), urls);
    Flush(browser);
    return browser;
  }

  // Two pinned tabs, an expanded and a collapsed group, a split pair.
  static void Arrange(Browser* browser) {
    TabStripModel* model = browser->tab_strip_model();
    const char16_t* titles[] = {u"Talvex", u"Mail", u"Docs", u"Calendar", u"News", u"Left page",
                                u"Right page", u"Shop"};
    for (int i = 0; i < model->count() && i < 8; ++i) {
      model->GetWebContentsAt(i)->SetTitle(titles[i]);
    }
    model->SetTabPinned(0, true);
    model->SetTabPinned(1, true);
    const tab_groups::TabGroupId work = model->AddToNewGroup({2, 3});
    model->SetTabGroupVisualData(work, {u"Work", tab_groups::TabGroupColorId::kBlue, false});
    const tab_groups::TabGroupId later = model->AddToNewGroup({4});
    model->SetTabGroupVisualData(later, {u"Later", tab_groups::TabGroupColorId::kOrange, true});
    SplitViewBrowserData::FromBrowser(browser)->TileTabs(
        {model->GetTabHandleAt(5), model->GetTabHandleAt(6)});
    model->ActivateTabAt(3);
  }

  base::test::ScopedFeatureList features_;
};

TEST_F(ZelkoTabStripTest, HorizontalStripWithPinnedTabsGroupsAPairAndAHoverCard) {
  ZelkoBrowser* browser =
      OpenHorizontal({"https://talvex.test/", "https://mail.test/", "https://docs.test/",
                      "https://calendar.test/", "https://news.test/", "https://left.test/",
                      "https://right.test/", "https://shop.test/"});
  Arrange(browser);
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  ASSERT_TRUE(strip->tab_container()->IsViewClass<ZelkoTabContainer>());
  ASSERT_FALSE(strip->tab_container()->IsViewClass<ZelkoCompoundTabContainer>());
  ASSERT_EQ(8, strip->GetTabCount());
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(dynamic_cast<ZelkoTab*>(strip->tab_at(i))) << i;
  }
  // Pinned tabs at the tab style's pinned width; the rest at most 241.
  EXPECT_EQ(38, strip->tab_at(0)->width());
  EXPECT_EQ(38, strip->tab_at(1)->width());
  EXPECT_LE(strip->tab_at(2)->width(), 241);
  EXPECT_GT(strip->tab_at(2)->width(), 44);
  // The collapsed group shows only its header.
  EXPECT_EQ(0, strip->tab_at(4)->width());
  auto* container = static_cast<ZelkoTabContainer*>(strip->tab_container());
  TabGroupHeader* work = container->GetGroupHeader(*browser->tab_strip_model()->GetTabGroupForTab(2));
  ASSERT_TRUE(work);
  EXPECT_TRUE(work->IsViewClass<ZelkoTabGroupHeader>());
  EXPECT_LT(work->x(), strip->tab_at(2)->x());
  // The newer look: a tinted chip, the title in the group colour, no tint
  // on the tabs themselves.
  EXPECT_TRUE(work->chip_has_background());
  EXPECT_EQ(13, work->title_font_size());
  EXPECT_FALSE(strip->tab_at(2)->GetGroupColor().has_value());
  // Split pair: one tile of radius 12 behind both.
  EXPECT_TRUE(strip->IsTabTiled(strip->tab_at(5)));
  EXPECT_TRUE(strip->IsFirstTabInTile(strip->tab_at(5)));
  EXPECT_FALSE(strip->IsFirstTabInTile(strip->tab_at(6)));
  EXPECT_EQ(1, strip->GetTabTilePosition(5));
  EXPECT_EQ(2, strip->GetTabTilePosition(6));
  EXPECT_EQ(0, strip->GetTabTilePosition(7));
  // The hover card opens below the tab.
  strip->UpdateHoverCard(strip->tab_at(3), HoverCardUpdateType::kHover);
  TabHoverCardController* cards = strip->hover_card_controller();
  ASSERT_TRUE(cards->IsHoverCardVisible());
  EXPECT_EQ(Tab::TitleFor(browser->tab_strip_model()->GetWebContentsAt(3)), cards->hover_card()->title());
  EXPECT_EQ(views::BubbleDialogDelegateView::Arrow::kTopCenter, cards->hover_card()->arrow());
  std::unique_ptr<gfx::Canvas> canvas = Draw(ViewOf(browser));
  ASSERT_EQ(1u, container->painted_tiles_for_testing().size());
  const gfx::Rect tile = container->painted_tiles_for_testing().front();
  EXPECT_EQ(strip->tab_at(5)->x(), tile.x());
  EXPECT_EQ(strip->tab_at(6)->bounds().right(), tile.right());
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("tab_strip_horizontal.png")));
  // Hover mode 0: tooltips, no card.
  strip->UpdateHoverCard(nullptr, HoverCardUpdateType::kHover);
  profile()->GetPrefs()->SetInteger(tabs::kTabHoverMode, 0);
  strip->UpdateHoverCard(strip->tab_at(2), HoverCardUpdateType::kHover);
  EXPECT_FALSE(cards->IsHoverCardVisible());
  EXPECT_EQ(strip->tab_at(2)->data().title, strip->tab_at(2)->GetTooltipText({}));
  profile()->GetPrefs()->SetInteger(tabs::kTabHoverMode, 1);
  EXPECT_EQ(u"", strip->tab_at(2)->GetTooltipText({}));
}

// The reopen item says what it will reopen: the newest closed entry, a
// tab or a whole window (a tab while nothing was closed).
TEST_F(ZelkoTabStripTest, TheReopenItemNamesWhatWillReopen) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/"});
  TabStripModel* model = browser->tab_strip_model();
  auto reopen_label = [&] {
    ZelkoTabMenuModel menu(nullptr, model, 0, /*is_vertical_tab=*/false);
    std::optional<size_t> at = menu.GetIndexOfCommandId(kCommandRestoreTab);
    return at ? menu.GetLabelAt(*at) : std::u16string();
  };
  EXPECT_EQ(u"Reopen closed tab", reopen_label());
  ZelkoBrowser* other = OpenHorizontal({"https://d.test/", "https://e.test/"});
  other->CloseWindow();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(u"Reopen closed window", reopen_label());
  model->CloseWebContentsAt(2, TabStripModel::CLOSE_USER_GESTURE |
                                   TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  EXPECT_EQ(u"Reopen closed tab", reopen_label());
}

TEST_F(ZelkoTabStripTest, ContextMenuActsOnlyOnTheTabItWasOpenedFor) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/"});
  ZelkoTabStrip* strip = StripOf(browser);
  auto* controller = static_cast<ZelkoBrowserTabStripController*>(strip->controller());
  const gfx::Point at = views::View::ConvertPointToScreen(strip->tab_at(1), {20, 20});
  strip->ShowContextMenuForTab(strip->tab_at(1), at);
  ZelkoTabContextMenuContents* menu = controller->context_menu_contents();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->menu_widget());
  ZelkoTabMenuModel* model = menu->model();
  // The product's items are there; the vertical-tabs item is unchecked in
  // a horizontal window, bring-all hidden for the only window.
  bool has_vertical = false;
  for (size_t i = 0; i < model->GetItemCount(); ++i) {
    has_vertical = has_vertical || model->GetCommandIdAt(i) == kCommandShowVerticalTabs;
  }
  EXPECT_TRUE(has_vertical);
  EXPECT_FALSE(menu->IsCommandIdChecked(kCommandShowVerticalTabs));
  EXPECT_TRUE(menu->IsCommandIdVisible(kCommandShowVerticalTabs));
  EXPECT_FALSE(menu->IsCommandIdVisible(kCommandBringAllTabsToThisWindow));
  EXPECT_TRUE(menu->IsCommandIdEnabled(kCommandCloseTab));
  ASSERT_TRUE(Draw(ViewOf(browser))->WriteToPng(OutputPath("tab_context_menu.png")));
  // The tab closes while its menu is open: the menu does nothing more,
  // though another tab now stands at its index.
  browser->tab_strip_model()->CloseWebContentsAt(1, TabStripModel::CLOSE_NONE);
  Flush(browser);
  ASSERT_EQ(2, browser->tab_strip_model()->count());
  EXPECT_FALSE(menu->IsCommandIdEnabled(kCommandCloseTab));
  menu->ExecuteCommand(kCommandCloseTab, 0);
  EXPECT_EQ(2, browser->tab_strip_model()->count());
  // Nor does a product item that names the tab by its old index.
  menu->ExecuteCommand(kCommandToggleTabMuted, 0);
  EXPECT_FALSE(browser->tab_strip_model()->GetWebContentsAt(1)->IsAudioMuted());
  // Opening a second menu replaces the first.
  strip->ShowContextMenuForTab(strip->tab_at(0), at);
  EXPECT_NE(menu, controller->context_menu_contents());
  controller->context_menu_contents()->ExecuteCommand(kCommandShowVerticalTabs, 0);
  EXPECT_TRUE(profile()->GetPrefs()->GetBoolean(tabs::kVerticalTabsEnabled));
}

TEST_F(ZelkoTabStripTest, VerticalStripExpandedCollapsedAndFloating) {
  ZelkoBrowser* browser = Open(profile(), {"https://talvex.test/", "https://mail.test/",
                                           "https://docs.test/", "https://calendar.test/",
                                           "https://news.test/", "https://left.test/",
                                           "https://right.test/", "https://shop.test/"});
  Arrange(browser);
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  VerticalTabStripRegionView* region = view->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  ZelkoTabStrip* strip = StripOf(browser);
  ASSERT_TRUE(strip->tab_container()->IsViewClass<ZelkoCompoundTabContainer>());
  views::Widget* strip_widget = region->GetWidget();
  ASSERT_TRUE(strip_widget);
  views::View* host = view->vertical_tab_strip_host_view();
  // Expanded: 220 and the 1-pixel separator.
  EXPECT_EQ(State::kExpanded, region->state());
  EXPECT_EQ(221, region->width());
  // The widget adds the host's 1-pixel edge at the window's side.
  EXPECT_EQ(222, strip_widget->GetWindowBoundsInScreen().width());
  EXPECT_EQ(host->GetBoundsInScreen().x(), strip_widget->GetWindowBoundsInScreen().x());
  // Pinned squares in a grid, rows below with grouped rows indented.
  EXPECT_EQ(gfx::Size(34, 34), strip->tab_at(0)->bounds().size());
  EXPECT_EQ(strip->tab_at(0)->y(), strip->tab_at(1)->y());
  EXPECT_EQ(34, strip->tab_at(2)->height());
  EXPECT_EQ(strip->tab_at(7)->x(), 2);
  EXPECT_EQ(strip->tab_at(2)->x(), 6);
  ASSERT_TRUE(Draw(view)->WriteToPng(OutputPath("vertical_tabs_expanded.png")));

  // Collapsed by the toggle: 38 wide, stored.
  region->OnToggleButtonPressed();
  Flush(browser);
  EXPECT_EQ(State::kCollapsed, region->state());
  EXPECT_TRUE(profile()->GetPrefs()->GetBoolean(tabs::kVerticalTabsCollapsed));
  EXPECT_EQ(39, region->width());
  EXPECT_EQ(40, host->width());
  EXPECT_EQ(34, strip->tab_at(7)->width());
  ASSERT_TRUE(Draw(view)->WriteToPng(OutputPath("vertical_tabs_collapsed.png")));

  // Hovering floats it after 400 ms, over the page: the host keeps 38.
  view->GetWidget()->Activate();
  region->OnMouseEntered(Mouse(ui::EventType::kMouseEntered, {5, 5}));
  EXPECT_TRUE(region->floating_timer_running());
  task_environment_.FastForwardBy(base::Milliseconds(399));
  EXPECT_EQ(State::kCollapsed, region->state());
  task_environment_.FastForwardBy(base::Milliseconds(2));
  EXPECT_EQ(State::kFloating, region->state());
  Flush(browser);
  EXPECT_EQ(222, strip_widget->GetWindowBoundsInScreen().width());
  EXPECT_EQ(40, host->width());
  EXPECT_TRUE(strip->IsVerticalTabsFloating());
  EXPECT_TRUE(profile()->GetPrefs()->GetBoolean(tabs::kVerticalTabsCollapsed));
  ASSERT_TRUE(Draw(view)->WriteToPng(OutputPath("vertical_tabs_floating.png")));
  // Leaving collapses it; floating is never stored.
  region->OnMouseExited(Mouse(ui::EventType::kMouseExited, {300, 5}));
  EXPECT_EQ(State::kCollapsed, region->state());
  EXPECT_TRUE(profile()->GetPrefs()->GetBoolean(tabs::kVerticalTabsCollapsed));

  // With floating switched off hovering does nothing.
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsFloatingEnabled, false);
  region->OnMouseEntered(Mouse(ui::EventType::kMouseEntered, {5, 5}));
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(State::kCollapsed, region->state());
  region->OnMouseExited(Mouse(ui::EventType::kMouseExited, {300, 5}));
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsFloatingEnabled, true);
  // A deactivated window never floats; the timer is dropped.
  region->OnMouseEntered(Mouse(ui::EventType::kMouseEntered, {5, 5}));
  view->GetWidget()->Deactivate();
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(State::kCollapsed, region->state());

  // Another window of the profile follows the stored state.
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsCollapsed, false);
  EXPECT_EQ(State::kExpanded, region->state());
}

TEST_F(ZelkoTabStripTest, ResizingWritesTheWidthOnlyWhenItChangesAndADoubleClickResets) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  PrefService* prefs = profile()->GetPrefs();
  int writes = 0;
  PrefChangeRegistrar registrar;
  registrar.Init(prefs);
  registrar.Add(tabs::kVerticalTabsExpandedWidth,
                base::BindRepeating([](int* writes) { ++*writes; }, &writes));
  struct Case {
    int amount;
    bool done;
    int width;
    int writes;
  } steps[] = {
      {30, false, 250, 1},    {30, false, 250, 1},  // the same width again: no write
      {1000, false, 482, 2},  {-1000, false, 114, 3},  // clamped to 114 ... 482
      {-5, true, 215, 4},  // the pointer's place, not a step: back near the start
  };
  for (const auto& s : steps) {
    region->OnResize(s.amount, s.done);
    EXPECT_EQ(s.width, prefs->GetInteger(tabs::kVerticalTabsExpandedWidth)) << s.amount;
    EXPECT_EQ(s.writes, writes) << s.amount;
  }
  Flush(browser);
  EXPECT_EQ(216, region->width());
  // A double click with the left button alone puts the default back and
  // leaves no user value; the right button changes nothing.
  ResettableResizeArea* handle = region->resize_area();
  ui::MouseEvent right = Mouse(ui::EventType::kMouseReleased, {1, 1}, ui::EF_RIGHT_MOUSE_BUTTON);
  right.SetClickCount(2);
  handle->OnMouseReleased(right);
  EXPECT_TRUE(prefs->HasPrefPath(tabs::kVerticalTabsExpandedWidth));
  ui::MouseEvent both = Mouse(ui::EventType::kMouseReleased, {1, 1},
                              ui::EF_LEFT_MOUSE_BUTTON | ui::EF_RIGHT_MOUSE_BUTTON);
  both.SetClickCount(2);
  handle->OnMouseReleased(both);
  EXPECT_TRUE(prefs->HasPrefPath(tabs::kVerticalTabsExpandedWidth));
  ui::MouseEvent twice = Mouse(ui::EventType::kMouseReleased, {1, 1});
  twice.SetClickCount(3);
  handle->OnMouseReleased(twice);
  EXPECT_FALSE(prefs->HasPrefPath(tabs::kVerticalTabsExpandedWidth));
  Flush(browser);
  EXPECT_EQ(221, region->width());
  // Collapsed, the handle is off.
  region->SetState(State::kCollapsed);
  EXPECT_FALSE(handle->GetEnabled());
}

// The handle held, the strip collapsed by its command (which a key may be
// bound to), then dragged and let go: the rest of the drag is dropped and
// the browser goes on; expanded again, the handle takes a new drag.
TEST_F(ZelkoTabStripTest, CollapsingByCommandWhileTheHandleIsHeldDropsTheRestOfTheDrag) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  views::Widget* strip_widget = region->GetWidget();
  PrefService* prefs = profile()->GetPrefs();
  auto handle_point = [&] {
    return views::View::ConvertPointFromScreen(
        strip_widget->GetRootView(), region->resize_area()->GetBoundsInScreen().CenterPoint());
  };
  auto send = [&](ui::EventType type, const gfx::Point& at) {
    ui::MouseEvent event = Mouse(type, at);
    strip_widget->OnMouseEvent(&event);
  };
  const gfx::Point handle = handle_point();
  send(ui::EventType::kMousePressed, handle);
  ASSERT_EQ(region->resize_area(), strip_widget->GetPressedViewForTesting());
  send(ui::EventType::kMouseDragged, {handle.x + 20, handle.y});
  EXPECT_EQ(240, prefs->GetInteger(tabs::kVerticalTabsExpandedWidth));
  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_TOGGLE_VERTICAL_TABS_EXPANDED));
  EXPECT_EQ(State::kCollapsed, region->state());
  EXPECT_FALSE(region->controller()->IsResizing());
  send(ui::EventType::kMouseDragged, {handle.x + 40, handle.y});
  send(ui::EventType::kMouseReleased, {handle.x + 40, handle.y});
  EXPECT_EQ(nullptr, strip_widget->GetPressedViewForTesting());
  EXPECT_EQ(240, prefs->GetInteger(tabs::kVerticalTabsExpandedWidth));
  // Reports the handle sends after the collapse ask for nothing.
  region->OnResize(100, true);
  EXPECT_EQ(240, prefs->GetInteger(tabs::kVerticalTabsExpandedWidth));

  ASSERT_TRUE(browser->command_controller()->ExecuteCommand(IDC_TOGGLE_VERTICAL_TABS_EXPANDED));
  Flush(browser);
  ASSERT_EQ(State::kExpanded, region->state());
  const gfx::Point again = handle_point();
  send(ui::EventType::kMousePressed, again);
  send(ui::EventType::kMouseDragged, {again.x + 10, again.y});
  send(ui::EventType::kMouseReleased, {again.x + 10, again.y});
  EXPECT_EQ(250, prefs->GetInteger(tabs::kVerticalTabsExpandedWidth));
  EXPECT_FALSE(region->controller()->IsResizing());
}

// On the right the handle is the strip's left edge: dragging it left
// widens the strip, right narrows it.
TEST_F(ZelkoTabStripTest, OnTheRightTheHandleWidensTheStripTowardsTheLeft) {
  PrefService* prefs = profile()->GetPrefs();
  prefs->SetBoolean(tabs::kVerticalTabsOnRight, true);
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  ASSERT_EQ(0, region->resize_area()->x());
  struct Step {
    int amount;
    bool done;
    int width;
  } steps[] = {{-30, false, 250}, {40, false, 180}, {-1000, true, 482}, {1000, true, 114}};
  for (const Step& s : steps) {
    region->OnResize(s.amount, s.done);
    EXPECT_EQ(s.width, prefs->GetInteger(tabs::kVerticalTabsExpandedWidth)) << s.amount;
    Flush(browser);
  }
}

TEST_F(ZelkoTabStripTest, FullScreenWithoutTheToolbarHidesTheStripUntilHovered) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  VerticalTabStripRegionView* region = view->vertical_tab_strip_region_view();
  PrefService* prefs = profile()->GetPrefs();
  // With the toolbar kept in full screen nothing changes.
  view->SetFullscreen(true);
  Flush(browser);
  EXPECT_EQ(State::kExpanded, region->state());
  EXPECT_TRUE(region->GetVisible());
  // Without it: collapsed, hidden, no room kept, 2 wide when collapsed.
  prefs->SetBoolean("browser.show_fullscreen_toolbar", false);
  Flush(browser);
  EXPECT_EQ(State::kCollapsed, region->state());
  EXPECT_FALSE(region->GetVisible());
  EXPECT_EQ(gfx::Size(), region->GetMinimumSize());
  EXPECT_EQ(2, region->GetPreferredWidthForState(State::kCollapsed, true, true).width());
  // Hovering floats it after 400 ms even with floating mode off; leaving
  // collapses and hides it again.
  prefs->SetBoolean(tabs::kVerticalTabsFloatingEnabled, false);
  view->GetWidget()->Activate();
  region->OnMouseEntered(Mouse(ui::EventType::kMouseEntered, {1, 1}));
  task_environment_.FastForwardBy(base::Milliseconds(401));
  EXPECT_EQ(State::kFloating, region->state());
  EXPECT_TRUE(region->GetVisible());
  region->OnMouseExited(Mouse(ui::EventType::kMouseExited, {400, 1}));
  EXPECT_EQ(State::kCollapsed, region->state());
  EXPECT_FALSE(region->GetVisible());
  // Out of full screen it shows again.
  view->SetFullscreen(false);
  Flush(browser);
  EXPECT_TRUE(region->GetVisible());
}

TEST_F(ZelkoTabStripTest, SwitchingOrientationSwapsContainersAndKeepsTheViews) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/",
                                          "https://d.test/"});
  TabStripModel* model = browser->tab_strip_model();
  model->SetTabPinned(0, true);
  const tab_groups::TabGroupId group = model->AddToNewGroup({2, 3});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  std::vector<Tab*> tabs;
  for (int i = 0; i < 4; ++i) {
    tabs.push_back(strip->tab_at(i));
  }
  // A drag under way: its header keeps being dragged in the new container.
  TabContainer* old = strip->tab_container();
  ASSERT_TRUE(old->GetGroupHeader(group));
  old->GetGroupHeader(group)->set_dragging(true);
  EXPECT_EQ(view->top_container(), view->tab_strip_region_view()->parent());

  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, true);
  Flush(browser);
  ASSERT_TRUE(strip->tab_container()->IsViewClass<ZelkoCompoundTabContainer>());
  auto* compound = static_cast<ZelkoCompoundTabContainer*>(strip->tab_container());
  EXPECT_TRUE(compound->scroll_view());
  EXPECT_EQ(1, compound->NumPinnedTabs());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tabs[i], strip->tab_at(i)) << i;
  }
  EXPECT_TRUE(strip->tab_container()->GetGroupHeader(group)->dragging());
  EXPECT_TRUE(view->vertical_tab_strip_region_view()->Contains(view->tab_strip_region_view()));
  EXPECT_TRUE(strip->zelko_hover_card_controller()->is_vertical());
  EXPECT_EQ(tabs[2]->group(), group);

  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
  Flush(browser);
  EXPECT_FALSE(strip->tab_container()->IsViewClass<ZelkoCompoundTabContainer>());
  EXPECT_TRUE(strip->tab_container()->IsViewClass<ZelkoTabContainer>());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tabs[i], strip->tab_at(i)) << i;
  }
  EXPECT_EQ(view->top_container(), view->tab_strip_region_view()->parent());
  EXPECT_FALSE(strip->zelko_hover_card_controller()->is_vertical());
  // Re-adding the strip to a widget keeps a container that already fits.
  TabContainer* kept = strip->tab_container();
  strip->UpdateTabContainer();
  EXPECT_EQ(kept, strip->tab_container());
}

}  // namespace

namespace {

class TabDragTest : public ZelkoTabStripTest {
 protected:
  // A press on `view` at `at`, then the pointer moved by `delta` (a real
  // drag through the strip's controller).
  static void Drag(TabStrip* strip, TabSlotView* view, const gfx::Point& at, const gfx::Vector2d& delta,
                   bool release = true) {
    const ui::MouseEvent press = Mouse(ui::EventType::kMousePressed, at);
    strip->MaybeStartDrag(view, press, strip->model()->selection_model());
    // The pointer in the strip's terms: the dragged view itself moves.
    const gfx::Point start = views::View::ConvertPointToTarget(view, strip, at);
    for (int step = 1; step <= 4; ++step) {
      const gfx::Point p(start.x + delta.x * step / 4, start.y + delta.y * step / 4);
      strip->ContinueDrag(strip, Mouse(ui::EventType::kMouseDragged, p));
    }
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
  Drag(strip, strip->tab_at(0), {20, 10}, {step * 2 + 10, 0});
  Flush(browser);
  EXPECT_EQ((std::vector<std::u16string>{u"B", u"C", u"A", u"D", u"E"}), Titles(browser));
  EXPECT_FALSE(TabDragController::GetActive());
  // Between two tabs of one group the dragged tab joins it.
  TabStripModel* model = browser->tab_strip_model();
  const tab_groups::TabGroupId group = model->AddToNewGroup({1, 2});  // C and A
  Flush(browser);
  model->ActivateTabAt(4);
  const int to_a = strip->tab_at(2)->x() - strip->tab_at(4)->x();
  Drag(strip, strip->tab_at(4), {20, 10}, {to_a + 10, 0});
  Flush(browser);
  EXPECT_EQ((std::vector<std::u16string>{u"B", u"C", u"E", u"A", u"D"}), Titles(browser));
  EXPECT_EQ(group, model->GetTabGroupForTab(2));
  // Dragged out of the group to the far end, it leaves it.
  model->ActivateTabAt(2);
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
  strip->ContinueDrag(strip, Mouse(ui::EventType::kMouseDragged, {start.x, start.y + 6}));
  Flush(browser);
  for (int step = 1; step <= 4; ++step) {
    strip->ContinueDrag(strip, Mouse(ui::EventType::kMouseDragged,
                                     {start.x + 30 * step, start.y + 6 + 17 * step}));
  }
  auto* drag = static_cast<ZelkoTabDragController*>(TabDragController::GetActive());
  ASSERT_TRUE(drag);
  EXPECT_TRUE(drag->is_vertical());
  EXPECT_EQ(State::kExpanded, region->state());
  // The row stays at the leading edge however far the pointer went sideways.
  Tab* dragged = strip->tab_at(model->active_index());
  EXPECT_EQ(0, views::View::ConvertPointToTarget(dragged->parent(), strip, dragged->bounds().origin()).x);
  strip->EndDrag(false);
  Flush(browser);
  EXPECT_EQ((std::vector<std::u16string>{u"A", u"C", u"D", u"B", u"E"}), Titles(browser));
  // The pointer was not over the strip: it collapses again.
  EXPECT_EQ(State::kCollapsed, region->state());

  // A pinned tab and an unpinned one selected together: no drag starts.
  model->ActivateTabAt(2);
  model->ToggleSelectionAt(0);
  ASSERT_TRUE(model->IsTabSelected(0));
  strip->MaybeStartDrag(strip->tab_at(2), Mouse(ui::EventType::kMousePressed, {5, 5}),
                        model->selection_model());
  EXPECT_FALSE(TabDragController::GetActive());
  strip->MaybeStartDrag(strip->tab_at(0), Mouse(ui::EventType::kMousePressed, {5, 5}),
                        model->selection_model());
  EXPECT_FALSE(TabDragController::GetActive());
}

TEST_F(TabDragTest, BothTabsOfATileMoveTogether) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/",
                                          "https://d.test/"});
  Name(browser);
  TabStripModel* model = browser->tab_strip_model();
  SplitViewBrowserData::FromBrowser(browser)->TileTabs({model->GetTabHandleAt(0), model->GetTabHandleAt(1)});
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  model->ActivateTabAt(0);
  const int step = strip->tab_at(1)->x() - strip->tab_at(0)->x();
  Drag(strip, strip->tab_at(0), {20, 10}, {step * 2 + 10, 0});
  Flush(browser);
  EXPECT_EQ((std::vector<std::u16string>{u"C", u"D", u"A", u"B"}), Titles(browser));
}

TEST_F(TabDragTest, DraggingOutMakesANewWindowAndOverAnotherWindowMovesThere) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/"});
  Name(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  const size_t windows = BrowserList::GetInstance()->size();
  browser->tab_strip_model()->ActivateTabAt(2);
  Drag(strip, strip->tab_at(2), {20, 10}, {40, 400});
  Flush(browser);
  ASSERT_EQ(windows + 1, BrowserList::GetInstance()->size());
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
  const gfx::Point start = views::View::ConvertPointToScreen(strip->tab_at(1), {20, 10});
  browser->tab_strip_model()->ActivateTabAt(1);
  Drag(strip, strip->tab_at(1), {20, 10}, {target.x - start.x, target.y - start.y});
  Flush(other);
  EXPECT_EQ((std::vector<std::u16string>{u"A"}), Titles(browser));
  EXPECT_EQ(2, other->tab_strip_model()->count());
  EXPECT_FALSE(TabDragController::GetActive());
}

TEST_F(TabDragTest, SharedPinnedTabsNeverLeaveTheirWindow) {
  base::test::ScopedFeatureList shared;
  shared.InitAndEnableFeature(zelko::features::kZelkoSharedPinnedTabs);
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/"});
  browser->tab_strip_model()->SetTabPinned(0, true);
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  const size_t windows = BrowserList::GetInstance()->size();
  browser->tab_strip_model()->ActivateTabAt(0);
  Drag(strip, strip->tab_at(0), {10, 10}, {20, 400}, /*release=*/false);
  ASSERT_TRUE(TabDragController::GetActive());
  EXPECT_FALSE(TabDragController::GetActive()->is_detachable());
  strip->EndDrag(false);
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
    EXPECT_TRUE(display::Screen::GetScreen()->GetDisplayNearestPoint(arrow.origin()).bounds.Contains(arrow));
    unpinned->HandleDragExited();
    EXPECT_FALSE(unpinned->drop_arrow());
  }
  // Drops by rows: the lower quarter after the tab, the middle onto it.
  const gfx::Rect row = unpinned->GetIdealBounds(1);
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
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.y);
    std::optional<DropIndex> index = unpinned->GetDropIndex({20, d.y}, d.replace_allowed);
    ASSERT_TRUE(index);
    EXPECT_EQ(d.expected.index + first, index->index);
    EXPECT_EQ(d.expected.relative_to_index, index->relative_to_index);
  }
}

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

}  // namespace

namespace {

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

// The tab search bubble in a real window: it lists the window's tabs,
// keeps those whose title or address holds what is typed, and activates the
// chosen one; a tab closed while the bubble is open is never activated.
TEST_F(ZelkoTabStripTest, TabSearchBubbleListsFiltersAndActivatesTheWindowsTabs) {
  ZelkoBrowser* browser = OpenHorizontal({"https://talvex.test/", "https://mail.test/",
                                          "https://docs.test/", "https://calendar.test/",
                                          "https://maps.test/"});
  TabStripModel* model = browser->tab_strip_model();
  const char16_t* titles[] = {u"Talvex", u"Mail", u"Docs", u"Calendar", u"Maps"};
  for (int i = 0; i < model->count(); ++i) {
    model->GetWebContentsAt(i)->SetTitle(titles[i]);
  }
  model->ActivateTabAt(0);
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  TabSearchButton* button = view->tab_strip_region_view()->tab_search_button();
  ASSERT_TRUE(button->IsViewClass<ZelkoTabSearchButton>());
  ASSERT_TRUE(button->GetVisible());
  // A click on the button opens the bubble under it.
  const gfx::Point centre = button->GetLocalBounds().CenterPoint();
  button->OnMousePressed(Mouse(ui::EventType::kMousePressed, centre));
  button->OnMouseReleased(Mouse(ui::EventType::kMouseReleased, centre));
  TabSearchBubbleHost* host = button->tab_search_bubble_host();
  TabSearchBubbleView* bubble = host->bubble();
  ASSERT_TRUE(bubble);
  EXPECT_EQ(views::BubbleDialogDelegateView::Arrow::kTopRight, bubble->arrow());
  ASSERT_EQ(5u, bubble->rows().size());
  EXPECT_TRUE(bubble->rows()[0].active);
  EXPECT_EQ(u"Mail", bubble->rows()[1].title);
  // A second press while it is open opens no second bubble.
  EXPECT_FALSE(host->ShowTabSearchBubble());

  // Typing filters, ignoring case, over titles and addresses.
  views::Widget* bubble_widget = host->bubble_widget();
  auto type = [&](ui::KeyboardCode code, char16_t c = 0) {
    ui::KeyEvent key(ui::EventType::kKeyPressed, code, ui::EF_NONE, c);
    bubble_widget->OnKeyEvent(&key);
  };
  type(ui::VKEY_M, u'M');
  type(ui::VKEY_A, u'a');
  std::vector<std::u16string> shown;
  for (const auto& row : bubble->rows()) {
    shown.push_back(row.title);
  }
  EXPECT_EQ((std::vector<std::u16string>{u"Mail", u"Maps"}), shown);
  EXPECT_EQ(u"Ma", bubble->search_field()->GetText());
  type(ui::VKEY_P, u'p');
  ASSERT_EQ(1u, bubble->rows().size());
  EXPECT_EQ(u"Maps", bubble->rows()[0].title);
  // Nothing matches: no row, Return activates nothing.
  type(ui::VKEY_Z, u'z');
  EXPECT_TRUE(bubble->rows().empty());
  EXPECT_FALSE(bubble->selected_row());
  type(ui::VKEY_RETURN);
  EXPECT_EQ(0, model->active_index());
  // Back to "ma".
  type(ui::VKEY_BACK);
  type(ui::VKEY_BACK);
  ASSERT_EQ(2u, bubble->rows().size());
  bubble->SetSearchText(u"DOCS");
  ASSERT_EQ(1u, bubble->rows().size());
  bubble->SetSearchText(u"ma");
  // Down and Up move the choice and wrap.
  EXPECT_EQ(0u, *bubble->selected_row());
  type(ui::VKEY_DOWN);
  EXPECT_EQ(1u, *bubble->selected_row());
  type(ui::VKEY_DOWN);
  EXPECT_EQ(0u, *bubble->selected_row());
  type(ui::VKEY_UP);
  EXPECT_EQ(1u, *bubble->selected_row());
  Flush(browser);
  ASSERT_TRUE(Draw(view)->WriteToPng(OutputPath("tab_search_bubble.png")));

  // The chosen tab (Maps) closes while the bubble is open: Return does not
  // activate whatever stands at its place now.
  model->CloseWebContentsAt(4, TabStripModel::CLOSE_NONE);
  type(ui::VKEY_RETURN);
  EXPECT_EQ(0, model->active_index());
  ASSERT_TRUE(host->bubble());
  // Return activates Mail and closes the bubble.
  bubble->SetSearchText(u"ma");
  ASSERT_EQ(1u, bubble->rows().size());
  type(ui::VKEY_RETURN);
  EXPECT_EQ(1, model->active_index());
  EXPECT_FALSE(host->bubble());
  // A click on a row activates its tab; Escape closes without a change.
  ASSERT_TRUE(host->ShowTabSearchBubble());
  host->bubble_widget()->LayoutRootViewIfNecessary();
  bubble = host->bubble();
  const gfx::Rect third_row(bubble->GetContentsBounds().x() + 20,
                            bubble->GetContentsBounds().y() + 8 + 32 + 8 + 2 * 44 + 10, 1, 1);
  bubble->OnMousePressed(Mouse(ui::EventType::kMousePressed, third_row.origin()));
  EXPECT_EQ(2, model->active_index());
  EXPECT_FALSE(host->bubble());
  ASSERT_TRUE(host->ShowTabSearchBubble());
  bubble_widget = host->bubble_widget();
  type(ui::VKEY_ESCAPE);
  EXPECT_FALSE(host->bubble());
  EXPECT_EQ(2, model->active_index());
}

// The vertical strip's search button: its bubble's arrow faces the strip's
// side, a change reaching the next bubble only; its magnifier takes the
// activated colour exactly while its ink drop is activated.
TEST_F(ZelkoTabStripTest, VerticalSearchButtonArrowFollowsTheSideAndTheInkDropColoursTheIcon) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  VerticalTabSearchButton* search = region->header_view()->tab_search_button();
  ZelkoTabSearchBubbleHost* host = search->zelko_bubble_host();
  ASSERT_TRUE(host->bubble_arrow());
  EXPECT_EQ(views::BubbleDialogDelegateView::Arrow::kLeftTop, *host->bubble_arrow());
  ASSERT_TRUE(host->ShowTabSearchBubble());
  EXPECT_EQ(views::BubbleDialogDelegateView::Arrow::kLeftTop, host->bubble()->arrow());
  EXPECT_EQ(2u, host->bubble()->rows().size());
  // Beside the strip, not over it.
  EXPECT_GE(host->bubble_widget()->GetWindowBoundsInScreen().x(),
            search->GetBoundsInScreen().x());
  Flush(browser);
  ASSERT_TRUE(Draw(ViewOf(browser))->WriteToPng(OutputPath("vertical_tab_search_bubble.png")));
  // The open bubble keeps its arrow; the next one takes the new side.
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsOnRight, true);
  EXPECT_EQ(views::BubbleDialogDelegateView::Arrow::kLeftTop, host->bubble()->arrow());
  host->CloseTabSearchBubble();
  ASSERT_FALSE(host->bubble());
  ASSERT_TRUE(host->ShowTabSearchBubble());
  EXPECT_EQ(views::BubbleDialogDelegateView::Arrow::kRightTop, host->bubble()->arrow());
  EXPECT_FALSE(host->bubble()->anchor_rect());
  host->CloseTabSearchBubble();
  // In full screen: 8 right of and below the window's corner, over the
  // full-screen window, whichever side the strip is on.
  views::Widget* window = ViewOf(browser)->GetWidget();
  window->SetFullscreen(true);
  for (bool on_right : {true, false}) {
    profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsOnRight, on_right);
    ASSERT_TRUE(host->ShowTabSearchBubble());
    const gfx::Point corner = window->GetWindowBoundsInScreen().origin();
    ASSERT_TRUE(host->bubble()->anchor_rect());
    EXPECT_EQ(gfx::Rect(corner.x + 8, corner.y + 8, 0, 0), *host->bubble()->anchor_rect());
    EXPECT_FALSE(host->bubble()->GetAnchorView());
    const gfx::Rect bounds = host->bubble_widget()->GetWindowBoundsInScreen();
    EXPECT_EQ(corner.y + 8, bounds.y());
    EXPECT_EQ(on_right ? corner.x + 8 - bounds.width() : corner.x + 8, bounds.x()) << on_right;
    const std::vector<views::Widget*> over = window->GetOpenChildWidgets();
    EXPECT_NE(over.end(), std::find(over.begin(), over.end(), host->bubble_widget()));
    host->CloseTabSearchBubble();
  }
  window->SetFullscreen(false);

  // The icon: the magnifier at 16 in every state, no background.
  views::InkDropHost* ink_drop = views::InkDrop::Get(search);
  ASSERT_TRUE(ink_drop);
  EXPECT_EQ(views::InkDropHost::InkDropMode::kOn, ink_drop->GetMode());
  for (const auto& [activated, color] :
       {std::pair{false, ui::ColorId{kColorToolbarButtonIcon}},
        std::pair{true, ui::ColorId{kColorActivatedToolbarIcon}}}) {
    ink_drop->AnimateToState(activated ? views::InkDropState::kActivated
                                       : views::InkDropState::kDeactivated,
                             nullptr);
    search->UpdateColors();
    EXPECT_EQ(color, search->GetForegroundColor()) << activated;
    for (auto state : {views::Button::ButtonState::kNormal, views::Button::ButtonState::kHovered,
                       views::Button::ButtonState::kPressed}) {
      const auto& image = search->GetImageModel(state);
      ASSERT_TRUE(image);
      EXPECT_EQ(&kMirvelSearchIcon, image->icon);
      EXPECT_EQ(16, image->size);
      EXPECT_EQ(color, image->color_id) << activated;
    }
    EXPECT_FALSE(search->background());
  }
}

// The toggle's ink drop stays activated exactly while the strip is
// expanded, through theme changes and clicks; its tooltip follows the
// state with no refresh.
TEST_F(ZelkoTabStripTest, ToggleButtonShowsItselfOnWhileTheStripIsExpanded) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  ToggleButton* toggle = region->header_view()->toggle_button();
  views::InkDropHost* ink_drop = views::InkDrop::Get(toggle);
  ASSERT_EQ(views::InkDropHost::InkDropMode::kOn, ink_drop->GetMode());
  struct Case {
    State state;
    views::InkDropState target;
    const char16_t* tooltip;
  };
  const Case cases[] = {
      {State::kExpanded, views::InkDropState::kActivated, u"Collapse the tab strip"},
      {State::kCollapsed, views::InkDropState::kDeactivated, u"Expand the tab strip"},
      {State::kFloating, views::InkDropState::kDeactivated, u"Expand the tab strip"},
      {State::kExpanded, views::InkDropState::kActivated, u"Collapse the tab strip"},
  };
  for (const Case& c : cases) {
    region->SetState(c.state);
    EXPECT_EQ(c.tooltip, toggle->GetTooltipText({}));
    EXPECT_EQ(c.target, ink_drop->GetTargetInkDropState()) << static_cast<int>(c.state);
    task_environment_.FastForwardBy(base::Seconds(1));
    // The ripple's end paints the icon in the activated colour, or puts
    // the toolbar's back.
    EXPECT_EQ(c.target == views::InkDropState::kActivated, toggle->last_ripple_activated());
    // A theme change keeps the look.
    toggle->GetWidget()->ThemeChanged();
    EXPECT_EQ(c.target, ink_drop->GetTargetInkDropState());
  }
  // A click collapses the strip; the click's ripple does not leave the
  // button looking on.
  const gfx::Point centre = toggle->GetLocalBounds().CenterPoint();
  toggle->OnMousePressed(Mouse(ui::EventType::kMousePressed, centre));
  toggle->OnMouseReleased(Mouse(ui::EventType::kMouseReleased, centre));
  EXPECT_EQ(State::kCollapsed, region->state());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_NE(views::InkDropState::kActivated, ink_drop->GetTargetInkDropState());
  EXPECT_FALSE(toggle->last_ripple_activated());
  // A second click expands it and the button shows itself on again.
  toggle->OnMousePressed(Mouse(ui::EventType::kMousePressed, centre));
  toggle->OnMouseReleased(Mouse(ui::EventType::kMouseReleased, centre));
  EXPECT_EQ(State::kExpanded, region->state());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(views::InkDropState::kActivated, ink_drop->GetTargetInkDropState());
  EXPECT_TRUE(toggle->last_ripple_activated());
}

// The tab strip's rounded buttons: the radius from the size, the hit test
// and the highlight over the same shape; the header's horizontal-tabs
// button flips the preference on a press of any button.
TEST_F(ZelkoTabStripTest, ControlButtonsAreShapedByTheirSize) {
  struct Case {
    gfx::Size size;
    int inset;
    int radius;
  };
  const Case cases[] = {
      {{28, 28}, 0, 14}, {{40, 28}, 0, 14}, {{26, 26}, 0, 13}, {{28, 28}, 2, 12}, {{10, 10}, 6, 0},
  };
  for (const Case& c : cases) {
    TabStripControlButton button(nullptr, views::Button::PressedCallback(), kNewTabIcon);
    button.SetBounds(0, 0, c.size.width(), c.size.height());
    if (c.inset) {
      button.SetBorder(views::CreateEmptyBorder(gfx::Insets(c.inset)));
    }
    EXPECT_EQ(c.radius, button.GetCornerRadius()) << c.size.width() << "x" << c.size.height();
    EXPECT_EQ(c.radius, views::HighlightPathGenerator::GetHighlightPath(&button).corner_radius);
    TabStripControlButton_DurezeviImpl platform(nullptr, views::Button::PressedCallback(),
                                                kNewTabIcon);
    EXPECT_EQ(14, platform.GetCornerRadius());
  }
  // A round button is missed at its corners.
  TabStripControlButton round(nullptr, views::Button::PressedCallback(), kNewTabIcon);
  round.SetBounds(0, 0, 28, 28);
  EXPECT_TRUE(round.HitTestPoint({14, 14}));
  EXPECT_TRUE(round.HitTestPoint({1, 14}));
  EXPECT_FALSE(round.HitTestPoint({1, 1}));
  EXPECT_FALSE(round.HitTestPoint({27, 27}));

  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  HorizontalTabButton* horizontal = region->header_view()->horizontal_tab_button();
  EXPECT_EQ(4, horizontal->GetCornerRadius());
  EXPECT_TRUE(horizontal->HitTestPoint({1, 13}));
  EXPECT_EQ(u"Use horizontal tabs", horizontal->GetTooltipText());
  // The horizontal-tabs icon for every state, and no fill.
  ASSERT_TRUE(horizontal->GetImageModel(views::Button::ButtonState::kNormal));
  EXPECT_EQ(&kHorizontalTabIcon, horizontal->GetImageModel(views::Button::ButtonState::kNormal)->icon);
  EXPECT_EQ(&kHorizontalTabIcon, horizontal->GetVisibleImageModel()->icon);
  EXPECT_FALSE(horizontal->GetImageModel(views::Button::ButtonState::kHovered));
  EXPECT_FALSE(horizontal->background());
  horizontal->GetWidget()->ThemeChanged();
  EXPECT_FALSE(horizontal->background());
  // Any mouse button flips what it reads, on the press.
  PrefService* prefs = profile()->GetPrefs();
  for (int flags : {ui::EF_RIGHT_MOUSE_BUTTON, ui::EF_MIDDLE_MOUSE_BUTTON, ui::EF_LEFT_MOUSE_BUTTON}) {
    const bool before = prefs->GetBoolean(tabs::kVerticalTabsEnabled);
    EXPECT_TRUE(horizontal->OnMousePressed(Mouse(ui::EventType::kMousePressed, {5, 5}, flags)));
    EXPECT_NE(before, prefs->GetBoolean(tabs::kVerticalTabsEnabled)) << flags;
    prefs->SetBoolean(tabs::kVerticalTabsEnabled, true);
  }
}

// The vertical strip's new-tab row: its outline is its contents' size with
// corners of 4 wherever it is placed; the hover and press look follow it.
TEST_F(ZelkoTabStripTest, NewTabRowOutlineIsItsContentsWithSmallCorners) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  VerticalTabNewTabButton* button = region->new_tab_button();
  button->SetSize({48, 50});
  for (const auto& [origin, scale, extend] :
       {std::tuple{gfx::Point{0, 0}, 1.0f, false}, std::tuple{gfx::Point{7, 3}, 2.0f, true}}) {
    const gfx::Path path = button->GetBorderPath(origin, scale, extend);
    ASSERT_EQ(1u, path.ops().size());
    EXPECT_EQ(gfx::Rect(origin.x, origin.y, 44, 46), path.GetBounds());
    EXPECT_FLOAT_EQ(4, path.ops()[0].radii.upper_left);
    EXPECT_FLOAT_EQ(4, path.ops()[0].radii.lower_right);
  }
  EXPECT_EQ((views::HighlightPath{gfx::Rect(2, 2, 44, 46), 4}),
            views::HighlightPathGenerator::GetHighlightPath(button));
  VerticalTabNewTabButton loose(region, views::Button::PressedCallback(), u"");
  loose.SetSize({48, 50});
  EXPECT_TRUE(loose.GetBorderPath({0, 0}, 1, false).IsEmpty());
  // A hover shows the highlight.
  button->OnMouseEntered(Mouse(ui::EventType::kMouseEntered, {10, 10}));
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_GT(views::InkDrop::Get(button)->GetHighlightValue(), 0);
}

// The new-tab row is three children in a flexible row: the icon always,
// the shortcut once it fits whole with its margins, the label once it fits
// whole too; neither text is ever cut off. A theme change recolours them.
TEST_F(ZelkoTabStripTest, NewTabRowShowsItsTextsOnlyWhole) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  // The shortcut comes from the application menu, which tests have not:
  // a row of the same kind with the menu's text for the command.
  VerticalTabNewTabButton loose(region, views::Button::PressedCallback(), u"\u2318T");
  VerticalTabNewTabButton* row = &loose;
  EXPECT_EQ(u"New Tab", row->text()->GetText());
  EXPECT_EQ(12, row->text()->font_list().GetFontSize());
  EXPECT_EQ(12, row->shortcut_text()->font_list().GetFontSize());
  const int shortcut = row->shortcut_text()->GetPreferredSize().width();
  const int label = row->text()->GetPreferredSize().width();
  constexpr int kInsets = 4;
  constexpr int kIcon = VerticalTabNewTabButton::kIconColumnWidth;
  constexpr int kShortcutMargins = 4;
  struct Case {
    const char* name;
    int width;
    bool shortcut;
    bool label;
  } cases[] = {
      {"collapsed strip", 38, false, false},
      {"a pixel short of the shortcut", kInsets + kIcon + kShortcutMargins + shortcut - 1, false,
       false},
      {"room for the shortcut", kInsets + kIcon + kShortcutMargins + shortcut, true, false},
      {"a pixel short of the label",
       kInsets + kIcon + kShortcutMargins + shortcut + label - 1, true, false},
      {"room for both", kInsets + kIcon + kShortcutMargins + shortcut + label, true, true},
      {"expanded strip", 220, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row->SetSize({c.width, VerticalTabNewTabButton::kHeight});
    row->Layout();
    EXPECT_EQ(gfx::Rect(2, 2, kIcon, VerticalTabNewTabButton::kHeight - 4), row->icon()->bounds());
    EXPECT_EQ(c.shortcut, row->showing_shortcut());
    EXPECT_EQ(c.label, row->showing_label());
    // Shown whole or not at all.
    for (views::Label* text : {row->text(), row->shortcut_text()}) {
      EXPECT_TRUE(text->width() == 0 || text->width() >= text->GetPreferredSize().width());
    }
    // In row order: icon, label, shortcut (2 in from its neighbour).
    if (c.label) {
      EXPECT_EQ(2 + kIcon, row->text()->x());
    }
    if (c.shortcut) {
      EXPECT_EQ(2 + kIcon + (c.label ? label : 0) + 2, row->shortcut_text()->x());
    }
  }
  row = region->new_tab_button();
  row->OnThemeChanged();
  EXPECT_EQ(kColorVerticalTabNewTabButtonText, row->text()->GetEnabledColorId());
  EXPECT_EQ(kColorVerticalTabNewTabButtonShortcutText, row->shortcut_text()->GetEnabledColorId());
  // The pointer over a text is over the row.
  row->SetSize({220, VerticalTabNewTabButton::kHeight});
  row->Layout();
  EXPECT_EQ(row, row->GetEventHandlerForPoint(row->text()->bounds().CenterPoint()));
}

// The tab container paints and targets its children in z order: the
// active tab over its neighbours, a dragged view over everything, group
// highlights beneath.
TEST_F(ZelkoTabStripTest, ActiveAndDraggedTabsPaintAndTakeEventsOnTop) {
  ZelkoBrowser* browser =
      OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/", "https://d.test/"});
  TabStripModel* model = browser->tab_strip_model();
  const tab_groups::TabGroupId group = model->AddToNewGroup({2, 3});
  model->ActivateTabAt(1);
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  auto* container = static_cast<ZelkoTabContainer*>(strip->tab_container());
  auto position = [&](const views::View* view) {
    const std::vector<views::View*> order = container->GetChildrenInZOrder();
    return std::find(order.begin(), order.end(), view) - order.begin();
  };
  Tab* active = strip->tab_at(1);
  // The active tab over every other tab, the highlight under all of them.
  for (int i : {0, 2, 3}) {
    EXPECT_LT(position(strip->tab_at(i)), position(active)) << i;
  }
  if (TabGroupHighlight* highlight = container->GetGroupHighlight(group)) {
    EXPECT_LT(position(highlight), position(strip->tab_at(0)));
  }
  // Where the active tab overlaps its neighbour, it takes the press.
  const gfx::Rect left = strip->tab_at(0)->bounds();
  active->SetBounds(left.x() + left.width() / 2, active->y(), active->width(), active->height());
  const gfx::Point overlap{left.x() + left.width() * 3 / 4, left.y() + left.height() / 2};
  views::View* hit = container->GetEventHandlerForPoint(overlap);
  while (hit && hit->parent() != container) {
    hit = hit->parent();
  }
  EXPECT_EQ(active, hit);
  // A dragged tab goes over the active one, for paint and events alike.
  Tab* dragged = strip->tab_at(0);
  dragged->set_dragging(true);
  EXPECT_GT(position(dragged), position(active));
  hit = container->GetEventHandlerForPoint(overlap);
  while (hit && hit->parent() != container) {
    hit = hit->parent();
  }
  EXPECT_EQ(dragged, hit);
  dragged->set_dragging(false);
  // A dragged group header too.
  TabGroupHeader* header = container->GetGroupHeader(group);
  ASSERT_TRUE(header);
  header->set_dragging(true);
  EXPECT_GT(position(header), position(active));
  header->set_dragging(false);
  container->InvalidateIdealBounds();
  container->CompleteAnimationAndLayout();
}

// The strip's widget: its root view, a press that activates the window,
// and the clip shape with the window-edge bottom corner rounded on either
// side.
TEST_F(ZelkoTabStripTest, StripWidgetClipsItsWindowEdgeCornerAndActivatesTheWindow) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  VerticalTabStripWidgetDelegateView* delegate = view->vertical_tab_strip_widget_delegate_view();
  ASSERT_TRUE(delegate);
  views::Widget* strip_widget = delegate->widget();
  ASSERT_TRUE(strip_widget->GetRootView()->IsViewClass<VerticalTabStripRootView>());
  for (bool on_right : {false, true}) {
    profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsOnRight, on_right);
    Flush(browser);
    delegate->UpdateLayout();
    const gfx::Path& clip = delegate->clip_path();
    ASSERT_EQ(1u, clip.ops().size()) << on_right;
    EXPECT_EQ(gfx::Rect(0, 0, delegate->width(), delegate->height() - 1), clip.GetBounds());
    const gfx::CornerRadii& radii = clip.ops()[0].radii;
    EXPECT_FLOAT_EQ(on_right ? 0 : 8, radii.lower_left) << on_right;
    EXPECT_FLOAT_EQ(on_right ? 8 : 0, radii.lower_right) << on_right;
    EXPECT_FLOAT_EQ(0, radii.upper_left);
    EXPECT_FLOAT_EQ(0, radii.upper_right);
    // Outside the round corner nothing of the strip is drawn.
    const float h = static_cast<float>(delegate->height() - 1);
    const float corner_x = on_right ? static_cast<float>(delegate->width()) - 1 : 1;
    EXPECT_FALSE(clip.Contains(corner_x, h - 1)) << on_right;
    EXPECT_TRUE(clip.Contains(static_cast<float>(delegate->width()) / 2, h - 1)) << on_right;
  }
  // A press in the strip activates the browser window.
  view->GetWidget()->Deactivate();
  ASSERT_FALSE(view->GetWidget()->IsActive());
  ui::MouseEvent press = Mouse(ui::EventType::kMousePressed, {10, 100});
  strip_widget->OnMouseEvent(&press);
  ui::MouseEvent release = Mouse(ui::EventType::kMouseReleased, {10, 100});
  strip_widget->OnMouseEvent(&release);
  EXPECT_TRUE(view->GetWidget()->IsActive());
}

// The strip watches its whole widget: the pointer entering it anywhere (a
// tab, not only the region's own background) floats a collapsed strip after
// 400 ms, moving between the strip's views keeps it floating, leaving the
// widget collapses it; a press meanwhile does not restart the wait.
TEST_F(ZelkoTabStripTest, TheStripFloatsOnThePointerEnteringItsWidgetAnywhere) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  VerticalTabStripRegionView* region = view->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  region->OnToggleButtonPressed();
  Flush(browser);
  ASSERT_EQ(State::kCollapsed, region->state());
  view->GetWidget()->Activate();
  views::Widget* strip_widget = region->GetWidget();
  ZelkoTabStrip* strip = StripOf(browser);
  auto in_widget = [&](const views::View* target) {
    return views::View::ConvertPointFromScreen(strip_widget->GetRootView(),
                                               target->GetBoundsInScreen().CenterPoint());
  };
  auto send = [&](ui::EventType type, const gfx::Point& at) {
    ui::MouseEvent event = Mouse(type, at, 0);
    strip_widget->OnMouseEvent(&event);
  };
  // Straight onto a tab.
  send(ui::EventType::kMouseMoved, in_widget(strip->tab_at(1)));
  EXPECT_TRUE(strip_widget->IsMouseInside());
  EXPECT_TRUE(region->IsMouseHovered());
  EXPECT_TRUE(region->floating_timer_running());
  task_environment_.FastForwardBy(base::Milliseconds(300));
  // A press does not start the wait again.
  send(ui::EventType::kMousePressed, in_widget(strip->tab_at(1)));
  send(ui::EventType::kMouseReleased, in_widget(strip->tab_at(1)));
  task_environment_.FastForwardBy(base::Milliseconds(101));
  EXPECT_EQ(State::kFloating, region->state());
  Flush(browser);
  // From tab to tab, and past the region's own background: still floating.
  send(ui::EventType::kMouseMoved, in_widget(strip->tab_at(0)));
  region->OnMouseExited(Mouse(ui::EventType::kMouseExited, {5, 5}));
  send(ui::EventType::kMouseMoved, in_widget(region->new_tab_button()));
  EXPECT_EQ(State::kFloating, region->state());
  // Out of the widget: collapsed again, and never stored as floating.
  send(ui::EventType::kMouseExited, {2000, 5});
  EXPECT_FALSE(strip_widget->IsMouseInside());
  EXPECT_EQ(State::kCollapsed, region->state());
  EXPECT_TRUE(profile()->GetPrefs()->GetBoolean(tabs::kVerticalTabsCollapsed));
  // A second exit changes nothing; entering again waits 400 ms again.
  send(ui::EventType::kMouseExited, {2000, 5});
  send(ui::EventType::kMouseMoved, in_widget(strip->tab_at(0)));
  task_environment_.FastForwardBy(base::Milliseconds(399));
  EXPECT_EQ(State::kCollapsed, region->state());
  task_environment_.FastForwardBy(base::Milliseconds(2));
  EXPECT_EQ(State::kFloating, region->state());
}

// A vertical strip with more tabs than fit scrolls them: its bar follows
// "zelko.tabs.vertical_tabs_show_scrollbar", events on the bar go to the
// bar, and the active tab is scrolled into view.
TEST_F(ZelkoTabStripTest, TheVerticalStripScrollsTabsThatDoNotFit) {
  base::test::ScopedFeatureList bar_feature(zelko::features::kZelkoVerticalTabScrollBar);
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsShowScrollbar, true);
  ZelkoBrowser* browser = Open(profile(), {"https://pinned.test/"});
  TabStripModel* model = browser->tab_strip_model();
  for (int i = 0; i < 40; ++i) {
    browser->AddTabAt(GURL("https://t" + std::to_string(i) + ".test/"), -1, /*foreground=*/false);
  }
  model->SetTabPinned(0, true);
  model->ActivateTabAt(1);
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  ASSERT_TRUE(strip->tab_container()->IsViewClass<ZelkoCompoundTabContainer>());
  auto* compound = static_cast<ZelkoCompoundTabContainer*>(strip->tab_container());
  CustomScrollView* scroll_view = compound->scroll_view();
  ASSERT_TRUE(scroll_view);
  views::ScrollBar* bar = scroll_view->vertical_scroll_bar();
  ASSERT_TRUE(scroll_view->IsVerticalScrollBarVisible());
  EXPECT_FALSE(bar->OverlapsContent());
  EXPECT_GT(scroll_view->GetMaxScrollOffset(), 0);
  // The classic bar's room is not the tabs'.
  EXPECT_EQ(compound->width() - bar->GetThickness(), compound->GetAvailableWidthForUnpinnedTabs());

  // A press on the bar reaches the bar, not the tab under it, and a press
  // on its track below the thumb scrolls a page.
  const gfx::Point on_bar = views::View::ConvertPointToTarget(
      bar, compound, {bar->width() / 2, bar->height() - 5});
  EXPECT_EQ(bar, compound->GetEventHandlerForPoint(on_bar));
  const gfx::Point beside_bar{on_bar.x - bar->width() - 10, on_bar.y};
  views::View* beside = compound->GetEventHandlerForPoint(beside_bar);
  EXPECT_NE(bar, beside);
  EXPECT_TRUE(beside->IsViewClass<Tab>() || (beside->parent() && beside->parent()->IsViewClass<Tab>()));
  ASSERT_EQ(0, scroll_view->GetScrollOffset());
  ui::MouseEvent press = Mouse(ui::EventType::kMousePressed, {1, bar->height() - 5});
  EXPECT_TRUE(bar->OnMousePressed(press));
  EXPECT_GT(scroll_view->GetScrollOffset(), 0);
  scroll_view->ScrollToOffset(0);

  // The active tab comes into view: one below lands 2 above the bottom,
  // one above at the top; a pinned tab never scrolls.
  const int viewport = scroll_view->viewport()->height();
  model->ActivateTabAt(40);
  Flush(browser);
  const gfx::Rect last = compound->unpinned_tab_container()->GetIdealBounds(40);
  EXPECT_EQ(last.bottom() + 2 - viewport, scroll_view->GetScrollOffset());
  model->ActivateTabAt(2);
  Flush(browser);
  EXPECT_EQ(compound->unpinned_tab_container()->GetIdealBounds(2).y(),
            scroll_view->GetScrollOffset());
  const int before = scroll_view->GetScrollOffset();
  model->ActivateTabAt(0);
  Flush(browser);
  EXPECT_EQ(before, scroll_view->GetScrollOffset());

  // Without the preference: hidden but still scrolling, on an overlay
  // bar that stays when the preference comes back.
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsShowScrollbar, false);
  EXPECT_EQ(views::ScrollView::ScrollBarMode::kHiddenButEnabled,
            scroll_view->GetVerticalScrollBarMode());
  EXPECT_TRUE(scroll_view->vertical_scroll_bar()->OverlapsContent());
  EXPECT_FALSE(scroll_view->IsVerticalScrollBarVisible());
  EXPECT_GT(scroll_view->GetMaxScrollOffset(), 0);
  EXPECT_EQ(compound->width(), compound->GetAvailableWidthForUnpinnedTabs());
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsShowScrollbar, true);
  EXPECT_EQ(views::ScrollView::ScrollBarMode::kEnabled, scroll_view->GetVerticalScrollBarMode());
  EXPECT_TRUE(scroll_view->vertical_scroll_bar()->IsViewClass<views::OverlayScrollBar>());
  EXPECT_TRUE(scroll_view->IsVerticalScrollBarVisible());
  ASSERT_TRUE(Draw(ViewOf(browser))->WriteToPng(OutputPath("vertical_tabs_scrolling.png")));
}

// The tab search bubble shows each tab's site icon, fetched from the
// loopback site only once the bubble shows the tab, and the profile's
// recently closed tabs, which it reopens; a closed entry reopened elsewhere
// meanwhile is not reopened twice.
TEST_F(ZelkoTabStripTest, TabSearchBubbleShowsFaviconsAndRecentlyClosedTabs) {
  const std::string icon = *gfx::PNGCodec::Encode(
      gfx::Bitmap(16, 16, std::vector<uint32_t>(16 * 16, 0xFFE8590C)));
  net::test_server::EmbeddedTestServer with_icon;
  int icon_requests = 0;
  with_icon.RegisterRequestHandler(base::BindRepeating(
      [](const std::string* png, int* icon_requests, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        if (request.relative_url == "/favicon.ico") {
          ++*icon_requests;
          response->set_content_type("image/png");
          response->set_content(*png);
        } else {
          response->set_content_type("text/html");
          response->set_content("<title>Iconic</title><p>page</p>");
        }
        return response;
      },
      &icon, &icon_requests));
  ASSERT_TRUE(with_icon.Start());
  const std::string page = with_icon.GetURL("/page").spec();
  const std::string closing = with_icon.GetURL("/closing").spec();
  ZelkoBrowser* browser = OpenHorizontal({page.c_str(), closing.c_str(), "https://kept.test/"});
  TabStripModel* model = browser->tab_strip_model();
  auto* driver = favicon::ContentFaviconDriver::FromWebContents(model->GetWebContentsAt(0));
  ASSERT_TRUE(driver);
  auto wait = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(5));
      task_environment_.RunUntilIdle();
    }
  };
  content::WebContents* closing_tab = model->GetWebContentsAt(1);
  wait([&] {
    return model->GetWebContentsAt(0)->GetLastCommittedURL() == GURL(page) &&
           closing_tab->GetLastCommittedURL() == GURL(closing);
  });
  ASSERT_EQ(GURL(closing), closing_tab->GetLastCommittedURL());
  // Pages load without their icons: nobody shows one yet.
  EXPECT_EQ(0, icon_requests);
  EXPECT_TRUE(driver->favicon_png().empty());

  // A tab closes as a user closes it: it goes on the recently closed list.
  model->CloseWebContentsAt(1, TabStripModel::CLOSE_USER_GESTURE |
                                   TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  ASSERT_EQ(2, model->count());
  Flush(browser);
  TabSearchButton* button = ViewOf(browser)->tab_strip_region_view()->tab_search_button();
  TabSearchBubbleHost* host = button->tab_search_bubble_host();
  ASSERT_TRUE(host->ShowTabSearchBubble());
  TabSearchBubbleView* bubble = host->bubble();
  ASSERT_EQ(3u, bubble->rows().size());
  using Kind = TabSearchBubbleView::Row::Kind;
  EXPECT_EQ(Kind::kOpenTab, bubble->rows()[0].kind);
  // The bubble asked for the icon; it comes in while the bubble is open.
  wait([&] { return bubble->rows()[0].favicon != nullptr; });
  ASSERT_TRUE(bubble->rows()[0].favicon);
  EXPECT_EQ(0xFFE8590Cu, bubble->rows()[0].favicon->GetPixel(8, 8));
  EXPECT_EQ(1, icon_requests);
  EXPECT_FALSE(bubble->rows()[1].favicon);
  EXPECT_EQ(Kind::kClosedTab, bubble->rows()[2].kind);
  EXPECT_NE(std::u16string::npos, bubble->rows()[2].title.find(u"closing"));
  EXPECT_EQ(u"127.0.0.1", bubble->rows()[2].host);
  // The regular profile's favicon service has it for the page.
  base::RunLoop stored;
  std::string stored_png;
  FaviconServiceFactory::GetForProfile(profile())->GetRawFaviconForPageURL(
      GURL(page), favicon_base::kFavicon, 0, false,
      base::BindOnce(
          [](std::string* out, base::OnceClosure done,
             const favicon_base::FaviconRawBitmapResult& result) {
            *out = result.bitmap_data;
            std::move(done).Run();
          },
          &stored_png, stored.QuitClosure()));
  stored.Run();
  EXPECT_EQ(driver->favicon_png(), stored_png);
  Flush(browser);
  ASSERT_TRUE(Draw(ViewOf(browser))->WriteToPng(OutputPath("tab_search_bubble_favicons.png")));

  // The filter reaches closed tabs too; choosing one reopens it here.
  bubble->SetSearchText(u"closing");
  ASSERT_EQ(1u, bubble->rows().size());
  EXPECT_TRUE(bubble->ActivateSelected());
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(3, model->count());
  EXPECT_EQ(GURL(closing), model->GetWebContentsAt(1)->GetVisibleURL());
  EXPECT_FALSE(host->bubble());
  // A bubble opened again asks no second time for the page it has: its one
  // new request is the reopened tab's, once that tab has its page.
  wait([&] { return model->GetWebContentsAt(1)->GetLastCommittedURL() == GURL(closing); });
  ASSERT_EQ(GURL(closing), model->GetWebContentsAt(1)->GetLastCommittedURL());
  ASSERT_TRUE(host->ShowTabSearchBubble());
  EXPECT_TRUE(host->bubble()->rows()[0].favicon);
  wait([&] { return icon_requests >= 2; });
  host->bubble_widget()->Close();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(2, icon_requests);

  // Closed again, listed, then reopened from elsewhere before the choice:
  // nothing is reopened a second time.
  model->CloseWebContentsAt(1, TabStripModel::CLOSE_USER_GESTURE |
                                   TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  ASSERT_TRUE(host->ShowTabSearchBubble());
  bubble = host->bubble();
  bubble->SetSearchText(u"closing");
  ASSERT_EQ(1u, bubble->rows().size());
  sessions::TabRestoreService* restore = TabRestoreServiceFactory::GetForProfile(profile());
  restore->RestoreMostRecentEntry(BrowserLiveTabContext::FromBrowser(browser));
  ASSERT_EQ(3, model->count());
  EXPECT_FALSE(bubble->ActivateSelected());
  EXPECT_EQ(3, model->count());
  // The list is made again: the page is an open tab now.
  ASSERT_EQ(1u, bubble->rows().size());
  EXPECT_EQ(Kind::kOpenTab, bubble->rows()[0].kind);
  // A listed tab that closes takes its icon's watch with it.
  model->CloseWebContentsAt(1, TabStripModel::CLOSE_NONE);
  base::RunLoop().RunUntilIdle();
}

// A tab's icon decodes from a PNG (kept as it is) and nothing else.
TEST(ContentFaviconDriverTest, OnlyPicturesDecodeAsIcons) {
  const std::string png = *gfx::PNGCodec::Encode(
      gfx::Bitmap(2, 2, std::vector<uint32_t>(4, 0xFF112233)));
  EXPECT_EQ(png, favicon::ContentFaviconDriver::DecodeIcon(png));
  for (const std::string& bad : {std::string(), std::string("<html>not an icon</html>"),
                                 png.substr(0, png.size() / 2), std::string("\0\0\1\0\1\0", 6)}) {
    EXPECT_FALSE(favicon::ContentFaviconDriver::DecodeIcon(bad)) << bad.size();
  }
}

// The pointer reaching the strip (entering its widget, a press there) or a
// switch of orientation stops the location bar's autocomplete and clears
// its suggestions, so they never stay open over the strip.
TEST_F(ZelkoTabStripTest, TheStripStopsTheLocationBarsSuggestions) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  VerticalTabStripRegionView* region = view->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  views::Widget* strip_widget = region->GetWidget();
  LocationBar* bar = browser->window()->GetLocationBar();
  ASSERT_TRUE(bar && bar->GetOmniboxEditModel());
  auto send = [&](ui::EventType type, const gfx::Point& at) {
    ui::MouseEvent event = Mouse(type, at, 0);
    strip_widget->OnMouseEvent(&event);
  };
  struct Case {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"pointer enters the strip",
       [&] {
         send(ui::EventType::kMouseMoved, {10, 100});
       }},
      {"press in the strip",
       [&] {
         send(ui::EventType::kMousePressed, {10, 100});
         send(ui::EventType::kMouseReleased, {10, 100});
       }},
      {"orientation switched",
       [&] {
         profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, true);
    Flush(browser);
    // Leave the strip first, so that the move below enters it.
    send(ui::EventType::kMouseExited, {-5, -5});
    bar->SetUserText(u"twitch");
    bar->UpdateSuggestions();
    task_environment_.RunUntilIdle();
    ASSERT_FALSE(bar->GetOmniboxEditModel()->result().empty());
    c.act();
    EXPECT_TRUE(bar->GetOmniboxEditModel()->result().empty());
  }
}

// A pinned tab of the vertical strip is a rounded square by purpose; a
// tiled one sits 4 further in, and one that is not active has no fill or
// border of its own. Horizontal tabs keep the platform's outline.
TEST_F(ZelkoTabStripTest, PinnedVerticalTabOutlinesByPurpose) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/"});
  TabStripModel* model = browser->tab_strip_model();
  model->SetTabPinned(0, true);
  model->SetTabPinned(1, true);
  model->ActivateTabAt(2);
  Flush(browser);
  ZelkoTabStrip* strip = StripOf(browser);
  Tab* pinned = strip->tab_at(0);
  ASSERT_EQ(gfx::Size(34, 34), pinned->bounds().size());
  using PathType = TabStyle::PathType;
  struct Case {
    PathType type;
    gfx::Rect bounds;
    float radius;
  };
  const Case cases[] = {
      {PathType::kFill, {0, 0, 34, 34}, 8},         // 0.5 in: 0.5..33.5
      {PathType::kBorder, {0, 0, 34, 34}, 8},
      {PathType::kHitTest, {0, 0, 34, 34}, 0},
      {PathType::kInteriorClip, {1, 1, 32, 32}, 7},  // 1.5 in: 1.5..32.5
      {PathType::kHighlight, {0, 0, 34, 34}, 8},
  };
  for (const Case& c : cases) {
    const gfx::Path path = pinned->tab_style()->GetPath(c.type);
    ASSERT_EQ(1u, path.ops().size()) << static_cast<int>(c.type);
    EXPECT_EQ(c.bounds, path.GetBounds()) << static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(c.radius, path.ops()[0].radii.upper_left) << static_cast<int>(c.type);
  }
  EXPECT_FLOAT_EQ(0.5f, pinned->tab_style()->GetPath(PathType::kFill).ops()[0].rect.x);
  // Events reach the whole square.
  EXPECT_TRUE(pinned->HitTestPoint({0, 0}));
  // Tiled and not active: no fill, no border; the clip 4 further in.
  SplitViewBrowserData::FromBrowser(browser)->TileTabs({model->GetTabHandleAt(0), model->GetTabHandleAt(1)});
  Flush(browser);
  ASSERT_TRUE(strip->IsTabTiled(pinned));
  EXPECT_TRUE(pinned->tab_style()->GetPath(PathType::kFill).IsEmpty());
  EXPECT_TRUE(pinned->tab_style()->GetPath(PathType::kBorder).IsEmpty());
  EXPECT_FLOAT_EQ(5.5f, pinned->tab_style()->GetPath(PathType::kInteriorClip).ops()[0].rect.x);
  model->ActivateTabAt(0);
  Flush(browser);
  EXPECT_FLOAT_EQ(4.5f, pinned->tab_style()->GetPath(PathType::kFill).ops()[0].rect.x);
  // An unpinned tab: the platform's outline.
  Tab* row = strip->tab_at(2);
  const gfx::Path fill = row->tab_style()->GetPath(PathType::kFill);
  ASSERT_EQ(1u, fill.ops().size());
  EXPECT_EQ(gfx::Rect(2, 1, row->width() - 5, row->height() - 2), fill.GetBounds());
}

// Every outline but a vertical pinned tab's: the platform's edges (8 in
// from the leading side, 9 from the trailing one, the stroke from top and
// bottom, which is none here) moved 4 in and 5 out in the horizontal strip,
// 1 in and 6 out in the vertical one, at any scale.
TEST_F(ZelkoTabStripTest, TabOutlineEdgesByOrientationScaleAndPurpose) {
  using PathType = TabStyle::PathType;
  struct Case {
    const char* name;
    bool vertical;
    bool pinned;
    float scale;
    PathType type;
    // Insets from the tab's bounds at the scale: left, top, right,
    // bottom; and the corner radius.
    float left, top, right, bottom, radius;
  } cases[] = {
      {"horizontal fill", false, false, 1, PathType::kFill, 3, 4, 4, 4, 8},
      {"horizontal border", false, false, 1, PathType::kBorder, 3, 4, 4, 4, 8},
      {"horizontal highlight", false, false, 1, PathType::kHighlight, 3, 4, 4, 4, 8},
      {"horizontal hit test", false, false, 1, PathType::kHitTest, 3, 4, 4, 4, 0},
      {"horizontal clip", false, false, 1, PathType::kInteriorClip, 4, 5, 5, 5, 7},
      {"horizontal fill at 2x", false, false, 2, PathType::kFill, 6, 8, 8, 8, 16},
      {"horizontal clip at 2x", false, false, 2, PathType::kInteriorClip, 8, 10, 10, 10, 12},
      {"horizontal pinned border", false, true, 1, PathType::kBorder, 3, 4, 4, 4, 8},
      {"vertical fill", true, false, 1, PathType::kFill, 2, 1, 3, 1, 8},
      {"vertical hit test", true, false, 1, PathType::kHitTest, 2, 1, 3, 1, 0},
      {"vertical clip", true, false, 1, PathType::kInteriorClip, 3, 2, 4, 2, 7},
      {"vertical fill at 2x", true, false, 2, PathType::kFill, 4, 2, 6, 2, 16},
  };
  for (bool vertical : {false, true}) {
    profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, vertical);
    ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/"});
    browser->tab_strip_model()->SetTabPinned(0, true);
    Flush(browser);
    ZelkoTabStrip* strip = StripOf(browser);
    for (const Case& c : cases) {
      if (c.vertical != vertical) {
        continue;
      }
      SCOPED_TRACE(c.name);
      Tab* tab = strip->tab_at(c.pinned ? 0 : 2);
      ASSERT_EQ(0, tab->tab_style()->GetStrokeThickness(false));
      const float w = tab->width() * c.scale;
      const float h = tab->height() * c.scale;
      ASSERT_GT(w, 0);
      const gfx::Path path = tab->tab_style()->GetPath(c.type, c.scale);
      ASSERT_EQ(1u, path.ops().size());
      const gfx::RectF& r = path.ops()[0].rect;
      EXPECT_FLOAT_EQ(c.left, r.x);
      EXPECT_FLOAT_EQ(c.top, r.y);
      EXPECT_FLOAT_EQ(w - c.right, r.right());
      EXPECT_FLOAT_EQ(h - c.bottom, r.bottom());
      EXPECT_FLOAT_EQ(c.radius, path.ops()[0].radii.upper_left);
    }
    // Events near the tab's edge, outside the outline, are not the tab's.
    Tab* tab = strip->tab_at(2);
    EXPECT_FALSE(tab->HitTestPoint({1, tab->height() / 2}));
    EXPECT_TRUE(tab->HitTestPoint({tab->width() / 2, tab->height() / 2}));
  }
}

}  // namespace

// The horizontal strip's tab search button: corners of 4 at any look, the
// toolbar's icon colour whether or not its window is active, and under the
// newer look a bare caret (18) in every state, also after a theme change;
// the older look keeps the platform's icon on a rounded background.
TEST_F(ZelkoTabStripTest, TabSearchButtonHasSmallCornersAndOneIconColour) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/"});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  TabSearchButton* button = view->tab_strip_region_view()->tab_search_button();
  ASSERT_TRUE(button->IsViewClass<ZelkoTabSearchButton>());
  EXPECT_EQ(4, button->GetCornerRadius());
  EXPECT_EQ(4, views::HighlightPathGenerator::GetHighlightPath(button).corner_radius);
  auto expect_caret = [&](const char* when) {
    for (auto state : {views::Button::ButtonState::kNormal, views::Button::ButtonState::kHovered,
                       views::Button::ButtonState::kPressed}) {
      const auto& image = button->GetImageModel(state);
      ASSERT_TRUE(image) << when;
      EXPECT_EQ(&kCaretDownIcon, image->icon) << when;
      EXPECT_EQ(18, image->size) << when;
      EXPECT_EQ(kColorToolbarButtonIcon, image->color_id) << when;
    }
    EXPECT_FALSE(button->background()) << when;
    EXPECT_FALSE(button->border()) << when;
  };
  expect_caret("active");
  view->GetWidget()->ThemeChanged();
  expect_caret("theme change");
  view->GetWidget()->Deactivate();
  ASSERT_FALSE(view->GetWidget()->ShouldPaintAsActive());
  button->UpdateColors();
  expect_caret("inactive");
  EXPECT_EQ(kColorToolbarButtonIcon, button->GetForegroundColor());

  base::test::ScopedFeatureList older;
  older.InitAndDisableFeature(zelko::features::kZelkoHorizontalTabsUpdate);
  view->GetWidget()->Activate();
  button->UpdateColors();
  ASSERT_TRUE(button->GetImageModel(views::Button::ButtonState::kNormal));
  // The platform draws its own caret at its own icon size.
  EXPECT_EQ(TabStripControlButton::kIconSize,
            button->GetImageModel(views::Button::ButtonState::kNormal)->size);
  EXPECT_TRUE(button->background());
  EXPECT_EQ(4, button->GetCornerRadius());
}

// The strip's widget never shows while its window has horizontal tabs,
// whoever shows it; a window resize puts the strip over its host at once.
TEST_F(ZelkoTabStripTest, StripWidgetHidesItselfWithHorizontalTabsAndFollowsTheWindow) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  VerticalTabStripWidgetDelegateView* delegate = view->vertical_tab_strip_widget_delegate_view();
  ASSERT_TRUE(delegate);
  views::Widget* strip_widget = delegate->widget();
  views::View* host = view->vertical_tab_strip_host_view();
  ASSERT_TRUE(strip_widget->IsVisible());

  view->GetWidget()->SetBounds(gfx::Rect(50, 60, 1000, 700));
  EXPECT_EQ(delegate->region_view()->GetMinimumSize(), host->GetPreferredSize());
  EXPECT_EQ(host->GetBoundsInScreen().origin(), strip_widget->GetWindowBoundsInScreen().origin());
  EXPECT_EQ(host->GetBoundsInScreen().height(), strip_widget->GetWindowBoundsInScreen().height());
  // Moving the strip's own widget is left alone.
  const gfx::Rect moved(5, 5, 100, 100);
  strip_widget->SetBounds(moved);
  EXPECT_EQ(moved, strip_widget->GetWindowBoundsInScreen());
  view->GetWidget()->SetBounds(gfx::Rect(50, 60, 1100, 700));
  EXPECT_EQ(host->GetBoundsInScreen().origin(), strip_widget->GetWindowBoundsInScreen().origin());

  strip_widget->Hide();
  strip_widget->ShowInactive();
  EXPECT_TRUE(strip_widget->IsVisible());
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
  Flush(browser);
  for (bool activate : {false, true}) {
    strip_widget->Hide();
    activate ? strip_widget->Show() : strip_widget->ShowInactive();
    EXPECT_FALSE(strip_widget->IsVisible()) << activate;
  }
}

// The new-tab base: the product's size grown by the insets (saturating),
// its own metadata under the button's, and one fill step a subclass may
// replace; the vertical strip's row starts from its size and paints its own
// fill through it.
TEST_F(ZelkoTabStripTest, NewTabButtonBaseSizesAndFillsThroughOneStep) {
  struct Case {
    bool update;
    gfx::Insets insets;
    gfx::Size size;
  };
  const int big = std::numeric_limits<int>::max() - 1;
  const Case cases[] = {
      {true, gfx::Insets(2), {32, 32}},
      {false, gfx::Insets(2), {28, 28}},
      {true, gfx::Insets(), {28, 28}},
      {true, gfx::Insets::TLBR(1, 3, 5, 7), {38, 34}},
      {true, gfx::Insets::TLBR(-40, -40, 0, 0), {0, 0}},
      {true, gfx::Insets::TLBR(big, big, big, big), {std::numeric_limits<int>::max(),
                                                     std::numeric_limits<int>::max()}},
  };
  for (const Case& c : cases) {
    base::test::ScopedFeatureList look;
    c.update ? look.InitAndEnableFeature(zelko::features::kZelkoHorizontalTabsUpdate)
             : look.InitAndDisableFeature(zelko::features::kZelkoHorizontalTabsUpdate);
    ZelkoNewTabButton button{nullptr, views::Button::PressedCallback()};
    button.SetBorder(views::CreateEmptyBorder(c.insets));
    EXPECT_EQ(c.size, button.GetPreferredSize()) << c.update << " " << c.insets.left();
  }
  ZelkoNewTabButton plain{nullptr, views::Button::PressedCallback()};
  EXPECT_EQ("ZelkoNewTabButton", plain.GetClassName());
  ASSERT_TRUE(plain.GetClassMetaData()->parent_class_meta_data());
  EXPECT_EQ("NewTabButton", plain.GetClassMetaData()->parent_class_meta_data()->type_name());
  EXPECT_TRUE(plain.IsViewClass<NewTabButton>());

  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  VerticalTabNewTabButton* row = region->new_tab_button();
  EXPECT_TRUE(row->IsViewClass<ZelkoNewTabButton>());
  EXPECT_EQ(gfx::Size(32, VerticalTabNewTabButton::kHeight), row->GetPreferredSize());
  // The row's fill is the toolbar colour inside its contents, where the
  // plain base would leave the transparent new-tab background.
  row->SetSize({60, 50});
  gfx::Canvas canvas(gfx::Size(60, 50));
  row->PaintFill(&canvas);
  const SkColor toolbar = row->GetColor(kColorToolbar, SK_ColorWHITE);
  EXPECT_EQ(toolbar, canvas.GetPixel(30, 25));
  plain.SetSize({60, 50});
  gfx::Canvas bare(gfx::Size(60, 50));
  plain.PaintFill(&bare);
  EXPECT_NE(toolbar, bare.GetPixel(30, 25));
}

// The strip's widget takes its theme from its window: a dark window paints
// a dark strip.
TEST_F(ZelkoTabStripTest, StripWidgetFollowsItsWindowsTheme) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  ZelkoBrowserView* view = ViewOf(browser);
  VerticalTabStripWidgetDelegateView* delegate = view->vertical_tab_strip_widget_delegate_view();
  ASSERT_TRUE(delegate);
  ui::NativeTheme* system = ui::NativeTheme::GetInstanceForNativeUi();
  const bool was_dark = system->ShouldUseDarkColors();
  for (bool dark : {true, false}) {
    system->set_use_dark_colors(dark);
    view->GetWidget()->ThemeChanged();
    EXPECT_EQ(view->GetColor(kColorToolbar, 0), delegate->region_view()->GetColor(kColorToolbar, 1))
        << dark;
  }
  system->set_use_dark_colors(was_dark);
}

// Whether a card carries the page's preview: the platform's feature with
// its local-state preference wins when both say yes; otherwise the user's
// hover mode 2 alone does. A change of the preference reaches the open
// window's controller while the feature is on.
TEST_F(ZelkoTabStripTest, APreviewComesFromTheFeatureAndLocalStateOrElseTheHoverMode) {
  TestingBrowserProcess process;
  process.testing_local_state()->registry()->RegisterBooleanPref(kHoverCardImagePreviewsEnabled,
                                                                 true);
  const struct {
    const char* name;
    bool feature;
    bool local_state;
    int hover_mode;
    bool preview;
  } cases[] = {
      {"hover mode 2 without the feature", false, false, 2, true},
      {"hover mode 1, the feature and the preference on", true, true, 1, true},
      {"hover mode 1, the feature on, the preference off", true, false, 1, false},
      {"hover mode 1, the preference on but not the feature", false, true, 1, false},
      {"hover mode 2, the feature on, the preference off", true, false, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::test::ScopedFeatureList feature;
    if (c.feature) {
      feature.InitAndEnableFeature(kTabHoverCardImages);
    } else {
      feature.InitAndDisableFeature(kTabHoverCardImages);
    }
    process.local_state()->SetBoolean(kHoverCardImagePreviewsEnabled, c.local_state);
    profile()->GetPrefs()->SetInteger(tabs::kTabHoverMode, c.hover_mode);
    ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/"});
    ZelkoTabStrip* strip = StripOf(browser);
    strip->UpdateHoverCard(strip->tab_at(1), HoverCardUpdateType::kHover);
    TabHoverCardController* cards = strip->hover_card_controller();
    ASSERT_TRUE(cards->IsHoverCardVisible());
    EXPECT_EQ(c.preview, cards->previews_enabled());
    EXPECT_EQ(c.preview, cards->hover_card()->with_preview());
    if (c.feature && c.local_state && c.hover_mode == 1) {
      // The preference switched off under the open window.
      process.local_state()->SetBoolean(kHoverCardImagePreviewsEnabled, false);
      EXPECT_FALSE(cards->previews_enabled());
      strip->UpdateHoverCard(strip->tab_at(0), HoverCardUpdateType::kHover);
      EXPECT_FALSE(cards->hover_card()->with_preview());
    }
    strip->UpdateHoverCard(nullptr, HoverCardUpdateType::kHover);
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    base::RunLoop().RunUntilIdle();
  }
  profile()->GetPrefs()->SetInteger(tabs::kTabHoverMode, 1);
}

// A layout suspension is a scoped object: suspensions nest, the last one
// to end lays the container out once (a tab added meanwhile gets its place
// then), dropping one ends it (no path leaves the strip without layout),
// and one that outlives its container ends without touching it.
TEST_F(ZelkoTabStripTest, LayoutSuspensionsNestAndEndWhenDropped) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/"});
  ZelkoTabStrip* strip = StripOf(browser);
  auto* container = static_cast<ZelkoTabContainer*>(strip->tab_container());
  ASSERT_FALSE(container->layout_suspended());
  {
    base::ScopedClosureRunner outer = container->SuspendLayout();
    {
      base::ScopedClosureRunner inner = container->SuspendLayout();
      EXPECT_TRUE(container->layout_suspended());
    }
    EXPECT_TRUE(container->layout_suspended()) << "the outer suspension still holds";
    browser->AddTabAt(GURL("https://c.test/"), -1, /*foreground=*/false);
    container->CompleteAnimationAndLayout();
    ASSERT_EQ(3, strip->GetTabCount());
    EXPECT_TRUE(strip->tab_at(2)->bounds().IsEmpty()) << "laid out while suspended";
  }
  EXPECT_FALSE(container->layout_suspended());
  EXPECT_FALSE(strip->tab_at(2)->bounds().IsEmpty());
  EXPECT_GT(strip->tab_at(2)->x(), strip->tab_at(1)->x());

  // The vertical strip's compound container: both inner containers at once.
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, true);
  Flush(browser);
  auto* compound = static_cast<ZelkoCompoundTabContainer*>(strip->tab_container());
  ASSERT_TRUE(compound->IsViewClass<ZelkoCompoundTabContainer>());
  base::ScopedClosureRunner both = compound->SuspendLayout();
  const std::vector<ZelkoTabContainer*> inner = strip->GetViewsOfClass<ZelkoTabContainer>();
  ASSERT_EQ(2u, inner.size());
  EXPECT_TRUE(inner[0]->layout_suspended() && inner[1]->layout_suspended());
  both.RunAndReset();
  EXPECT_FALSE(inner[0]->layout_suspended() || inner[1]->layout_suspended());

  // Outliving the container: its end finds nothing.
  base::ScopedClosureRunner late = inner[0]->SuspendLayout();
  profile()->GetPrefs()->SetBoolean(tabs::kVerticalTabsEnabled, false);
  Flush(browser);
  EXPECT_FALSE(strip->tab_container()->IsViewClass<ZelkoCompoundTabContainer>());
  late.RunAndReset();
}
