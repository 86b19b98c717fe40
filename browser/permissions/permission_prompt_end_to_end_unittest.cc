// Permission prompts end to end: the browser-process object, the product's
// content browser client and keyed services, profiles stored in a
// directory (their preference file is what a restart reads), renderers on
// their own threads with the product's renderer client, pages on the
// loopback server, and the wall clock under the test's control.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/permissions/permission_lifetime_manager_factory.h"
#include "browser/talvex_wallet/wallet_tab_helper.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/talvex_wallet/wallet_panel_bubble.h"
#include "browser/ui/wallet_bubble_manager_delegate_impl.h"
#include "browser/ui/views/toolbar/wallet_button.h"
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"
#include "base/strings/escape.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/views/permission_bubble/permission_lifetime_combobox.h"
#include "browser/ui/views/permission_bubble/styled_label_with_links.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/widget/widget.h"
#include "base/files/file_util.h"
#include "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/zelko_content_browser_client.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/permissions/permission_expirations.h"
#include "components/permissions/permission_lifetime_manager.h"
#include "components/permissions/permission_lifetime_options.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/pref_service.h"
#include "content/browser/geolocation/geolocation_service_impl.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/common/content_client.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using permissions::PermissionRequestManager;

// The lifetime list without ephemeral storage's entry would start at 24
// hours: the tests name the entries by lifetime, not by index.
size_t IndexOf(std::optional<base::TimeDelta> lifetime) {
  const std::vector<permissions::PermissionLifetimeOption> options =
      permissions::CreatePermissionLifetimeOptions();
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i].lifetime == lifetime) {
      return i;
    }
  }
  ADD_FAILURE() << "no such lifetime";
  return 0;
}

// Plays the user at a tab's prompts: each prompt that shows is answered, a
// task later, as the next entry of `answers` says.
class PromptAnswerer : public PermissionRequestManager::Observer {
 public:
  struct Answer {
    std::optional<base::TimeDelta> lifetime;
    bool allow = true;
  };
  explicit PromptAnswerer(content::WebContents* tab)
      : manager_(PermissionRequestManager::FromWebContents(tab)) {
    manager_->AddObserver(this);
  }
  ~PromptAnswerer() override { manager_->RemoveObserver(this); }

  void Expect(Answer answer) { answers_.push_back(answer); }
  int prompts() const { return prompts_; }
  // The types of the last prompt's requests.
  const std::vector<permissions::RequestType>& last_types() const { return last_types_; }

  // PermissionRequestManager::Observer:
  void OnPromptAdded() override {
    ++prompts_;
    last_types_.clear();
    for (permissions::PermissionRequest* request : manager_->Requests()) {
      last_types_.push_back(request->request_type());
    }
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&PromptAnswerer::AnswerNext, base::Unretained(this)));
  }

 private:
  void AnswerNext() {
    if (answers_.empty()) {
      return;  // Left open: the test answers it itself.
    }
    const Answer answer = answers_.front();
    answers_.erase(answers_.begin());
    // The prompt's bubble, with the product's controls; the user picks the
    // lifetime in its list, which writes it into every request.
    auto owned = std::make_unique<PermissionPromptBubbleOneOriginView>(
        nullptr, manager_->GetWeakPtr(), nullptr);
    PermissionPromptBubbleBaseView* bubble = owned.get();
    std::unique_ptr<views::Widget> widget =
        views::BubbleDialogDelegateView::CreateBubble(std::move(owned));
    widget->Show();
    PermissionLifetimeCombobox* combobox = FindCombobox(bubble);
    ASSERT_TRUE(combobox);
    combobox->SelectByUser(IndexOf(answer.lifetime));
    // The location prompt answered "allow for 24 hours", as drawn.
    if (answer.lifetime == base::Hours(24) &&
        last_types_ == std::vector<permissions::RequestType>{permissions::RequestType::kGeolocation}) {
      std::unique_ptr<gfx::Canvas> canvas = widget->Paint();
      ASSERT_TRUE(canvas);
      const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
      ASSERT_TRUE(base::CreateDirectory(dir));
      ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII("permission_prompt_end_to_end.png")));
    }
    answer.allow ? bubble->Accept() : bubble->Cancel();
  }

  static PermissionLifetimeCombobox* FindCombobox(views::View* view) {
    if (view->GetClassMetaData() == PermissionLifetimeCombobox::MetaData()) {
      return static_cast<PermissionLifetimeCombobox*>(view);
    }
    for (views::View* child : view->children()) {
      if (PermissionLifetimeCombobox* found = FindCombobox(child)) {
        return found;
      }
    }
    return nullptr;
  }

  PermissionRequestManager* manager_;
  std::vector<Answer> answers_;
  std::vector<permissions::RequestType> last_types_;
  int prompts_ = 0;
};

