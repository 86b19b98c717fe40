/*
 * Drives the dispatcher from the caller's side, over message pipes, with one namespace called test
 * whose single row admits the settings page as web UI. The fixture installs the clients that
 * supply the row, the schema and the function classes; Connect binds a caller described by hand,
 * while the last test has BindForFrame read it from a tab. Call turns the asynchronous request
 * into a plain result, where no value means the connection closed unanswered. Messages arrive only
 * when the task loop runs, so tests flush or spin it before looking at the outcome.
 */
#include "extensions/browser/extension_function_dispatcher.h"

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/location.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/input/web_input_event.h"
#include "extensions/browser/extension_function.h"
#include "extensions/browser/extensions_browser_client.h"
#include "extensions/common/extensions_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace extensions {
namespace {

// unregistered has a schema entry but no class in TestBrowserAPIProvider, which sets apart what a
// schema describes from what can run. The tests call these functions with the namespace in front,
// as in test.echo.
constexpr char kSchema[] = R"([{"namespace": "test", "functions": [
  {"name": "echo", "type": "function", "parameters": [{"name": "text", "type": "string"}],
   "returns_async": {"name": "callback", "parameters": [{"name": "text", "type": "string"}]}},
  {"name": "later", "type": "function", "parameters": [],
   "returns_async": {"name": "callback", "parameters": []}},
  {"name": "fail", "type": "function", "parameters": []},
  {"name": "context", "type": "function", "parameters": []},
  {"name": "gesture", "type": "function", "parameters": [],
   "returns_async": {"name": "callback", "parameters": [{"name": "g", "type": "boolean"}]}},
  {"name": "unregistered", "type": "function", "parameters": []}]}])";

// The value 7 is what the bad message test looks for in Extensions.BadMessageFunctionName; the
// other functions use 0. Change both together.
class EchoFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("test.echo", 7)
 protected:
  ~EchoFunction() override = default;
  // Reads args()[0] without a check, since the dispatcher has already matched the arguments
  // against the one string parameter.
  ResponseAction Run() override { return RespondNow(WithArguments(args()[0].GetString())); }
};

class LaterFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("test.later", 0)
 protected:
  ~LaterFunction() override = default;
  // Returns before any answer exists; Answer runs from the task queue, which covers the path where
  // Request ends with the callback still unanswered.
  ResponseAction Run() override {
    // The posted reply keeps the function alive.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&LaterFunction::Answer, scoped_refptr<LaterFunction>(this)));
    return RespondLater();
  }
  void Answer() { Respond(WithArguments(true)); }
};

// Answers when the test says, with whether it still has its context.
class ContextFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("test.context", 0)
 public:
  // This reference keeps the function alive between Run() and Answer(), even past its dispatcher.
  // Being static it also outlives a test, so each use sets it back to null.
  static inline scoped_refptr<ContextFunction> pending;
  static inline bool had_context = false;

  void Answer() {
    had_context = browser_context() != nullptr;
    Respond(NoArguments());
  }

 protected:
  ~ContextFunction() override = default;
  ResponseAction Run() override {
    pending = this;
    return RespondLater();
  }
};

// Answers with whether the call came with the user's act.
class GestureFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("test.gesture", 0)
 protected:
  ~GestureFunction() override = default;
  ResponseAction Run() override { return RespondNow(WithArguments(user_gesture())); }
};

class FailFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("test.fail", 0)
 protected:
  ~FailFunction() override = default;
  ResponseAction Run() override { return RespondNow(Error("It failed")); }
};

class TestAPIProvider : public ExtensionsAPIProvider {
 public:
  void AddAPIFeatures(FeatureProvider* provider) override {
    // One row for the whole namespace: with no rows for single functions, it governs test.echo and
    // the rest alike. Context and URL must both fit, so web UI on the new tab page is refused for
    // its URL.
    auto feature = std::make_unique<SimpleFeature>("test");
    feature->set_contexts({ContextType::kWebUi});
    feature->set_matches({"redoze://settings/*"});
    provider->AddFeature(std::move(feature));
  }
  void AddManifestFeatures(FeatureProvider*) override {}
  void AddPermissionFeatures(FeatureProvider*) override {}
  void AddBehaviorFeatures(FeatureProvider*) override {}
  void AddAPIJSONSources(extensions::JSONFeatureProviderSource* json_source) override {}
  bool IsAPISchemaGenerated(std::string_view name) override { return name == "test"; }
  std::string_view GetAPISchema(std::string_view name) override { return kSchema; }
};

