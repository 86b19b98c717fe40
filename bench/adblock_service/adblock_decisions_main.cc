// Writes the ad-block decision of every request of the benchmark corpus, one
// line per request, at each layer of the request path: the engine bridge
// (with and without the exception check forced), the ad-block service (in
// standard and aggressive mode) and the whole before-URL-request chain; then
// the cosmetic answers: each corpus page's resources and the generic class
// and id selectors of a page's worth of names. Two builds of the tree decide
// alike when their outputs are identical.
//
//   adblock_decisions [--through-image] > decisions.txt
//
// With --through-image the engine and cosmetic answers come from engines
// loaded from the engine image of the text-built ones: an image that loads
// faithfully prints the same (up to the order of set members in the
// cosmetic answers).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "bench/adblock/real_lists.h"
#include "bench/adblock/request_corpus.h"
#include "bench/adblock_service/request_path_support.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "browser/net/zelko_request_handler.h"
#include "browser/net/zelko_request_info.h"
#include "components/talvex_shields/browser/ad_block_engine.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/engine/bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_module.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

std::string Describe(const adblock::AdBlockMatchResult& r) {
  std::string out = r.matched ? "B" : "-";
  out += r.important ? "I" : "-";
  out += r.has_exception ? "E" : "-";
  if (r.redirect.has_value) out += " redirect=" + r.redirect.value.substr(0, 40);
  if (r.rewritten_url.has_value) out += " rewrite=" + r.rewritten_url.value;
  return out;
}

}  // namespace

// The engine built from `list_text`, or (through the image) an engine
// loaded from the image of that one.
adblock::EngineResult MakeEngine(const std::string& list_text, bool through_image) {
  adblock::EngineResult built = adblock::ffi_engine_from_filter_list(list_text);
  if (!through_image) return built;
  const std::vector<uint8_t> image = adblock::ffi_engine_serialize(*built.engine);
  adblock::ffi_engine_drop(std::move(built.engine));
  adblock::EngineResult loaded;
  loaded.engine = adblock::engine_new(adblock::ListOptimization::kOn);
  if (!adblock::ffi_engine_deserialize(loaded.engine.get(), image)) {
    std::fprintf(stderr, "the engine image was refused\n");
    std::exit(1);
  }
  return loaded;
}

