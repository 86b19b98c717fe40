#include "content/browser/loader/cookie_url_loader_factory.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/threading/platform_thread.h"
#include "base/strings/escape.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

#include "renderer/frame/render_thread.h"
namespace content {
namespace {

class EphemeralClient : public ContentBrowserClient {
 public:
  std::optional<base::UnguessableToken> GetEphemeralStorageToken(
      RenderFrameHost*, const url::Origin& origin) override {
    if (token && origin.host() == token_host) return token;
    return std::nullopt;
  }
  bool IsEphemeralStorageEnabledForThirdParty(BrowserContext*, const GURL&, const GURL&) override {
    return third_party_ephemeral;
  }
  // Each challenge asked about: "<origin> <realm> first|again"; answered
  // with the next of `answers` (none left: cancelled).
  std::unique_ptr<LoginDelegate> CreateLoginDelegate(
      const net::AuthChallengeInfo& info, WebContents*, int64_t, bool main_frame, const GURL&,
      scoped_refptr<net::HttpResponseHeaders>, bool first_auth_attempt,
      LoginAuthRequiredCallback callback) override {
    challenges.push_back(info.challenger.Serialize() + " " + info.realm + " " +
                         (first_auth_attempt ? "first" : "again") + (main_frame ? "" : " sub"));
    std::optional<net::AuthCredentials> answer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.erase(answers.begin());
    }
    // As a prompt would: later, from a task.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), answer));
    return std::make_unique<LoginDelegate>();
  }
  bool third_party_ephemeral = false;
  std::optional<base::UnguessableToken> token;
  std::string token_host;
  std::vector<std::string> challenges;
  std::vector<net::AuthCredentials> answers;
};

class StopWaiter : public WebContentsObserver {
 public:
  explicit StopWaiter(WebContents* tab) : WebContentsObserver(tab) {}
  void DidStopLoading() override { loop.Quit(); }
  base::RunLoop loop;
};

// "/set?<Set-Cookie line>" sets it; "/hop" sets "hop=1" and redirects to
// "/echo"; "/frame?<url>" embeds <url>; every request's Cookie header is
// kept by host and path.
class CookieURLLoaderFactoryTest : public testing::Test {
 protected:
  CookieURLLoaderFactoryTest() {
    SetContentClient(&content_client_);
    SetBrowserClientForTesting(&client_);
    server_.RegisterRequestHandler(
        base::BindRepeating(&CookieURLLoaderFactoryTest::Serve, base::Unretained(this)));
    EXPECT_TRUE(server_.Start());
    for (const char* host : {"a.test", "www.a.test", "b.test", "tracker.test"}) {
      context_.GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
  }
  ~CookieURLLoaderFactoryTest() override {
    // The handler writes `seen_`, declared after the server.
    server_.ShutdownAndWaitUntilComplete();
    tab_.reset();
    SetBrowserClientForTesting(nullptr);
    SetContentClient(nullptr);
  }

  std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto host = request.headers.find("Host");
    const std::string name = host->second.substr(0, host->second.find(':'));
    auto cookie = request.headers.find("Cookie");
    auto origin = request.headers.find("Origin");
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_[name + request.GetURL().path()] =
          cookie == request.headers.end() ? "" : cookie->second;
      origins_[name + request.GetURL().path()] =
          origin == request.headers.end() ? "(none)" : origin->second;
      queries_[name + request.GetURL().path()] = request.GetURL().query();
      auto authorization = request.headers.find("Authorization");
      authorizations_[name + request.GetURL().path()].push_back(
          authorization == request.headers.end() ? "-" : authorization->second);
      auto type = request.headers.find("Content-Type");
      posts_[name + request.GetURL().path()].push_back(
          request.method_string + " " +
          (type == request.headers.end() ? std::string("-") : type->second) + "\n" +
          request.content + FormParts(request));
    }
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    const std::string path = request.GetURL().path();
    const std::string query = request.GetURL().query();
    if (path == "/set") {
      response->AddCustomHeader("Set-Cookie", base::UnescapeURLComponent(
                                                  query, base::UnescapeRule::SPACES |
                                                             base::UnescapeRule::PATH_SEPARATORS |
                                                             base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS));
    } else if (path == "/hop") {
      response->set_code(302);
      response->AddCustomHeader("Set-Cookie", "hop=1; Path=/");
      response->AddCustomHeader("Location", "/echo");
    } else if (path == "/secret" || path == "/vault") {
      // u:p opens the vault realm, v:q the other; anything else is asked.
      auto authorization = request.headers.find("Authorization");
      const std::string wanted = path == "/secret" ? "Basic dTpw" : "Basic djpx";
      if (authorization == request.headers.end() || authorization->second != wanted) {
        response->set_code(401);
        response->AddCustomHeader(
            "WWW-Authenticate", path == "/secret" ? "Basic realm=\"vault\"" : "Basic realm=\"other\", charset=\"UTF-8\"");
        response->set_content("denied");
      } else {
        response->set_content("opened");
      }
    } else if (path == "/see-other" || path == "/temporary") {
      // A form's answer: to a page of its own (303, a GET), or to the same
      // request elsewhere (307, the POST again).
      response->set_code(path == "/see-other" ? 303 : 307);
      response->AddCustomHeader("Location", path == "/see-other" ? "/result" : "/moved");
    } else if (path == "/to") {
      response->set_code(302);
      response->AddCustomHeader("Location", base::UnescapeURLComponent(
                                                query, base::UnescapeRule::PATH_SEPARATORS |
                                                           base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS));
    } else if (path.starts_with("/cors")) {
      // A CORS server: it allows the origin it is told, and only that.
      if (origin != request.headers.end()) {
        response->AddCustomHeader("Access-Control-Allow-Origin", origin->second);
      }
    } else if (path == "/page") {
      std::lock_guard<std::mutex> lock(mutex_);
      response->set_content("<script>" + page_script_ + "</script>");
    } else if (path == "/frame") {
      response->set_content("<iframe src=\"" + base::UnescapeURLComponent(
                                                    query, base::UnescapeRule::PATH_SEPARATORS |
                                                               base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS) +
                            "\"></iframe>");
    }
    return response;
  }

