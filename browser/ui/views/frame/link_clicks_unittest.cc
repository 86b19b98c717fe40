// Links a page's script clicks, in a real window over a loopback server: a
// click nobody cancels follows the link in the tab (the server sees the
// request), a cancelled one follows nothing, a link to a fragment of the
// document stays in it (hashchange, no load), a javascript: link runs in
// the page, a link to _blank opens a new tab, and a sub-frame's link to
// _top or _parent navigates that frame. A click the page dispatches itself
// follows a link as click() does.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/synchronization/lock.h"
#include "base/test/run_until.h"
#include "browser/test/run_script_in_page.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

constexpr char kPage[] =
    "<!doctype html><title>links</title>"
    "<a id=plain href='/next.html'>next</a>"
    "<a id=wrapped href='next.html?wrapped'><b id=inner>in</b></a>"
    "<a id=cancelled href='/cancelled.html'>no</a>"
    "<a id=button href='/button.html'><button id=control type=button>b</button></a>"
    "<a id=fragment href='#part'>part</a>"
    "<a id=script href='javascript:document.title=\"ran\"'>js</a>"
    "<a id=blank href='/blank.html' target=_blank>new</a>"
    "<a id=nohref>none</a>"
    "<div id=part>part</div>";

class LinkClicksTest : public ZelkoBrowserTestBase {
 protected:
  LinkClicksTest() {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](LinkClicksTest* test, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          {
            base::AutoLock hold(test->lock_);
            test->requested_.insert(request.relative_url);
            ++test->request_count_;
          }
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content(test->PageAt(request.relative_url));
          return response;
        },
        base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
  }
  ~LinkClicksTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    content::RenderProcessHost::RegisterRendererFactory({});
  }

  // "/framing/<host>/<target>" frames "/framed/<target>" of <host>, whose
  // link to /landed.html with that target its script clicks, then loads
  // "/clicked" to say it did.
  std::string PageAt(const std::string& path) {
    if (path == "/") {
      return kPage;
    }
    constexpr std::string_view kFraming = "/framing/";
    if (path.starts_with(kFraming)) {
      const std::string rest = path.substr(kFraming.size());
      const size_t slash = rest.find('/');
      const std::string framed =
          server_.GetURL(rest.substr(0, slash), "/framed/" + rest.substr(slash + 1)).spec();
      return "<!doctype html><title>framing</title><iframe src='" + framed + "'></iframe>";
    }
    constexpr std::string_view kFramed = "/framed/";
    if (path.starts_with(kFramed)) {
      return "<!doctype html><a id=up href='/landed.html' target='" +
             path.substr(kFramed.size()) +
             "'>up</a><script>document.getElementById('up').click();"
             "new Image().src = '/clicked';</script>";
    }
    return "<!doctype html><title>" + path + "</title>";
  }

  bool Requested(const std::string& path) {
    base::AutoLock hold(lock_);
    return requested_.count(path) > 0;
  }
  int RequestCount() {
    base::AutoLock hold(lock_);
    return request_count_;
  }

  // Tabs of every window.
  static int TabCount() {
    int total = 0;
    for (Browser* each : BrowserList::GetInstance()->browsers()) {
      total += each->tab_strip_model()->count();
    }
    return total;
  }
  // A window whose tab shows the server's page, loaded.
  Browser* OpenPage() {
    Browser* browser = Open(profile(), {});
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    tab->GetController().LoadURL(server_.GetURL("/"));
    EXPECT_TRUE(WaitForCommit(tab, server_.GetURL("/")));
    return browser;
  }
  static bool WaitForCommit(content::WebContents* tab, const GURL& url) {
    return base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; });
  }
  // The user's press in the page, which lets it open a window.
  static void ClickIn(content::WebContents* tab) {
    content::WebMouseEvent click;
    click.type = content::WebMouseEvent::Type::kMouseDown;
    click.button = content::WebMouseEvent::Button::kLeft;
    ASSERT_TRUE(tab->GetPrimaryMainFrame()->GetRenderWidgetHost()->ForwardMouseEvent(click));
  }

  net::test_server::EmbeddedTestServer server_;
  ZelkoContentRendererClient renderer_client_;
  base::Lock lock_;
  std::set<std::string> requested_;
  int request_count_ = 0;
};

