// Downloads pages start, in a real window over loopback servers: a
// navigation answered with an attachment or a type the renderer cannot show
// is saved into the profile's download folder (the tab keeps its page), a
// link with a download attribute saves its target under the page's name
// for it (another site's is navigated to instead), and the toolbar's
// download button shows them. Names the server or page chooses never leave
// the folder.
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/test/run_until.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/view_clicks.h"
#include "components/download/ui/download_ui_model.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/ui/views/download/bubble/download_bubble_contents_view.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "browser/test/run_script_in_page.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/download/download_item_origin_model.h"
#include "browser/ui/views/download/zelko_download_item_view.h"
#include "browser/ui/views/download/zelko_download_shelf_view.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ui/views/toolbar/download_toolbar_button_view.h"
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"
#include "components/download/public/common/download_item.h"
#include "components/talvex_safe_browsing/content/browser/download_protection_service.h"
#include "components/talvex_safe_browsing/core/browser/download_file_type_table.h"
#include "services/network/network_url_loader_factory.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/web_contents.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

std::unique_ptr<net::test_server::HttpResponse> Respond(const std::string& type,
                                                        const std::string& body,
                                                        const std::string& disposition = "",
                                                        int code = 200) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_code(static_cast<net::HttpStatusCode>(code));
  response->set_content_type(type);
  response->set_content(body);
  if (!disposition.empty()) {
    response->AddCustomHeader("Content-Disposition", disposition);
  }
  return response;
}

class PageDownloadsTest : public ZelkoBrowserTestBase {
 protected:
  PageDownloadsTest() {
    other_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          return Respond("text/html", "<!doctype html><title>away</title>");
        }));
    EXPECT_TRUE(other_.Start());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const GURL* other, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          const std::string& url = request.relative_url;
          if (url == "/") {
            return Respond("text/html",
                           "<!doctype html><title>files</title>"
                           "<a id=named download='quarterly report.csv' href='/report'>r</a>"
                           "<a id=nameless download href='/data/archive.tar.gz'><b id=inner>a</b></a>"
                           "<a id=plain href='/report'>p</a>"
                           "<a id=away download='x.txt' href='" +
                               other->Resolve("/away.html").spec() + "'>o</a>");
          }
          if (url == "/archive.zip") {
            return Respond("application/zip", "PK zip bytes");
          }
          if (url == "/attach") {
            return Respond("text/plain", "a note", "attachment; filename=\"notes.txt\"");
          }
          if (url == "/escape") {
            return Respond("text/plain", "escaped?", "attachment; filename=\"../../escape.txt\"");
          }
          if (url == "/inline.txt") {
            return Respond("text/plain", "shown", "inline");
          }
          if (url == "/missing.zip") {
            return Respond("application/zip", "not here", "", 404);
          }
          if (url == "/report") {
            return Respond("text/csv", "a,b\n1,2\n");
          }
          if (url == "/setup.exe") {
            return Respond("application/octet-stream", "MZ setup", "attachment");
          }
          if (url == "/hung.bin") {
            return std::make_unique<net::test_server::HungResponse>();
          }
          if (url == "/data/archive.tar.gz") {
            return Respond("application/gzip", "gz bytes");
          }
          return Respond("text/plain", "?", "", 404);
        },
        &other_url_));
    EXPECT_TRUE(server_.Start());
    other_url_ = other_.GetURL("/");
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }
  ~PageDownloadsTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    other_.ShutdownAndWaitUntilComplete();
    content::RenderProcessHost::RegisterRendererFactory({});
  }

  content::DownloadManager* manager() { return profile()->GetDownloadManager(); }
  base::FilePath folder() { return manager()->download_directory(); }

  // The window at the server's page, loaded.
  Browser* OpenPage() {
    Browser* browser = Open(profile(), {});
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    const GURL page = server_.GetURL("/");
    tab->GetController().LoadURL(page);
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == page; }));
    return browser;
  }
  // Waits until `count` downloads exist and none runs.
  bool WaitForDownloads(size_t count) {
    return base::test::RunUntil([&] {
      const std::vector<download::DownloadItem*> items = manager()->GetAllDownloads();
      if (items.size() < count) {
        return false;
      }
      for (download::DownloadItem* item : items) {
        if (item->GetState() == download::DownloadItem::IN_PROGRESS) {
          return false;
        }
      }
      return true;
    });
  }
  std::string Read(const base::FilePath& path) {
    std::string body;
    return base::ReadFileToString(path, &body) ? body : "<missing>";
  }
  // A real click in the page: the user's act.
  static void ClickIn(content::WebContents* tab) {
    content::WebMouseEvent click;
    click.type = content::WebMouseEvent::Type::kMouseDown;
    click.button = content::WebMouseEvent::Button::kLeft;
    ASSERT_TRUE(tab->GetPrimaryMainFrame()->GetRenderWidgetHost()->ForwardMouseEvent(click));
  }
  // A press and release of the left button, as the window system delivers
  // them.
  static void Press(views::View* view) { ClickViewThroughItsWindow(view); }
  // The window with its open bubbles, into the test output.
  static void WriteWindowPng(Browser* browser, const std::string& name) {
    std::unique_ptr<gfx::Canvas> canvas =
        DrawWindowWithChildren(ZelkoBrowserView::From(browser->window())->GetWidget());
    ASSERT_TRUE(canvas);
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    ASSERT_TRUE(base::CreateDirectory(dir));
    EXPECT_TRUE(canvas->WriteToPng(dir.AppendASCII(name)));
  }
  // Every file under `dir`, as paths relative to it.
  static std::vector<std::string> FilesUnder(const base::FilePath& dir) {
    std::vector<std::string> files;
    base::FileEnumerator walk(dir, /*recursive=*/true, base::FileEnumerator::FILES);
    for (base::FilePath path = walk.Next(); !path.empty(); path = walk.Next()) {
      files.push_back(path.value().substr(dir.value().size() + 1));
    }
    return files;
  }

  ZelkoContentRendererClient renderer_client_;
  net::test_server::EmbeddedTestServer server_;
  net::test_server::EmbeddedTestServer other_;
  GURL other_url_;
};

