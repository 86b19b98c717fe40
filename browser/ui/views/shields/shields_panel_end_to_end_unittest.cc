// The shields button and panel end to end: the product's browser process
// with its ad-block engine loaded from a list file, a window of the
// product's views over a page on the loopback server whose ads the list
// blocks, the panel page served as an internal page into its own renderer
// (its script drawing what the browser pushes and calling back through its
// handlers), and the site's reloads seen from the server's side.
#include <malloc.h>

#include <algorithm>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "browser/resources/shields/shields_panel_resources.h"
#include "content/public/browser/web_ui_data_source.h"
#include "base/test/test_data_util.h"
#include "content/public/browser/url_data_source.h"
#include "components/talvex_shields/browser/features.h"
#include "base/test/scoped_feature_list.h"
#include "base/json/json_reader.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/resources/shields/shields_resource_ids.h"
#include "browser/ui/test/view_clicks.h"
#include "browser/test/page_outline.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/adblock_demo/filter_list_files_provider.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/shields/shields_tab_observer.h"
#include "browser/shields/shields_update_throttle.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/ui/views/location_bar/zelko_actions_container.h"
#include "browser/ui/views/shields/shields_badge_image_source.h"
#include "browser/ui/views/shields/shields_panel_bubble.h"
#include "redoze/browser/ui/views/bubble/webui_contents_wrapper_service.h"
#include "browser/ui/views/shields/zelko_shields_action_view.h"
#include "browser/ui/webcompat_reporter/webcompat_reporter_dialog.h"
#include "browser/ui/webui/shields/shields_data_handler_impl.h"
#include "browser/ui/webui/shields/shields_panel_ui.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/zelko_browser_process_impl.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/cookie_manager.h"
#include "net/cookies/canonical_cookie.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_ui.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/controls/button/button_controller.h"
#include "base/strings/strcat.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile_impl.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "renderer/frame/device_binding.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/views/widget/widget.h"

namespace zelko {
namespace {

// A third-party ad host, and a first-party ad that only the aggressive
// level blocks.
constexpr char kFilters[] = "||ads.test^\n/own-ad.png\n";

// Two ads (an image and a script) on the server's port, and the site's
// own image.
std::string PageFor(const std::string& port) {
  return "<html><body><p>news</p>"
         "<img src=\"http://ads.test:" + port + "/banner.png\">"
         "<script src=\"http://ads.test:" + port + "/track.js\"></script>"
         "<img src=\"/own.png\">"
         "</body></html>";
}

class LoadWaiter : public content::WebContentsObserver {
 public:
  explicit LoadWaiter(content::WebContents* tab) : content::WebContentsObserver(tab) {}
  void DidStopLoading() override { loop_.Quit(); }
  void Wait() { loop_.Run(); }

 private:
  base::RunLoop loop_;
};

// What the server was asked for, by host and path, and the Cookie header
// the latest such request carried ("-": none).
class RequestLog {
 public:
  void Add(const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string key = request.HostAndPath();
    ++counts_[key];
    auto cookie = request.headers.find("Cookie");
    cookies_[key] =
        cookie == request.headers.end() ? "-" : cookie->second;
  }
  int Count(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_[key];
  }
  std::string CookieHeader(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return cookies_.count(key) ? cookies_[key] : "never asked";
  }
  int AdRequests() { return Count("ads.test/banner.png") + Count("ads.test/track.js"); }