class TestBrowserAPIProvider : public ExtensionsBrowserAPIProvider {
 public:
  void RegisterExtensionFunctions(ExtensionFunctionRegistry* registry) override {
    registry->RegisterFunction<EchoFunction>();
    registry->RegisterFunction<LaterFunction>();
    registry->RegisterFunction<FailFunction>();
    registry->RegisterFunction<ContextFunction>();
    registry->RegisterFunction<GestureFunction>();
  }
};

class TestContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

struct Answer {
  bool success = false;
  base::Value::List response;
  std::string error;
};

class ExtensionFunctionDispatcherTest : public testing::Test {
 protected:
  // The clients are process-wide pointers to members of this fixture, so the destructor must take
  // them back before those members go.
  ExtensionFunctionDispatcherTest() {
    client_.AddAPIProvider(std::make_unique<TestAPIProvider>());
    ExtensionsClient::Set(&client_);
    browser_client_.AddAPIProvider(std::make_unique<TestBrowserAPIProvider>());
    ExtensionsBrowserClient::Set(&browser_client_);
  }
  ~ExtensionFunctionDispatcherTest() override {
    ExtensionsClient::Set(nullptr);
    ExtensionsBrowserClient::Set(nullptr);
  }

  mojo::Remote<mojom::ExtensionFunctionDispatcher> Connect(const char* url) {
    mojo::Remote<mojom::ExtensionFunctionDispatcher> remote;
    // render_process_id and render_frame_id stay 0 and follows_frame stays false: the caller is
    // nobody's frame, its URL is not read again, its listeners count per connection and a bad
    // message ends no renderer.
    ExtensionFunctionDispatcher::Caller caller;
    caller.context = ContextType::kWebUi;
    caller.url = GURL(url);
    ExtensionFunctionDispatcher::ForBrowserContext(&context_)->Bind(
        remote.BindNewPipeAndPassReceiver(), caller);
    return remote;
  }

  // Sends one request and waits for whichever comes first, the answer or the disconnect. An empty
  // result therefore means that the dispatcher closed the connection without answering.
  static std::optional<Answer> Call(mojo::Remote<mojom::ExtensionFunctionDispatcher>& remote,
                                    const std::string& name, base::Value::List args) {
    auto params = mojom::RequestParams::New();
    params->name = name;
    params->arguments = std::move(args);
    std::optional<Answer> answer;
    base::RunLoop loop;
    // Without this handler a bad message would leave the loop running, as the request's callback
    // is then never called. Each call replaces the handler of the one before, whose loop is gone.
    remote.set_disconnect_handler(loop.QuitClosure());
    remote->Request(std::move(params),
                    base::BindOnce(
                        [](std::optional<Answer>* out, base::OnceClosure quit, bool success,
                           base::Value::List response, const std::string& error) {
                          *out = Answer{success, std::move(response), error};
                          std::move(quit).Run();
                        },
                        &answer, loop.QuitClosure()));
    loop.Run();
    return answer;
  }

  static base::Value::List Args(base::Value value) {
    base::Value::List list;
    list.Append(std::move(value));
    return list;
  }

  // Declared first so that it is destroyed last: pipes and posted tasks of the members below need
  // it. context_ comes last, so the dispatcher it owns goes while the client objects still exist.
  base::test::TaskEnvironment task_environment_;
  ExtensionsClient client_;
  ExtensionsBrowserClient browser_client_;
  TestContext context_;
};

TEST_F(ExtensionFunctionDispatcherTest, CallsAnswerOnceNowLaterOrWithAnError) {
  auto remote = Connect("redoze://settings/");
  std::optional<Answer> echo = Call(remote, "test.echo", Args(base::Value("hi")));
  ASSERT_TRUE(echo);
  EXPECT_TRUE(echo->success);
  ASSERT_EQ(1u, echo->response.size());
  EXPECT_EQ("hi", echo->response[0].GetString());

  std::optional<Answer> later = Call(remote, "test.later", {});
  ASSERT_TRUE(later);
  EXPECT_TRUE(later->success);

  std::optional<Answer> fail = Call(remote, "test.fail", {});
  ASSERT_TRUE(fail);
  EXPECT_FALSE(fail->success);
  EXPECT_EQ("It failed", fail->error);
  EXPECT_TRUE(remote.is_connected());
}