TEST_F(LinkClicksTest, AClickFollowsTheLinkInItsTabUnlessCancelled) {
  // How the page clicks: click(), or a click event it dispatches itself,
  // which follows links as click() does when it is a MouseEvent that
  // reaches the link (bubbling up to it, or at it).
  constexpr char kClick[] = ".click()";
  constexpr char kDispatch[] =
      ".dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true}))";
  constexpr char kDispatchFlat[] = ".dispatchEvent(new MouseEvent('click'))";
  constexpr char kDispatchPlainEvent[] = ".dispatchEvent(new Event('click', {bubbles: true}))";
  // (element clicked, how, path the tab goes to, or "" for none).
  const struct {
    const char* id;
    const char* how;
    const char* path;
  } kCases[] = {
      {"cancelled", kClick, ""},  // cancelled by its listener below
      {"control", kClick, ""},    // the button inside takes the click
      {"nohref", kClick, ""},
      {"plain", kClick, "/next.html"},
      {"inner", kClick, "/next.html?wrapped"},
      {"plain", kDispatch, "/next.html"},
      {"inner", kDispatch, "/next.html?wrapped"},
      {"plain", kDispatchFlat, "/next.html"},
      {"inner", kDispatchFlat, ""},  // does not bubble up to the link
      {"plain", kDispatchPlainEvent, ""},
      {"cancelled", kDispatch, ""},
      {"control", kDispatch, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.id) + c.how);
    Browser* browser = OpenPage();
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    const int before = RequestCount();
    RunScriptInPage(tab,
                    "document.getElementById('cancelled')"
                    "    .addEventListener('click', e => e.preventDefault());"
                    "document.getElementById('" + std::string(c.id) + "')" + c.how + "; 1");
    if (*c.path) {
      EXPECT_TRUE(WaitForCommit(tab, server_.GetURL(c.path)));
      EXPECT_TRUE(Requested(c.path));
    } else {
      task_environment_.RunUntilIdle();
      EXPECT_EQ(before, RequestCount());
      EXPECT_EQ(server_.GetURL("/"), tab->GetLastCommittedURL());
    }
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
  }
  EXPECT_FALSE(Requested("/cancelled.html"));
  EXPECT_FALSE(Requested("/button.html"));
}

TEST_F(LinkClicksTest, AFragmentLinkStaysInTheDocument) {
  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const int before = RequestCount();
  const base::Value fired = RunScriptInPage(
      tab,
      "new Promise(resolve => {"
      "  const seen = [location.hash];"
      "  addEventListener('hashchange', e => {"
      "    seen.push(location.hash, e.oldURL === location.href.split('#')[0],"
      "              e.newURL === location.href);"
      "    resolve(seen.join(' '));"
      "  });"
      "  document.getElementById('fragment').click();"
      "  seen.push(location.hash);"
      "})");
  ASSERT_TRUE(fired.is_string());
  EXPECT_EQ(" #part #part true true", fired.GetString());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(before, RequestCount());
  // The tab shows the fragment, on an entry of its own of the same document.
  EXPECT_EQ(server_.GetURL("/#part"), tab->GetLastCommittedURL());
  EXPECT_EQ(2, tab->GetController().GetEntryCount());
  // location.hash set by script does the same.
  const base::Value again = RunScriptInPage(
      tab,
      "new Promise(resolve => {"
      "  addEventListener('hashchange', e => resolve(location.hash + ' ' + e.newURL.split('#')[1]));"
      "  location.hash = 'other';"
      "})");
  ASSERT_TRUE(again.is_string());
  EXPECT_EQ("#other other", again.GetString());
  EXPECT_EQ(before, RequestCount());
  EXPECT_EQ(server_.GetURL("/#other"), tab->GetLastCommittedURL());
  EXPECT_EQ(3, tab->GetController().GetEntryCount());
}

// A link in a sub-frame to _top or _parent navigates the frame's ancestor
// (here the tab's page); a frame of another site may do that only on the
// user's act, so a page it is framed by is not taken over by its script.
TEST_F(LinkClicksTest, ASubFramesLinkToItsParentOrTopNavigatesThatFrame) {
  const struct {
    const char* host;
    const char* target;
    bool navigates_the_page;
  } kCases[] = {
      {"127.0.0.1", "_top", true},
      {"127.0.0.1", "_parent", true},
      {"other.test", "_top", false},
  };
  profile()->GetDefaultStoragePartition()->AddHostResolverRule("other.test", "127.0.0.1");
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.host) + " " + c.target);
    {
      base::AutoLock hold(lock_);
      requested_.clear();
    }
    Browser* browser = Open(profile(), {});
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    const GURL framing = server_.GetURL(std::string("/framing/") + c.host + "/" + c.target);
    tab->GetController().LoadURL(framing);
    if (c.navigates_the_page) {
      EXPECT_TRUE(WaitForCommit(tab, server_.GetURL("/landed.html")));
    } else {
      ASSERT_TRUE(base::test::RunUntil([&] { return Requested("/clicked"); }));
      task_environment_.RunUntilIdle();
      EXPECT_EQ(framing, tab->GetLastCommittedURL());
      EXPECT_FALSE(Requested("/landed.html"));
    }
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
  }
}

TEST_F(LinkClicksTest, AJavascriptLinkRunsInThePage) {
  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  RunScriptInPage(tab, "document.getElementById('script').click(); 1");
  task_environment_.RunUntilIdle();
  EXPECT_EQ("ran", RunScriptInPage(tab, "document.title"));
  EXPECT_EQ(server_.GetURL("/"), tab->GetLastCommittedURL());
}

TEST_F(LinkClicksTest, ABlankTargetOpensANewTab) {
  Browser* browser = OpenPage();
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const int tabs = TabCount();
  ClickIn(tab);
  RunScriptInPage(tab, "document.getElementById('blank').click(); 1");
  ASSERT_TRUE(base::test::RunUntil([&] { return Requested("/blank.html"); }));
  EXPECT_EQ(server_.GetURL("/"), tab->GetLastCommittedURL());
  EXPECT_EQ(tabs + 1, TabCount());
}

}  // namespace
