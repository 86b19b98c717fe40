// A deterministic corpus of page requests for the ad-block benchmarks: pages
// of synthetic sites, each a document followed by its subresources, with the
// resource-type mix and first/third-party share of real pages. Third-party
// hosts and some path parts are sampled from the filter lists themselves,
// so a realistic share of requests is blocked. The same lists and seed give
// the same corpus on every machine.
#ifndef BENCH_ADBLOCK_REQUEST_CORPUS_H_
#define BENCH_ADBLOCK_REQUEST_CORPUS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace adblock_bench {

struct BenchRequest {
  std::string url;
  std::string host;
  std::string source_url;
  std::string source_host;
  std::string type;  // the engine's request-type word ("script", "xhr", ...)
  bool third_party = false;
};

struct CorpusOptions {
  size_t pages = 250;
  size_t requests_per_page = 80;  // on average; at least 10,000 in all
  uint32_t seed = 20240531;
};

std::vector<BenchRequest> GenerateCorpus(std::string_view list_text,
                                         const CorpusOptions& options = {});

// One JSON object per line: url, host, sourceUrl, sourceHost, type,
// thirdParty.
std::string CorpusToJsonLines(const std::vector<BenchRequest>& corpus);

}  // namespace adblock_bench

#endif  // BENCH_ADBLOCK_REQUEST_CORPUS_H_
