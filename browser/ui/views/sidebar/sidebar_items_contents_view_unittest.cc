// The sidebar's item strip in real windows: the add and edit bubbles, drag
// and drop within and between windows, the scroll arrows, the item-added
// bubble and favicons fetched from a loopback server.
#include "browser/ui/test/sidebar_test_base.h"

namespace {

TEST_F(SidebarContainerViewTest, AddBubbleAddsTheCurrentPageAndTheMissingBuiltIns) {
  profile()->GetPrefs()->Set(sidebar::kSidebarHiddenBuiltInItems,
                             base::Value(base::Value::List().Append(3)));
  SetStoredItems(R"([{"type":0,"built_in_item_type":2},{"type":0,"built_in_item_type":4}])");
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content("<title>Soup</title><p>Recipes");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  const GURL page = server.GetURL("/soup");
  ZelkoBrowser* browser = Open(profile(), {page.spec().c_str()});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  for (int i = 0; i < 500 && tab->GetLastCommittedURL() != page; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  ASSERT_EQ(tab->GetLastCommittedURL(), page);
  Settle(browser);
  SidebarItemAddButton* add = ContainerOf(browser)->sidebar_control_view()->add_button();
  EXPECT_TRUE(add->GetEnabled());
  Click(add);
  Click(add);  // a second press shows no second bubble
  ASSERT_TRUE(add->bubble_widget());
  EXPECT_EQ(ViewOf(browser)->GetWidget()->GetOpenChildWidgets().size() >= 1, true);
  auto* bubble = static_cast<SidebarAddItemBubbleDelegateView*>(
      add->bubble_widget()->GetRootView()->GetViewsOfClass<SidebarAddItemBubbleDelegateView>()[0]);
  std::vector<SidebarAddItemButton*> entries = bubble->GetEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->GetText(), u"127.0.0.1");
  EXPECT_EQ(entries[1]->GetText(), u"Bookmarks");
  entries[1]->OnMouseEntered(ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(), 0));
  Draw(browser, "sidebar_add_bubble.png");

  // The page: it becomes the last item; the bubble lists what is left.
  Click(entries[0]);
  Settle(browser);
  EXPECT_EQ(Describe(), "2,4,127.0.0.1");
  EXPECT_EQ(service()->items()[2].url, page);
  ASSERT_TRUE(add->bubble_widget());
  entries = static_cast<SidebarAddItemBubbleDelegateView*>(
                add->bubble_widget()->GetRootView()->GetViewsOfClass<SidebarAddItemBubbleDelegateView>()[0])
                ->GetEntries();
  ASSERT_EQ(entries.size(), 1u);
  // The last entry: bookmarks go after the wallet; nothing is left, so the
  // bubble closes and the add button is disabled.
  Click(entries[0]);
  Settle(browser);
  EXPECT_EQ(Describe(), "2,3,4,127.0.0.1");
  EXPECT_FALSE(add->bubble_widget());
  EXPECT_FALSE(add->GetEnabled());
  EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidebarItemAddedFeedbackBubbleShowCount),
            2);
}

