// HTTP authentication end to end: the product's browser process, a window
// over a loopback server that asks for Basic credentials, the login prompt
// answered (or cancelled) through the window's own event path, and what the
// server was sent. Then the challenges the profile's unblocking proxy takes
// before any prompt, through the product's content client.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/scoped_observation.h"
#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "browser/keyed_services/talvex_auth_service_factories.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/test/view_clicks.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/zelko_browser_process_impl.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_unblocker/talvex_unblocker_service.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/login/login_handler.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/login/login_view.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/textfield.h"
#include "ui/views/widget/widget.h"

namespace zelko {
namespace {

constexpr char kUser[] = "alice";
constexpr char kPassword[] = "s3cret pass";

// The Authorization headers the server was sent, by path ("-": none).
class SeenAuthorization {
 public:
  void Add(const std::string& where, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(where + " " + value);
  }
  std::vector<std::string> Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

std::unique_ptr<net::test_server::HttpResponse> Serve(
    SeenAuthorization* seen, const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("text/html");
  if (request.relative_url == "/open") {
    // A page of the site whose image is behind the site's password, and
    // another site's image behind that site's.
    auto host = request.headers.find("Host");
    const std::string port =
        host == request.headers.end() ? "" : host->second.substr(host->second.find(':') + 1);
    response->set_content("<html><body><p id=\"t\">open</p><img src=\"http://other.test:" + port +
                          "/secret.png\"></body></html>");
    return response;
  }
  auto authorization = request.headers.find("Authorization");
  const std::string sent =
      authorization == request.headers.end() ? "-" : authorization->second;
  seen->Add(request.HostAndPath(), sent);
  const std::string expected =
      "Basic " + base::Base64Encode(std::string(kUser) + ":" + kPassword);
  if (sent == expected) {
    response->set_content("<html><body><p id=\"t\">welcome, staff</p></body></html>");
    return response;
  }
  response->set_code(net::HTTP_UNAUTHORIZED);
  response->AddCustomHeader("WWW-Authenticate", "Basic realm=\"Staff area\"");
  response->set_content("<html><body><p id=\"t\">denied</p></body></html>");
  return response;
}

class LoginPromptEndToEndTest : public testing::Test {
 protected:
  LoginPromptEndToEndTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    views::DialogDelegateView::SetInputProtectionDisabledForTesting(true);
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(&Serve, &seen_));
    EXPECT_TRUE(server_.Start());
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile_ = ProfileImpl::Create(process_.user_data_dir().Append("Default"),
                                   Profile::Kind::kRegular);
    BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(profile_.get());
    for (const char* host : {"site.test", "other.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
  }

  ~LoginPromptEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    profile_.reset();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
    views::DialogDelegateView::SetInputProtectionDisabledForTesting(false);
  }

  // A window showing a tab that starts loading `url`.
  content::WebContents* OpenTab(const GURL& url) {
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), true));
    browser_->window()->Show();
    return browser_->AddTabAt(url, -1, true);
  }

  LoginView* WaitForPrompt() {
    views::Widget* window = browser_->window()->GetWidget();
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return views::DialogDelegateView::FindOpenDialog<LoginView>(window) != nullptr; }));
    return views::DialogDelegateView::FindOpenDialog<LoginView>(window);
  }

  // Types `text` into `field` as the window system delivers keys: a click
  // on the field, then one key press per character to the prompt's window.
  static void TypeInto(views::Textfield* field, const std::string& text) {
    ClickViewThroughItsWindow(field);
    for (char c : text) {
      ui::KeyEvent key(ui::EventType::kKeyPressed, ui::VKEY_UNKNOWN, 0, static_cast<char16_t>(c));
      field->GetWidget()->OnKeyEvent(&key);
    }
  }

  static views::MdTextButton* Button(LoginView* prompt, const std::u16string& label) {
    return FindTextButtonInWindow(prompt, label);
  }

  static std::string PageText(content::WebContents* tab) {
    return RunScriptInPageForString(tab, "document.getElementById('t').textContent");
  }

  void Draw(const std::string& name) {
    ASSERT_TRUE(WriteWindowWithChildrenPng(browser_->window()->GetWidget(), name));
  }

  std::string Origin() const {
    return "http://site.test:" + std::to_string(server_.port());
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  net::test_server::EmbeddedTestServer server_;
  SeenAuthorization seen_;
  std::unique_ptr<ProfileImpl> profile_;
  Browser* browser_ = nullptr;
};

