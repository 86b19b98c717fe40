// CosmeticRuleStore: an engine's element-hiding, style, removal and
// script-injection rules, arranged for the two questions asked of them:
// which rules apply to a page host (url_cosmetic_resources), and which
// generic rules apply to the class and id names found in a page
// (hidden_class_id_selectors).
//
// Filled once (from parsed filters, or whole from a serialized engine, or
// standing on the rules of an engine image, which it reads in place);
// queries only read it. Lives with its engine, on the engine's sequence.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_RULE_STORE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_RULE_STORE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "components/talvex_shields/engine/cosmetic/cosmetic_filter.h"
#include "components/talvex_shields/engine/cosmetic/page_cosmetic_resources.h"
#include "components/talvex_shields/engine/cosmetic_filter_sink.h"
#include "components/talvex_shields/engine/resources.h"

namespace adblock {

class CosmeticRuleImage;
class DomainResolver;
class FilterEngine;

// The kinds of host-specific rules; kind 2k+1 is the exception of kind 2k.
enum class SpecificFilterType : uint8_t {
  kHide = 0,
  kUnhide = 1,
  kScriptInject = 2,
  kUnhideScriptInject = 3,
  kRemove = 4,
  kUnhideRemove = 5,
  kStyle = 6,
  kUnhideStyle = 7,
  kRemoveAttr = 8,
  kUnhideRemoveAttr = 9,
  kRemoveClass = 10,
  kUnhideRemoveClass = 11,
};

inline SpecificFilterType negation_of(SpecificFilterType kind) {
  return static_cast<SpecificFilterType>(static_cast<uint8_t>(kind) ^ 1);
}

// Twelve bins, each from a host or entity key to the values stored there.
struct HostnameRuleDb {
  template <typename Value>
  using Bin = std::unordered_map<uint64_t, std::vector<Value>>;
  using SelectorValue = std::pair<std::string, std::string>;  // selector, text
  using ScriptValue = std::pair<std::string, PermissionMask>;

  Bin<std::string> hide;
  Bin<std::string> unhide;
  Bin<ScriptValue> inject_script;
  Bin<std::string> uninject_script;
  Bin<std::string> remove;
  Bin<std::string> unremove;
  Bin<SelectorValue> style;
  Bin<SelectorValue> unstyle;
  Bin<SelectorValue> remove_attr;
  Bin<SelectorValue> unremove_attr;
  Bin<SelectorValue> remove_class;
  Bin<SelectorValue> unremove_class;

  // Appends to the list of `key` in the bin of `kind`. `text` is the
  // selector (or script text) and `argument` the declarations, attribute
  // or class for kinds 6 to 11.
  void store(uint64_t key, SpecificFilterType kind, const std::string& text,
             const std::string& argument, PermissionMask permission);

  bool operator==(const HostnameRuleDb&) const = default;
};

class CosmeticRuleStore : public CosmeticRules {
 public:
  using StringSet = std::unordered_set<std::string>;
  using StringListMap = std::unordered_map<std::string, std::vector<std::string>>;

  CosmeticRuleStore();
  CosmeticRuleStore(const CosmeticRuleStore&) = delete;
  CosmeticRuleStore& operator=(const CosmeticRuleStore&) = delete;
  ~CosmeticRuleStore() override;

  // Stores one parsed filter.
  void add_filter(const CosmeticFilter& filter);

  // Answers from the rules of an engine image too (their generic selectors
  // are copied into misc_generic_selectors). PrepareQueries() follows.
  void AdoptImage(std::unique_ptr<const CosmeticRuleImage> image);
  bool holds_image() const { return image_ != nullptr; }
  // A store that holds every rule of this one in its own containers (an
  // image's rules made into strings), prepared.
  std::unique_ptr<CosmeticRuleStore> Materialised() const;

  // Builds what makes the queries fast once every rule is in: the generic
  // selectors written as JSON, and one index over the class and id names.
  // Queries give the same answers without it (or when the rules changed
  // since), only slower.
  void PrepareQueries();

  // The page's cosmetic resources (an invalid URL gives the empty answer).
  // Uses the engine's generic-hide list and its resource storage, and
  // `resolver` for the page's registrable domain (the installed one when
  // null).
  PageCosmeticResources url_cosmetic_resources(
      FilterEngine& engine, std::string_view url,
      const DomainResolver* resolver = nullptr) const;

  // Generic class and id rules for names found in a page, less `exceptions`.
  std::vector<std::string> hidden_class_id_selectors(
      const std::vector<std::string>& classes,
      const std::vector<std::string>& ids, const StringSet& exceptions) const;

  // CosmeticRules:
  std::string UrlCosmeticResources(const CosmeticQueryContext& context,
                                   std::string_view url) const override;
  std::vector<std::string> HiddenClassIdSelectors(
      const std::vector<std::string>& classes,
      const std::vector<std::string>& ids,
      const std::vector<std::string>& exceptions) const override;
  size_t EstimateMemoryUsage() const override;

  StringSet simple_class_rules;
  StringSet simple_id_rules;
  StringListMap complex_class_rules;
  StringListMap complex_id_rules;
  HostnameRuleDb specific_rules;
  StringSet misc_generic_selectors;

 private:
  void AddGeneric(const CosmeticFilter& filter);
  // Every step of the page query but the generic selectors: the answer's
  // hide selectors are the host's own; `*with_generic` tells whether the
  // generic selectors not in the exceptions belong to them too.
  PageCosmeticResources PageResources(FilterEngine& engine, std::string_view url,
                                      const DomainResolver* resolver,
                                      bool* with_generic) const;
  // Visits the rules of `kind` under host key `key`, the containers' then
  // the image's: visit(text, argument, permission).
  template <typename Visit>
  void ForEachHostRule(SpecificFilterType kind, uint64_t key, Visit&& visit) const;
  // The generic selectors less the page's exceptions.
  StringSet GenericSelectorsFor(const PageCosmeticResources& page) const;

  // Whether PrepareQueries() ran on the rules as they are now.
  bool QueriesPrepared() const;

  // One bit per hash of every name that the class (or id) rules know. Most
  // names of a page are known to none: one hash and one bit pass them.
  class NamePresence {
   public:
    void Build(const StringSet& simple, const StringListMap& keyed);
    bool MayHold(std::string_view name) const;
    size_t EstimateMemoryUsage() const { return bits_.capacity() * sizeof(uint64_t); }

   private:
    std::vector<uint64_t> bits_;
    uint64_t mask_ = 0;  // bit count - 1
  };

  bool queries_prepared_ = false;
  // The sizes the prepared parts were built from.
  std::array<size_t, 5> prepared_sizes_{};
  // Every generic selector as a JSON string literal, comma-separated, in
  // the set's order.
  std::string generic_selectors_json_;
  NamePresence class_names_;
  NamePresence id_names_;
  // The rules of an adopted engine image, beside the containers'.
  std::unique_ptr<const CosmeticRuleImage> image_;
};

// The keys under which a page host's rules are stored: entity keys, then
// host keys (see url_cosmetic_resources). `domain_start`/`domain_end` are
// the byte range of the host's registrable domain.
std::vector<uint64_t> page_keys(std::string_view host, size_t domain_start,
                                size_t domain_end);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_RULE_STORE_H_
