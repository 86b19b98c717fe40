// A real window over loopback pages: the tab's title follows the document's
// <title> and document.title (cleaned and bounded), in the strip, in a
// bookmark made of the page and for a background tab; and an address typed
// into the location bar that leads nowhere stays there.
#include <memory>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "base/test/run_until.h"
#include "browser/test/run_script_in_page.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"
#include "redoze/browser/ui/views/tabs/tab.h"
#include "redoze/browser/ui/views/tabs/tab_strip.h"
#include "redoze/browser/ui/views/tabs/tab_strip_region_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/events/event.h"

namespace {

class PageTitleAndTypedAddressTest : public ZelkoBrowserTestBase {
 protected:
  PageTitleAndTypedAddressTest() {
    server_.RegisterRequestHandler(
        base::BindRepeating([](const net::test_server::HttpRequest& request)
                                -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          if (request.relative_url == "/untitled") {
            response->set_content("<!doctype html><p>no title here</p>");
          } else {
            response->set_content("<!doctype html><title>  First\n  page </title><p>text</p>");
          }
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }
  ~PageTitleAndTypedAddressTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    content::RenderProcessHost::RegisterRendererFactory({});
  }

  static Tab* StripTab(Browser* browser, int index) {
    return ZelkoBrowserView::From(browser->window())
        ->tab_strip_region_view()
        ->tab_strip()
        ->tab_at(index);
  }
  static OmniboxViewViews* OmniboxOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window())->toolbar()->location_bar()->omnibox_view();
  }
  static bool Loaded(content::WebContents* tab, const GURL& url) {
    return base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; });
  }
  // Types `text` into the window's location bar and presses Enter.
  void TypeAndEnter(Browser* browser, const std::u16string& text) {
    OmniboxViewViews* omnibox = OmniboxOf(browser);
    omnibox->SetUserText(text);
    task_environment_.RunUntilIdle();
    ui::KeyEvent enter(ui::EventType::kKeyPressed, ui::VKEY_RETURN, 0);
    ASSERT_TRUE(omnibox->OnKeyPressed(enter));
  }

  net::test_server::EmbeddedTestServer server_;
  ZelkoContentRendererClient renderer_client_;
};

TEST_F(PageTitleAndTypedAddressTest, TheTabsTitleFollowsTheDocumentsTitle) {
  bookmarks::BookmarkModel* bookmarks = BookmarkModelFactory::GetForProfile(profile());
  base::RunLoop loaded;
  bookmarks->RunWhenLoaded(loaded.QuitClosure());
  loaded.Run();
  Browser* browser = Open(profile(), {});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const GURL page = server_.GetURL("/");
  tab->GetController().LoadURL(page);
  ASSERT_TRUE(Loaded(tab, page));
  ASSERT_TRUE(base::test::RunUntil([&] { return tab->GetTitle() == u"First page"; }));
  EXPECT_EQ(u"First page", StripTab(browser, 0)->data().title);
  EXPECT_EQ(u"First page", tab->GetController().GetLastCommittedEntry()->GetTitle());
  // A bookmark of the page takes its name.
  browser->command_controller()->ExecuteCommand(IDC_BOOKMARK_THIS_TAB);
  EXPECT_EQ(u"First page", bookmarks->GetTitle(page).value_or(u"(none)"));

  // The page's script renames it; what it writes is cleaned first.
  RunScriptInPage(tab, "document.title = 'Renamed\\u0007 by \\u202Escript\\n'");
  ASSERT_TRUE(base::test::RunUntil([&] { return tab->GetTitle() == u"Renamed by script"; }));
  EXPECT_EQ(u"Renamed by script", StripTab(browser, 0)->data().title);

  // A background tab's new title shows in its strip tab too.
  browser->AddTabAt(GURL(), -1, /*foreground=*/true);
  RunScriptInPage(tab, "document.title = 'In the background'");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return StripTab(browser, 0)->data().title == u"In the background"; }));
  browser->tab_strip_model()->ActivateTabAt(0);

  // What a renderer claims is checked: too long or not UTF-8 is dropped,
  // control characters go, a long title is cut.
  content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  const struct {
    std::string claimed;
    std::u16string shown;
  } kClaims[] = {
      {std::string(content::RenderFrameHost::kMaxTitleMessageBytes + 1, 'x'), u"In the background"},
      {"bad \xFF utf-8", u"In the background"},
      {"\x1B[31mred\x7F", u"[31mred"},
      {std::string(3000, 'y'), std::u16string(content::WebContents::kMaxTitleLength, u'y')},
      {"", base::UTF8ToUTF16(page.spec())},
  };
  for (const auto& claim : kClaims) {
    SCOPED_TRACE(claim.claimed.substr(0, 20));
    frame->UpdateTitle(claim.claimed);
    EXPECT_EQ(claim.shown, tab->GetTitle());
  }

  // A page without a title is named by its address (its host in the strip).
  const GURL untitled = server_.GetURL("/untitled");
  tab->GetController().LoadURL(untitled);
  ASSERT_TRUE(Loaded(tab, untitled));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(base::UTF8ToUTF16(untitled.spec()), tab->GetTitle());
  EXPECT_EQ(base::UTF8ToUTF16(untitled.host()), StripTab(browser, 0)->data().title);
  // Back again, the page says its title once more.
  tab->GetController().GoBack();
  ASSERT_TRUE(Loaded(tab, page));
  ASSERT_TRUE(base::test::RunUntil([&] { return tab->GetTitle() == u"First page"; }));
}