  // A multipart body's parts, as the server's own parser read them:
  // "[name|filename|type|content]" each.
  static std::string FormParts(const net::test_server::HttpRequest& request) {
    std::string parts;
    for (const auto& part : request.form_parts) {
      parts += "[" + part.name + "|" + part.filename + "|" + part.content_type + "|" +
               part.content + "]";
    }
    return parts;
  }

  // The Authorization header of each request of `host_and_path` ("-"
  // for none), and forgets them.
  std::vector<std::string> TakeAuthorizations(const std::string& host_and_path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(authorizations_[host_and_path], {});
  }

  std::string CookieSeenAt(const std::string& host_and_path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = seen_.find(host_and_path);
    return it == seen_.end() ? "(not requested)" : it->second;
  }

  void Load(const std::string& host, const std::string& path) {
    StopWaiter waiter(tab_.get());
    tab_->GetController().LoadURL(server_.GetURL(host, path));
    waiter.loop.Run();
  }
  // `path` on `host`, escaped to sit in another URL's query.
  std::string Url(const std::string& host, const std::string& path) {
    std::string escaped;
    const std::string spec = server_.GetURL(host, path).spec();
    for (char c : spec) {
      if (std::string_view(":/?=; %&").find(c) != std::string_view::npos) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        escaped += '%';
        escaped += kHex[static_cast<unsigned char>(c) >> 4];
        escaped += kHex[c & 0xF];
      } else {
        escaped += c;
      }
    }
    return escaped;
  }

  // The Origin header `host_and_path` was asked with, once it has been.
  std::string OriginSeenAt(const std::string& host_and_path) {
    for (int i = 0; i < 2000; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = origins_.find(host_and_path);
        if (it != origins_.end()) return it->second;
      }
      base::RunLoop().RunUntilIdle();
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    return "(not requested)";
  }

  // Each request `host_and_path` got: "METHOD Content-Type\nbody", once
  // there are `count` of them (what there are after a few seconds).
  std::vector<std::string> PostsSeenAt(const std::string& host_and_path, size_t count = 1) {
    for (int i = 0; i < 600; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (posts_[host_and_path].size() >= count) break;
      }
      base::RunLoop().RunUntilIdle();
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_[host_and_path];
  }

  // The query `host_and_path` was asked with; "(not requested)" if it was
  // not by the time `after` was.
  std::string QuerySeenAt(const std::string& host_and_path, const std::string& after = "") {
    // Once `after` is in, a little longer for a navigation that raced it.
    int grace = 60;
    for (int i = 0; i < 2000 && grace > 0; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = queries_.find(host_and_path);
        if (it != queries_.end()) return it->second;
        if (!after.empty() && origins_.count(after)) --grace;
      }
      base::RunLoop().RunUntilIdle();
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
    return "(not requested)";
  }

  CookieManager* cookies() { return context_.GetDefaultStoragePartition()->GetCookieManager(); }

  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  ContentClient content_client_;
  EphemeralClient client_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<WebContents> tab_;
  std::mutex mutex_;
  std::map<std::string, std::string> seen_;
  std::map<std::string, std::string> origins_;
  std::map<std::string, std::string> queries_;
  std::map<std::string, std::vector<std::string>> posts_;
  std::map<std::string, std::vector<std::string>> authorizations_;
  std::string page_script_;
};