 private:
  std::mutex mutex_;
  std::map<std::string, int> counts_;
  std::map<std::string, std::string> cookies_;
};

// A press and release of the left button on the shields button, as the
// window system delivers them to the window.
void ShieldsPanelEndToEndTest_Press(ZelkoShieldsActionView* button) {
  ClickViewThroughItsWindow(button);
}

class ShieldsPanelEndToEndTest : public testing::Test {
 protected:
  ShieldsPanelEndToEndTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    talvex_shields::AdBlockService* service = process_->GetAdBlockService();
    const base::FilePath list = process_.user_data_dir().Append("list.txt");
    EXPECT_TRUE(base::WriteFile(list, kFilters));
    lists_ = std::make_unique<talvex_demo::FilterListFilesProvider>(
        service->filters_provider_manager(), std::vector<base::FilePath>{list},
        talvex_shields::EngineRole::kDefault);
    base::test::TestFuture<std::vector<std::string>> read;
    lists_->Load(read.GetCallback());
    EXPECT_TRUE(read.Get().empty());
    base::test::TestFuture<void> built;
    service->RunWhenEnginesBuilt(built.GetCallback());
    EXPECT_TRUE(built.Wait());

    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](RequestLog* log, const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          log->Add(request);
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          if (request.relative_url == "/") {
            response->set_content_type("text/html");
            auto host = request.headers.find("Host");
            const std::string value = host == request.headers.end() ? "" : host->second;
            response->set_content(PageFor(value.substr(value.find(':') + 1)));
          } else if (request.relative_url == "/levels") {
            // What each of the panel's levels decides: a third-party ad, a
            // first-party one, the site's own script.
            response->set_content_type("text/html");
            auto host = request.headers.find("Host");
            const std::string value = host == request.headers.end() ? "" : host->second;
            response->set_content("<html><body><img src=\"http://ads.test:" +
                                  value.substr(value.find(':') + 1) +
                                  "/banner.png\"><img src=\"/own-ad.png\">"
                                  "<script src=\"/own.js\"></script></body></html>");
          } else if (request.relative_url == "/flood") {
            // Fetches blocked URLs of some 330 bytes each in batches, as many
            // as it is asked for.
            response->set_content_type("text/html");
            auto host = request.headers.find("Host");
            const std::string value = host == request.headers.end() ? "" : host->second;
            response->set_content(
                "<html><body><script>const pad = '?' + 'x'.repeat(300);"
                "window.flood = async (from, to) => {"
                "  for (let i = from; i < to; i += 500) {"
                "    const batch = [];"
                "    for (let j = i; j < Math.min(to, i + 500); ++j) {"
                "      batch.push(fetch('http://ads.test:" + value.substr(value.find(':') + 1) +
                "/f' + j + pad).then(() => 'loaded', () => 'refused'));"
                "    }"
                "    await Promise.all(batch);"
                "  }"
                "  document.title = 'done ' + to;"
                "};</script></body></html>");
          } else if (request.relative_url == "/scripts") {
            response->set_content_type("text/html");
            response->set_content("<html><body><script src=\"/own.js\"></script></body></html>");
          } else if (request.relative_url == "/cookies") {
            // The site's own cookie, and a cross-site image that sets one.
            response->set_content_type("text/html");
            auto host = request.headers.find("Host");
            const std::string value = host == request.headers.end() ? "" : host->second;
            response->set_content("<html><body><img src=\"http://other.test:" +
                                  value.substr(value.find(':') + 1) +
                                  "/c.png\"></body></html>");
            response->AddCustomHeader("Set-Cookie", "first=1");
          } else if (request.relative_url == "/c.png") {
            response->set_content_type("image/png");
            response->set_content("");
            response->AddCustomHeader("Set-Cookie", "cross=1");
          } else if (request.relative_url == "/own.js") {
            response->set_content_type("text/javascript");
            response->set_content("window.ownRan = true;");
          } else if (request.relative_url == "/track.js") {
            response->set_content_type("text/javascript");
            response->set_content("window.tracked = true;");
          } else {
            response->set_content_type("image/png");
            response->set_content("");
          }
          return response;
        },
        &log_));
    EXPECT_TRUE(server_.Start());
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    profile_ = ProfileImpl::Create(process_.user_data_dir().Append("Default"),
                                   Profile::Kind::kRegular);
    BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(profile_.get());
    for (const char* host : {"site.test", "ads.test", "other.test"}) {
      profile_->GetDefaultStoragePartition()->AddHostResolverRule(host, "127.0.0.1");
    }
  }

  ~ShieldsPanelEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    profile_.reset();
    task_environment_.RunUntilIdle();
    lists_.reset();
    content::RenderProcessHost::RegisterRendererFactory({});
    task_environment_.RunUntilIdle();
    views::Widget::SetColorMixerHook(nullptr);
  }

  Browser* OpenWindow(const std::string& host, const std::string& path = "/") {
    Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
    const GURL url = server_.GetURL(host, path);
    content::WebContents* tab = browser->AddTabAt(url, -1, true);
    // Waits for the state, not for a load event: the load may end before a
    // waiter made now could hear of it.
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
    browser->window()->Show();
    CatchUpWithRedraws();
    return browser;
  }

  // The button and the panel redraw at most once a frame: the frame's
  // time passes on the mock clock, and the last redraw happens.
  void CatchUpWithRedraws() {
    task_environment_.FastForwardBy(ShieldsUpdateThrottle::kFrameInterval);
  }

  static ZelkoShieldsActionView* ButtonOf(Browser* browser) {
    ZelkoBrowserView* view = ZelkoBrowserView::From(browser->window());
    return static_cast<ZelkoShieldsActionView*>(view->actions_container()->shields_button());
  }

  static void Press(ZelkoShieldsActionView* button) { ShieldsPanelEndToEndTest_Press(button); }

  void Draw(Browser* browser, const std::string& name) {
    std::unique_ptr<gfx::Canvas> canvas = DrawWindowWithChildren(browser->window()->GetWidget());
    ASSERT_TRUE(canvas);
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    ASSERT_TRUE(base::CreateDirectory(dir));
    ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII(name)));
  }

  // The renderer gathers a page's changes for a short while (on the mock
  // clock here) before it tells the window what to draw.
  bool OutlineShows(content::WebContents* page, const std::u16string& text) {
    task_environment_.FastForwardBy(base::Milliseconds(100));
    return PageOutlineShows(page, text);
  }

  static std::string Text(content::WebContents* page, const std::string& script) {
    base::Value value = RunScriptInPage(page, script);
    return value.is_string() ? value.GetString() : "<not a string>";
  }

  // What the panel page shows: its state, count and listed ads, as its
  // script drew them from the browser's pushes.
  static std::string PanelShows(content::WebContents* panel) {
    return Text(panel,
                "document.body.getAttribute('data-shields') + ' ' + document.getElementById('count').textContent"
                " + ' ' + document.getElementById('ads').children.length");
  }
  // Runs until the panel shows the trackers-and-ads and fingerprinting
  // levels and the scripts switch of `expected`, as its script drew the
  // browser's answer.
  std::string WaitForLevels(content::WebContents* panel, const std::string& expected) {
    std::string shown;
    for (int i = 0; i < 50; ++i) {
      shown = Text(panel, "String(document.body.getAttribute('data-levels'))");
      if (shown == expected) {
        break;
      }
      base::RunLoop().RunUntilIdle();
      CatchUpWithRedraws();
    }
    return shown;
  }

  // Runs until `script` reads `expected` in `page` (a reloaded page's own
  // script may run a task or so after its requests were seen).
  static std::string WaitForText(content::WebContents* page, const std::string& script,
                                 const std::string& expected) {
    std::string shown;
    for (int i = 0; i < 50; ++i) {
      shown = Text(page, script);
      if (shown == expected) {
        break;
      }
      base::RunLoop().RunUntilIdle();
    }
    return shown;
  }

  // Runs until the panel shows `expected` (pushes come a task or so after
  // the reload that brings them, the last at most a frame later).
  std::string WaitForPanel(content::WebContents* panel, const std::string& expected) {
    std::string shown;
    for (int i = 0; i < 50; ++i) {
      shown = PanelShows(panel);
      if (shown == expected) {
        break;
      }
      base::RunLoop().RunUntilIdle();
      CatchUpWithRedraws();
    }
    return shown;
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  // The panel's texts as the shipped locale pack holds them.
  ScopedProductResourcesForTesting resources_{process_.user_data_dir()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  RequestLog log_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<talvex_demo::FilterListFilesProvider> lists_;
  std::unique_ptr<ProfileImpl> profile_;
};

TEST_F(ShieldsPanelEndToEndTest, TheButtonCountsThePanelShowsAndTogglingShieldsReloadsTheSite) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab);
  ASSERT_TRUE(helper);

  // 1. Both ads were refused before they reached the server; the site's own
  // image was not.
  EXPECT_EQ(0, log_.AdRequests());
  EXPECT_EQ(1, log_.Count("site.test/own.png"));
  EXPECT_EQ(2, helper->GetTotalBlockedCount());
  ZelkoShieldsActionView* button = ButtonOf(browser);
  EXPECT_EQ(ZelkoShieldsActionView::IconKind::kShieldsUpBadge, button->icon_kind());
  EXPECT_EQ("2", button->badge_text());
  EXPECT_EQ(u"Talvex Shields: 2 blocked", button->GetTooltipText());
  Draw(browser, "shields_button_badge.png");

  // 2. A press opens the panel: an internal page with its own controller,
  // whose script shows what the browser sends.
  Press(button);
  ShieldsPanelBubbleManager* manager = button->bubble_manager();
  ASSERT_TRUE(manager);
  ASSERT_TRUE(manager->bubble_widget());
  content::WebContents* panel = manager->contents();
  ASSERT_TRUE(panel);
  // The panel's page may have loaded while the press ran.
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return !panel->IsLoading() && panel->GetLastCommittedURL().is_valid(); }));
  ASSERT_TRUE(panel->GetWebUI());
  auto* controller = static_cast<ShieldsPanelWebUI*>(panel->GetWebUI()->GetController());
  EXPECT_EQ(browser, controller->browser());
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  ASSERT_TRUE(controller->data_handler());
  EXPECT_EQ(helper, controller->data_handler()->active_shields_data_controller());
  EXPECT_EQ("site.test", Text(panel, "document.getElementById('host').textContent"));
  // Its texts are the string pack's, all 42 of them, none empty.
  const std::map<uint16_t, std::string> shipped = ScopedProductResourcesForTesting::ShippedTexts();
  EXPECT_EQ(shipped.at(talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_UP),
            Text(panel, "document.getElementById('state').textContent"));
  EXPECT_EQ(shipped.at(talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_ADVANCED_CTRLS),
            Text(panel, "document.getElementById('advanced-label').textContent"));
  EXPECT_EQ("42 0",
            Text(panel, "(() => { const k = Object.keys(loadTimeData.data)"
                        ".filter(k => k.startsWith('zelkoShield')); "
                        "return k.length + ' ' + k.filter(k => !loadTimeData.data[k]).length; })()"));
  EXPECT_EQ(server_.GetURL("ads.test", "/banner.png").spec(),
            Text(panel, "document.getElementById('ads').children[0].textContent"));
  EXPECT_TRUE(OutlineShows(panel, u"site.test"));
  Draw(browser, "shields_panel_open.png");

  // 3. Shields down from the page's own button: the site reloads and its
  // ads reach the server; the panel and the button follow.
  {
    LoadWaiter waiter(tab);
    EXPECT_EQ("clicked", Text(panel, "document.getElementById('toggle').dispatchEvent(new Event('click')); 'clicked'"));
    waiter.Wait();
  }
  // The server notes a request on its own threads.
  EXPECT_TRUE(base::test::RunUntil([&] { return log_.AdRequests() == 2; }));
  EXPECT_EQ(2, log_.Count("site.test/"));
  EXPECT_EQ(2, log_.AdRequests());
  EXPECT_FALSE(helper->GetZelkoShieldsEnabled());
  EXPECT_EQ("down 0 0", WaitForPanel(panel, "down 0 0"));
  EXPECT_EQ(ZelkoShieldsActionView::IconKind::kShieldsDown, button->icon_kind());
  EXPECT_EQ("", button->badge_text());
  EXPECT_TRUE(OutlineShows(
      panel, base::UTF8ToUTF16(shipped.at(talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_DOWN))));
  Draw(browser, "shields_panel_shields_down.png");

  // 4. Up again: the next load refuses the ads once more.
  {
    LoadWaiter waiter(tab);
    Text(panel, "document.getElementById('toggle').dispatchEvent(new Event('click')); 'clicked'");
    waiter.Wait();
  }
  EXPECT_EQ(3, log_.Count("site.test/"));
  EXPECT_EQ(2, log_.AdRequests());
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  EXPECT_EQ("2", button->badge_text());

  // 5. A second press closes the panel; the next one shows the kept page.
  Press(button);
  EXPECT_FALSE(manager->bubble_widget());
  Press(button);
  EXPECT_TRUE(manager->bubble_widget());
  EXPECT_EQ(panel, manager->contents());
  // The page's own close (Escape) reaches the bubble through its host.
  Text(panel, "shieldsPanel.closePanel(); 'closed'");
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(manager->bubble_widget());
}

