// The toolbar and location bar of real windows of every kind, drawn to
// PNG files in the test output directory.
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"

#include "browser/ui/test/zelko_toolbar_test_base.h"

namespace {

TEST_F(ZelkoToolbarViewTest, EveryWindowKindHasItsButtonsInOrder) {
  // Back, forward, reload, the bookmark star, the location bar's shadow (a view of its own
  // just below the bar), the location bar, the wallet, extensions, the side
  // panel, the download button (hidden: nothing downloads), avatar and app
  // menu (the product's app menu button).
  const std::vector<std::string> row = {
      "ToolbarButton", "ToolbarButton",  "ToolbarButton", "ZelkoToolbarBookmarkButton", "View",
      "ZelkoLocationBarView", "WalletButton",  "ToolbarButton", "ToolbarButton",
      "DownloadToolbarButtonView", "ToolbarButton", "ZelkoBrowserAppMenuButton"};
  struct Kind {
    const char* name;
    Profile* profile;
    bool wallet_visible;
    bool private_ring;
  } kinds[] = {
      {"normal", profile(), true, false},
      {"private", incognito(), false, true},
      {"tor", tor(), false, true},
      {"guest", guest(), false, false},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    Browser* browser = Open(k.profile, {"https://example.test/page"});
    ZelkoToolbarView* toolbar = ToolbarOf(browser);
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(row, ClassNames(toolbar->container()));
    // The wallet right after the location bar, the avatar right before the
    // app menu.
    const auto& children = toolbar->container()->children();
    // The bookmark star right after reload (hidden in guest windows).
    EXPECT_EQ(toolbar->bookmark_button(), children[3]);
    EXPECT_EQ(k.profile != guest(), toolbar->bookmark_button()->GetVisible());
    EXPECT_EQ(toolbar->location_bar(), children[5]);
    EXPECT_EQ(toolbar->wallet_button(), children[6]);
    EXPECT_EQ(toolbar->extensions_container(), children[7]);
    EXPECT_EQ(toolbar->side_panel_button(), children[8]);
    EXPECT_EQ(ToolbarButton::Icon::kSidebar, toolbar->side_panel_button()->icon());
    EXPECT_EQ(toolbar->download_button(), children[9]);
    EXPECT_FALSE(toolbar->download_button()->GetVisible());
    EXPECT_EQ(toolbar->avatar_button(), children[10]);
    EXPECT_EQ(toolbar->app_menu_button(), children[11]);
    ASSERT_TRUE(BarOf(browser)->shadow());
    EXPECT_EQ(BarOf(browser)->shadow()->shadow_view(), children[4]);
    EXPECT_EQ(k.wallet_visible, toolbar->wallet_button()->GetVisible());
    EXPECT_EQ(ZelkoToolbarView::kWalletTriggerFlags,
              toolbar->wallet_button()->triggerable_event_flags());
    // The toolbar drags the window; its buttons are clickable.
    EXPECT_EQ(ZelkoToolbarView::kHitTestCaption,
              *toolbar->GetProperty(views::kHitTestComponentKey));
    EXPECT_EQ(ZelkoToolbarView::kHitTestCaption,
              *toolbar->container()->GetProperty(views::kHitTestComponentKey));
    EXPECT_EQ(ZelkoToolbarView::kHitTestClient,
              *toolbar->wallet_button()->GetProperty(views::kHitTestComponentKey));
    // The location bar: icon, omnibox, the content-setting indicators
    // (hidden while nothing was blocked), then the page actions, the IPFS
    // button and the actions (separator and shields) at the trailing edge.
    ZelkoLocationBarView* bar = BarOf(browser);
    std::vector<std::string> bar_children = {"LocationIconView", "ZelkoOmniboxViewViews"};
    bar_children.insert(bar_children.end(), bar->content_setting_views().size(),
                        "ContentSettingImageView");
    bar_children.insert(bar_children.end(), {"ZelkoPageActionIconContainerView",
                                             "IPFSLocationView", "ZelkoActionsContainer"});
    EXPECT_EQ(bar_children, ClassNames(bar));
    for (const ContentSettingImageView* indicator : bar->content_setting_views()) {
      EXPECT_FALSE(indicator->GetVisible());
    }
    EXPECT_EQ((std::vector<std::string>{"RoundedSeparator", "ZelkoShieldsActionView"}),
              ClassNames(bar->actions_container()));
    EXPECT_EQ(k.private_ring ? ZelkoLocationBarView::kPrivateFocusRingColorId
                             : ui::kColorFocusableBorderFocused,
              bar->focus_ring_color_id());
    EXPECT_EQ(bar->height() / 2, bar->GetFocusRingRadius());
    EXPECT_TRUE(bar->actions_container()->GetVisible());
    EXPECT_FALSE(bar->ipfs_location_view()->GetVisible());
    // The shields button sits at the bar's trailing edge.
    const gfx::Rect actions = bar->actions_container()->bounds();
    EXPECT_EQ(bar->width() - LocationBarView::GetElementPadding(), actions.right());
    EXPECT_EQ(u"example.test/page", BarOf(browser)->GetText().substr(8));
    ASSERT_TRUE(DrawToolbar(browser)->WriteToPng(
        OutputPath(std::string("toolbar_") + k.name + ".png")));
    ASSERT_TRUE(DrawToolbar(browser, 2)->WriteToPng(
        OutputPath(std::string("toolbar_") + k.name + "_2x.png")));
  }
  // Turning the icon preference off hides the button at once, and on shows it.
  Browser* normal = Open(profile());
  profile()->GetPrefs()->SetBoolean("zelko.wallet.show_wallet_icon_on_toolbar", false);
  EXPECT_FALSE(ToolbarOf(normal)->wallet_button()->GetVisible());
  profile()->GetPrefs()->SetBoolean("zelko.wallet.show_wallet_icon_on_toolbar", true);
  EXPECT_TRUE(ToolbarOf(normal)->wallet_button()->GetVisible());
  // A private window shows it while the private-window preference is on.
  Browser* private_window = Open(incognito());
  incognito()->GetPrefs()->SetBoolean("zelko.wallet.private_windows_enabled", true);
  EXPECT_TRUE(ToolbarOf(private_window)->wallet_button()->GetVisible());
  // A button added later is clickable.
  views::View* added = ToolbarOf(normal)->container()->AddChildView(std::make_unique<views::View>());
  EXPECT_EQ(ZelkoToolbarView::kHitTestClient, *added->GetProperty(views::kHitTestComponentKey));
  // Reloading the toolbar's images redraws the wallet's too; a theme change
  // does it through the reload and once more after it.
  const int images = ToolbarOf(normal)->wallet_button()->image_updates();
  ToolbarOf(normal)->LoadImages();
  EXPECT_EQ(images + 1, ToolbarOf(normal)->wallet_button()->image_updates());
  static_cast<ToolbarView*>(ToolbarOf(normal))->OnThemeChanged();
  EXPECT_EQ(images + 3, ToolbarOf(normal)->wallet_button()->image_updates());
  // Changing bookmark editing refreshes the toolbar.
  const int updates = ToolbarOf(normal)->updates_for_testing();
  profile()->GetPrefs()->SetBoolean("bookmarks.editing_enabled", false);
  EXPECT_EQ(updates + 1, ToolbarOf(normal)->updates_for_testing());
}

// A loopback page (the omnibox finds it in the history while it is open in
// another tab; the star bookmarks it).
std::unique_ptr<net::test_server::HttpResponse> ServeOpenTabPage(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("text/html");
  response->set_content("<title>Reading list</title><p>books</p>");
  return response;
}

TEST_F(ZelkoToolbarViewTest, TheBookmarkStarFollowsThePageAndItsPressAddsOrEditsTheBookmark) {
  views::DialogDelegateView::SetInputProtectionDisabledForTesting(true);
  bookmarks::BookmarkModel* model = BookmarkModelFactory::GetForProfile(profile());
  base::RunLoop loaded;
  model->RunWhenLoaded(loaded.QuitClosure());
  loaded.Run();
  // Two loopback pages that load, so each tab keeps its address.
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&ServeOpenTabPage));
  ASSERT_TRUE(server.Start());
  const GURL first = server.GetURL("/first");
  const GURL second = server.GetURL("/second");
  Browser* browser = Open(profile(), {first.spec().c_str(), second.spec().c_str()});
  for (int i = 0; i < 2; ++i) {
    content::WebContents* tab = browser->tab_strip_model()->GetWebContentsAt(i);
    ASSERT_TRUE(base::test::RunUntil([&] { return !tab->GetLastCommittedURL().is_empty(); }));
  }
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  ZelkoToolbarBookmarkButton* star = toolbar->bookmark_button();
  ASSERT_TRUE(star);
  // Right after reload.
  const auto& children = toolbar->container()->children();
  EXPECT_EQ(toolbar->reload_button(), children[2]);
  EXPECT_EQ(star, children[3]);
  ASSERT_TRUE(star->GetVisible());
  const SkColor icon_color = star->GetColor(kColorToolbarButtonIcon);
  struct Look {
    ToolbarButton::Icon icon;
    const char16_t* tooltip;
  };
  auto expect_look = [&](const Look& look) {
    const std::optional<ToolbarButton::IconImage>& image =
        star->GetImage(ToolbarButton::ButtonState::kNormal);
    ASSERT_TRUE(image);
    EXPECT_EQ(look.icon, image->icon);
    EXPECT_EQ(icon_color, image->color);
    EXPECT_EQ(look.tooltip, star->GetTooltipText());
  };
  const Look outlined{ToolbarButton::Icon::kStar, u"Bookmark this page"};
  const Look filled{ToolbarButton::Icon::kStarActive, u"This page is bookmarked"};
  expect_look(outlined);
  ASSERT_TRUE(DrawToolbar(browser)->WriteToPng(OutputPath("toolbar_bookmark_star_outlined.png")));

  // A press bookmarks the active page under its title and opens the bubble
  // under the star; the star fills at once.
  ClickViewThroughItsWindow(star);
  EXPECT_TRUE(model->IsBookmarked(second));
  EXPECT_FALSE(model->IsBookmarked(first));
  expect_look(filled);
  BookmarkBubbleView* bubble = BookmarkBubbleView::GetOpenBubble(ViewOf(browser)->GetWidget());
  ASSERT_TRUE(bubble);
  EXPECT_EQ(star, bubble->GetAnchorView());
  EXPECT_EQ(u"Bookmark added", bubble->GetTitle());
  ASSERT_TRUE(DrawToolbar(browser)->WriteToPng(OutputPath("toolbar_bookmark_star_filled.png")));
  ASSERT_TRUE(Draw(browser, 260)->WriteToPng(OutputPath("toolbar_bookmark_bubble.png")));
  bubble->GetWidget()->Close();
  task_environment_.RunUntilIdle();

  // Switching tabs: the other page is not bookmarked, and back again.
  browser->tab_strip_model()->ActivateTabAt(0);
  expect_look(outlined);
  browser->tab_strip_model()->ActivateTabAt(1);
  expect_look(filled);

  // A second press edits: the typed name is kept on Done, and no second
  // bookmark is made.
  ClickViewThroughItsWindow(star);
  bubble = BookmarkBubbleView::GetOpenBubble(ViewOf(browser)->GetWidget());
  ASSERT_TRUE(bubble);
  EXPECT_EQ(u"Edit bookmark", bubble->GetTitle());
  EXPECT_EQ(1u, model->GetUrlCount());
  bubble->name_field()->SetText(u"Renamed page");
  bubble->Accept();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(u"Renamed page", model->GetTitle(second));
  // Remove takes the bookmark out; the star empties.
  ClickViewThroughItsWindow(star);
  bubble = BookmarkBubbleView::GetOpenBubble(ViewOf(browser)->GetWidget());
  ASSERT_TRUE(bubble);
  ClickViewThroughItsWindow(bubble->remove_button());
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(model->IsBookmarked(second));
  expect_look(outlined);

  // A bookmark made elsewhere (the menu, another window) fills it too.
  model->AddURL(u"Second", second);
  expect_look(filled);
  // A theme change keeps the state's star, in the new theme's icon colour.
  ui::NativeTheme* system = ui::NativeTheme::GetInstanceForNativeUi();
  const bool was_dark = system->ShouldUseDarkColors();
  system->set_use_dark_colors(!was_dark);
  ViewOf(browser)->GetWidget()->ThemeChanged();
  const SkColor other_color = star->GetColor(kColorToolbarButtonIcon);
  EXPECT_NE(icon_color, other_color);
  {
    const std::optional<ToolbarButton::IconImage>& image =
        star->GetImage(ToolbarButton::ButtonState::kNormal);
    ASSERT_TRUE(image);
    EXPECT_EQ(ToolbarButton::Icon::kStarActive, image->icon);
    EXPECT_EQ(other_color, image->color);
  }
  system->set_use_dark_colors(was_dark);
  ViewOf(browser)->GetWidget()->ThemeChanged();
  expect_look(filled);

  // The preference and the bookmark-editing one hide it at once; guests
  // never see it.
  const struct {
    const char* pref;
    bool value;
    bool visible;
  } prefs[] = {
      {"zelko.show_bookmarks_button", false, false},
      {"zelko.show_bookmarks_button", true, true},
      {"bookmarks.editing_enabled", false, false},
      {"bookmarks.editing_enabled", true, true},
  };
  for (const auto& c : prefs) {
    SCOPED_TRACE(testing::Message() << c.pref << "=" << c.value);
    profile()->GetPrefs()->SetBoolean(c.pref, c.value);
    EXPECT_EQ(c.visible, star->GetVisible());
  }
  // Hidden, the bubble hangs from the location bar.
  profile()->GetPrefs()->SetBoolean("zelko.show_bookmarks_button", false);
  EXPECT_EQ(toolbar->location_bar(), toolbar->GetBookmarkBubbleAnchor());
  profile()->GetPrefs()->SetBoolean("zelko.show_bookmarks_button", true);
  Browser* guest_window = Open(guest(), {first.spec().c_str()});
  ASSERT_TRUE(ToolbarOf(guest_window)->bookmark_button());
  EXPECT_FALSE(ToolbarOf(guest_window)->bookmark_button()->GetVisible());
  // A private window's star reads the profile's bookmarks.
  Browser* private_window = Open(incognito(), {second.spec().c_str()});
  content::WebContents* private_tab = private_window->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(base::test::RunUntil([&] { return !private_tab->GetLastCommittedURL().is_empty(); }));
  ASSERT_TRUE(ToolbarOf(private_window)->bookmark_button()->GetVisible());
  EXPECT_TRUE(ToolbarOf(private_window)->bookmark_button()->active());
  views::DialogDelegateView::SetInputProtectionDisabledForTesting(false);
}