// Keeps the windows a page opens.
class KeepingDelegate : public WebContentsDelegate {
 public:
  void AddNewContents(WebContents*, std::unique_ptr<WebContents> new_contents, const GURL&,
                      WindowOpenDisposition, const NewWindowRequest&, bool*) override {
    opened.push_back(std::move(new_contents));
  }
  void ShowRepostFormWarningDialog(WebContents*) override { ++repost_questions; }
  std::vector<std::unique_ptr<WebContents>> opened;
  int repost_questions = 0;
};

TEST_F(CookieURLLoaderFactoryTest, ResponsesSetCookiesThatLaterRequestsAndRedirectHopsCarry) {
  Load("a.test", "/set?id=7; Path=/");
  Load("a.test", "/echo");
  EXPECT_EQ("id=7", CookieSeenAt("a.test/echo"));
  // Another site gets none.
  Load("b.test", "/echo");
  EXPECT_EQ("", CookieSeenAt("b.test/echo"));
  // A cookie the redirect sets goes with the next hop.
  Load("a.test", "/hop");
  EXPECT_EQ("id=7; hop=1", CookieSeenAt("a.test/echo"));
  // A hostile line from a server stores nothing.
  Load("a.test", "/set?evil=1; Domain=test; Path=/");
  Load("a.test", "/echo");
  EXPECT_EQ("id=7; hop=1", CookieSeenAt("a.test/echo"));
}

TEST_F(CookieURLLoaderFactoryTest, RedirectHopsCarryTheOriginHeaderAFetchOwesThem) {
  const std::string a = server_.GetURL("a.test", "/").spec();
  const std::string a_origin = a.substr(0, a.size() - 1);
  auto url = [&](const char* host, const std::string& path) {
    return server_.GetURL(host, path).spec();
  };
  struct Case {
    std::string script;
    std::string host_and_path;
    std::string origin;
  } cases[] = {
      // The page's own origin, then another: that one is told who asks.
      {"fetch('/to?" + Url("b.test", "/cors1") + "')", "b.test/cors1", a_origin},
      // Straight to another origin.
      {"fetch('" + url("b.test", "/cors2") + "')", "b.test/cors2", a_origin},
      // Through a third origin to a fourth: the origin is hidden.
      {"fetch('" + url("b.test", "/to?") + Url("tracker.test", "/cors3") + "')",
       "tracker.test/cors3", "null"},
      // Away and back home: hidden too.
      {"fetch('" + url("b.test", "/to?") + Url("a.test", "/cors4") + "')", "a.test/cors4",
       "null"},
      // A same-origin GET needs none; a POST always says where it is from.
      {"fetch('/cors5')", "a.test/cors5", "(none)"},
      {"fetch('/cors6', {method: 'POST', body: 'x'})", "a.test/cors6", a_origin},
      // A page cannot set the header itself.
      {"fetch('" + url("b.test", "/cors7") + "', {headers: {Origin: 'http://bank.test'}})",
       "b.test/cors7", a_origin},
  };
  for (const Case& c : cases) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      page_script_ = c.script;
    }
    Load("a.test", "/page");
    EXPECT_EQ(c.origin, OriginSeenAt(c.host_and_path)) << c.script;
  }
  // A plain navigation's redirect carries none.
  Load("a.test", "/to?" + Url("b.test", "/cors8"));
  EXPECT_EQ("(none)", OriginSeenAt("b.test/cors8"));
}