TEST_F(LoginPromptEndToEndTest, TheUsersAnswerTypedIntoThePromptLoadsThePage) {
  const GURL url = server_.GetURL("site.test", "/staff");
  content::WebContents* tab = OpenTab(url);
  LoginView* prompt = WaitForPrompt();
  ASSERT_TRUE(prompt);
  // Who asks, what it calls the area, and that the connection is plain.
  EXPECT_EQ(base::UTF8ToUTF16(Origin()) + u" asks for a user name and password.",
            prompt->authority_label()->GetText());
  EXPECT_EQ(u"The site says: \u201cStaff area\u201d", prompt->realm_label()->GetText());
  EXPECT_EQ(LoginView::kNotPrivateText, prompt->warning_label()->GetText());
  EXPECT_TRUE(prompt->password_field()->GetObscured());
  EXPECT_EQ(std::vector<std::string>{"site.test/staff -"}, seen_.Get());

  TypeInto(prompt->username_field(), kUser);
  TypeInto(prompt->password_field(), kPassword);
  EXPECT_EQ(base::UTF8ToUTF16(kUser), prompt->username_field()->GetText());
  Draw("login_prompt.png");
  views::Widget* prompt_widget = prompt->GetWidget();
  ClickViewThroughItsWindow(Button(prompt, LoginView::kSignInLabel));

  ASSERT_TRUE(base::test::RunUntil([&] {
    return !tab->IsLoading() && tab->GetLastCommittedURL() == url;
  }));
  EXPECT_EQ("welcome, staff", PageText(tab));
  EXPECT_TRUE(prompt_widget->IsClosed());
  const std::string basic = "Basic " + base::Base64Encode(std::string(kUser) + ":" + kPassword);
  EXPECT_EQ((std::vector<std::string>{"site.test/staff -", "site.test/staff " + basic}),
            seen_.Get());

  // The session keeps the answer: the next load asks nobody.
  content::WebContents* again = browser_->AddTabAt(url, -1, true);
  ASSERT_TRUE(base::test::RunUntil([&] {
    return !again->IsLoading() && again->GetLastCommittedURL() == url;
  }));
  EXPECT_EQ("welcome, staff", PageText(again));
  EXPECT_FALSE(views::DialogDelegateView::FindOpenDialog<LoginView>(
      browser_->window()->GetWidget()));
}

TEST_F(LoginPromptEndToEndTest, CancelShowsTheServersOwnAnswer) {
  const GURL url = server_.GetURL("site.test", "/staff");
  content::WebContents* tab = OpenTab(url);
  LoginView* prompt = WaitForPrompt();
  ASSERT_TRUE(prompt);
  TypeInto(prompt->username_field(), "typed but never sent");
  ClickViewThroughItsWindow(Button(prompt, u"Cancel"));
  ASSERT_TRUE(base::test::RunUntil([&] {
    return !tab->IsLoading() && tab->GetLastCommittedURL() == url;
  }));
  EXPECT_EQ("denied", PageText(tab));
  EXPECT_EQ(std::vector<std::string>{"site.test/staff -"}, seen_.Get());
}

TEST_F(LoginPromptEndToEndTest, AnotherSitesImageNeverAsksInThisSitesTab) {
  content::WebContents* tab = OpenTab(server_.GetURL("site.test", "/open"));
  // The image's challenge came and was cancelled, with no prompt.
  ASSERT_TRUE(base::test::RunUntil([&] {
    return !tab->IsLoading() && !seen_.Get().empty();
  }));
  task_environment_.RunUntilIdle();
  EXPECT_EQ("open", PageText(tab));
  EXPECT_EQ(std::vector<std::string>{"other.test/secret.png -"}, seen_.Get());
  EXPECT_FALSE(views::DialogDelegateView::FindOpenDialog<LoginView>(
      browser_->window()->GetWidget()));
  EXPECT_FALSE(LoginHandler::FindPromptingHandlerForTab(tab));
}

