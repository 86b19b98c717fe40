// The sidebar of real product windows: the items loaded from the profile's
// stored list, the model's active item across adds, moves and removals, the
// panel's entries and items in step, the show option and side, and its
// timed showing and hiding under mock time. Draws sidebar_*.png into
// out/default/test_output.
#include "browser/ui/views/sidebar/sidebar_container_view.h"

#include "browser/ui/test/sidebar_test_base.h"

namespace {

TEST_F(SidebarContainerViewTest, WindowLoadsTheStoredItemsAndDrawsThem) {
  // What an older version wrote: built-in items by URL, one pinned page,
  // and a script address that must never become a button.
  SetStoredItems(R"j([{"type":0,"url":"redoze://wallet/"},
      {"type":1,"url":"https://news.test/","title":"News"},
      {"type":1,"url":"javascript:alert(1)","title":"Bad"},
      {"type":1,"url":"https://www.wikipedia.test/","title":"Wiki"}])j");
  ZelkoBrowser* browser = Open(profile(), {"https://news.test/"});
  Settle(browser);
  // Wallet kept, the removed bookmarks hidden, reading list new.
  EXPECT_EQ(Describe(), "2,news.test,www.wikipedia.test,4");
  SidebarItemsContentsView* items = ItemsOf(browser);
  ASSERT_EQ(items->item_count(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(items->item_view_at(i)->GetVisible());
    EXPECT_EQ(items->item_view_at(i)->GetTooltipText(), service()->items()[i].title);
  }
  // Web items carry a drawn letter until a favicon comes.
  EXPECT_TRUE(items->item_view_at(1)->has_bitmap());
  EXPECT_FALSE(items->item_view_at(0)->has_bitmap());
  EXPECT_TRUE(ContainerOf(browser)->sidebar_control_view()->GetVisible());
  EXPECT_EQ(ContainerOf(browser)->width(), SidebarControlView::kWidth);
  Draw(browser, "sidebar_items.png");

  // Hovering a web item; the reading list's panel open (its item active).
  items->item_view_at(2)->OnMouseEntered(
      ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(4, 4), 0));
  Click(items->item_view_at(3));
  Settle(browser);
  EXPECT_EQ(ModelOf(browser)->active_index(), 3u);
  EXPECT_TRUE(items->item_view_at(3)->active());
  EXPECT_TRUE(ContainerOf(browser)->zelko_side_panel()->GetVisible());
  Draw(browser, "sidebar_hover_active.png");
}

TEST_F(SidebarContainerViewTest, ActiveItemFollowsAddsMovesAndRemovals) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  // Wallet, bookmarks, reading list; three web items after them.
  for (const char* url : {"https://a.test/", "https://b.test/", "https://c.test/"}) {
    service()->AddItem(SidebarItem::CreateWebItem(GURL(url), u"x"));
  }
  ASSERT_EQ(Describe(), "2,3,4,a.test,b.test,c.test");
  sidebar::SidebarModel* model = ModelOf(browser);
  RecordingModelObserver observer;
  model->AddObserver(&observer);

  struct Step {
    const char* name;
    std::function<void()> action;
    std::optional<size_t> active_after;
    const char* log;
  } steps[] = {
      {"open the reading list's panel",
       [&] {
         ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(
             sidebar::SidePanelEntryId::kReadingList);
       },
       2, "active ->2;"},
      {"the same index again notifies nobody", [&] { model->SetActiveIndex(2); }, 2, ""},
      {"an item added before the active one moves it up, after the add",
       [&] { service()->AddItem(service()->GetBuiltInItemForType(BuiltIn::kChatWidget)); }, 3,
       "added 0;active 2>3;"},
      {"moving the active item from 3 to 5 makes 5 active", [&] { service()->MoveItem(3, 5); },
       5, "active 3>5;"},
      {"moving from 1 to 3 while 5 is active changes nothing", [&] { service()->MoveItem(1, 3); },
       5, ""},
      {"moving from 6 to 2 while 5 is active makes 6 active", [&] { service()->MoveItem(6, 2); },
       6, "active 5>6;"},
      {"moving from 0 to 6 while 6 is active makes 5 active", [&] { service()->MoveItem(0, 6); },
       5, "active 6>5;"},
      {"removing an item before the active one: no active-index notification",
       [&] { service()->RemoveItemAt(0); }, 4, "removed 0;"},
      {"removing the active item: inactive before it goes", [&] { service()->RemoveItemAt(4); },
       std::nullopt, "active 4>-;removed 4;"},
      {"a web item made active", [&] { model->SetActiveIndex(3); }, 3, "active ->3;"},
      {"an item added at the active index moves it up, after the add",
       [&] { service()->AddItem(service()->GetBuiltInItemForType(BuiltIn::kBookmarks)); }, 4,
       "added 3;active 3>4;"},
  };
  for (Step& step : steps) {
    SCOPED_TRACE(step.name);
    observer.log.clear();
    step.action();
    EXPECT_EQ(model->active_index(), step.active_after);
    EXPECT_EQ(observer.log, step.log);
  }
  // The panel's item is gone; the panel stays open until closed.
  EXPECT_TRUE(ZelkoSidePanelCoordinator::FromBrowser(browser)->IsSidePanelShowing());
  model->RemoveObserver(&observer);
}

