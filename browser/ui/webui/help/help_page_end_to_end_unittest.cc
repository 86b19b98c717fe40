// The About page in a real window: its script asks for the update status,
// the product's version updater answers from the update glue (over a test
// bundle and a loopback feed), and the page shows each status in the
// locale pack's words, a failure with the glue's messages escaped beneath
// it. Each state is drawn to out/default/test_output.
#include <atomic>
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/mac/autoupdate_status.h"
#include "browser/mac/sparkle_glue.h"
#include "browser/mac/test/scoped_update_bundle.h"
#include "browser/test/page_outline.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/color/zelko_color_mixer.h"
#include "browser/test/product_resources_for_testing.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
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
#include "redoze/browser/ui/webui/help/help_handler.h"
#include "redoze/browser/ui/webui/help/help_strings.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/widget/widget.h"

namespace {

using zelko_update::AutoupdateStatus;

class HelpPageEndToEndTest : public testing::Test {
 protected:
  HelpPageEndToEndTest() {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    views::Widget::SetColorMixerHook(&AddZelkoColorMixers);
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    // A feed with nothing newer than the running version.
    server_.RegisterRequestHandler(base::BindRepeating(
        [](std::atomic<int>* requests, const net::test_server::HttpRequest&)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          ++*requests;
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content(
              R"(<rss version="2.0" xmlns:u="urn:test:updates"><channel></channel></rss>)");
          return response;
        },
        &feed_requests_));
    EXPECT_TRUE(server_.Start());
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        zelko_update::kUpdateFeedUrlSwitch, server_.GetURL("/appcast.xml").spec());
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    profile_ = TestingProfile::Builder().Build();
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), true));
    browser_->window()->Show();
  }
  ~HelpPageEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
    bundle_.reset();
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(zelko_update::kUpdateFeedUrlSwitch);
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(
        zelko_update::kDisableTalvexUpdateSwitch);
    server_.ShutdownAndWaitUntilComplete();
    views::Widget::SetColorMixerHook(nullptr);
  }

  zelko_update::SparkleGlue* MakeGlue() {
    bundle_ = std::make_unique<ScopedUpdateBundle>(ScopedUpdateBundle::Options{});
    return zelko_update::SparkleGlue::SharedSparkleGlue();
  }

  content::WebContents* OpenHelpPage() {
    const GURL url("redoze://help/");
    content::WebContents* tab = browser_->AddTabAt(url, -1, true);
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
    return tab;
  }

  static std::string Eval(content::WebContents* tab, const std::string& script) {
    return RunScriptInPageForString(tab, script);
  }

  // Waits until the page shows the status `name` in the words of
  // `message_id`, and draws the window.
  void ExpectShown(content::WebContents* tab, const std::string& name, int message_id,
                   const std::string& picture) {
    const std::string text = l10n_util::GetStringUTF8(message_id);
    ASSERT_FALSE(text.empty()) << "the locale pack lacks message " << message_id;
    std::string shown;
    EXPECT_TRUE(base::test::RunUntil([&] {
      shown = Eval(tab,
                   "(() => { const s = document.getElementById('status'); "
                   "return (s.dataset.status || '') + '|' + s.textContent; })()");
      return shown == name + "|" + text;
    })) << shown;
    EXPECT_TRUE(PageOutlineShows(tab, base::UTF8ToUTF16(text)));
    ASSERT_TRUE(WriteWindowWithChildrenPng(browser_->window()->GetWidget(), picture));
  }

  base::test::TaskEnvironment task_environment_;
  // The page's texts, the locale pack's; a bundle made for them goes with
  // the test.
  ScopedProductResourcesForTesting texts_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  net::test_server::EmbeddedTestServer server_;
  std::atomic<int> feed_requests_{0};
  std::unique_ptr<ScopedUpdateBundle> bundle_;
  std::unique_ptr<TestingProfile> profile_;
  Browser* browser_ = nullptr;
};