// A click on a submit button sends a GET form to its action with the
// controls' values as the query; a cancelled submit sends nothing.
TEST_F(CookieURLLoaderFactoryTest, ClickingASubmitButtonSendsTheFormsValues) {
  const std::string form =
      "<form action=/got%s><input name=q value='a b&c=&#233;'><input type=checkbox name=c "
      "checked><input type=checkbox name=u><input name=d disabled value=x><fieldset disabled>"
      "<input name=e value=y></fieldset><select name=s><option>1<option selected>2</select>"
      "<textarea name=t>line</textarea><input type=hidden name=h value=1><button id=b name=b "
      "value=bv>go</button><input id=s2 type=submit name=s2 value=v2><input id=i type=image "
      "name=i><button id=p formaction=/posted formmethod=post>post</button></form>";
  auto page = [&](const std::string& n, const std::string& script) {
    std::string markup = form;
    markup.replace(markup.find("%s"), 2, n);
    // The page's script element holds nothing; the form and its own follow.
    return "</script>" + markup + "<script>" + script;
  };
  const std::string fields = "q=a+b%26c%3D%C3%A9&c=on&s=2&t=line&h=1";
  struct Case {
    std::string n;
    std::string script;
    std::string query;
  } cases[] = {
      {"1", "document.getElementById('b').click()", fields + "&b=bv"},
      {"2", "document.getElementById('s2').click()", fields + "&s2=v2"},
      {"3", "document.getElementById('i').click()", fields + "&i.x=0&i.y=0"},
      // requestSubmit() sends no button.
      {"4", "document.querySelector('form').requestSubmit()", fields},
      // A handler that cancels the submit, or the click, keeps the page.
      {"5",
       "document.querySelector('form').onsubmit = e => e.preventDefault();"
       "document.getElementById('b').click(); fetch('/after5')",
       "(not requested)"},
      {"6",
       "const b = document.getElementById('b'); b.onclick = () => false; b.click();"
       "fetch('/after6')",
       "(not requested)"},
      // The POST button's form goes to its own action, with no query.
      {"7", "fetch('/after7'); document.getElementById('p').click()", "(not requested)"},
  };
  for (const Case& c : cases) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      page_script_ = page(c.n, c.script);
    }
    Load("a.test", "/page");
    const std::string query = QuerySeenAt("a.test/got" + c.n, "a.test/after" + c.n);
    EXPECT_EQ(c.query, query) << c.script;
  }
  EXPECT_EQ(std::vector<std::string>{"POST application/x-www-form-urlencoded\n" + fields},
            PostsSeenAt("a.test/posted"));
}

