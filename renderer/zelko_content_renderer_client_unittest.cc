/*
 * Starts in-process renderer threads with the product's client and reads back what its start-up
 * hooks set: runtime features, scheme policy and the fate of a "javascript:" URL in a committed
 * page. The feature and scheme tests share FeaturesOfNewRenderer, where starting the renderer is
 * what makes the client's set-up run. The last test starts its own renderer, because it needs a
 * frame that stays alive across two navigations.
 */
#include "renderer/zelko_content_renderer_client.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "content/common/renderer.mojom.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_thread.h"
#include "renderer/frame/web_runtime_features.h"
#include "renderer/frame/web_security_policy.h"
#include "base/strings/utf_string_conversions.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"

namespace {

// Expected off while the product's features have their defaults. The two FileSystemAccess names
// and Serial each hang on such a feature; the client switches the others off unconditionally.
constexpr const char* kSwitchedOff[] = {
    "Fledge", "WebGPUExperimentalFeatures", "WebNFC", "AdTagging", "DigitalGoods",
    "FileSystemAccessLocal", "FileSystemAccessAPIExperimental", "FledgeMultiBid", "Serial"};

class ZelkoContentRendererClientTest : public testing::Test {
 protected:
  // The runtime features of a renderer started with `command_line`.
  std::map<std::string, bool> FeaturesOfNewRenderer(const base::CommandLine& command_line) {
    mojo::Remote<content::mojom::Renderer> remote;
    // Lives only for this call, so each call starts a fresh renderer under the feature state and
    // switches of that moment.
    content::InProcessRendererThread renderer(&client_, 9, command_line,
                                              remote.BindNewPipeAndPassReceiver(),
                                              script::ScriptBudget());
    EXPECT_TRUE(renderer.Start());
    base::test::TestFuture<std::map<std::string, bool>> features;
    // RenderThread::Get() has to be asked on the renderer's own thread, so a task there copies the
    // values into a map.
    renderer.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::OnceCallback<void(std::map<std::string, bool>)> reply) {
                         std::map<std::string, bool> read;
                         for (const char* name : kSwitchedOff) {
                           read[name] =
                               content::RenderThread::Get()->runtime_features().IsEnabled(name);
                         }
                         read["MiddleClickAutoscroll"] =
                             content::RenderThread::Get()->runtime_features().IsEnabled(
                                 "MiddleClickAutoscroll");
                         std::move(reply).Run(std::move(read));
                       },
                       features.GetSequenceBoundCallback()));
    // Waits for that task; the sequence-bound callback brings the map back to the test's thread
    // before the renderer is destroyed.
    return features.Take();
  }

  // Keeps a task environment on the test's thread, which the TestFuture waits need.
  base::test::TaskEnvironment env_;
  ZelkoContentRendererClient client_;
};

TEST_F(ZelkoContentRendererClientTest, WebFeaturesTheProductDoesNotOfferAreOffInEveryRenderer) {
  const base::CommandLine no_switches(base::CommandLine::NO_PROGRAM);
  std::map<std::string, bool> features = FeaturesOfNewRenderer(no_switches);
  // Indexing the map gives false for an absent name too, so a name proves something here only if
  // the helper reads it.
  for (const char* name : kSwitchedOff) {
    EXPECT_FALSE(features[name]) << name;
  }
  EXPECT_FALSE(features["MiddleClickAutoscroll"]);

  // The product's features keep the platform's values (on) where they say
  // so, and switch autoscroll on.
  {
    // Ends with the block, so the renderer started afterwards sees the default feature state
    // again.
    base::test::ScopedFeatureList product;
    product.InitWithFeatures({kZelkoWebSerialAPI, kFileSystemAccessAPI,
                              kMiddelButtonClickAutoscroll},
                             {});
    features = FeaturesOfNewRenderer(no_switches);
    EXPECT_TRUE(features["Serial"]);
    EXPECT_TRUE(features["FileSystemAccessLocal"]);
    EXPECT_TRUE(features["FileSystemAccessAPIExperimental"]);
    EXPECT_TRUE(features["MiddleClickAutoscroll"]);
    // Fledge hangs on none of these features and stays off.
    EXPECT_FALSE(features["Fledge"]);
  }

  // The renderer's command line has the last word.
  base::CommandLine switches(base::CommandLine::NO_PROGRAM);
  // With the product's features back at their defaults, the client switches both names off;
  // finding them on shows that the switch is applied later. The space after the comma must not
  // hide WebNFC.
  switches.AppendSwitchASCII(content::kEnableTarnelFeaturesSwitch, "Serial, WebNFC");
  features = FeaturesOfNewRenderer(switches);
  EXPECT_TRUE(features["Serial"]);
  EXPECT_TRUE(features["WebNFC"]);
  EXPECT_FALSE(features["DigitalGoods"]);
}

