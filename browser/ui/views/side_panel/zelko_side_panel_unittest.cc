// The side panel beside the sidebar: its stored and clamped width, the
// resize handle, the reading list and bookmarks panels and its shadow.
#include "browser/ui/test/sidebar_test_base.h"

namespace {

TEST_F(SidebarContainerViewTest, SidePanelWidthIsStoredAndClampedAtTheMinimum) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  Settle(browser);
  ASSERT_TRUE(panel->GetVisible());
  EXPECT_EQ(panel->width(), 320);
  Draw(browser, "sidebar_panel_320.png");

  struct Case {
    bool right_aligned;
    int start;
    int drag;
    int expected;
  } cases[] = {
      {false, 400, -50, 350},  // towards the page on the left side widens... the left panel
      {true, 400, -50, 450},   // shrinks when dragged left; a right panel widens
      {false, 400, -200, 320},
      {false, 320, -1, 320},
      {true, 500, 300, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right_aligned << " " << c.start << " " << c.drag);
    profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", c.right_aligned);
    profile()->GetPrefs()->SetInteger(sidebar::kSidePanelWidth, c.start);
    Settle(browser);
    ASSERT_EQ(panel->width(), c.start);
    panel->OnResize(c.drag / 2, false);
    panel->OnResize(c.drag, true);
    Settle(browser);
    EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidePanelWidth), c.expected);
    EXPECT_EQ(panel->width(), c.expected);
  }
  // A stored width below the minimum is used as stored until a drag.
  profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", false);
  profile()->GetPrefs()->SetInteger(sidebar::kSidePanelWidth, 100);
  Settle(browser);
  EXPECT_EQ(panel->width(), 100);
  // Wider than the window allows: 80 % of the room beside it.
  profile()->GetPrefs()->SetInteger(sidebar::kSidePanelWidth, 5000);
  Settle(browser);
  const int room = ViewOf(browser)->contents_container()->width() + ContainerOf(browser)->width();
  EXPECT_NEAR(ContainerOf(browser)->width(), room * 4 / 5, 2);
  Draw(browser, "sidebar_panel_80.png");
}

// The handle is a child window of the browser window over the panel's
// inner edge; the window's own mouse events drag it.
TEST_F(SidebarContainerViewTest, TheHandleWindowOverTheInnerEdgeDragsThePanel) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  views::Widget* window = ViewOf(browser)->GetWidget();
  ASSERT_TRUE(panel->resize_widget());
  views::Widget* handle = panel->resize_widget()->widget();
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->GetName(), "SidePanelResizeWidget");
  EXPECT_EQ(handle->parent(), window);
  EXPECT_EQ(handle->type(), views::Widget::InitParams::Type::kControl);
  // Hidden with the panel.
  EXPECT_FALSE(panel->GetVisible());
  EXPECT_FALSE(handle->IsVisible());

  struct Case {
    bool right_aligned;
    int drag;  // pointer movement in x
    int expected;
  } cases[] = {
      {false, 60, 460},   // a left panel widens to the right
      {true, -60, 460},   // a right panel widens to the left
      {true, 60, 340},
      {false, -300, 320},  // never below the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right_aligned << " " << c.drag);
    profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", c.right_aligned);
    profile()->GetPrefs()->SetInteger(sidebar::kSidePanelWidth, 400);
    ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
    Settle(browser);
    ASSERT_TRUE(panel->GetVisible());
    ASSERT_EQ(panel->width(), 400);
    ASSERT_TRUE(handle->IsVisible());
    // The handle's 5 px lie over the edge facing the page.
    const gfx::Rect frame = window->GetWindowBoundsInScreen();
    const gfx::Rect at = handle->GetWindowBoundsInScreen();
    const gfx::Rect in_window = panel->GetBoundsInRootView();
    EXPECT_EQ(at.width(), 5);
    EXPECT_EQ(at.height(), panel->height());
    EXPECT_EQ(at.y() - frame.y(), in_window.y());
    EXPECT_EQ(at.x() - frame.x(), c.right_aligned ? in_window.x() : in_window.right() - 5);
    EXPECT_EQ(window->GetControlChildAt(gfx::Point(at.x() - frame.x() + 2, at.y() - frame.y() + 9)),
              handle);
    // Press on the handle, drag, release: all through the browser window.
    const gfx::Point press(at.x() - frame.x() + 2, at.y() - frame.y() + 40);
    auto mouse = [window](ui::EventType type, const gfx::Point& point) {
      ui::MouseEvent event(type, point, ui::EF_LEFT_MOUSE_BUTTON);
      window->OnMouseEvent(&event);
    };
    mouse(ui::EventType::kMousePressed, press);
    mouse(ui::EventType::kMouseDragged, gfx::Point(press.x + c.drag / 2, press.y));
    // Every step is stored, not only the last.
    EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidePanelWidth),
              std::max(320, 400 + (c.right_aligned ? -c.drag / 2 : c.drag / 2)));
    mouse(ui::EventType::kMouseDragged, gfx::Point(press.x + c.drag, press.y));
    mouse(ui::EventType::kMouseReleased, gfx::Point(press.x + c.drag, press.y));
    Settle(browser);
    EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidePanelWidth), c.expected);
    EXPECT_EQ(panel->width(), c.expected);
    // The handle followed the new edge.
    const gfx::Rect moved = handle->GetWindowBoundsInScreen();
    const gfx::Rect panel_now = panel->GetBoundsInRootView();
    EXPECT_EQ(moved.x() - frame.x(), c.right_aligned ? panel_now.x() : panel_now.right() - 5);
    ZelkoSidePanelCoordinator::FromBrowser(browser)->Close();
    Settle(browser);
    EXPECT_FALSE(handle->IsVisible());
  }
  profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", false);
}

