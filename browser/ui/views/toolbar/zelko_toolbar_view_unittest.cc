// The toolbar, location bar and omnibox popup of real windows of every
// kind, drawn to PNG files in the test output directory.
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"
#include "browser/ui/views/toolbar/zelko_browser_app_menu_button.h"
#include "browser/ui/test/view_clicks.h"
#include "browser/ui/test/product_strings.h"

#include "ui/gfx/color.h"
#include "ui/native_theme/native_theme.h"

#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/metrics/histogram_tester.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/command_updater.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "browser/mac/zelko_app_controller.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/omnibox/omnibox_strings.h"
#include "browser/ui/views/location_bar/ipfs_location_view.h"
#include "components/ipfs/ipfs_utils.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "browser/ui/views/location_bar/rounded_separator.h"
#include "browser/ui/views/shields/zelko_shields_action_view.h"
#include "browser/ui/views/zelko_layout_constants.h"
#include "redoze/browser/ui/layout_constants.h"
#include "ui/accessibility/ax_enums.h"
#include "ui/accessibility/ax_node_data.h"
#include "ui/strings/ui_strings.h"
#include "ui/views/accessibility/view_accessibility.h"
#include "browser/ui/views/location_bar/zelko_actions_container.h"
#include "browser/ui/views/location_bar/zelko_location_bar_view.h"
#include "browser/ui/views/location_bar/zelko_page_action_icon_container_view.h"
#include "browser/ui/views/location_bar/omnibox_chip_button.h"
#include "browser/ui/views/omnibox/zelko_omnibox_popup_view_views.h"
#include "browser/ui/views/omnibox/zelko_omnibox_result_view.h"
#include "browser/ui/views/omnibox/zelko_omnibox_view_views.h"
#include "browser/ui/views/omnibox/zelko_search_conversion_promotion_view.h"
#include "browser/ui/views/toolbar/download_toolbar_button_view.h"
#include "redoze/browser/ui/views/download/bubble/download_bubble_contents_view.h"
#include "browser/ui/content_settings/zelko_content_setting_image_models.h"
#include "components/durezevi_content_settings/browser/page_specific_content_settings.h"
#include "redoze/browser/ui/content_settings/content_setting_image_model.h"
#include "redoze/browser/ui/views/location_bar/content_setting_image_view.h"
#include "browser/ui/views/omnibox/search_promotion_banner_image.h"
#include "browser/ui/toolbar/zelko_app_menu_model.h"
#include "ui/gfx/codec/png_codec.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "browser/ui/views/toolbar/toolbar_button.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/run_until.h"
#include "components/download/public/common/download_item.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/storage_partition.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "browser/ui/tabs/tab_colors.h"
#include "browser/ui/views/talvex_wallet/wallet_button_context_menu.h"
#include "browser/ui/views/toolbar/wallet_button.h"
#include "ui/views/controls/button/button_controller.h"
#include "browser/ui/views/talvex_wallet/badged_toolbar_icon_image_source.h"
#include "browser/autocomplete/zelko_autocomplete_controller_embedder.h"
#include "browser/autocomplete/zelko_omnibox_features.h"
#include "redoze/browser/ui/views/omnibox/omnibox_result_view.h"
#include "ui/views/focus/focus_manager.h"
#include "browser/ui/views/toolbar/zelko_toolbar_bookmark_button.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_bubble_view.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "browser/ui/color/zelko_color_id.h"
#include "ui/base/pointer/touch_ui_controller.h"
#include "ui/views/animation/ink_drop.h"
#include "browser/ui/views/view_shadow.h"
#include "browser/zelko_features.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url_service.h"
#include "components/sidebar/browser/features.h"
#include "components/zelko_search_conversion/features.h"
#include "components/zelko_search_conversion/utils.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/search_engines/template_url_service_factory.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/page_info/page_info_bubble_view.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "browser/ui/views/page_info/zelko_page_info_ipfs_rows.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/views/controls/label.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/gfx/canvas.h"
#include "ui/views/widget/widget.h"

namespace {

base::FilePath OutputPath(const std::string& name) {
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  EXPECT_TRUE(base::CreateDirectory(dir));
  return dir.AppendASCII(name);
}

std::vector<std::string> ClassNames(const views::View* parent) {
  std::vector<std::string> names;
  for (const views::View* child : parent->children()) {
    names.push_back(child->GetClassName());
  }
  return names;
}

class ZelkoToolbarViewTest : public ZelkoBrowserTestBase {
 protected:
  explicit ZelkoToolbarViewTest(
      base::test::TaskEnvironment::TimeSource time_source = base::test::TaskEnvironment::TimeSource::DEFAULT)
      : ZelkoBrowserTestBase(time_source) {
    features_.InitWithFeaturesAndParameters(
        {{search_conversion::features::kOmniboxBanner,
          {{search_conversion::features::kBannerTypeParamName, "type_C"}}},
         {zelko::features::kZelkoCommander, {}}},
        {});
    for (Profile* p : {profile(), guest()}) {
      p->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    }
  }

  void SetUp() override {
    static int pack_number = 0;
    LoadProductStrings(OutputPath("omnibox_strings_" + std::to_string(++pack_number) + ".pak"));
    // A loopback engine: searches go nowhere outside this machine.
    base::Value::Dict engine;
    engine.Set("short_name", "Loopback");
    engine.Set("url", "http://127.0.0.1:9/search?q={searchTerms}");
    profile()->GetPrefs()->SetDict(TemplateURLService::kDefaultSearchProviderDataPref,
                                   std::move(engine));
    history::HistoryService* history = HistoryServiceFactory::GetForBrowserContext(profile());
    history->AddPage(GURL("https://goodreads.example/reviews"), base::Time::Now());
    history->SetPageTitle(GURL("https://goodreads.example/reviews"), u"Book reviews");
  }

  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  static ZelkoToolbarView* ToolbarOf(Browser* browser) {
    return static_cast<ZelkoToolbarView*>(ViewOf(browser)->toolbar());
  }
  static ZelkoLocationBarView* BarOf(Browser* browser) {
    return static_cast<ZelkoLocationBarView*>(ToolbarOf(browser)->location_bar());
  }
  static ZelkoOmniboxViewViews* OmniboxOf(Browser* browser) {
    return static_cast<ZelkoOmniboxViewViews*>(BarOf(browser)->omnibox_view());
  }

  // The window with its open child widgets, the top `height` pixels.
  // The window and its open child widgets at `scale` (a 2x display's
  // picture has twice the pixels), its top `height` logical pixels.
  static std::unique_ptr<gfx::Canvas> Draw(Browser* browser, int height, float scale = 1) {
    views::Widget* frame = ViewOf(browser)->GetWidget();
    frame->LayoutRootViewIfNecessary();
    std::unique_ptr<gfx::Canvas> window = frame->Paint(scale);
    for (views::Widget* child : frame->GetOpenChildWidgets()) {
      child->LayoutRootViewIfNecessary();
      std::unique_ptr<gfx::Canvas> over = child->Paint(scale);
      const gfx::Rect b = child->GetWindowBoundsInScreen();
      const gfx::Rect w = frame->GetWindowBoundsInScreen();
      window->DrawCanvas(*over, gfx::Point(b.x() - w.x(), b.y() - w.y()));
    }
    auto cropped =
        std::make_unique<gfx::Canvas>(gfx::Size(window->size().width(), height), scale, false);
    cropped->DrawCanvas(*window, gfx::Point(0, 0));
    return cropped;
  }
  static std::unique_ptr<gfx::Canvas> DrawToolbar(Browser* browser, float scale = 1) {
    views::View* toolbar = ToolbarOf(browser);
    const gfx::Rect bounds = toolbar->GetBoundsInScreen();
    const gfx::Rect window = ViewOf(browser)->GetWidget()->GetWindowBoundsInScreen();
    std::unique_ptr<gfx::Canvas> all = Draw(browser, window.height(), scale);
    auto canvas = std::make_unique<gfx::Canvas>(bounds.size(), scale, false);
    canvas->DrawCanvas(*all, gfx::Point(window.x() - bounds.x(), window.y() - bounds.y()));
    return canvas;
  }

  void Type(Browser* browser, const std::u16string& text) {
    OmniboxOf(browser)->SetUserText(text);
    task_environment_.RunUntilIdle();
  }

  base::test::ScopedFeatureList features_;
};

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

// Under vertical tabs without the window title the popup sits lower by the
// top of its shadow and its frame draws no shadow above; switching either
// preference while it is open rebuilds the frame's border at once, and the
// horizontal look comes back exactly.
TEST_F(ZelkoToolbarViewTest, ThePopupDropsItsTopShadowUnderVerticalTabsWithoutTheTitle) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  PrefService* prefs = profile()->GetPrefs();
  OmniboxPopupViewViews* popup = OmniboxOf(browser)->popup_view();
  Type(browser, u"twitch");
  ASSERT_TRUE(popup->IsOpen());
  auto* frame = static_cast<ZelkoRoundedOmniboxResultsFrame*>(popup->frame());
  const int shadow_top =
      BubbleBorder::GetBorderAndShadowInsets(RoundedOmniboxResultsFrame::kElevation).top();
  ASSERT_GT(shadow_top, 0);
  EXPECT_EQ(popup->OmniboxPopupViewViews::GetTargetBounds(), popup->GetTargetBounds());
  const gfx::Insets horizontal_insets = frame->GetInsets();
  EXPECT_EQ(shadow_top, horizontal_insets.top());
  struct Case {
    bool vertical;
    bool title;
    bool drops;
  } cases[] = {{true, false, true}, {true, true, false}, {true, false, true}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vertical << c.title);
    const int updates = frame->border_updates();
    prefs->SetBoolean("zelko.tabs.vertical_tabs_show_title_on_window", c.title);
    prefs->SetBoolean("zelko.tabs.vertical_tabs_enabled", c.vertical);
    EXPECT_LT(updates, frame->border_updates());
    // Against the platform's bounds for the window as it is laid out now.
    const gfx::Rect platform = popup->OmniboxPopupViewViews::GetTargetBounds();
    const gfx::Rect bounds = popup->GetTargetBounds();
    EXPECT_EQ(c.drops ? 0 : shadow_top, frame->GetInsets().top());
    EXPECT_EQ(horizontal_insets.left(), frame->GetInsets().left());
    EXPECT_EQ(horizontal_insets.bottom(), frame->GetInsets().bottom());
    EXPECT_EQ(platform.y() + (c.drops ? shadow_top : 0), bounds.y());
    EXPECT_EQ(std::max(0, platform.height() - (c.drops ? shadow_top : 0)), bounds.height());
    EXPECT_EQ(platform.x(), bounds.x());
    EXPECT_EQ(platform.width(), bounds.width());
  }
}

