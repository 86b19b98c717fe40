// An internal page's plain messages end to end: the page's script in a real
// renderer sends named messages, its browser-side handler answers through
// the page's promises, listeners and named functions, and what either side
// must not send is refused where it is sent and again where it arrives.
#include "content/public/browser/web_ui_message_handler.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "content/common/web_ui.mojom.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_controller_factory.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/common/web_ui_bridge_names.h"
#include "content/public/common/web_ui_message_limits.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "content/public/test/load_stop_waiter.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

constexpr char kBadMessageHistogram[] = "Stability.BadMessageTerminated.Content";

// Answers the test page: echoes through the page's promise, rejects,
// fires a listener event and calls a page function; keeps what it got.
class TestMessageHandler : public WebUIMessageHandler {
 public:
  void RegisterMessages() override {
    auto on = [this](const char* name, void (TestMessageHandler::*method)(const base::Value::List&)) {
      web_ui()->RegisterMessageCallback(
          name, base::BindRepeating(method, base::Unretained(this)));
    };
    on("test.echo", &TestMessageHandler::Echo);
    on("test.reject", &TestMessageHandler::Reject);
    on("test.fire", &TestMessageHandler::Fire);
    on("test.call", &TestMessageHandler::Call);
  }
  void OnJavascriptAllowed() override { ++allowed; }
  void OnJavascriptDisallowed() override { ++disallowed; }

  // What a handler may do at any time; dropped while calls are disallowed.
  void CallPage() { CallJavascriptFunction("page.onCalled", base::Value("late"), base::Value(0)); }

  std::vector<std::string> received;
  int allowed = 0;
  int disallowed = 0;

 private:
  void Echo(const base::Value::List& args) {
    received.push_back("echo");
    AllowJavascript();
    base::Value::List rest;
    for (size_t i = 1; i < args.size(); ++i) {
      rest.Append(args[i].Clone());
    }
    ResolveJavascriptCallback(args[0], base::Value(std::move(rest)));
  }
  void Reject(const base::Value::List& args) {
    received.push_back("reject");
    AllowJavascript();
    RejectJavascriptCallback(args[0], base::Value("no"));
  }
  void Fire(const base::Value::List&) {
    received.push_back("fire");
    AllowJavascript();
    FireWebUIListener("test-event", base::Value("x"), base::Value(2));
  }
  void Call(const base::Value::List&) {
    received.push_back("call");
    AllowJavascript();
    CallJavascriptFunction("page.onCalled", base::Value("a"), base::Value(true));
  }
};

// What the page's script does once it runs; it writes what it saw into
// its title as JSON.
constexpr char kPageScript[] = R"js(
'use strict';
const results = {};
function show(key, value) { results[key] = value; document.title = JSON.stringify(results); }
window.page = {onCalled(a, b) { show('called', [a, b]); }};
cr.addWebUIListener('test-event', (x, y) => show('event', [x, y]));
const removed = cr.addWebUIListener('test-event', () => show('removedRan', true));
show('removed', cr.removeWebUIListener(removed));
function deep(levels) { let v = 1; for (let i = 0; i < levels; ++i) v = [v]; return v; }
const errors = [];
for (const [name, args] of [[42, []], ['bad name', []], ['', []], ['x'.repeat(257), []],
                            ['test.echo', 'not an array'], ['test.echo', {length: 0}],
                            ['test.echo', ['x'.repeat(4 * 1024 * 1024 + 1)]],
                            ['test.echo', [deep(40)]],
                            // Past 100,000 values (though small in bytes),
                            // however sparse: refused whole, never cut short.
                            ['test.echo', ['a', new Array(100000).fill(0)]],
                            ['test.echo', [new Array(2 ** 32 - 1)]],
                            ['test.echo', [{get x() { throw new RangeError('mine'); }}]]]) {
  try { redoze.send(name, args); errors.push('sent'); } catch (e) { errors.push(e.name); }
}
show('errors', errors);
redoze.send('test.unknown', [1]);
cr.sendWithPromise('test.echo', 'a', 1, {k: [true, null]}).then(v => show('echo', v));
cr.sendWithPromise('test.reject').then(() => show('rejected', 'resolved'), e => show('rejected', e));
redoze.send('test.fire');
redoze.send('test.call', []);
)js";

constexpr char kPipeInterface[] = "test.mojom.PageHandler";