TEST_F(ZelkoToolbarViewTest, AnOpenTabRowsButtonOpensThePageInTheCurrentTabByClickOrKeyboard) {
  base::test::ScopedFeatureList tab_switch;
  tab_switch.InitAndEnableFeature(omnibox::kOmniboxTabSwitchByDefault);
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&ServeOpenTabPage));
  ASSERT_TRUE(server.Start());
  const GURL page = server.GetURL("/reading/list");
  history::HistoryService* history = HistoryServiceFactory::GetForBrowserContext(profile());
  history->AddPage(page, base::Time::Now());
  history->SetPageTitle(page, u"Reading list");

  // A window with the page open in its first tab and the second active,
  // the page's address typed: the popup's line of the page, or null.
  auto open_and_type = [&](Browser*& browser) -> OmniboxResultView* {
    browser = Open(profile(), {page.spec().c_str(), "https://example.test/other"});
    content::WebContents* open_tab = browser->tab_strip_model()->GetWebContentsAt(0);
    if (!base::test::RunUntil([&] { return open_tab->GetLastCommittedURL() == page; })) {
      return nullptr;
    }
    OmniboxOf(browser)->RequestFocus();
    Type(browser, u"reading/li");
    OmniboxPopupViewViews* popup = OmniboxOf(browser)->popup_view();
    for (size_t line = 0; popup && popup->IsOpen() && line < popup->row_count(); ++line) {
      if (popup->result_view_at(line)->match().destination_url == page) {
        return popup->result_view_at(line);
      }
    }
    return nullptr;
  };

  enum class How { kClick, kKeyboard };
  for (How how : {How::kClick, How::kKeyboard}) {
    SCOPED_TRACE(how == How::kClick ? "click" : "keyboard");
    Browser* browser = nullptr;
    // The open tab's row: switching is its default, its one button opens the
    // page here, with the product's icon and hint.
    OmniboxResultView* row = open_and_type(browser);
    ASSERT_TRUE(row);
    ASSERT_EQ(1, browser->tab_strip_model()->active_index());
    content::WebContents* current = browser->tab_strip_model()->GetActiveWebContents();
    OmniboxPopupViewViews* popup = row->popup();
    ASSERT_TRUE(row->match().takeover_action);
    ASSERT_EQ(1u, row->action_buttons().size());
    OmniboxActionButton* button = row->action_buttons()[0];
    EXPECT_EQ(&kMirvelWindowTabNewIcon, button->action()->GetVectorIcon());
    EXPECT_EQ(row->match().actions[0]->GetLabelStrings().hint, button->label());
    // Read out as a button named by its hint and described by the action's
    // accessibility hint; its row as an option named by its texts and the
    // takeover's suffix.
    const OmniboxAction::LabelStrings& strings = row->match().actions[0]->GetLabelStrings();
    ui::AXNodeData button_data;
    button->GetViewAccessibility().GetAccessibleNodeData(&button_data);
    EXPECT_EQ(ax::mojom::Role::kButton, button_data.role);
    EXPECT_EQ(strings.hint, button_data.name);
    EXPECT_EQ(strings.accessibility_hint, button_data.description);
    EXPECT_FALSE(button_data.description.empty());
    EXPECT_EQ(ax::mojom::Role::kListBoxOption, row->GetAccessibleRole());
    const std::u16string row_name = row->GetAccessibleName();
    EXPECT_EQ(0u, row_name.find(row->match().contents)) << base::UTF16ToUTF8(row_name);
    const std::u16string& suffix = row->match().takeover_action->GetLabelStrings().accessibility_suffix;
    ASSERT_FALSE(suffix.empty());
    EXPECT_EQ(row_name.size() - suffix.size(), row_name.rfind(suffix)) << base::UTF16ToUTF8(row_name);
    EXPECT_FALSE(button->label().empty());
    views::Widget* popup_widget = button->GetWidget();
    popup_widget->LayoutRootViewIfNecessary();
    EXPECT_TRUE(button->GetVisible());
    EXPECT_FALSE(button->bounds().IsEmpty());
    EXPECT_GE(row->width(), button->bounds().right());
    EXPECT_LE(row->description_view()->bounds().right(), button->x());

    if (how == How::kClick) {
      ASSERT_TRUE(Draw(browser, 260)->WriteToPng(OutputPath("omnibox_row_action_button.png")));
      ClickViewThroughItsWindow(button);
    } else {
      // Select the row, Tab onto its button, Enter.
      OmniboxEditModel* edit = OmniboxOf(browser)->model();
      edit->SetSelectedLine(row->model_index());
      popup->OnSelectionChanged();
      views::FocusManager* focus = OmniboxOf(browser)->GetFocusManager();
      ASSERT_TRUE(focus);
      ASSERT_EQ(OmniboxOf(browser), focus->GetFocusedView());
      ui::KeyEvent tab(ui::EventType::kKeyPressed, ui::VKEY_TAB, 0);
      focus->OnKeyEvent(tab);
      // The field keeps the focus; the button shows it.
      EXPECT_EQ(OmniboxOf(browser), focus->GetFocusedView());
      EXPECT_EQ(std::optional<size_t>(0), edit->focused_action());
      EXPECT_TRUE(button->focused_look());
      ASSERT_TRUE(Draw(browser, 260)->WriteToPng(OutputPath("omnibox_row_action_button_focused.png")));
      // Past the last button Tab leaves the row to the focus traversal;
      // Shift+Tab comes back to the line itself.
      EXPECT_FALSE(edit->CanMoveActionFocus(/*backward=*/false));
      ui::KeyEvent back(ui::EventType::kKeyPressed, ui::VKEY_TAB, ui::EF_SHIFT_DOWN);
      focus->OnKeyEvent(back);
      EXPECT_FALSE(edit->focused_action());
      EXPECT_FALSE(button->focused_look());
      focus->OnKeyEvent(tab);
      ui::KeyEvent enter(ui::EventType::kKeyPressed, ui::VKEY_RETURN, 0);
      focus->OnKeyEvent(enter);
    }
    task_environment_.RunUntilIdle();
    // The page opened in the current tab; no switch, no new tab.
    EXPECT_EQ(2, browser->tab_strip_model()->count());
    EXPECT_EQ(1, browser->tab_strip_model()->active_index());
    EXPECT_EQ(current, browser->tab_strip_model()->GetActiveWebContents());
    EXPECT_EQ(page, current->GetVisibleURL());
  }

  // Without switching by default the line opens the page, and its button is
  // the platform's: it switches to the open tab.
  base::test::ScopedFeatureList no_tab_switch;
  no_tab_switch.InitAndDisableFeature(omnibox::kOmniboxTabSwitchByDefault);
  Browser* browser = nullptr;
  OmniboxResultView* row = open_and_type(browser);
  ASSERT_TRUE(row);
  EXPECT_FALSE(row->match().takeover_action);
  ASSERT_EQ(1u, row->action_buttons().size());
  EXPECT_EQ(static_cast<int>(OmniboxActionId::kTabSwitch), row->action_buttons()[0]->action()->GetID());
  EXPECT_EQ(u"Switch to this tab", row->action_buttons()[0]->label());
  row->action_buttons()[0]->GetWidget()->LayoutRootViewIfNecessary();
  ClickViewThroughItsWindow(row->action_buttons()[0]);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2, browser->tab_strip_model()->count());
  EXPECT_EQ(0, browser->tab_strip_model()->active_index());
}