TEST_F(ZelkoToolbarViewTest, TypingOpensThePopupWithTheProductsRows) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoLocationBarView* bar = BarOf(browser);
  OmniboxPopupViewViews* popup = OmniboxOf(browser)->popup_view();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->IsViewClass<ZelkoOmniboxPopupViewViews>());

  // The search, a top site, the promotion banner last (a history line
  // leading would drop it: see the history case below).
  Type(browser, u"twitch");
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(OmniboxPopupViewViews::kWidgetName, popup->popup_widget()->GetName());
  ASSERT_TRUE(popup->frame()->IsViewClass<ZelkoRoundedOmniboxResultsFrame>());
  EXPECT_EQ(ZelkoRoundedOmniboxResultsFrame::kZelkoCornerRadius,
            popup->frame()->bubble_border()->corner_radius());
  const size_t rows = popup->row_count();
  ASSERT_EQ(3u, rows);
  EXPECT_EQ(GURL("https://twitch.tv/"), popup->result_view_at(1)->match().destination_url);
  for (size_t i = 0; i + 1 < rows; ++i) {
    EXPECT_EQ(nullptr, static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(i))->promotion_view());
  }
  auto* last = static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(rows - 1));
  ASSERT_TRUE(last->promotion_view());
  EXPECT_EQ(search_conversion::ConversionType::kBannerC, last->promotion_view()->type());
  EXPECT_EQ(u"Search privately with Talvex", last->promotion_view()->title()->GetText());
  // Both text buttons are the banner's own class, labelled 13 px semibold.
  for (views::MdTextButton* button : {static_cast<views::MdTextButton*>(
                                          last->promotion_view()->make_default_button()),
                                      static_cast<views::MdTextButton*>(
                                          last->promotion_view()->maybe_later_button())}) {
    ASSERT_TRUE(button);
    EXPECT_EQ("CustomMdTextButton", button->GetClassName());
    EXPECT_EQ(13, button->label()->font_list().GetFontSize());
    EXPECT_EQ(gfx::FontList::Weight::kSemibold, button->label()->font_list().GetFontWeight());
  }
  EXPECT_EQ(views::MdTextButton::Style::kProminent,
            last->promotion_view()->make_default_button()->GetStyle());
  // The platform's contents of the row are hidden behind the banner.
  EXPECT_FALSE(last->contents_view()->GetVisible());
  // While typing, the page actions step aside.
  EXPECT_TRUE(bar->ShouldHidePageActions());
  EXPECT_FALSE(bar->actions_container()->GetVisible());
  ASSERT_TRUE(Draw(browser, 520)->WriteToPng(OutputPath("omnibox_popup.png")));

  // Selecting the banner's line thickens its border.
  OmniboxEditModel* model = bar->GetOmniboxEditModel();
  model->SetSelectedLine(rows - 1);
  popup->OnSelectionChanged();
  EXPECT_EQ(2, last->promotion_view()->banner()->border_thickness());
  EXPECT_EQ(ZelkoSearchConversionPromotionView::kBorderSelectedColorId,
            last->promotion_view()->banner()->border_color_id());
  model->SetSelectedLine(0);
  popup->OnSelectionChanged();
  EXPECT_EQ(1, last->promotion_view()->banner()->border_thickness());

  // "Maybe later": the banner goes at once, and for three days.
  last->promotion_view()->OnMaybeLater();
  task_environment_.RunUntilIdle();
  for (size_t i = 0; i < popup->row_count(); ++i) {
    EXPECT_EQ(nullptr, static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(i))->promotion_view());
  }
  EXPECT_FALSE(profile()->GetPrefs()->GetTime(search_conversion::kMaybeLaterClickedTimePref).is_null());

  // The command palette's mode: commands only.
  Type(browser, u":> new");
  ASSERT_TRUE(popup->IsOpen());
  ASSERT_GE(popup->row_count(), 1u);
  for (size_t i = 0; i < popup->row_count(); ++i) {
    EXPECT_FALSE(popup->result_view_at(i)->match().destination_url.is_valid());
  }
  ASSERT_TRUE(Draw(browser, 420)->WriteToPng(OutputPath("omnibox_popup_commands.png")));

  // A visited page leads for its start.
  Type(browser, u"goodreads.ex");
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(GURL("https://goodreads.example/reviews"),
            popup->result_view_at(0)->match().destination_url);
  ASSERT_TRUE(Draw(browser, 420)->WriteToPng(OutputPath("omnibox_popup_history.png")));

  // Escape: back to the page, the popup closes, the actions come back.
  OmniboxOf(browser)->RevertAll();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(bar->ShouldHidePageActions());
  EXPECT_TRUE(bar->actions_container()->GetVisible());
}

TEST_F(ZelkoToolbarViewTest, PasteAndSearchSearchesTheWholeTextAndShortensOnlyTheLabel) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoOmniboxViewViews* omnibox = OmniboxOf(browser);
  const std::u16string text =
      u"how far is the moon from the earth in kilometres and in miles today";
  {
    ui::ScopedClipboardWriter writer;
    writer.WriteText(text);
  }
  const std::u16string label = omnibox->GetLabelForCommandId(OmniboxViewViews::kPasteAndGo);
  EXPECT_NE(std::u16string::npos, label.find(u"how far is the moon from the earth in kilometres\u2026"));
  EXPECT_EQ(std::u16string::npos, label.find(u"miles"));
  omnibox->ExecuteCommand(OmniboxViewViews::kPasteAndGo, 0);
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  EXPECT_EQ("http://127.0.0.1:9/search?q=how+far+is+the+moon+from+the+earth+in+kilometres+and+"
            "in+miles+today",
            tab->GetVisibleURL().spec());

  // Short text stays whole in the label; an address is pasted and opened
  // the platform's way.
  EXPECT_EQ(u"two words", ZelkoOmniboxViewViews::TruncateForLabel(u"two words"));
  {
    ui::ScopedClipboardWriter writer;
    writer.WriteText(u"https://example.test/other");
  }
  EXPECT_FALSE(omnibox->GetClipboardTextForPasteAndSearch());
}

TEST_F(ZelkoToolbarViewTest, ConfidentialClipboardTextIsNotSearchedOnItsOwn) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoOmniboxViewViews* omnibox = OmniboxOf(browser);
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const std::u16string secret = u"correct horse battery staple";
  {
    // What a password manager copies.
    ui::ScopedClipboardWriter writer;
    writer.WriteText(secret);
    writer.MarkAsConfidential();
  }
  ASSERT_TRUE(ui::Clipboard::GetForCurrentThread()->IsMarkedByOriginatorAsConfidential());
  EXPECT_FALSE(omnibox->GetClipboardTextForPasteAndSearch());
  EXPECT_EQ(std::u16string::npos,
            omnibox->GetLabelForCommandId(OmniboxViewViews::kPasteAndGo).find(u"search"));
  omnibox->ExecuteCommand(OmniboxViewViews::kPasteAndGo, 0);
  task_environment_.RunUntilIdle();
  // The platform's paste-and-go ran: the text became the field's input and
  // its default match opened (the field now shows where the tab goes), as
  // the user asked by choosing the item; the product's own search of the
  // text, offered by name in the menu, was not.
  EXPECT_EQ(tab->GetVisibleURL().spec(), base::UTF16ToUTF8(omnibox->GetText()));

  // What the omnibox itself copies carries no mark.
  omnibox->SetUserText(u"cats and dogs");
  omnibox->SetSelectedRange(0, 8);
  omnibox->ExecuteTextEditCommand(OmniboxViewViews::kTextEditCopy);
  EXPECT_EQ(u"cats and", ui::Clipboard::GetForCurrentThread()->ReadText());
  EXPECT_FALSE(ui::Clipboard::GetForCurrentThread()->IsMarkedByOriginatorAsConfidential());
  EXPECT_EQ(u"cats and", omnibox->GetClipboardTextForPasteAndSearch());
  omnibox->ExecuteCommand(OmniboxViewViews::kPasteAndGo, 0);
  EXPECT_EQ("http://127.0.0.1:9/search?q=cats+and", tab->GetVisibleURL().spec());
}

TEST_F(ZelkoToolbarViewTest, ASelectedAddressOffersItsCleanLink) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoOmniboxViewViews* omnibox = OmniboxOf(browser);
  omnibox->SetUserText(u"https://shop.test/item?utm_source=mail&id=7");
  omnibox->SetSelectedRange(0, omnibox->GetText().size());
  ASSERT_TRUE(omnibox->GetSelectionCopyURL());
  std::unique_ptr<ui::SimpleMenuModel> menu = omnibox->BuildContextMenu();
  std::vector<int> commands;
  for (size_t i = 0; i < menu->GetItemCount(); ++i) {
    commands.push_back(menu->GetCommandIdAt(i));
  }
  const auto copy = std::find(commands.begin(), commands.end(), OmniboxViewViews::kCopy);
  ASSERT_NE(commands.end(), copy);
  EXPECT_EQ(ZelkoOmniboxViewViews::kCopyCleanLinkCommand, *(copy + 1));
  ui::Accelerator accelerator;
  // Feature off: Copy keeps Command+C.
  EXPECT_TRUE(omnibox->GetAcceleratorForMenuCommand(OmniboxViewViews::kCopy, &accelerator));
  {
    base::test::ScopedFeatureList clean_by_default;
    clean_by_default.InitAndEnableFeature(zelko_app::kCopyCleanLinkByDefault);
    EXPECT_FALSE(omnibox->GetAcceleratorForMenuCommand(OmniboxViewViews::kCopy, &accelerator));
    ASSERT_TRUE(omnibox->GetAcceleratorForMenuCommand(ZelkoOmniboxViewViews::kCopyCleanLinkCommand,
                                                      &accelerator));
    EXPECT_EQ(ui::Accelerator(ui::VKEY_C, ui::EF_COMMAND_DOWN), accelerator);
  }
  // Plain text: no clean-link item.
  omnibox->SetUserText(u"just words");
  omnibox->SetSelectedRange(0, 4);
  EXPECT_FALSE(omnibox->GetSelectionCopyURL());
  menu = omnibox->BuildContextMenu();
  for (size_t i = 0; i < menu->GetItemCount(); ++i) {
    EXPECT_NE(ZelkoOmniboxViewViews::kCopyCleanLinkCommand, menu->GetCommandIdAt(i));
  }
}

