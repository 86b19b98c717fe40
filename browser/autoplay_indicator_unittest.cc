// The autoplay indicator end to end: a window of the product, its location
// bar's indicators, a page on the loopback server with media that asks to
// play by itself, renderers on their own threads with the product's
// renderer client and the profile's autoplay setting.
#include <memory>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/ui/content_settings/zelko_content_setting_bubble_models.h"
#include "browser/ui/content_settings/zelko_content_setting_image_models.h"
#include "browser/ui/zelko_browser.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/talvex_content_browser_client.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/prefs/testing_pref_service.h"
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
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace {

// Create it before the load is started, or the stop could come before anything is listening. A
// stop that arrives before loop.Run() is not lost, because a RunLoop that was already told to quit
// returns at once. A RunLoop runs only once, so each wait needs a new StopWaiter.
class StopWaiter : public content::WebContentsObserver {
 public:
  explicit StopWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidStopLoading() override { loop.Quit(); }
  base::RunLoop loop;
};

// The constructor brings up the browser process, clients, profile, server and window in the order
// in which they depend on each other, and the destructor takes them down by hand. Checks in the
// constructor are EXPECT, since ASSERT returns from the function and does not compile there.
class AutoplayIndicatorTest : public testing::Test {
 protected:
  AutoplayIndicatorTest() {
    // The command line belongs to the whole process, so a second test in the same run finds it
    // already set.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(user_data_.GetPath()));
    // Holds a raw pointer to the startup data, which is therefore declared before process_ and
    // outlives it.
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    // Both clients are registered globally by the address of a member, so the destructor has to
    // clear them before the members go.
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    // Registered before Start(), when the server begins to answer. Serve is static, so the handler
    // holds no pointer to the fixture.
    server_.RegisterRequestHandler(base::BindRepeating(&AutoplayIndicatorTest::Serve));
    EXPECT_TRUE(server_.Start());
    // Maps the test hosts to the loopback address, where server_ listens, so neither needs a real
    // DNS entry.
    for (const char* host : {"site.test", "community.talvex.com"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), /*user_gesture=*/true));
    browser_->window()->Show();
  }

  ~AutoplayIndicatorTest() override {
    // Windows go first because they use the profile. The drain after it runs the tasks that
    // closing posted while the profile, the clients and the process object still exist.
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    task_environment_.RunUntilIdle();
  }

  static std::unique_ptr<net::test_server::HttpResponse> Serve(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_content_type("text/html");
    // Just the exact path "/media" gets the autoplay attribute. Every other path gets the plain
    // page, and that includes "/clip.webm" itself, so the video never receives real media: the
    // tests depend on the request to play, not on playback.
    response->set_content(request.relative_url == "/media"
                              ? "<html><body><video autoplay src=\"/clip.webm\"></video></body></html>"
                              : "<html><body><video src=\"/clip.webm\"></video></body></html>");
    return response;
  }

  // The port is the one the server got in Start(), so this is of use only afterwards.
  GURL Url(const char* path) const { return server_.GetURL("site.test", path); }
  HostContentSettingsMap* map() { return HostContentSettingsMapFactory::GetForProfile(profile_.get()); }
  content::WebContents* tab() { return browser_->tab_strip_model()->GetActiveWebContents(); }

  // Loads `url` in the window's tab (a new one the first time).
  void Load(const GURL& url) {
    if (!tab()) {
      // The empty tab is opened and drained before the waiter exists, so that its own load events
      // cannot end the wait for `url`.
      browser_->AddTabAt(GURL(), -1, /*foreground=*/true);
      task_environment_.RunUntilIdle();
    }
    StopWaiter waiter(tab());
    tab()->GetController().LoadURL(url);
    waiter.loop.Run();
  }

  // The window's indicators that show now, by image type.
  std::vector<int> Shown() {
    std::vector<int> shown;
    for (ContentSettingImageModel* model :
         browser_->window()->GetLocationBar()->GetContentSettingImageModels()) {
      if (model->is_visible()) {
        shown.push_back(model->image_type());
      }
    }
    return shown;
  }

  // Picks the last model, which relies on autoplay being last in the list, as the first test
  // checks. The model is returned whether or not it is visible, so a bubble can also be made while
  // autoplay is allowed.
  ContentSettingImageModel* AutoplayModel() {
    std::vector<ContentSettingImageModel*> models =
        browser_->window()->GetLocationBar()->GetContentSettingImageModels();
    return models.empty() ? nullptr : models.back();
  }

  // Stores whatever `setting` is passed, not just a block. A failed ASSERT here leaves this helper
  // only; the calling test goes on.
  void BlockAutoplayFor(const GURL& url, ContentSetting setting) {
    const auto [primary, secondary] =
        HostContentSettingsMap::GetNarrowestPatterns(url, url, ContentSettingsType::AUTOPLAY);
    ASSERT_TRUE(map()->SetContentSettingCustomScope(primary, secondary,
                                                    ContentSettingsType::AUTOPLAY, setting));
  }

  // Declared first and so destroyed last: the members below may still need a task runner while
  // they are torn down.
  base::test::TaskEnvironment task_environment_;
  // The two scoped embedders come before profile_ and browser_, so they are in place when the
  // profile and the window are made.
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  base::ScopedTempDir user_data_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  net::test_server::EmbeddedTestServer server_;
  Browser* browser_ = nullptr;
};

