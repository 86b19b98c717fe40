// The reading-list panel end to end: a product window's side panel shows
// "redoze://read-later.top-redoze/" in its web view, the page run by a real
// renderer with the product's client; the page lists the profile's reading
// list and its buttons (open, mark, remove, add the current tab) act on it
// through the page handler, which takes nothing but the list's own entries.
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "browser/test/run_script_in_page.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/side_panel/zelko_read_later_side_panel_view.h"
#include "browser/ui/views/side_panel/zelko_side_panel.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "browser/ui/views/sidebar/sidebar_container_view.h"
#include "components/prefs/pref_service.h"
#include "components/reading_list/core/reading_list_model.h"
#include "components/sidebar/browser/pref_names.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui_controller_factory.h"
#include "content/public/test/load_stop_waiter.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/reading_list/reading_list_model_factory.h"
#include "redoze/browser/ui/views/side_panel/read_later_side_panel_web_view.h"
#include "redoze/browser/ui/views/side_panel/side_panel_content_proxy.h"
#include "redoze/browser/ui/webui/redoze_web_ui_controller_factory.h"
#include "renderer/frame/render_thread.h"
#include "ui/gfx/animation/animation.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

base::FilePath ReadLaterPanelOutputPath(const std::string& name) {
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  EXPECT_TRUE(base::CreateDirectory(dir)) << dir.value();
  return dir.AppendASCII(name);
}