TEST_F(ZelkoToolbarViewTest, TheSecurityIconOpensThePageInfoBubble) {
  Browser* browser = Open(profile(), {"https://example.test/page", "ipns://docs.example.test/start"});
  views::Widget* window = ViewOf(browser)->GetWidget();
  window->LayoutRootViewIfNecessary();
  LocationIconView* icon = BarOf(browser)->location_icon_view();
  ASSERT_TRUE(icon);
  EXPECT_FALSE(PageInfoBubbleView::GetOpenBubble(window));

  // A click on the icon, through the window's own event path.
  const gfx::Rect icon_bounds = icon->GetBoundsInScreen();
  const gfx::Rect window_bounds = window->GetWindowBoundsInScreen();
  const gfx::Point at(icon_bounds.CenterPoint().x - window_bounds.x(),
                      icon_bounds.CenterPoint().y - window_bounds.y());
  for (ui::EventType type : {ui::EventType::kMousePressed, ui::EventType::kMouseReleased}) {
    ui::MouseEvent event(type, at, ui::EF_LEFT_MOUSE_BUTTON);
    window->OnMouseEvent(&event);
  }
  PageInfoBubbleView* bubble = PageInfoBubbleView::GetOpenBubble(window);
  ASSERT_TRUE(bubble);
  content::WebContents* ipns_tab = browser->tab_strip_model()->GetActiveWebContents();
  EXPECT_EQ(ipns_tab, bubble->page());
  EXPECT_EQ(GURL("ipns://docs.example.test/start"), bubble->url());
  // Below the icon, starting at its left edge.
  const gfx::Rect bubble_bounds = bubble->GetWidget()->GetWindowBoundsInScreen();
  EXPECT_EQ(icon_bounds.x(), bubble_bounds.x());
  EXPECT_GE(bubble_bounds.y(), icon_bounds.bottom());
  // The security page with the product's three IPFS rows.
  const std::vector<PageInfoHoverButton*> rows =
      bubble->security_page()->GetViewsOfClass<PageInfoHoverButton>();
  ASSERT_EQ(3u, rows.size());
  ASSERT_TRUE(Draw(browser, 360)->WriteToPng(OutputPath("page_info_bubble.png")));

  // A row opens its page in a new tab; the bubble stays with its tab.
  const int tabs = browser->tab_strip_model()->count();
  rows[0]->OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_RETURN, ui::EF_NONE));
  EXPECT_EQ(tabs + 1, browser->tab_strip_model()->count());
  EXPECT_EQ(GURL(page_info::kIpfsSettingsURL),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());

  // Opening it again (the key way) for the web page replaces the first;
  // an ordinary page has no IPFS rows.
  const base::WeakPtr<views::Widget> first = bubble->GetWidget()->GetWeakPtr();
  browser->tab_strip_model()->ActivateTabAt(0);
  icon->OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_SPACE, ui::EF_NONE));
  PageInfoBubbleView* second = PageInfoBubbleView::GetOpenBubble(window);
  ASSERT_TRUE(second);
  EXPECT_EQ(GURL("https://example.test/page"), second->url());
  EXPECT_TRUE(second->security_page()->GetViewsOfClass<PageInfoHoverButton>().empty());
  EXPECT_TRUE(!first || first->IsClosed());

  // Its tab closing closes it; nothing of it acts on the gone tab.
  browser->tab_strip_model()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(PageInfoBubbleView::GetOpenBubble(window));
}

TEST_F(ZelkoToolbarViewTest, PageActionRowPlacesTheProductsIconsBeforeTheSharingHub) {
  using T = PageActionIconType;
  const std::vector<T> platform = {T::kManagePasswords, T::kFind,       T::kZoom,
                                   T::kCookieControls,  T::kPriceTracking, T::kReaderMode,
                                   T::kSharingHub};
  // Every window's location bar: the row with its views.
  Browser* normal = Open(profile(), {"https://example.test/"});
  PageActionIconContainerView* row = BarOf(normal)->page_action_icon_container();
  ASSERT_TRUE(row);
  EXPECT_EQ("ZelkoPageActionIconContainerView", row->GetClassName());
  EXPECT_EQ((std::vector<T>{T::kFind, T::kZoom, kWaybackMachine, T::kSharingHub}), row->GetIconTypes());
  EXPECT_EQ("WaybackMachineActionIconView", row->GetIconView(kWaybackMachine)->GetClassName());
  for (T skipped : {T::kCookieControls, kPlaylist, T::kManagePasswords, T::kPriceTracking, T::kReaderMode}) {
    EXPECT_FALSE(row->GetIconView(skipped));
  }
  EXPECT_FALSE(row->GetIconView(kWaybackMachine)->GetVisible());
  // Inside the content-setting indicators at the trailing edge.
  const std::vector<views::View*> trailing = BarOf(normal)->GetTrailingViews();
  ASSERT_GT(trailing.size(), BarOf(normal)->content_setting_views().size());
  EXPECT_EQ(row, trailing[BarOf(normal)->content_setting_views().size()]);
  // The product's icons get the bar as both delegates, and the row's font;
  // no fixed colour, so they follow the bar's theme.
  for (T type : {kWaybackMachine, T::kFind}) {
    PageActionIconView* icon = row->GetIconView(type);
    EXPECT_EQ(static_cast<PageActionIconViewDelegate*>(BarOf(normal)),
              icon->page_action_icon_delegate());
    EXPECT_EQ(static_cast<IconLabelBubbleDelegate*>(BarOf(normal)),
              icon->icon_label_bubble_delegate());
    EXPECT_EQ(normal->tab_strip_model()->GetActiveWebContents(), icon->GetWebContents());
    EXPECT_FALSE(icon->icon_color());
    EXPECT_TRUE(icon->font_list());
  }
  EXPECT_FALSE(BarOf(normal)->ShouldHidePageActionIcons());
  Type(normal, u"typing");
  EXPECT_TRUE(row->GetIconView(kWaybackMachine)->page_action_icon_delegate()->ShouldHidePageActionIcons());
  OmniboxOf(normal)->RevertAll();

  // The list itself, by window kind and feature.
  struct Case {
    const char* name;
    Profile* profile;
    Browser::Type type;
    bool playlist;
    bool player;
    bool sharing_hub;
    std::vector<T> added;
  } cases[] = {
      {"both off", profile(), Browser::TYPE_NORMAL, false, false, true, {kWaybackMachine}},
      {"both on", profile(), Browser::TYPE_NORMAL, true, true, true, {kWaybackMachine, kPlayer, kPlaylist}},
      {"no hub", profile(), Browser::TYPE_NORMAL, true, true, false, {kWaybackMachine, kPlayer, kPlaylist}},
      {"private", incognito(), Browser::TYPE_NORMAL, true, true, true, {kWaybackMachine, kPlayer}},
      {"popup", profile(), Browser::TYPE_POPUP, true, true, true, {kWaybackMachine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::test::ScopedFeatureList features;
    std::vector<base::FeatureRef> on, off;
    (c.playlist ? on : off).push_back(sidebar::features::kPlaylist);
    (c.player ? on : off).push_back(zelko::features::kZelkoPlayer);
    features.InitWithFeatures(on, off);
    Browser* browser = Open(c.profile, {"https://example.test/"}, c.type);
    PageActionIconParams params;
    params.types_enabled = platform;
    if (!c.sharing_hub) {
      params.types_enabled.pop_back();
    }
    params.browser = browser;
    std::vector<T> expected = params.types_enabled;
    expected.insert(c.sharing_hub ? expected.end() - 1 : expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(expected, ZelkoPageActionIconContainerView::WithProductTypes(params).types_enabled);
  }
  // No browser: the list is passed on unchanged.
  PageActionIconParams bare;
  bare.types_enabled = platform;
  EXPECT_EQ(platform, ZelkoPageActionIconContainerView::WithProductTypes(bare).types_enabled);
  // A colour in the parameters reaches every icon, the product's included.
  bare.types_enabled = {kWaybackMachine, T::kFind};
  bare.icon_color = 0xFF123456;
  ZelkoPageActionIconContainerView coloured(bare);
  coloured.Init();
  for (T type : {kWaybackMachine, T::kFind}) {
    ASSERT_TRUE(coloured.GetIconView(type));
    EXPECT_EQ(0xFF123456u, coloured.GetIconView(type)->icon_color());
  }
}

// Records the commands it is handed and passes them on to the window's own
// command controller.
class RecordingCommandUpdater : public CommandUpdater {
 public:
  explicit RecordingCommandUpdater(CommandUpdater* next) : next_(next) {}
  bool SupportsCommand(int id) const override { return next_->SupportsCommand(id); }
  bool IsCommandEnabled(int id) const override { return next_->IsCommandEnabled(id); }
  bool ExecuteCommand(int id, base::TimeTicks time_stamp) override {
    executed.push_back(id);
    return next_->ExecuteCommand(id, time_stamp);
  }
  bool ExecuteCommandWithDisposition(int id, WindowOpenDisposition disposition,
                                     base::TimeTicks time_stamp) override {
    executed.push_back(id);
    return next_->ExecuteCommandWithDisposition(id, disposition, time_stamp);
  }
  void AddCommandObserver(int id, CommandObserver* observer) override {
    next_->AddCommandObserver(id, observer);
  }
  void RemoveCommandObserver(int id, CommandObserver* observer) override {
    next_->RemoveCommandObserver(id, observer);
  }
  void RemoveCommandObserver(CommandObserver* observer) override {
    next_->RemoveCommandObserver(observer);
  }
  bool UpdateCommandEnabled(int id, bool enabled) override {
    return next_->UpdateCommandEnabled(id, enabled);
  }

  std::vector<int> executed;

 private:
  CommandUpdater* const next_;
};

// The Wayback Machine's placeholder pressed in a real window: a click
// through the window's event path counts one press under its name and opens
// nothing; its command goes to the window's command updater, once per press
// (click or key), and its own steps leave it as the platform set it.
TEST_F(ZelkoToolbarViewTest, PressingTheWaybackIconHandsItsCommandToTheWindow) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  views::Widget* window = ViewOf(browser)->GetWidget();
  PageActionIconContainerView* row = BarOf(browser)->page_action_icon_container();
  ASSERT_TRUE(row);
  PageActionIconView* icon = row->GetIconView(kWaybackMachine);
  ASSERT_TRUE(icon);
  EXPECT_EQ(WaybackMachineActionIconView::kCommandId, icon->command_id());
  EXPECT_EQ(browser->command_controller(), icon->command_updater());
  EXPECT_EQ("WaybackMachineActionIconView", icon->name_for_histograms());
  EXPECT_FALSE(icon->GetBubble());
  EXPECT_FALSE(icon->GetVectorIcon().paint);
  EXPECT_FALSE(icon->GetVectorIcon().name);
  icon->Update();
  EXPECT_FALSE(icon->GetVisible());

  // Shown (as a feature would show it), it takes a click like any icon.
  icon->SetVisible(true);
  row->InvalidateLayout();
  BarOf(browser)->InvalidateLayout();
  window->LayoutRootViewIfNecessary();
  ASSERT_FALSE(icon->GetBoundsInScreen().IsEmpty());
  // It draws nothing: an empty icon.
  gfx::Canvas canvas(gfx::Size(icon->width(), icon->height()));
  icon->Paint(&canvas);
  for (int y = 0; y < canvas.size().height(); ++y) {
    for (int x = 0; x < canvas.size().width(); ++x) {
      ASSERT_EQ(0u, SkColorGetA(canvas.GetPixel(x, y))) << "painted at " << x << "," << y;
    }
  }
  // The platform's own icon does paint its glyph.
  PageActionIconView* find = row->GetIconView(PageActionIconType::kFind);
  ASSERT_TRUE(find);
  find->SetVisible(true);
  find->SetSize(gfx::Size(icon->width(), icon->height()));
  gfx::Canvas find_canvas(gfx::Size(find->width(), find->height()));
  find->Paint(&find_canvas);
  find->SetVisible(false);
  EXPECT_NE(0u, SkColorGetA(find_canvas.GetPixel(find->width() / 2, find->height() / 2)));

  base::HistogramTester histograms;
  const int tabs = browser->tab_strip_model()->count();
  const gfx::Rect icon_bounds = icon->GetBoundsInScreen();
  const gfx::Rect window_bounds = window->GetWindowBoundsInScreen();
  const gfx::Point at(icon_bounds.CenterPoint().x - window_bounds.x(),
                      icon_bounds.CenterPoint().y - window_bounds.y());
  for (ui::EventType type : {ui::EventType::kMousePressed, ui::EventType::kMouseReleased}) {
    ui::MouseEvent event(type, at, ui::EF_LEFT_MOUSE_BUTTON);
    window->OnMouseEvent(&event);
  }
  histograms.ExpectUniqueSample(
      PageActionIconView::ClickHistogramName("WaybackMachineActionIconView"),
      PageActionIconView::kClickedSample, 1);
  EXPECT_EQ(tabs, browser->tab_strip_model()->count());
  EXPECT_TRUE(icon->GetVisible());
  EXPECT_FALSE(PageInfoBubbleView::GetOpenBubble(window));

  // What it hands on: the same view, made as the row makes it, over a
  // recorder in front of the window's controller.
  RecordingCommandUpdater recorder(browser->command_controller());
  WaybackMachineActionIconView view(&recorder, browser, BarOf(browser), BarOf(browser));
  view.ExecuteCommand(PageActionIconView::ExecuteSource::kMouse);
  view.OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_SPACE, ui::EF_NONE));
  view.OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_RETURN, ui::EF_NONE));
  EXPECT_EQ(3u, recorder.executed.size());
  for (int id : recorder.executed) {
    EXPECT_EQ(56350, id);
  }
  // A platform icon without a command hands nothing on.
  PageActionIconView plain(&recorder, browser, BarOf(browser), BarOf(browser),
                           PageActionIconType::kZoom);
  plain.ExecuteCommand(PageActionIconView::ExecuteSource::kMouse);
  EXPECT_EQ(3u, recorder.executed.size());
}