TEST_F(ZelkoToolbarViewTest, TheWalletButtonsCountIsTheProductsBadge) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  WalletButton* wallet = ToolbarOf(browser)->wallet_button();
  ASSERT_TRUE(wallet);
  // (count, suggestion mark, the badge's rectangle as painted; empty: none).
  // The product's badge sits at the image's right less 16, 2 down, 12 high,
  // at least 12 wide with the image's parity; with no count the mark
  // takes its place.
  const struct {
    uint32_t count;
    bool suggestion;
    bool badge;
  } kCases[] = {{7, false, true}, {120, false, true}, {0, true, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.count);
    wallet->OnBadgeStateChanged(c.suggestion, c.count);
    BadgedToolbarIconImageSource* image = wallet->badge_image();
    ASSERT_TRUE(image);
    const std::unique_ptr<gfx::Canvas> painted = image->Paint();
    const int w = image->size().width();
    if (!c.badge) {
      EXPECT_EQ(gfx::Rect(w - 16, 2, 12, 12), image->SuggestionMarkRect());
      EXPECT_EQ(0xFFFB542Bu, painted->GetPixel(w - 10, 8));
      continue;
    }
    const gfx::Rect badge = image->badge_rect();
    EXPECT_EQ(w - 16, badge.x());
    EXPECT_EQ(2, badge.y());
    EXPECT_EQ(12, badge.height());
    EXPECT_GE(badge.width(), 12);
    EXPECT_EQ(w % 2, badge.width() % 2);
    EXPECT_EQ(0xFFFB542Bu, painted->GetPixel(badge.x() + 1, badge.y() + 6));
  }
}