// A POST form sends its values as the body, in its encoding, byte for
// byte as the HTML standard encodes them (line breaks as CR LF, UTF-8).
TEST_F(CookieURLLoaderFactoryTest, APostFormSendsItsBodyInItsEncoding) {
  const std::string a = server_.GetURL("a.test", "/").spec();
  const std::string a_origin = a.substr(0, a.size() - 1);
  const std::string controls =
      "<input name=q value='a b&amp;c=&#233;'><textarea name='t\"x'>one\ntwo</textarea>"
      "<input type=hidden name=_charset_><input type=file name=f><input type=checkbox name=u>";
  struct Case {
    std::string form;
    std::string script;
    std::string path;
    std::string posted;  // "@" stands for the multipart boundary.
  } cases[] = {
      {"<form method=post action=/p1>", "form.requestSubmit()", "/p1",
       "POST application/x-www-form-urlencoded\n"
       "q=a+b%26c%3D%C3%A9&t%22x=one%0D%0Atwo&_charset_=UTF-8&f="},
      {"<form method=POST enctype=TEXT/PLAIN action=/p2>", "form.requestSubmit()", "/p2",
       "POST text/plain\nq=a b&c=\xC3\xA9\r\nt\"x=one\r\ntwo\r\n_charset_=UTF-8\r\nf=\r\n"},
      {"<form method=post enctype=multipart/form-data action=/p3>", "form.requestSubmit()", "/p3",
       "POST multipart/form-data; boundary=@\n"
       "[_charset_|||UTF-8][f||application/octet-stream|][q|||a b&c=\xC3\xA9]"
       "[t%22x|||one\r\ntwo]"},
      // An unknown encoding is urlencoded; form.submit() fires no submit
      // event, so a handler that cancels it changes nothing.
      {"<form method=post enctype=bogus action=/p4 onsubmit='return false'>", "form.submit()",
       "/p4",
       "POST application/x-www-form-urlencoded\n"
       "q=a+b%26c%3D%C3%A9&t%22x=one%0D%0Atwo&_charset_=UTF-8&f="},
      // A 303 answer is fetched with a GET and no body; a 307 posts again.
      {"<form method=post action=/see-other>", "form.submit()", "/result", "GET -\n"},
      {"<form method=post action=/temporary>", "form.submit()", "/moved",
       "POST application/x-www-form-urlencoded\n"
       "q=a+b%26c%3D%C3%A9&t%22x=one%0D%0Atwo&_charset_=UTF-8&f="},
      // A GET form with a POST button and another encoding.
      {"<form action=/nowhere><button formmethod=post formenctype=text/plain formaction=/p7 "
       "name=b value=1>go</button>",
       "form.querySelector('button').click()", "/p7",
       "POST text/plain\nb=1\r\nq=a b&c=\xC3\xA9\r\nt\"x=one\r\ntwo\r\n_charset_=UTF-8\r\nf=\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      page_script_ = "</script>" + c.form + controls + "</form><script>"
                     "const form = document.querySelector('form');" + c.script;
    }
    Load("a.test", "/page");
    std::vector<std::string> posts = PostsSeenAt("a.test" + c.path);
    ASSERT_EQ(1u, posts.size());
    std::string expected = c.posted;
    if (const size_t at = expected.find('@'); at != std::string::npos) {
      // The boundary the browser chose, from its Content-Type.
      const size_t start = posts[0].find("boundary=") + 9;
      const std::string boundary = posts[0].substr(start, posts[0].find('\n') - start);
      EXPECT_GE(boundary.size(), 16u);
      for (size_t i = expected.find('@'); i != std::string::npos; i = expected.find('@', i)) {
        expected.replace(i, 1, boundary);
        i += boundary.size();
      }
    }
    EXPECT_EQ(expected, posts[0]);
    // The document the post loaded is the tab's.
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return tab_->GetLastCommittedURL() == server_.GetURL("a.test", c.path); }));
  }
  // A POST says where it comes from.
  EXPECT_EQ(a_origin, OriginSeenAt("a.test/p1"));
}

