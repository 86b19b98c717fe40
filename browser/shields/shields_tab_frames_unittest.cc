// What a tab's frames hear from the shields over their own interface, with
// real renderers: every frame, at every commit, the tab's allowed-once
// script origins and whether to reduce the language it reports.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "browser/net/zelko_reduce_language_network_delegate_helper.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/shields/shields_tab_observer.h"
#include "components/prefs/testing_pref_service.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/test/load_stop_waiter.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace {

// Every message any frame received, as text, across renderer threads.
struct Received {
  std::mutex lock;
  std::vector<std::string> messages;
  // The frames' interface implementations that still exist.
  std::atomic<int> alive{0};

  void Add(std::string message) {
    std::lock_guard<std::mutex> hold(lock);
    messages.push_back(std::move(message));
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> hold(lock);
    return std::move(messages);
  }
};

class RecordingShields : public zelko_shields::mojom::ZelkoShields {
 public:
  RecordingShields(Received* received, std::string frame) : received_(received), frame_(frame) {
    ++received_->alive;
  }
  ~RecordingShields() override { --received_->alive; }
  void SetScriptOriginsAllowedOnce(const std::vector<std::string>& origins) override {
    std::string text = frame_ + " allowed once:";
    for (const std::string& origin : origins) {
      text += " " + origin;
    }
    received_->Add(text);
  }
  void SetReduceLanguage(bool enabled) override {
    received_->Add(frame_ + " reduce language: " + (enabled ? "yes" : "no"));
  }

 private:
  Received* const received_;
  const std::string frame_;
};

// A renderer whose frames record what the shields tell them.
class RecordingRendererClient : public content::ContentRendererClient {
 public:
  explicit RecordingRendererClient(Received* received) : received_(received) {}
  void RenderFrameCreated(content::RenderFrame* frame) override {
    const std::string name = frame->IsMainFrame() ? "main" : "child";
    frame->associated_interfaces()->AddInterface<zelko_shields::mojom::ZelkoShields>(
        base::BindRepeating(
            [](Received* received, std::string name,
               mojo::PendingReceiver<zelko_shields::mojom::ZelkoShields> receiver) {
              mojo::MakeSelfOwnedReceiver(std::make_unique<RecordingShields>(received, name),
                                          std::move(receiver));
            },
            received_, name));
  }

 private:
  Received* const received_;
};

class ShieldsTabFramesTest : public testing::Test {
 protected:
  ShieldsTabFramesTest() {
    // The tab helpers the browser attaches look up the profile's services.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content(request.relative_url == "/"
                                    ? "<p>page</p><iframe src=/frame.html></iframe>"
                                    : "<p>frame</p>");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    profile_->GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
  }
  ~ShieldsTabFramesTest() override {
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  Received received_;
  RecordingRendererClient renderer_client_{&received_};
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
};

TEST_F(ShieldsTabFramesTest, EveryFrameHearsTheAllowedOnceListAndTheLanguageFlagAtEachCommit) {
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(tab.get());
  content::LoadStopWaiter waiter(tab.get());
  tab->GetController().LoadURL(server_.GetURL("site.test", "/"));
  waiter.Wait();
  task_environment_.RunUntilIdle();
  std::vector<std::string> first = received_.Take();
  // The main frame at its commit and again at its child's; the child at
  // its own.
  EXPECT_NE(std::find(first.begin(), first.end(), "main allowed once:"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "main reduce language: yes"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "child allowed once:"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "child reduce language: yes"), first.end());

  // The user allows a script origin once and turns the language reduction
  // off; the normal reload keeps the list.
  ShieldsTabObserver* observer = ShieldsTabObserver::FromWebContents(tab.get());
  ASSERT_TRUE(observer);
  observer->AllowScriptsOnce({"https://cdn.test"});
  profile_->GetPrefs()->SetBoolean(zelko::kReduceLanguagePref, false);
  tab->GetController().Reload(content::ReloadType::NORMAL, false);
  waiter.Wait();
  task_environment_.RunUntilIdle();
  std::vector<std::string> second = received_.Take();
  EXPECT_NE(std::find(second.begin(), second.end(), "child allowed once: https://cdn.test"),
            second.end());
  EXPECT_NE(std::find(second.begin(), second.end(), "child reduce language: no"), second.end());
  EXPECT_EQ(std::find(second.begin(), second.end(), "child reduce language: yes"), second.end());
}

// What one frame heard, in order.
std::vector<std::string> Of(const std::vector<std::string>& messages, const std::string& frame) {
  std::vector<std::string> of;
  for (const std::string& message : messages) {
    if (message.starts_with(frame + " ")) {
      of.push_back(message);
    }
  }
  return of;
}