// While the window shows vertical tabs without its title the toolbar's
// row keeps 80 on the left, where the window's buttons are, and reaches one
// pixel below its bottom; any other combination has no padding.
TEST_F(ZelkoToolbarViewTest, TheRowIsPaddedForVerticalTabsWithoutTheWindowTitle) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  PrefService* prefs = profile()->GetPrefs();
  struct Case {
    bool vertical;
    bool title;
    gfx::Insets insets;
  } cases[] = {
      {true, false, gfx::Insets::TLBR(0, 80, -1, 0)},
      {true, true, gfx::Insets()},
      {false, false, gfx::Insets()},
      {false, true, gfx::Insets()},
      {true, false, gfx::Insets::TLBR(0, 80, -1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vertical << c.title);
    prefs->SetBoolean("zelko.tabs.vertical_tabs_enabled", c.vertical);
    prefs->SetBoolean("zelko.tabs.vertical_tabs_show_title_on_window", c.title);
    const gfx::Insets got = ToolbarOf(browser)->container()->GetInsets();
    EXPECT_EQ(c.insets.top(), got.top());
    EXPECT_EQ(c.insets.left(), got.left());
    EXPECT_EQ(c.insets.bottom(), got.bottom());
    EXPECT_EQ(c.insets.right(), got.right());
  }
}