TEST_F(ExtensionFunctionDispatcherTest, CallsTheRowsDoNotAllowNeverRun) {
  auto settings = Connect("redoze://settings/");
  auto newtab = Connect("redoze://newtab/");
  // Well-formed arguments, so the refusal can come only from the row, whose pattern does not match
  // this page.
  std::optional<Answer> denied = Call(newtab, "test.echo", Args(base::Value("x")));
  ASSERT_TRUE(denied);
  EXPECT_FALSE(denied->success);
  EXPECT_EQ(kAccessDeniedError, denied->error);
  // In the schema but registered by nobody; and a namespace without a row.
  for (const char* name : {"test.unregistered", "other.echo", "test"}) {
    // Nobody registered a function called just test, so the last name is refused before the
    // dispatcher looks for a dot to split it at.
    std::optional<Answer> answer = Call(settings, name, {});
    ASSERT_TRUE(answer) << name;
    EXPECT_EQ(kAccessDeniedError, answer->error) << name;
  }
}

TEST_F(ExtensionFunctionDispatcherTest, ArgumentsOutsideTheSchemaCloseTheCallersConnection) {
  base::HistogramTester histograms;
  auto remote = Connect("redoze://settings/");
  auto bystander = Connect("redoze://settings/");
  // An integer where the schema wants a string. The empty result shows that the request was
  // dropped and not answered with an error.
  EXPECT_FALSE(Call(remote, "test.echo", Args(base::Value(1))));
  EXPECT_FALSE(remote.is_connected());
  histograms.ExpectUniqueSample("Extensions.BadMessageFunctionName", 7, 1);
  // Other callers go on.
  std::optional<Answer> answer = Call(bystander, "test.echo", Args(base::Value("ok")));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->success);
}

// A function that answers after its context has gone sees no context (and
// its answer goes nowhere).
TEST_F(ExtensionFunctionDispatcherTest, ALateAnswerAfterTheContextWentSeesNoContext) {
  auto context = std::make_unique<TestContext>();
  mojo::Remote<mojom::ExtensionFunctionDispatcher> remote;
  ExtensionFunctionDispatcher::Caller caller;
  caller.context = ContextType::kWebUi;
  caller.url = GURL("redoze://settings/");
  // Uses a context of its own in place of the fixture's, because the test destroys it halfway.
  ExtensionFunctionDispatcher::ForBrowserContext(context.get())
      ->Bind(remote.BindNewPipeAndPassReceiver(), caller);
  auto params = mojom::RequestParams::New();
  params->name = "test.context";
  remote->Request(std::move(params), base::DoNothing());
  // Delivers the request, so that Run() has stored the function in pending.
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(ContextFunction::pending);
  ContextFunction::pending->Answer();
  EXPECT_TRUE(ContextFunction::had_context);
  ContextFunction::pending = nullptr;

  // Again, but the context goes before the answer.
  params = mojom::RequestParams::New();
  params->name = "test.context";
  remote->Request(std::move(params), base::DoNothing());
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(ContextFunction::pending);
  // Destroys the dispatcher with its context, which voids the function's weak pointer;
  // browser_context() then returns null in place of the stale pointer it still stores.
  context.reset();
  ContextFunction::pending->Answer();
  EXPECT_FALSE(ContextFunction::had_context);
  ContextFunction::pending = nullptr;
}

