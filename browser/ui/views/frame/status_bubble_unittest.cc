// The status bubble of a real window over a loopback page: the pointer
// resting on a link shows its address (the product's scheme for the
// platform's pages), leaving it or the page hides it, another tab does not
// show this one's link, and what a page's renderer claims is checked.
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/run_until.h"
#include "browser/test/run_script_in_page.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/contents_web_view.h"
#include "redoze/browser/ui/views/status_bubble_views.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/views/widget/widget.h"

namespace {

constexpr char kLinksPage[] =
    "<!doctype html><title>links</title>"
    "<a id=next href='/next.html'>next</a>"
    "<a id=wrapped href=' next.html?wrapped '><b id=inner>in</b></a>"
    "<a id=settings href='redoze://settings/'>settings</a>"
    "<a id=lookalike href='redozex://settings/'>lookalike</a>"
    "<map><area id=area href='/area.html'></map>"
    "<a id=nohref><span id=nohref_inner>none</span></a>"
    "<p id=plain>text</p>";

class StatusBubbleTest : public ZelkoBrowserTestBase {
 protected:
  StatusBubbleTest() {
    server_.RegisterRequestHandler(
        base::BindRepeating([](const net::test_server::HttpRequest& request)
                                -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content(request.relative_url == "/" ? std::string(kLinksPage)
                                                            : "<!doctype html><title>other</title>");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }
  ~StatusBubbleTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    content::RenderProcessHost::RegisterRendererFactory({});
  }

  static StatusBubbleViews* BubbleOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window())->status_bubble();
  }
  // Rests the pointer on `selector` and waits for the bubble to say `text`.
  static bool HoverShows(Browser* browser, const std::string& selector, const std::u16string& text) {
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    tab->GetPrimaryMainFrame()->MoveMouseOver(selector);
    return base::test::RunUntil([&] { return BubbleOf(browser)->GetText() == text; });
  }

  net::test_server::EmbeddedTestServer server_;
  ZelkoContentRendererClient renderer_client_;
};

TEST_F(StatusBubbleTest, ALinkUnderThePointerShowsItsAddressUntilThePointerLeaves) {
  Browser* browser = Open(profile(), {});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  tab->GetController().LoadURL(server_.GetURL("/"));
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == server_.GetURL("/"); }));
  StatusBubbleViews* bubble = BubbleOf(browser);
  ASSERT_TRUE(bubble);
  EXPECT_FALSE(bubble->GetVisible());

  // (element under the pointer, what the bubble says; "" hidden). Each
  // step starts from the one before, so leaving a link is tested too.
  const struct {
    const char* selector;
    std::string shown;
  } kSteps[] = {
      {"#next", server_.GetURL("/next.html").spec()},
      {"#plain", ""},
      {"#inner", server_.GetURL("/next.html?wrapped").spec()},
      {"#settings", "talvex://settings/"},
      {"#lookalike", "redozex://settings/"},
      {"#area", server_.GetURL("/area.html").spec()},
      {"#nohref_inner", ""},
      {"#wrapped", server_.GetURL("/next.html?wrapped").spec()},
      {"#no-such-element", ""},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.selector);
    ASSERT_TRUE(HoverShows(browser, step.selector, base::UTF8ToUTF16(step.shown)));
    EXPECT_EQ(!step.shown.empty(), bubble->GetVisible());
    if (std::string(step.selector) == "#settings") {
      // In the page's lower left corner.
      views::Widget* widget = bubble->GetWidget();
      widget->LayoutRootViewIfNecessary();
      const gfx::Rect page = ZelkoBrowserView::From(browser->window())->contents_container()->bounds();
      EXPECT_EQ(page.x(), bubble->x());
      EXPECT_EQ(page.bottom(), bubble->bounds().bottom());
      EXPECT_LE(bubble->width(), page.width() / 3);
      ASSERT_TRUE(widget->Paint()->WriteToPng(
          base::FilePath(TALVEX_TEST_OUTPUT_DIR).AppendASCII("status_bubble.png")));
    }
  }

  // The window's pointer moves reach the page; moving on to the toolbar
  // leaves the page's view, and the bubble hides.
  ASSERT_TRUE(HoverShows(browser, "#next", base::UTF8ToUTF16(server_.GetURL("/next.html").spec())));
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser->window());
  views::Widget* window = view->GetWidget();
  window->LayoutRootViewIfNecessary();
  const gfx::Point in_page = view->contents_web_view()->GetBoundsInRootView().CenterPoint();
  const int moves = tab->GetPrimaryMainFrame()->GetRenderWidgetHost()->mouse_events_to_page();
  for (int dx : {0, 4}) {
    ui::MouseEvent move(ui::EventType::kMouseMoved, gfx::Point(in_page.x + dx, in_page.y), 0);
    window->OnMouseEvent(&move);
  }
  EXPECT_EQ(moves + 1, tab->GetPrimaryMainFrame()->GetRenderWidgetHost()->mouse_events_to_page());
  EXPECT_TRUE(bubble->GetVisible());
  ui::MouseEvent to_toolbar(ui::EventType::kMouseMoved,
                            view->toolbar()->GetBoundsInRootView().CenterPoint(), 0);
  window->OnMouseEvent(&to_toolbar);
  ASSERT_TRUE(base::test::RunUntil([&] { return !bubble->GetVisible(); }));

  // Another tab's link: the active tab's bubble stays as it is, and a tab
  // switch hides a shown one.
  ASSERT_TRUE(HoverShows(browser, "#next", base::UTF8ToUTF16(server_.GetURL("/next.html").spec())));
  browser->AddTabAt(GURL(), -1, /*foreground=*/true);
  EXPECT_FALSE(bubble->GetVisible());
  tab->GetPrimaryMainFrame()->MoveMouseOver("#settings");
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(bubble->GetVisible());
}