TEST_F(ZelkoToolbarViewTest, APopupWindowShowsTheLocationBarOnly) {
  Browser* popup = Open(profile(), {"https://example.test/"}, Browser::TYPE_POPUP);
  ZelkoToolbarView* toolbar = ToolbarOf(popup);
  ASSERT_TRUE(toolbar);
  // The download button beside the location bar.
  EXPECT_EQ((std::vector<std::string>{"View", "ZelkoLocationBarView", "DownloadToolbarButtonView"}),
            ClassNames(toolbar->container()));
  EXPECT_EQ(toolbar->container()->children()[2], toolbar->download_button());
  // An application window: the product's location bar, and no download
  // button.
  Browser* app = Open(profile(), {"https://example.test/"}, Browser::TYPE_APP);
  EXPECT_EQ(ToolbarView::DisplayMode::CUSTOM_TAB, ToolbarOf(app)->display_mode());
  EXPECT_EQ((std::vector<std::string>{"View", "ZelkoLocationBarView"}),
            ClassNames(ToolbarOf(app)->container()));
  EXPECT_EQ(nullptr, ToolbarOf(app)->download_button());
  EXPECT_TRUE(BarOf(app)->is_popup_mode());
  EXPECT_EQ(nullptr, toolbar->wallet_button());
  EXPECT_EQ(ZelkoToolbarView::kHitTestCaption, *toolbar->GetProperty(views::kHitTestComponentKey));
}