TEST_F(SidebarContainerViewTest, EditBubbleRefusesScriptFileAndDataAddresses) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://a.test/"), u"A"));
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://b.test/"), u"B"));
  Settle(browser);
  SidebarItemsContentsView* items = ItemsOf(browser);
  const size_t a = 3;
  // The item menu: right click; edit is offered for web items only.
  items->item_view_at(a)->OnMousePressed(
      ui::MouseEvent(ui::EventType::kMousePressed, gfx::Point(4, 4), ui::EF_RIGHT_MOUSE_BUTTON));
  EXPECT_TRUE(items->IsContextMenuRunning());
  EXPECT_TRUE(items->IsCommandIdVisible(SidebarItemsContentsView::kCommandEdit));
  items->ExecuteCommand(SidebarItemsContentsView::kCommandEdit, 0);
  views::Widget* widget = items->observed_bubble_for_testing();
  ASSERT_TRUE(widget);
  auto* bubble = widget->GetRootView()->GetViewsOfClass<SidebarEditItemBubbleDelegateView>()[0];
  EXPECT_FALSE(bubble->IsAcceptEnabled());  // nothing changed yet

  struct Case {
    const char* url;
    const char* title;
    bool accept;
    bool error;
  } cases[] = {
      {"javascript:alert(document.cookie)", "A", false, true},
      {"file:///etc/passwd", "A", false, true},
      {"data:text/html,<script>1</script>", "Other", false, true},
      {"", "A", false, false},               // empty: the old URL, no change
      {"news.test", "A", false, false},      // no scheme: no change
      {"https://a.test/", "", true, false},  // cleared title
      {"https://a.test/", "A", false, false},
      {"https://c.test/", "A", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    bubble->url_field()->SetText(base::UTF8ToUTF16(c.url));
    bubble->title_field()->SetText(base::UTF8ToUTF16(c.title));
    bubble->RefreshAcceptState();
    EXPECT_EQ(bubble->IsAcceptEnabled(), c.accept);
    EXPECT_EQ(bubble->error_label()->GetVisible(), c.error);
  }
  bubble->url_field()->SetText(u"javascript:alert(1)");
  bubble->RefreshAcceptState();
  Draw(browser, "sidebar_edit_bubble_refused.png");
  // Accepting anyway (the keyboard) stores nothing.
  bubble->CommitEdit();
  EXPECT_EQ(service()->items()[a].url, GURL("https://a.test/"));
  // A new address and a cleared title: the title becomes the typed text.
  bubble->url_field()->SetText(u"https://c.test/");
  bubble->title_field()->SetText(u"");
  bubble->RefreshAcceptState();
  Draw(browser, "sidebar_edit_bubble.png");
  bubble->CommitEdit();
  EXPECT_EQ(service()->items()[a].url, GURL("https://c.test/"));
  EXPECT_EQ(service()->items()[a].title, u"https://c.test/");
}