TEST_F(LoginPromptEndToEndTest, ClosingTheTabCancelsItsPrompt) {
  content::WebContents* tab = OpenTab(server_.GetURL("site.test", "/staff"));
  LoginView* prompt = WaitForPrompt();
  ASSERT_TRUE(prompt);
  // Closing the window's last tab may take the window (and the prompt's
  // widget) with it: the prompt's closing is watched, not asked afterwards.
  class ClosingWatch : public views::WidgetObserver {
   public:
    explicit ClosingWatch(views::Widget* widget) { observation_.Observe(widget); }
    void OnWidgetClosing(views::Widget*) override { closed = true; }
    void OnWidgetDestroying(views::Widget*) override {
      closed = true;
      observation_.Reset();
    }
    bool closed = false;

   private:
    base::ScopedObservation<views::Widget, views::WidgetObserver> observation_{this};
  } watch(prompt->GetWidget());
  browser_->tab_strip_model()->CloseWebContentsAt(browser_->tab_strip_model()->GetIndexOfWebContents(tab), 0);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(watch.closed);
}

// The unblocker's own challenges, asked of the product's client as the
// loader asks it: a proxy challenge of the chosen server over TLS is taken
// (and, with no account to sign in, cancelled, never left waiting), and
// never prompts; every other challenge reaches the prompt.
TEST_F(LoginPromptEndToEndTest, TheUnblockerTakesOnlyItsOwnServersChallenges) {
  content::WebContents* tab = OpenTab(server_.GetURL("site.test", "/open"));
  ASSERT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
  task_environment_.RunUntilIdle();
  PrefService* prefs = profile_->GetPrefs();
  base::Value::List servers;
  servers.Append(base::Value::Dict()
                     .Set("name", "SG Singapore")
                     .Set("host", "proxy.unblocker.test")
                     .Set("port", 8443));
  prefs->SetList(talvex_unblocker::kServerListPref, std::move(servers));

  struct Case {
    const char* name;
    bool unblocker_on;
    bool is_proxy;
    const char* challenger;
    bool prompts;
  } cases[] = {
      {"the chosen server", true, true, "https://proxy.unblocker.test:8443", false},
      {"unblocker off", false, true, "https://proxy.unblocker.test:8443", true},
      {"a web server at the same address", true, false, "https://proxy.unblocker.test:8443", true},
      {"another proxy", true, true, "https://proxy.other.test:8443", true},
      {"the chosen server in the clear", true, true, "http://proxy.unblocker.test:8443", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs->SetBoolean(talvex_unblocker::kEnabledPref, c.unblocker_on);
    net::AuthChallengeInfo info;
    info.is_proxy = c.is_proxy;
    info.challenger = url::Origin::Create(GURL(c.challenger));
    info.scheme = "basic";
    info.realm = "unblocker";
    bool answered = false;
    std::optional<net::AuthCredentials> answer;
    std::unique_ptr<content::LoginDelegate> delegate =
        process_.client().CreateLoginDelegate(
            info, tab, 0, /*is_request_for_primary_main_frame=*/true, GURL(c.challenger), nullptr,
            true, base::BindOnce(
                      [](bool* answered, std::optional<net::AuthCredentials>* out,
                         const std::optional<net::AuthCredentials>& credentials) {
                        *answered = true;
                        *out = credentials;
                      },
                      &answered, &answer));
    ASSERT_TRUE(delegate);
    task_environment_.RunUntilIdle();
    LoginView* prompt =
        views::DialogDelegateView::FindOpenDialog<LoginView>(browser_->window()->GetWidget());
    EXPECT_EQ(c.prompts, prompt != nullptr);
    if (c.prompts) {
      EXPECT_FALSE(answered);
      if (prompt) {
        EXPECT_EQ(c.is_proxy, prompt->authority_label()->GetText().starts_with(u"The proxy "));
        ClickViewThroughItsWindow(Button(prompt, u"Cancel"));
      }
    }
    // Taken without an account to sign in: cancelled at once.
    EXPECT_TRUE(answered);
    EXPECT_FALSE(answer);
    delegate.reset();
    task_environment_.RunUntilIdle();
  }
}

}  // namespace
}  // namespace zelko
