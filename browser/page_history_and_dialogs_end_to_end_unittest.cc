// What pages ask of their tab, in a real window. The session history: the
// History API and fragments make entries of one document that back and
// forward move between without loading (popstate, hashchange), the location
// bar follows, a state kept on an entry comes back when its document loads
// again, and a page can name neither another site's address as its own nor
// flood the tab's history. And the page's dialogs (alert, confirm, prompt),
// answered by the tab's delegate while the page waits.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/views/widget/widget.h"

namespace zelko {
namespace {

// What every page of the site runs: it records its popstate and
// hashchange events in the order they came (a popstate the browser did not
// make, or of another interface, says so).
constexpr char kPage[] =
    "<html><head><title>app</title></head><body><script>"
    "window.seen = [];"
    "addEventListener('popstate', e => seen.push((e.isTrusted && e instanceof PopStateEvent ? ''"
    " : 'forged ') + 'popstate ' + JSON.stringify(e.state)));"
    "addEventListener('hashchange', e => seen.push('hashchange ' + new URL(e.newURL).hash));"
    "</script></body></html>";

class HistoryAndDialogsEndToEndTest : public testing::Test {
 protected:
  HistoryAndDialogsEndToEndTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](HistoryAndDialogsEndToEndTest* test, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          {
            std::lock_guard<std::mutex> lock(test->mutex_);
            ++test->requests_[request.relative_url];
          }
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          if (request.relative_url == "/refresh") {
            response->set_content(
                "<html><head><meta http-equiv=Refresh content=\"2; URL='/refreshed'\"></head>"
                "</html>");
          } else if (request.relative_url == "/framed") {
            response->set_content("<iframe src=\"http://other.test:" +
                                  std::to_string(request.base_url.IntPort()) +
                                  "/inner\"></iframe><iframe src=\"/inner\"></iframe>");
          } else {
            response->set_content(kPage);
          }
          return response;
        },
        base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
    profile_ = TestingProfile::Builder().Build();
    profile_->GetDefaultStoragePartition()->AddHostResolverRule("other.test", "127.0.0.1");
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), true));
    browser_->window()->Show();
  }
  ~HistoryAndDialogsEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  content::WebContents* Open(const std::string& path) {
    const GURL url = server_.GetURL(path);
    content::WebContents* tab = browser_->AddTabAt(url, -1, true);
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
    return tab;
  }
  int RequestsFor(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_[path];
  }
  static std::string Eval(content::WebContents* tab, const std::string& script) {
    return RunScriptInPageForString(tab, script);
  }
  // The tab's address (what the location bar shows), as a path.
  static std::string ShownPath(content::WebContents* tab) {
    const GURL& shown = tab->GetController().GetVisibleEntry()->GetVirtualURL();
    return shown.PathForRequest() + (shown.has_ref() ? "#" + shown.ref() : "");
  }
  // Runs until the page has seen `count` history events; they, joined.
  static std::string WaitForEvents(content::WebContents* tab, size_t count) {
    std::string seen;
    EXPECT_TRUE(base::test::RunUntil([&] {
      seen = Eval(tab, "String(seen.length) + '|' + seen.join(', ')");
      return seen.starts_with(std::to_string(count) + "|");
    })) << seen;
    return seen.substr(seen.find('|') + 1);
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  net::test_server::EmbeddedTestServer server_;
  std::mutex mutex_;
  std::map<std::string, int> requests_;
  std::unique_ptr<TestingProfile> profile_;
  Browser* browser_ = nullptr;
};