// The button acts as a menu button: the panel is there as the pointer goes
// down, the release does nothing more, and the next press closes it. Other
// features find it by its element name.
TEST_F(ShieldsPanelEndToEndTest, ThePanelOpensAsThePointerGoesDownAndTheButtonIsFoundByName) {
  Browser* browser = OpenWindow("site.test");
  ZelkoShieldsActionView* button = ButtonOf(browser);
  EXPECT_EQ(button->menu_button_controller(), button->button_controller());
  EXPECT_EQ(gfx::Insets(), button->GetInsets());
  EXPECT_EQ(gfx::ALIGN_CENTER, button->GetHorizontalAlignment());
  EXPECT_TRUE(button->GetHasInkDropActionOnClick());
  EXPECT_EQ(u"Talvex Shields", button->GetAccessibleName());
  EXPECT_EQ(ZelkoShieldsActionView::kShieldsActionIcon,
            *button->GetProperty(views::kElementIdentifierKey));
  views::Widget* widget = button->GetWidget();

  widget->LayoutRootViewIfNecessary();
  const gfx::Point center = button->GetBoundsInRootView().CenterPoint();
  auto mouse = [&](ui::EventType type) {
    ui::MouseEvent event(type, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&event);
  };
  mouse(ui::EventType::kMousePressed);
  ASSERT_TRUE(button->bubble_manager());
  EXPECT_TRUE(button->bubble_manager()->bubble_widget());
  mouse(ui::EventType::kMouseReleased);
  EXPECT_TRUE(button->bubble_manager()->bubble_widget());
  mouse(ui::EventType::kMousePressed);
  EXPECT_FALSE(button->bubble_manager()->bubble_widget());
  mouse(ui::EventType::kMouseReleased);
  EXPECT_FALSE(button->bubble_manager()->bubble_widget());
}

// The tooltip writes the count as the locale does, grouped, while the badge
// stops at "99+".
TEST_F(ShieldsPanelEndToEndTest, TheTooltipGroupsALargeCountAsTheLocaleWritesIt) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab);
  ASSERT_TRUE(helper);
  ZelkoShieldsActionView* button = ButtonOf(browser);
  const int already = helper->GetTotalBlockedCount();
  for (int i = 0; i < 1000; ++i) {
    helper->RecordBlockedResource(ZelkoShieldsTabHelper::kAdsKind, "https://ads.test/a" + std::to_string(i) + ".png");
  }
  for (int i = 0; helper->GetTotalBlockedCount() < 1234; ++i) {
    helper->RecordBlockedResource(ZelkoShieldsTabHelper::kHttpUpgradesKind,
                                  "http://up.test/u" + std::to_string(i) + ".png");
    ASSERT_LT(i, 1000) << already;
  }
  CatchUpWithRedraws();
  EXPECT_EQ("99+", button->badge_text());
  EXPECT_EQ(base::StrCat({u"Talvex Shields: ", l10n_util::FormatNumber(1234), u" blocked"}),
            button->GetTooltipText());
  EXPECT_EQ(u"Talvex Shields: 1,234 blocked", button->GetTooltipText());
}

TEST_F(ShieldsPanelEndToEndTest, ThePanelsObjectRefusesBadArgumentsAndOtherPagesHaveNone) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoShieldsActionView* button = ButtonOf(browser);
  Press(button);
  content::WebContents* panel = button->bubble_manager()->contents();
  {
    LoadWaiter waiter(panel);
    waiter.Wait();
  }
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  const CookiesLevel cookies_before =
      ZelkoShieldsTabHelper::FromWebContents(tab)->GetCookiesLevel();
  struct Case {
    const char* script;
    const char* result;
  };
  const Case cases[] = {
      {"try { shieldsPanel.setShieldsEnabled('no'); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.setShieldsEnabled(); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.allowScriptsOnce('http://ads.test'); 'sent' } catch (e) { e.name }",
       "TypeError"},
      {"try { shieldsPanel.allowScriptsOnce([1]); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.allowScriptsOnce(new Array(1001).fill('x')); 'sent' }"
       " catch (e) { e.name }",
       "TypeError"},
      {"try { shieldsPanel.connect(3); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.setCookiesLevel(3); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.setCookiesLevel('1'); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.setCookiesLevel(0.5); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.setCookiesLevel(); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.setHttpsUpgradeMode(NaN); 'sent' } catch (e) { e.name }",
       "TypeError"},
      {"try { shieldsPanel.setHttpsUpgradeMode(-1); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.setForgetFirstPartyStorage(1); 'sent' } catch (e) { e.name }",
       "TypeError"},
      {"try { shieldsPanel.getSiteSettings({}); 'sent' } catch (e) { e.name }", "TypeError"},
      {"try { shieldsPanel.setShieldsEnabled.call({}, false); 'sent' } catch (e) { e.message }",
       "Illegal invocation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(c.result, Text(panel, c.script));
  }
  // Nothing of it reached the site: no reload, shields still up, its
  // levels as they were.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, log_.Count("site.test/"));
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab);
  EXPECT_TRUE(helper->GetZelkoShieldsEnabled());
  EXPECT_EQ(cookies_before, helper->GetCookiesLevel());
  EXPECT_EQ(HttpsUpgradeMode::kStandard, helper->GetHttpsUpgradeMode());
  EXPECT_FALSE(helper->GetForgetFirstPartyStorageEnabled());
  // A web page has no such object.
  EXPECT_EQ("undefined", Text(tab, "typeof shieldsPanel"));
}

TEST_F(ShieldsPanelEndToEndTest, PagesWithoutASiteOpenNoPanel) {
  // An internal page (the panel itself, opened in a tab).
  for (const char* url : {ShieldsPanelWebUI::kPageUrl}) {
    SCOPED_TRACE(url);
    Browser* browser = Browser::Create(Browser::CreateParams(profile_.get(), true));
    content::WebContents* tab = browser->AddTabAt(GURL(url), -1, true);
    LoadWaiter waiter(tab);
    waiter.Wait();
    browser->window()->Show();
    ASSERT_EQ(GURL(url), tab->GetLastCommittedURL());
    ZelkoShieldsActionView* button = ButtonOf(browser);
    Press(button);
    EXPECT_FALSE(button->bubble_manager());
  }
}

// Opens the panel of `button` and waits for its page.
content::WebContents* OpenPanel(ZelkoShieldsActionView* button) {
  ShieldsPanelEndToEndTest_Press(button);
  content::WebContents* panel = button->bubble_manager()->contents();
  // The panel's page may have loaded while the press ran.
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return !panel->IsLoading() && panel->GetLastCommittedURL().is_valid(); }));
  return panel;
}

TEST_F(ShieldsPanelEndToEndTest, ScriptsBlockedFromThePanelAreAllowedOnceFromItAndBlockedAgain) {
  Browser* browser = OpenWindow("site.test", "/scripts");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  EXPECT_EQ("true", Text(tab, "String(window.ownRan)"));
  content::WebContents* panel = OpenPanel(ButtonOf(browser));
  EXPECT_EQ("up 0 0", WaitForPanel(panel, "up 0 0"));

  // 1. Scripts blocked for the site: the reload runs none and the panel
  // lists what was refused (the document's scripting, reported under the
  // page's address, and its script).
  {
    LoadWaiter waiter(tab);
    Text(panel, "shieldsPanel.setScriptsBlocked(true); 'sent'");
    waiter.Wait();
  }
  EXPECT_EQ("undefined", Text(tab, "String(window.ownRan)"));
  const std::string own = server_.GetURL("site.test", "/own.js").spec();
  EXPECT_EQ("up 2 0", WaitForPanel(panel, "up 2 0"));
  EXPECT_EQ(server_.GetURL("site.test", "/scripts").GetWithEmptyPath().spec() + " " + own,
            Text(panel, "Array.prototype.map.call(document.getElementById('scripts').children,"
                        " e => e.textContent).join(' ')"));
  EXPECT_EQ("2", ButtonOf(browser)->badge_text());

  // 2. The page's "allow all once" button: the reload runs it, listed as
  // allowed and not counted.
  {
    LoadWaiter waiter(tab);
    Text(panel, "document.getElementById('allow-scripts').dispatchEvent(new Event('click')); 'ok'");
    waiter.Wait();
  }
  EXPECT_EQ("true", Text(tab, "String(window.ownRan)"));
  EXPECT_EQ("up 0 0", WaitForPanel(panel, "up 0 0"));
  // The allowed scripts' reports may come in the record a frame later.
  std::string allowed;
  for (int i = 0; i < 50 && (allowed = Text(panel, "String(document.getElementById('allowed')"
                                                   ".children.length)")) != "2";
       ++i) {
    CatchUpWithRedraws();
  }
  EXPECT_EQ("2", allowed);

  // 3. And blocked again from the page.
  {
    LoadWaiter waiter(tab);
    Text(panel, "document.getElementById('block-scripts').dispatchEvent(new Event('click')); 'ok'");
    waiter.Wait();
  }
  EXPECT_EQ("undefined", Text(tab, "String(window.ownRan)"));
  EXPECT_EQ("up 2 0", WaitForPanel(panel, "up 2 0"));
}