TEST_F(SidebarContainerViewTest, DragAndDropReordersWithinTheWindow) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://a.test/"), u"A"));
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://b.test/"), u"B"));
  Settle(browser);
  ASSERT_EQ(Describe(), "2,3,4,a.test,b.test");
  SidebarItemsScrollView* scroll = ContainerOf(browser)->sidebar_control_view()->items_view();
  SidebarItemsContentsView* items = scroll->contents_view();
  const int h = SidebarButtonView::kHeight;

  // Where a drag of item 2 would land, by pointer y in the column.
  struct DropCase {
    int y;
    std::optional<size_t> target;
    bool indicator;  // a drop there would move the item
  } drops[] = {
      {-5, std::nullopt, false},
      {-3, 0, true},          // widened 4 px above the first item
      {h / 2 - 2, 0, true},   // upper half of item 0 (widened: 4 above, 2 below)
      {h / 2 - 1, 1, true},   // lower half of item 0: before item 1
      {2 * h + 3, 2, false},  // on the dragged item itself
      {2 * h + h / 2, 3, false},
      {3 * h + h / 2, 4, true},
      {5 * h + 3, 5, true},   // widened 4 px below the last item
      {5 * h + 4, std::nullopt, false},
  };
  ui::OSExchangeData sidebar_data;
  scroll->WriteDragDataForView(items->item_view_at(2), gfx::Point(12, 9), &sidebar_data);
  // The drag shows the item's normal-state icon, held where it was pressed.
  const gfx::Bitmap& image = sidebar_data.drag_image();
  ASSERT_EQ(image.width(), items->item_view_at(2)->width());
  ASSERT_EQ(image.height(), items->item_view_at(2)->height());
  EXPECT_EQ(sidebar_data.drag_image_offset().x, 12);
  EXPECT_EQ(sidebar_data.drag_image_offset().y, 9);
  EXPECT_EQ(image.pixels(), items->item_view_at(2)->GetNormalStateImage().pixels());
  EXPECT_TRUE(std::any_of(image.pixels().begin(), image.pixels().end(),
                          [](uint32_t pixel) { return (pixel >> 24) != 0; }))
      << "the icon is drawn";
  EXPECT_TRUE(std::all_of(image.pixels().begin(), image.pixels().begin() + image.width(),
                          [](uint32_t pixel) { return (pixel >> 24) == 0; }))
      << "around the icon the picture is clear (no hover or active highlight)";
  ui::OSExchangeData text_data;
  text_data.SetString(u"https://a.test/");
  // Refused while this window drags nothing of its own.
  EXPECT_FALSE(scroll->AcceptsDrop(sidebar_data));
  scroll->StartDrag(items->item_view_at(2));
  EXPECT_TRUE(scroll->AcceptsDrop(sidebar_data));
  EXPECT_FALSE(scroll->AcceptsDrop(text_data));
  for (const DropCase& d : drops) {
    SCOPED_TRACE(d.y);
    EXPECT_EQ(items->CalculateTargetDropIndex(items->item_view_at(2), gfx::Point(10, d.y)),
              d.target);
    bool shown = false;
    for (size_t i = 0; i < items->item_count(); ++i) {
      shown |= items->item_view_at(i)->draw_drop_indicator();
    }
    EXPECT_EQ(shown, d.indicator);
  }
  // The last position puts the indicator at the bottom of the last item.
  items->CalculateTargetDropIndex(items->item_view_at(2), gfx::Point(10, 5 * h + 2));
  EXPECT_TRUE(items->item_view_at(4)->draw_drop_indicator());
  EXPECT_FALSE(items->item_view_at(4)->indicator_at_top());
  scroll->OnDragExited();
  // A drag that leaves keeps its item until dropped.
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_FALSE(scroll->PerformDrop());
  EXPECT_EQ(Describe(), "2,3,4,a.test,b.test");

  // A real drag with the mouse, through the window's drag session: item 1
  // (bookmarks) dropped between the two web items (drop index 4) moves to
  // index 3.
  views::Widget* widget = ViewOf(browser)->GetWidget();
  SidebarItemView* dragged = items->item_view_at(1);
  auto mouse = [](views::Widget* widget, ui::EventType type, const gfx::Point& point) {
    ui::MouseEvent event(type, point, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&event);
  };
  auto at = [dragged](int y) {
    return views::View::ConvertPointToWidget(dragged, gfx::Point(10, y));
  };
  mouse(widget, ui::EventType::kMousePressed, at(h / 2));
  // Past the toolkit's 8 px but within 10 px: no drag yet.
  mouse(widget, ui::EventType::kMouseDragged, at(h / 2 + 10));
  EXPECT_FALSE(views::Widget::IsDragging());
  EXPECT_FALSE(scroll->IsDragging());
  // Item 4's upper half.
  mouse(widget, ui::EventType::kMouseDragged, at(3 * h + 5));
  ASSERT_TRUE(views::Widget::IsDragging());
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_EQ(scroll->drag_context().drop_index, 4u);
  EXPECT_TRUE(items->item_view_at(4)->draw_drop_indicator());
  mouse(widget, ui::EventType::kMouseReleased, at(3 * h + 5));
  Settle(browser);
  EXPECT_EQ(Describe(), "2,4,a.test,3,b.test");
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_FALSE(views::Widget::IsDragging());
  EXPECT_FALSE(dragged->active()) << "a drag is no click";
  // The stored list follows; the next window loads the same order.
  ZelkoBrowser* second = Open(profile(), {"https://a.test/"});
  Settle(second);
  EXPECT_EQ(ItemsOf(second)->item_view_at(3)->GetTooltipText(), u"Bookmarks");
}