TEST(PageTitleFromPageTest, ControlAndDirectionCharactersGoAndTheLengthIsBounded) {
  const size_t max = content::WebContents::kMaxTitleLength;
  std::u16string pair_at_cut(max - 1, u'a');
  pair_at_cut += u"\U0001F600";
  const struct {
    std::u16string page;
    std::u16string shown;
  } kCases[] = {
      {u"Plain title", u"Plain title"},
      {u"  spaced \t\r\n  out  ", u"spaced out"},
      {u"tab\x0009" u"bell\x0007" u"del\x007F" u"c1\x0085" u"end", u"tab bell del c1 end"},
      {u"\x202E" u"gnp.exe\x202C and \x2066" u"isolate\x2069", u"gnp.exe and isolate"},
      {u"\xFEFF" u"bom\x2028" u"line\x2029" u"para\x3000" u"wide", u"bom line para wide"},
      {u"\x0001\x0002\x0003", u""},
      {std::u16string(max + 5, u'z'), std::u16string(max, u'z')},
      // A surrogate pair across the bound goes whole.
      {pair_at_cut, std::u16string(max - 1, u'a')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.page.substr(0, 20)));
    EXPECT_EQ(c.shown, content::WebContents::TitleFromPage(c.page));
  }
}

TEST_F(PageTitleAndTypedAddressTest, AnAddressThatLeadsNowhereStaysInTheLocationBar) {
  Browser* browser = Open(profile(), {});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  OmniboxViewViews* omnibox = OmniboxOf(browser);
  // A new tab: nothing committed, the typed address fails to resolve.
  TypeAndEnter(browser, u"http://nowhere.invalid/path");
  ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(tab->GetLastCommittedURL().is_empty());
  EXPECT_NE(std::u16string::npos, omnibox->GetText().find(u"nowhere.invalid/path"))
      << base::UTF16ToUTF8(omnibox->GetText());

  // A page that loads replaces it.
  const GURL page = server_.GetURL("/");
  TypeAndEnter(browser, base::UTF8ToUTF16(page.spec()));
  ASSERT_TRUE(Loaded(tab, page));
  EXPECT_EQ(base::UTF8ToUTF16(page.spec()), omnibox->GetText());

  // Over a loaded page the failed address shows too, the page stays.
  TypeAndEnter(browser, u"http://nowhere.invalid/again");
  ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(page, tab->GetLastCommittedURL());
  EXPECT_NE(std::u16string::npos, omnibox->GetText().find(u"nowhere.invalid/again"))
      << base::UTF16ToUTF8(omnibox->GetText());

  // The page's own navigation that fails is not the user's address: the
  // bar shows the page again.
  tab->GetController().LoadURL(page);
  ASSERT_TRUE(Loaded(tab, page));
  RunScriptInPage(tab, "location.assign('http://nowhere.invalid/by-page')");
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(base::UTF8ToUTF16(page.spec()), omnibox->GetText());
}

}  // namespace