TEST_F(ZelkoToolbarViewTest, APressWhileTheAppMenuShowsBuildsNoSecondModel) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  ClickViewThroughItsWindow(toolbar->app_menu_button());
  ASSERT_TRUE(toolbar->app_menu()->IsMenuShowing());
  AppMenuModel* model = toolbar->app_menu()->menu_model();
  ASSERT_TRUE(model);
  EXPECT_TRUE(dynamic_cast<ZelkoAppMenuModel*>(model));
  toolbar->ShowAppMenu();
  EXPECT_EQ(model, toolbar->app_menu()->menu_model());
  EXPECT_TRUE(toolbar->app_menu()->IsMenuShowing());
  // Closed, the next press opens it with a model of its own.
  toolbar->app_menu()->CloseMenu();
  toolbar->ShowAppMenu();
  EXPECT_TRUE(toolbar->app_menu()->IsMenuShowing());
  EXPECT_TRUE(dynamic_cast<ZelkoAppMenuModel*>(toolbar->app_menu()->menu_model()));
}

// What a screen reader hears along the toolbar of a real window: each
// button, the location icon, the omnibox field, the shields separator and
// button, in the row's order, each with its name.
TEST_F(ZelkoToolbarViewTest, ToolbarControlsHaveTheirRolesAndNames) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  ViewOf(browser)->GetWidget()->LayoutRootViewIfNecessary();
  std::vector<std::pair<ax::mojom::Role, std::u16string>> controls;
  for (const views::AXTreeEntry& entry : views::GetAccessibilityTree(toolbar)) {
    if (entry.role == ax::mojom::Role::kButton || entry.role == ax::mojom::Role::kSplitter ||
        entry.role == ax::mojom::Role::kTextField) {
      controls.emplace_back(entry.role, entry.name);
    }
  }
  using ax::mojom::Role;
  const std::vector<std::pair<Role, std::u16string>> expected = {
      {Role::kButton, u"Back"},
      {Role::kButton, u"Forward"},
      {Role::kButton, u"Reload"},
      {Role::kButton, u"Bookmark this page"},
      {Role::kButton, u"View site information"},
      {Role::kTextField, u"Address and search bar"},
      {Role::kSplitter, views::GetSeparatorAccessibleName()},
      {Role::kButton, u"Talvex Shields"},
      {Role::kButton, u"Wallet"},
      {Role::kButton, u"Extensions"},
      {Role::kButton, u"Show side panel"},
      // The avatar just before the menu button.
      {Role::kButton, u"Profile"},
      {Role::kButton, u"Customize and control Talvex"},
  };
  EXPECT_EQ(expected.size(), controls.size()) << views::DumpAccessibilityTree(toolbar);
  for (size_t i = 0; i < std::min(expected.size(), controls.size()); ++i) {
    EXPECT_TRUE(expected[i] == controls[i])
        << i << ": " << base::UTF16ToUTF8(controls[i].second) << "\n"
        << views::DumpAccessibilityTree(toolbar);
  }
  // No button of the row is left without a name.
  for (const auto& [role, name] : controls) {
    if (role == Role::kButton) {
      EXPECT_FALSE(name.empty()) << views::DumpAccessibilityTree(toolbar);
    }
  }
}