TEST_F(SidebarContainerViewTest, ScrollArrowsWhenTheItemsDoNotFit) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  for (int i = 0; i < 30; ++i) {
    service()->AddItem(SidebarItem::CreateWebItem(
        GURL("https://site" + std::to_string(i) + ".test/"), u"Site"));
  }
  Settle(browser);
  SidebarItemsScrollView* scroll = ContainerOf(browser)->sidebar_control_view()->items_view();
  ASSERT_TRUE(scroll->IsScrollable());
  EXPECT_TRUE(scroll->up_arrow()->GetVisible());
  EXPECT_TRUE(scroll->down_arrow()->GetVisible());
  // The last item the user added was brought into view: the column's end
  // sits on the down arrow.
  EXPECT_EQ(scroll->contents_view()->bounds().bottom(), scroll->down_arrow()->y());
  EXPECT_TRUE(scroll->up_arrow()->GetEnabled());
  EXPECT_FALSE(scroll->down_arrow()->GetEnabled());
  Draw(browser, "sidebar_scroll_arrows.png");
  // Up by one step, then never past the up arrow.
  Click(scroll->up_arrow());
  scroll->scroll_animator()->Complete();
  EXPECT_EQ(scroll->contents_view()->bounds().bottom(),
            scroll->down_arrow()->y() + SidebarItemsScrollView::kScrollStep);
  // The wheel scrolls at once and refreshes the arrows.
  EXPECT_TRUE(scroll->OnMouseWheel(
      ui::MouseWheelEvent(gfx::Vector2d(0, 100000), gfx::Point(10, 100), 0)));
  EXPECT_EQ(scroll->contents_view()->y(), scroll->up_arrow()->bounds().bottom());
  EXPECT_FALSE(scroll->up_arrow()->GetEnabled());
  EXPECT_TRUE(scroll->down_arrow()->GetEnabled());
  // Less than a step left below: the down arrow stops at the end.
  scroll->ScrollContentsViewBy(-(scroll->contents_view()->height() - scroll->height() + 24),
                               /*animate=*/false);
  scroll->ScrollContentsViewBy(-SidebarItemsScrollView::kScrollStep, /*animate=*/false);
  EXPECT_EQ(scroll->contents_view()->bounds().bottom(), scroll->down_arrow()->y());
  // Activating an item out of view brings it back.
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  scroll->reveal_animator()->Complete();
  EXPECT_TRUE(scroll->IsItemFullyVisible(1));
}

TEST_F(SidebarTimingTest, ItemAddedBubbleStaysFadesAndShowsAtMostThreeTimes) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  SidebarItemsContentsView* items = ItemsOf(browser);
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://one.test/"), u"One"));
  views::Widget* bubble = items->observed_bubble_for_testing();
  ASSERT_TRUE(bubble);
  auto* feedback =
      bubble->GetRootView()->GetViewsOfClass<SidebarItemAddedFeedbackBubble>()[0];
  Draw(browser, "sidebar_item_added_bubble.png");
  task_environment_.FastForwardBy(base::Milliseconds(1000));
  bubble->Show();  // showing again does not restart the stay
  task_environment_.FastForwardBy(base::Milliseconds(1499));
  EXPECT_EQ(feedback->opacity(), 1);
  bubble->LayoutRootViewIfNecessary();
  const gfx::Point middle(bubble->GetRootView()->width() / 2, bubble->GetRootView()->height() / 2);
  const uint32_t opaque_alpha = bubble->Paint()->GetPixel(middle.x, middle.y) >> 24;
  EXPECT_EQ(opaque_alpha, 255u);
  task_environment_.FastForwardBy(base::Milliseconds(250));
  EXPECT_GT(feedback->opacity(), 0);
  EXPECT_LT(feedback->opacity(), 1);
  // The whole bubble is drawn that transparent.
  EXPECT_FLOAT_EQ(bubble->GetRootView()->GetOpacity(), static_cast<float>(feedback->opacity()));
  EXPECT_NEAR(bubble->Paint()->GetPixel(middle.x, middle.y) >> 24,
              std::lround(feedback->opacity() * 255), 2);
  task_environment_.FastForwardBy(base::Milliseconds(300));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(items->observed_bubble_for_testing());
  for (const char* url : {"https://two.test/", "https://three.test/", "https://four.test/"}) {
    service()->AddItem(SidebarItem::CreateWebItem(GURL(url), u"x"));
    const bool shown = items->observed_bubble_for_testing();
    EXPECT_EQ(shown, std::string(url) != "https://four.test/") << url;
    task_environment_.FastForwardBy(base::Seconds(4));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidebarItemAddedFeedbackBubbleShowCount),
            3);
}