// The levels the panel shows, as its script drew the browser's answer.
std::string ShieldsPanelEndToEndTest_Settings(content::WebContents* panel) {
  base::Value value = RunScriptInPage(panel, "String(document.body.getAttribute('data-settings'))");
  return value.is_string() ? value.GetString() : "<not a string>";
}

std::string ShieldsPanelEndToEndTest_WaitForSettings(content::WebContents* panel,
                                                     const std::string& expected) {
  std::string shown;
  for (int i = 0; i < 50 && (shown = ShieldsPanelEndToEndTest_Settings(panel)) != expected; ++i) {
    base::RunLoop().RunUntilIdle();
  }
  return shown;
}

// Clicks the panel's button `id` and waits for the reload it brings.
void ShieldsPanelEndToEndTest_ClickAndWaitForReload(content::WebContents* panel,
                                                    content::WebContents* tab,
                                                    const std::string& id) {
  LoadWaiter waiter(tab);
  RunScriptInPage(panel, "document.getElementById('" + id + "').dispatchEvent(new Event('click'))");
  waiter.Wait();
}

// The panel's cookie, HTTPS-upgrade and forget-storage controls write the
// site's settings; the cookie level decides what the reload sends and
// keeps, and forgetting the site's storage empties its jar once its last
// tab has gone.
TEST_F(ShieldsPanelEndToEndTest, ThePanelsCookieUpgradeAndStorageControlsActOnTheSite) {
  Browser* browser = OpenWindow("site.test", "/cookies");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab);
  content::WebContents* panel = OpenPanel(ButtonOf(browser));
  EXPECT_EQ("up 0 0", WaitForPanel(panel, "up 0 0"));
  // The profile's cookie default, standard upgrades, storage kept.
  const std::string initial =
      base::NumberToString(static_cast<int>(helper->GetCookiesLevel())) + " 1 keep";
  EXPECT_EQ(initial, ShieldsPanelEndToEndTest_WaitForSettings(panel, initial));
  EXPECT_TRUE(base::test::RunUntil([&] { return log_.Count("other.test/c.png") == 1; }));
  EXPECT_EQ("-", log_.CookieHeader("site.test/cookies"));

  // 1. All cookies blocked: the reload carries none, the panel shows it.
  ShieldsPanelEndToEndTest_ClickAndWaitForReload(panel, tab, "cookies-1");
  EXPECT_TRUE(base::test::RunUntil([&] { return log_.Count("other.test/c.png") == 2; }));
  EXPECT_EQ(2, log_.Count("site.test/cookies"));
  EXPECT_EQ("-", log_.CookieHeader("site.test/cookies"));
  EXPECT_EQ("-", log_.CookieHeader("other.test/c.png"));
  EXPECT_EQ(CookiesLevel::kBlockAll, helper->GetCookiesLevel());
  EXPECT_EQ("1 1 keep", ShieldsPanelEndToEndTest_WaitForSettings(panel, "1 1 keep"));

  // 2. All allowed: the site's cookie of the first load is sent again.
  ShieldsPanelEndToEndTest_ClickAndWaitForReload(panel, tab, "cookies-2");
  EXPECT_EQ(3, log_.Count("site.test/cookies"));
  EXPECT_EQ("first=1", log_.CookieHeader("site.test/cookies"));
  EXPECT_EQ(CookiesLevel::kAllowAll, helper->GetCookiesLevel());
  EXPECT_EQ("2 1 keep", ShieldsPanelEndToEndTest_WaitForSettings(panel, "2 1 keep"));

  // 3. HTTPS upgrades strict, then off, each reloading the site. Strict
  // sends the reload over HTTPS, where nothing answers here, and never falls
  // back: the plain site is not asked, and the tab keeps the page it had.
  // Off reloads the plain page.
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_.get());
  const GURL site = tab->GetLastCommittedURL();
  ShieldsPanelEndToEndTest_ClickAndWaitForReload(panel, tab, "upgrade-0");
  EXPECT_EQ(3, log_.Count("site.test/cookies"));
  EXPECT_EQ(zelko_shields::BLOCK, zelko_shields::GetHttpsUpgradeControlType(map, site));
  EXPECT_EQ(site, tab->GetLastCommittedURL());
  // Nothing committed, and still the panel shows the level now set.
  EXPECT_EQ("2 0 keep", ShieldsPanelEndToEndTest_WaitForSettings(panel, "2 0 keep"));
  ShieldsPanelEndToEndTest_ClickAndWaitForReload(panel, tab, "upgrade-2");
  EXPECT_EQ(4, log_.Count("site.test/cookies"));
  EXPECT_EQ(zelko_shields::ALLOW, zelko_shields::GetHttpsUpgradeControlType(map, site));
  EXPECT_EQ("2 2 keep", ShieldsPanelEndToEndTest_WaitForSettings(panel, "2 2 keep"));

  // 4. Forgetting the site's storage reloads nothing and is shown at once;
  // a second click takes it back, a third sets it again.
  for (const char* expected : {"2 2 forget", "2 2 keep", "2 2 forget"}) {
    RunScriptInPage(panel, "document.getElementById('forget-storage').dispatchEvent(new Event('click'))");
    EXPECT_EQ(expected, ShieldsPanelEndToEndTest_WaitForSettings(panel, expected));
  }
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(4, log_.Count("site.test/cookies"));
  EXPECT_TRUE(helper->GetForgetFirstPartyStorageEnabled());

  // 5. Cross-site cookies blocked again (a site whose cookies are all
  // allowed keeps its storage), the site's last tab closes: once the
  // keep-alive time has passed its own cookies are gone from the jar.
  ShieldsPanelEndToEndTest_ClickAndWaitForReload(panel, tab, "cookies-0");
  EXPECT_EQ(5, log_.Count("site.test/cookies"));
  EXPECT_EQ("0 2 forget", ShieldsPanelEndToEndTest_WaitForSettings(panel, "0 2 forget"));
  auto own_cookies = [&] {
    int count = 0;
    for (const net::CanonicalCookie& cookie :
         profile_->GetDefaultStoragePartition()->GetCookieManager()->GetAllCookies()) {
      count += cookie.Name() == "first";
    }
    return count;
  };
  EXPECT_EQ(1, own_cookies());
  browser->tab_strip_model()->CloseWebContentsAt(0, 0);
  task_environment_.FastForwardBy(base::Seconds(31));
  EXPECT_EQ(0, own_cookies());
}

TEST_F(ShieldsPanelEndToEndTest, SwitchingTabsMovesTheButtonAndThePanelToTheNewTab) {
  Browser* browser = OpenWindow("site.test");
  ZelkoShieldsActionView* button = ButtonOf(browser);
  content::WebContents* panel = OpenPanel(button);
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));

  // A second tab, on a page with nothing to block.
  const GURL second_url = server_.GetURL("other.test", "/scripts");
  content::WebContents* second = browser->AddTabAt(second_url, -1, true);
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return !second->IsLoading() && second->GetLastCommittedURL() == second_url; }));
  EXPECT_EQ(ZelkoShieldsActionView::IconKind::kShieldsUp, button->icon_kind());
  EXPECT_EQ("up 0 0", WaitForPanel(panel, "up 0 0"));
  EXPECT_EQ("other.test", Text(panel, "document.getElementById('host').textContent"));

  // Back to the first: its count again.
  browser->tab_strip_model()->ActivateTabAt(0);
  EXPECT_EQ("2", button->badge_text());
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));

  // Closing the active tab while the panel is open moves both to the other;
  // closing the last leaves them with none.
  browser->tab_strip_model()->CloseWebContentsAt(0, 0);
  EXPECT_EQ(ZelkoShieldsActionView::IconKind::kShieldsUp, button->icon_kind());
  EXPECT_EQ("other.test", Text(panel, "document.getElementById('host').textContent"));
  browser->tab_strip_model()->CloseWebContentsAt(0, 0);
  base::RunLoop().RunUntilIdle();
}

