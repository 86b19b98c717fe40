// The embedder's two ways of offering interfaces beyond a frame's own
// binders, in real tabs with real renderers: the web UI brokers (each kind
// of page's controller serves the names registered for its kind, to its own
// page only) and the interfaces exposed to a renderer as a whole (reached
// from any of its frames, after the frame's own, made afresh per launch).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_browser_interface_broker_registry.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_controller_factory.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/common/content_client.h"
#include "content/public/common/interface_registry.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

// Interfaces by name only: the binders here count pipes, they speak nothing.
struct BrokeredInterface {
  // Entry::Add reads this member as the name to register, so a struct with nothing else in it can
  // stand as an interface.
  static constexpr char Name_[] = "test.mojom.Brokered";
};
struct OtherBrokeredInterface {
  static constexpr char Name_[] = "test.mojom.OtherBrokered";
};
constexpr char kProcessWide[] = "test.mojom.ProcessWide";
constexpr char kProcessWideAssociated[] = "test.mojom.ProcessWideAssociated";
// Registered by both the frame's binders and the process's, so that a request for it shows which
// of the two is asked first.
constexpr char kShared[] = "test.mojom.Shared";

// The page whose kind the client registers.
class BrokeredController : public WebUIController {
 public:
  // The macro gives each class its own static byte, whose address is the type key that GetAs and
  // the broker registry compare.
  WEB_UI_CONTROLLER_TYPE_DECL();
  explicit BrokeredController(WebUI* web_ui) : WebUIController(web_ui) {}
  // Entry::Add wraps the pipe in a PendingReceiver of its interface, and that type picks the
  // overload; each one has its own counter, so a mix-up between the names would show.
  void BindInterface(mojo::PendingReceiver<BrokeredInterface> receiver) {
    if (receiver.is_valid()) ++binds;
  }
  void BindInterface(mojo::PendingReceiver<OtherBrokeredInterface> receiver) {
    if (receiver.is_valid()) ++other_binds;
  }
  int binds = 0;
  int other_binds = 0;
};

// A page of another kind, which declares its type but has no entry.
class UnbrokeredController : public WebUIController {
 public:
  // Declaring a type gives this page a non-null key that differs from BrokeredController's, so the
  // registry lookup is made with a real key and still finds nothing.
  WEB_UI_CONTROLLER_TYPE_DECL();
  explicit UnbrokeredController(WebUI* web_ui) : WebUIController(web_ui) {}
};

class Factory : public WebUIControllerFactory {
 public:
  std::unique_ptr<WebUIController> CreateWebUIControllerForURL(WebUI* web_ui,
                                                               const GURL& url) override {
    BrowserContext* context = web_ui->GetWebContents()->GetBrowserContext();
    // The source is added before the host is examined, so a host that gets no controller still has
    // content.
    WebUIDataSource::CreateAndAdd(context, url.host())->SetDefaultContent("<p>page</p>");
    if (url.host() == "brokered") return std::make_unique<BrokeredController>(web_ui);
    if (url.host() == "unbrokered") return std::make_unique<UnbrokeredController>(web_ui);
    return nullptr;
  }
};