TEST_F(SidebarTimingTest, FaviconFromTheLoopbackSiteTwoSecondsAfterAVisit) {
  net::test_server::EmbeddedTestServer server;
  int icon_requests = 0;
  SkColor served = 0xFF2B8A3E;
  server.RegisterRequestHandler(base::BindRepeating(
      [](int* requests, SkColor* color, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        if (request.relative_url != "/favicon.ico") {
          return nullptr;
        }
        ++*requests;
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("image/png");
        response->set_content(SolidPng(*color));
        return response;
      },
      &icon_requests, &served));
  ASSERT_TRUE(server.Start());
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  RecordingModelObserver observer;
  ModelOf(browser)->AddObserver(&observer);
  auto wait_for_icons = [&](int count) {
    for (int i = 0; i < 500 && observer.favicons < count; ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(5));
      base::RunLoop().RunUntilIdle();
    }
  };
  // A page with no stored icon: its site's "/favicon.ico".
  const GURL page = server.GetURL("/page?q=1#top");
  service()->AddItem(SidebarItem::CreateWebItem(page, u"Local"));
  wait_for_icons(1);
  EXPECT_EQ(observer.favicons, 1);
  EXPECT_EQ(icon_requests, 1);
  EXPECT_EQ(observer.favicon_color, served);

  // A visit refreshes it two seconds later, not at once; the stored icon
  // of the page wins over the site's.
  favicon::FaviconService* favicons = FaviconServiceFactory::GetForProfile(profile());
  favicons->SetFavicons(page, server.GetURL("/icon.png"), favicon_base::kFavicon,
                        SolidPng(0xFF1971C2));
  HistoryServiceFactory::GetForBrowserContext(profile())->AddPage(page, base::Time::Now());
  task_environment_.FastForwardBy(base::Milliseconds(1900));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(observer.favicons, 1);
  task_environment_.FastForwardBy(base::Milliseconds(150));
  wait_for_icons(2);
  EXPECT_EQ(observer.favicons, 2);
  EXPECT_EQ(observer.favicon_color, 0xFF1971C2u);
  EXPECT_EQ(icon_requests, 1);
  // The item's button shows it.
  EXPECT_TRUE(ItemsOf(browser)->item_view_at(3)->has_bitmap());
  ModelOf(browser)->RemoveObserver(&observer);
}

