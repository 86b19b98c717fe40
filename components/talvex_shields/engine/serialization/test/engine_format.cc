/*
 * Takes the seven filter lists of the engine's blocker as stored buckets, converts their token
 * keys, and then copies the cosmetic rules if the engine keeps them in a CosmeticRuleStore. Host
 * rules, which the store keeps in a separate bin per sort, come out in a single map, where a kind
 * tells apart the rules under one key.
 */
#include "components/talvex_shields/engine/serialization/test/engine_format.h"

#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/stored_token_keys.h"

namespace adblock::test {

DeserializeFormat format_from_engine(const FilterEngine& engine) {
  DeserializeFormat format;
  const NetworkBlocker& blocker = engine.blocker();
  auto list = [&](SerializedList which) -> auto& {
    return format.lists[static_cast<size_t>(which)];
  };
  list(SerializedList::kCsp) = blocker.csp().ToStoredBuckets();
  list(SerializedList::kExceptions) = blocker.exceptions().ToStoredBuckets();
  list(SerializedList::kImportants) = blocker.importants().ToStoredBuckets();
  list(SerializedList::kRedirects) = blocker.redirects().ToStoredBuckets();
  list(SerializedList::kFiltersTagged) = blocker.filters_tagged().ToStoredBuckets();
  list(SerializedList::kFilters) = blocker.filters().ToStoredBuckets();
  list(SerializedList::kGenericHide) = blocker.generic_hide().ToStoredBuckets();
  // Converts the keys in place, so this has to follow the assignments above: a list filled later
  // would keep the engine's own keys.
  for (StoredBuckets& buckets : format.lists) token_keys_to_stored_form(buckets);
  format.tagged_filters_all = blocker.tagged_filters_all();
  format.enable_optimizations = blocker.optimizations_enabled();

  const auto* store =
      dynamic_cast<const CosmeticRuleStore*>(engine.cosmetic_rules());
  // The cast gives null both for a null pointer and for another type of rules; the cosmetic fields
  // then stay as they were constructed.
  if (!store) return format;
  format.simple_class_rules = store->simple_class_rules;
  format.simple_id_rules = store->simple_id_rules;
  format.complex_class_rules = store->complex_class_rules;
  format.complex_id_rules = store->complex_id_rules;
  format.misc_generic_selectors = store->misc_generic_selectors;
  using Kind = LegacySpecificFilter::Kind;
  const HostnameRuleDb& db = store->specific_rules;
  // Appends, since several bins may hold the same key: two hidden selectors and one style under a
  // key become three entries, in the order of the calls below.
  auto add = [&](const HostnameRuleDb::Bin<std::string>& bin, Kind kind) {
    for (const auto& [key, values] : bin) {
      for (const std::string& value : values)
        format.specific_rules[key].push_back({kind, value, ""});
    }
  };
  auto add_pairs = [&](const HostnameRuleDb::Bin<HostnameRuleDb::SelectorValue>& bin,
                       Kind kind) {
    for (const auto& [key, values] : bin) {
      for (const auto& [selector, style] : values)
        format.specific_rules[key].push_back({kind, selector, style});
    }
  };
  add(db.hide, Kind::kHide);
  add(db.unhide, Kind::kUnhide);
  add_pairs(db.style, Kind::kStyle);
  add_pairs(db.unstyle, Kind::kUnhideStyle);
  // The script text takes the selector's place, and its permission isn't carried over.
  for (const auto& [key, values] : db.inject_script) {
    for (const auto& [text, permission] : values)
      format.specific_rules[key].push_back({Kind::kScriptInject, text, ""});
  }
  add(db.uninject_script, Kind::kUnhideScriptInject);
  return format;
}

}  // namespace adblock::test