TEST_F(ZelkoContentRendererClientTest, TheProductsSchemesAreInTheRenderersSecurityPolicy) {
  // The map is of no interest here: the renderer's start registers the schemes, and they are still
  // readable from this thread once that renderer is gone.
  FeaturesOfNewRenderer(base::CommandLine(base::CommandLine::NO_PROGRAM));
  using content::WebSecurityPolicy;
  EXPECT_TRUE(WebSecurityPolicy::IsDisplayIsolated("talvex"));
  EXPECT_FALSE(WebSecurityPolicy::AllowsJavascriptURLs("talvex"));
  EXPECT_TRUE(WebSecurityPolicy::AllowsJavascriptURLs("https"));
  for (const char* scheme : {"ipfs", "ipns", "http", "https"}) {
    EXPECT_TRUE(WebSecurityPolicy::SupportsFetchAPI(scheme)) << scheme;
  }
  // An unregistered scheme gets no Fetch support, nor does "talvex", which is registered for the
  // other two rules only.
  EXPECT_FALSE(WebSecurityPolicy::SupportsFetchAPI("gopher"));
  EXPECT_FALSE(WebSecurityPolicy::SupportsFetchAPI("talvex"));
}

// A document of the product's own scheme runs no "javascript:" URL; a web
// page does.
TEST_F(ZelkoContentRendererClientTest, JavascriptUrlsRunOnlyWhereTheSchemeAllowsThem) {
  mojo::Remote<content::mojom::Renderer> renderer_remote;
  content::InProcessRendererThread renderer(&client_, 11,
                                            base::CommandLine(base::CommandLine::NO_PROGRAM),
                                            renderer_remote.BindNewPipeAndPassReceiver(),
                                            script::ScriptBudget());
  ASSERT_TRUE(renderer.Start());
  mojo::Remote<content::mojom::Frame> frame;
  mojo::PendingRemote<content::mojom::FrameHost> host;
  // Held but never bound, so the frame's host pipe stays open for the whole test.
  mojo::PendingReceiver<content::mojom::FrameHost> host_receiver =
      host.InitWithNewPipeAndPassReceiver();
  renderer_remote->CreateFrame(1, -1, base::UnguessableToken::Create(), 0,
                               frame.BindNewPipeAndPassReceiver(), std::move(host));
  const auto run = [&](const std::string& url) {
    auto params = content::mojom::CommitNavigationParams::New();
    params->url = url;
    params->origin = url::Origin::Create(GURL(url)).Serialize();
    // The URL's expression yields the number 2, not a string, so running it does not replace the
    // document and window.ran stays there to be read.
    params->html =
        "<html><body><script>location.href = 'javascript:window.ran = 1 + 1';</script>"
        "</body></html>";
    params->is_main_frame = true;
    params->top_origin = params->origin;
    base::test::TestFuture<content::mojom::FrameLoadReportPtr> report;
    frame->CommitNavigation(std::move(params), report.GetCallback());
    EXPECT_TRUE(report.Take());
    // The URL runs from a task after the page's script; wait for one more.
    mojo::Remote<script_injector::mojom::ScriptInjector> injector;
    frame->GetAssociatedInterface(script_injector::mojom::ScriptInjector::Name_,
                                  injector.BindNewPipeAndPassReceiver().PassPipe());
    base::test::TestFuture<base::Value> result;
    // The promise resolves from a timer task, which lets the URL's own task go first. String()
    // turns an unset window.ran into "undefined", so both outcomes come back as comparable text.
    injector->RequestAsyncExecuteScript(
        0, base::UTF8ToUTF16("new Promise(r => setTimeout(() => r(String(window.ran)), 0))"), 0, 0,
        result.GetCallback());
    return result.Take();
  };
  // The web page shows that the wait is long enough for the URL to run, which gives the
  // "undefined" of the next navigation, in the same frame, its meaning.
  EXPECT_EQ(run("https://site.test/page"), base::Value("2"));
  EXPECT_EQ(run("talvex://settings/"), base::Value("undefined"));
}

}  // namespace