// The location bar follows the tab's navigations, the browser's and the
// page's own; a download leaves it at the page.
TEST_F(PageDownloadsTest, TheLocationBarFollowsThePagesNavigations) {
  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const OmniboxViewViews* omnibox =
      ZelkoBrowserView::From(browser->window())->toolbar()->location_bar()->omnibox_view();
  EXPECT_EQ(base::UTF8ToUTF16(server_.GetURL("/").spec()), omnibox->GetText());
  RunScriptInPage(tab, "location.href = '/inline.txt'; 1");
  const GURL inline_url = server_.GetURL("/inline.txt");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == inline_url; }));
  EXPECT_EQ(base::UTF8ToUTF16(inline_url.spec()), omnibox->GetText());
  tab->GetController().GoBack();
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == server_.GetURL("/"); }));
  RunScriptInPage(tab, "location.href = '/archive.zip'; 1");
  ASSERT_TRUE(WaitForDownloads(1));
  EXPECT_EQ(base::UTF8ToUTF16(server_.GetURL("/").spec()), omnibox->GetText());
}

TEST_F(PageDownloadsTest, AttachmentsAndUnshownTypesAreSavedAndTheTabKeepsItsPage) {
  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const GURL page = server_.GetURL("/");
  auto* button = static_cast<DownloadToolbarButtonView*>(
      ZelkoBrowserView::From(browser->window())->toolbar()->download_button());
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->GetVisible());

  struct Case {
    const char* path;
    // Empty: the answer commits as the tab's page.
    const char* saved_as;
    const char* body;
  };
  const Case cases[] = {
      {"/archive.zip", "archive.zip", "PK zip bytes"},
      {"/attach", "notes.txt", "a note"},
      // The same name again: a name of its own.
      {"/archive.zip", "archive (1).zip", "PK zip bytes"},
      // The server's "../../" stays inside the folder.
      {"/escape", "_.._escape.txt", "escaped?"},
      {"/inline.txt", "", ""},
      {"/missing.zip", "", ""},
  };
  size_t downloads = 0;
  for (const Case& c : cases) {
    const GURL url = server_.GetURL(c.path);
    // The page sends the tab there, as a link or script would.
    RunScriptInPage(tab, "location.href = '" + std::string(c.path) + "'; 1");
    if (!*c.saved_as) {
      ASSERT_TRUE(base::test::RunUntil(
          [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }))
          << c.path;
      EXPECT_EQ(downloads, manager()->GetAllDownloads().size()) << c.path;
      // Back to the page for the next case.
      tab->GetController().LoadURL(page);
      ASSERT_TRUE(base::test::RunUntil(
          [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == page; }));
      continue;
    }
    ++downloads;
    ASSERT_TRUE(WaitForDownloads(downloads)) << c.path;
    download::DownloadItem* item = manager()->GetAllDownloads().back();
    EXPECT_EQ(download::DownloadItem::COMPLETE, item->GetState()) << c.path;
    EXPECT_EQ(folder().AppendASCII(c.saved_as), item->GetTargetFilePath()) << c.path;
    EXPECT_EQ(url, item->GetURL()) << c.path;
    EXPECT_EQ(c.body, Read(item->GetTargetFilePath())) << c.path;
    EXPECT_FALSE(base::PathExists(item->GetTargetFilePath().AddExtension(".part"))) << c.path;
    // Saved, not shown: the tab still shows the page.
    EXPECT_FALSE(tab->IsLoading()) << c.path;
    EXPECT_EQ(page, tab->GetLastCommittedURL()) << c.path;
    EXPECT_TRUE(button->GetVisible()) << c.path;
  }
  // Nothing was written outside the folder, nor anything else in it.
  EXPECT_FALSE(base::PathExists(folder().DirName().DirName().AppendASCII("escape.txt")));
  EXPECT_FALSE(base::PathExists(folder().DirName().AppendASCII("escape.txt")));
  std::vector<std::string> files = FilesUnder(folder());
  std::sort(files.begin(), files.end());
  EXPECT_EQ((std::vector<std::string>{"_.._escape.txt", "archive (1).zip", "archive.zip",
                                      "notes.txt"}),
            files);
}