// A script started in a page whose value (a promise's) is taken later,
// while the test plays the user in between.
class PendingScript {
 public:
  PendingScript(content::WebContents* tab, const std::string& script) {
    tab->GetPrimaryMainFrame()->GetRemoteAssociatedInterface(
        injector_.BindNewPipeAndPassReceiver());
    injector_->RequestAsyncExecuteScript(0, base::UTF8ToUTF16(script), 0, 0,
                                         result_.GetCallback());
  }
  std::string Take() {
    base::Value value = result_.Take();
    return value.is_string() ? value.GetString() : "<not a string>";
  }
  bool IsReady() { return result_.IsReady(); }

 private:
  mojo::Remote<script_injector::mojom::ScriptInjector> injector_;
  base::test::TestFuture<base::Value> result_;
};

// Runs until the tab's next prompt starts (its view is made by then).
void WaitForPrompt(content::WebContents* tab) {
  class Waiter : public PermissionRequestManager::Observer {
   public:
    explicit Waiter(base::RunLoop* loop) : loop_(loop) {}
    void OnPromptAdded() override { loop_->Quit(); }

   private:
    base::RunLoop* loop_;
  };
  base::RunLoop loop;
  Waiter waiter(&loop);
  auto* manager = PermissionRequestManager::FromWebContents(tab);
  manager->AddObserver(&waiter);
  loop.Run();
  manager->RemoveObserver(&waiter);
}

views::Widget* WindowOf(Browser* browser) {
  return browser->window()->GetWidget();
}

PermissionPromptBubbleBaseView* OpenBubble(Browser* browser) {
  return views::DialogDelegateView::FindOpenDialog<PermissionPromptBubbleBaseView>(
      WindowOf(browser));
}

template <typename T>
T* FindView(views::View* view, const std::u16string& text = {}) {
  if (view->GetClassMetaData() == T::MetaData()) {
    if constexpr (std::is_base_of_v<views::LabelButton, T>) {
      if (static_cast<T*>(view)->GetText() == text) {
        return static_cast<T*>(view);
      }
    } else {
      return static_cast<T*>(view);
    }
  }
  for (views::View* child : view->children()) {
    if (T* found = FindView<T>(child, text)) {
      return found;
    }
  }
  return nullptr;
}

// A press and release of the left button on the bubble's button `label`,
// as the window system delivers them to the bubble's widget.
void Click(PermissionPromptBubbleBaseView* bubble, const std::u16string& label) {
  views::Widget* widget = bubble->GetWidget();
  auto* button = FindView<views::MdTextButton>(widget->GetRootView(), label);
  ASSERT_TRUE(button) << "no button " << base::UTF16ToUTF8(label);
  const gfx::Point center = button->GetBoundsInRootView().CenterPoint();
  ui::MouseEvent press(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON);
  widget->OnMouseEvent(&press);
  ui::MouseEvent release(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON);
  widget->OnMouseEvent(&release);
}

// The window as drawn, with its open bubbles over it, written to a PNG.
void DrawWindow(Browser* browser, const std::string& name) {
  std::unique_ptr<gfx::Canvas> canvas = DrawWindowWithChildren(WindowOf(browser));
  ASSERT_TRUE(canvas);
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  ASSERT_TRUE(base::CreateDirectory(dir));
  ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII(name)));
}

constexpr char kGetPosition[] = R"(new Promise(resolve =>
    navigator.geolocation.getCurrentPosition(
        p => resolve('position ' + p.coords.latitude + ',' + p.coords.longitude),
        e => resolve('error ' + e.code))))";
constexpr char kQueryGeolocation[] =
    "navigator.permissions.query({name: 'geolocation'}).then(s => s.state)";