int main(int argc, char** argv) {
  const bool through_image = argc > 1 && std::string_view(argv[1]) == "--through-image";
  auto lists = adblock_bench::LoadRealLists();
  if (!lists) {
    std::fprintf(stderr, "filter lists not installed\n");
    return 1;
  }
  const std::string list_text = adblock_bench::JoinLists(*lists);
  const std::vector<adblock_bench::BenchRequest> corpus =
      adblock_bench::GenerateCorpus(list_text);

  adblock::EngineResult engine = MakeEngine(list_text, through_image);

  base::test::TaskEnvironment env;
  talvex_shields::AdBlockService service(env.GetMainThreadTaskRunner());
  service.SetFilterListText(talvex_shields::EngineRole::kDefault, list_text);
  env.RunUntilIdle();
  adblock_bench::ServiceHookDelegate delegate(&service);
  zelko::RequestContextSources sources;
  sources.ad_block = &delegate;
  zelko::ZelkoRequestHandler handler;
  handler.BuildHookChains();

  uint64_t id = 0;
  for (const adblock_bench::BenchRequest& r : corpus) {
    const GURL url(r.url);
    const content::ResourceType type = adblock_bench::ResourceTypeForWord(r.type);
    std::string line = r.type + " " + r.url + " from " + r.source_host;
    const adblock::BridgeRequest bridge_request{
        .url = r.url,
        .hostname = r.host,
        .source_hostname = r.source_host,
        .request_type = r.type,
        .party = r.third_party ? adblock::Party::kThird : adblock::Party::kFirst};
    line += " | bridge " + Describe(adblock::ffi_engine_matches(
                               engine.engine.get(), bridge_request, adblock::MatchedRule::kNo,
                               adblock::ForceCheckExceptions::kNo));
    line += " | bridge+exceptions " +
            Describe(adblock::ffi_engine_matches(engine.engine.get(), bridge_request,
                                                 adblock::MatchedRule::kNo,
                                                 adblock::ForceCheckExceptions::kYes));
    line += " | service " + Describe(service.ShouldStartRequest(
                                {.url = url, .resource_type = type, .tab_host = r.source_host}));
    line += " | aggressive " +
            Describe(service.ShouldStartRequest(
                {.url = url,
                 .resource_type = type,
                 .tab_host = r.source_host,
                 .mode = talvex_shields::BlockingMode::kAggressive}));
    for (bool aggressive : {false, true}) {
      network::ResourceRequest request;
      request.url = url;
      request.resource_type = static_cast<int>(type);
      request.request_initiator = url::Origin::Create(GURL(r.source_url));
      auto ctx = zelko::ZelkoRequestInfo::FromRequest(request, 1, ++id, nullptr, nullptr, sources);
      ctx->aggressive_blocking = aggressive;
      GURL new_url;
      int result = 1;
      handler.OnBeforeURLRequest(
          ctx, base::BindOnce([](int* out, int code) { *out = code; }, &result), &new_url);
      base::RunLoop().RunUntilIdle();
      handler.OnURLRequestDestroyed(ctx);
      line += std::string(aggressive ? " | chain+aggressive " : " | chain ") +
              std::to_string(result) + (new_url.is_empty() ? "" : " " + new_url.spec());
    }
    std::puts(line.c_str());
  }
  adblock::ffi_engine_drop(std::move(engine.engine));

  // The cosmetic answers, from an engine built with the cosmetic module.
  adblock::install_talvex_cosmetic_module();
  adblock::EngineResult cosmetic = MakeEngine(list_text, through_image);
  std::set<std::string> pages;
  for (const adblock_bench::BenchRequest& r : corpus) {
    if (!r.source_url.empty()) pages.insert(r.source_url);
  }
  for (const std::string& page : pages) {
    std::printf("cosmetic %s %s\n", page.c_str(),
                adblock::ffi_engine_url_cosmetic_resources(cosmetic.engine.get(), page).c_str());
  }
  const auto* store =
      dynamic_cast<const adblock::CosmeticRuleStore*>(cosmetic.engine->cosmetic_rules());
  if (store) {
    // Names that rules name (simple and keyed, classes and ids), names that
    // none does, and one excepted selector.
    // (A store that stands on an image lists its names once made into
    // strings.)
    const std::unique_ptr<adblock::CosmeticRuleStore> rules = store->Materialised();
    std::set<std::string> classes;
    std::set<std::string> ids;
    for (const std::string& name : rules->simple_class_rules) classes.insert(name);
    for (const auto& [name, selectors] : rules->complex_class_rules) classes.insert(name);
    for (const std::string& name : rules->simple_id_rules) ids.insert(name);
    for (const auto& [name, selectors] : rules->complex_id_rules) ids.insert(name);
    std::vector<std::string> class_list(classes.begin(), classes.end());
    std::vector<std::string> id_list(ids.begin(), ids.end());
    for (int i = 0; i < 50; ++i) {
      class_list.push_back("page-class-" + std::to_string(i));
      id_list.push_back("page-id-" + std::to_string(i));
    }
    std::vector<std::string> exceptions;
    if (!class_list.empty()) exceptions.push_back("." + class_list.front());
    for (const std::vector<std::string>& excepted :
         {std::vector<std::string>{}, exceptions}) {
      adblock::TextListResult result = adblock::ffi_engine_hidden_class_id_selectors(
          cosmetic.engine.get(), class_list, id_list, excepted);
      std::printf("hidden-class-id exceptions=%zu status=%d count=%zu\n", excepted.size(),
                  static_cast<int>(result.result_kind), result.value.size());
      for (const std::string& selector : result.value) std::printf("  %s\n", selector.c_str());
    }
  }
  adblock::ffi_engine_drop(std::move(cosmetic.engine));
  return 0;
}