// The window's shelf shows each download the page starts, newest first,
// as the product's item view, whose origin line is the loopback server's;
// the page keeps its room above the shelf.
TEST_F(PageDownloadsTest, TheShelfShowsEachDownloadWithWhereItCameFrom) {
  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser->window());
  DownloadShelfView* shelf = view->download_shelf();
  ASSERT_TRUE(shelf);
  ASSERT_TRUE(shelf->IsViewClass<ZelkoDownloadShelfView>());
  EXPECT_FALSE(shelf->GetVisible());
  const int page_bottom = view->contents_container()->bounds().bottom();
  size_t count = 0;
  for (const char* path : {"/archive.zip", "/attach"}) {
    SCOPED_TRACE(path);
    RunScriptInPage(tab, "location.href = '" + std::string(path) + "'; 1");
    ASSERT_TRUE(WaitForDownloads(++count));
    ASSERT_EQ(count, shelf->item_views().size());
  }
  view->InvalidateLayout();
  view->GetWidget()->LayoutRootViewIfNecessary();
  EXPECT_TRUE(shelf->GetVisible());
  EXPECT_EQ(DownloadShelfView::kHeight, shelf->height());
  EXPECT_EQ(view->contents_container()->bounds().bottom(), shelf->y());
  EXPECT_EQ(page_bottom - DownloadShelfView::kHeight, view->contents_container()->bounds().bottom());
  auto* newest = static_cast<ZelkoDownloadItemView*>(shelf->item_views().front());
  ASSERT_TRUE(newest->IsViewClass<ZelkoDownloadItemView>());
  ASSERT_TRUE(newest->model()->GetDownloadItem());
  EXPECT_EQ(server_.GetURL("/attach"), newest->model()->GetDownloadItem()->GetURL());
  bool secure = true;
  const std::u16string origin = DownloadItemOriginModel(newest->model()).OriginText(&secure);
  EXPECT_EQ(base::UTF8ToUTF16("http://127.0.0.1:" + server_.GetURL("/").port()), origin);
  // Loopback counts as potentially trustworthy, so no not-secure label.
  EXPECT_TRUE(secure);
  // The pointer moved over the newest, through the window: its transparent
  // button (the product's) takes the pointer and hands it to the item,
  // which shows its origin in place of its name; moving away hides it.
  views::Button* button = newest->transparent_button();
  ASSERT_TRUE(button && button->IsViewClass<ZelkoDownloadItemViewButton>());
  views::Widget* widget = view->GetWidget();
  auto move_to = [&](const gfx::Point& screen) {
    ui::MouseEvent move(ui::EventType::kMouseMoved,
                        views::View::ConvertPointFromScreen(widget->GetRootView(), screen), 0);
    widget->OnMouseEvent(&move);
  };
  move_to(newest->GetBoundsInScreen().CenterPoint());
  EXPECT_EQ(views::Button::ButtonState::kHovered, button->GetState());
  EXPECT_TRUE(newest->show_origin());
  WriteWindowPng(browser, "download_shelf_with_items.png");
  move_to(view->contents_container()->GetBoundsInScreen().CenterPoint());
  EXPECT_EQ(views::Button::ButtonState::kNormal, button->GetState());
  EXPECT_FALSE(newest->show_origin());
  // Every item on the shelf is the product's.
  for (DownloadItemView* item : shelf->item_views()) {
    EXPECT_TRUE(item->IsViewClass<ZelkoDownloadItemView>());
  }
}