// Opening the page starts a check against the feed; it ends up to date.
// Every later status of the glue reaches the open page in its own words.
TEST_F(HelpPageEndToEndTest, ThePageShowsEachStatusTheGlueReports) {
  zelko_update::SparkleGlue* glue = MakeGlue();
  ASSERT_TRUE(glue);
  glue->RegisterWithSparkle();
  content::WebContents* page = OpenHelpPage();
  ASSERT_TRUE(page->GetWebUI());
  EXPECT_EQ(l10n_util::GetStringUTF8(IDS_ABOUT_PRODUCT_NAME),
            Eval(page, "document.getElementById('product').textContent"));
  EXPECT_EQ(base::UTF16ToUTF8(l10n_util::GetStringFUTF16(IDS_ABOUT_VERSION, u"126.2.0.37")),
            Eval(page, "document.getElementById('version').textContent"));
  ExpectShown(page, "updated", IDS_UPGRADE_UP_TO_DATE, "help_page_updated.png");
  EXPECT_GE(feed_requests_.load(), 1);

  const struct {
    const char* name;
    AutoupdateStatus status;
    const char* page_status;
    int message_id;
  } steps[] = {
      {"checking", zelko_update::kAutoupdateChecking, "checking", IDS_UPGRADE_CHECK_STARTED},
      {"installing", zelko_update::kAutoupdateInstalling, "updating", IDS_UPGRADE_UPDATING},
      {"installed", zelko_update::kAutoupdateInstalled, "nearly_updated",
       IDS_UPGRADE_SUCCESSFUL_RELAUNCH},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    glue->UpdateStatus(step.status, std::string(), std::string());
    ExpectShown(page, step.page_status, step.message_id,
                std::string("help_page_") + step.page_status + ".png");
    EXPECT_EQ("", Eval(page, "document.getElementById('message').textContent"));
  }
}

// A failure shows the pack's failure line, the updater's error text with
// the status number, and the glue's messages escaped in a preformatted
// block: the page's markup from them is text, not elements.
TEST_F(HelpPageEndToEndTest, AFailureShowsTheGluesMessagesAsText) {
  zelko_update::SparkleGlue* glue = MakeGlue();
  ASSERT_TRUE(glue);
  glue->RegisterWithSparkle();
  content::WebContents* page = OpenHelpPage();
  ExpectShown(page, "updated", IDS_UPGRADE_UP_TO_DATE, "help_page_before_failure.png");
  glue->UpdateStatus(zelko_update::kAutoupdateInstallFailed, std::string(),
                     "<img src=x onerror=alert(1)> disk & full");
  ExpectShown(page, "failed", IDS_UPGRADE_ERROR, "help_page_failed.png");
  EXPECT_EQ("Updating failed (error 12).Error details<img src=x onerror=alert(1)> disk & full",
            Eval(page, "document.getElementById('message').textContent"));
  EXPECT_EQ("0", Eval(page, "String(document.querySelectorAll('#message img').length)"));
  EXPECT_EQ("<img src=x onerror=alert(1)> disk & full",
            Eval(page, "document.querySelector('#message pre').textContent"));

  // Without messages, the error text alone: no break, no block.
  glue->UpdateStatus(zelko_update::kAutoupdateCheckFailed, std::string(), std::string());
  ASSERT_TRUE(base::test::RunUntil([&] {
    return Eval(page, "document.getElementById('message').innerHTML") ==
           "Updating failed (error 11).";
  })) << Eval(page, "document.getElementById('message').innerHTML");
}

// A page opened after an update was installed shows it at once from the
// glue's last notification, without asking the feed again.
TEST_F(HelpPageEndToEndTest, APageOpenedAfterAnInstallDoesNotCheckAgain) {
  zelko_update::SparkleGlue* glue = MakeGlue();
  ASSERT_TRUE(glue);
  glue->UpdateStatus(zelko_update::kAutoupdateInstalled, "126.3.0.1", std::string());
  content::WebContents* page = OpenHelpPage();
  ExpectShown(page, "nearly_updated", IDS_UPGRADE_SUCCESSFUL_RELAUNCH,
              "help_page_installed_before_opening.png");
  EXPECT_EQ(0, feed_requests_.load());
}

// Without the glue ("disable-talvex-update") updates read as turned off.
TEST_F(HelpPageEndToEndTest, WithoutTheGlueUpdatesAreTurnedOff) {
  base::CommandLine::ForCurrentProcess()->AppendSwitch(zelko_update::kDisableTalvexUpdateSwitch);
  bundle_ = std::make_unique<ScopedUpdateBundle>(ScopedUpdateBundle::Options{});
  ASSERT_FALSE(zelko_update::SparkleGlue::SharedSparkleGlue());
  content::WebContents* page = OpenHelpPage();
  ExpectShown(page, "disabled", IDS_UPGRADE_DISABLED, "help_page_disabled.png");
}

}  // namespace