// A posted page is posted again on reload only once the user agrees, and
// history never posts it again: it shows the resubmission error instead.
// A form whose target is a new window posts there.
TEST_F(CookieURLLoaderFactoryTest, APostedPageIsNotPostedAgainUnasked) {
  KeepingDelegate delegate;
  tab_->SetDelegate(&delegate);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    page_script_ = "</script><form method=post action=/bought><input name=item value=1>"
                   "</form><script>document.querySelector('form').submit()";
  }
  Load("a.test", "/page");
  ASSERT_EQ(1u, PostsSeenAt("a.test/bought").size());
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return tab_->GetLastCommittedURL() == server_.GetURL("a.test", "/bought"); }));
  NavigationController& history = tab_->GetController();
  ASSERT_TRUE(history.GetLastCommittedEntry()->GetHasPostData());
  EXPECT_EQ("item=1", *history.GetLastCommittedEntry()->GetPostData());

  // Reload asks first; a cancelled question posts nothing.
  history.Reload(ReloadType::NORMAL, /*check_for_repost=*/true);
  EXPECT_EQ(1, delegate.repost_questions);
  history.CancelPendingReload();
  history.ContinuePendingReload();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1u, PostsSeenAt("a.test/bought").size());
  // Agreed: the same body again.
  history.Reload(ReloadType::NORMAL, /*check_for_repost=*/true);
  {
    StopWaiter waiter(tab_.get());
    history.ContinuePendingReload();
    waiter.loop.Run();
  }
  EXPECT_EQ((std::vector<std::string>(2, "POST application/x-www-form-urlencoded\nitem=1")),
            PostsSeenAt("a.test/bought", 2));

  // Away and back: the error page, and no third post.
  Load("a.test", "/echo");
  {
    StopWaiter waiter(tab_.get());
    history.GoBack();
    waiter.loop.Run();
  }
  EXPECT_EQ(server_.GetURL("a.test", "/bought"), tab_->GetLastCommittedURL());
  EXPECT_EQ(PageType::PAGE_TYPE_ERROR, history.GetLastCommittedEntry()->GetPageType());
  EXPECT_EQ(2u, PostsSeenAt("a.test/bought", 3).size());

  // target=_blank: a new window, which gets the post; this tab stays.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    page_script_ = "</script><form method=post target=_blank action=/elsewhere><input "
                   "name=x value=2></form><script>document.querySelector('form').submit()";
  }
  Load("a.test", "/page");
  EXPECT_EQ(std::vector<std::string>{"POST application/x-www-form-urlencoded\nx=2"},
            PostsSeenAt("a.test/elsewhere"));
  EXPECT_EQ(1u, delegate.opened.size());
  EXPECT_EQ(server_.GetURL("a.test", "/page"), tab_->GetLastCommittedURL());
  tab_->SetDelegate(nullptr);
}

TEST_F(CookieURLLoaderFactoryTest, CrossSiteFramesKeepEphemeralCookiesPerTopLevelSite) {
  client_.third_party_ephemeral = true;
  const std::string tracker_set = Url("tracker.test", "/set?tp=1; Path=/");
  Load("a.test", "/frame?" + tracker_set);
  // Under a.test the tracker sees its cookie again; under b.test it does not,
  // nor when it is the top-level site itself.
  Load("a.test", "/frame?" + Url("tracker.test", "/echo"));
  EXPECT_EQ("tp=1", CookieSeenAt("tracker.test/echo"));
  Load("b.test", "/frame?" + Url("tracker.test", "/echo"));
  EXPECT_EQ("", CookieSeenAt("tracker.test/echo"));
  Load("tracker.test", "/echo");
  EXPECT_EQ("", CookieSeenAt("tracker.test/echo"));

  // Deleting a.test's ephemeral area takes the tracker's cookie there and
  // nothing else.
  Load("b.test", "/frame?" + Url("tracker.test", "/set?other=1; Path=/"));
  CookieDeletionFilter filter;
  filter.ephemeral_storage_domain = "a.test";
  EXPECT_EQ(1u, cookies()->DeleteCookies(filter));
  Load("a.test", "/frame?" + Url("tracker.test", "/echo"));
  EXPECT_EQ("", CookieSeenAt("tracker.test/echo"));
  Load("b.test", "/frame?" + Url("tracker.test", "/echo"));
  EXPECT_EQ("other=1", CookieSeenAt("tracker.test/echo"));
}