TEST_F(PageDownloadsTest, LinksWithADownloadAttributeSaveTheirTarget) {
  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const GURL page = server_.GetURL("/");

  // The page's name for it, without the user's act: the first one may.
  RunScriptInPage(tab, "document.getElementById('named').click(); 1");
  ASSERT_TRUE(WaitForDownloads(1));
  download::DownloadItem* named = manager()->GetAllDownloads().back();
  EXPECT_EQ(download::DownloadItem::COMPLETE, named->GetState());
  EXPECT_EQ(folder().AppendASCII("quarterly report.csv"), named->GetTargetFilePath());
  EXPECT_EQ("a,b\n1,2\n", Read(named->GetTargetFilePath()));
  EXPECT_EQ(page, tab->GetLastCommittedURL());

  // A second one unasked is refused; a click inside the link after the
  // user's act saves it under the address's name.
  RunScriptInPage(tab, "document.getElementById('inner').click(); 1");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, manager()->GetAllDownloads().size());
  ClickIn(tab);
  RunScriptInPage(tab, "document.getElementById('inner').click(); 1");
  ASSERT_TRUE(WaitForDownloads(2));
  download::DownloadItem* nameless = manager()->GetAllDownloads().back();
  EXPECT_EQ(folder().AppendASCII("archive.tar.gz"), nameless->GetTargetFilePath());
  EXPECT_EQ("gz bytes", Read(nameless->GetTargetFilePath()));

  // A cancelled click saves nothing.
  ClickIn(tab);
  RunScriptInPage(tab,
                  "const a = document.getElementById('nameless');"
                  "a.addEventListener('click', e => e.preventDefault());"
                  "a.click(); 1");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2u, manager()->GetAllDownloads().size());
  // A link without the attribute is followed: the type it is answered with
  // is not shown, so it is saved as a navigation's download.
  ClickIn(tab);
  RunScriptInPage(tab, "document.getElementById('plain').click(); 1");
  ASSERT_TRUE(WaitForDownloads(3));
  EXPECT_EQ("a,b\n1,2\n", Read(manager()->GetAllDownloads().back()->GetTargetFilePath()));
  EXPECT_EQ(page, tab->GetLastCommittedURL());

  // Another site's file is navigated to: its server says what it is.
  ClickIn(tab);
  RunScriptInPage(tab, "document.getElementById('away').click(); 1");
  const GURL away = other_.GetURL("/away.html");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == away; }));
  EXPECT_EQ(3u, manager()->GetAllDownloads().size());
}