TEST_F(ZelkoToolbarViewTest, ChipsTakeTheProductsCornerRadiusInAWindow) {
  // Without its feature the bar makes no open-in-app chip.
  EXPECT_FALSE(BarOf(Open(profile(), {"https://example.test/"}))->intent_chip());
  base::test::ScopedFeatureList link_capturing(features::kDesktopPWAsLinkCapturing);
  Browser* browser = Open(profile(), {"https://example.test/"});
  OmniboxChipButton_DurezeviImpl* chip = BarOf(browser)->intent_chip();
  ASSERT_TRUE(chip);
  EXPECT_EQ("OmniboxChipButton", chip->GetClassName());
  EXPECT_FALSE(chip->GetVisible());
  // In the window: the product's radius at every background update; the
  // button kept the platform's from its construction.
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusInWindow, chip->GetCornerRadius());
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusInWindow, chip->background_radius());
  EXPECT_EQ(OmniboxChipButton_DurezeviImpl::kPlatformCornerRadius, chip->button_corner_radius());
  // Drawn: a corner pixel a radius of 12 would leave empty is filled at 8.
  chip->SetVisible(true);
  chip->SetBounds(0, 0, 60, 28);
  gfx::Canvas canvas(gfx::Size(60, 28));
  chip->Paint(&canvas);
  EXPECT_NE(0u, canvas.GetPixel(3, 3) >> 24);
  // Built but in no window: the small radius.
  OmniboxChipButton alone{views::Button::PressedCallback()};
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusOutsideWindow, alone.GetCornerRadius());
  // In a window before the toolkit's layout provider exists: the small one.
  ASSERT_EQ(layout_provider_.get(), views::LayoutProvider::Get());
  layout_provider_.reset();
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusOutsideWindow, chip->GetCornerRadius());
  layout_provider_ = std::make_unique<views::LayoutProvider>();
  EXPECT_EQ(OmniboxChipButton::kCornerRadiusInWindow, chip->GetCornerRadius());
}

TEST_F(ZelkoToolbarViewTest, TheIpfsButtonFollowsItsTabAndTheBarMakesRoomForIt) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoLocationBarView* bar = BarOf(browser);
  IPFSLocationView* ipfs = bar->ipfs_location_view();
  // No tab, or a tab without the IPFS helper: nothing changes.
  ipfs->SetVisible(true);
  // (A loopback address: the test opens it.)
  ipfs->button()->set_ipfs_location(GURL("http://127.0.0.1:9/ipfs/kept/"));
  ipfs->Update(nullptr, true);
  EXPECT_TRUE(ipfs->GetVisible());
  std::unique_ptr<content::WebContents> bare =
      content::WebContents::Create(content::WebContents::CreateParams(profile()));
  ipfs->Update(bare.get(), true);
  EXPECT_TRUE(ipfs->GetVisible());
  EXPECT_EQ(GURL("http://127.0.0.1:9/ipfs/kept/"), ipfs->button()->ipfs_location());
  // While shown, the bar's preferred width counts it and the padding.
  const int with_button = bar->GetPreferredSize().width();
  ipfs->SetVisible(false);
  EXPECT_EQ(with_button - ipfs->GetMinimumSize().width() - LocationBarView::GetElementPadding(),
            bar->GetPreferredSize().width());
  // The pill: half the height, a plain rectangle below 2.
  ipfs->button()->SetBounds(0, 0, 80, 20);
  EXPECT_EQ(10, ipfs->button()->GetCornerRadius());
  // Its focus ring and ripple take the pill's shape; the ripple is faint.
  EXPECT_EQ(10, views::HighlightPathGenerator::GetHighlightPath(ipfs->button()).corner_radius);
  EXPECT_EQ(views::InkDropHost::InkDropMode::kOn, views::InkDrop::Get(ipfs->button())->GetMode());
  EXPECT_FLOAT_EQ(0.06f, views::InkDrop::Get(ipfs->button())->GetVisibleOpacity());
  ipfs->button()->SetBounds(0, 0, 80, 1);
  EXPECT_EQ(0, ipfs->button()->GetCornerRadius());
  EXPECT_EQ(0, views::HighlightPathGenerator::GetHighlightPath(ipfs->button()).corner_radius);
  // Pressing it opens the address in a new foreground tab of the window.
  const int tabs = browser->tab_strip_model()->count();
  ipfs->button()->OpenIpfsLocation();
  EXPECT_EQ(tabs + 1, browser->tab_strip_model()->count());
  EXPECT_EQ(GURL("http://127.0.0.1:9/ipfs/kept/"),
            browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
}

TEST(RoundedSeparatorTest, SizesAndLine) {
  RoundedSeparator separator;
  EXPECT_EQ(gfx::Size(1, 1), separator.GetPreferredSize());
  separator.SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(0, 3, 0, 3)));
  separator.SetPreferredLength(18);
  EXPECT_EQ(gfx::Size(7, 18), separator.GetPreferredSize());
  // A zero-height view still paints a one-pixel line.
  separator.SetBounds(0, 0, 7, 0);
  EXPECT_EQ(gfx::Rect(3, 0, 1, 1), separator.GetLineBounds());
  EXPECT_EQ(0, separator.GetLineCornerRadius());
  // At 2x the same view's line is two physical pixels wide, radius 1.
  EXPECT_EQ(gfx::Rect(6, 0, 2, 1), separator.GetLineBounds(2));
  EXPECT_EQ(1, separator.GetLineCornerRadius(2));
  EXPECT_EQ(0, ZelkoActionsContainer::ShieldsButtonHeightFor(10, 6));
  EXPECT_EQ(30, ZelkoActionsContainer::ShieldsButtonHeightFor(32, 1));
  EXPECT_EQ(28, ZelkoActionsContainer::ShieldsButtonHeightFor(32, 2));
  EXPECT_EQ(0, ZelkoActionsContainer::ShieldsButtonHeightFor(std::numeric_limits<int>::min(), 1));
  // A splitter to assistive technology, named as the toolkit names
  // separators.
  EXPECT_EQ(ax::mojom::Role::kSplitter, separator.GetAccessibleRole());
  EXPECT_EQ(views::GetSeparatorAccessibleName(), separator.GetAccessibleName());
  EXPECT_FALSE(separator.GetAccessibleName().empty());
}