TEST_F(HistoryAndDialogsEndToEndTest, BackAndForwardMoveWithinTheDocumentThatMadeTheEntries) {
  content::WebContents* tab = Open("/app");
  content::NavigationController& history = tab->GetController();
  EXPECT_EQ("null 1", Eval(tab, "JSON.stringify(history.state) + ' ' + history.length"));
  // A pushed entry, the current one replaced, a fragment: three entries of
  // one document, and the location bar shows each address.
  EXPECT_EQ("/app/one 2 1", Eval(tab, "history.pushState({n: 1}, '', '/app/one');"
                                      "location.pathname + ' ' + history.length + ' ' +"
                                      " history.state.n"));
  EXPECT_EQ("/app/one", ShownPath(tab));
  EXPECT_EQ("/app/one?q 2 true", Eval(tab, "history.replaceState({n: 2}, '', '?q');"
                                           "location.pathname + location.search + ' ' +"
                                           " history.length + ' ' +"
                                           " (history.state === history.state)"));
  EXPECT_EQ("/app/one?q", ShownPath(tab));
  // A fragment: popstate at once (the new entry's null state), then
  // hashchange.
  Eval(tab, "location.hash = 'part'; ''");
  EXPECT_EQ("popstate null, hashchange #part", WaitForEvents(tab, 2));
  EXPECT_EQ(3, history.GetEntryCount());
  EXPECT_EQ("/app/one?q#part", ShownPath(tab));
  EXPECT_EQ("null", Eval(tab, "JSON.stringify(history.state)"));

  // Back: the entries' states come back with popstate, and the fragment's
  // hashchange; nothing loads again.
  history.GoBack();
  EXPECT_EQ("popstate null, hashchange #part, popstate {\"n\":2}, hashchange ",
            WaitForEvents(tab, 4));
  EXPECT_EQ("/app/one?q", ShownPath(tab));
  EXPECT_EQ("2", Eval(tab, "String(history.state.n)"));
  Eval(tab, "history.back(); ''");
  const std::string at_start = WaitForEvents(tab, 5);
  EXPECT_TRUE(at_start.ends_with(", popstate null")) << at_start;
  EXPECT_EQ("/app", ShownPath(tab));
  history.GoToOffset(2);
  EXPECT_EQ(at_start + ", popstate null, hashchange #part", WaitForEvents(tab, 7));
  EXPECT_EQ("/app/one?q#part", ShownPath(tab));
  EXPECT_EQ(1, RequestsFor("/app"));
  EXPECT_EQ(0, RequestsFor("/app/one"));
}

// An entry the page pushes after going back takes the place of the
// entries ahead of it, in the tab and in history.length alike, whether the
// document made those entries or loaded among them.
TEST_F(HistoryAndDialogsEndToEndTest, ANewEntryAfterGoingBackDropsTheEntriesAhead) {
  content::WebContents* tab = Open("/app");
  content::NavigationController& history = tab->GetController();
  EXPECT_EQ("3", Eval(tab, "history.pushState(1, '', '/app/a'); history.pushState(2, '', '/app/b');"
                           " String(history.length)"));
  Eval(tab, "history.back(); ''");
  EXPECT_EQ("popstate 1", WaitForEvents(tab, 1));
  EXPECT_EQ("3 1", Eval(tab, "history.length + ' ' + history.state"));
  EXPECT_EQ("/app/c 3", Eval(tab, "history.pushState(3, '', '/app/c');"
                                  " location.pathname + ' ' + history.length"));
  EXPECT_EQ(3, history.GetEntryCount());
  Eval(tab, "history.go(-2); ''");
  EXPECT_EQ("popstate 1, popstate null", WaitForEvents(tab, 2));
  EXPECT_EQ("3 2", Eval(tab, "String(history.length) + ' ' +"
                             " (history.replaceState(4, ''), history.pushState(5, ''),"
                             " history.length)"));
  EXPECT_EQ(2, history.GetEntryCount());

  // A document loaded on an entry with one ahead of it.
  const GURL other = server_.GetURL("/other");
  history.LoadURL(other);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == other; }));
  history.GoBack();
  const GURL app = server_.GetURL("/app");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == app; }));
  EXPECT_EQ("3 3", Eval(tab, "String(history.length) + ' ' +"
                             " (history.pushState(6, '', '/app/d'), history.length)"));
  EXPECT_EQ(3, history.GetEntryCount());
}