class PermissionPromptEndToEndTest : public testing::Test {
 protected:
  PermissionPromptEndToEndTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(&PermissionPromptEndToEndTest::Serve));
    EXPECT_TRUE(server_.Start());
    auto position = device::mojom::Geoposition::New();
    position->latitude = 52.5;
    position->longitude = 13.25;
    position->accuracy = 20;
    content::GeolocationServiceImpl::SetPositionOverride(std::move(position));
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    StartProfile();
  }

  ~PermissionPromptEndToEndTest() override {
    content::GeolocationServiceImpl::SetPositionOverride(nullptr);
    tabs_.clear();
    StopProfile();
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    response->set_content("<html><body>a page</body></html>");
    return response;
  }

  // The browser starts with the profile stored in the user-data directory.
  void StartProfile() {
    profile_ = ProfileImpl::Create(process_.user_data_dir().Append("Default"),
                                   Profile::Kind::kRegular);
    BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(profile_.get());
    for (const char* host : {"maps.localhost", "www.maps.localhost", "news.localhost",
                             "dapp.localhost"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
  }
  // ... and shuts down, writing its preference file.
  void StopProfile() {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    tabs_.clear();
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  content::WebContents* OpenTab(const std::string& host) {
    tabs_.push_back(content::WebContents::Create(content::WebContents::CreateParams(profile_.get())));
    content::WebContents* tab = tabs_.back().get();
    TabHelpers::AttachTabHelpers(tab);
    const GURL url = server_.GetURL(host, "/");
    tab->GetController().LoadURL(url);
    WaitForPage(tab, url);
    return tab;
  }
  // A shown window of the product with one tab per host, the last active.
  Browser* OpenWindow(std::initializer_list<const char*> hosts) {
    Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
    for (const char* host : hosts) {
      const GURL url = server_.GetURL(host, "/");
      WaitForPage(browser->AddTabAt(url, -1, true), url);
    }
    browser->window()->Show();
    return browser;
  }
  // Waits for the tab's state, not for a load event: a load may end before
  // a waiter made after it started could hear of it, and a stop may come
  // before the page's commit.
  static void WaitForPage(content::WebContents* tab, const GURL& url) {
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
  }
  void CloseTab(content::WebContents* tab) {
    std::erase_if(tabs_, [tab](const auto& owned) { return owned.get() == tab; });
  }

  HostContentSettingsMap* map() { return HostContentSettingsMapFactory::GetForProfile(profile_.get()); }
  ContentSetting Setting(const std::string& host, ContentSettingsType type) {
    const GURL url = server_.GetURL(host, "/");
    return map()->GetContentSetting(url, url, type);
  }
  std::string Run(content::WebContents* tab, const std::string& script) {
    return RunScriptInPageForString(tab, script);
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  // Windows are the product's, drawn by its views.
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<ProfileImpl> profile_;
  std::vector<std::unique_ptr<content::WebContents>> tabs_;
};

TEST_F(PermissionPromptEndToEndTest, ALocationGrantForADayEndsAfterADayAndARestartKeepsOnlyWhatIsLeft) {
  content::WebContents* tab = OpenTab("maps.localhost");
  auto answerer = std::make_unique<PromptAnswerer>(tab);

  // 1. The page asks; the user allows it for 24 hours; the page has its
  // position.
  EXPECT_EQ(Run(tab, kQueryGeolocation), "prompt");
  answerer->Expect({base::Hours(24), true});
  EXPECT_EQ(Run(tab, kGetPosition), "position 52.5,13.25");
  EXPECT_EQ(answerer->prompts(), 1);
  EXPECT_EQ(answerer->last_types(),
            std::vector<permissions::RequestType>{permissions::RequestType::kGeolocation});
  EXPECT_EQ(Run(tab, kQueryGeolocation), "granted");
  // Asked again within the day: answered without a prompt.
  EXPECT_EQ(Run(tab, kGetPosition), "position 52.5,13.25");
  EXPECT_EQ(answerer->prompts(), 1);
  EXPECT_FALSE(profile_->GetPrefs()
                   ->GetDict(permissions::kPermissionLifetimeExpirationsPref)
                   .empty());

  // 2. A day later the grant is gone and the next request prompts again.
  task_environment_.FastForwardBy(base::Hours(24));
  EXPECT_EQ(Setting("maps.localhost", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ASK);
  EXPECT_EQ(Run(tab, kQueryGeolocation), "prompt");
  answerer->Expect({std::nullopt, false});
  EXPECT_EQ(Run(tab, kGetPosition), "error 1");
  EXPECT_EQ(answerer->prompts(), 2);
  // A block for ever records nothing; the user then changes it by hand.
  map()->SetContentSettingDefaultScope(server_.GetURL("maps.localhost", "/"), GURL(),
                                       ContentSettingsType::GEOLOCATION, CONTENT_SETTING_DEFAULT);

  // 3. Location for a day, notifications for a week, then the browser is
  // closed for two days.
  answerer->Expect({base::Hours(24), true});
  EXPECT_EQ(Run(tab, kGetPosition), "position 52.5,13.25");
  answerer->Expect({base::Days(7), true});
  EXPECT_EQ(Run(tab, "Notification.requestPermission()"), "granted");
  EXPECT_EQ(Run(tab, "Notification.permission"), "granted");
  EXPECT_EQ(answerer->prompts(), 4);
  answerer.reset();
  StopProfile();
  task_environment_.AdvanceClock(base::Days(2));

  // 4. At the next start the day's grant has ended and the week's has not.
  StartProfile();
  content::WebContents* again = OpenTab("maps.localhost");
  EXPECT_EQ(Run(again, kQueryGeolocation), "prompt");
  EXPECT_EQ(Run(again, "Notification.permission"), "granted");
  EXPECT_EQ(Run(again, "navigator.permissions.query({name: 'notifications'}).then(s => s.state)"),
            "granted");
  // ... and still ends on time: five days on.
  task_environment_.FastForwardBy(base::Days(5));
  EXPECT_EQ(Run(again, "Notification.permission"), "default");
}

TEST_F(PermissionPromptEndToEndTest, AnUntilClosedGrantEndsWhenTheSitesLastTabCloses) {
  // Two tabs of one registrable domain (a host and its subdomain) and one
  // of another site.
  content::WebContents* maps = OpenTab("maps.localhost");
  content::WebContents* www = OpenTab("www.maps.localhost");
  content::WebContents* news = OpenTab("news.localhost");
  {
    PromptAnswerer answerer(maps);
    answerer.Expect({base::TimeDelta(), true});
    EXPECT_EQ(Run(maps, kGetPosition), "position 52.5,13.25");
  }
  {
    PromptAnswerer answerer(news);
    answerer.Expect({base::TimeDelta(), true});
    EXPECT_EQ(Run(news, kGetPosition), "position 52.5,13.25");
  }
  CloseTab(maps);
  task_environment_.FastForwardBy(base::Minutes(5));
  // The subdomain's tab keeps the site open.
  EXPECT_EQ(Setting("maps.localhost", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ALLOW);
  CloseTab(www);
  task_environment_.FastForwardBy(base::Minutes(5));
  EXPECT_EQ(Setting("maps.localhost", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ASK);
  EXPECT_EQ(Setting("news.localhost", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ALLOW);
  // Until-closed decisions do not outlive the browser either: the site
  // asks again after a restart.
  StopProfile();
  StartProfile();
  content::WebContents* later = OpenTab("news.localhost");
  EXPECT_EQ(Run(later, kQueryGeolocation), "prompt");
  EXPECT_EQ(Setting("news.localhost", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ASK);
}

TEST_F(PermissionPromptEndToEndTest, WhatAPageHandsThePermissionCallsIsCheckedAsWebIdlSays) {
  content::WebContents* tab = OpenTab("maps.localhost");
  PromptAnswerer answerer(tab);
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"navigator.permissions.query().then(() => 'resolved', e => e.name)", "TypeError"},
      {"navigator.permissions.query(5).then(() => 'resolved', e => e.name)", "TypeError"},
      {"navigator.permissions.query({}).then(() => 'resolved', e => e.name)", "TypeError"},
      {"navigator.permissions.query({name: 'midi-of-doom'}).then(() => 'resolved', e => e.name)",
       "TypeError"},
      // A name whose toString() throws: its exception is the rejection.
      {"navigator.permissions.query({name: {toString() { throw new RangeError('x'); }}})"
       ".then(() => 'resolved', e => e.name)",
       "RangeError"},
      {"navigator.permissions.query({name: 'notifications'}).then(s => s.name + ' ' + s.state)",
       "notifications prompt"},
      // The status is a real event target of its own interface; its
      // handler attribute keeps an object and forgets anything else.
      {"navigator.permissions.query({name: 'geolocation'}).then(s => [s instanceof "
       "PermissionStatus, s instanceof EventTarget, Object.keys(s).length, s.onchange].join())",
       "true,true,0,"},
      {"navigator.permissions.query({name: 'camera'}).then(s => { let heard = 0;"
       " s.addEventListener('change', () => ++heard); s.onchange = () => ++heard;"
       " s.dispatchEvent(new Event('change')); const kept = typeof s.onchange; s.onchange = 5;"
       " return heard + ' ' + kept + ' ' + s.onchange; })",
       "2 function null"},
      {"navigator.permissions.query({name: 'microphone'}).then(s => Object.getOwnPropertyDescriptor("
       "PermissionStatus.prototype, 'state').get.call(new EventTarget())).catch(e => e.message)",
       "Illegal invocation"},
      {"Permissions.prototype.query.call({}, {name: 'camera'}).catch(e => e.message)",
       "Illegal invocation"},
      {"try { new Notification('hi'); 'made' } catch (e) { e.name }", "TypeError"},
      {"try { Notification('hi'); 'called' } catch (e) { e.name }", "TypeError"},
      {"try { new Notification(); 'made' } catch (e) { e.name }", "TypeError"},
      // The arguments are converted before the constructor refuses: the
      // options' members in their order, an unknown direction refused.
      {"(() => { const log = []; try { new Notification({toString() { log.push('title');"
       " return 't'; }}, {get dir() { log.push('dir'); return 'rtl'; },"
       " get body() { log.push('body'); return ''; }}); } catch (e) { log.push(e.name); }"
       " return log.join(); })()",
       "title,body,dir,TypeError"},
      {"try { new Notification('t', {dir: 'sideways'}); 'made' } catch (e) {"
       " String(/NotificationDirection/.test(e.message)) }",
       "true"},
      // A promise's operation: a callback that is no function rejects.
      {"Notification.requestPermission(7).then(() => 'asked', e => e.name)", "TypeError"},
      {"Notification.permission", "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(tab, c.script), c.expected);
  }
  EXPECT_EQ(answerer.prompts(), 0);
  // The old callback form hears the answer as the promise does.
  answerer.Expect({std::nullopt, false});
  EXPECT_EQ(Run(tab, "new Promise(r => Notification.requestPermission(answer => r('callback ' + "
                     "answer)))"),
            "callback denied");
  EXPECT_EQ(Run(tab, "Notification.permission"), "denied");
}

TEST_F(PermissionPromptEndToEndTest, AWalletPageGetsOnePromptForThreeAccountsThenOneForSolana) {
  content::WebContents* tab = OpenTab("dapp.localhost");
  auto* prompts = PermissionRequestManager::FromWebContents(tab);
  const std::vector<std::string> accounts = {"0x1111111111111111111111111111111111111111",
                                             "0x2222222222222222222222222222222222222222",
                                             "0x3333333333333333333333333333333333333333"};
  base::test::TestFuture<const std::vector<content::PermissionStatus>&> eth;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth,
                                                   tab->GetPrimaryMainFrame(), accounts,
                                                   eth.GetCallback());
  // One prompt, the accounts in the order asked; three answers, in order.
  std::vector<permissions::PermissionRequest*> shown = prompts->Requests();
  ASSERT_EQ(shown.size(), 3u);
  for (size_t i = 0; i < accounts.size(); ++i) {
    EXPECT_TRUE(shown[i]->requesting_origin().host().ends_with(accounts[i])) << i;
  }
  prompts->AcceptDenyCancel({shown[0], shown[2]}, {shown[1]}, {});
  EXPECT_EQ(eth.Get(), (std::vector<content::PermissionStatus>{
                           content::PermissionStatus::kGranted, content::PermissionStatus::kDenied,
                           content::PermissionStatus::kGranted}));
  EXPECT_EQ(ZelkoWalletPermissionContext::GetAllowedAccounts(mojom::CoinType::kEth,
                                                             tab->GetPrimaryMainFrame(), accounts),
            (std::vector<std::string>{accounts[0], accounts[2]}));

  const std::string solana = "BrG44HdsEhzapvs8bEqzvkq4egwevS3fRE6ze2ENo6S8";
  base::test::TestFuture<const std::vector<content::PermissionStatus>&> sol;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kSol,
                                                   tab->GetPrimaryMainFrame(), {solana},
                                                   sol.GetCallback());
  ASSERT_EQ(prompts->Requests().size(), 1u);
  EXPECT_EQ(prompts->Requests().front()->request_type(), permissions::RequestType::kZelkoSolana);
  ASSERT_TRUE(ZelkoWalletPermissionContext::AcceptOrCancel({solana}, IndexOf(base::Hours(24)),
                                                           tab));
  EXPECT_EQ(sol.Get(),
            std::vector<content::PermissionStatus>{content::PermissionStatus::kGranted});
  EXPECT_EQ(ZelkoWalletPermissionContext::GetAllowedAccounts(
                mojom::CoinType::kSol, tab->GetPrimaryMainFrame(),
                {solana, "brg44hdsehzapvs8beqzvkq4egwevs3fre6ze2eno6s8"}),
            std::vector<std::string>{solana});
  task_environment_.FastForwardBy(base::Hours(24));
  EXPECT_EQ(ZelkoWalletPermissionContext::GetAllowedAccounts(mojom::CoinType::kSol,
                                                             tab->GetPrimaryMainFrame(), {solana}),
            std::vector<std::string>{});
}


TEST_F(PermissionPromptEndToEndTest, ThePromptShowsInTheTabsWindowAndTheUsersClickDecides) {
  Browser* browser = OpenWindow({"maps.localhost"});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  BrowserView* window = BrowserView::GetBrowserViewForWidget(WindowOf(browser));
  ASSERT_TRUE(window);

  // 1. The page asks for its location: the bubble opens over the window,
  // hanging from the address field, naming the site.
  PendingScript position(tab, kGetPosition);
  WaitForPrompt(tab);
  PermissionPromptBubbleBaseView* bubble = OpenBubble(browser);
  ASSERT_TRUE(bubble);
  EXPECT_EQ(bubble->GetClassMetaData(), PermissionPromptBubbleOneOriginView::MetaData());
  EXPECT_EQ(bubble->browser(), browser);
  EXPECT_EQ(bubble->GetWidget()->parent(), WindowOf(browser));
  EXPECT_TRUE(bubble->GetWidget()->IsVisible());
  views::View* address = window->toolbar()->location_bar();
  EXPECT_EQ(bubble->GetAnchorView(), address);
  const gfx::Rect at = bubble->GetWidget()->GetWindowBoundsInScreen();
  EXPECT_EQ(at.y(), address->GetBoundsInScreen().bottom());
  EXPECT_EQ(at.x(), address->GetBoundsInScreen().x());
  EXPECT_TRUE(WindowOf(browser)->GetWindowBoundsInScreen().Contains(at));
  EXPECT_EQ(bubble->GetTitle(), u"maps.localhost wants to");
  // The product's controls are in it: the user keeps the grant for ever.
  auto* lifetime = FindView<PermissionLifetimeCombobox>(bubble);
  ASSERT_TRUE(lifetime);
  lifetime->SelectByUser(IndexOf(std::nullopt));
  DrawWindow(browser, "permission_prompt_in_window.png");
  // The footnote's link opens the site settings in a new tab in front of
  // the page; the bubble waits behind with its tab, as the user left it.
  auto* footnote = static_cast<StyledLabelWithLinks*>(bubble->footnote());
  ASSERT_TRUE(footnote);
  footnote->ClickLink(0);
  ASSERT_EQ(browser->tab_strip_model()->count(), 2);
  EXPECT_EQ(browser->tab_strip_model()->GetActiveWebContents()->GetVisibleURL(),
            GURL("redoze://settings/content"));
  EXPECT_FALSE(bubble->GetWidget()->IsVisible());
  browser->tab_strip_model()->ActivateTabAt(0);
  ASSERT_EQ(OpenBubble(browser), bubble);
  EXPECT_TRUE(bubble->GetWidget()->IsVisible());
  EXPECT_EQ(lifetime->GetSelectedIndex(), std::optional<size_t>(IndexOf(std::nullopt)));

  // A click at once is taken for one meant for the page: nothing happens.
  Click(bubble, u"Allow");
  ASSERT_EQ(OpenBubble(browser), bubble);
  EXPECT_FALSE(position.IsReady());
  task_environment_.FastForwardBy(base::Seconds(1));
  Click(bubble, u"Allow");
  EXPECT_FALSE(OpenBubble(browser));
  EXPECT_EQ(position.Take(), "position 52.5,13.25");
  EXPECT_EQ(Setting("maps.localhost", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ALLOW);
  EXPECT_EQ(Run(tab, kQueryGeolocation), "granted");

  // 2. Notifications: the user blocks them, for as long as the list
  // offers first (until the site's pages are closed).
  PendingScript notifications(tab, "Notification.requestPermission()");
  WaitForPrompt(tab);
  bubble = OpenBubble(browser);
  ASSERT_TRUE(bubble);
  ASSERT_TRUE(FindView<PermissionLifetimeCombobox>(bubble));
  EXPECT_EQ(FindView<PermissionLifetimeCombobox>(bubble)->GetSelectedIndex(),
            std::optional<size_t>(IndexOf(base::TimeDelta())));
  task_environment_.FastForwardBy(base::Seconds(1));
  Click(bubble, u"Block");
  EXPECT_EQ(notifications.Take(), "denied");
  EXPECT_FALSE(OpenBubble(browser));
  EXPECT_EQ(Setting("maps.localhost", ContentSettingsType::NOTIFICATIONS), CONTENT_SETTING_BLOCK);

  // 3. The grant for ever outlives the browser, and a week: the page
  // gets its position without a question. The block ended with the
  // browser: the page may ask again.
  StopProfile();
  task_environment_.AdvanceClock(base::Days(7));
  StartProfile();
  EXPECT_EQ(Setting("maps.localhost", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ALLOW);
  Browser* again = OpenWindow({"maps.localhost"});
  content::WebContents* later = again->tab_strip_model()->GetActiveWebContents();
  EXPECT_EQ(Run(later, kGetPosition), "position 52.5,13.25");
  EXPECT_FALSE(OpenBubble(again));
  EXPECT_EQ(Run(later, "Notification.permission"), "default");
}

TEST_F(PermissionPromptEndToEndTest, ABubbleShowsOnlyWithItsTabAndEndsWithTabAndWindow) {
  Browser* browser = OpenWindow({"maps.localhost", "news.localhost"});
  TabStripModel* tabs = browser->tab_strip_model();
  content::WebContents* maps = tabs->GetWebContentsAt(0);
  ASSERT_EQ(tabs->GetActiveWebContents(), tabs->GetWebContentsAt(1));

  // A tab in the background asks: its bubble waits for the tab.
  PendingScript asked(maps, kGetPosition);
  WaitForPrompt(maps);
  EXPECT_FALSE(OpenBubble(browser));
  tabs->ActivateTabAt(0);
  PermissionPromptBubbleBaseView* bubble = OpenBubble(browser);
  ASSERT_TRUE(bubble);
  EXPECT_TRUE(bubble->GetWidget()->IsVisible());
  // Another tab comes to the front: the bubble hides, and comes back with
  // its tab, the same bubble.
  task_environment_.FastForwardBy(base::Seconds(1));
  tabs->ActivateTabAt(1);
  EXPECT_FALSE(bubble->GetWidget()->IsVisible());
  tabs->ActivateTabAt(0);
  EXPECT_EQ(OpenBubble(browser), bubble);
  EXPECT_TRUE(bubble->GetWidget()->IsVisible());
  // Shown anew, it takes no click at once: one meant for the other tab
  // must not answer it.
  Click(bubble, u"Allow");
  ASSERT_EQ(OpenBubble(browser), bubble);
  EXPECT_FALSE(asked.IsReady());

  // The tab moves to another window, which knows nothing of the question:
  // it is dismissed, and the page hears no permission.
  std::unique_ptr<content::WebContents> moved = tabs->DetachWebContentsAtForInsertion(0);
  Browser* other = Browser::Create(Browser::CreateParams(profile_.get(), true));
  other->tab_strip_model()->InsertWebContentsAt(0, std::move(moved), TabStripModel::ADD_ACTIVE);
  other->window()->Show();
  EXPECT_EQ(asked.Take(), "error 1");
  EXPECT_FALSE(OpenBubble(browser));
  EXPECT_FALSE(OpenBubble(other));
  EXPECT_EQ(Setting("maps.localhost", ContentSettingsType::GEOLOCATION), CONTENT_SETTING_ASK);
  // ... and when it asks again there, the bubble is that window's.
  PendingScript again(maps, kGetPosition);
  WaitForPrompt(maps);
  ASSERT_TRUE(OpenBubble(other));
  EXPECT_EQ(OpenBubble(other)->browser(), other);

  // The window closes with the bubble open: the question ends unanswered.
  content::WebContents* news = tabs->GetActiveWebContents();
  PendingScript closing(news, "Notification.requestPermission()");
  WaitForPrompt(news);
  ASSERT_TRUE(OpenBubble(browser));
  other->window()->Close();
  browser->window()->Close();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
  EXPECT_EQ(Setting("news.localhost", ContentSettingsType::NOTIFICATIONS), CONTENT_SETTING_ASK);
}

TEST_F(PermissionPromptEndToEndTest, AnEmbeddedSitesStorageQuestionNamesBothSites) {
  Browser* browser = OpenWindow({"news.localhost"});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const GURL page = server_.GetURL("news.localhost", "/");
  struct Case {
    const char* requesting;
    bool two_origins;
  } cases[] = {
      {"http://comments.localhost/", true},
      // The page's own origin: one site, one name.
      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requesting ? c.requesting : "the page");
    permissions::PermissionRequestData data;
    data.request_type = permissions::RequestType::kStorageAccess;
    data.requesting_origin = c.requesting ? GURL(c.requesting) : page.DeprecatedGetOriginAsURL();
    data.embedding_origin = page.DeprecatedGetOriginAsURL();
    base::test::TestFuture<ContentSetting, bool, bool> decided;
    PermissionRequestManager::FromWebContents(tab)->AddRequest(
        std::make_unique<permissions::PermissionRequest>(data, decided.GetCallback(),
                                                         base::OnceClosure()));
    WaitForPrompt(tab);
    PermissionPromptBubbleBaseView* bubble = OpenBubble(browser);
    ASSERT_TRUE(bubble);
    if (c.two_origins) {
      ASSERT_EQ(bubble->GetClassMetaData(), PermissionPromptBubbleTwoOriginView::MetaData());
      auto* two = static_cast<PermissionPromptBubbleTwoOriginView*>(bubble);
      EXPECT_EQ(two->requesting_host(), u"comments.localhost");
      EXPECT_EQ(two->embedding_host(), u"news.localhost");
      EXPECT_NE(bubble->GetTitle().find(u"comments.localhost"), std::u16string::npos);
      EXPECT_NE(two->description()->GetText().find(u"news.localhost"), std::u16string::npos);
      // The product's lifetime row is there, and the bubble is as wide as
      // both its own width and the row need.
      auto* lifetime = FindView<PermissionLifetimeCombobox>(bubble);
      ASSERT_TRUE(lifetime);
      EXPECT_GE(bubble->fixed_width(), PermissionPromptBubbleTwoOriginView::kTwoOriginBubbleWidth);
      EXPECT_GE(bubble->fixed_width(), lifetime->parent()->GetPreferredSize().width() +
                                           bubble->margins().left() + bubble->margins().right());
      DrawWindow(browser, "permission_prompt_two_origin.png");
    } else {
      EXPECT_EQ(bubble->GetClassMetaData(), PermissionPromptBubbleOneOriginView::MetaData());
    }
    task_environment_.FastForwardBy(base::Seconds(1));
    Click(bubble, u"Block");
    EXPECT_EQ(std::get<0>(decided.Take()), CONTENT_SETTING_BLOCK);
    EXPECT_FALSE(OpenBubble(browser));
  }
}

TEST_F(PermissionPromptEndToEndTest, CameraAndMicrophoneShareOnePromptAndOneLifetime) {
  Browser* browser = OpenWindow({"maps.localhost"});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  constexpr char kQueryBoth[] =
      "Promise.all(['camera', 'microphone'].map(name => "
      "navigator.permissions.query({name}))).then(s => s.map(p => p.name + ' ' + p.state)"
      ".join(', '))";
  EXPECT_EQ(Run(tab, kQueryBoth), "camera prompt, microphone prompt");

  // A call asks for both (pages have no media devices here: the browser's
  // code asks, as a call would): one bubble, a line for each.
  content::PermissionRequestDescription description;
  description.permissions = {content::PermissionType::kVideoCapture,
                             content::PermissionType::kAudioCapture};
  base::test::TestFuture<const std::vector<content::PermissionStatus>&> answers;
  profile_->GetPermissionController()->RequestPermissionsFromCurrentDocument(
      tab->GetPrimaryMainFrame(), description, answers.GetCallback());
  WaitForPrompt(tab);
  PermissionPromptBubbleBaseView* bubble = OpenBubble(browser);
  ASSERT_TRUE(bubble);
  std::vector<permissions::RequestType> types;
  for (permissions::PermissionRequest* request : bubble->prompt_delegate()->Requests()) {
    types.push_back(request->request_type());
  }
  EXPECT_EQ(types, (std::vector<permissions::RequestType>{permissions::RequestType::kCameraStream,
                                                          permissions::RequestType::kMicStream}));
  auto* lifetime = FindView<PermissionLifetimeCombobox>(bubble);
  ASSERT_TRUE(lifetime);
  lifetime->SelectByUser(IndexOf(base::Hours(24)));
  DrawWindow(browser, "permission_prompt_camera_microphone.png");
  task_environment_.FastForwardBy(base::Seconds(1));
  Click(bubble, u"Allow");
  EXPECT_EQ(answers.Get(), (std::vector<content::PermissionStatus>{
                               content::PermissionStatus::kGranted,
                               content::PermissionStatus::kGranted}));
  EXPECT_EQ(Setting("maps.localhost", ContentSettingsType::MEDIASTREAM_CAMERA),
            CONTENT_SETTING_ALLOW);
  EXPECT_EQ(Setting("maps.localhost", ContentSettingsType::MEDIASTREAM_MIC), CONTENT_SETTING_ALLOW);
  EXPECT_EQ(Run(tab, kQueryBoth), "camera granted, microphone granted");
  // Both decisions wait in the expirations, under their settings' names.
  const std::string stored = profile_->GetPrefs()
                                 ->GetDict(permissions::kPermissionLifetimeExpirationsPref)
                                 .DebugString();
  EXPECT_NE(stored.find("media-stream-camera"), std::string::npos) << stored;
  EXPECT_NE(stored.find("media-stream-mic"), std::string::npos) << stored;

  // A day later both end together.
  task_environment_.FastForwardBy(base::Hours(24));
  EXPECT_EQ(Run(tab, kQueryBoth), "camera prompt, microphone prompt");
  EXPECT_TRUE(profile_->GetPrefs()->GetDict(permissions::kPermissionLifetimeExpirationsPref).empty());
}

// A wallet prompt in a window is the wallet panel, at its site-connection
// view naming the accounts and the site, not a permission bubble; the
// panel's answer answers each account, and the panel closes with the
// prompt. Switching tabs dismisses a waiting prompt and closes the panel.
TEST_F(PermissionPromptEndToEndTest, AWalletPromptInAWindowIsTheWalletPanelWhichAnswersEachAccount) {
  Browser* browser = OpenWindow({"dapp.localhost", "other.localhost"});
  browser->tab_strip_model()->ActivateTabAt(0);
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  const std::vector<std::string> accounts = {"0x1111111111111111111111111111111111111111",
                                             "0x2222222222222222222222222222222222222222"};
  ZelkoBrowserView* view = ZelkoBrowserView::From(browser->window());
  ASSERT_TRUE(view);
  WalletButton* button = static_cast<ZelkoToolbarView*>(view->toolbar())->wallet_button();
  ASSERT_TRUE(button);
  base::test::TestFuture<const std::vector<content::PermissionStatus>&> eth;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth,
                                                   tab->GetPrimaryMainFrame(), accounts,
                                                   eth.GetCallback());
  WaitForPrompt(tab);
  EXPECT_FALSE(OpenBubble(browser));
  WalletTabHelper* helper = WalletTabHelper::FromWebContents(tab);
  ASSERT_TRUE(helper->IsShowingBubble());
  WalletPanelBubbleDelegate* delegate = WalletPanelBubbleDelegate::FromTab(tab);
  EXPECT_EQ(button, delegate->manager()->anchor_view());
  const GURL panel = delegate->manager()->contents()->GetVisibleURL();
  EXPECT_EQ("connectWithSite", panel.ref());
  EXPECT_EQ("addr=" + accounts[0] + "&addr=" + accounts[1] + "&origin-spec=" +
                url::Origin::Create(server_.GetURL("dapp.localhost", "/")).Serialize() +
                "&etld-plus-one=dapp.localhost",
            base::UnescapeURLComponent(
                panel.query(), base::UnescapeRule::PATH_SEPARATORS |
                                   base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS));
  DrawWindow(browser, "permission_prompt_wallet_in_window.png");
  ASSERT_TRUE(ZelkoWalletPermissionContext::AcceptOrCancel(accounts, IndexOf(std::nullopt), tab));
  EXPECT_EQ(eth.Get(), (std::vector<content::PermissionStatus>{
                           content::PermissionStatus::kGranted,
                           content::PermissionStatus::kGranted}));
  EXPECT_EQ(ZelkoWalletPermissionContext::GetAllowedAccounts(mojom::CoinType::kEth,
                                                             tab->GetPrimaryMainFrame(), accounts),
            accounts);
  EXPECT_TRUE(base::test::RunUntil([&] { return !helper->IsShowingBubble(); }));

  // A second site asks; the user switches tabs: dismissed, panel closed.
  const std::string solana = "BrG44HdsEhzapvs8bEqzvkq4egwevS3fRE6ze2ENo6S8";
  base::test::TestFuture<const std::vector<content::PermissionStatus>&> sol;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kSol,
                                                   tab->GetPrimaryMainFrame(), {solana},
                                                   sol.GetCallback());
  WaitForPrompt(tab);
  ASSERT_TRUE(helper->IsShowingBubble());
  browser->tab_strip_model()->ActivateTabAt(1);
  EXPECT_EQ(sol.Get(), std::vector<content::PermissionStatus>{content::PermissionStatus::kAsk});
  EXPECT_FALSE(helper->IsShowingBubble());
}

}  // namespace
}  // namespace zelko