TEST_F(CookieURLLoaderFactoryTest, AFirstPartyEphemeralTokenGivesTheSiteAnEmptySeparateJar) {
  Load("a.test", "/set?kept=1; Path=/");
  client_.token = base::UnguessableToken::Create();
  client_.token_host = "a.test";
  Load("a.test", "/echo");
  EXPECT_EQ("", CookieSeenAt("a.test/echo"));
  Load("a.test", "/set?temp=1; Path=/");
  Load("a.test", "/echo");
  EXPECT_EQ("temp=1", CookieSeenAt("a.test/echo"));
  // Without the token the site's own jar is back, untouched.
  client_.token.reset();
  Load("a.test", "/echo");
  EXPECT_EQ("kept=1", CookieSeenAt("a.test/echo"));
}

}  // namespace
}  // namespace content

namespace content {
namespace {

using Strings = std::vector<std::string>;

// A server's Basic challenge is answered by the embedder's login delegate
// once, then from the session's credentials of that origin and realm; a
// refused answer asks again; a cancel shows the server's 401 page; no
// credentials ever reach another origin, by redirect or by a cache of
// another origin's.
TEST_F(CookieURLLoaderFactoryTest, AuthenticationChallengesAreAnsweredOncePerOriginAndRealm) {
  const std::string a = server_.GetURL("a.test", "/").spec();
  const std::string a_origin = a.substr(0, a.size() - 1);
  const std::string b = server_.GetURL("b.test", "/").spec();
  const std::string b_origin = b.substr(0, b.size() - 1);
  struct Case {
    std::string host;
    std::string path;
    std::vector<net::AuthCredentials> answers;
    // What the delegate was asked, what the server saw, what committed.
    Strings challenges;
    std::string seen_at;
    Strings authorizations;
    int status;
  } cases[] = {
      {"a.test", "/secret", {{"u", "p"}}, {a_origin + " vault first"}, "a.test/secret",
       {"-", "Basic dTpw"}, 200},
      // The session's credentials: not asked again.
      {"a.test", "/secret", {}, {}, "a.test/secret", {"-", "Basic dTpw"}, 200},
      // Another realm of the origin: asked; a wrong answer asks again, and
      // a cancel leaves the server's 401.
      {"a.test", "/vault", {{"u", "p"}}, {a_origin + " other first", a_origin + " other again"},
       "a.test/vault", {"-", "Basic dTpw"}, 401},
      // Another origin with the same realm: asked for its own.
      {"b.test", "/secret", {}, {b_origin + " vault first"}, "b.test/secret", {"-"}, 401},
      // A redirect from the origin that has credentials carries none.
      {"a.test", "/to?" + Url("b.test", "/secret"), {}, {b_origin + " vault first"},
       "b.test/secret", {"-"}, 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host + c.path);
    client_.challenges.clear();
    client_.answers = c.answers;
    Load(c.host, c.path);
    EXPECT_EQ(c.challenges, client_.challenges);
    EXPECT_EQ(c.authorizations, TakeAuthorizations(c.seen_at));
    EXPECT_EQ(c.status, tab_->GetController().GetLastCommittedEntry()->GetHttpStatusCode());
  }
  // A page's own fetch is answered from the session too; its own header
  // does not follow it to another origin.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    page_script_ = "fetch('/secret').then(r => r.text()).then(t => fetch('/got?' + t));"
                   "fetch('" + server_.GetURL("a.test", "/to?").spec() + Url("b.test", "/echo") +
                   "', {headers: {Authorization: 'Basic bWluZTptaW5l'}})";
  }
  client_.challenges.clear();
  TakeAuthorizations("a.test/to");
  Load("a.test", "/page");
  EXPECT_EQ("opened", QuerySeenAt("a.test/got"));
  EXPECT_EQ(Strings{}, client_.challenges);
  EXPECT_EQ((Strings{"-", "Basic dTpw"}), TakeAuthorizations("a.test/secret"));
  EXPECT_TRUE(base::test::RunUntil([&] {
    std::lock_guard<std::mutex> lock(mutex_);
    return !authorizations_["b.test/echo"].empty();
  }));
  EXPECT_EQ(Strings{"-"}, TakeAuthorizations("b.test/echo"));
  EXPECT_EQ(Strings{"Basic bWluZTptaW5l"}, TakeAuthorizations("a.test/to"));
}

}  // namespace
}  // namespace content