TEST_F(HistoryAndDialogsEndToEndTest, AStateKeptOnAnEntryComesBackWhenItsDocumentLoadsAgain) {
  content::WebContents* tab = Open("/app");
  Eval(tab, "history.pushState({kept: ['a', new Date(5)]}, '', '/app/kept'); ''");
  const GURL other = server_.GetURL("/other");
  tab->GetController().LoadURL(other);
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == other; }));
  tab->GetController().GoBack();
  const GURL kept = server_.GetURL("/app/kept");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == kept; }));
  // Its own document again, loaded from the server, with the state.
  EXPECT_EQ(1, RequestsFor("/app/kept"));
  // (The tab's third entry, the other page, is still ahead.)
  EXPECT_EQ("a 5 3", Eval(tab, "history.state.kept[0] + ' ' + history.state.kept[1].getTime()"
                              " + ' ' + history.length"));
  // Back from there is the first document's load, not a move within this one.
  tab->GetController().GoBack();
  const GURL app = server_.GetURL("/app");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == app; }));
  EXPECT_EQ(2, RequestsFor("/app"));
}

TEST_F(HistoryAndDialogsEndToEndTest, APageNamesNoOtherSitesAddressAndCannotFloodTheHistory) {
  content::WebContents* tab = Open("/app");
  const std::string other_port =
      "http://127.0.0.1:" + std::to_string(server_.port() + 1) + "/";
  struct Case {
    std::string call;
    std::string error;
  } cases[] = {
      {"history.pushState(null, '', 'https://bank.test/')", "SecurityError"},
      {"history.pushState(null, '', '" + other_port + "')", "SecurityError"},
      {"history.replaceState(null, '', 'http://user@127.0.0.1:" +
           std::to_string(server_.port()) + "/')",
       "SecurityError"},
      {"history.pushState(null, '', 'data:text/html,x')", "SecurityError"},
      {"history.pushState(() => 1, '')", "DataCloneError"},
      {"history.pushState({node: document.body}, '')", "DataCloneError"},
      {"history.pushState('x'.repeat(17 << 20), '')", "DataCloneError"},
      {"history.pushState({})", "TypeError"},
      {"History.prototype.pushState.call({}, null, '')", "TypeError"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error, Eval(tab, "try { " + c.call + "; 'done' } catch (e) { e.name }")) << c.call;
  }
  EXPECT_EQ(1, tab->GetController().GetEntryCount());
  EXPECT_EQ("/app", Eval(tab, "location.pathname"));

  // A renderer that skips its own checks is not believed.
  content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  frame->DidNavigateSameDocument("https://bank.test/login", false, false, {});
  frame->DidNavigateSameDocument(server_.GetURL("/big").spec(), false, true,
                                 std::vector<uint8_t>((16 << 20) + 1));
  EXPECT_EQ(server_.GetURL("/app"), tab->GetLastCommittedURL());
  EXPECT_EQ("/app", ShownPath(tab));
  EXPECT_EQ(1, tab->GetController().GetEntryCount());

  // A page pushing in a loop: 200 changes count in ten seconds, and the tab
  // keeps at most 50 entries.
  EXPECT_EQ("/app/199", Eval(tab, "for (let i = 0; i < 1000; ++i) history.pushState(i, '', '/app/' + i);"
                                  "location.pathname"));
  EXPECT_EQ(50, tab->GetController().GetEntryCount());
  EXPECT_EQ("50 199", Eval(tab, "history.length + ' ' + history.state"));
  EXPECT_EQ("/app/199", ShownPath(tab));
}

// A document that asks to be refreshed is replaced by the page it names
// once the delay has passed, in its own history entry.
TEST_F(HistoryAndDialogsEndToEndTest, AMetaRefreshReplacesTheDocumentAfterItsDelay) {
  content::WebContents* tab = Open("/refresh");
  EXPECT_EQ(0, RequestsFor("/refreshed"));
  const GURL refreshed = server_.GetURL("/refreshed");
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(0, RequestsFor("/refreshed"));
  task_environment_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == refreshed; }));
  EXPECT_EQ(1, RequestsFor("/refreshed"));
  EXPECT_EQ(1, tab->GetController().GetEntryCount());
}