class Client : public ContentBrowserClient {
 public:
  void RegisterBrowserInterfaceBindersForFrame(RenderFrameHost* frame,
                                               InterfaceRegistry* map) override {
    // The callback holds a bare pointer to `calls`, so this client must outlive the frames that
    // can still run it.
    map->AddInterface(kShared, base::BindRepeating(
                                   [](std::vector<std::string>* calls,
                                      mojo::ScopedMessagePipeHandle) { calls->push_back("frame"); },
                                   &calls));
  }
  void RegisterWebUIInterfaceBrokers(WebUIBrowserInterfaceBrokerRegistry& registry) override {
    ++broker_registrations;
    // Add returns the entry itself, which lets both interfaces be registered under the one
    // controller type in a single chain.
    registry.ForWebUI<BrokeredController>().Add<BrokeredInterface>().Add<OtherBrokeredInterface>();
  }
  void ExposeInterfacesToRenderer(InterfaceRegistry* registry,
                                  InterfaceRegistry* associated_registry,
                                  RenderProcessHost* host) override {
    ++exposures;
    // The id is bound into the recorded text when the interfaces are exposed, so a call names the
    // process it was registered for: host 7 records "process 7".
    const int id = host->GetID();
    auto record = [](std::vector<std::string>* calls, std::string what,
                     mojo::ScopedMessagePipeHandle pipe) {
      // Only a live pipe counts, so an entry in `calls` also shows that the handle reached the
      // binder.
      if (pipe.is_valid()) calls->push_back(what);
    };
    registry->AddInterface(kProcessWide, base::BindRepeating(record, &calls,
                                                             "process " + std::to_string(id)));
    registry->AddInterface(kShared, base::BindRepeating(record, &calls, "process"));
    associated_registry->AddInterface(kProcessWideAssociated,
                                      base::BindRepeating(record, &calls, "associated"));
  }

  int broker_registrations = 0;
  int exposures = 0;
  std::vector<std::string> calls;
};

class StopWaiter : public WebContentsObserver {
 public:
  // Observing starts at construction, so the waiter has to exist before the load it waits for is
  // begun.
  explicit StopWaiter(WebContents* tab) : WebContentsObserver(tab) {}
  void DidStopLoading() override { loop.Quit(); }
  base::RunLoop loop;
};

class WebUIInterfaceBrokersTest : public testing::Test {
 protected:
  WebUIInterfaceBrokersTest() {
    // The clients and the factory are installed before the tab is created at the end, so that its
    // first navigation already finds them.
    SetContentClient(&content_client_);
    SetBrowserClientForTesting(&client_);
    WebUIControllerFactory::RegisterFactory(&factory_);
    server_.RegisterRequestHandler(
        net::test_server::EmbeddedTestServer::RespondWithHtml("<p>web page</p>"));
    EXPECT_TRUE(server_.Start());
    // Maps the test host name to the local machine, where the embedded server listens, so
    // WebPage() needs no outside network.
    context_.GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
    tab_ = WebContents::Create(WebContents::CreateParams(&context_));
  }
  ~WebUIInterfaceBrokersTest() override {
    // The tab goes first because the factory must outlive every tab; the global pointers are then
    // cleared before the members they point to are destroyed.
    tab_.reset();
    WebUIControllerFactory::RegisterFactory(nullptr);
    SetBrowserClientForTesting(nullptr);
    SetContentClient(nullptr);
  }

  void Load(const GURL& url) {
    StopWaiter waiter(tab_.get());
    tab_->GetController().LoadURL(url);
    waiter.loop.Run();
  }
  void Ask(const std::string& name) {
    mojo::MessagePipe pipe;
    // Only one end is handed over. The other closes when this method returns, which does no harm
    // because the binders just check their handle and never speak over it.
    tab_->GetPrimaryMainFrame()->GetInterface(name, std::move(pipe.handle0));
    base::RunLoop().RunUntilIdle();
  }
  GURL WebPage() const { return server_.GetURL("site.test", "/"); }

  // Members are destroyed in reverse order, so the task environment, declared first, is still
  // there while the others are torn down.
  base::test::TaskEnvironment task_environment_;
  ScopedInProcessRenderers renderers_;
  ContentClient content_client_;
  Client client_;
  Factory factory_;
  TestBrowserContext context_;
  net::test_server::EmbeddedTestServer server_;
  std::unique_ptr<WebContents> tab_;
};