// Activating the window re-evaluates the add-item button against the
// window's model and active page: a state left behind while the window was
// in the background (here set by hand) does not survive the activation.
TEST_F(SidebarContainerViewTest, TheAddButtonIsRefreshedWhenTheWindowIsActivated) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://a.test/"), u"A"));
  Settle(browser);
  views::Button* add = ContainerOf(browser)->sidebar_control_view()->add_button();
  ASSERT_TRUE(ModelOf(browser)->AllBuiltInSidebarItemsAdded());
  EXPECT_FALSE(add->GetEnabled());
  views::Widget* widget = ViewOf(browser)->GetWidget();
  widget->Deactivate();
  add->SetEnabled(true);
  widget->Activate();
  EXPECT_FALSE(add->GetEnabled());
  // With a built-in item missing it can add that one.
  service()->RemoveItemAt(0);
  Settle(browser);
  widget->Deactivate();
  add->SetEnabled(false);
  widget->Activate();
  EXPECT_TRUE(add->GetEnabled());
}

// What the content says of itself drives the panel: ready to show shows
// it, anything else hides it; the same value again changes nothing.
TEST_F(SidebarContainerViewTest, TheContentsStateShowsAndHidesThePanel) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  // A new panel starts on the left whatever the platform's preference.
  profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", true);
  EXPECT_FALSE(ZelkoSidePanel(browser).IsRightAligned());
  profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", false);
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  Settle(browser);
  views::View* content = panel->content_view();
  ASSERT_TRUE(content);
  // The coordinator marked the ready content.
  EXPECT_EQ(*content->GetProperty(kSidePanelContentStateKey), 0);
  ASSERT_TRUE(panel->GetVisible());
  views::Widget* handle = panel->resize_widget()->widget();
  struct Step {
    views::View* on;
    int state;
    bool visible;
  } steps[] = {
      {content, 1, false}, {content, 0, true}, {content, 0, true},
      {content, 3, false}, {panel, 0, true},   {panel, 2, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.state);
    step.on->SetProperty(kSidePanelContentStateKey, step.state);
    EXPECT_EQ(panel->GetVisible(), step.visible);
    EXPECT_EQ(handle->IsVisible(), step.visible);
  }
  // Any child counts while it is one, not after it left.
  panel->SetProperty(kSidePanelContentStateKey, 0);
  views::View* extra = panel->AddChildView(std::make_unique<views::View>());
  extra->SetProperty(kSidePanelContentStateKey, 1);
  EXPECT_FALSE(panel->GetVisible());
  extra->SetProperty(kSidePanelContentStateKey, 0);
  std::unique_ptr<views::View> gone = panel->RemoveChildViewT(extra);
  gone->SetProperty(kSidePanelContentStateKey, 1);
  EXPECT_TRUE(panel->GetVisible());
}

TEST_F(SidebarContainerViewTest, PanelEntriesAndItemsStayInStep) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  // Without an entry: the default panel item (the reading list).
  coordinator->Show();
  EXPECT_EQ(coordinator->GetCurrentEntryId(), sidebar::SidePanelEntryId::kReadingList);
  EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kLastUsedBuiltInItemType), 4);
  coordinator->Show(sidebar::SidePanelEntryId::kBookmarks);
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  coordinator->Close();
  EXPECT_FALSE(ModelOf(browser)->active_index());
  // The last used entry wins over the default.
  coordinator->Show();
  EXPECT_EQ(coordinator->GetCurrentEntryId(), sidebar::SidePanelEntryId::kBookmarks);
  coordinator->Close();
  // The bookmarks item removed: opening its entry adds it back, active.
  service()->RemoveItemAt(*ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  coordinator->Show(sidebar::SidePanelEntryId::kBookmarks);
  ASSERT_TRUE(ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  // Pressing the active item closes its panel.
  Click(ItemsOf(browser)->item_view_at(*ModelOf(browser)->active_index()));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  // Closing with "never" hides the whole sidebar; with "always" the strip stays.
  coordinator->Show(sidebar::SidePanelEntryId::kReadingList);
  profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 3);
  Settle(browser);
  EXPECT_TRUE(ContainerOf(browser)->sidebar_control_view()->GetVisible());
  coordinator->Close();
  Settle(browser);
  EXPECT_FALSE(ContainerOf(browser)->sidebar_control_view()->GetVisible());
}

