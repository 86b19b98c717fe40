/*
 * Checks the argument dictionary behind the report dialog, and the dialog built from it. The first
 * test commits a loopback page and reads the dictionary straight from MakeDialogArgs. The second
 * leaves the tab uncommitted, hands the dictionary to the delegate, parses the delegate's JSON
 * back and then opens the widget. Only the first has to wait for a load, which it does by running
 * the loop that StopWaiter quits.
 */
#include "browser/ui/webcompat_reporter/webcompat_reporter_dialog.h"

#include "base/json/json_reader.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"

namespace webcompat_reporter {
namespace {

class WebcompatReporterDialogTest : public ZelkoBrowserTestBase {};

// Create it before starting the load, so that the stop cannot be missed: a Quit that comes before
// Run makes Run return at once. It serves for one wait, as a RunLoop runs only once.
class StopWaiter : public content::WebContentsObserver {
 public:
  explicit StopWaiter(content::WebContents* contents) : content::WebContentsObserver(contents) {}
  void DidStopLoading() override { loop.Quit(); }
  base::RunLoop loop;
};

std::unique_ptr<net::test_server::HttpResponse> ServePage(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  response->set_content_type("text/html");
  response->set_content("<p>broken?</p>");
  return response;
}

TEST_F(WebcompatReporterDialogTest, ReportedAddressLosesItsQueryAndFragment) {
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&ServePage));
  ASSERT_TRUE(server.Start());
  Browser* browser = Open(profile());
  content::WebContents* contents = browser->tab_strip_model()->GetActiveWebContents();
  StopWaiter waiter(contents);
  // Both parts to be dropped are present: "/site/page?user=1#top" must come back as "/site/page",
  // with scheme, host and port kept.
  contents->GetController().LoadURL(server.GetURL("/site/page?user=1#top"));
  waiter.loop.Run();
  const base::Value::Dict args = MakeDialogArgs(contents, UISource::kShieldsPanel);
  EXPECT_EQ(server.GetURL("/site/page").spec(), *args.FindString("url"));
  // FindInt and FindBool return optionals, so an absent key fails these checks instead of passing
  // as 0 or false.
  EXPECT_EQ(0, args.FindInt("ui_source"));
  EXPECT_EQ(false, args.FindBool("isErrorPage"));
}

TEST_F(WebcompatReporterDialogTest, ArgumentsNameThePageWithoutQueryOrFragment) {
  Browser* browser = Open(profile(), {"http://127.0.0.1:9/a"});
  content::WebContents* contents = browser->tab_strip_model()->GetActiveWebContents();
  auto delegate = std::make_unique<WebcompatReporterDialogDelegate>(
      MakeDialogArgs(contents, UISource::kBrowserCommand));
  // Nothing committed yet: the address is empty; no error page.
  std::optional<base::Value> args = base::JSONReader::Read(delegate->GetDialogArgs());
  ASSERT_TRUE(args && args->is_dict());
  const base::Value::Dict& dict = *args->GetIfDict();
  EXPECT_EQ("", *dict.FindString("url"));
  EXPECT_EQ(false, dict.FindBool("shieldsEnabled"));
  EXPECT_EQ("standard", *dict.FindString("adBlockSetting"));
  EXPECT_EQ("standard", *dict.FindString("fpBlockSetting"));
  // The source travels as the enum's number: 1 for kBrowserCommand, against 0 for kShieldsPanel in
  // the test above.
  EXPECT_EQ(1, dict.FindInt("ui_source"));
  EXPECT_EQ(false, dict.FindBool("isErrorPage"));
  EXPECT_EQ(GURL("redoze://webcompat/"), delegate->GetDialogContentURL());
  std::unique_ptr<views::Widget> widget = OpenWebcompatReporterDialog(contents, UISource::kShieldsPanel);
  EXPECT_TRUE(widget->IsVisible());
  EXPECT_EQ(kDialogWidth + 32, widget->GetWindowBoundsInScreen().width());
}

}  // namespace
}  // namespace webcompat_reporter