TEST_F(SidebarContainerViewTest, AnItemDraggedIntoAnotherWindowIsRefusedThere) {
  ZelkoBrowser* first = Open(profile(), {"https://a.test/"});
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://a.test/"), u"A"));
  ZelkoBrowser* second = Open(profile(), {"https://b.test/"});
  Settle(first);
  Settle(second);
  ASSERT_EQ(Describe(), "2,3,4,a.test");
  const int h = SidebarButtonView::kHeight;
  auto mouse = [](Browser* browser, ui::EventType type, const gfx::Point& point) {
    ui::MouseEvent event(type, point, ui::EF_LEFT_MOUSE_BUTTON);
    ViewOf(browser)->GetWidget()->OnMouseEvent(&event);
  };
  auto item_point = [](Browser* browser, size_t index, int y) {
    return views::View::ConvertPointToWidget(ItemsOf(browser)->item_view_at(index),
                                             gfx::Point(10, y));
  };
  // The first window's item 0 dragged over the second window's last item.
  mouse(first, ui::EventType::kMousePressed, item_point(first, 0, h / 2));
  mouse(first, ui::EventType::kMouseDragged, item_point(first, 0, h / 2 + 20));
  ASSERT_TRUE(views::Widget::IsDragging());
  const auto* session = views::internal::DragSession::Current();
  ASSERT_TRUE(session);
  EXPECT_TRUE(session->data().HasCustomFormat(
      ui::ClipboardFormatType::CustomPlatformType("zelko/sidebar-item")));
  EXPECT_EQ(*session->data().GetPickledData(
                ui::ClipboardFormatType::CustomPlatformType("zelko/sidebar-item")),
            std::string(4, '\0'));
  SidebarItemsScrollView* second_scroll =
      ContainerOf(second)->sidebar_control_view()->items_view();
  mouse(second, ui::EventType::kMouseDragged, item_point(second, 3, h / 2 + 4));
  EXPECT_NE(session->target(), second_scroll);
  EXPECT_EQ(session->current_operation(), ui::DragDropTypes::DRAG_NONE);
  mouse(second, ui::EventType::kMouseReleased, item_point(second, 3, h / 2 + 4));
  Settle(first);
  EXPECT_EQ(Describe(), "2,3,4,a.test");
  EXPECT_FALSE(views::Widget::IsDragging());

  // The same drag dropped in its own window moves the item there (and
  // the other window follows the service).
  mouse(first, ui::EventType::kMousePressed, item_point(first, 0, h / 2));
  mouse(first, ui::EventType::kMouseDragged, item_point(first, 0, h / 2 + 20));
  mouse(first, ui::EventType::kMouseDragged, item_point(first, 3, h / 2 + 4));
  EXPECT_EQ(views::internal::DragSession::Current()->current_operation(),
            ui::DragDropTypes::DRAG_MOVE);
  mouse(first, ui::EventType::kMouseReleased, item_point(first, 3, h / 2 + 4));
  Settle(first);
  Settle(second);
  EXPECT_EQ(Describe(), "3,4,a.test,2");
  EXPECT_EQ(ItemsOf(second)->item_view_at(3)->GetTooltipText(),
            ItemsOf(first)->item_view_at(3)->GetTooltipText());
}

// A site whose "/favicon.ico" is a Windows icon file (one 16 px picture of
// 32 bits a pixel, as most sites serve): the item shows its colour.
TEST_F(SidebarContainerViewTest, AWindowsIconFileFromTheSiteBecomesTheItemsIcon) {
  auto icon_file = [](uint32_t argb) {
    std::string ico("\0\0\1\0\1\0", 6);
    auto put32 = [](std::string& out, uint32_t v) {
      for (int b = 0; b < 4; ++b) {
        out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
      }
    };
    std::string dib;
    put32(dib, 40);
    put32(dib, 16);
    put32(dib, 32);  // twice the height: colours, then the mask
    dib += std::string("\1\0\x20\0", 4);
    dib += std::string(24, '\0');
    for (int i = 0; i < 16 * 16; ++i) {
      put32(dib, argb);
    }
    dib += std::string(16 * 4, '\0');
    ico += std::string("\x10\x10\0\0\1\0\x20\0", 8);
    put32(ico, static_cast<uint32_t>(dib.size()));
    put32(ico, 22);
    return ico + dib;
  };
  net::test_server::EmbeddedTestServer server;
  const std::string served = icon_file(0xFFE8590C);
  server.RegisterRequestHandler(base::BindRepeating(
      [](const std::string* body, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        if (request.relative_url != "/favicon.ico") {
          return nullptr;
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("image/x-icon");
        response->set_content(*body);
        return response;
      },
      &served));
  ASSERT_TRUE(server.Start());
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  RecordingModelObserver observer;
  ModelOf(browser)->AddObserver(&observer);
  service()->AddItem(SidebarItem::CreateWebItem(server.GetURL("/"), u"Icon"));
  for (int i = 0; i < 500 && observer.favicons < 1; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ(observer.favicons, 1);
  EXPECT_EQ(observer.favicon_color, 0xFFE8590Cu);
  ModelOf(browser)->RemoveObserver(&observer);
}

}  // namespace