TEST_F(AutoplayIndicatorTest, TheProductsIndicatorsReplaceCookiesAndJavaScript) {
  std::vector<int> types;
  for (ContentSettingImageModel* model :
       browser_->window()->GetLocationBar()->GetContentSettingImageModels()) {
    // Collects hidden models too, unlike Shown(), so the whole list and its order are compared.
    types.push_back(model->image_type());
  }
  // Images, pop-ups and location keep their order; autoplay comes last.
  EXPECT_EQ((std::vector<int>{1, 3, 4, kAutoplayImageType}), types);
  EXPECT_FALSE(AutoplayModel()->should_announce());
}

TEST_F(AutoplayIndicatorTest, ABlockedAutoplayShowsTheIndicatorAndItsBubbleAllowsTheSite) {
  // Allowed by default: the page plays, nothing shows.
  Load(Url("/media"));
  EXPECT_TRUE(Shown().empty());

  BlockAutoplayFor(Url("/"), CONTENT_SETTING_BLOCK);
  // Lets tasks posted by the settings change run before the page is loaded again.
  task_environment_.RunUntilIdle();
  Load(Url("/media"));
  EXPECT_EQ(std::vector<int>{kAutoplayImageType}, Shown());
  EXPECT_EQ(kAutoplayBlockedText, AutoplayModel()->tooltip());
  ASSERT_TRUE(AutoplayModel()->icon());

  // Media that does not ask to play: no indicator, even though blocked.
  Load(Url("/still"));
  EXPECT_TRUE(Shown().empty());
  Load(Url("/media"));
  ASSERT_EQ(std::vector<int>{kAutoplayImageType}, Shown());

  // The user's own block: keep-blocking is checked, and may change.
  std::unique_ptr<ContentSettingBubbleModel> bubble =
      AutoplayModel()->CreateBubbleModel(nullptr, tab());
  EXPECT_EQ(kAutoplayBlockedText, bubble->title());
  // Must be an ASSERT, since the next check indexes the items. Item 0 allows the site, item 1
  // keeps it blocked.
  ASSERT_EQ(2u, bubble->radio_group().radio_items.size());
  // The label carries the whole origin, with scheme and the server's port, not just the host name.
  EXPECT_EQ(u"Allow autoplay for " + base::UTF8ToUTF16(url::Origin::Create(Url("/")).Serialize()),
            bubble->radio_group().radio_items[0]);
  EXPECT_EQ(1, bubble->radio_group().default_item);
  EXPECT_TRUE(bubble->radio_group().user_managed);

  // Allowing stores allow for the site and reloads: the page plays.
  bubble->OnRadioClicked(0);
  // Clicking only selects; CommitChanges() stores and reloads. The waiter is therefore made
  // between the two, ahead of the load it waits for.
  StopWaiter reload(tab());
  bubble->CommitChanges();
  reload.loop.Run();
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            map()->GetContentSetting(Url("/"), Url("/"), ContentSettingsType::AUTOPLAY));
  EXPECT_TRUE(Shown().empty());

  // Allowed: allow is checked; keeping blocked stores block (2) again.
  bubble = AutoplayModel()->CreateBubbleModel(nullptr, tab());
  EXPECT_EQ(0, bubble->radio_group().default_item);
  // block_setting() is what choosing item 1 would store.
  EXPECT_EQ(CONTENT_SETTING_BLOCK, static_cast<AutoplayBubbleModel*>(bubble.get())->block_setting());
  bubble->OnRadioClicked(1);
  StopWaiter again(tab());
  bubble->CommitChanges();
  again.loop.Run();
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            map()->GetContentSetting(Url("/"), Url("/"), ContentSettingsType::AUTOPLAY));
  EXPECT_EQ(std::vector<int>{kAutoplayImageType}, Shown());

  // The same choice as before changes nothing and does not reload.
  bubble = AutoplayModel()->CreateBubbleModel(nullptr, tab());
  bubble->OnRadioClicked(1);
  bubble->CommitChanges();
  // No task runs between the commit and this check, so a reload started by the commit would still
  // be in progress here.
  EXPECT_FALSE(tab()->IsLoading());

  // Learn more, through the window's bubble delegate: the product's forum
  // in a new foreground tab.
  bubble = AutoplayModel()->CreateBubbleModel(browser_->content_setting_bubble_model_delegate(), tab());
  static_cast<ContentSettingSimpleBubbleModel*>(bubble.get())->OnLearnMoreClicked();
  // The tab used so far plus the new one. The visible URL already names a navigation that is still
  // pending, so the test need not wait for the forum page.
  EXPECT_EQ(2, browser_->tab_strip_model()->count());
  EXPECT_EQ(GURL(ZelkoContentSettingBubbleDelegate::kCommunityForumURL), tab()->GetVisibleURL());
}

TEST_F(AutoplayIndicatorTest, APolicySettingIsShownButCannotBeChanged) {
  BlockAutoplayFor(Url("/"), CONTENT_SETTING_BLOCK);
  task_environment_.RunUntilIdle();
  Load(Url("/media"));
  ASSERT_EQ(std::vector<int>{kAutoplayImageType}, Shown());
  // The policy arrives after the page was blocked by the user's setting, so the indicator is
  // already showing and only the bubble made next is built under the policy.
  profile_->GetTestingPrefService()->SetManagedPref(
      "profile.managed_default_content_settings.autoplay", base::Value(CONTENT_SETTING_BLOCK));
  std::unique_ptr<ContentSettingBubbleModel> bubble =
      AutoplayModel()->CreateBubbleModel(nullptr, tab());
  EXPECT_EQ(1, bubble->radio_group().default_item);
  EXPECT_FALSE(bubble->radio_group().user_managed);
  bubble->OnRadioClicked(0);
  // The click on item 0 is ignored: the selection stays at the default, item 1, without any
  // commit.
  EXPECT_EQ(1, bubble->selected_item());
}

}  // namespace