TEST_F(SidebarContainerViewTest, ReadingListPanelShowsItsPageUnderItsHeaderAndClosesItself) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  coordinator->Show(sidebar::SidePanelEntryId::kReadingList);
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ASSERT_TRUE(panel->content_view());
  auto* content = static_cast<ZelkoReadLaterSidePanelView*>(panel->content_view());
  ASSERT_TRUE(content->IsViewClass<ZelkoReadLaterSidePanelView>());
  EXPECT_EQ(content->GetClassMetaData()->parent_class_meta_data()->type_name(), "ZelkoSidePanelViewBase");
  // Header: icon, title, the spare width, close at the right end.
  EXPECT_EQ(content->header()->GetClassName(), "ReadLaterSidePanelHeaderView");
  EXPECT_EQ(content->header_icon()->x(), 16);
  EXPECT_EQ(content->close_button()->bounds().right(), content->header()->width() - 16);
  // The page under it; no renderer runs it here, so it stays hidden and
  // the content unavailable (the page's own test runs it).
  ASSERT_TRUE(content->web_view()->page());
  EXPECT_FALSE(content->web_view()->GetVisible());
  EXPECT_FALSE(content->content_available());
  // The close button closes the window's panel.
  Click(content->close_button());
  Settle(browser);
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  EXPECT_FALSE(panel->GetVisible());
  // Another entry replaces the content.
  coordinator->Show(sidebar::SidePanelEntryId::kBookmarks);
  ASSERT_TRUE(panel->content_view());
  EXPECT_TRUE(panel->content_view()->IsViewClass<ZelkoBookmarksSidePanelView>());
}

// The bookmarks panel lists the profile's bookmarks: the top level, then
// the folders, folded until clicked; a click opens a page in the active
// tab, a middle click in a new one; a bookmark added shows at once; a
// script address bookmarked is not opened.
TEST_F(SidebarContainerViewTest, BookmarksPanelListsTheProfilesFoldersAndOpensPages) {
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content("<title>page</title><p>page");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  bookmarks::BookmarkModel* model = BookmarkModelFactory::GetForProfile(profile());
  ASSERT_TRUE(model);
  base::RunLoop loaded;
  model->RunWhenLoaded(loaded.QuitClosure());
  loaded.Run();
  const GURL tracker = server.GetURL("/tracker");
  const GURL wiki = server.GetURL("/wiki");
  ASSERT_TRUE(model->AddURLInFolder(u"Work", u"Issue tracker", tracker));
  ASSERT_TRUE(model->AddURL(u"News of the day", server.GetURL("/news")));
  ASSERT_TRUE(model->AddURLInFolder(u"Recipes", u"Winter soup", server.GetURL("/soup")));
  ASSERT_TRUE(model->AddURLInFolder(u"Work", u"Team wiki", wiki));
  ASSERT_TRUE(model->AddURLInFolder(u"Work", u"Bookmarklet", GURL("javascript:alert(1)")));

  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ASSERT_TRUE(panel->content_view() &&
              panel->content_view()->IsViewClass<ZelkoBookmarksSidePanelView>());
  auto* content = static_cast<ZelkoBookmarksSidePanelView*>(panel->content_view());
  EXPECT_TRUE(content->content_available());
  auto describe = [&] {
    std::string out;
    for (const ZelkoBookmarksSidePanelView::Row& row : content->rows()) {
      out += (out.empty() ? "" : "|") +
             (row.is_folder ? (row.expanded ? "v " : "> ") + base::UTF16ToUTF8(row.folder)
                            : (row.folder.empty() ? "" : "  ") + base::UTF16ToUTF8(row.bookmark.title));
    }
    return out;
  };
  EXPECT_EQ(describe(), "News of the day|> Work|> Recipes");
  // A click on the row opens the folder where it is, a second one folds it.
  auto click_row = [&](size_t row, int flags = ui::EF_LEFT_MOUSE_BUTTON) {
    views::View* list = content->list_view();
    const gfx::Point at(40, static_cast<int>(row) * ZelkoBookmarksSidePanelView::kRowHeight + 10);
    list->OnMousePressed(ui::MouseEvent(ui::EventType::kMousePressed, at, flags));
    list->OnMouseReleased(ui::MouseEvent(ui::EventType::kMouseReleased, at, flags));
  };
  click_row(1);
  EXPECT_EQ(describe(), "News of the day|v Work|  Issue tracker|  Team wiki|  Bookmarklet|> Recipes");
  Draw(browser, "sidebar_bookmarks_panel.png");
  click_row(1);
  EXPECT_EQ(describe(), "News of the day|> Work|> Recipes");
  click_row(1);

  // A page opens in the active tab.
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  auto wait_for = [&](content::WebContents* contents, const GURL& url) {
    for (int i = 0; i < 500 && contents->GetLastCommittedURL() != url; ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(5));
      base::RunLoop().RunUntilIdle();
    }
    return contents->GetLastCommittedURL() == url;
  };
  click_row(2);
  EXPECT_TRUE(wait_for(tab, tracker));
  EXPECT_EQ(browser->tab_strip_model()->count(), 1);
  // A middle click opens one behind it.
  click_row(3, ui::EF_MIDDLE_MOUSE_BUTTON);
  ASSERT_EQ(browser->tab_strip_model()->count(), 2);
  EXPECT_EQ(browser->tab_strip_model()->GetActiveWebContents(), tab);
  EXPECT_TRUE(wait_for(browser->tab_strip_model()->GetWebContentsAt(1), wiki));
  // The bookmarklet opens nothing.
  click_row(4);
  click_row(4, ui::EF_MIDDLE_MOUSE_BUTTON);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(browser->tab_strip_model()->count(), 2);
  EXPECT_EQ(tab->GetLastCommittedURL(), tracker);
  // Below the last row nothing happens.
  click_row(40);
  EXPECT_EQ(content->rows().size(), 6u);

  // Bookmarked meanwhile: shown at once.
  ASSERT_TRUE(model->AddURL(u"Later", server.GetURL("/later")));
  EXPECT_EQ(describe(),
            "News of the day|Later|v Work|  Issue tracker|  Team wiki|  Bookmarklet|> Recipes");
}