class TestController : public WebUIController {
 public:
  TestController(WebUI* web_ui, int bindings, int* binds) : WebUIController(web_ui) {
    web_ui->SetBindings(bindings);
    web_ui->AddMessageHandler(std::make_unique<TestMessageHandler>());
    web_ui->interfaces().AddInterface(
        kPipeInterface, base::BindRepeating([](int* binds, mojo::ScopedMessagePipeHandle pipe) {
          if (pipe.is_valid()) ++*binds;
        }, binds));
  }
};

// "messages" takes page messages and pipes; "pipes-only" no messages;
// "messages-only" no pipes.
class TestFactory : public WebUIControllerFactory {
 public:
  std::unique_ptr<WebUIController> CreateWebUIControllerForURL(WebUI* web_ui,
                                                               const GURL& url) override {
    if (url.host() != "messages" && url.host() != "pipes-only" && url.host() != "messages-only") {
      return nullptr;
    }
    WebUIDataSource* source =
        WebUIDataSource::CreateAndAdd(web_ui->GetWebContents()->GetBrowserContext(), url.host());
    source->SetDefaultContent("<title>start</title><script src=\"page.js\"></script>");
    source->AddResourceContent("page.js", kPageScript);
    const int bindings = url.host() == "messages" ? WebUI::kBindingsMojo | WebUI::kBindingsMessages
                         : url.host() == "pipes-only" ? WebUI::kBindingsMojo
                                                      : WebUI::kBindingsMessages;
    return std::make_unique<TestController>(web_ui, bindings, &binds);
  }

  int binds = 0;
};

class WebUIMessageHandlerTest : public testing::Test {
 protected:
  WebUIMessageHandlerTest() {
    WebUIControllerFactory::RegisterFactory(&factory_);
    server_.RegisterRequestHandler(
        net::test_server::EmbeddedTestServer::RespondWithHtml("<p>web page</p>"));
    EXPECT_TRUE(server_.Start());
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
  }
  ~WebUIMessageHandlerTest() override {
    tab_.reset();
    task_environment_.RunUntilIdle();
    WebUIControllerFactory::RegisterFactory(nullptr);
  }

  void Load(const GURL& url) {
    LoadStopWaiter waiter(tab_.get());
    tab_->GetController().LoadURL(url);
    waiter.Wait();
  }
  TestMessageHandler* handler() {
    WebUI* web_ui = tab_->GetWebUI();
    return web_ui && !web_ui->GetHandlersForTesting().empty()
               ? static_cast<TestMessageHandler*>(web_ui->GetHandlersForTesting()[0].get())
               : nullptr;
  }
  // The page's record once it holds `key`.
  base::Value::Dict WaitForPageRecord(const std::string& key) {
    base::Value::Dict record;
    (void)base::test::RunUntil([&] {
      std::optional<base::Value> parsed = base::JSONReader::Read(base::UTF16ToUTF8(tab_->GetTitle()));
      if (!parsed || !parsed->is_dict()) {
        return false;
      }
      record = std::move(parsed->GetDict());
      return record.contains(key);
    });
    return record;
  }
  bool RendererEnded(int process_id) {
    return base::test::RunUntil([&] {
      RenderProcessHost* host = RenderProcessHost::FromID(process_id);
      return !host || !host->IsInitialized();
    });
  }

  base::test::TaskEnvironment task_environment_;
  ScopedInProcessRenderers renderers_;
  TestFactory factory_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<WebContents> tab_;
};

TEST_F(WebUIMessageHandlerTest, ThePagesMessagesReachTheHandlerAndItsAnswersReachThePage) {
  Load(GURL("redoze://messages/"));
  base::Value::Dict record;
  for (const char* key : {"echo", "rejected", "event", "called"}) {
    record = WaitForPageRecord(key);
    ASSERT_TRUE(record.contains(key)) << key << " in " << base::UTF16ToUTF8(tab_->GetTitle());
  }
  EXPECT_EQ(base::JSONReader::Read(R"(["a", 1, {"k": [true, null]}])"),
            base::Value(record.FindList("echo")->Clone()));
  EXPECT_EQ("no", *record.FindString("rejected"));
  EXPECT_EQ(base::JSONReader::Read(R"(["x", 2])"), base::Value(record.FindList("event")->Clone()));
  EXPECT_EQ(base::JSONReader::Read(R"(["a", true])"),
            base::Value(record.FindList("called")->Clone()));
  // A removed listener does not run.
  EXPECT_EQ(true, record.FindBool("removed"));
  EXPECT_FALSE(record.contains("removedRan"));
  // The page's own checks refused every bad send before it left.
  base::Value::List errors;
  for (int i = 0; i < 10; ++i) {
    errors.Append("TypeError");
  }
  // A getter's own exception reaches the page as it was thrown.
  errors.Append("RangeError");
  EXPECT_EQ(errors, *record.FindList("errors"));
  // The unknown message was dropped, the others arrived in order; the
  // handler was allowed to call the page once.
  ASSERT_TRUE(handler());
  EXPECT_EQ((std::vector<std::string>{"echo", "reject", "fire", "call"}), handler()->received);
  EXPECT_EQ(1, handler()->allowed);
  EXPECT_EQ(0, handler()->disallowed);
}