// "Report a broken site" in the panel opens the report form for the tab the
// panel shows, marked as coming from the panel; a second press brings the
// same form forward instead of opening another.
TEST_F(ShieldsPanelEndToEndTest, ThePanelsReportButtonOpensTheReportFormForItsTab) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  content::WebContents* panel = OpenPanel(ButtonOf(browser));
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  EXPECT_EQ(nullptr, ShieldsDataHandlerImpl::ReportDialogForTesting(tab));
  EXPECT_EQ("Report a broken site",
            Text(panel, "document.getElementById('report-site').textContent"));

  RunScriptInPage(panel, "document.getElementById('report-site').dispatchEvent(new Event('click'))");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return ShieldsDataHandlerImpl::ReportDialogForTesting(tab) != nullptr; }));
  views::Widget* form = ShieldsDataHandlerImpl::ReportDialogForTesting(tab);
  auto dialogs =
      form->GetContentsView()->GetViewsOfClass<webcompat_reporter::WebcompatReporterDialogDelegate>();
  ASSERT_EQ(1u, dialogs.size());
  std::optional<base::Value> args = base::JSONReader::Read(dialogs.front()->GetDialogArgs());
  ASSERT_TRUE(args && args->is_dict());
  EXPECT_EQ(0, args->GetDict().FindInt("ui_source"));
  EXPECT_EQ(server_.GetURL("site.test", "/").spec(), *args->GetDict().FindString("url"));

  RunScriptInPage(panel, "shieldsPanel.reportSite()");
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(form, ShieldsDataHandlerImpl::ReportDialogForTesting(tab));
  EXPECT_EQ("TypeError", Text(panel, "try { shieldsPanel.reportSite.call({}); 'sent' } catch (e) { e.name }"));
}

// The page's load-time flags follow the features and the profile, and its
// site icon comes from the profile's icon source, which the page registers.
TEST_F(ShieldsPanelEndToEndTest, ThePanelsFlagsFollowTheFeaturesAndItsIconTheProfilesSource) {
  struct Case {
    bool features_on;
    const char* flags;
  };
  for (const Case& c : {Case{true, "true true false"}, Case{false, "false false false"}}) {
    SCOPED_TRACE(c.flags);
    base::test::ScopedFeatureList features;
    if (c.features_on) {
      features.InitWithFeatures({zelko_shields::features::kHttpsByDefault,
                                 zelko_shields::features::kZelkoForgetFirstPartyStorage},
                                {});
    } else {
      features.InitWithFeatures({}, {zelko_shields::features::kHttpsByDefault,
                                     zelko_shields::features::kZelkoForgetFirstPartyStorage});
    }
    Browser* browser = OpenWindow("site.test", "/scripts");
    content::WebContents* panel = OpenPanel(ButtonOf(browser));
    EXPECT_EQ("up 0 0", WaitForPanel(panel, "up 0 0"));
    EXPECT_EQ(c.flags, Text(panel,
                            "[loadTimeData.data.isHttpsByDefaultEnabled, "
                            "loadTimeData.data.isForgetFirstPartyStorageEnabled, "
                            "loadTimeData.data.isTorProfile].join(' ')"));
    EXPECT_TRUE(content::URLDataSource::Find(profile_.get(), "favicon2"));
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    const std::string icon = Text(panel, "document.getElementById('favicon').getAttribute('src')");
    EXPECT_EQ(ZelkoShieldsTabHelper::FromWebContents(tab)->MakeFaviconUrl(false).spec(), icon);
    EXPECT_EQ(0u, icon.find("redoze://favicon2/?size=16&scaleFactor=2x&"));
    browser->tab_strip_model()->CloseAllTabs();
    base::RunLoop().RunUntilIdle();
  }
}

// The panel's three images are its own data source's, as shipped, and the
// page shows the one of the site's state: shields up, then down.
TEST_F(ShieldsPanelEndToEndTest, ThePanelServesItsImagesAndShowsTheOneOfTheSitesState) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  content::WebContents* panel = OpenPanel(ButtonOf(browser));
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  content::WebUIDataSource* source =
      content::WebUIDataSource::Find(profile_.get(), ShieldsPanelWebUI::kHost);
  ASSERT_TRUE(source);
  const base::FilePath images =
      base::FilePath(base::test::SourceRoot()).Append("browser/resources/shields/shields_panel");
  std::vector<std::string> names;
  for (const auto& image : talvex_shields_resources::kShieldsPanelImages) {
    std::string bytes;
    ASSERT_TRUE(base::ReadFileToString(images.Append(image.path), &bytes)) << image.path;
    EXPECT_TRUE(bytes.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << image.path;
    EXPECT_EQ(bytes, source->GetResource(image.path).value_or("")) << image.path;
    EXPECT_EQ("image/svg+xml", content::WebUIDataSource::GetMimeType(image.path));
    names.push_back(image.path);
  }
  EXPECT_FALSE(source->GetResource("talvex_shields_panel.bundle.js.LICENSE.txt").value_or("").empty());
  const std::string state_icon = "document.getElementById('state-icon').getAttribute('src')";
  EXPECT_EQ(names[0], Text(panel, state_icon));
  EXPECT_EQ(names[2], Text(panel, "document.getElementById('report-icon').getAttribute('src')"));
  {
    LoadWaiter waiter(tab);
    Text(panel, "document.getElementById('toggle').dispatchEvent(new Event('click')); 'clicked'");
    waiter.Wait();
  }
  EXPECT_EQ("down 0 0", WaitForPanel(panel, "down 0 0"));
  EXPECT_EQ(names[1], Text(panel, state_icon));
}

// With bubbles kept per profile, the panel's page is the profile's: every
// window's button shows the one page, which outlives the buttons; the
// window it was made for going takes its handlers with it, not the page.
TEST_F(ShieldsPanelEndToEndTest, WithPerProfileBubblesEveryWindowShowsTheProfilesOnePanel) {
  base::test::ScopedFeatureList feature_list;
  feature_list.InitAndEnableFeature(features::kWebUIBubblePerProfilePersistence);
  Browser* first = OpenWindow("site.test");
  ZelkoShieldsActionView* first_button = ButtonOf(first);
  content::WebContents* panel = OpenPanel(first_button);
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  WebUIContentsWrapperService* kept =
      WebUIContentsWrapperServiceFactory::GetForProfile(profile_.get(), false);
  ASSERT_TRUE(kept);
  EXPECT_EQ(panel, kept->GetWebUIContentsWrapperFromURL(GURL(ShieldsPanelWebUI::kPageUrl))
                       ->web_contents());
  Press(first_button);
  EXPECT_FALSE(first_button->bubble_manager()->bubble_widget());

  Browser* second = OpenWindow("site.test");
  ZelkoShieldsActionView* second_button = ButtonOf(second);
  Press(second_button);
  ASSERT_TRUE(second_button->bubble_manager()->bubble_widget());
  EXPECT_EQ(panel, second_button->bubble_manager()->contents());
  // The page's close reaches the bubble that shows it now.
  Text(panel, "shieldsPanel.closePanel(); 'closed'");
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(second_button->bubble_manager()->bubble_widget());

  auto* controller = static_cast<ShieldsPanelWebUI*>(panel->GetWebUI()->GetController());
  EXPECT_EQ(first, controller->browser());
  first->window()->Close();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(controller->browser());
  EXPECT_FALSE(controller->data_handler());
  EXPECT_EQ(1u, kept->size());
  Press(second_button);
  EXPECT_TRUE(second_button->bubble_manager()->bubble_widget());
  EXPECT_EQ(panel, second_button->bubble_manager()->contents());
}