// The shields button's hover and press: the toolbar's ink-drop colour from
// its window, faint; red while it is in no window that has colours.
TEST_F(ZelkoToolbarViewTest, TheShieldsButtonHasTheToolbarsInkDropAndItsName) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  views::View* shields = BarOf(browser)->actions_container()->shields_button();
  ASSERT_TRUE(shields);
  views::InkDropHost* ink_drop = views::InkDrop::Get(shields);
  ASSERT_TRUE(ink_drop);
  EXPECT_EQ(views::InkDropHost::InkDropMode::kOn, ink_drop->GetMode());
  EXPECT_FLOAT_EQ(0.06f, ink_drop->GetVisibleOpacity());
  EXPECT_EQ(shields->GetWidget()->GetColorProvider()->GetColor(kColorToolbarButtonIcon),
            ink_drop->GetBaseColor());
  EXPECT_EQ(ax::mojom::Role::kButton, shields->GetAccessibleRole());
  EXPECT_EQ(u"Talvex Shields", shields->GetAccessibleName());
  // The name stays the feature's while the tooltip carries a count.
  EXPECT_EQ(u"Talvex Shields",
            views::FindAccessibleView(ToolbarOf(browser), ax::mojom::Role::kButton,
                                      u"Talvex Shields") == shields
                ? shields->GetAccessibleName()
                : u"");
  ZelkoShieldsActionView loose(browser->profile(), browser->tab_strip_model());
  EXPECT_EQ(0xFFFF0000u, views::InkDrop::Get(&loose)->GetBaseColor());
  // A press on the real button is its action (a menu button acts as the
  // pointer goes down): the ripple is triggered at once.
  const gfx::Point center = shields->GetBoundsInRootView().CenterPoint();
  ui::MouseEvent press(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON);
  shields->GetWidget()->OnMouseEvent(&press);
  EXPECT_EQ(views::InkDropState::kActionTriggered, ink_drop->GetTargetInkDropState());
  ui::MouseEvent release(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON);
  shields->GetWidget()->OnMouseEvent(&release);
  task_environment_.RunUntilIdle();
}

