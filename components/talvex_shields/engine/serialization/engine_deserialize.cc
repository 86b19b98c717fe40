/*
 * Loads a stored engine into a live FilterEngine and writes one out. A buffer is either an engine
 * image, read in place, or a serialized record, whose lists and cosmetic rules are moved out and
 * converted first. Both paths finish in Install(), the single step that changes the engine, so an
 * error returned earlier leaves the engine as it was. The tags enabled before the load are carried
 * over to the new blocker. Cosmetic rules that fail the CSS checks are left out and counted, which
 * does not fail the load.
 */
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"

#include <utility>

#include "base/logging.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/css/css_text_check.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/network_blocker.h"
#include "components/talvex_shields/engine/serialization/engine_image.h"
#include "components/talvex_shields/engine/serialization/stored_token_keys.h"

namespace adblock {

namespace {

// Consumes the stored buckets of one list, so each list can be taken just once from a record.
NetworkFilterList TakeList(DeserializeFormat& format, SerializedList list) {
  StoredBuckets& buckets = format.lists[static_cast<size_t>(list)];
  // The keys are converted in place, before the list is built from the buckets; otherwise the list
  // would be keyed by the stored form and not by its own.
  token_keys_from_stored_form(buckets);
  return NetworkFilterList::FromStoredBuckets(std::move(buckets));
}

// Moves the selectors of `from` that stay inside a rule into `to`. The
// refused ones are erased in place and the set is moved whole, so no kept
// entry is hashed or inserted again.
void TakeSelectors(CosmeticRuleStore::StringSet& from,
                   CosmeticRuleStore::StringSet& to, size_t& dropped) {
  dropped += std::erase_if(from, [](const std::string& selector) {
    return !css::selector_text_stays_in_rule(selector);
  });
  to = std::move(from);
}

// Like TakeSelectors(), but for bare class and id names, which are held to is_plain_name() instead
// of the selector check.
void TakeNames(CosmeticRuleStore::StringSet& from,
               CosmeticRuleStore::StringSet& to, size_t& dropped) {
  dropped += std::erase_if(
      from, [](const std::string& name) { return !css::is_plain_name(name); });
  to = std::move(from);
}

// Filters the list under each key. `dropped` grows by the number of refused selectors, not keys: a
// key with three selectors of which one is refused adds 1. A key whose selectors are all refused
// stays in the map with an empty list.
void TakeKeyedSelectors(CosmeticRuleStore::StringListMap& from,
                        CosmeticRuleStore::StringListMap& to, size_t& dropped) {
  for (auto& [key, selectors] : from) {
    dropped += std::erase_if(selectors, [](const std::string& selector) {
      return !css::selector_text_stays_in_rule(selector);
    });
  }
  to = std::move(from);
}

// Replaces the engine's parts; a new blocker brings a new regex store and
// token pool with the default discard policy.
void Install(FilterEngine* engine, NetworkBlocker::Lists lists, ListOptimization optimization,
             TagSet enabled_tags, std::unique_ptr<CosmeticRuleStore> cosmetic) {
  auto blocker = std::make_unique<NetworkBlocker>(std::move(lists), optimization);
  // Done before the engine receives the blocker, so the engine at no time holds the new lists
  // without the caller's tags.
  blocker->SetEnabledTags(std::move(enabled_tags));
  engine->set_blocker(std::move(blocker));
  engine->set_cosmetic_rules(std::move(cosmetic));
}

}  // namespace

// Moves the cosmetic rules out of `format`, which must not be used for them afterwards.
// `dropped_count` may be null; otherwise it receives the number of refused names, selectors and
// specific rules together.
std::unique_ptr<CosmeticRuleStore> cosmetic_rule_store_from_format(
    DeserializeFormat& format, size_t* dropped_count) {
  size_t dropped = 0;
  auto store = std::make_unique<CosmeticRuleStore>();
  TakeNames(format.simple_class_rules, store->simple_class_rules, dropped);
  TakeNames(format.simple_id_rules, store->simple_id_rules, dropped);
  TakeKeyedSelectors(format.complex_class_rules, store->complex_class_rules,
                     dropped);
  TakeKeyedSelectors(format.complex_id_rules, store->complex_id_rules, dropped);
  TakeSelectors(format.misc_generic_selectors, store->misc_generic_selectors,
                dropped);

  // The legacy kinds fill six of the twelve bins.
  HostnameRuleDb& db = store->specific_rules;
  for (auto& [key, rules] : format.specific_rules) {
    for (LegacySpecificFilter& rule : rules) {
      using Kind = LegacySpecificFilter::Kind;
      // The two script kinds also keep their text in `selector`, but it goes to the script bins
      // and not into a style sheet, so the CSS check does not apply to them.
      const bool is_css = rule.kind == Kind::kHide || rule.kind == Kind::kUnhide ||
                          rule.kind == Kind::kStyle ||
                          rule.kind == Kind::kUnhideStyle;
      if (is_css && !css::selector_text_stays_in_rule(rule.selector)) {
        // Counts the rule once: `continue` skips the style check below, so a rule with both a bad
        // selector and a bad style adds 1, not 2. No bin has been indexed yet, so a key whose
        // rules are all refused gets no entry.
        ++dropped;
        continue;
      }
      switch (rule.kind) {
        case Kind::kHide:
          db.hide[key].push_back(std::move(rule.selector));
          break;
        case Kind::kUnhide:
          db.unhide[key].push_back(std::move(rule.selector));
          break;
        case Kind::kStyle:
        case Kind::kUnhideStyle:
          // Style kinds need a second check, because their declarations are text of their own
          // beside the selector. The `break` leaves only the switch, and the loop goes on with the
          // next rule.
          if (!css::declarations_text_stays_in_rule(rule.style)) {
            ++dropped;
            break;
          }
          (rule.kind == Kind::kStyle ? db.style : db.unstyle)[key].emplace_back(
              std::move(rule.selector), std::move(rule.style));
          break;
        case Kind::kScriptInject:
          // Legacy rules are given an empty mask, so they hold none of the permission bits that a
          // resource can require.
          db.inject_script[key].emplace_back(std::move(rule.selector),
                                             PermissionMask{0});
          break;
        case Kind::kUnhideScriptInject:
          db.uninject_script[key].push_back(std::move(rule.selector));
          break;
      }
    }
  }
  if (dropped_count) *dropped_count = dropped;
  // Comes last, once every bin and set has its final content.
  store->PrepareQueries();
  return store;
}

// Returns nothing on success and the error otherwise. No owner is passed along with the bytes.
std::optional<DatLoadError> engine_deserialize(FilterEngine* engine,
                                               std::span<const uint8_t> buffer) {
  return engine_deserialize_adopting(engine, nullptr, buffer);
}

std::optional<DatLoadError> engine_deserialize_adopting(FilterEngine* engine,
                                                        std::shared_ptr<const void> owner,
                                                        std::span<const uint8_t> buffer) {
  // 1. The tags enabled now stay enabled.
  TagSet enabled_tags = engine->blocker().enabled_tags();

  // An engine image is taken in place.
  if (is_engine_image(buffer)) {
    // The owner is handed on only here, since an image is used where it lies. The record path
    // below moves its data out of the parsed result and has no use for the owner.
    std::variant<LoadedEngineImage, DatLoadError> loaded =
        read_engine_image(buffer, std::move(owner));
    // Returns before Install(), so a bad image changes nothing in the engine.
    if (DatLoadError* error = std::get_if<DatLoadError>(&loaded)) return std::move(*error);
    LoadedEngineImage& image = std::get<LoadedEngineImage>(loaded);
    if (image.dropped_rules > 0) {
      LOG(WARNING) << "engine image: dropped " << image.dropped_rules
                   << " cosmetic rules whose CSS could end their rule";
    }
    // The image brings its lists and cosmetic rules ready made; the tags alone come from the
    // running engine.
    Install(engine, std::move(image.lists), image.optimization, std::move(enabled_tags),
            std::move(image.cosmetic));
    return std::nullopt;
  }

  // 2. Header and record; a refused buffer leaves the engine untouched.
  SerializedEngineReadResult result = read_serialized_engine(buffer);
  if (DatLoadError* error = std::get_if<DatLoadError>(&result))
    return std::move(*error);
  // A reference into `result`, so the steps below empty that object piece by piece and `result`
  // must outlive them.
  DeserializeFormat& format = std::get<DeserializeFormat>(result);

  // 3.-4. The stored buckets are taken as they are (their token keys turned
  // into the lists' own form); the stored tagged list is replaced by the
  // one rebuilt for the enabled tags (step 8).
  NetworkBlocker::Lists lists;
  lists.csp = TakeList(format, SerializedList::kCsp);
  lists.exceptions = TakeList(format, SerializedList::kExceptions);
  lists.importants = TakeList(format, SerializedList::kImportants);
  lists.redirects = TakeList(format, SerializedList::kRedirects);
  lists.filters = TakeList(format, SerializedList::kFilters);
  lists.generic_hide = TakeList(format, SerializedList::kGenericHide);
  // Moved across unchanged and not through TakeList(): this is the full set of tagged filters,
  // from which those of the enabled tags are picked.
  lists.tagged_filters_all = std::move(format.tagged_filters_all);
  const ListOptimization optimization = format.enable_optimizations
                                            ? ListOptimization::kOn
                                            : ListOptimization::kOff;

  // 5. The cosmetic rules.
  size_t dropped = 0;
  // Built completely before Install(), so the engine's lists and cosmetic rules are replaced
  // together at the end.
  std::unique_ptr<CosmeticRuleStore> cosmetic =
      cosmetic_rule_store_from_format(format, &dropped);
  // Refused rules are only logged; the load still succeeds with the rest.
  if (dropped > 0) {
    LOG(WARNING) << "serialized engine: dropped " << dropped
                 << " cosmetic rules whose CSS could end their rule";
  }

  Install(engine, std::move(lists), optimization, std::move(enabled_tags), std::move(cosmetic));
  return std::nullopt;
}

// Reduces the result to true for success; the reason for a failure is not passed on.
bool ffi_engine_deserialize(FilterEngine* engine,
                            std::span<const uint8_t> buffer) {
  return !engine_deserialize(engine, buffer).has_value();
}

// Writes the image form, not the serialized record that can also be loaded above.
std::vector<uint8_t> ffi_engine_serialize(const FilterEngine& engine) {
  return write_engine_image(engine);
}

}  // namespace adblock