TEST(ShieldsBadgeTest, CountsGiveTheirBadgeTextAndTheBoxSitsInTheIcon) {
  struct Case {
    int count;
    const char* text;
  };
  for (const Case& c : {Case{0, ""}, Case{-3, ""}, Case{1, "1"}, Case{99, "99"}, Case{100, "99+"},
                        Case{12345, "99+"}}) {
    EXPECT_EQ(c.text, ShieldsBadgeImageSource::BadgeTextFor(c.count)) << c.count;
  }
  ShieldsBadgeImageSource one({34, 28});
  one.SetBadge(gfx::IconWithBadgeImageSource::Badge{"7", 0x00FFFFFF, 0xFF636472});
  std::unique_ptr<gfx::Canvas> canvas = one.Paint();
  // A one-digit count keeps the 14-wide box, even like the canvas.
  EXPECT_EQ(gfx::Rect(9, 5, 14, 14), one.badge_rect());
  // The count's colour: a text colour without alpha paints white, any
  // other is painted as given; the background is the icon's, not painted.
  struct Colour {
    SkColor text;
    SkColor painted;
  };
  for (const Colour& c : {Colour{0x00FFFFFF, SK_ColorWHITE}, Colour{0x00102030, SK_ColorWHITE},
                          Colour{0xFF00C000, 0xFF00C000}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.text);
    ShieldsBadgeImageSource source({34, 28});
    source.SetBadge(gfx::IconWithBadgeImageSource::Badge{"7", c.text, 0xFF636472});
    std::unique_ptr<gfx::Canvas> painted = source.Paint();
    ASSERT_TRUE(painted);
    // The glyph is drawn smooth, in the text colour at every pixel it
    // covers well (its edges with less alpha); nothing else is painted, the
    // box's colour least.
    int text_pixels = 0;
    int other_pixels = 0;
    const auto near = [](unsigned a, unsigned b) { return (a > b ? a - b : b - a) <= 2; };
    for (int y = 0; y < 28; ++y) {
      for (int x = 0; x < 34; ++x) {
        const SkColor pixel = painted->GetPixel(x, y);
        // The faintest edge pixels carry too little colour to tell.
        if (SkColorGetA(pixel) < 0x40) {
          continue;
        }
        const bool text = near(SkColorGetR(pixel), SkColorGetR(c.painted)) &&
                          near(SkColorGetG(pixel), SkColorGetG(c.painted)) &&
                          near(SkColorGetB(pixel), SkColorGetB(c.painted));
        ++(text ? text_pixels : other_pixels);
      }
    }
    EXPECT_GT(text_pixels, 5);
    EXPECT_EQ(0, other_pixels);
  }
  ShieldsBadgeImageSource wide({34, 28});
  wide.SetBadge(gfx::IconWithBadgeImageSource::Badge{"99+", SK_ColorWHITE, 0xFF636472});
  canvas = wide.Paint();
  EXPECT_LT(gfx::GetStringWidth(u"99+", gfx::FontList().Derive(wide.text_font_size() - 13,
                                                               gfx::FontList::Weight::kBold)),
            15);
  // No text, no box.
  ShieldsBadgeImageSource none({34, 28});
  canvas = none.Paint();
  EXPECT_TRUE(none.badge_rect().IsEmpty());
}

// Only the panel's own page gets the panel's handlers: a web page whose
// renderer asks for them is ended, while one asking for a name nobody
// serves merely has its pipe closed.
TEST_F(ShieldsPanelEndToEndTest, AWebPageAskingForThePanelsHandlersHasItsRendererEnded) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  content::RenderProcessHost* process =
      content::RenderProcessHost::FromID(frame->GetProcessId());
  ASSERT_TRUE(process);
  ASSERT_TRUE(process->IsInitialized());

  mojo::Remote<zelko_shields::mojom::PanelHandlerFactory> unknown;
  frame->GetInterface("zelko_shields.mojom.NoSuchInterface",
                      unknown.BindNewPipeAndPassReceiver().PassPipe());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(process->IsInitialized());

  mojo::Remote<zelko_shields::mojom::PanelHandlerFactory> factory;
  frame->GetInterface(zelko_shields::mojom::PanelHandlerFactory::Name_,
                      factory.BindNewPipeAndPassReceiver().PassPipe());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(factory.is_connected());
  EXPECT_FALSE(process->IsInitialized());
}



// Each level of the panel's advanced view is set from its buttons, reloads
// the site, and decides that next load: the trackers-and-ads level which
// ads reach the server (a first-party one only under the aggressive level),
// the fingerprinting level what the page reads of the browser, the scripts
// switch whether the site's script is asked for and runs.
TEST_F(ShieldsPanelEndToEndTest, EachLevelOfThePanelDecidesTheSitesNextLoad) {
  Browser* browser = OpenWindow("site.test", "/levels");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  content::WebContents* panel = OpenPanel(ButtonOf(browser));
  ASSERT_EQ("1 1 scripts-allowed", WaitForLevels(panel, "1 1 scripts-allowed"));
  const std::string kReading =
      "navigator.languages.join(',') + ' ' + "
      "(navigator.keyboard === null ? 'null' : typeof navigator.keyboard) + ' ' + "
      "String(window.ownRan)";
  auto reading = [&] { return Text(tab, kReading); };
  EXPECT_EQ(0, log_.Count("ads.test/banner.png"));
  EXPECT_EQ(1, log_.Count("site.test/own-ad.png"));
  EXPECT_EQ("en-US null true", reading());

  struct Step {
    const char* button;
    const char* levels;
    int third_party_ads;  // requests of the cross-site ad so far
    int first_party_ads;  // of the site's own ad
    int own_scripts;      // of the site's script
    const char* reading;
  } steps[] = {
      {"trackers-2", "2 1 scripts-allowed", 1, 2, 2, "en-US null true"},
      {"trackers-0", "0 1 scripts-allowed", 1, 2, 3, "en-US null true"},
      {"trackers-1", "1 1 scripts-allowed", 1, 3, 4, "en-US null true"},
      {"fingerprinting-0", "1 0 scripts-allowed", 1, 4, 5, "en-US,en null true"},
      {"fingerprinting-2", "1 2 scripts-allowed", 1, 5, 6, "en-US,en object true"},
      {"fingerprinting-1", "1 1 scripts-allowed", 1, 6, 7, "en-US null true"},
      {"scripts-blocked", "1 1 scripts-blocked", 1, 7, 7, "en-US null undefined"},
      {"scripts-blocked", "1 1 scripts-allowed", 1, 8, 8, "en-US null true"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.button << " to " << step.levels);
    const int loads = log_.Count("site.test/levels");
    ShieldsPanelEndToEndTest_ClickAndWaitForReload(panel, tab, step.button);
    EXPECT_TRUE(base::test::RunUntil([&] { return log_.Count("site.test/levels") == loads + 1; }));
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return log_.Count("site.test/own-ad.png") >= step.first_party_ads; }));
    EXPECT_EQ(step.levels, WaitForLevels(panel, step.levels));
    EXPECT_EQ(step.third_party_ads, log_.Count("ads.test/banner.png"));
    EXPECT_EQ(step.first_party_ads, log_.Count("site.test/own-ad.png"));
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return log_.Count("site.test/own.js") >= step.own_scripts; }));
    EXPECT_EQ(step.own_scripts, log_.Count("site.test/own.js"));
    EXPECT_EQ(step.reading, WaitForText(tab, kReading, step.reading));
  }
}

// The simple view shows the site's state and switch; the advanced one
// every level and list. The choice is the profile's: the switch writes it,
// the page reads it back, and the next page starts in it. The page shows
// its bubble through its handler once it has drawn, and knows where its
// window is.
TEST_F(ShieldsPanelEndToEndTest, TheSimpleAndAdvancedViewsAreTheProfilesChoice) {
  Browser* browser = OpenWindow("site.test");
  ZelkoShieldsActionView* button = ButtonOf(browser);
  content::WebContents* panel = OpenPanel(button);
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  PrefService* prefs = profile_->GetPrefs();
  const std::string view = "document.body.getAttribute('data-view') + ' ' + "
                           "document.getElementById('advanced').hidden";
  EXPECT_EQ("simple true", Text(panel, view));
  EXPECT_FALSE(prefs->GetBoolean(kShieldsAdvancedViewEnabledPref));
  const std::u16string aggressive =
      base::UTF8ToUTF16(ScopedProductResourcesForTesting::ShippedTexts().at(
          talvex_shields_resources::IDS_ZELKO_SHIELDS_PANEL_TRACKERS_AND_ADS_BLOCKED_AGG));
  EXPECT_TRUE(OutlineShows(panel, u"site.test"));
  EXPECT_FALSE(PageOutlineShows(panel, aggressive));
  Draw(browser, "shields_panel_simple_view.png");

  RunScriptInPage(panel,
                  "document.getElementById('advanced-toggle').dispatchEvent(new Event('click'))");
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ("advanced false", Text(panel, view));
  EXPECT_TRUE(prefs->GetBoolean(kShieldsAdvancedViewEnabledPref));
  EXPECT_TRUE(OutlineShows(panel, aggressive));
  Draw(browser, "shields_panel_advanced_view.png");
  RunScriptInPage(panel, "shieldsPanel.getAdvancedViewEnabled(v => { document.title = 'kept ' + v; })");
  EXPECT_TRUE(base::test::RunUntil([&] { return Text(panel, "document.title") == "kept true"; }));

  // The next page starts in the advanced view.
  {
    LoadWaiter waiter(panel);
    panel->GetController().Reload(content::ReloadType::NORMAL, false);
    waiter.Wait();
  }
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  EXPECT_EQ("true", Text(panel, "String(loadTimeData.data.isAdvancedViewEnabled)"));
  EXPECT_EQ("advanced false", Text(panel, view));
  RunScriptInPage(panel,
                  "document.getElementById('advanced-toggle').dispatchEvent(new Event('click'))");
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(prefs->GetBoolean(kShieldsAdvancedViewEnabledPref));

  // The window's place on the screen, as the page was told and after the
  // window moved.
  views::Widget* window = browser->window()->GetWidget();
  const gfx::Point origin = window->GetWindowBoundsInScreen().origin();
  EXPECT_EQ(base::NumberToString(origin.x) + "," + base::NumberToString(origin.y),
            Text(panel, "String(document.body.getAttribute('data-window-origin'))"));
  window->SetBounds(gfx::Rect(gfx::Point(140, 90), window->GetWindowBoundsInScreen().size()));
  RunScriptInPage(panel, "shieldsPanel.getWindowOrigin(o => { document.title = o.x + ',' + o.y; })");
  EXPECT_TRUE(base::test::RunUntil([&] { return Text(panel, "document.title") == "140,90"; }));

  // The page's own call shows its bubble.
  views::Widget* bubble = button->bubble_manager()->bubble_widget();
  ASSERT_TRUE(bubble);
  bubble->Hide();
  ASSERT_FALSE(bubble->IsVisible());
  RunScriptInPage(panel, "shieldsPanel.showPanel()");
  EXPECT_TRUE(base::test::RunUntil([&] { return bubble->IsVisible(); }));
}

