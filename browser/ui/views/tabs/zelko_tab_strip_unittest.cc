// The tab strip in real windows: the horizontal strip with pinned tabs,
// groups, a split-view pair and a hover card, the context menu, switching
// orientation, and the tabs' outlines and paint order. Pictures go to
// out/default/test_output.
#include "browser/ui/views/tabs/zelko_tab_strip.h"

#include "browser/ui/test/zelko_tab_strip_test_base.h"

namespace {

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

// The mute item counts the tabs it acts on, in the locale pack's plural
// words, and says unmute when they are all muted.
TEST_F(ZelkoTabStripTest, TheMuteItemCountsTheSelectedTabs) {
  ZelkoBrowser* browser = OpenHorizontal({"https://a.test/", "https://b.test/", "https://c.test/"});
  TabStripModel* model = browser->tab_strip_model();
  auto mute_label = [&](int index) {
    ZelkoTabMenuModel menu(nullptr, model, index, /*is_vertical_tab=*/false);
    std::optional<size_t> at = menu.GetIndexOfCommandId(kCommandToggleTabMuted);
    return at ? menu.GetLabelAt(*at) : std::u16string();
  };
  model->ActivateTabAt(0);
  EXPECT_EQ(u"Mute tab", mute_label(0));
  model->ToggleSelectionAt(1);
  model->ToggleSelectionAt(2);
  ASSERT_TRUE(model->IsTabSelected(0) && model->IsTabSelected(1) && model->IsTabSelected(2));
  EXPECT_EQ(u"Mute 3 tabs", mute_label(0));
  for (int i = 0; i < 3; ++i) {
    model->GetWebContentsAt(i)->SetAudioMuted(true);
  }
  EXPECT_EQ(u"Unmute 3 tabs", mute_label(1));
  model->ActivateTabAt(2);
  EXPECT_EQ(u"Unmute tab", mute_label(2));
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

}  // namespace