// The button opens the list of the profile's downloads, newest first, with
// what became of each; a running one is cancelled from its row; a second
// press closes the list.
TEST_F(PageDownloadsTest, TheDownloadButtonListsDownloadsAndCancelsARunningOne) {
  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  RunScriptInPage(tab, "location.href = '/archive.zip'; 1");
  ASSERT_TRUE(WaitForDownloads(1));
  download::DownloadItem* hung = manager()->DownloadUrl(
      server_.GetURL("/hung.bin"), folder().AppendASCII("hung.bin"),
      profile()->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
  ASSERT_TRUE(base::test::RunUntil([&] { return hung->GetTotalBytes() == -1; }));
  hung->SetProgress(1536, 3 * 1024 * 1024);

  auto* button = ZelkoBrowserView::From(browser->window())->toolbar()->download_button();
  ASSERT_TRUE(button->GetVisible());
  views::Widget* window = button->GetWidget();
  ASSERT_FALSE(DownloadBubbleContentsView::GetOpenBubble(window));
  Press(button);
  DownloadBubbleContentsView* bubble = DownloadBubbleContentsView::GetOpenBubble(window);
  ASSERT_TRUE(bubble);
  ASSERT_EQ(2u, bubble->rows().size());
  EXPECT_EQ(u"hung.bin", bubble->rows()[0]->name_label()->GetText());
  EXPECT_EQ(u"1.5 KB of 3.0 MB", bubble->rows()[0]->status_label()->GetText());
  ASSERT_TRUE(bubble->rows()[0]->cancel_button());
  EXPECT_EQ(u"archive.zip", bubble->rows()[1]->name_label()->GetText());
  EXPECT_EQ(u"Done, 12 B", bubble->rows()[1]->status_label()->GetText());
  EXPECT_FALSE(bubble->rows()[1]->cancel_button());
  WriteWindowPng(browser, "download_bubble.png");

  // Cancelled from its row: the transfer stops and the row says so.
  Press(bubble->rows()[0]->cancel_button());
  EXPECT_EQ(download::DownloadItem::CANCELLED, hung->GetState());
  ASSERT_TRUE(base::test::RunUntil([&] {
    return bubble->rows().size() == 2 &&
           bubble->rows()[0]->status_label()->GetText() == u"Cancelled";
  }));
  EXPECT_FALSE(bubble->rows()[0]->cancel_button());

  // A second press closes it.
  // The button stays while its list is open, though nothing runs or is new.
  EXPECT_TRUE(button->GetVisible());
  Press(button);
  EXPECT_TRUE(base::test::RunUntil([&] { return !DownloadBubbleContentsView::GetOpenBubble(window); }));
  EXPECT_FALSE(button->GetVisible());
}

// A profile that goes stops its downloads first (their loads run through
// proxies its services own): a running one ends cancelled without its
// partial file, a page's download whose name is being chosen never starts,
// and no new one starts.
TEST_F(PageDownloadsTest, AProfileThatGoesStopsItsDownloadsFirst) {
  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  download::DownloadItem* hung = manager()->DownloadUrl(
      server_.GetURL("/hung.bin"), folder().AppendASCII("hung.bin"),
      profile()->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
  ASSERT_TRUE(base::CreateDirectory(folder()));
  ASSERT_TRUE(base::WriteFile(folder().AppendASCII("hung.bin.part"), "partial"));
  // A page's download whose name is still being chosen.
  RunScriptInPage(tab, "location.href = '/archive.zip'; 1");
  ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  profile()->ShutdownDownloadManager();
  EXPECT_EQ(download::DownloadItem::CANCELLED, hung->GetState());
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !base::PathExists(folder().AppendASCII("hung.bin.part")); }));
  // The page's download never completes (whether or not its name was
  // chosen in time), and nothing new starts.
  const size_t count = manager()->GetAllDownloads().size();
  EXPECT_LE(count, 2u);
  for (download::DownloadItem* item : manager()->GetAllDownloads()) {
    EXPECT_NE(download::DownloadItem::COMPLETE, item->GetState()) << item->GetURL();
  }
  EXPECT_FALSE(base::PathExists(folder().AppendASCII("archive.zip")));
  RunScriptInPage(tab, "location.href = '/attach'; 1");
  ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(count, manager()->GetAllDownloads().size());
  EXPECT_FALSE(base::PathExists(folder().AppendASCII("notes.txt")));
}

TEST(DownloadUIModelTest, StatusTexts) {
  struct Case {
    int64_t bytes;
    const char16_t* text;
  };
  const Case sizes[] = {{-5, u"0 B"}, {0, u"0 B"}, {1023, u"1023 B"}, {1024, u"1.0 KB"},
                        {1587, u"1.5 KB"}, {10 * 1024 * 1024 + 300 * 1024, u"10.3 MB"},
                        {int64_t{5} << 40, u"5.0 TB"}, {int64_t{3} << 50, u"3072.0 TB"}};
  for (const Case& c : sizes) {
    EXPECT_EQ(c.text, download::FormatByteCount(c.bytes)) << c.bytes;
  }
  download::DownloadItem item({GURL("https://files.test/a.bin")}, base::FilePath("/tmp/a.bin"));
  download::DownloadUIModel model(&item);
  EXPECT_EQ(u"0 B so far", model.GetStatusText());
  item.SetProgress(512, 2048);
  EXPECT_EQ(u"512 B of 2.0 KB", model.GetStatusText());
  item.SetInsecureDownloadStatus(download::DownloadItem::InsecureDownloadStatus::WARN);
  EXPECT_EQ(u"Not secure: the file came over an insecure connection", model.GetStatusText());
  item.SetInsecureDownloadStatus(download::DownloadItem::InsecureDownloadStatus::SAFE);
  const download::DownloadUIModel read_only(static_cast<const download::DownloadItem*>(&item));
  EXPECT_FALSE(read_only.CanCancel());
  EXPECT_TRUE(model.CanCancel());
  model.Cancel();
  EXPECT_EQ(u"Cancelled", model.GetStatusText());
  EXPECT_FALSE(model.CanCancel());
  download::DownloadItem failed({GURL("https://files.test/b.bin")}, base::FilePath("/tmp/b.bin"));
  failed.SetState(download::DownloadItem::INTERRUPTED);
  EXPECT_EQ(u"Failed", download::DownloadUIModel(&failed).GetStatusText());
  // What the browser's check of the file says, while it runs and after.
  download::DownloadItem checked({GURL("https://files.test/c.exe")}, base::FilePath("/tmp/c.exe"));
  const download::DownloadUIModel checked_model(&checked);
  checked.SetDangerType(download::DownloadItem::DOWNLOAD_DANGER_TYPE_ASYNC_SCANNING);
  EXPECT_EQ(u"Checking the file", checked_model.GetStatusText());
  checked.SetDangerType(download::DownloadItem::DOWNLOAD_DANGER_TYPE_UNCOMMON_CONTENT);
  EXPECT_EQ(u"Uncommon file", checked_model.GetStatusText());
  checked.SetDangerType(download::DownloadItem::DOWNLOAD_DANGER_TYPE_DANGEROUS_HOST);
  checked.Cancel();
  EXPECT_EQ(u"Blocked: dangerous file", checked_model.GetStatusText());
}