// A controller that talks over message pipes only takes no page messages:
// they go nowhere, and the renderer that sent them is not at fault.
TEST_F(WebUIMessageHandlerTest, APageWithoutMessageBindingsReachesNoHandler) {
  base::HistogramTester histograms;
  Load(GURL("redoze://pipes-only/"));
  EXPECT_FALSE(WaitForPageRecord("errors").empty());
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(handler());
  EXPECT_TRUE(handler()->received.empty());
  EXPECT_EQ(0, handler()->allowed);
  EXPECT_EQ(0, histograms.GetTotalSum(kBadMessageHistogram));
  EXPECT_TRUE(tab_->GetRenderProcessHost()->IsInitialized());
}

// Each binding opens only its own way: a page without the pipes gets none
// of its controller's interfaces through the bridge, but its messages.
TEST_F(WebUIMessageHandlerTest, EachBindingOpensOnlyItsOwnWay) {
  const std::string bridged = std::string(kWebUIBridgeInterfacePrefix) + kPipeInterface;
  struct Case {
    const char* url;
    int binds;
    bool messages;
  };
  const Case cases[] = {
      {"redoze://messages/", 1, true},
      {"redoze://pipes-only/", 1, false},
      {"redoze://messages-only/", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    factory_.binds = 0;
    Load(GURL(c.url));
    ASSERT_FALSE(WaitForPageRecord("errors").empty());
    mojo::MessagePipe pipe;
    tab_->GetPrimaryMainFrame()->GetInterface(bridged, std::move(pipe.handle0));
    if (c.messages) {
      EXPECT_FALSE(WaitForPageRecord("called").empty());
    }
    task_environment_.RunUntilIdle();
    EXPECT_EQ(c.binds, factory_.binds);
    ASSERT_TRUE(handler());
    EXPECT_EQ(c.messages, !handler()->received.empty());
  }
}

// Only the internal page's own main-frame document may open the
// connection: a web page's renderer asking for it is ended.
TEST_F(WebUIMessageHandlerTest, AWebPageAskingForThePageConnectionEndsItsRenderer) {
  base::HistogramTester histograms;
  Load(server_.GetURL("/"));
  const int process_id = tab_->GetRenderProcessHost()->GetID();
  mojo::Remote<mojom::WebUIHost> host;
  tab_->GetPrimaryMainFrame()->GetInterface(mojom::WebUIHost::Name_,
                                            host.BindNewPipeAndPassReceiver().PassPipe());
  EXPECT_TRUE(RendererEnded(process_id));
  EXPECT_EQ(1, histograms.GetBucketCount(kBadMessageHistogram, 240));
}

// What reaches the browser past the renderer's own checks means the
// renderer is not keeping them: nothing reaches a handler, and it ends.
TEST_F(WebUIMessageHandlerTest, AMessagePastTheLimitsEndsTheRendererThatSentIt) {
  struct Case {
    const char* what;
    std::string name;
    size_t value_bytes;
    bool set_page_twice;
    int reason;
  };
  const Case cases[] = {
      {"a name with a space", "test.echo now", 1, false, 241},
      {"an empty name", "", 1, false, 241},
      {"values past the size limit", "test.echo", kMaxWebUIMessageArgumentsBytes + 1, false, 241},
      {"the page's end twice", "test.echo", 1, true, 242},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    base::HistogramTester histograms;
    Load(GURL("redoze://messages/"));
    ASSERT_FALSE(WaitForPageRecord("called").empty());
    const int process_id = tab_->GetRenderProcessHost()->GetID();
    const size_t received = handler()->received.size();
    // The test speaks for the page's document, as a renderer that broke
    // its rules would.
    mojo::Remote<mojom::WebUIHost> host;
    tab_->GetPrimaryMainFrame()->GetInterface(mojom::WebUIHost::Name_,
                                              host.BindNewPipeAndPassReceiver().PassPipe());
    mojo::PendingRemote<mojom::WebUIPage> unused_page;
    mojo::PendingReceiver<mojom::WebUIPage> page_receiver =
        unused_page.InitWithNewPipeAndPassReceiver();
    host->SetPage(std::move(unused_page));
    if (c.set_page_twice) {
      mojo::PendingRemote<mojom::WebUIPage> second;
      mojo::PendingReceiver<mojom::WebUIPage> second_receiver =
          second.InitWithNewPipeAndPassReceiver();
      host->SetPage(std::move(second));
    } else {
      base::Value::List args;
      args.Append("id");
      args.Append(std::string(c.value_bytes, 'x'));
      host->Send(c.name, std::move(args));
    }
    EXPECT_TRUE(RendererEnded(process_id));
    EXPECT_EQ(1, histograms.GetBucketCount(kBadMessageHistogram, c.reason));
    EXPECT_EQ(received, handler()->received.size());
  }
}

// When the page's document goes while its controller stays (its renderer
// ended), calls into the page end: the handler hears it, and what it
// sends after is dropped.
TEST_F(WebUIMessageHandlerTest, CallsIntoThePageEndWhenItsDocumentGoes) {
  Load(GURL("redoze://messages/"));
  ASSERT_FALSE(WaitForPageRecord("called").empty());
  TestMessageHandler* first = handler();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsJavascriptAllowed());
  EXPECT_TRUE(tab_->GetWebUI()->CanCallJavascript());

  RenderProcessHost* process = tab_->GetRenderProcessHost();
  process->Shutdown();
  EXPECT_TRUE(base::test::RunUntil([&] { return first->disallowed == 1; }));
  EXPECT_FALSE(first->IsJavascriptAllowed());
  EXPECT_FALSE(tab_->GetWebUI()->CanCallJavascript());
  first->CallPage();
  task_environment_.RunUntilIdle();

  // The page loaded again has a handler of its own, allowed anew.
  Load(GURL("redoze://messages/"));
  base::Value::Dict record = WaitForPageRecord("called");
  EXPECT_EQ(base::JSONReader::Read(R"(["a", true])"),
            base::Value(record.FindList("called")->Clone()));
  ASSERT_TRUE(handler());
  EXPECT_EQ(1, handler()->allowed);
}

