// What an image costs while its request waits: a page of 2,000 <img>s of a
// server that takes connections and never answers, loaded in a tab of its
// own (the browser's frame network, its loader factories and the
// renderer's fetcher, as the main job runs them, without the embedder's
// throttles). The heap in use once the requests are all made, less the
// heap before the page, per image, is the figure ("bytes_per_image"); the
// network's own share is network_queued_request_memory_bench's. 31 KB
// while the network made each queued load's curl handle at once, 24 KB
// since it makes it once the load has a connection.
#include <malloc.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/test/test_browser_context.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/test/hostile_test_server.h"
#include "renderer/frame/render_thread.h"

namespace content {
namespace {

constexpr int kImages = 2000;

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_QueuedImages(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  ContentClient content_client;
  ContentBrowserClient browser_client;
  ContentRendererClient renderer_client;
  SetContentClient(&content_client);
  SetBrowserClientForTesting(&browser_client);
  RegisterInProcessRenderers(&renderer_client, script::ScriptBudget());
  // It reads each request and never answers.
  net::test_server::HostileTestServer images;
  const bool images_started = images.Start();
  std::string page = "<html><body>";
  for (int i = 0; i < kImages; ++i) {
    page += "<img src=\"" + images.GetURL("/silent?image=" + std::to_string(i)).spec() + "\">";
  }
  page += "</body></html>";
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const std::string* page, const net::test_server::HttpRequest&)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content(*page);
        return response;
      },
      &page));
  if (!images_started || !server.Start()) {
    state.SkipWithError("no loopback port");
    return;
  }
  double bytes_per_image = 0;
  {
    TestBrowserContext context;
    for (auto _ : state) {
      malloc_trim(0);
      const size_t before = HeapInUse();
      std::unique_ptr<WebContents> tab = WebContents::Create(WebContents::CreateParams(&context));
      tab->GetController().LoadURL(server.GetURL("/"));
      // The requests are made as the document parses; let them all be.
      (void)base::test::RunUntil([] { return false; }, base::Seconds(3));
      bytes_per_image = static_cast<double>(HeapInUse() - before) / kImages;
      tab.reset();
      environment.RunUntilIdle();
    }
  }
  state.counters["bytes_per_image"] = bytes_per_image;
  RenderProcessHost::RegisterRendererFactory({});
  environment.RunUntilIdle();
  server.ShutdownAndWaitUntilComplete();
  SetBrowserClientForTesting(nullptr);
  SetContentClient(nullptr);
}

BENCHMARK(BM_QueuedImages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace content

BENCHMARK_MAIN();
