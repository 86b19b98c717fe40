/*
 * Turns cosmetic filter lines into a rule store. A sink from NewSink() parses each line and keeps
 * what parses; BuildRules() takes that sink over, adds its filters to a new store in the order
 * they came and prepares the store for queries.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_module.h"

namespace adblock {

CosmeticFilterCollector::CosmeticFilterCollector() = default;
CosmeticFilterCollector::~CosmeticFilterCollector() = default;

CosmeticLineOutcome CosmeticFilterCollector::AddLine(
    std::string_view line, bool debug, uint8_t scriptlet_permission) {
  std::optional<CosmeticFilter> filter =
      parse_cosmetic_filter(line, debug, scriptlet_permission);
  if (!filter) {
    ++refused_;
    return CosmeticLineOutcome::kRefused;
  }
  filters_.push_back(std::move(*filter));
  return CosmeticLineOutcome::kAccepted;
}

std::unique_ptr<CosmeticFilterSink> TalvexCosmeticModule::NewSink() const {
  return std::make_unique<CosmeticFilterCollector>();
}

std::unique_ptr<CosmeticRules> TalvexCosmeticModule::BuildRules(
    std::unique_ptr<CosmeticFilterSink> sink) const {
  auto* collector = dynamic_cast<CosmeticFilterCollector*>(sink.get());
  // A null sink, or one of another type, fails the cast and gives a store without rules, so the
  // caller never gets null from here.
  if (!collector) return std::make_unique<CosmeticRuleStore>();
  return cosmetic_rule_store_from(collector->filters());
}

std::unique_ptr<CosmeticRuleStore> cosmetic_rule_store_from(
    const std::vector<CosmeticFilter>& filters) {
  auto store = std::make_unique<CosmeticRuleStore>();
  for (const CosmeticFilter& filter : filters) store->add_filter(filter);
  // Runs once, after the last filter is added.
  store->PrepareQueries();
  return store;
}

void install_talvex_cosmetic_module() {
  // A second installation is handed back and released: the first stays.
  (void)install_cosmetic_module(std::make_unique<TalvexCosmeticModule>());
}

}  // namespace adblock
