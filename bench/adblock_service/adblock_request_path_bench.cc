// Cost of the request path on EasyList + EasyPrivacy, over the engine
// benchmark's request corpus, one request per benchmark iteration:
//   BM_EngineCheck    the default engine alone (the engine's own time);
//   BM_ServiceCheck   the ad-block service's answer (both engines, merged);
//   BM_HookChain      a request record built, the before-URL-request chain
//                     run with the ad-block hook, the check posted to the
//                     service's sequence and the completion delivered.
//   BM_StartTransactionChain
//                     a record built and the before-start-transaction chain
//                     run on the request's headers (referrer cap, privacy
//                     signal, services key, reduced languages in standard
//                     mode), the completion delivered.
// The difference to BM_EngineCheck is the cost the request path adds.
// Not a test: the test command builds it and never runs it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "bench/adblock/real_lists.h"
#include "bench/adblock/request_corpus.h"
#include "bench/adblock_service/request_path_support.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "browser/net/zelko_request_handler.h"
#include "browser/net/zelko_reduce_language_network_delegate_helper.h"
#include "browser/net/zelko_request_info.h"
#include "components/prefs/testing_pref_service.h"
#include "net/http/http_request_headers.h"
#include "components/talvex_shields/browser/ad_block_engine.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

struct Request {
  GURL url;
  GURL source;
  std::string source_host;
  content::ResourceType resource_type;
};

struct Fixture {
  std::string list_text;
  std::vector<Request> requests;
};

const Fixture* GetFixture() {
  static const Fixture* fixture = []() -> const Fixture* {
    auto lists = adblock_bench::LoadRealLists();
    if (!lists) return nullptr;
    auto* f = new Fixture;
    f->list_text = adblock_bench::JoinLists(*lists);
    for (const auto& r : adblock_bench::GenerateCorpus(f->list_text)) {
      f->requests.push_back(
          Request{GURL(r.url), GURL(r.source_url), r.source_host, adblock_bench::ResourceTypeForWord(r.type)});
    }
    return f;
  }();
  return fixture;
}

void BM_EngineCheck(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  talvex_shields::InstallEngineModuleHooks();
  talvex_shields::AdBlockEngine engine(talvex_shields::EngineRole::kDefault);
  engine.OnListSourceLoaded(
      std::vector<uint8_t>(fixture->list_text.begin(), fixture->list_text.end()), "[]");
  size_t i = 0;
  for (auto _ : state) {
    const Request& r = fixture->requests[i++ % fixture->requests.size()];
    benchmark::DoNotOptimize(
        engine.ShouldStartRequest(
            {.url = r.url,
             .resource_type = r.resource_type,
             .tab_host = r.source_host}));
  }
}
BENCHMARK(BM_EngineCheck);

// The service on the main thread, with the lists in the default engine.
struct ServiceSetup {
  ServiceSetup() : service(env.GetMainThreadTaskRunner()), delegate(&service) {
    service.SetFilterListText(talvex_shields::EngineRole::kDefault, GetFixture()->list_text);
    env.RunUntilIdle();
  }
  base::test::TaskEnvironment env;
  talvex_shields::AdBlockService service;
  adblock_bench::ServiceHookDelegate delegate;
};

void BM_ServiceCheck(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  ServiceSetup setup;
  size_t i = 0;
  for (auto _ : state) {
    const Request& r = fixture->requests[i++ % fixture->requests.size()];
    benchmark::DoNotOptimize(setup.service.ShouldStartRequest(
        {.url = r.url,
         .resource_type = r.resource_type,
         .tab_host = r.source_host}));
  }
}
BENCHMARK(BM_ServiceCheck);

void BM_HookChain(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  ServiceSetup setup;
  zelko::RequestContextSources sources;
  sources.ad_block = &setup.delegate;
  zelko::ZelkoRequestHandler handler;
  handler.BuildHookChains();
  size_t i = 0;
  uint64_t id = 0;
  for (auto _ : state) {
    const Request& r = fixture->requests[i++ % fixture->requests.size()];
    network::ResourceRequest request;
    request.url = r.url;
    request.resource_type = static_cast<int>(r.resource_type);
    request.request_initiator = url::Origin::Create(r.source);
    auto ctx = zelko::ZelkoRequestInfo::FromRequest(request, 1, ++id, nullptr, nullptr, sources);
    GURL new_url;
    int result = 0;
    handler.OnBeforeURLRequest(ctx, base::BindOnce([](int* out, int r) { *out = r; }, &result),
                               &new_url);
    base::RunLoop().RunUntilIdle();
    handler.OnURLRequestDestroyed(ctx);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_HookChain);

// Shields up with standard fingerprinting protection everywhere.
class StandardShields : public zelko::ShieldsSiteSettingsReader {
 public:
  bool GetShieldsEnabled(const GURL&) const override { return true; }
  bool AreAdsAllowed(const GURL&) const override { return false; }
  bool IsCosmeticFilteringBlocking(const GURL&) const override { return false; }
  bool AreReferrersAllowed(const GURL&) const override { return false; }
  int GetFingerprintingControlType(const GURL&) const override { return 3; }
};

void BM_StartTransactionChain(benchmark::State& state) {
  const Fixture* fixture = GetFixture();
  if (!fixture) {
    state.SkipWithError("filter lists not installed");
    return;
  }
  base::test::TaskEnvironment env;
  TestingPrefServiceSimple prefs;
  prefs.registry()->RegisterBooleanPref(zelko::kReduceLanguagePref, true);
  prefs.registry()->RegisterStringPref(zelko::kAcceptLanguagesPref, "de-DE,en-US,en");
  StandardShields shields;
  zelko::RequestContextSources sources;
  sources.prefs = &prefs;
  sources.shields_settings = &shields;
  sources.session_tokens = zelko::SessionTokenPair{1, 2};
  zelko::ZelkoRequestHandler handler;
  handler.BuildHookChains();
  size_t i = 0;
  uint64_t id = 0;
  for (auto _ : state) {
    const Request& r = fixture->requests[i++ % fixture->requests.size()];
    network::ResourceRequest request;
    request.url = r.url;
    request.resource_type = static_cast<int>(r.resource_type);
    request.request_initiator = url::Origin::Create(r.source);
    auto ctx = zelko::ZelkoRequestInfo::FromRequest(request, 1, ++id, nullptr, nullptr, sources);
    int result = 0;
    handler.OnBeforeStartTransaction(
        ctx, base::BindOnce([](int* out, int r) { *out = r; }, &result), &request.headers);
    base::RunLoop().RunUntilIdle();
    handler.OnURLRequestDestroyed(ctx);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_StartTransactionChain);

}  // namespace

BENCHMARK_MAIN();