// With the rounded-corners look the panel has its shadow: under the panel
// among its siblings once the panel is in its window, following its
// bounds and visibility. The shadow, the panel and their parent may go in
// any order.
TEST_F(SidebarContainerViewTest, PanelShadowFollowsThePanelAndGoesInAnyOrder) {
  base::test::ScopedFeatureList rounded(zelko::features::kZelkoWebViewRoundedCorners);
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ASSERT_TRUE(panel->shadow());
  views::View* shadow = panel->shadow()->shadow_view();
  ASSERT_TRUE(shadow) << "placed once the panel joined its window";
  ASSERT_EQ(shadow->parent(), panel->parent());
  EXPECT_EQ(*panel->parent()->GetIndexOf(shadow) + 1, *panel->parent()->GetIndexOf(panel));
  EXPECT_FALSE(shadow->GetVisible());
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kReadingList);
  Settle(browser);
  ASSERT_TRUE(panel->GetVisible());
  const gfx::Insets margin = panel->shadow()->GetShadowMargin();
  const gfx::Rect expected(panel->x() - margin.left(), panel->y() - margin.top(),
                           panel->width() + margin.width(), panel->height() + margin.height());
  EXPECT_EQ(shadow->bounds(), expected);
  EXPECT_TRUE(shadow->GetVisible());
  Draw(browser, "sidebar_panel_rounded_with_shadow.png");
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Close();
  Settle(browser);
  EXPECT_FALSE(shadow->GetVisible());
  // A popup window's panel has none.
  ZelkoBrowser* popup = Open(profile(), {"https://a.test/"}, Browser::TYPE_POPUP);
  ZelkoBrowserView* popup_view = ViewOf(popup);
  if (popup_view && popup_view->sidebar_container_view()) {
    EXPECT_FALSE(popup_view->sidebar_container_view()->zelko_side_panel()->shadow());
  }

  // The orders of going, on a plain tree: the parent first (taking the
  // shadowed view and the shadow's view), the shadow first, the view first.
  for (int order = 0; order < 3; ++order) {
    SCOPED_TRACE(order);
    auto parent = std::make_unique<views::View>();
    views::View* view = parent->AddChildView(std::make_unique<views::View>());
    view->SetBounds(10, 10, 100, 50);
    auto owned_shadow = CreateContentsShadow(view);
    ASSERT_TRUE(owned_shadow->shadow_view());
    EXPECT_EQ(parent->children().size(), 2u);
    if (order == 0) {
      parent.reset();
      EXPECT_FALSE(owned_shadow->shadow_view());
      EXPECT_FALSE(owned_shadow->view());
      owned_shadow.reset();
    } else if (order == 1) {
      owned_shadow.reset();
      EXPECT_EQ(parent->children().size(), 1u);
    } else {
      std::unique_ptr<views::View> gone = parent->RemoveChildViewT(view);
      gone.reset();
      EXPECT_FALSE(owned_shadow->view());
      owned_shadow.reset();
      EXPECT_EQ(parent->children().size(), 0u) << "the shadow's view goes with the view";
    }
  }
}

}  // namespace