class ReadLaterPanelPageTest : public ZelkoBrowserTestBase {
 protected:
  ReadLaterPanelPageTest() {
    content::WebUIControllerFactory::RegisterFactory(RedozeWebUIControllerFactory::GetInstance());
    // A profile made once the list's factory exists, as at start-up.
    ReadingListModelFactory::GetInstance();
    reader_ = TestingProfile::Builder().Build();
    reader_->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    reader_->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 0);
    server_.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest& r) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("text/html");
      response->set_content("<title>Page " + r.relative_url + "</title><p>text</p>");
      return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
    }));
    EXPECT_TRUE(server_.Start());
    reader_->GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
  }
  ~ReadLaterPanelPageTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    reader_.reset();
    content::WebUIControllerFactory::RegisterFactory(nullptr);
    task_environment_.RunUntilIdle();
  }

  ReadingListModel* list() { return ReadingListModelFactory::GetForProfile(reader_.get()); }
  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }

  // A window of the reader's whose one tab shows the site's "/start".
  ZelkoBrowser* OpenAtStart() {
    ZelkoBrowser* browser = Open(reader_.get(), {});
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(server_.GetURL("site.test", "/start"));
    waiter.Wait();
    return browser;
  }

  // Opens the panel and waits until its page is ready.
  ZelkoReadLaterSidePanelView* ShowPanel(Browser* browser) {
    ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kReadingList);
    auto* content = static_cast<ZelkoReadLaterSidePanelView*>(
        ViewOf(browser)->sidebar_container_view()->zelko_side_panel()->content_view());
    EXPECT_TRUE(base::test::RunUntil([&] {
      ViewOf(browser)->GetWidget()->LayoutRootViewIfNecessary();
      return content->content_available();
    }));
    EXPECT_TRUE(base::test::RunUntil([&] { return Page(content, "document.body.getAttribute('data-state')") == "ready"; }));
    return content;
  }

  // What `script` gives in the panel's page, as text.
  static std::string Page(ZelkoReadLaterSidePanelView* content, const std::string& script) {
    base::Value value = RunScriptInPage(content->web_view()->page(), script);
    if (value.is_bool()) {
      return value.GetBool() ? "true" : "false";
    }
    return value.is_string() ? value.GetString() : value.DebugString();
  }
  // The page's rows: "title|button" per row of a list, ";" between rows.
  static std::string Rows(ZelkoReadLaterSidePanelView* content, const char* list) {
    return Page(content, std::string("Array.from(document.querySelectorAll('#") + list +
                             " li')).map(li => li.querySelector('a').textContent + '|' + "
                             "li.querySelector('.mark').textContent).join(';')");
  }
  // Runs `script` in the page (a click) and waits for the list to settle
  // as `done` says.
  void Act(ZelkoReadLaterSidePanelView* content, const std::string& script,
           base::RepeatingCallback<bool()> done) {
    RunScriptInPage(content->web_view()->page(), script);
    EXPECT_TRUE(base::test::RunUntil([&] { return done.Run(); })) << script;
    base::RunLoop().RunUntilIdle();
  }

  // Widths change without animation.
  gfx::Animation::ScopedReducedMotion reduced_motion_{true};
  content::ScopedInProcessRenderers renderers_{&renderer_client_};
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> reader_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(ReadLaterPanelPageTest, ThePanelsPageListsOpensMarksAndRemovesTheProfilesEntries) {
  const GURL story = server_.GetURL("site.test", "/story");
  const GURL soup = server_.GetURL("site.test", "/soup");
  ASSERT_TRUE(list());
  list()->AddOrReplaceEntry(story, "A long story worth reading");
  list()->AddOrReplaceEntry(soup, "Winter soup");
  list()->SetReadStatusIfExists(story, true);
  ZelkoBrowser* browser = OpenAtStart();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoReadLaterSidePanelView* content = ShowPanel(browser);
  ZelkoSidePanel* panel = ViewOf(browser)->sidebar_container_view()->zelko_side_panel();
  // The page showed: the content is ready and the panel with it.
  EXPECT_EQ(content->web_view()->page()->GetLastCommittedURL(),
            GURL("redoze://read-later.top-redoze/"));
  EXPECT_TRUE(content->web_view()->GetVisible());
  EXPECT_EQ(content->web_view()->page()->GetVisibility(), content::Visibility::kVisible);
  EXPECT_EQ(*content->GetProperty(kSidePanelContentStateKey), 0);
  EXPECT_TRUE(panel->GetVisible());
  EXPECT_EQ(content->web_view()->y(), content->header()->height() + 1);
  EXPECT_EQ(content->web_view()->bounds().bottom(), content->height());
  EXPECT_EQ(Rows(content, "unread"), "Winter soup|Mark as read");
  EXPECT_EQ(Rows(content, "read"), "A long story worth reading|Mark as unread");
  // The active tab's page is not in the list: the page offers to add it.
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return Page(content, "document.getElementById('current-page').hidden") == "false"; }));
  EXPECT_EQ(Page(content, "document.getElementById('current-page').textContent"),
            "Add current tab");
  ViewOf(browser)->GetWidget()->LayoutRootViewIfNecessary();
  EXPECT_EQ(panel->width(), 320);
  std::unique_ptr<gfx::Canvas> canvas = DrawWindowWithChildren(ViewOf(browser)->GetWidget());
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(canvas->WriteToPng(ReadLaterPanelOutputPath("sidebar_reading_list_page_panel.png")));

  // Mark as read, as a user clicks the row's button.
  Act(content, "document.querySelector('#unread li .mark').click()",
      base::BindRepeating([](ReadingListModel* list, GURL url) {
        return list->GetEntryByURL(url)->read;
      }, list(), soup));
  EXPECT_TRUE(base::test::RunUntil([&] { return Rows(content, "unread").empty(); }));
  EXPECT_EQ(Page(content, "document.getElementById('unread-section').hidden"), "true");
  // Remove.
  Act(content,
      "document.querySelector('#read li[data-url=\"" + story.spec() + "\"] .remove').click()",
      base::BindRepeating([](ReadingListModel* list, GURL url) {
        return list->GetEntryByURL(url) == nullptr;
      }, list(), story));
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return Rows(content, "read") == "Winter soup|Mark as unread"; }));
  // Add the current tab.
  Act(content, "document.getElementById('current-page').click()",
      base::BindRepeating([](ReadingListModel* list) { return list->entries().size() == 2; },
                          list()));
  EXPECT_EQ(list()->entries().front().url, server_.GetURL("site.test", "/start"));
  // Open: the title opens the entry in the window's active tab, read.
  list()->SetReadStatusIfExists(soup, false);
  EXPECT_TRUE(base::test::RunUntil([&] { return !Rows(content, "unread").empty(); }));
  {
    content::LoadStopWaiter waiter(tab);
    RunScriptInPage(content->web_view()->page(),
                    "document.querySelector('li[data-url=\"" + soup.spec() + "\"] a').click()");
    waiter.Wait();
  }
  EXPECT_EQ(tab->GetLastCommittedURL(), soup);
  EXPECT_TRUE(list()->GetEntryByURL(soup)->read);
  EXPECT_EQ(browser->tab_strip_model()->count(), 1);

  // The close button closes the window's panel.
  content->close_button()->OnMousePressed(
      ui::MouseEvent(ui::EventType::kMousePressed, gfx::Point(4, 4), ui::EF_LEFT_MOUSE_BUTTON));
  content->close_button()->OnMouseReleased(
      ui::MouseEvent(ui::EventType::kMouseReleased, gfx::Point(4, 4), ui::EF_LEFT_MOUSE_BUTTON));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(ZelkoSidePanelCoordinator::FromBrowser(browser)->IsSidePanelShowing());
}