// The line in physical pixels: whole pixels at 1x and 2x, rounded ends once
// it is wider than one pixel.
TEST(RoundedSeparatorTest, PaintsWholePhysicalPixelsAtEachScale) {
  base::test::TaskEnvironment task_environment;
  views::Widget widget;
  views::Widget::InitParams params;
  params.bounds = gfx::Rect(0, 0, 12, 22);
  widget.Init(std::move(params));
  auto* root = widget.SetContentsView(std::make_unique<views::View>());
  auto* separator = root->AddChildView(std::make_unique<RoundedSeparator>());
  constexpr SkColor kLine = 0xFF102030;
  separator->SetColor(kLine);
  separator->SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(0, 3, 0, 3)));
  separator->SetBounds(2, 2, 7, 18);  // the line: x 5, y 2 to 20 (logical)
  struct Case {
    float scale;
    std::vector<int> line_columns;
    std::vector<int> clear_columns;
    // The first full row of the line and whether its top pixel is softened
    // by the round end.
    int top;
    bool soft_top;
  };
  for (const Case& c : std::vector<Case>{{1, {5}, {4, 6}, 2, false},
                                         {2, {10, 11}, {9, 12}, 4, true}}) {
    std::unique_ptr<gfx::Canvas> canvas = widget.Paint(c.scale);
    ASSERT_EQ(canvas->pixel_size(), gfx::Size(12 * c.scale, 22 * c.scale));
    const int middle = static_cast<int>(11 * c.scale);
    for (int x : c.line_columns) {
      EXPECT_EQ(kLine, canvas->GetPixel(x, middle)) << "x " << x << " at " << c.scale << "x";
    }
    for (int x : c.clear_columns) {
      EXPECT_EQ(SK_ColorTRANSPARENT, canvas->GetPixel(x, middle))
          << "x " << x << " at " << c.scale << "x";
    }
    const SkColor top = canvas->GetPixel(c.line_columns[0], c.top);
    if (c.soft_top) {
      EXPECT_LT(SkColorGetA(top), 0xFFu) << c.scale;
      EXPECT_GT(SkColorGetA(top), 0u) << c.scale;
      EXPECT_EQ(kLine, canvas->GetPixel(c.line_columns[0], c.top + 1)) << c.scale;
    } else {
      EXPECT_EQ(kLine, top) << c.scale;
    }
    EXPECT_EQ(SK_ColorTRANSPARENT, canvas->GetPixel(c.line_columns[0], c.top - 1)) << c.scale;
    ASSERT_TRUE(canvas->WriteToPng(OutputPath(
        c.scale == 1 ? "rounded_separator.png" : "rounded_separator_2x.png")));
  }
}

// The toolbar buttons' ink drops run on the window's clock.
class ToolbarButtonInkDropTest : public ZelkoToolbarViewTest {
 protected:
  ToolbarButtonInkDropTest() : ZelkoToolbarViewTest(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {}
  ~ToolbarButtonInkDropTest() override {
    ui::TouchUiController::Get()->SetTouchUiState(ui::TouchUiController::TouchUiState::kAuto);
    ui::TouchUiController::Get()->SetTabletMode(false);
  }

  void Settle() { task_environment_.FastForwardBy(base::Seconds(1)); }

  static std::vector<std::optional<ToolbarButton::IconImage>> Images(
      const ToolbarButton_DurezeviImpl* button) {
    std::vector<std::optional<ToolbarButton::IconImage>> images;
    for (auto state : {ToolbarButton::ButtonState::kNormal, ToolbarButton::ButtonState::kHovered,
                       ToolbarButton::ButtonState::kPressed, ToolbarButton::ButtonState::kDisabled}) {
      images.push_back(button->GetImage(state));
    }
    return images;
  }
};

TEST_F(ToolbarButtonInkDropTest, EveryToolbarButtonIsTheProductsClass) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  std::vector<views::View*> buttons = {toolbar->back_button(), toolbar->forward_button(),
                                       toolbar->reload_button(), toolbar->extensions_container(),
                                       toolbar->side_panel_button(), toolbar->avatar_button(),
                                       toolbar->wallet_button(), toolbar->bookmark_button()};
  for (views::View* view : buttons) {
    SCOPED_TRACE(view->GetClassName());
    auto* button = dynamic_cast<ToolbarButton*>(view);
    ASSERT_TRUE(button);
    views::InkDropHost* ink_drop = views::InkDrop::Get(button);
    ASSERT_TRUE(ink_drop);
    EXPECT_EQ(views::InkDropHost::InkDropMode::kOn, ink_drop->GetMode());
    // Shown in a window: it has had its theme, and hears its ink drop.
    EXPECT_TRUE(ink_drop->HasObserver(button));
    EXPECT_FALSE(button->last_ripple_activated());
  }
  EXPECT_EQ(buttons.size(), toolbar->GetViewsOfClass<ToolbarButton>().size());
  // The app menu button is the product's class of the platform's menu
  // button, with the same look.
  auto* menu = dynamic_cast<ZelkoBrowserAppMenuButton*>(toolbar->app_menu_button());
  ASSERT_TRUE(menu);
  views::InkDropHost* ink_drop = views::InkDrop::Get(menu);
  ASSERT_TRUE(ink_drop);
  EXPECT_EQ(views::InkDropHost::InkDropMode::kOn, ink_drop->GetMode());
  EXPECT_TRUE(ink_drop->HasObserver(menu));
  EXPECT_FALSE(menu->last_ripple_activated());
}

TEST_F(ToolbarButtonInkDropTest, AnActivatedRipplePaintsTheIconInTheAccentUntilAnotherEnds) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  auto* menu = static_cast<ZelkoBrowserAppMenuButton*>(ToolbarOf(browser)->app_menu_button());
  views::InkDropHost* ink_drop = views::InkDrop::Get(menu);
  const SkColor accent = menu->GetColor(kColorBrandAccent, kBrandAccentFallback);

  ink_drop->AnimateToState(views::InkDropState::kActivated, nullptr);
  // Not yet: the ripple is still growing.
  EXPECT_FALSE(menu->last_ripple_activated());
  EXPECT_FALSE(menu->GetImage(ToolbarButton::ButtonState::kNormal));
  Settle();
  EXPECT_TRUE(menu->last_ripple_activated());
  const ToolbarButton::IconImage painted{ToolbarButton::Icon::kMenu, /*touch=*/false, accent};
  EXPECT_EQ(std::vector<std::optional<ToolbarButton::IconImage>>(4, painted), Images(menu));

  // A theme change keeps it activated without animating again.
  menu->OnThemeChanged();
  EXPECT_EQ(views::InkDropState::kActivated, ink_drop->GetTargetInkDropState());
  EXPECT_FALSE(ink_drop->IsAnimatingForTesting());
  EXPECT_TRUE(ink_drop->HasObserver(menu));
  Settle();
  EXPECT_TRUE(menu->last_ripple_activated());
  EXPECT_EQ(std::vector<std::optional<ToolbarButton::IconImage>>(4, painted), Images(menu));

  // A press and release end triggered: the button's own colours again.
  ink_drop->AnimateToState(views::InkDropState::kActionTriggered, nullptr);
  Settle();
  EXPECT_FALSE(menu->last_ripple_activated());
  EXPECT_EQ(std::vector<std::optional<ToolbarButton::IconImage>>(4, std::nullopt), Images(menu));

  // A theme change now puts the ink drop to deactivated, not activated.
  menu->OnThemeChanged();
  EXPECT_EQ(views::InkDropState::kDeactivated, ink_drop->GetTargetInkDropState());
}

// The wallet button presses as the pointer goes down, speaks the locale
// pack's words, and draws its own icon in the activated colour exactly
// while its last ripple ended activated (what its panel's bubble holds).
TEST_F(ToolbarButtonInkDropTest, TheWalletButtonIsAMenuButtonWhoseLookFollowsItsInkDrop) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  WalletButton* wallet = ToolbarOf(browser)->wallet_button();
  ASSERT_TRUE(wallet);
  EXPECT_EQ(u"Wallet", wallet->GetTooltipText());
  EXPECT_EQ(u"Hide the wallet button", wallet->context_menu_model()->GetLabelAt(0));
  ASSERT_TRUE(wallet->menu_button_controller());
  EXPECT_EQ(wallet->menu_button_controller(), wallet->button_controller());
  EXPECT_EQ(views::ButtonController::NotifyAction::kOnPress,
            wallet->button_controller()->notify_action());

  // No badge due, so the plain icon, in either colour.
  wallet->OnBadgeStateChanged(/*show_suggestion=*/false, /*pending_count=*/0);
  const SkColor normal = wallet->GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY);
  const SkColor activated = wallet->GetColor(kColorActivatedToolbarIcon, kBrandAccentFallback);
  ASSERT_NE(normal, activated);
  views::InkDropHost* ink_drop = views::InkDrop::Get(wallet);
  const struct {
    views::InkDropState state;
    bool activated;
  } kEnds[] = {{views::InkDropState::kActivated, true},
               {views::InkDropState::kActionTriggered, false},
               {views::InkDropState::kActivated, true},
               {views::InkDropState::kDeactivated, false}};
  for (const auto& end : kEnds) {
    SCOPED_TRACE(static_cast<int>(end.state));
    ink_drop->AnimateToState(end.state, nullptr);
    Settle();
    EXPECT_EQ(end.activated, wallet->activated());
    const std::optional<ToolbarButton::IconImage>& image =
        wallet->GetImage(ToolbarButton::ButtonState::kNormal);
    ASSERT_TRUE(image);
    EXPECT_EQ(ToolbarButton::Icon::kWallet, image->icon);
    EXPECT_EQ(end.activated ? activated : normal, image->color);
  }
  // A badge report is a redraw in the normal look, as the count needs it.
  ink_drop->AnimateToState(views::InkDropState::kActivated, nullptr);
  Settle();
  wallet->OnBadgeStateChanged(/*show_suggestion=*/false, /*pending_count=*/3);
  EXPECT_FALSE(wallet->activated());
  ASSERT_TRUE(wallet->badge_image());
}