TEST(WebUIMessageLimitsTest, NamesPathsAndValuesAreBounded) {
  struct NameCase {
    std::string text;
    bool message;
    bool path;
  };
  const NameCase names[] = {
      {"talvex_adblock.getCustomFilters", true, true},
      {"cr.webUIResponse", true, true},
      {"zelko_adblock_internals.getDebugInfo", true, true},
      {"$x._y1", false, true},
      {"a:b-c", true, false},
      {"", false, false},
      {"a..b", true, false},
      {".a", true, false},
      {"a.", true, false},
      {"1a", true, false},
      {"a.1b", true, false},
      {"a b", false, false},
      {"a\n", false, false},
      {"caf\xc3\xa9", false, false},
      {std::string(256, 'a'), true, true},
      {std::string(257, 'a'), false, false},
  };
  for (const NameCase& c : names) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.message, IsValidWebUIMessageName(c.text));
    EXPECT_EQ(c.path, IsValidWebUIFunctionPath(c.text));
  }

  auto nested = [](size_t levels) {
    base::Value value(1);
    for (size_t i = 0; i < levels; ++i) {
      base::Value::List list;
      list.Append(std::move(value));
      value = base::Value(std::move(list));
    }
    base::Value::List args;
    args.Append(std::move(value));
    return args;
  };
  // The argument list itself is the first level.
  EXPECT_TRUE(WebUIMessageArgumentsFit(nested(kMaxWebUIMessageDepth - 1)));
  EXPECT_FALSE(WebUIMessageArgumentsFit(nested(kMaxWebUIMessageDepth)));
  base::Value::Dict dict;
  dict.Set(std::string(kMaxWebUIMessageArgumentsBytes, 'k'), 1);
  base::Value::List big_key;
  big_key.Append(std::move(dict));
  EXPECT_FALSE(WebUIMessageArgumentsFit(big_key));
  // Many small values count too.
  base::Value::List many;
  for (size_t i = 0; i < kMaxWebUIMessageArgumentsBytes / 8 + 1; ++i) {
    many.Append(true);
  }
  EXPECT_FALSE(WebUIMessageArgumentsFit(many));
  base::Value::List fits;
  fits.Append(std::string(kMaxWebUIMessageArgumentsBytes / 2, 'x'));
  EXPECT_TRUE(WebUIMessageArgumentsFit(fits));
}

}  // namespace
}  // namespace content