// The panel follows the window to another site's tab; the record keeps the
// first site's icon until the page asks for the new one, which it does as
// soon as the site changes.
TEST_F(ShieldsPanelEndToEndTest, ThePanelAsksForTheIconOfEachNewSite) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* panel = OpenPanel(ButtonOf(browser));
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  const std::string icon = "document.getElementById('favicon').getAttribute('src')";
  const std::string first_icon = Text(panel, icon);
  EXPECT_NE(std::string::npos, first_icon.find("site.test")) << first_icon;
  EXPECT_EQ(std::string::npos, first_icon.find("&v=")) << first_icon;

  const GURL second_url = server_.GetURL("other.test", "/scripts");
  content::WebContents* second = browser->AddTabAt(second_url, -1, true);
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return !second->IsLoading() && second->GetLastCommittedURL() == second_url; }));
  EXPECT_EQ("up 0 0", WaitForPanel(panel, "up 0 0"));
  std::string shown;
  EXPECT_TRUE(base::test::RunUntil([&] {
    shown = Text(panel, icon);
    return shown.find("other.test") != std::string::npos;
  })) << shown;
  // A fresh address, so no image cache answers with the old icon.
  EXPECT_NE(std::string::npos, shown.find("&v=")) << shown;
}

// A renderer can send the data handler any number for a level: one outside
// its enumeration changes nothing and reloads nothing; the levels within
// it do.
TEST_F(ShieldsPanelEndToEndTest, TheDataHandlerRefusesLevelsOutsideTheirEnumerations) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab);
  content::WebContents* panel = OpenPanel(ButtonOf(browser));
  EXPECT_EQ("up 2 2", WaitForPanel(panel, "up 2 2"));
  auto* controller = static_cast<ShieldsPanelWebUI*>(panel->GetWebUI()->GetController());
  ShieldsDataHandlerImpl* handler = controller->data_handler();
  ASSERT_TRUE(handler);
  using zelko_shields::mojom::CookiesLevel;
  using zelko_shields::mojom::FingerprintingLevel;
  using zelko_shields::mojom::HttpsUpgradeMode;
  using zelko_shields::mojom::TrackersAndAdsLevel;
  const auto levels = [&] {
    return base::NumberToString(static_cast<int>(helper->GetTrackersAndAdsLevel())) + " " +
           base::NumberToString(static_cast<int>(helper->GetFingerprintingLevel())) + " " +
           base::NumberToString(static_cast<int>(helper->GetCookiesLevel())) + " " +
           base::NumberToString(static_cast<int>(helper->GetHttpsUpgradeMode()));
  };
  const std::string before = levels();
  for (const int value : {3, -1, 7, 1 << 30}) {
    SCOPED_TRACE(value);
    handler->SetCookiesLevel(static_cast<CookiesLevel>(value));
    handler->SetTrackersAndAdsLevel(static_cast<TrackersAndAdsLevel>(value));
    handler->SetFingerprintingLevel(static_cast<FingerprintingLevel>(value));
    handler->SetHttpsUpgradeMode(static_cast<HttpsUpgradeMode>(value));
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(before, levels());
    EXPECT_FALSE(tab->IsLoading());
  }
  EXPECT_EQ(1, log_.Count("site.test/"));
  // A level of the enumeration is set, and reloads the site.
  {
    LoadWaiter waiter(tab);
    handler->SetCookiesLevel(CookiesLevel::ALLOW_ALL);
    waiter.Wait();
  }
  EXPECT_EQ(::CookiesLevel::kAllowAll, helper->GetCookiesLevel());
  EXPECT_TRUE(base::test::RunUntil([&] { return log_.Count("site.test/") == 2; }));
}

// The page hands over at most 1,000 origins to allow once: exactly that
// many go to the tab, one more is refused before anything is sent.
TEST_F(ShieldsPanelEndToEndTest, ThePanelHandsOverAThousandOriginsAndRefusesMore) {
  Browser* browser = OpenWindow("site.test", "/scripts");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ShieldsTabObserver* observer = ShieldsTabObserver::FromWebContents(tab);
  ASSERT_TRUE(observer);
  content::WebContents* panel = OpenPanel(ButtonOf(browser));
  EXPECT_EQ("up 0 0", WaitForPanel(panel, "up 0 0"));
  const std::string origins = "Array.from({length: %d}, (_, i) => 'https://o' + i + '.test')";
  const auto call = [&](int count) {
    std::string list = origins;
    list.replace(list.find("%d"), 2, base::NumberToString(count));
    return Text(panel, "try { shieldsPanel.allowScriptsOnce(" + list +
                           "); 'sent' } catch (e) { e.name }");
  };
  EXPECT_EQ("TypeError", call(1001));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(observer->allowed_script_origins().empty());
  EXPECT_EQ(1, log_.Count("site.test/scripts"));
  {
    LoadWaiter waiter(tab);
    EXPECT_EQ("sent", call(1000));
    waiter.Wait();
  }
  ASSERT_EQ(1000u, observer->allowed_script_origins().size());
  EXPECT_EQ("https://o999.test", observer->allowed_script_origins().back());
}

// Counts the records the browser pushes to a page.
class CountingUIHandler : public zelko_shields::mojom::UIHandler {
 public:
  void OnSiteShieldsInfoChanged(zelko_shields::mojom::SiteShieldsInfoPtr info) override {
    ++records;
    last_total = info->total_blocked_resources;
  }
  int records = 0;
  int last_total = -1;
};

// A page whose requests are blocked by the thousand makes the panel's page
// and the button hear of it at most once per frame: the first report at
// once, the rest once the frame's time has passed, with the last count.
TEST_F(ShieldsPanelEndToEndTest, ThePanelAndTheButtonRedrawAtMostOncePerFrame) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab);
  ZelkoShieldsActionView* button = ButtonOf(browser);
  EXPECT_EQ("2", button->badge_text());
  mojo::Remote<zelko_shields::mojom::DataHandler> data;
  ShieldsDataHandlerImpl handler(data.BindNewPipeAndPassReceiver(), nullptr,
                                 browser->tab_strip_model());
  CountingUIHandler page;
  mojo::Receiver<zelko_shields::mojom::UIHandler> page_receiver(&page);
  handler.AttachUIHandler(page_receiver.BindNewPipeAndPassRemote());
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1, page.records);
  CatchUpWithRedraws();

  // 1. A burst in one task: one record and one redraw now, one more when
  // the frame has passed, then nothing.
  for (int i = 0; i < 1000; ++i) {
    helper->RecordBlockedResource(ZelkoShieldsTabHelper::kAdsKind,
                                  "https://ads.test/burst" + base::NumberToString(i) + ".png");
  }
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(2, page.records);
  EXPECT_EQ(3, page.last_total);
  EXPECT_EQ("3", button->badge_text());
  task_environment_.FastForwardBy(ShieldsUpdateThrottle::kFrameInterval);
  EXPECT_EQ(3, page.records);
  EXPECT_EQ(helper->GetTotalBlockedCount(), page.last_total);
  EXPECT_EQ("99+", button->badge_text());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(3, page.records);

  // 2. A steady stream, one report a millisecond for 160 ms: one record
  // per frame.
  for (int ms = 0; ms < 160; ++ms) {
    helper->RecordBlockedResource(ZelkoShieldsTabHelper::kHttpUpgradesKind,
                                  "http://up.test/" + base::NumberToString(ms) + ".png");
    task_environment_.FastForwardBy(base::Milliseconds(1));
  }
  CatchUpWithRedraws();
  base::RunLoop().RunUntilIdle();
  const int stream_records = page.records - 3;
  EXPECT_GE(stream_records, 160 / 16);
  EXPECT_LE(stream_records, 160 / 16 + 2);
  EXPECT_EQ(helper->GetTotalBlockedCount(), page.last_total);
}