TEST_F(ToolbarButtonInkDropTest, TouchLayoutAndIconlessButtons) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  auto* reload = static_cast<ToolbarButton*>(ToolbarOf(browser)->reload_button());
  views::InkDropHost* ink_drop = views::InkDrop::Get(reload);
  using State = ui::TouchUiController::TouchUiState;
  struct Case {
    State state;
    bool tablet;
    bool touch_icon;
  } cases[] = {
      {State::kDisabled, true, false},
      {State::kAuto, false, false},
      {State::kAuto, true, true},
      {State::kEnabled, false, true},
  };
  reload->SetVectorIcons(ToolbarButton::VectorIcons{ToolbarButton::Icon::kReload, ToolbarButton::Icon::kBack});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state) * 2 + c.tablet);
    ui::TouchUiController::Get()->SetTouchUiState(c.state);
    ui::TouchUiController::Get()->SetTabletMode(c.tablet);
    ink_drop->AnimateToState(views::InkDropState::kActivated, nullptr);
    Settle();
    const std::optional<ToolbarButton::IconImage>& image =
        reload->GetImage(ToolbarButton::ButtonState::kHovered);
    ASSERT_TRUE(image);
    EXPECT_EQ(c.touch_icon, image->touch);
    EXPECT_EQ(c.touch_icon ? ToolbarButton::Icon::kBack : ToolbarButton::Icon::kReload, image->icon);
    ink_drop->AnimateToState(views::InkDropState::kDeactivated, nullptr);
    Settle();
    EXPECT_FALSE(reload->GetImage(ToolbarButton::ButtonState::kHovered));
  }

  // A button without drawn icons keeps its own colours when activated.
  reload->SetVectorIcons(std::nullopt);
  ink_drop->AnimateToState(views::InkDropState::kActivated, nullptr);
  Settle();
  EXPECT_TRUE(reload->last_ripple_activated());
  EXPECT_EQ(std::vector<std::optional<ToolbarButton::IconImage>>(4, std::nullopt), Images(reload));
}

TEST_F(ToolbarButtonInkDropTest, TheTouchIconIsDrawnAtTheTouchSize) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  auto* reload = static_cast<ToolbarButton*>(ToolbarOf(browser)->reload_button());
  reload->SetVectorIcons(ToolbarButton::VectorIcons{ToolbarButton::Icon::kBack, ToolbarButton::Icon::kBack});
  const SkColor accent = reload->GetColor(kColorBrandAccent, kBrandAccentFallback);
  using State = ui::TouchUiController::TouchUiState;
  // The back arrow's shaft reaches 6 pixels from the centre at 16 pixels,
  // 9 at 24.
  for (const auto& [state, reaches] : {std::pair{State::kDisabled, false}, std::pair{State::kEnabled, true}}) {
    SCOPED_TRACE(reaches);
    ui::TouchUiController::Get()->SetTouchUiState(state);
    views::InkDrop::Get(reload)->AnimateToState(views::InkDropState::kActivated, nullptr);
    Settle();
    reload->SetBounds(0, 0, 48, 48);
    gfx::Canvas canvas(gfx::Size(48, 48));
    reload->Paint(&canvas);
    EXPECT_EQ(accent, canvas.GetPixel(24 - 2, 24));
    EXPECT_EQ(reaches, canvas.GetPixel(24 - 8, 24) == accent);
    views::InkDrop::Get(reload)->AnimateToState(views::InkDropState::kDeactivated, nullptr);
    Settle();
  }
}

TEST_F(ToolbarButtonInkDropTest, InkDropsDrawnInTheToolbar) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  // The app menu open (activated, in the accent), the pointer over reload
  // (its highlight), and back half-way through a press.
  views::InkDrop::Get(toolbar->app_menu_button())->AnimateToState(views::InkDropState::kActivated, nullptr);
  views::InkDrop::Get(toolbar->reload_button())->SetHovered(true);
  Settle();
  views::InkDrop::Get(toolbar->back_button())->AnimateToState(views::InkDropState::kActionPending, nullptr);
  task_environment_.FastForwardBy(views::InkDropHost::kPendingDuration / 2);
  std::unique_ptr<gfx::Canvas> canvas = DrawToolbar(browser);
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("toolbar_ink_drops.png")));

  // A pixel of `v` at (dx, dy) from its corner, in the toolbar's picture.
  const auto pixel = [&](views::View* v, int dx, int dy) {
    const gfx::Rect b = v->GetBoundsInScreen();
    const gfx::Rect t = toolbar->GetBoundsInScreen();
    return canvas->GetPixel(b.x() - t.x() + dx, b.y() - t.y() + dy);
  };
  // The highlight darkens reload's edge; the forward button (untouched)
  // keeps the toolbar's colour there.
  EXPECT_NE(pixel(toolbar->forward_button(), 4, 16), pixel(toolbar->reload_button(), 4, 16));
  // The activated menu icon is drawn in the accent.
  const SkColor accent = toolbar->GetColor(kColorBrandAccent, kBrandAccentFallback);
  EXPECT_EQ(accent, pixel(toolbar->app_menu_button(), 16, 16));
}

// Downloads of the profile fetched from a loopback server, as the window's
// download button shows them.
class DownloadToolbarButtonTest : public ZelkoToolbarViewTest {
 protected:
  void SetUp() override {
    ZelkoToolbarViewTest::SetUp();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          if (request.relative_url == "/chunked.bin") {
            auto response = std::make_unique<net::test_server::ChunkedHttpResponse>();
            response->set_content_type("application/octet-stream");
            for (const char* chunk : {"first ", "second ", "third"}) {
              response->AddChunk(chunk);
            }
            response->set_delay_between_chunks(base::Milliseconds(30));
            return response;
          }
          if (request.relative_url == "/hung.bin") {
            return std::make_unique<net::test_server::HungResponse>();
          }
          if (request.relative_url == "/hundred.bin") {
            auto response = std::make_unique<net::test_server::BasicHttpResponse>();
            response->set_content(std::string(100, 'x'));
            return response;
          }
          auto missing = std::make_unique<net::test_server::BasicHttpResponse>();
          missing->set_code(404);
          return missing;
        }));
    ASSERT_TRUE(server_.Start());
  }

  download::DownloadItem* Download(const std::string& path, const std::string& file,
                                   int64_t max_bytes = content::DownloadManager::kDefaultMaxBytes) {
    return profile()->GetDownloadManager()->DownloadUrl(
        server_.GetURL(path), dir_.GetPath().AppendASCII(file),
        profile()->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(), max_bytes);
  }


 public:
  static void Click(views::View* button) { ClickViewThroughItsWindow(button); }

 protected:
  base::ScopedTempDir dir_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(DownloadToolbarButtonTest, ShowsWhileADownloadRunsWithItsRingAndUntilItIsSeen) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  auto* button = static_cast<DownloadToolbarButtonView*>(toolbar->download_button());
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->IsViewClass<DownloadToolbarButtonView>());
  EXPECT_FALSE(button->GetVisible());
  const SkColor palette6 = button->GetColor(kColorBasePalette6);
  const SkColor inactive = button->GetColor(kColorDownloadToolbarButtonInactive);
  const SkColor ring = button->GetColor(kColorDownloadToolbarButtonActive);
  const SkColor track = button->GetColor(kColorDownloadToolbarButtonRingBackground);
  ASSERT_NE(palette6, inactive);
  ASSERT_NE(ring, track);

  // A body of unknown size: the button shows at once, in progress, with the
  // quarter arc.
  download::DownloadItem* chunked = Download("/chunked.bin", "chunked.bin");
  EXPECT_TRUE(button->GetVisible());
  EXPECT_EQ(DownloadDisplay::IconState::kProgress, button->icon_state());
  EXPECT_EQ(DownloadDisplay::IconActive::kActive, button->icon_active());
  EXPECT_EQ(inactive, button->GetImage(ToolbarButton::ButtonState::kNormal)->color);
  ASSERT_TRUE(base::test::RunUntil([&] { return chunked->GetReceivedBytes() > 0; }));
  EXPECT_EQ(DownloadToolbarButtonView::kIndeterminate, button->progress_percent());
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return chunked->GetState() != download::DownloadItem::IN_PROGRESS; }));
  ASSERT_EQ(download::DownloadItem::COMPLETE, chunked->GetState());
  std::string body;
  ASSERT_TRUE(base::ReadFileToString(dir_.GetPath().AppendASCII("chunked.bin"), &body));
  EXPECT_EQ("first second third", body);
  EXPECT_FALSE(base::PathExists(dir_.GetPath().AppendASCII("chunked.bin.part")));
  EXPECT_EQ(100, chunked->PercentComplete());
  // Complete and new to the user: shown, in the product's palette colour.
  EXPECT_TRUE(button->GetVisible());
  EXPECT_EQ(DownloadDisplay::IconState::kComplete, button->icon_state());
  EXPECT_EQ(DownloadDisplay::IconActive::kActive, button->icon_active());
  EXPECT_EQ(palette6, button->GetImage(ToolbarButton::ButtonState::kNormal)->color);
  // Pressed: seen, and the list opens; the button stays while it is open,
  // and with nothing running goes once a second press closes it.
  Click(button);
  EXPECT_EQ(DownloadDisplay::IconActive::kInactive, button->icon_active());
  EXPECT_TRUE(DownloadBubbleContentsView::GetOpenBubble(button->GetWidget()));
  EXPECT_TRUE(button->GetVisible());
  Click(button);
  EXPECT_FALSE(DownloadBubbleContentsView::GetOpenBubble(button->GetWidget()));
  EXPECT_FALSE(button->GetVisible());

  // A download that stays open: its ring follows the bytes.
  download::DownloadItem* hung = Download("/hung.bin", "hung.bin");
  ASSERT_TRUE(button->GetVisible());
  hung->SetProgress(600, 1000);
  EXPECT_EQ(60, button->progress_percent());
  EXPECT_EQ(inactive, button->GetImage(ToolbarButton::ButtonState::kNormal)->color);
  std::unique_ptr<gfx::Canvas> canvas = DrawToolbar(browser);
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("toolbar_download.png")));
  const gfx::Rect b = button->GetBoundsInScreen();
  const gfx::Rect t = toolbar->GetBoundsInScreen();
  const gfx::Point c(b.CenterPoint().x - t.x(), b.CenterPoint().y - t.y());
  const int r = DownloadToolbarButtonView::kRingRadius;
  // 60 %: the ring's right side (a quarter) is drawn, its left side (three
  // quarters) is the track.
  EXPECT_EQ(ring, canvas->GetPixel(c.x + r, c.y));
  // The track is see-through: it tints the toolbar under it.
  const SkColor under = canvas->GetPixel(b.x() - t.x() + 1, c.y);
  const SkColor tinted =
      color_utils::AlphaBlend(SkColorSetA(track, 0xFF), under, SkColorGetA(track));
  const SkColor drawn = canvas->GetPixel(c.x - r, c.y);
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR(static_cast<int>((tinted >> shift) & 0xFF), static_cast<int>((drawn >> shift) & 0xFF),
                2)
        << std::hex << drawn << " want " << tinted;
  }

  // Warned as not secure: the warning icon, and no ring.
  ASSERT_FALSE(button->HasInsecureDownloads());
  hung->SetInsecureDownloadStatus(download::DownloadItem::InsecureDownloadStatus::WARN);
  EXPECT_TRUE(button->HasInsecureDownloads());
  const ToolbarButton::IconImage warning{ToolbarButton::Icon::kNotSecureWarning, false,
                                         button->GetColor(kColorAlertMediumSeverityIcon),
                                         DownloadToolbarButtonView::kWarningIconSize};
  for (auto state : {ToolbarButton::ButtonState::kNormal, ToolbarButton::ButtonState::kHovered,
                     ToolbarButton::ButtonState::kPressed}) {
    EXPECT_EQ(warning, *button->GetImage(state));
  }
  EXPECT_EQ(button->GetColor(kColorToolbarButtonIconInactive),
            button->GetImage(ToolbarButton::ButtonState::kDisabled)->color);
  canvas = DrawToolbar(browser);
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("toolbar_download_insecure.png")));
  EXPECT_NE(ring, canvas->GetPixel(c.x + r, c.y));
  EXPECT_NE(track, canvas->GetPixel(c.x - r, c.y));
  // Blocked counts too; safe again brings back the plain icon.
  hung->SetInsecureDownloadStatus(download::DownloadItem::InsecureDownloadStatus::BLOCK);
  EXPECT_TRUE(button->HasInsecureDownloads());
  hung->SetInsecureDownloadStatus(download::DownloadItem::InsecureDownloadStatus::SAFE);
  EXPECT_FALSE(button->HasInsecureDownloads());
  EXPECT_EQ(ToolbarButton::Icon::kDownload, button->GetImage(ToolbarButton::ButtonState::kNormal)->icon);

  // Cancelled from the list: the transfer stops, its partial file goes, and
  // the button with it.
  hung->Cancel();
  EXPECT_FALSE(button->GetVisible());
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !base::PathExists(dir_.GetPath().AppendASCII("hung.bin.part")); }));
  EXPECT_FALSE(base::PathExists(dir_.GetPath().AppendASCII("hung.bin")));
}

