// What a request costs while it waits for a connection: 4,000 loads of
// one host (whose server reads each request and never answers) started at
// once through the network's factory, six of them on the wire and the
// rest queued. The heap in use after they are all queued, less the heap
// before, per load, is the figure ("bytes_per_load"); a page of 20,000
// images queues this way. With each load's curl handle made as it queued,
// 8.0 KB; made once a connection is free for it, 2.2 KB.
#include <malloc.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "net/test/hostile_test_server.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_factory.h"

namespace {

constexpr int kLoads = 4000;

class NullClient : public network::URLLoaderClient {
 public:
  void OnReceiveRedirect(const net::RedirectInfo&, network::mojom::URLResponseHeadPtr) override {}
  void OnReceiveResponse(network::mojom::URLResponseHeadPtr) override {}
  void OnReceiveData(std::string_view) override {}
  void OnComplete(const network::URLLoaderCompletionStatus&) override {}
};

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_QueuedLoads(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  // It reads each request and never answers.
  net::test_server::HostileTestServer server;
  if (!server.Start()) {
    state.SkipWithError("no loopback port");
    return;
  }
  const std::string url = server.GetURL("/silent?image=").spec();
  double bytes_per_load = 0;
  for (auto _ : state) {
    auto factory = network::NetworkURLLoaderFactory::Create();
    NullClient client;
    malloc_trim(0);
    const size_t before = HeapInUse();
    std::vector<std::unique_ptr<network::URLLoader>> loaders;
    loaders.reserve(kLoads);
    for (int i = 0; i < kLoads; ++i) {
      network::ResourceRequest request;
      request.url = GURL(url + std::to_string(i));
      loaders.push_back(factory->CreateLoaderAndStart(
          request, net::MutableNetworkTrafficAnnotationTag(), &client));
    }
    // The worker takes up what was started.
    base::RunLoop().RunUntilIdle();
    usleep(200 * 1000);
    base::RunLoop().RunUntilIdle();
    bytes_per_load = static_cast<double>(HeapInUse() - before) / kLoads;
    loaders.clear();
    base::RunLoop().RunUntilIdle();
  }
  state.counters["bytes_per_load"] = bytes_per_load;
}

BENCHMARK(BM_QueuedLoads)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