// The user's act is the browser's record of its input to the calling
// frame, looked at as each call arrives.
TEST_F(ExtensionFunctionDispatcherTest, ACallCarriesTheUsersActOnlyAfterInputToItsFrame) {
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(&context_));
  content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  frame->DidCommitNavigation(GURL("redoze://settings/"));
  // These callers carry frame ids but not follows_frame, so URL and context stay fixed, and only
  // the lookup for the user's act in Request depends on the ids.
  auto connect = [&](int process_id, int frame_id) {
    mojo::Remote<mojom::ExtensionFunctionDispatcher> remote;
    ExtensionFunctionDispatcher::Caller caller;
    caller.context = ContextType::kWebUi;
    caller.url = GURL("redoze://settings/");
    caller.render_process_id = process_id;
    caller.render_frame_id = frame_id;
    ExtensionFunctionDispatcher::ForBrowserContext(&context_)->Bind(
        remote.BindNewPipeAndPassReceiver(), caller);
    return remote;
  };
  auto gesture = [&](mojo::Remote<mojom::ExtensionFunctionDispatcher>& remote) {
    std::optional<Answer> answer = Call(remote, "test.gesture", base::Value::List());
    // Checks that the call itself succeeded, so a false result means the function reported no act
    // and not that the call failed.
    EXPECT_TRUE(answer && answer->success);
    return answer && answer->response.size() == 1 && answer->response[0].GetIfBool().value_or(false);
  };
  auto from_frame = connect(frame->GetProcessId(), frame->GetFrameTreeNodeId());
  // Another renderer naming the same frame, and no frame at all.
  auto from_other_process = connect(frame->GetProcessId() + 1000, frame->GetFrameTreeNodeId());
  auto from_nowhere = connect(0, 0);

  EXPECT_FALSE(gesture(from_frame));
  content::WebMouseEvent click;
  click.type = content::WebMouseEvent::Type::kMouseDown;
  click.button = content::WebMouseEvent::Button::kLeft;
  frame->GetRenderWidgetHost()->ForwardMouseEvent(click);
  EXPECT_TRUE(gesture(from_frame));
  // Read, not used up: a call does not open a window by itself.
  EXPECT_TRUE(gesture(from_frame));
  EXPECT_FALSE(gesture(from_other_process));
  EXPECT_FALSE(gesture(from_nowhere));
  // The frame's tab went.
  tab.reset();
  // The call still runs, since a caller bound by hand does not need its frame to exist; the lookup
  // finds none and the act is false.
  EXPECT_FALSE(gesture(from_frame));
}

}  // namespace
}  // namespace extensions

namespace extensions {
namespace {

class SilentListener : public mojom::EventListener {
 public:
  void OnEvent(const std::string& event_name, base::Value::List arguments) override {}
};

TEST_F(ExtensionFunctionDispatcherTest, AConnectionHoldsABoundedNumberOfListeners) {
  auto remote = Connect("redoze://settings/");
  auto bystander = Connect("redoze://settings/");
  SilentListener silent;
  // Holds the receiving ends open. The dispatcher drops disconnected listeners before counting, so
  // without this set the bound would stay out of reach.
  mojo::ReceiverSet<mojom::EventListener> receivers;
  auto listen = [&](mojo::Remote<mojom::ExtensionFunctionDispatcher>& on) {
    mojo::PendingRemote<mojom::EventListener> listener;
    receivers.Add(&silent, listener.InitWithNewPipeAndPassReceiver());
    on->AddEventListener("test.onSomething", std::move(listener));
  };
  // Fills the bound exactly: the 64th is accepted because 63 are held when it arrives.
  for (size_t i = 0; i < ExtensionFunctionDispatcher::kMaxListenersPerConnection; ++i) {
    listen(remote);
  }
  listen(bystander);
  // Waits until the queued registrations have been handled; before that, is_connected() would
  // prove nothing.
  remote.FlushForTesting();
  EXPECT_TRUE(remote.is_connected());
  // One more is a bad message: the connection closes; others' stay.
  listen(remote);
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(remote.is_connected());
  EXPECT_TRUE(bystander.is_connected());
  std::optional<Answer> answer = Call(bystander, "test.echo", Args(base::Value("ok")));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->success);
}

TEST_F(ExtensionFunctionDispatcherTest, ADocumentIsToldOnlyWhatItsRowsOpen) {
  // The second case has a schema but no open member, the third no schema at all; both must look
  // the same to the caller.
  struct Case {
    const char* url;
    const char* name;
    bool exists;
  } cases[] = {{"redoze://settings/", "test", true},
               {"redoze://newtab/", "test", false},
               {"redoze://settings/", "unknown", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " " + c.name);
    auto remote = Connect(c.url);
    base::test::TestFuture<bool, const std::vector<std::string>&, const std::vector<std::string>&>
        described;
    remote->DescribeNamespace(c.name, described.GetCallback());
    const auto& [exists, functions, events] = described.Get();
    EXPECT_EQ(c.exists, exists);
    if (c.exists) {
      // Sorted by name, unlike the order in kSchema. unregistered is listed because the rows
      // decide and the registry is not consulted.
      EXPECT_EQ((std::vector<std::string>{"context", "echo", "fail", "gesture", "later",
                                          "unregistered"}),
                functions);
    } else {
      EXPECT_TRUE(functions.empty());
    }
  }
}

}  // namespace
}  // namespace extensions