TEST_F(WebUIInterfaceBrokersTest, AControllerServesTheNamesRegisteredForItsKindToItsOwnPageOnly) {
  // Equal keys would make GetAs cast one class to the other and would let both pages share one
  // registry entry.
  EXPECT_NE(BrokeredController::GetWebUIControllerTypeKey(),
            UnbrokeredController::GetWebUIControllerTypeKey());

  Load(GURL("redoze://brokered/"));
  ASSERT_TRUE(tab_->GetWebUI());
  BrokeredController* page = tab_->GetWebUI()->GetController()->GetAs<BrokeredController>();
  ASSERT_TRUE(page);
  EXPECT_FALSE(tab_->GetWebUI()->GetController()->GetAs<UnbrokeredController>());
  Ask(BrokeredInterface::Name_);
  Ask(OtherBrokeredInterface::Name_);
  Ask(BrokeredInterface::Name_);
  // The names are asked for in the order first, other, first, hence two binds and one. They are
  // checked before the next Load brings in another page's controller.
  EXPECT_EQ(2, page->binds);
  EXPECT_EQ(1, page->other_binds);
  EXPECT_GE(client_.broker_registrations, 1);

  // Another kind of page has no such names; nor has a web page.
  Load(GURL("redoze://unbrokered/"));
  ASSERT_TRUE(tab_->GetWebUI());
  EXPECT_TRUE(tab_->GetWebUI()->GetController()->GetAs<UnbrokeredController>());
  // The offered names are inspected directly, because this controller has no counters that a
  // request could change.
  EXPECT_FALSE(tab_->GetWebUI()->interfaces().HasInterface(BrokeredInterface::Name_));
  Load(WebPage());
  EXPECT_FALSE(tab_->GetWebUI());
  Ask(BrokeredInterface::Name_);
  // There is no controller to ask here, so the client's record is the evidence: neither the
  // frame's nor the process's binders took the name.
  EXPECT_TRUE(client_.calls.empty());
}

TEST_F(WebUIInterfaceBrokersTest, AFrameReachesWhatItsRendererIsExposedAfterItsOwnBinders) {
  Load(WebPage());
  RenderProcessHost* process =
      RenderProcessHost::FromID(tab_->GetPrimaryMainFrame()->GetProcessId());
  ASSERT_TRUE(process);
  ASSERT_TRUE(process->IsInitialized());
  // One load launched one renderer, and this count is the baseline for the relaunch below.
  EXPECT_EQ(1, client_.exposures);
  const std::string process_name = "process " + std::to_string(process->GetID());

  // A null `served_by` means the name built from the process id, which is known only at run time;
  // an empty string means that nobody answers.
  const struct {
    const char* name;
    const char* served_by;
  } kCases[] = {
      {kProcessWide, nullptr},  // the process's own, by its id
      {kProcessWideAssociated, "associated"},
      {kShared, "frame"},  // the frame's binder goes first
      {"test.mojom.Nobody", ""},
  };
  for (const auto& c : kCases) {
    client_.calls.clear();
    Ask(c.name);
    const std::string expected = c.served_by ? c.served_by : process_name;
    if (expected.empty()) {
      EXPECT_TRUE(client_.calls.empty()) << c.name;
    } else {
      // Comparing the whole list also catches a second server: for kShared, {"frame", "process"}
      // would fail just as "process" alone would.
      EXPECT_EQ(std::vector<std::string>{expected}, client_.calls) << c.name;
    }
  }

  // An ended renderer serves nothing; its next launch is exposed anew.
  process->Shutdown();
  client_.calls.clear();
  mojo::MessagePipe pipe;
  // Asks the process directly, without going through a frame, so the result depends on the
  // process's own interfaces alone.
  EXPECT_FALSE(process->BindHostReceiver(kProcessWide, std::move(pipe.handle0)));
  ASSERT_TRUE(process->Init());
  EXPECT_EQ(2, client_.exposures);
  mojo::MessagePipe again;
  EXPECT_TRUE(process->BindHostReceiver(kProcessWide, std::move(again.handle0)));
  // The same host object was launched again, so the id in the name is unchanged. The single entry
  // comes from the second request, and the refused one left no trace.
  EXPECT_EQ(std::vector<std::string>{process_name}, client_.calls);
}

}  // namespace
}  // namespace content