TEST_F(SidebarContainerViewTest, ToolbarSidePanelButtonTogglesThePanelAndHidesWithoutPanelItems) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  auto* button = ViewOf(browser)->toolbar()->side_panel_button();
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->GetVisible());
  EXPECT_EQ(u"Show side panel", button->GetTooltipText());
  // A press opens the default panel item's entry and activates its item.
  Click(button);
  Settle(browser);
  EXPECT_EQ(coordinator->GetCurrentEntryId(), sidebar::SidePanelEntryId::kReadingList);
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kReadingList));
  EXPECT_TRUE(ViewOf(browser)->side_panel()->GetVisible());
  EXPECT_EQ(u"Hide side panel", button->GetTooltipText());
  Click(button);
  Settle(browser);
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  EXPECT_FALSE(ModelOf(browser)->active_index());
  EXPECT_EQ(u"Show side panel", button->GetTooltipText());
  // The preference hides and shows it.
  profile()->GetPrefs()->SetBoolean("zelko.show_side_panel_button", false);
  EXPECT_FALSE(button->GetVisible());
  profile()->GetPrefs()->SetBoolean("zelko.show_side_panel_button", true);
  EXPECT_TRUE(button->GetVisible());
  // Without an item that opens in the panel there is nothing to show.
  for (BuiltIn type : {BuiltIn::kReadingList, BuiltIn::kBookmarks, BuiltIn::kPlaylist,
                       BuiltIn::kMirvelChat}) {
    if (std::optional<size_t> index = ModelOf(browser)->GetIndexOf(type)) {
      service()->RemoveItemAt(*index);
    }
  }
  Settle(browser);
  EXPECT_FALSE(button->GetVisible());
  Click(button);
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
}

TEST_F(SidebarContainerViewTest, StripMenuChoosesShowOptionAndSideAndTheEdgesFollow) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  SidebarControlView* control = ContainerOf(browser)->sidebar_control_view();
  PrefService* prefs = profile()->GetPrefs();
  prefs->SetInteger(sidebar::kSidebarShowOption, 1);
  control->ShowContextMenu(gfx::Point(10, 100));
  ui::SimpleMenuModel* menu = control->context_menu_model();
  control->ShowContextMenu(gfx::Point(10, 100));  // one menu only
  ASSERT_EQ(control->context_menu_model(), menu);
  std::string rows;
  for (size_t i = 0; i < menu->GetItemCount(); ++i) {
    rows += std::to_string(menu->GetCommandIdAt(i)) + (menu->IsItemCheckedAt(i) ? "*" : "") + ",";
  }
  // Headings, the three options (1 checked), a separator, the side.
  EXPECT_EQ(rows.substr(0, rows.find(",3,") + 3), "1000,0,1*,3,");
  EXPECT_EQ(menu->GetLabelAt(menu->GetItemCount() - 1), u"Move sidebar to right");
  control->ExecuteCommand(SidebarControlView::kShowNever, 0);
  EXPECT_EQ(prefs->GetInteger(sidebar::kSidebarShowOption), 3);
  EXPECT_EQ(ContainerOf(browser)->show_option(), Option::kShowNever);

  // The side: the strip moves to the right edge, the panel to its left,
  // its line towards the page; the hover strip is the rightmost 7 px.
  prefs->SetInteger(sidebar::kSidebarShowOption, 0);
  control->ExecuteCommand(SidebarControlView::kToggleSidePanelSideCommand, 0);
  EXPECT_TRUE(prefs->GetBoolean("side_panel.is_right_aligned"));
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  Settle(browser);
  SidebarContainerView* container = ContainerOf(browser);
  EXPECT_FALSE(container->sidebar_on_left());
  EXPECT_EQ(control->bounds().right(), container->width());
  EXPECT_EQ(container->zelko_side_panel()->x(), 0);
  EXPECT_TRUE(container->zelko_side_panel()->IsRightAligned());
  EXPECT_EQ(container->zelko_side_panel()->GetInsets().left(), 1);
  EXPECT_EQ(container->zelko_side_panel()->GetInsets().right(), 0);
  EXPECT_EQ(container->zelko_side_panel()->GetInsets().top(), -1);
  EXPECT_EQ(container->zelko_side_panel()->GetResizeHandleBounds().x(), 0);
  ASSERT_TRUE(container->event_detect_widget());
  container->event_detect_widget()->AdjustWidgetBounds();
  const gfx::Rect strip = container->event_detect_widget()->widget()->GetWindowBoundsInScreen();
  const gfx::Rect page = ViewOf(browser)->contents_container()->GetBoundsInScreen();
  EXPECT_EQ(strip.width(), SidebarEventDetectWidget::kWidth);
  EXPECT_EQ(strip.right(), page.right());
  control->ShowContextMenu(gfx::Point(10, 100));
  Draw(browser, "sidebar_right_with_menu.png");
}