// A page fetching 100,000 blocked URLs: the tab keeps the first of them,
// its statistics remember a bounded number, every one is counted, and the
// browser's heap does not grow with the count.
TEST_F(ShieldsPanelEndToEndTest, AHundredThousandBlockedFetchesKeepTheBrowsersMemoryFlat) {
  // The page's own garbage is collected before each measure.
  base::CommandLine::ForCurrentProcess()->AppendSwitch(content::kExposeGcForTestingSwitch);
  Browser* browser = OpenWindow("site.test", "/flood");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab);
  ShieldsTabObserver* observer = ShieldsTabObserver::FromWebContents(tab);
  ASSERT_TRUE(helper && observer);
  auto flood = [&](int from, int to) {
    const std::string done = "done " + base::NumberToString(to);
    RunScriptInPage(tab, "flood(" + base::NumberToString(from) + ", " + base::NumberToString(to) +
                             "); 'started'");
    EXPECT_TRUE(base::test::RunUntil([&] { return Text(tab, "document.title") == done; },
                                     base::Minutes(5)));
    CatchUpWithRedraws();
    RunScriptInPage(tab, "gc(); 'collected'");
    base::RunLoop().RunUntilIdle();
  };
  const auto heap_in_use = [] { return static_cast<int64_t>(mallinfo2().uordblks); };
  // The first 20,000 fill every bound; each further 16,000 must add next to
  // nothing. Unbounded, each would hold some 7 MB more (a set entry and
  // the URL); the other threads' allocations come and go (up to a megabyte
  // or two a step), so the median of five steps is taken.
  flood(0, 20000);
  std::vector<int64_t> growth;
  int64_t before = heap_in_use();
  for (int from = 20000; from < 100000; from += 16000) {
    flood(from, from + 16000);
    const int64_t after = heap_in_use();
    growth.push_back(after - before);
    before = after;
  }
  std::vector<int64_t> sorted = growth;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(0, log_.Count("ads.test/f0"));
  EXPECT_EQ(ZelkoShieldsTabHelper::kMaxResourcesPerList, helper->BlockedAds().size());
  EXPECT_EQ(100000 - static_cast<int>(ZelkoShieldsTabHelper::kMaxResourcesPerList),
            helper->DroppedResourceCount());
  EXPECT_EQ(ShieldsTabObserver::kMaxCountedUrlsPerPage, observer->counted_url_count_for_testing());
  EXPECT_EQ(100000u, profile_->GetPrefs()->GetUint64(kAdsBlockedStatPref));
  std::string steps;
  for (const int64_t step : growth) {
    steps += " " + base::NumberToString(step);
  }
  EXPECT_LT(sorted[sorted.size() / 2], 3 * 1024 * 1024) << "bytes added by each step:" << steps;
  base::CommandLine::ForCurrentProcess()->RemoveSwitch(content::kExposeGcForTestingSwitch);
}

// The data controller's levels and the stored settings they stand for,
// each way: every level writes its pair of controls and reads back as
// itself, and stored pairs that no setter writes read as the level they
// fall under.
TEST_F(ShieldsPanelEndToEndTest, TheDataControllerTranslatesEachLevelToItsSettingsAndBack) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab);
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_.get());
  const GURL site = tab->GetLastCommittedURL();
  using zelko_shields::ControlType;
  struct Trackers {
    TrackersAndAdsLevel level;
    ControlType ads;
    ControlType cosmetic;
  } trackers[] = {
      {TrackersAndAdsLevel::kAggressive, ControlType::BLOCK, ControlType::BLOCK},
      {TrackersAndAdsLevel::kStandard, ControlType::BLOCK, ControlType::BLOCK_THIRD_PARTY},
      {TrackersAndAdsLevel::kAllowAll, ControlType::ALLOW, ControlType::ALLOW},
  };
  for (const Trackers& t : trackers) {
    SCOPED_TRACE(testing::Message() << "trackers and ads " << static_cast<int>(t.level));
    helper->SetTrackersAndAdsLevel(t.level);
    EXPECT_EQ(t.ads, zelko_shields::GetAdControlType(map, site));
    EXPECT_EQ(t.cosmetic, zelko_shields::GetCosmeticFilteringControlType(map, site));
    EXPECT_EQ(t.level, helper->GetTrackersAndAdsLevel());
  }
  struct Stored {
    ControlType ads;
    ControlType cosmetic;
    TrackersAndAdsLevel reads_as;
  } stored[] = {
      {ControlType::BLOCK, ControlType::ALLOW, TrackersAndAdsLevel::kStandard},
      {ControlType::BLOCK, ControlType::BLOCK, TrackersAndAdsLevel::kAggressive},
      {ControlType::ALLOW, ControlType::BLOCK, TrackersAndAdsLevel::kAllowAll},
  };
  for (const Stored& t : stored) {
    SCOPED_TRACE(testing::Message() << "stored " << t.ads << " " << t.cosmetic);
    zelko_shields::SetAdControlType(map, t.ads, site, nullptr);
    zelko_shields::SetCosmeticFilteringControlType(map, t.cosmetic, site, nullptr, nullptr);
    EXPECT_EQ(t.reads_as, helper->GetTrackersAndAdsLevel());
  }
  struct Fingerprinting {
    FingerprintingLevel level;
    ControlType stored;
  } fingerprinting[] = {
      {FingerprintingLevel::kStrict, ControlType::BLOCK},
      {FingerprintingLevel::kStandard, ControlType::DEFAULT},
      {FingerprintingLevel::kAllowAll, ControlType::ALLOW},
  };
  for (const Fingerprinting& f : fingerprinting) {
    SCOPED_TRACE(testing::Message() << "fingerprinting " << static_cast<int>(f.level));
    helper->SetFingerprintingLevel(f.level);
    EXPECT_EQ(f.stored, zelko_shields::GetFingerprintingControlType(map, site));
    EXPECT_EQ(f.level, helper->GetFingerprintingLevel());
  }
  for (const Fingerprinting& f : fingerprinting) {
    SCOPED_TRACE(testing::Message() << "fingerprinting stored " << f.stored);
    zelko_shields::SetFingerprintingControlType(map, f.stored, site, nullptr, nullptr);
    EXPECT_EQ(f.level, helper->GetFingerprintingLevel());
  }
}

// The site's shields switch: on where the default is on forgets the site's
// rule instead of writing one; off always writes one, whatever the default.
TEST_F(ShieldsPanelEndToEndTest, SwitchingShieldsOnWhereTheDefaultIsOnForgetsTheSitesRule) {
  Browser* browser = OpenWindow("site.test");
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  ZelkoShieldsTabHelper* helper = ZelkoShieldsTabHelper::FromWebContents(tab);
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_.get());
  const GURL site = tab->GetLastCommittedURL();
  const ContentSettingsPattern pattern = zelko_shields::GetPatternFromURL(site);
  // The site's own rule ("none" without one).
  auto rule = [&]() -> std::string {
    for (const ContentSettingPatternSource& source :
         map->GetSettingsForOneType(ContentSettingsType::ZELKO_SHIELDS)) {
      if (source.primary_pattern == pattern) {
        return source.GetContentSetting() == CONTENT_SETTING_ALLOW   ? "allow"
               : source.GetContentSetting() == CONTENT_SETTING_BLOCK ? "block"
                                                                      : "other";
      }
    }
    return "none";
  };
  struct Case {
    ContentSetting default_setting;
    bool enable;
    const char* rule;
  } cases[] = {
      {CONTENT_SETTING_ALLOW, false, "block"},
      {CONTENT_SETTING_ALLOW, true, "none"},
      {CONTENT_SETTING_BLOCK, false, "block"},
      {CONTENT_SETTING_BLOCK, true, "allow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "default " << c.default_setting << ", switched "
                                    << (c.enable ? "on" : "off"));
    map->SetDefaultContentSetting(ContentSettingsType::ZELKO_SHIELDS, c.default_setting);
    // From the other state, so that each case changes something.
    zelko_shields::SetZelkoShieldsEnabled(map, !c.enable, site, nullptr);
    helper->SetZelkoShieldsEnabled(c.enable);
    EXPECT_EQ(c.rule, rule());
    EXPECT_EQ(c.enable, helper->GetZelkoShieldsEnabled());
  }
  map->SetDefaultContentSetting(ContentSettingsType::ZELKO_SHIELDS, CONTENT_SETTING_ALLOW);
}
}  // namespace
}  // namespace zelko
