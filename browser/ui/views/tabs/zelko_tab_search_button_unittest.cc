// The tab search button and its bubble in real windows.
#include "browser/ui/test/zelko_tab_strip_test_base.h"

namespace {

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

}  // namespace
