// The cosmetic module of the engine: the sink that parses the cosmetic lines
// of a filter list, and the rule store built from what it kept.
//
// The module is stateless; a sink belongs to one parse.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_MODULE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_MODULE_H_

#include <memory>
#include <vector>

#include "components/talvex_shields/engine/cosmetic/cosmetic_filter.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/cosmetic_filter_sink.h"

namespace adblock {

// Parses each cosmetic line and keeps the filters in list order; refused
// lines are counted.
class CosmeticFilterCollector : public CosmeticFilterSink {
 public:
  CosmeticFilterCollector();
  ~CosmeticFilterCollector() override;

  CosmeticLineOutcome AddLine(std::string_view line, bool debug,
                              uint8_t scriptlet_permission) override;
  size_t size() const override { return filters_.size(); }

  size_t refused() const { return refused_; }
  const std::vector<CosmeticFilter>& filters() const { return filters_; }
  std::vector<CosmeticFilter> TakeFilters() { return std::move(filters_); }

 private:
  std::vector<CosmeticFilter> filters_;
  size_t refused_ = 0;
};

class TalvexCosmeticModule : public CosmeticModule {
 public:
  std::unique_ptr<CosmeticFilterSink> NewSink() const override;
  std::unique_ptr<CosmeticRules> BuildRules(
      std::unique_ptr<CosmeticFilterSink> sink) const override;
};

// A rule store holding `filters`, added in order.
std::unique_ptr<CosmeticRuleStore> cosmetic_rule_store_from(
    const std::vector<CosmeticFilter>& filters);

// Installs the module process-wide for the list-text bridge entry, once;
// later calls change nothing. The browser side calls it with the domain
// resolver's installation, before any engine is built.
void install_talvex_cosmetic_module();

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_MODULE_H_