TEST_F(SidebarTimingTest, WidthAnimatesOver150msAndMouseOverHidesAfter400ms) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  SidebarContainerView* container = ContainerOf(browser);
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kReadingList);
  EXPECT_TRUE(container->IsWidthAnimating());
  Wait(browser, base::Milliseconds(75));
  const int halfway = container->GetPreferredSize().width();
  EXPECT_GT(halfway, SidebarControlView::kWidth);
  EXPECT_LT(halfway, SidebarControlView::kWidth + 320);
  Wait(browser, base::Milliseconds(100));
  EXPECT_FALSE(container->IsWidthAnimating());
  EXPECT_EQ(container->GetPreferredSize().width(), SidebarControlView::kWidth + 320);
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Close();
  Wait(browser, base::Milliseconds(200));

  // On mouse over: leaving starts a 400 ms hide; coming back stops it.
  profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 1);
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(container->sidebar_control_view()->GetVisible());
  ASSERT_TRUE(container->event_detect_widget());
  container->event_detect_widget()->detect_view()->OnMouseEntered(
      ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(), 0));
  Wait(browser, base::Milliseconds(200));
  EXPECT_TRUE(container->sidebar_control_view()->GetVisible());
  const ui::MouseEvent move(ui::EventType::kMouseMoved, gfx::Point(), 0);
  container->OnMouseEntered(move);
  container->OnMouseExited(move);
  Wait(browser, base::Milliseconds(399));
  EXPECT_TRUE(container->sidebar_control_view()->GetVisible());
  container->OnMouseEntered(move);  // back within 400 ms
  Wait(browser, base::Seconds(1));
  EXPECT_TRUE(container->sidebar_control_view()->GetVisible());
  container->OnMouseExited(move);
  Wait(browser, base::Milliseconds(401));
  EXPECT_TRUE(container->IsWidthAnimating());
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(container->sidebar_control_view()->GetVisible());
  EXPECT_TRUE(container->event_detect_widget()->widget()->IsVisible());
}

// On mouse over, leaving while the add-item bubble is open keeps the
// sidebar and watches the window's mouse instead (the bubble has the
// pointer): moves over the strip or while the bubble is open change
// nothing; the first one outside once it closed hides the sidebar and
// ends the watch.
TEST_F(SidebarTimingTest, LeavingWhileABubbleIsOpenWatchesTheWindowUntilItCloses) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  // A built-in item to add again: the add button takes presses.
  service()->RemoveItemAt(*ModelOf(browser)->GetIndexOf(BuiltIn::kReadingList));
  profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 1);
  Settle(browser);
  SidebarContainerView* container = ContainerOf(browser);
  ASSERT_TRUE(container->event_detect_widget());
  container->event_detect_widget()->detect_view()->OnMouseEntered(
      ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(), 0));
  Wait(browser, base::Milliseconds(200));
  SidebarControlView* control = container->sidebar_control_view();
  ASSERT_TRUE(control->GetVisible());
  control->add_button()->OpenAddItemBubble();
  ASSERT_TRUE(control->IsBubbleWidgetVisible());
  const ui::MouseEvent move(ui::EventType::kMouseMoved, gfx::Point(), 0);
  container->OnMouseEntered(move);
  container->OnMouseExited(move);
  EXPECT_FALSE(container->hide_timer_running());
  EXPECT_TRUE(container->has_event_monitor());
  views::Widget* window = ViewOf(browser)->GetWidget();
  auto move_to = [window](const gfx::Point& at) {
    ui::MouseEvent event(ui::EventType::kMouseMoved, at, 0);
    window->OnMouseEvent(&event);
  };
  const gfx::Point on_strip = views::View::ConvertPointToWidget(control, gfx::Point(10, 10));
  const gfx::Point on_page =
      views::View::ConvertPointToWidget(ViewOf(browser)->contents_container(), gfx::Point(300, 300));
  move_to(on_page);
  Wait(browser, base::Milliseconds(500));
  EXPECT_TRUE(control->GetVisible()) << "the bubble keeps it";
  control->add_button()->bubble_widget()->Close();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(control->IsBubbleWidgetVisible());
  move_to(on_strip);
  Wait(browser, base::Milliseconds(500));
  EXPECT_TRUE(control->GetVisible()) << "over the strip";
  EXPECT_TRUE(container->has_event_monitor());
  move_to(on_page);
  EXPECT_FALSE(container->has_event_monitor());
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(control->GetVisible());
  EXPECT_TRUE(container->event_detect_widget()->widget()->IsVisible());
}

}  // namespace
