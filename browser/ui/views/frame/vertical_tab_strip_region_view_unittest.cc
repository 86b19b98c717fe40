// The vertical tab strip in real windows: expanded, collapsed and floating
// on mock time, resized and reset, full screen, its header buttons and
// new-tab row, and its widget over the window.
#include "browser/ui/test/zelko_tab_strip_test_base.h"

namespace {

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

// The vertical strip's search button: its bubble's arrow faces the strip's
// side, a change reaching the next bubble only; its magnifier takes the
// activated colour exactly while its ink drop is activated.
TEST_F(ZelkoTabStripTest, VerticalSearchButtonArrowFollowsTheSideAndTheInkDropColoursTheIcon) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  VerticalTabSearchButton* search = region->header_view()->tab_search_button();
  // The platform's tab-search texts.
  EXPECT_EQ(u"Search tabs", search->GetTooltipText());
  EXPECT_EQ(u"Search tabs", search->GetAccessibleName());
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

// The vertical strip's new-tab row: its outline is its contents' size with
// corners of 4 wherever it is placed; the hover and press look follow it.
TEST_F(ZelkoTabStripTest, NewTabRowOutlineIsItsContentsWithSmallCorners) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Flush(browser);
  VerticalTabStripRegionView* region = ViewOf(browser)->vertical_tab_strip_region_view();
  ASSERT_TRUE(region);
  VerticalTabNewTabButton* button = region->new_tab_button();
  // Its texts are the locale pack's: the tooltip, and the label's as the
  // name assistive technology reads.
  EXPECT_EQ(u"New tab", button->GetTooltipText());
  EXPECT_EQ(u"New Tab", button->GetAccessibleName());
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

}  // namespace