TEST_F(DownloadToolbarButtonTest, AFailedOrOversizedDownloadLeavesNoFile) {
  struct Case {
    const char* path;
    int64_t max_bytes;
    download::DownloadItem::DownloadState state;
  } cases[] = {
      {"/hundred.bin", 100, download::DownloadItem::COMPLETE},
      {"/hundred.bin", 99, download::DownloadItem::INTERRUPTED},
      {"/chunked.bin", 10, download::DownloadItem::INTERRUPTED},
      {"/missing.bin", content::DownloadManager::kDefaultMaxBytes,
       download::DownloadItem::INTERRUPTED},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.max_bytes));
    const std::string file = "file" + std::to_string(++n);
    download::DownloadItem* item = Download(c.path, file, c.max_bytes);
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return item->GetState() != download::DownloadItem::IN_PROGRESS; }));
    EXPECT_EQ(c.state, item->GetState());
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return !base::PathExists(dir_.GetPath().AppendASCII(file + ".part")); }));
    EXPECT_EQ(c.state == download::DownloadItem::COMPLETE,
              base::PathExists(dir_.GetPath().AppendASCII(file)));
  }
  // Not a fetchable address: interrupted at once.
  download::DownloadItem* bad = profile()->GetDownloadManager()->DownloadUrl(
      GURL("file:///etc/passwd"), dir_.GetPath().AppendASCII("bad"),
      profile()->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
  EXPECT_EQ(download::DownloadItem::INTERRUPTED, bad->GetState());
}

TEST_F(DownloadToolbarButtonTest, AFileASecurePageLeadsToOverPlainHttpIsWarned) {
  int n = 0;
  // A file a secure page leads to over plain http (a name that is not this
  // machine's) is warned; over a loopback address, or without a secure
  // page, it is safe.
  profile()->GetDefaultStoragePartition()->AddHostResolverRule("files.test", "127.0.0.1");
  using Status = download::DownloadItem::InsecureDownloadStatus;
  const GURL secure_page("https://example.test/page");
  struct Insecure {
    GURL url;
    GURL initiator;
    Status status;
  } insecure_cases[] = {
      {server_.GetURL("files.test", "/hundred.bin"), secure_page, Status::WARN},
      {server_.GetURL("files.test", "/hundred.bin"), GURL("http://example.test/"), Status::SAFE},
      {server_.GetURL("files.test", "/hundred.bin"), GURL(), Status::SAFE},
      {server_.GetURL("/hundred.bin"), secure_page, Status::SAFE},
  };
  for (const Insecure& c : insecure_cases) {
    SCOPED_TRACE(c.url.spec() + " from " + c.initiator.spec());
    download::DownloadItem* item = profile()->GetDownloadManager()->DownloadUrl(
        c.url, dir_.GetPath().AppendASCII("file" + std::to_string(++n)),
        profile()->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(),
        content::DownloadManager::kDefaultMaxBytes, content::DownloadManager::kDefaultTimeout,
        c.initiator);
    EXPECT_EQ(Status::UNKNOWN, item->GetInsecureDownloadStatus());
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return item->GetState() != download::DownloadItem::IN_PROGRESS; }));
    EXPECT_EQ(download::DownloadItem::COMPLETE, item->GetState());
    EXPECT_EQ(c.status, item->GetInsecureDownloadStatus());
  }
  // The window's button warns of the warned one.
  Browser* browser = Open(profile(), {"https://example.test/page"});
  auto* button = static_cast<DownloadToolbarButtonView*>(ToolbarOf(browser)->download_button());
  EXPECT_TRUE(button->HasInsecureDownloads());

}

// A PNG of `width` x `height` pixels of `color`.
std::string SolidPng(int width, int height, uint32_t color) {
  std::optional<std::string> png = gfx::PNGCodec::Encode(
      gfx::Bitmap(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, color)));
  return png.value_or(std::string());
}

constexpr uint32_t kBannerPictureColor = 0xFF1E88E5;

std::unique_ptr<net::test_server::HttpResponse> ServeBannerPictures(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("image/png");
  const std::string good = SolidPng(48, 40, kBannerPictureColor);
  if (request.relative_url == "/banner.png") {
    response->set_content(good);
  } else if (request.relative_url == "/garbage.png") {
    response->set_content("this is not a picture");
  } else if (request.relative_url == "/truncated.png") {
    response->set_content(good.substr(0, good.size() / 2));
  } else if (request.relative_url == "/wide.png") {
    response->set_content(SolidPng(SearchPromotionBannerImage::kMaxSide + 1, 8, kBannerPictureColor));
  } else if (request.relative_url == "/heavy.png") {
    // A valid header that claims a small picture, then far more bytes than
    // any banner picture needs.
    response->set_content(good + std::string(SearchPromotionBannerImage::kMaxBytes, 'x'));
  } else {
    response->set_code(404);
  }
  return response;
}

TEST_F(ZelkoToolbarViewTest, TheBannerPictureIsFetchedBoundedAndRefusedWhenBad) {
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&ServeBannerPictures));
  ASSERT_TRUE(server.Start());
  using State = SearchPromotionBannerImage::State;
  struct Case {
    GURL url;
    State state;
  } cases[] = {
      {server.GetURL("/banner.png"), State::kReady},
      {server.GetURL("/garbage.png"), State::kRefused},
      {server.GetURL("/truncated.png"), State::kRefused},
      {server.GetURL("/wide.png"), State::kRefused},
      {server.GetURL("/heavy.png"), State::kRefused},
      {server.GetURL("/missing.png"), State::kRefused},
      {GURL("file:///etc/passwd"), State::kRefused},
      {GURL("not a url"), State::kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.spec());
    SearchPromotionBannerImage image(profile());
    image.Load(c.url);
    ASSERT_TRUE(base::test::RunUntil([&] {
      return image.state() == State::kReady || image.state() == State::kRefused;
    }));
    EXPECT_EQ(c.state, image.state());
    EXPECT_EQ(c.state == State::kReady, image.image() != nullptr);
    if (image.image()) {
      EXPECT_EQ(gfx::Size(48, 40), image.image()->size());
      EXPECT_EQ(kBannerPictureColor, image.image()->GetPixel(10, 10));
    }
    // A second load is ignored.
    image.Load(server.GetURL("/banner.png"));
    EXPECT_EQ(c.state, image.state());
  }
}

// The banner of a window whose feature names the picture's address.
class BannerPictureTest : public ZelkoToolbarViewTest {
 protected:
  BannerPictureTest() {
    server_.RegisterRequestHandler(base::BindRepeating(&ServeBannerPictures));
    EXPECT_TRUE(server_.Start());
    picture_features_.InitWithFeaturesAndParameters(
        {{search_conversion::features::kOmniboxBanner,
          {{search_conversion::features::kBannerTypeParamName, "type_C"},
           {search_conversion::features::kBannerImageUrlParamName,
            server_.GetURL("/banner.png").spec()}}}},
        {});
  }

  net::test_server::EmbeddedTestServer server_;
  base::test::ScopedFeatureList picture_features_;
};

