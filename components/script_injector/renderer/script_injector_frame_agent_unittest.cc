#include "components/script_injector/renderer/script_injector_frame_agent.h"

#include <memory>
#include <string>

#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/public/renderer/content_renderer_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace script_injector {
namespace {

class InjectorClient : public content::ContentRendererClient {
 public:
  void RenderFrameCreated(content::RenderFrame* frame) override {
    new ScriptInjectorFrameAgent(frame);
  }
};

// A renderer on its own thread with one committed page, and the browser's
// remote of the frame's injector.
class ScriptInjectorTest : public testing::Test {
 protected:
  void SetUp() override {
    renderer_ = std::make_unique<content::InProcessRendererThread>(
        &client_, 3, base::CommandLine(base::CommandLine::NO_PROGRAM),
        renderer_remote_.BindNewPipeAndPassReceiver(), script::ScriptBudget());
    ASSERT_TRUE(renderer_->Start());
    mojo::PendingRemote<content::mojom::FrameHost> host;
    host_receiver_ = host.InitWithNewPipeAndPassReceiver();
    renderer_remote_->CreateFrame(1, -1, base::UnguessableToken::Create(), 0, frame_.BindNewPipeAndPassReceiver(), std::move(host));
    auto params = content::mojom::CommitNavigationParams::New();
    params->url = "https://site.test/";
    params->origin = "https://site.test";
    params->html = "<html><body><script>var pageValue = 'page';</script></body></html>";
    params->is_main_frame = true;
    params->top_origin = "https://site.test";
    base::test::TestFuture<content::mojom::FrameLoadReportPtr> loaded;
    frame_->CommitNavigation(std::move(params), loaded.GetCallback());
    ASSERT_TRUE(loaded.Take());
    frame_->GetAssociatedInterface(mojom::ScriptInjector::Name_,
                                   injector_.BindNewPipeAndPassReceiver().PassPipe());
  }

  base::Value Run(int32_t world, const std::string& script, int32_t promise_option = 0) {
    base::test::TestFuture<base::Value> result;
    injector_->RequestAsyncExecuteScript(world, base::UTF8ToUTF16(script), 0, promise_option,
                                         result.GetCallback());
    return result.Take();
  }

  base::test::TaskEnvironment env_;
  InjectorClient client_;
  mojo::Remote<content::mojom::Renderer> renderer_remote_;
  mojo::Remote<content::mojom::Frame> frame_;
  mojo::PendingReceiver<content::mojom::FrameHost> host_receiver_;
  std::unique_ptr<content::InProcessRendererThread> renderer_;
  mojo::Remote<mojom::ScriptInjector> injector_;
};

TEST_F(ScriptInjectorTest, ScriptsRunInTheAskedWorldAndAnswerTheirValue) {
  EXPECT_EQ(Run(0, "pageValue").GetString(), "page");
  EXPECT_EQ(Run(5, "typeof pageValue").GetString(), "undefined");
  EXPECT_EQ(Run(5, "document.body.children.length").GetInt(), 1);
  // A promise is waited for, or not.
  EXPECT_EQ(Run(0, "Promise.resolve(7)").GetInt(), 7);
  EXPECT_EQ(Run(0, "new Promise(r => setTimeout(() => r(8), 10))").GetInt(), 8);
  EXPECT_TRUE(Run(0, "Promise.resolve(7)", 1).is_dict());
  EXPECT_TRUE(Run(0, "Promise.reject(new Error('no'))").is_none());
  // A script that throws answers none.
  EXPECT_TRUE(Run(0, "throw new Error('boom')").is_none());
}

TEST_F(ScriptInjectorTest, AnOutOfRangeEnumerationIsABadMessage) {
  base::RunLoop closed;
  injector_.set_disconnect_handler(closed.QuitClosure());
  injector_->RequestAsyncExecuteScript(0, u"window.ran = true", 2, 0,
                                       base::BindOnce([](base::Value) { FAIL(); }));
  closed.Run();
  EXPECT_FALSE(injector_.is_connected());
  // Nothing ran.
  mojo::Remote<mojom::ScriptInjector> fresh;
  frame_->GetAssociatedInterface(mojom::ScriptInjector::Name_,
                                 fresh.BindNewPipeAndPassReceiver().PassPipe());
  base::test::TestFuture<base::Value> result;
  fresh->RequestAsyncExecuteScript(0, u"typeof window.ran", 0, 0, result.GetCallback());
  EXPECT_EQ(result.Take().GetString(), "undefined");
}

}  // namespace
}  // namespace script_injector
