// FilterEngine: one ad-block engine: the network blocker, the cosmetic rules
// (from the cosmetic module) and the resource storage.
//
// Not thread-safe: an engine is used from one sequence at a time.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_FILTER_ENGINE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_FILTER_ENGINE_H_

#include <memory>
#include <string>
#include <vector>

#include "components/talvex_shields/engine/cosmetic_filter_sink.h"
#include "components/talvex_shields/engine/filter_list_parser.h"
#include "components/talvex_shields/engine/network_blocker.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/resources.h"

namespace adblock {

class FilterEngine {
 public:
  FilterEngine(std::unique_ptr<NetworkBlocker> blocker,
               std::unique_ptr<CosmeticRules> cosmetic);
  FilterEngine(const FilterEngine&) = delete;
  FilterEngine& operator=(const FilterEngine&) = delete;
  ~FilterEngine();

  NetworkBlocker& blocker() { return *blocker_; }
  const NetworkBlocker& blocker() const { return *blocker_; }
  // Null when the engine has no cosmetic part (no module was installed).
  const CosmeticRules* cosmetic_rules() const { return cosmetic_.get(); }
  const ResourceStorage& resources() const { return resources_; }

  // Replaces the storage (an earlier one is released whole).
  void set_resources(ResourceStorage resources) { resources_ = std::move(resources); }
  // Replace parts in place (loading a stored engine keeps the engine).
  void set_blocker(std::unique_ptr<NetworkBlocker> blocker);
  void set_cosmetic_rules(std::unique_ptr<CosmeticRules> cosmetic);

  // A reusable request record, so a check allocates nothing once warm.
  Request& scratch_request() { return scratch_request_; }

  size_t EstimateMemoryUsage() const;

 private:
  std::unique_ptr<NetworkBlocker> blocker_;
  std::unique_ptr<CosmeticRules> cosmetic_;
  ResourceStorage resources_;
  Request scratch_request_;
};

// An empty engine.
std::unique_ptr<FilterEngine> engine_new(ListOptimization optimization);

// An engine from a parsed filter set: the network filters go to the
// blocker, the cosmetic sink to `module` (none: no cosmetic rules).
std::unique_ptr<FilterEngine> engine_from_filter_set(FilterCollection set,
                                                     ListOptimization optimization,
                                                     const CosmeticModule* module);

// Tags: enable adds to, disable removes from, use replaces the enabled set;
// each rebuilds the tagged list.
void engine_enable_tag(FilterEngine* engine, const std::vector<std::string>& tags);
void engine_disable_tag(FilterEngine* engine, const std::vector<std::string>& tags);
void engine_use_tags(FilterEngine* engine, const std::vector<std::string>& tags);

// Runs one cleanup under the old policy, then installs the new one.
void engine_set_regex_discard_policy(FilterEngine* engine, const RegexDiscardPolicy& policy);
// Drops the compiled expression of the entry with `id` after a cleanup.
void engine_discard_regex(FilterEngine* engine, uint64_t id);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_FILTER_ENGINE_H_