TEST_F(BannerPictureTest, TheBannerDrawsTheFetchedPictureAtItsTrailingEnd) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  OmniboxPopupViewViews* popup = OmniboxOf(browser)->popup_view();
  Type(browser, u"twitch");
  ASSERT_TRUE(popup->IsOpen());
  auto* row = static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(popup->row_count() - 1));
  ASSERT_TRUE(row->promotion_view());
  SearchPromotionBannerImage* picture = SearchPromotionBannerImage::GetForProfile(profile());
  ASSERT_TRUE(base::test::RunUntil([&] {
    return picture->state() == SearchPromotionBannerImage::State::kReady;
  }));
  ZelkoSearchConversionPromotionView::BannerTypeContainer* banner = row->promotion_view()->banner();
  const gfx::Rect at = banner->GetImageBounds();
  EXPECT_EQ(gfx::Size(48, 40), at.size());
  EXPECT_EQ(banner->width() - banner->border_thickness() - 48 -
                ZelkoSearchConversionPromotionView::BannerTypeContainer::kImageTrailingGap,
            at.x());
  std::unique_ptr<gfx::Canvas> canvas = Draw(browser, 520);
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("omnibox_popup_banner_picture.png")));
  const gfx::Rect window = ViewOf(browser)->GetWidget()->GetWindowBoundsInScreen();
  const gfx::Rect in_screen = banner->GetBoundsInScreen();
  const gfx::Point center(in_screen.x() - window.x() + at.CenterPoint().x,
                          in_screen.y() - window.y() + at.CenterPoint().y);
  EXPECT_EQ(kBannerPictureColor, canvas->GetPixel(center.x, center.y));
  // The incognito profile fetches its own, through its own network.
  EXPECT_NE(picture, SearchPromotionBannerImage::GetForProfile(incognito()));
}

TEST_F(ZelkoToolbarViewTest, APressWhileTheAppMenuShowsBuildsNoSecondModel) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  DownloadToolbarButtonTest::Click(toolbar->app_menu_button());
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

TEST_F(ZelkoToolbarViewTest, TheLocationBarShowsTheProductsContentSettingIndicators) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  ZelkoLocationBarView* bar = BarOf(browser);
  // The platform's list without cookies and JavaScript, in its order, and
  // the autoplay indicator last.
  std::vector<int> expected;
  for (const auto& model : ContentSettingImageModel::GenerateContentSettingImageModels()) {
    if (model->image_type() != static_cast<int>(ContentSettingImageModel::ImageType::COOKIES) &&
        model->image_type() != static_cast<int>(ContentSettingImageModel::ImageType::JAVASCRIPT)) {
      expected.push_back(model->image_type());
    }
  }
  expected.push_back(kAutoplayImageType);
  std::vector<int> types;
  for (const ContentSettingImageView* view : bar->content_setting_views()) {
    types.push_back(view->model()->image_type());
  }
  EXPECT_EQ(expected, types);

  // A page that had cookies, scripts and images blocked shows the images
  // indicator only.
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  auto* settings = content_settings::PageSpecificContentSettings::GetForPage(tab);
  ASSERT_TRUE(settings);
  for (ContentSettingsType type : {ContentSettingsType::COOKIES, ContentSettingsType::JAVASCRIPT,
                                   ContentSettingsType::IMAGES}) {
    settings->OnContentBlocked(type);
  }
  ToolbarOf(browser)->Update(tab);
  std::vector<int> shown;
  for (const ContentSettingImageView* view : bar->content_setting_views()) {
    if (view->GetVisible()) {
      shown.push_back(view->model()->image_type());
      EXPECT_FALSE(view->GetTooltipText().empty());
    }
  }
  EXPECT_EQ(std::vector<int>{static_cast<int>(ContentSettingImageModel::ImageType::IMAGES)}, shown);
  // It stands at the trailing edge, before the page actions.
  const std::vector<views::View*> trailing = bar->GetTrailingViews();
  const auto images = std::find_if(trailing.begin(), trailing.end(), [](views::View* v) {
    return v->GetVisible() && v->IsViewClass<ContentSettingImageView>();
  });
  ASSERT_NE(trailing.end(), images);
  EXPECT_LT(images - trailing.begin(),
            std::find(trailing.begin(), trailing.end(), bar->page_action_icon_container()) -
                trailing.begin());
  ASSERT_TRUE(DrawToolbar(browser)->WriteToPng(OutputPath("location_bar_content_settings.png")));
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

// The banner's flexible layout: the texts in a column beside the close
// button, which reads as the toolkit's button role by number with its own
// name; the banner keeps its content in place when its border thickens and
// grows as its description wraps in a narrow location bar.
TEST_F(ZelkoToolbarViewTest, TheBannerIsLaidOutByItsFlexibleLayout) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  OmniboxPopupViewViews* popup = OmniboxOf(browser)->popup_view();
  Type(browser, u"twitch");
  ASSERT_TRUE(popup->IsOpen());
  auto* row = static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(popup->row_count() - 1));
  ZelkoSearchConversionPromotionView* promotion = row->promotion_view();
  ASSERT_TRUE(promotion);
  popup->popup_widget()->LayoutRootViewIfNecessary();
  auto* banner = promotion->banner();
  ASSERT_TRUE(banner->GetLayoutManager());
  EXPECT_EQ(promotion->GetContentsBounds(), banner->bounds());
  const gfx::Insets in = banner->GetInsets();
  EXPECT_EQ(1, in.left());
  views::View* column = promotion->text_column();
  views::View* close = promotion->close_button();
  EXPECT_EQ(gfx::Point(in.left() + 13, in.top() + 13), column->bounds().origin());
  EXPECT_EQ(gfx::Rect(banner->width() - in.right() - 8 - 24, in.top() + 8, 24, 24), close->bounds());
  EXPECT_EQ(close->x() - 8, column->bounds().right());
  EXPECT_EQ(0, promotion->title()->y());
  EXPECT_EQ(promotion->title()->bounds().bottom() + 4, promotion->description()->y());
  EXPECT_EQ(column->width() - 70, promotion->description()->width());
  EXPECT_EQ(promotion->description()->bounds().bottom() + 10, promotion->button_row()->y());
  EXPECT_EQ(promotion->make_default_button()->bounds().right() + 13,
            promotion->maybe_later_button()->x());
  EXPECT_EQ(promotion->make_default_button()->GetPreferredSize(),
            promotion->make_default_button()->bounds().size());
  EXPECT_LE(promotion->button_row()->bounds().bottom() + 13 + column->y(), banner->height());

  // The close button: role 113, the button role, and its own name.
  EXPECT_EQ(113, static_cast<int>(close->GetAccessibleRole()));
  EXPECT_EQ(ax::mojom::Role::kButton, close->GetAccessibleRole());
  EXPECT_EQ(u"Close the search engine suggestion", close->GetAccessibleName());
  EXPECT_EQ(u"Close", close->GetTooltipText());
  EXPECT_EQ(close, views::FindAccessibleView(promotion, ax::mojom::Role::kButton,
                                             u"Close the search engine suggestion"));
  EXPECT_TRUE(views::FindAccessibleView(promotion, ax::mojom::Role::kButton, u"Maybe later"));

  // Selected: the border is 2 wide, the content stays where it was.
  const gfx::Point before = views::View::ConvertPointToTarget(column, promotion, gfx::Point());
  OmniboxEditModel* model = BarOf(browser)->GetOmniboxEditModel();
  model->SetSelectedLine(popup->row_count() - 1);
  popup->OnSelectionChanged();
  popup->popup_widget()->LayoutRootViewIfNecessary();
  EXPECT_EQ(2, banner->GetInsets().left());
  EXPECT_EQ(before, views::View::ConvertPointToTarget(column, promotion, gfx::Point()));
  ASSERT_TRUE(Draw(browser, 520, 2)->WriteToPng(OutputPath("omnibox_popup_banner_selected_2x.png")));
  model->SetSelectedLine(0);
  popup->OnSelectionChanged();

  // A narrower location bar wraps the description, at most five lines, and
  // the banner grows by the extra lines.
  LocationBarView* bar = BarOf(browser);
  const gfx::Rect wide_bounds = bar->bounds();
  const int line = promotion->description()->GetLineHeight();
  bar->SetSize(gfx::Size(2000, wide_bounds.height()));
  const int wide = promotion->GetPreferredSize().height();
  bar->SetSize(gfx::Size(330, wide_bounds.height()));
  const int narrow = promotion->GetPreferredSize().height();
  EXPECT_GT(narrow, wide);
  bar->SetSize(gfx::Size(140, wide_bounds.height()));
  const int narrowest = promotion->GetPreferredSize().height();
  EXPECT_GE(narrowest, narrow);
  EXPECT_LE(narrowest - wide, 4 * line + 2) << "five lines at most";
  EXPECT_GE(narrowest - wide, 3 * line);
  bar->SetBoundsRect(wide_bounds);
  ASSERT_TRUE(Draw(browser, 520)->WriteToPng(OutputPath("omnibox_popup_banner.png")));
  ASSERT_TRUE(Draw(browser, 520, 2)->WriteToPng(OutputPath("omnibox_popup_banner_2x.png")));
}

// A page the local node serves names the location icon (its label and its
// accessible name); the next page's icon has neither any more.
TEST_F(ZelkoToolbarViewTest, TheLocalNodeLabelOfTheLocationIconGoesWithItsPage) {
  profile()->GetPrefs()->SetInteger(ipfs::kIpfsResolveMethodPref, 2);
  Browser* browser = Open(profile(), {"https://example.test/page", "ipns://docs.example.test/start"});
  ZelkoLocationBarView* bar = BarOf(browser);
  LocationIconView* icon = bar->location_icon_view();
  ASSERT_TRUE(icon);
  const std::u16string local = omnibox_ui::LocalizedString(57395);
  ASSERT_FALSE(local.empty());
  struct Step {
    int tab;
    std::u16string label;
    std::u16string name;
  };
  for (const Step& step : std::vector<Step>{{1, local, local},
                                            {0, u"", u"View site information"},
                                            {1, local, local},
                                            {0, u"", u"View site information"}}) {
    browser->tab_strip_model()->ActivateTabAt(step.tab);
    ToolbarOf(browser)->Update(browser->tab_strip_model()->GetActiveWebContents());
    EXPECT_EQ(step.label, icon->label()) << step.tab;
    EXPECT_EQ(step.name, icon->GetAccessibleName()) << step.tab;
    EXPECT_EQ(ax::mojom::Role::kButton, icon->GetAccessibleRole());
  }
}

}  // namespace