// Each frame has one remote from its renderer frame's start until the
// renderer frame or the frame goes: a frame hears, in order, what its
// start tells it and what each commit tells it; a renderer that comes back
// hears the tab's allowed-once list as soon as its frame exists again.
TEST_F(ShieldsTabFramesTest, EachFrameKeepsOneRemoteFromItsStartUntilItGoes) {
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(tab.get());
  ShieldsTabObserver* observer = ShieldsTabObserver::FromWebContents(tab.get());
  ASSERT_TRUE(observer);
  content::LoadStopWaiter waiter(tab.get());
  tab->GetController().LoadURL(server_.GetURL("site.test", "/"));
  waiter.Wait();
  task_environment_.RunUntilIdle();
  // The child's start (an empty list is not sent), then its commit.
  EXPECT_EQ(Of(received_.Take(), "child"),
            (std::vector<std::string>{"child reduce language: yes", "child allowed once:",
                                      "child reduce language: yes"}));
  EXPECT_EQ(2u, observer->shields_remote_count_for_testing());

  // A frame's host replaced by another: the old one's remote is closed and
  // the new one hears what a new frame hears. (The platform keeps a frame's
  // host for the frame's life, so this is asked of the observer directly.)
  content::RenderFrameHost* child = nullptr;
  tab->ForEachRenderFrameHost([&](content::RenderFrameHost* frame) {
    if (frame->GetParent()) {
      child = frame;
    }
  });
  ASSERT_TRUE(child);
  static_cast<content::WebContentsObserver*>(observer)->RenderFrameHostChanged(
      child, tab->GetPrimaryMainFrame());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, observer->shields_remote_count_for_testing());
  EXPECT_EQ(Of(received_.Take(), "main"), std::vector<std::string>{"main reduce language: yes"});
  static_cast<content::WebContentsObserver*>(observer)->RenderFrameHostChanged(nullptr, child);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2u, observer->shields_remote_count_for_testing());
  EXPECT_EQ(Of(received_.Take(), "child"), std::vector<std::string>{"child reduce language: yes"});

  // The next page has no sub-frame: the child's remote goes with it.
  tab->GetController().LoadURL(server_.GetURL("site.test", "/frame.html"));
  waiter.Wait();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, observer->shields_remote_count_for_testing());
  received_.Take();

  // The renderer goes: so does the main frame's remote. The user allows an
  // origin once and the tab reloads in a new renderer, whose frame hears
  // the list at its start and again at the commit.
  tab->GetRenderProcessHost()->Shutdown();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0u, observer->shields_remote_count_for_testing());
  // What the renderer bound for its frames went with it.
  EXPECT_EQ(0, received_.alive);
  observer->AllowScriptsOnce({"https://cdn.test"});
  tab->GetController().Reload(content::ReloadType::NORMAL, false);
  waiter.Wait();
  task_environment_.RunUntilIdle();
  const std::vector<std::string> main = Of(received_.Take(), "main");
  EXPECT_EQ(2, std::count(main.begin(), main.end(), "main allowed once: https://cdn.test"));
  ASSERT_FALSE(main.empty());
  EXPECT_EQ(1u, observer->shields_remote_count_for_testing());
}

class StatusCounter : public ZelkoShieldsTabHelper::Observer {
 public:
  void OnShieldsStatusChanged() override { ++changes; }
  int changes = 0;
};

// The panel hears when the shields of the tab's site are switched, from
// wherever the switch came, and nothing of other sites or other settings;
// its icon address names the page's directory.
TEST_F(ShieldsTabFramesTest, TheHelperTellsOfItsSitesShieldsAndNamesTheSitesIcon) {
  auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
  TabHelpers::AttachTabHelpers(tab.get());
  content::LoadStopWaiter waiter(tab.get());
  const GURL page = server_.GetURL("site.test", "/a/b.html?q=1#f");
  tab->GetController().LoadURL(page);
  waiter.Wait();
  task_environment_.RunUntilIdle();
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab.get());
  ASSERT_TRUE(helper);

  const std::string directory = "http%3A%2F%2Fsite.test%3A" + std::to_string(server_.port()) +
                                "%2Fa%2F";
  EXPECT_EQ(helper->MakeFaviconUrl(false).spec(),
            "redoze://favicon2/?size=16&scaleFactor=2x&showFallbackMonogram=&pageUrl=" + directory);
  const std::string marked = helper->MakeFaviconUrl(true).spec();
  EXPECT_EQ(marked.rfind(helper->MakeFaviconUrl(false).spec() + "&v=", 0), 0u) << marked;
  EXPECT_GT(marked.size(), helper->MakeFaviconUrl(false).spec().size() + 3);

  StatusCounter counter;
  helper->AddObserver(&counter);
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_.get());
  const struct {
    const char* what;
    std::string primary;
    ContentSettingsType type;
    bool heard;
  } cases[] = {
      {"this site's shields", "[*.]site.test", ContentSettingsType::ZELKO_SHIELDS, true},
      {"another site's shields", "other.test", ContentSettingsType::ZELKO_SHIELDS, false},
      {"this site's ads", "[*.]site.test", ContentSettingsType::ZELKO_ADS, false},
      // The map's providers may each tell of a default change.
      {"the shields' default", "*", ContentSettingsType::ZELKO_SHIELDS, true},
  };
  ContentSetting value = CONTENT_SETTING_BLOCK;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    counter.changes = 0;
    if (c.primary == "*") {
      map->SetDefaultContentSetting(c.type, value);
    } else {
      map->SetContentSettingCustomScope(ContentSettingsPattern::FromString(c.primary),
                                        ContentSettingsPattern::Wildcard(), c.type, value);
    }
    value = value == CONTENT_SETTING_BLOCK ? CONTENT_SETTING_ALLOW : CONTENT_SETTING_BLOCK;
    task_environment_.RunUntilIdle();
    EXPECT_EQ(counter.changes > 0, c.heard) << counter.changes;
  }
  helper->RemoveObserver(&counter);

  // An administrator's default decides the site's shields.
  EXPECT_FALSE(helper->IsShieldsManagedByPolicy());
  profile_->GetTestingPrefService()->SetManagedPref(
      "profile.managed_default_content_settings.zelkoShields", base::Value(CONTENT_SETTING_BLOCK));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(helper->IsShieldsManagedByPolicy());
  EXPECT_FALSE(helper->GetZelkoShieldsEnabled());
}

}  // namespace