// What a page sends is outside input: the handler opens, marks and removes
// only the list's own entries, whatever address it is handed.
TEST_F(ReadLaterPanelPageTest, TheHandlerOpensNothingButTheListsOwnPages) {
  const GURL kept = server_.GetURL("site.test", "/kept");
  list()->AddOrReplaceEntry(kept, "Kept");
  ZelkoBrowser* browser = OpenAtStart();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoReadLaterSidePanelView* content = ShowPanel(browser);
  // A handler of the page's own, over the bridge, as any script of the
  // page could make one.
  const std::string make_handler =
      "const M = 'reading_list.mojom.';"
      "const pipe = mojoBridge.newPipe(M + 'PageHandler');"
      "mojoBridge.getInterface(M + 'PageHandlerFactory').createPageHandler("
      "  mojoBridge.newReceiver(M + 'Page', {itemsChanged() {},"
      "                                      currentPageActionButtonStateChanged() {}}),"
      "  pipe.receiver);"
      "window.h = pipe.remote; 'made'";
  ASSERT_EQ(Page(content, make_handler), "made");
  const char* refused[] = {
      "javascript:alert(1)",
      "data:text/html,<p>hi",
      "file:///etc/passwd",
      "https://not-in-the-list.test/",
      "redoze://settings/",
      "not a url",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    RunScriptInPage(content->web_view()->page(),
                    std::string("h.openURL(") + base::Value(url).DebugString() + ", true);" +
                        "h.updateReadStatus(" + base::Value(url).DebugString() + ", true);" +
                        "h.removeEntry(" + base::Value(url).DebugString() + "); 1");
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(tab->GetLastCommittedURL(), server_.GetURL("site.test", "/start"));
    EXPECT_FALSE(tab->GetController().GetPendingEntry());
    ASSERT_EQ(list()->entries().size(), 1u);
    EXPECT_FALSE(list()->entries().front().read);
  }
  // The list's own entry does open.
  {
    content::LoadStopWaiter waiter(tab);
    RunScriptInPage(content->web_view()->page(),
                    "h.openURL(" + base::Value(kept.spec()).DebugString() + ", false); 1");
    waiter.Wait();
  }
  EXPECT_EQ(tab->GetLastCommittedURL(), kept);
  EXPECT_FALSE(list()->GetEntryByURL(kept)->read);
  // A web page gets no bridge to ask with.
  base::Value bridge = RunScriptInPage(tab, "typeof mojoBridge");
  EXPECT_EQ(bridge.is_string() ? bridge.GetString() : "", "undefined");
}

}  // namespace
