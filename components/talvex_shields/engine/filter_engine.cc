/*
 * Puts an engine together from its parts and passes tag and regex settings on to its network
 * blocker. One factory starts with no filters; the other moves the network filters of a parsed
 * collection into a blocker and its cosmetic sink into the module. The blocker is dereferenced
 * without a check, so an engine needs one at all times, while the cosmetic rules may be null.
 */
#include "components/talvex_shields/engine/filter_engine.h"

namespace adblock {

FilterEngine::FilterEngine(std::unique_ptr<NetworkBlocker> blocker,
                           std::unique_ptr<CosmeticRules> cosmetic)
    : blocker_(std::move(blocker)), cosmetic_(std::move(cosmetic)) {
  // Sets room aside in the record that scratch_request() hands out, so that the first checks have
  // less to allocate.
  scratch_request_.url.Reserve(256);
  scratch_request_.url_lower.Reserve(256);
  scratch_request_.host.reserve(64);
  scratch_request_.source_host_hashes.reserve(8);
}

FilterEngine::~FilterEngine() = default;

void FilterEngine::set_blocker(std::unique_ptr<NetworkBlocker> blocker) {
  blocker_ = std::move(blocker);
}

void FilterEngine::set_cosmetic_rules(std::unique_ptr<CosmeticRules> cosmetic) {
  cosmetic_ = std::move(cosmetic);
}

// The scratch request is not part of the sum.
size_t FilterEngine::EstimateMemoryUsage() const {
  return blocker_->EstimateMemoryUsage() + resources_.EstimateMemoryUsage() +
         (cosmetic_ ? cosmetic_->EstimateMemoryUsage() : 0);
}

std::unique_ptr<FilterEngine> engine_new(ListOptimization optimization) {
  // The blocker is built from an empty filter vector rather than left null, so blocker() can be
  // used at once.
  return std::make_unique<FilterEngine>(
      std::make_unique<NetworkBlocker>(std::vector<NetworkFilter>(), optimization),
      nullptr);
}

std::unique_ptr<FilterEngine> engine_from_filter_set(FilterCollection set,
                                                     ListOptimization optimization,
                                                     const CosmeticModule* module) {
  auto blocker =
      std::make_unique<NetworkBlocker>(std::move(set.network_filters), optimization);
  std::unique_ptr<CosmeticRules> cosmetic;
  // Without a module the sink is destroyed together with `set`, and cosmetic_rules() then returns
  // null.
  if (module) cosmetic = module->BuildRules(std::move(set.cosmetic));
  return std::make_unique<FilterEngine>(std::move(blocker), std::move(cosmetic));
}

void engine_enable_tag(FilterEngine* engine, const std::vector<std::string>& tags) {
  // Changes a copy; the blocker learns of the new set only through SetEnabledTags, which takes the
  // complete set and not a difference.
  TagSet enabled = engine->blocker().enabled_tags();
  enabled.insert(tags.begin(), tags.end());
  engine->blocker().SetEnabledTags(std::move(enabled));
}

void engine_disable_tag(FilterEngine* engine, const std::vector<std::string>& tags) {
  TagSet enabled = engine->blocker().enabled_tags();
  for (const std::string& tag : tags) enabled.erase(tag);
  engine->blocker().SetEnabledTags(std::move(enabled));
}

void engine_use_tags(FilterEngine* engine, const std::vector<std::string>& tags) {
  engine->blocker().SetEnabledTags(TagSet(tags.begin(), tags.end()));
}

void engine_set_regex_discard_policy(FilterEngine* engine,
                                     const RegexDiscardPolicy& policy) {
  RegexManager& regexes = engine->blocker().regex_manager();
  regexes.Cleanup();
  regexes.set_policy(policy);
}

void engine_discard_regex(FilterEngine* engine, uint64_t id) {
  RegexManager& regexes = engine->blocker().regex_manager();
  regexes.Cleanup();
  regexes.Discard(id);
}

}  // namespace adblock
