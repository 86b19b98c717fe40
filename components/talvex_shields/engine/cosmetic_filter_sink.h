// The cosmetic half of filter parsing and of the engine, as the network half
// sees it. The cosmetic module implements these interfaces; the list parser
// hands it every cosmetic line, and the engine keeps the rules it builds.
//
//   CosmeticFilterSink   receives the trimmed cosmetic lines of one parse,
//                        in list order, parses and keeps the filters.
//   CosmeticRules        the cosmetic rule store of one engine.
//   CosmeticModule       makes sinks, and turns a filled sink into rules.
//
// A module is stateless and shared; sinks and rules belong to one parse and
// one engine and live on its sequence.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_FILTER_SINK_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_FILTER_SINK_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace adblock {

class FilterEngine;

// Whether a cosmetic line became a filter; the module's own refusal reasons
// are counted by it and are not seen here.
enum class CosmeticLineOutcome : uint8_t { kAccepted, kRefused };

class CosmeticFilterSink {
 public:
  virtual ~CosmeticFilterSink() = default;

  // One cosmetic line (already trimmed and classified as cosmetic), with
  // the collection's debug flag and the list's scriptlet permission bits.
  virtual CosmeticLineOutcome AddLine(std::string_view line, bool debug,
                                      uint8_t scriptlet_permission) = 0;

  // Number of filters kept so far.
  virtual size_t size() const = 0;
};

// Everything the cosmetic queries need of the engine's other parts.
struct CosmeticQueryContext {
  // The engine (its network blocker decides generic hiding; its resource
  // storage holds the scriptlets).
  FilterEngine* engine = nullptr;
};

class CosmeticRules {
 public:
  virtual ~CosmeticRules() = default;

  // The cosmetic resources of a page as one JSON object.
  virtual std::string UrlCosmeticResources(const CosmeticQueryContext& context,
                                           std::string_view url) const = 0;

  // Hidden class and id selectors for names found in a page, less the
  // excepted selectors.
  virtual std::vector<std::string> HiddenClassIdSelectors(
      const std::vector<std::string>& classes, const std::vector<std::string>& ids,
      const std::vector<std::string>& exceptions) const = 0;

  virtual size_t EstimateMemoryUsage() const = 0;
};

class CosmeticModule {
 public:
  virtual ~CosmeticModule() = default;

  virtual std::unique_ptr<CosmeticFilterSink> NewSink() const = 0;

  // Rules built from every filter the sink kept, in its order; the sink is
  // consumed. A null sink gives empty rules.
  virtual std::unique_ptr<CosmeticRules> BuildRules(
      std::unique_ptr<CosmeticFilterSink> sink) const = 0;
};

// The process-wide module used by the list-text bridge entry. The first
// installation wins and stays for the life of the process; a later call
// hands its argument back. Without a module, cosmetic lines are dropped and
// cosmetic queries answer nothing.
[[nodiscard]] std::unique_ptr<CosmeticModule> install_cosmetic_module(
    std::unique_ptr<CosmeticModule> module);
const CosmeticModule* installed_cosmetic_module();

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_FILTER_SINK_H_