// A program safe browsing's verdict refuses never reaches the folder: the
// shelf shows it blocked (the verdict from a loopback stand-in of the
// download endpoint).
TEST_F(PageDownloadsTest, AProgramTheSafeBrowsingVerdictRefusesShowsBlockedOnTheShelf) {
  net::test_server::EmbeddedTestServer endpoint;
  endpoint.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        talvex_safe_browsing::ClientDownloadRequest asked;
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        if (!asked.ParseFromString(request.content)) {
          response->set_code(net::HTTP_BAD_REQUEST);
          return response;
        }
        talvex_safe_browsing::ClientDownloadResponse verdict;
        verdict.set_verdict(talvex_safe_browsing::ClientDownloadResponse::DANGEROUS);
        response->set_content(verdict.SerializeAsString());
        return response;
      }));
  ASSERT_TRUE(endpoint.Start());
  auto file_types = talvex_safe_browsing::DownloadFileTypeTable::CreateForTesting();
  talvex_safe_browsing::DownloadFileTypeConfig config;
  config.set_version_id(1);
  talvex_safe_browsing::DownloadFileType* exe = config.add_file_types();
  exe->set_file_extension("exe");
  exe->set_ping_setting(talvex_safe_browsing::DownloadFileType::PING_FULL);
  exe->add_platform_settings();
  config.mutable_default_file_type()->add_platform_settings();
  ASSERT_EQ(talvex_safe_browsing::ConfigUpdateResult::kSuccess,
            file_types->InstallSerializedConfig(config.SerializeAsString()));
  talvex_safe_browsing::DownloadProtectionService::Params params;
  params.download_request_url = endpoint.GetURL("/safebrowsing/clientreport/download");
  params.url_loader_factory = network::NetworkURLLoaderFactory::Create();
  params.prefs = profile()->GetPrefs();
  params.file_types = file_types.get();
  talvex_safe_browsing::DownloadProtectionService check(std::move(params));
  manager()->SetDelegate(&check);

  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  RunScriptInPage(tab, "location.href = '/setup.exe'; 1");
  ASSERT_TRUE(WaitForDownloads(1));
  download::DownloadItem* item = manager()->GetAllDownloads().back();
  EXPECT_EQ(download::DownloadItem::CANCELLED, item->GetState());
  EXPECT_EQ(download::DownloadItem::DOWNLOAD_DANGER_TYPE_DANGEROUS_CONTENT, item->GetDangerType());
  // The partial file goes on the download's file sequence, after the
  // cancel: nothing of the refused file stays once that has run.
  EXPECT_TRUE(base::test::RunUntil([&] { return FilesUnder(folder()).empty(); }))
      << FilesUnder(folder()).size() << " files left";
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser->window());
  view->InvalidateLayout();
  view->GetWidget()->LayoutRootViewIfNecessary();
  ASSERT_EQ(1u, view->download_shelf()->item_views().size());
  EXPECT_EQ(u"Blocked: dangerous file",
            view->download_shelf()->item_views().front()->status_label()->GetText());
  WriteWindowPng(browser, "download_shelf_blocked_by_safe_browsing.png");
  manager()->SetDelegate(nullptr);
}

}  // namespace
