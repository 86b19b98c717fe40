// The report-a-broken-site dialog end to end: the dialog's own web contents
// loads the form, whose script reads the dialog's arguments through its
// handler, shows what will be reported, and hands the user's report and
// the close back to the dialog. The form's host serves that page alone, and
// only the dialog's form gets the handler.
#include <memory>
#include <string>

#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/webcompat_reporter/webcompat_reporter_dialog.h"
#include "browser/ui/webui/webcompat_reporter/webcompat_reporter_ui.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/test/product_resources_for_testing.h"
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

namespace webcompat_reporter {
namespace {

// Runs a real product window with in-process renderers against a local server, so the form's
// script, its handler and the dialog talk over real message pipes. Member order matters: the task
// environment is made first and destroyed last, and resources_ is built from the user data
// directory of process_, so it has to follow it.
class WebcompatReporterUIEndToEndTest : public testing::Test {
 protected:
  WebcompatReporterUIEndToEndTest() {
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    // The renderers are handed the address of renderer_client_, a member of this fixture. The
    // destructor therefore registers an empty factory before that member is destroyed.
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    // The handler ignores the request, so each path gives the same page and a test may pick any
    // path, query or fragment it wants to see in the report.
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          response->set_content_type("text/html");
          response->set_content("<html><body>a broken site</body></html>");
          return response;
        }));
    EXPECT_TRUE(server_.Start());
    profile_ = TestingProfile::Builder().Build();
    // Gives the local server a host name that does not look local. Without the rule site.test
    // would not resolve, and the server's plain loopback address is one the form refuses to
    // report.
    profile_->GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), true));
    browser_->window()->Show();
  }
  // The windows go first because they use the profile, and the idle run lets their posted clean-up
  // finish while the profile still exists. The last idle run does the same for tasks left by the
  // profile's own destruction.
  ~WebcompatReporterUIEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  content::WebContents* Open(const GURL& url) {
    content::WebContents* tab = browser_->AddTabAt(url, -1, true);
    // A load that does not finish is recorded as a failure but does not stop the test. The
    // returned tab belongs to the window, not to the caller.
    EXPECT_TRUE(base::test::RunUntil([&] { return !tab->IsLoading(); }));
    return tab;
  }

  static std::string Eval(content::WebContents* tab, const std::string& script) {
    return RunScriptInPageForString(tab, script);
  }

  // Polls the attribute until the script has moved on from "starting". A result that is not a
  // string, such as the null of an attribute not yet set, also counts as not ready. It returns the
  // first other state it sees, whichever that is, so callers compare it themselves.
  static std::string StateOf(content::WebContents* form) {
    std::string state;
    EXPECT_TRUE(base::test::RunUntil([&] {
      state = Eval(form, "document.body.getAttribute('data-state')");
      return state != "starting" && state != "<not a string>";
    })) << state;
    return state;
  }

  // The dialog delegate is itself a view, found by class below the widget's contents view. The
  // pointer is borrowed from the widget, and is null if the widget holds no such view.
  static WebcompatReporterDialogDelegate* DialogOf(views::Widget* widget) {
    auto dialogs = widget->GetContentsView()->GetViewsOfClass<WebcompatReporterDialogDelegate>();
    return dialogs.empty() ? nullptr : dialogs.front();
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  // The form's texts as the shipped locale pack holds them.
  ScopedProductResourcesForTesting resources_{process_.user_data_dir()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<TestingProfile> profile_;
  // Not owned here: the destructor closes it through the browser list.
  Browser* browser_ = nullptr;
};

TEST_F(WebcompatReporterUIEndToEndTest, TheDialogsFormReportsThePageAndClosesTheDialog) {
  content::WebContents* tab = Open(server_.GetURL("site.test", "/shop/cart?item=4#pay"));
  // The test owns the widget, so it can still be asked whether it is closed after the form has
  // closed it.
  std::unique_ptr<views::Widget> widget =
      OpenWebcompatReporterDialog(tab, UISource::kBrowserCommand);
  WebcompatReporterDialogDelegate* dialog = DialogOf(widget.get());
  ASSERT_TRUE(dialog && dialog->page());
  content::WebContents* form = dialog->page();
  // Both conditions are needed: before the form's navigation starts the contents may also be "not
  // loading", and the scripts below would then run in the initial empty page.
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !form->IsLoading() && form->GetLastCommittedURL() == GURL(kWebcompatReporterURL); }));
  ASSERT_TRUE(form->GetWebUI());
  EXPECT_EQ("ready", StateOf(form));
  // The address is reported without query and fragment: "/shop/cart?item=4#pay" becomes
  // "/shop/cart".
  const std::string reported = server_.GetURL("site.test", "/shop/cart").spec();
  EXPECT_EQ(reported, Eval(form, "document.getElementById('url').textContent"));
  EXPECT_EQ("Report a broken site", Eval(form, "document.getElementById('title').textContent"));
  EXPECT_EQ("standard", Eval(form, "document.getElementById('adblock').textContent"));

  // The literals join into one script. It ends in 'clicked' because Eval expects a string, and the
  // value of click() is undefined.
  Eval(form,
       "document.getElementById('report-details').value = 'the cart is empty';"
       "document.getElementById('contact').value = 'me@example.test';"
       "document.getElementById('submit').click(); 'clicked'");
  WebcompatDialogHost* host = WebcompatDialogHost::FromWebContents(form);
  // The click only starts the message to the handler, so the report reaches the host some time
  // after Eval has returned.
  ASSERT_TRUE(base::test::RunUntil([&] { return host->last_report().has_value(); }));
  EXPECT_EQ("the cart is empty", host->last_report()->details);
  EXPECT_EQ("me@example.test", host->last_report()->contact);
  // The script left the screenshot choice alone, so this checks its default.
  EXPECT_FALSE(host->last_report()->attach_screenshot);
  EXPECT_EQ(reported, *host->last_report()->args.FindString("url"));
  // The source passed when the dialog was opened, kBrowserCommand, travels in the report as its
  // number.
  EXPECT_EQ(1, host->last_report()->args.FindInt("ui_source"));
  EXPECT_EQ("sent", StateOf(form));

  // Closing is a separate step from sending: the cancel button still works in the "sent" state and
  // takes the close through the handler to the widget.
  Eval(form, "document.getElementById('cancel').click(); 'clicked'");
  EXPECT_TRUE(base::test::RunUntil([&] { return widget->IsClosed(); }));
}