namespace extensions {
namespace {

// A frame's renderer that breaks the rules no renderer of ours breaks is
// ended: a call outside its schema, more connections than its documents
// make, more listeners than its documents register over all of those
// connections. Each closes the connection and records why.
TEST_F(ExtensionFunctionDispatcherTest, AFramesRendererThatBreaksTheRulesIsEndedAndBounded) {
  constexpr char kHistogram[] = "Stability.BadMessageTerminated.Extensions";
  std::unique_ptr<content::WebContents> tab =
      content::WebContents::Create(content::WebContents::CreateParams(&context_));
  content::RenderFrameHost* frame = tab->GetPrimaryMainFrame();
  // Must come before the first connect: BindForFrame and each later call take URL and context from
  // the committed address, and without this one the row would refuse the frame.
  frame->DidCommitNavigation(GURL("redoze://settings/"));
  ExtensionFunctionDispatcher* dispatcher = ExtensionFunctionDispatcher::ForBrowserContext(&context_);
  auto connect = [&] {
    mojo::Remote<mojom::ExtensionFunctionDispatcher> remote;
    dispatcher->BindForFrame(remote.BindNewPipeAndPassReceiver(), frame);
    return remote;
  };
  SilentListener silent;
  mojo::ReceiverSet<mojom::EventListener> receivers;
  auto listen = [&](mojo::Remote<mojom::ExtensionFunctionDispatcher>& on) {
    mojo::PendingRemote<mojom::EventListener> listener;
    receivers.Add(&silent, listener.InitWithNewPipeAndPassReceiver());
    on->AddEventListener("test.onSomething", std::move(listener));
  };

  {
    // Arguments outside the schema.
    base::HistogramTester histograms;
    auto remote = connect();
    EXPECT_FALSE(Call(remote, "test.echo", Args(base::Value(1))));
    EXPECT_FALSE(remote.is_connected());
    histograms.ExpectUniqueSample(kHistogram, 1, 1);
  }
  // The closed connections leave the dispatcher.
  base::RunLoop().RunUntilIdle();
  {
    // Connections: up to the bound, then refused.
    base::HistogramTester histograms;
    // The remotes are kept, as dropping one would close its connection and give its place back.
    std::vector<mojo::Remote<mojom::ExtensionFunctionDispatcher>> remotes;
    for (size_t i = 0; i < ExtensionFunctionDispatcher::kMaxConnectionsPerFrame; ++i) {
      remotes.push_back(connect());
    }
    std::optional<Answer> answer = Call(remotes.back(), "test.echo", Args(base::Value("ok")));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->success);
    histograms.ExpectTotalCount(kHistogram, 0);
    // The ninth finds 8 held; BindForFrame lets its receiver go, and sample 3,
    // kTooManyConnectionsFromFrame, is the record.
    auto one_more = connect();
    base::RunLoop().RunUntilIdle();
    EXPECT_FALSE(one_more.is_connected());
    histograms.ExpectUniqueSample(kHistogram, 3, 1);
  }
  base::RunLoop().RunUntilIdle();
  {
    // Listeners over two connections of the frame count together.
    base::HistogramTester histograms;
    auto first = connect();
    auto second = connect();
    // 32 on each connection make 64 for the frame, while either connection alone is far from the
    // bound.
    for (size_t i = 0; i < ExtensionFunctionDispatcher::kMaxListenersPerFrame / 2; ++i) {
      listen(first);
      listen(second);
    }
    // Two pipes have no order between them, so each is flushed to be sure that all 64 are
    // registered before the next one.
    first.FlushForTesting();
    second.FlushForTesting();
    EXPECT_TRUE(first.is_connected());
    EXPECT_TRUE(second.is_connected());
    histograms.ExpectTotalCount(kHistogram, 0);
    // The 65th. second itself holds just 32, so the refusal, recorded as sample 2, shows that the
    // count spans both connections.
    listen(second);
    base::RunLoop().RunUntilIdle();
    EXPECT_FALSE(second.is_connected());
    histograms.ExpectUniqueSample(kHistogram, 2, 1);
  }
}

}  // namespace
}  // namespace extensions
