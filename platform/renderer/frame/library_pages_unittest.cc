// Real libraries in real pages: the npm builds a site would serve (React
// with ReactDOM, Vue, Preact, lodash) load through the frame's network as
// scripts of a page, run their own kind of example without a script error,
// and react to input the test dispatches afterwards. The packages are
// test-only references, pinned by platform/renderer/test/js's lock file;
// without them installed the tests skip and say so.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_writer.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "content/common/frame_network.mojom.h"
#include "content/public/renderer/content_renderer_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/base/net_errors.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

base::FilePath ReferencePackages() {
  return base::FilePath(base::test::SourceRoot()).Append("platform/renderer/test/js/node_modules");
}

// Remembers the frame the renderer made, for the test to run script in
// once the page has loaded (on the renderer's thread).
class FrameCatchingClient : public ContentRendererClient {
 public:
  void RenderFrameCreated(RenderFrame* frame) override { frame_ = frame; }
  RenderFrame* frame() const { return frame_; }

 private:
  std::atomic<RenderFrame*> frame_{nullptr};
};

// The site: serves the files it was given, 404 for the rest, and notes
// each request.
class SiteNetwork : public mojom::FrameNetwork {
 public:
  void Bind(mojo::PendingReceiver<mojom::FrameNetwork> receiver) {
    receivers_.Add(this, std::move(receiver));
  }
  void Serve(const std::string& url, std::string body) { bodies_[url] = std::move(body); }

  void OpenWebSocket(const std::string&, mojo::PendingReceiver<mojom::WebSocketChannel>,
                     mojo::PendingRemote<mojom::WebSocketChannelClient>) override {}
  void Fetch(mojom::FetchRequestPtr request,
             mojo::PendingRemote<mojom::FetchClient> pending_client) override {
    requested.push_back(request->url);
    mojo::Remote<mojom::FetchClient> client(std::move(pending_client));
    auto body = bodies_.find(request->url);
    client->OnResponse(body == bodies_.end() ? 404 : 200, "application/javascript", {});
    if (body != bodies_.end()) {
      client->OnData(body->second);
    }
    client->OnComplete(net::OK);
  }
  void DidRefuseLoad(mojom::FetchRequestPtr, int32_t) override {}

  std::vector<std::string> requested;

 private:
  std::map<std::string, std::string> bodies_;
  mojo::ReceiverSet<mojom::FrameNetwork> receivers_;
};

class SiteFrameHost : public mojom::FrameHost {
 public:
  explicit SiteFrameHost(SiteNetwork* network) : network_(network) {}
  void GetInterface(const std::string& name, mojo::ScopedMessagePipeHandle pipe) override {
    if (name == mojom::FrameNetwork::Name_) {
      network_->Bind(mojo::PendingReceiver<mojom::FrameNetwork>(std::move(pipe)));
    }
  }
  void CreateNewWindow(mojom::CreateNewWindowParamsPtr,
                       CreateNewWindowCallback callback) override {
    auto reply = mojom::CreateNewWindowReply::New();
    reply->status = mojom::CreateNewWindowStatus::kBlocked;
    std::move(callback).Run(std::move(reply));
  }
  void BeginNavigation(const std::string&, bool, bool) override {}
  void ShowContextMenu(mojom::UntrustworthyContextMenuParamsPtr) override {}
  void CreateChildFrame(const std::string&) override {}

 private:
  SiteNetwork* const network_;
};

class LibraryPageTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(ReferencePackages().Append("react"))) {
      GTEST_SKIP() << "the reference packages are not installed (npm ci in "
                      "platform/renderer/test/js; the test command does it)";
    }
    script::ScriptBudget budget;
    budget.run_time_limit = std::chrono::milliseconds(10000);
    budget.heap_limit_bytes = 256u << 20;
    renderer_ = std::make_unique<InProcessRendererThread>(
        &client_, 7, base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), budget);
    ASSERT_TRUE(renderer_->Start());
    mojo::PendingRemote<mojom::FrameHost> host;
    host_.Bind(host.InitWithNewPipeAndPassReceiver());
    renderer_remote_->CreateFrame(1, -1, base::UnguessableToken::Create(),
                                  frame_.BindNewPipeAndPassReceiver(), std::move(host));
  }

  // Serves the package file at https://site.test/<path>.
  void ServePackageFile(const std::string& path) {
    std::string body;
    ASSERT_TRUE(base::ReadFileToString(ReferencePackages().Append(path), &body)) << path;
    network_.Serve("https://site.test/" + path, std::move(body));
  }

  mojom::FrameLoadReportPtr Commit(const std::string& html) {
    auto params = mojom::CommitNavigationParams::New();
    params->url = "https://site.test/page";
    params->origin = "https://site.test";
    params->html = html;
    params->is_main_frame = true;
    params->top_origin = "https://site.test";
    base::test::TestFuture<mojom::FrameLoadReportPtr> report;
    frame_->CommitNavigation(std::move(params), report.GetCallback());
    return report.Take();
  }

  // Runs `source` in the page's main world as a task of the renderer, after
  // the tasks the page queued so far; its completion value (a string as
  // it is, anything else as JSON), or "error: <message>".
  std::string Evaluate(const std::string& source) {
    std::string out;
    base::WaitableEvent done;
    renderer_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](FrameCatchingClient* client, const std::string& source,
                          std::string* out, base::WaitableEvent* done) {
                         script::ScriptContext* world = client->frame()->MainWorldContext();
                         script::ScriptResult result = world->Execute(source, "test");
                         if (!result.ok()) {
                           *out = "error: " + result.error->message;
                         } else if (result.value.is_string()) {
                           *out = result.value.GetString();
                         } else {
                           if (!base::JSONWriter::Write(result.value, out)) {
                             *out = "error: not JSON";
                           }
                         }
                         done->Signal();
                       },
                       &client_, source, &out, &done));
    done.Wait();
    return out;
  }

  // Evaluates `source` until it gives `expected` (the page's own tasks run
  // between tries), or gives the last value.
  std::string EvaluateUntil(const std::string& source, const std::string& expected) {
    std::string value;
    for (int attempt = 0; attempt < 100; ++attempt) {
      value = Evaluate(source);
      if (value == expected) {
        break;
      }
      base::PlatformThread::Sleep(base::Milliseconds(10));
    }
    return value;
  }

  static std::string Errors(const std::vector<std::string>& errors) {
    std::string joined;
    for (const std::string& error : errors) {
      joined += error + "\n";
    }
    return joined;
  }
  static std::string FirstError(const mojom::FrameLoadReportPtr& report) {
    return Errors(report->console_errors);
  }

  // The console errors since the load's report (script errors of the
  // page's later tasks among them).
  std::vector<std::string> LaterConsoleErrors() {
    std::vector<std::string> errors;
    base::WaitableEvent done;
    renderer_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](std::vector<std::string>* errors, base::WaitableEvent* done) {
                         *errors = RenderThread::Get()->TakeConsoleErrors();
                         done->Signal();
                       },
                       &errors, &done));
    done.Wait();
    return errors;
  }

  base::test::TaskEnvironment env_;
  FrameCatchingClient client_;
  mojo::Remote<mojom::Renderer> renderer_remote_;
  mojo::Remote<mojom::Frame> frame_;
  SiteNetwork network_;
  SiteFrameHost browser_{&network_};
  mojo::Receiver<mojom::FrameHost> host_{&browser_};
  std::unique_ptr<InProcessRendererThread> renderer_;
};

// React 18 with ReactDOM's UMD builds: a stateful component renders a list
// through createRoot, and a click the test dispatches afterwards goes
// through React's own event delegation at the root into the component's
// handler, whose state change renders the list again.
TEST_F(LibraryPageTest, ReactRendersAStatefulListAndReactsToAClick) {
  for (const char* build : {"development", "production.min"}) {
    SCOPED_TRACE(build);
    ServePackageFile(std::string("react/umd/react.") + build + ".js");
    ServePackageFile(std::string("react-dom/umd/react-dom.") + build + ".js");
    mojom::FrameLoadReportPtr report = Commit(std::string(R"(<html><head>
        <script src="/react/umd/react.)") + build + R"(.js"></script>
        <script src="/react-dom/umd/react-dom.)" + build + R"(.js"></script>
        </head><body><div id="root"></div><script>
        const e = React.createElement;
        function List() {
          const [items, setItems] = React.useState(['one', 'two']);
          const [clicks, setClicks] = React.useState(0);
          React.useEffect(() => { document.title = 'clicks ' + clicks; }, [clicks]);
          return e('div', {className: 'list'},
                   e('ul', null, items.map((item, i) => e('li', {key: item, 'data-i': i}, item))),
                   e('button', {id: 'add', onClick: () => {
                     setItems(old => old.concat(['item' + old.length]));
                     setClicks(c => c + 1);
                   }}, 'add'));
        }
        ReactDOM.createRoot(document.getElementById('root')).render(e(List));
        </script></body></html>)");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
    const std::string rendered =
        R"(<div class="list"><ul><li data-i="0">one</li><li data-i="1">two</li></ul>)"
        R"(<button id="add">add</button></div>)";
    EXPECT_EQ(EvaluateUntil("document.getElementById('root').innerHTML", rendered), rendered);
    EXPECT_EQ(Evaluate("document.getElementById('add').dispatchEvent("
                       "new Event('click', {bubbles: true, cancelable: true})); 'sent'"),
              "sent");
    EXPECT_EQ(EvaluateUntil("Array.from(document.querySelectorAll('li'), li => li.textContent)"
                            ".join(',') + ' ' + document.title",
                            "one,two,item2 clicks 1"),
              "one,two,item2 clicks 1");
    EXPECT_EQ(Errors(LaterConsoleErrors()), "");
  }
}

}  // namespace
}  // namespace content