TEST_F(WebcompatReporterUIEndToEndTest, APageOnThisComputerCannotBeReported) {
  // Without a host name GetURL gives the loopback address, so this is the same server and page as
  // in the test above, refused for its host alone.
  content::WebContents* tab = Open(server_.GetURL("/local"));
  std::unique_ptr<views::Widget> widget = OpenWebcompatReporterDialog(tab, UISource::kShieldsPanel);
  content::WebContents* form = DialogOf(widget.get())->page();
  ASSERT_TRUE(base::test::RunUntil([&] { return !form->IsLoading(); }));
  EXPECT_EQ("not-reportable", StateOf(form));
  EXPECT_EQ("true", Eval(form, "String(document.getElementById('submit').disabled)"));
  EXPECT_EQ("Pages on your own computer or network cannot be reported.",
            Eval(form, "document.getElementById('explanation').textContent"));
}

// The form's host serves its one page: a tab may open it, but gets no
// handler (nothing to report, nothing to close); no other address of the
// host is a page.
TEST_F(WebcompatReporterUIEndToEndTest, OnlyTheDialogsFormGetsTheHandler) {
  content::WebContents* tab = Open(GURL(kWebcompatReporterURL));
  ASSERT_TRUE(tab->GetWebUI());
  EXPECT_EQ("no-dialog", StateOf(tab));
  // The second address differs from the form's by its query alone, which shows that the whole
  // address is compared and not just host and path.
  for (const char* other : {"redoze://webcompat/other", "redoze://webcompat/?url=x"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(WebcompatReporterUI::Serves(GURL(other)));
    content::WebContents* elsewhere = Open(GURL(other));
    EXPECT_FALSE(elsewhere->GetWebUI());
  }
  // What the host's data source holds: the document and its script.
  content::WebUIDataSource* source =
      content::WebUIDataSource::Find(profile_.get(), WebcompatReporterUI::kHost);
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->GetResource(""));
  EXPECT_TRUE(source->GetResource(WebcompatReporterUI::kScriptPath));
  // Other paths must give nothing instead of falling back to the document, even a usual name such
  // as index.html.
  for (const char* path : {"other", "index.html", "webcompat_reporter.js.map"}) {
    EXPECT_FALSE(source->GetResource(path)) << path;
  }
}

}  // namespace
}  // namespace webcompat_reporter