// Answers the tab's dialogs as the test says, and keeps what was asked.
class DialogAnsweringDelegate : public content::WebContentsDelegate {
 public:
  void RunJavaScriptDialog(content::WebContents* source, const url::Origin& origin,
                           content::mojom::JavaScriptDialogType type,
                           const std::u16string& message, const std::u16string& default_prompt,
                           JavaScriptDialogCallback done) override {
    asked.push_back(base::UTF16ToUTF8(message) + "|" + base::UTF16ToUTF8(default_prompt) + "|" +
                    origin.host());
    if (!drop_answers) {
      std::move(done).Run(accept, typed);
    }
  }
  bool accept = true;
  bool drop_answers = false;
  std::u16string typed = u"Ada";
  std::vector<std::string> asked;
};

TEST_F(HistoryAndDialogsEndToEndTest, ThePagesDialogsAreAnsweredByTheTabsDelegate) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  DialogAnsweringDelegate delegate;
  tab->SetDelegate(&delegate);
  const GURL framed = server_.GetURL("/framed");
  tab->GetController().LoadURL(framed);
  ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  const auto ask = [&](const std::string& script) {
    return Eval(tab.get(), "(() => { try { return String(" + script +
                               "); } catch (e) { return e.name + ': ' + e.message; } })()");
  };
  EXPECT_EQ("undefined", ask("alert('hello', 'ignored')"));
  EXPECT_EQ("true", ask("confirm('sure?')"));
  EXPECT_EQ("Ada", ask("prompt('name?', 'someone')"));
  EXPECT_EQ("undefined", ask("print()"));
  EXPECT_EQ("Error: no", ask("alert({toString() { throw new Error('no'); }})"));
  EXPECT_EQ((std::vector<std::string>{"hello||127.0.0.1", "sure?||127.0.0.1",
                                      "name?|someone|127.0.0.1"}),
            delegate.asked);
  // Dismissed: false and null.
  delegate.accept = false;
  EXPECT_EQ("false null", ask("confirm() + ' ' + prompt()"));
  // A message is cut to 64 KiB, whole characters only.
  delegate.asked.clear();
  EXPECT_EQ("undefined", ask("alert('\u00e9'.repeat(40000))"));
  ASSERT_EQ(1u, delegate.asked.size());
  EXPECT_EQ(64u * 1024 + std::string("||127.0.0.1").size(), delegate.asked[0].size());
  // A delegate that never answers still lets the page go on, dismissed.
  delegate.drop_answers = true;
  EXPECT_EQ("false", ask("confirm('lost')"));
  delegate.drop_answers = false;

  // A frame of another site shows nothing over the page; one of the page's
  // own site does.
  delegate.asked.clear();
  delegate.accept = true;
  content::RenderFrameHost* other = nullptr;
  content::RenderFrameHost* same = nullptr;
  tab->ForEachRenderFrameHost([&](content::RenderFrameHost* frame) {
    if (frame->GetParent()) {
      (frame->GetLastCommittedURL().host() == "other.test" ? other : same) = frame;
    }
  });
  ASSERT_TRUE(other && same);
  EXPECT_EQ(base::Value("false"), RunScriptInFrame(other, "String(confirm('from a framed site'))"));
  EXPECT_EQ(base::Value("true"), RunScriptInFrame(same, "String(confirm('from the site'))"));
  EXPECT_EQ((std::vector<std::string>{"from the site||127.0.0.1"}), delegate.asked);

  // Without a delegate that shows them, dialogs are dismissed.
  tab->SetDelegate(nullptr);
  EXPECT_EQ("false null", ask("confirm('x') + ' ' + prompt('y')"));
}

}  // namespace
}  // namespace zelko