TEST_F(StatusBubbleTest, ThePageHearsThePointerEnterAndLeaveItsElements) {
  Browser* browser = Open(profile(), {});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  tab->GetController().LoadURL(server_.GetURL("/"));
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == server_.GetURL("/"); }));
  // One listener on the document: the events bubble to it, trusted.
  RunScriptInPage(tab,
                  "window.seen = [];"
                  "for (const type of ['mouseover', 'mouseout'])"
                  "  document.addEventListener(type, e => seen.push("
                  "      e.type + ':' + e.target.id + (e.isTrusted ? '' : ':untrusted')));");
  for (const char* selector : {"#inner", "#inner", "#plain", ""}) {
    tab->GetPrimaryMainFrame()->MoveMouseOver(selector);
  }
  // The script runs over a pipe of its own: ask until the last move's
  // event is in (a repeated one would come before it).
  base::Value seen;
  for (int attempt = 0; attempt < 200; ++attempt) {
    seen = RunScriptInPage(tab, "seen.join(',')");
    if (seen.is_string() && seen.GetString().ends_with("mouseout:plain")) {
      break;
    }
  }
  ASSERT_TRUE(seen.is_string());
  // Resting on the same element again is no new event.
  EXPECT_EQ("mouseover:inner,mouseout:inner,mouseover:plain,mouseout:plain", seen.GetString());
}

TEST_F(StatusBubbleTest, WhatARendererClaimsIsCheckedBeforeItShows) {
  Browser* browser = Open(profile(), {});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  // No document committed yet: nothing to hover.
  frame->UpdateTargetURL("https://early.test/");
  EXPECT_FALSE(BubbleOf(browser)->GetVisible());
  tab->GetController().LoadURL(server_.GetURL("/"));
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == server_.GetURL("/"); }));
  const std::string too_long =
      "https://long.test/" + std::string(content::RenderFrameHost::kMaxTargetURLLength, 'a');
  const struct {
    std::string claimed;
    bool shown;
  } kCases[] = {
      {"https://fine.test/path", true},
      {"not a url", false},
      {too_long, false},
      {"", false},
      {"javascript:void(0)", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.claimed.substr(0, 40));
    frame->UpdateTargetURL(c.claimed);
    EXPECT_EQ(c.shown, BubbleOf(browser)->GetVisible());
    if (c.shown) {
      EXPECT_EQ(base::UTF8ToUTF16(c.claimed), BubbleOf(browser)->GetText());
    }
  }
}

}  // namespace
