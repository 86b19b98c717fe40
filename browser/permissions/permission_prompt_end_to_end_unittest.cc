// Permission prompts end to end: the browser-process object, the product's
// content browser client and keyed services, profiles stored in a
// directory (their preference file is what a restart reads), renderers on
// their own threads with the product's renderer client, pages on the
// loopback server, and the wall clock under the test's control.
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/permissions/permission_lifetime_manager_factory.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/views/permission_bubble/permission_lifetime_combobox.h"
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

class LoadWaiter : public content::WebContentsObserver {
 public:
  explicit LoadWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidStopLoading() override { loop_.Quit(); }
  void Wait() { loop_.Run(); }

 private:
  base::RunLoop loop_;
};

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
    StartProfile();
  }

  ~PermissionPromptEndToEndTest() override {
    content::GeolocationServiceImpl::SetPositionOverride(nullptr);
    tabs_.clear();
    StopProfile();
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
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
    tabs_.clear();
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  content::WebContents* OpenTab(const std::string& host) {
    tabs_.push_back(content::WebContents::Create(content::WebContents::CreateParams(profile_.get())));
    content::WebContents* tab = tabs_.back().get();
    TabHelpers::AttachTabHelpers(tab);
    LoadWaiter waiter(tab);
    tab->GetController().LoadURL(server_.GetURL(host, "/"));
    waiter.Wait();
    return tab;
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
    base::Value value = RunScriptInPage(tab, script);
    return value.is_string() ? value.GetString() : "<not a string>";
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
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
      {"try { new Notification('hi'); 'made' } catch (e) { e.name }", "TypeError"},
      {"try { Notification.requestPermission(7); 'asked' } catch (e) { e.name }", "TypeError"},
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

}  // namespace
}  // namespace zelko