// The heights of the shields actions come from the product's layout
// constants: the separator as tall as a location-bar icon, the button the
// location bar's height less the element padding above and below.
TEST_F(ZelkoToolbarViewTest, TheActionsHeightsComeFromTheLayoutConstants) {
  EXPECT_EQ(2, GetLayoutConstant(LOCATION_BAR_ELEMENT_PADDING));
  EXPECT_EQ(32, GetLayoutConstant(LOCATION_BAR_HEIGHT));
  EXPECT_EQ(16, GetLayoutConstant(LOCATION_BAR_ICON_SIZE));
  // The platform's own table is another; a constant the product leaves
  // alone is the platform's.
  EXPECT_NE(GetPlatformLayoutConstant(LOCATION_BAR_HEIGHT), GetLayoutConstant(LOCATION_BAR_HEIGHT));
  EXPECT_EQ(GetPlatformLayoutConstant(TOOLBAR_BUTTON_HEIGHT), GetLayoutConstant(TOOLBAR_BUTTON_HEIGHT));
  EXPECT_EQ(std::nullopt, GetProductLayoutConstant(TOOLBAR_BUTTON_HEIGHT));
  EXPECT_EQ(std::nullopt, GetProductLayoutConstant(-1));

  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoActionsContainer* actions = BarOf(browser)->actions_container();
  ViewOf(browser)->GetWidget()->LayoutRootViewIfNecessary();
  EXPECT_EQ(gfx::Size(7, 16), actions->separator()->GetPreferredSize());
  EXPECT_EQ(gfx::Size(34, 28), actions->shields_button()->GetPreferredSize());
  EXPECT_EQ(28, actions->shields_button()->height());
  EXPECT_EQ(32, BarOf(browser)->height());
  // The separator at 2x in the real window: a two-pixel line where the
  // 1x picture has one.
  const gfx::Rect line = actions->separator()->GetBoundsInScreen();
  const gfx::Rect window = ViewOf(browser)->GetWidget()->GetWindowBoundsInScreen();
  const int x = line.x() - window.x() + 3;
  const int y = line.y() - window.y() + line.height() / 2;
  std::unique_ptr<gfx::Canvas> one = Draw(browser, window.height());
  std::unique_ptr<gfx::Canvas> two = Draw(browser, window.height(), 2);
  EXPECT_EQ(ZelkoActionsContainer::kSeparatorColor, one->GetPixel(x, y));
  EXPECT_NE(ZelkoActionsContainer::kSeparatorColor, one->GetPixel(x + 1, y));
  EXPECT_EQ(ZelkoActionsContainer::kSeparatorColor, two->GetPixel(2 * x, 2 * y));
  EXPECT_EQ(ZelkoActionsContainer::kSeparatorColor, two->GetPixel(2 * x + 1, 2 * y));
  EXPECT_NE(ZelkoActionsContainer::kSeparatorColor, two->GetPixel(2 * x + 2, 2 * y));
  EXPECT_NE(ZelkoActionsContainer::kSeparatorColor, two->GetPixel(2 * x - 1, 2 * y));
}

}  // namespace
