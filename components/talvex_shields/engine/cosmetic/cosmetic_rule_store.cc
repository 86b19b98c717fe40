/*
 * Stores cosmetic filter rules and answers which of them apply to a page or to a list of class and
 * id names. Rules arrive one by one through add_filter, or together as an image that AdoptImage
 * puts beside the containers; lookups read the containers first and then the image. Generic rules
 * are split by class key, id key or neither, and rules with a location are filed by the hash of a
 * host or entity. A page query hashes the page's names, collects the rules under those keys, and
 * then takes away the exceptions. PrepareQueries builds data that speeds up queries and should run
 * after the last change.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"

#include <algorithm>

#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_image.h"
#include "components/talvex_shields/engine/cosmetic/scriptlet_injection.h"
#include "components/talvex_shields/engine/domain_resolver.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/seahash.h"

namespace adblock {

namespace {

// Returns a pointer into the bin, or null if the key has no rules, so a lookup adds no empty
// entry. The pointer holds only until that entry is changed or removed.
template <typename Value>
const std::vector<Value>* Retrieve(const HostnameRuleDb::Bin<Value>& bin,
                                   uint64_t key) {
  auto it = bin.find(key);
  return it == bin.end() ? nullptr : &it->second;
}

// Removes one value of `selector` (every element equal to it); a selector
// left without values goes too.
void ExceptPair(std::string_view selector, std::string_view value,
                PageCosmeticResources::StringListMap& out) {
  auto it = out.find(std::string(selector));
  if (it == out.end()) return;
  std::erase(it->second, value);
  // With .box holding [red, blue], an exception for red leaves [blue] and one for blue then drops
  // .box, so the answer does not list a selector with nothing to apply.
  if (it->second.empty()) out.erase(it);
}

// An estimate: the capacity is added even when a short string keeps its characters inside the
// object itself.
size_t StringBytes(const std::string& s) { return sizeof(s) + s.capacity(); }

}  // namespace

// Files one rule under one key, in the bin of its kind. Values are appended in order and
// duplicates are kept. `argument` is used only by the style, attribute and class kinds, and
// `permission` only by kScriptInject; for the other kinds they are dropped.
void HostnameRuleDb::store(uint64_t key, SpecificFilterType kind,
                           const std::string& text, const std::string& argument,
                           PermissionMask permission) {
  switch (kind) {
    case SpecificFilterType::kHide:
      hide[key].push_back(text);
      return;
    case SpecificFilterType::kUnhide:
      unhide[key].push_back(text);
      return;
    case SpecificFilterType::kScriptInject:
      inject_script[key].emplace_back(text, permission);
      return;
    case SpecificFilterType::kUnhideScriptInject:
      // An exception takes a script away whatever its permission, so the permission is not kept
      // here.
      uninject_script[key].push_back(text);
      return;
    case SpecificFilterType::kRemove:
      remove[key].push_back(text);
      return;
    case SpecificFilterType::kUnhideRemove:
      unremove[key].push_back(text);
      return;
    case SpecificFilterType::kStyle:
      style[key].emplace_back(text, argument);
      return;
    case SpecificFilterType::kUnhideStyle:
      unstyle[key].emplace_back(text, argument);
      return;
    case SpecificFilterType::kRemoveAttr:
      remove_attr[key].emplace_back(text, argument);
      return;
    case SpecificFilterType::kUnhideRemoveAttr:
      unremove_attr[key].emplace_back(text, argument);
      return;
    case SpecificFilterType::kRemoveClass:
      remove_class[key].emplace_back(text, argument);
      return;
    case SpecificFilterType::kUnhideRemoveClass:
      unremove_class[key].emplace_back(text, argument);
      return;
  }
}

// Defined here, where CosmeticRuleImage is a complete type, because destroying the unique_ptr to
// it needs one.
CosmeticRuleStore::CosmeticRuleStore() = default;
CosmeticRuleStore::~CosmeticRuleStore() = default;

// Takes ownership of the image, which must not be null. Its generic selectors are copied into
// misc_generic_selectors, next to those already there, so the code for generic rules need not know
// about images; its other rules stay in the image and are read on lookup.
void CosmeticRuleStore::AdoptImage(std::unique_ptr<const CosmeticRuleImage> image) {
  // The written JSON of the generic selectors is out of date once the image adds its own, so
  // PrepareQueries has to run again.
  queries_prepared_ = false;
  image_ = std::move(image);
  misc_generic_selectors.reserve(misc_generic_selectors.size() +
                                 image_->generic_selectors().size());
  for (std::string_view selector : image_->generic_selectors()) {
    misc_generic_selectors.emplace(selector);
  }
}

// Makes a store that holds its rules as strings and has no image, so it does not depend on this
// store's image or the memory behind it. The containers are copied first and the image's rules
// appended, the same order a lookup gives.
std::unique_ptr<CosmeticRuleStore> CosmeticRuleStore::Materialised() const {
  auto copy = std::make_unique<CosmeticRuleStore>();
  copy->simple_class_rules = simple_class_rules;
  copy->simple_id_rules = simple_id_rules;
  copy->complex_class_rules = complex_class_rules;
  copy->complex_id_rules = complex_id_rules;
  copy->specific_rules = specific_rules;
  // This set already has the image's generic selectors, copied in by AdoptImage, which is why the
  // walk below skips them.
  copy->misc_generic_selectors = misc_generic_selectors;
  if (image_) {
    for (bool id : {false, true}) {
      StringSet& simple = id ? copy->simple_id_rules : copy->simple_class_rules;
      StringListMap& keyed = id ? copy->complex_id_rules : copy->complex_class_rules;
      image_->ForEachStoredNameRule(
          id, [&](std::string_view name, const std::string_view* selector) {
            // A null selector stands for the simple rule of the name, such as .ad for "ad";
            // otherwise the selector is one kept under that name, such as ".ad span".
            if (selector) {
              keyed[std::string(name)].emplace_back(*selector);
            } else {
              simple.emplace(name);
            }
          });
    }
    // The bound is the number of kinds that HostnameRuleDb::store handles. A kind added to the
    // enum needs it raised, or the image's rules of that kind would be missing from the copy.
    for (uint8_t k = 0; k < 12; ++k) {
      const auto kind = static_cast<SpecificFilterType>(k);
      image_->ForEachStoredHostRule(
          kind, [&](uint64_t key, std::string_view text, std::string_view argument,
                    PermissionMask permission) {
            copy->specific_rules.store(key, kind, std::string(text), std::string(argument),
                                       permission);
          });
    }
  }
  copy->PrepareQueries();
  return copy;
}

// Calls `visit` with (text, argument, permission) for the rules of one kind under one key, the
// containers' first and then the image's. The argument is empty for kinds without one, and the
// permission is zero except for scripts. The views point into the store's own memory, so a visitor
// that keeps a text must copy it.
template <typename Visit>
void CosmeticRuleStore::ForEachHostRule(SpecificFilterType kind, uint64_t key,
                                        Visit&& visit) const {
  const HostnameRuleDb& db = specific_rules;
  auto texts = [&](const HostnameRuleDb::Bin<std::string>& bin) {
    if (const auto* values = Retrieve(bin, key)) {
      for (const std::string& text : *values) visit(text, std::string_view(), PermissionMask{0});
    }
  };
  auto pairs = [&](const HostnameRuleDb::Bin<HostnameRuleDb::SelectorValue>& bin) {
    if (const auto* values = Retrieve(bin, key)) {
      for (const auto& [selector, value] : *values) visit(selector, value, PermissionMask{0});
    }
  };
  switch (kind) {
    case SpecificFilterType::kHide:
      texts(db.hide);
      break;
    case SpecificFilterType::kUnhide:
      texts(db.unhide);
      break;
    case SpecificFilterType::kScriptInject:
      if (const auto* values = Retrieve(db.inject_script, key)) {
        for (const auto& [text, permission] : *values) visit(text, std::string_view(), permission);
      }
      break;
    case SpecificFilterType::kUnhideScriptInject:
      texts(db.uninject_script);
      break;
    case SpecificFilterType::kRemove:
      texts(db.remove);
      break;
    case SpecificFilterType::kUnhideRemove:
      texts(db.unremove);
      break;
    case SpecificFilterType::kStyle:
      pairs(db.style);
      break;
    case SpecificFilterType::kUnhideStyle:
      pairs(db.unstyle);
      break;
    case SpecificFilterType::kRemoveAttr:
      pairs(db.remove_attr);
      break;
    case SpecificFilterType::kUnhideRemoveAttr:
      pairs(db.unremove_attr);
      break;
    case SpecificFilterType::kRemoveClass:
      pairs(db.remove_class);
      break;
    case SpecificFilterType::kUnhideRemoveClass:
      pairs(db.unremove_class);
      break;
  }
  // The image calls the visitor with the same three values, so callers cannot tell where a rule
  // came from.
  if (image_) image_->ForEachHostRule(kind, key, visit);
}

void CosmeticRuleStore::AddGeneric(const CosmeticFilter& filter) {
  namespace mask = cosmetic_filter_mask;
  // If both bits are set, the class key wins in the choices below.
  const bool class_key = filter.mask & mask::kClassKey;
  const bool id_key = filter.mask & mask::kIdKey;
  if (class_key || id_key) {
    // A keyed rule that carries no key could not be found by name later, so it is dropped.
    if (!filter.selector_key) return;
    // A simple rule is kept as its bare name and gets its prefix back on lookup: ".banner" is
    // stored as "banner" in simple_class_rules. ".banner > a" is stored whole, in the list under
    // "banner".
    if (filter.mask & mask::kSimpleKey) {
      (class_key ? simple_class_rules : simple_id_rules)
          .insert(*filter.selector_key);
    } else {
      (class_key ? complex_class_rules : complex_id_rules)[*filter.selector_key]
          .push_back(filter.selector);
    }
    return;
  }
  // Selectors with neither key cannot wait until a page reports its names, so they go out with the
  // page query. Being in a set, a repeated one is kept once.
  misc_generic_selectors.insert(filter.selector);
}

void CosmeticRuleStore::add_filter(const CosmeticFilter& filter) {
  // Cleared first, so that the early returns below also leave the prepared data marked as stale.
  queries_prepared_ = false;
  // 1. No location at all: a generic rule.
  if (!filter.has_location()) {
    AddGeneric(filter);
    return;
  }
  // 2. A plain hiding rule with only negated locations is generic too; the
  // negations are stored below as exceptions.
  if (!filter.host_hashes && !filter.entity_hashes &&
      !filter.is_script_inject() && !filter.action) {
    // For "~quiet.example##.everywhere-else" the selector becomes generic here, and step 5 then
    // stores a kUnhide for quiet.example. There is no return, since the exceptions still have to
    // be stored.
    AddGeneric(filter);
  }

  // 3. The kind and its value.
  SpecificFilterType kind = SpecificFilterType::kHide;
  // Stays empty for plain hiding rules and scripts, which take no argument.
  std::string argument;
  if (filter.is_script_inject()) {
    // A script rule with an action is dropped. Nothing has been stored for it yet, because step 2
    // passes over script rules.
    if (filter.action) return;
    kind = filter.is_unhide() ? SpecificFilterType::kUnhideScriptInject
                              : SpecificFilterType::kScriptInject;
  } else {
    if (filter.action) {
      argument = filter.action->argument;
      switch (filter.action->kind) {
        case CosmeticActionKind::kRemove:
          kind = SpecificFilterType::kRemove;
          break;
        case CosmeticActionKind::kStyle:
          kind = SpecificFilterType::kStyle;
          break;
        case CosmeticActionKind::kRemoveAttr:
          kind = SpecificFilterType::kRemoveAttr;
          break;
        case CosmeticActionKind::kRemoveClass:
          kind = SpecificFilterType::kRemoveClass;
          break;
      }
    }
    // The action chose the hiding or changing form of the kind; an exception rule needs the
    // opposite one, so that a #@# rule with a style becomes kUnhideStyle.
    if (filter.is_unhide()) kind = negation_of(kind);
  }
  const PermissionMask permission = filter.scriptlet_permission;

  // 4. Where it applies; 5. its negation where it is excepted.
  for (const auto* keys : {&filter.host_hashes, &filter.entity_hashes}) {
    if (!*keys) continue;
    // Host and entity hashes share one key space, and page_keys produces both, so the bins need no
    // mark of which is which.
    for (uint64_t key : **keys)
      specific_rules.store(key, kind, filter.selector, argument, permission);
  }
  // "example.com,~sub.example.com##.promo" stores kHide under example.com and kUnhide under
  // sub.example.com. A page on the subdomain looks up both keys, and the exception wins.
  const SpecificFilterType negated = negation_of(kind);
  for (const auto* keys :
       {&filter.negated_host_hashes, &filter.negated_entity_hashes}) {
    if (!*keys) continue;
    for (uint64_t key : **keys)
      specific_rules.store(key, negated, filter.selector, argument, permission);
  }
}

void CosmeticRuleStore::NamePresence::Build(const StringSet& simple,
                                             const StringListMap& keyed) {
  // About sixteen bits per name: a name known to none is let through about
  // one time in sixteen, to the exact lookups.
  size_t bits = 64;
  while (bits < (simple.size() + keyed.size()) * 16) bits <<= 1;
  // The number of bits is a power of two: 100 names ask for 1600 bits and get 2048, in 32 words.
  // Assigning also wipes the bits of an earlier build.
  bits_.assign(bits / 64, 0);
  // Works as a remainder only because `bits` is a power of two.
  mask_ = bits - 1;
  auto set = [&](std::string_view name) {
    const uint64_t bit = std::hash<std::string_view>{}(name) & mask_;
    // The upper part of the number picks the word and the low six bits pick the bit in it: bit 130
    // is bit 2 of word 2.
    bits_[bit >> 6] |= uint64_t{1} << (bit & 63);
  };
  for (const std::string& name : simple) set(name);
  for (const auto& [name, list] : keyed) set(name);
}

// False means the name was in neither container at the last Build; true may be a chance match and
// needs the exact lookup. Build must have run before, as there are no words to read until then,
// and the hash here has to stay the same as the one there.
bool CosmeticRuleStore::NamePresence::MayHold(std::string_view name) const {
  const uint64_t bit = std::hash<std::string_view>{}(name) & mask_;
  return (bits_[bit >> 6] >> (bit & 63)) & 1;
}

// Builds what queries would otherwise work out each time: the generic selectors as JSON text and
// the two name filters. It may be called again after changes, since each part is built afresh.
void CosmeticRuleStore::PrepareQueries() {
  generic_selectors_json_.clear();
  for (const std::string& selector : misc_generic_selectors) {
    // Writes a bare list such as ".a",".b" with no brackets, for the page writer to place inside
    // an array. A quoted selector has at least its two quotes, so an empty buffer can only mean
    // the first one.
    if (!generic_selectors_json_.empty()) generic_selectors_json_.push_back(',');
    json_write_quoted(selector, generic_selectors_json_);
  }
  generic_selectors_json_.shrink_to_fit();
  // The filters cover the containers only. Names in the image are not in them, so a miss here says
  // nothing about the image.
  class_names_.Build(simple_class_rules, complex_class_rules);
  id_names_.Build(simple_id_rules, complex_id_rules);
  // The containers can be filled directly, without add_filter, so their sizes are noted to let
  // QueriesPrepared see such changes.
  prepared_sizes_ = {simple_class_rules.size(), simple_id_rules.size(),
                     complex_class_rules.size(), complex_id_rules.size(),
                     misc_generic_selectors.size()};
  queries_prepared_ = true;
}

// Compares counts, not contents. Code that edits the containers directly and keeps their sizes
// must call PrepareQueries itself.
bool CosmeticRuleStore::QueriesPrepared() const {
  return queries_prepared_ &&
         prepared_sizes_ == std::array<size_t, 5>{simple_class_rules.size(),
                                                  simple_id_rules.size(),
                                                  complex_class_rules.size(),
                                                  complex_id_rules.size(),
                                                  misc_generic_selectors.size()};
}

// Gives the hashes under which rules for a host may be filed. For "a.b.example.co.uk" with the
// domain at 4 to 17, the entity keys are example, b.example, a.b.example and co.uk, and the host
// keys are example.co.uk, b.example.co.uk and a.b.example.co.uk. An empty host gives none.
std::vector<uint64_t> page_keys(std::string_view host, size_t domain_start,
                                size_t domain_end) {
  std::vector<uint64_t> keys;
  // Both bounds are brought into the host, end first, so that the substring calls cannot start
  // past its end and the length cannot go below zero.
  domain_end = std::min(domain_end, host.size());
  domain_start = std::min(domain_start, domain_end);
  const std::string_view domain =
      host.substr(domain_start, domain_end - domain_start);

  // Entity keys: the dot-suffixes of the host before the public suffix,
  // shortest first, then the public suffix itself.
  const size_t first_dot = domain.find('.');
  // Without a registrable domain, or with one that has no dot, there is no suffix to cut off and
  // so no entity key.
  if (!domain.empty() && first_dot != std::string_view::npos) {
    const size_t suffix_start = domain_start + first_dot + 1;
    const std::string_view suffix = host.substr(suffix_start, domain_end - suffix_start);
    const std::string_view before = host.substr(0, suffix_start - 1);
    // The test comes before the decrement, so p runs from the last character down to 0 and the
    // unsigned index does not wrap inside the loop.
    for (size_t p = before.size(); p-- > 0;) {
      if (p == 0 || before[p - 1] == '.') keys.push_back(seahash(before.substr(p)));
    }
    keys.push_back(seahash(suffix));
  }

  // Host keys: the dot-suffixes at least as long as the registrable domain
  // (every one when there is none), shortest first.
  const size_t limit = domain.empty() ? host.size() : domain_start + 1;
  // Starting at domain_start keeps names shorter than the registrable domain out of this part.
  // With no domain the walk starts at the end, so "a.local" gives "local" and then "a.local".
  for (size_t p = limit; p-- > 0;) {
    if (p < host.size() && (p == 0 || host[p - 1] == '.'))
      keys.push_back(seahash(host.substr(p)));
  }
  return keys;
}

PageCosmeticResources CosmeticRuleStore::url_cosmetic_resources(
    FilterEngine& engine, std::string_view url,
    const DomainResolver* resolver) const {
  bool with_generic = false;
  PageCosmeticResources answer = PageResources(engine, url, resolver, &with_generic);
  if (with_generic) {
    for (const std::string& selector : misc_generic_selectors) {
      // The host's own exceptions also hold back generic selectors; PageResources gathered them
      // for this.
      if (!answer.exceptions.count(selector)) answer.hide_selectors.insert(selector);
    }
  }
  return answer;
}

CosmeticRuleStore::StringSet CosmeticRuleStore::GenericSelectorsFor(
    const PageCosmeticResources& page) const {
  StringSet selectors;
  for (const std::string& selector : misc_generic_selectors) {
    if (!page.exceptions.count(selector)) selectors.insert(selector);
  }
  return selectors;
}

// Does the work shared by the struct and JSON answers: the host's rules less its exceptions.
// `with_generic` tells the caller whether to add the generic selectors, which are left out here.
PageCosmeticResources CosmeticRuleStore::PageResources(
    FilterEngine& engine, std::string_view url, const DomainResolver* resolver,
    bool* with_generic) const {
  *with_generic = false;
  PageCosmeticResources answer;
  // 1. The page as a document request to itself.
  std::optional<ParsedPageUrl> page = parse_page_url(url, resolver);
  // A page that does not parse gets an empty answer, and as the flag is still false, no generic
  // selectors either.
  if (!page) return answer;
  const std::string host(page->host());
  Request request =
      request_new(page->url, host, host, "document", Party::kFirst);

  // 2.-3. Generic hiding may be switched off for the page.
  answer.generichide = engine.blocker().CheckGenericHide(request) != nullptr;

  // 4. The page's keys.
  const std::vector<uint64_t> keys =
      page_keys(host, page->domain.start, page->domain.end);

  // 5. Collect.
  using Kind = SpecificFilterType;
  PageCosmeticResources::StringSet hide;
  // Keyed by the script's text, so a script found under several keys is injected once, with the
  // permissions of its rules joined.
  std::unordered_map<std::string, PermissionMask> scripts;
  auto collect_pairs = [](PageCosmeticResources::StringListMap& out) {
    return [&out](std::string_view selector, std::string_view value, PermissionMask) {
      out[std::string(selector)].emplace_back(value);
    };
  };
  // The rules of the whole key list are gathered before an exception is applied. Host keys come
  // shortest first, so in a single pass an exception on example.com would run before the rule of
  // sub.example.com was collected, and would miss it.
  for (uint64_t key : keys) {
    ForEachHostRule(Kind::kHide, key, [&](std::string_view text, std::string_view, PermissionMask) {
      hide.insert(std::string(text));
    });
    ForEachHostRule(Kind::kRemove, key,
                    [&](std::string_view text, std::string_view, PermissionMask) {
                      answer.remove_selectors.insert(std::string(text));
                    });
    ForEachHostRule(Kind::kScriptInject, key,
                    [&](std::string_view text, std::string_view, PermissionMask permission) {
                      scripts[std::string(text)] |= permission;
                    });
    ForEachHostRule(Kind::kStyle, key, collect_pairs(answer.style_selectors));
    ForEachHostRule(Kind::kRemoveAttr, key, collect_pairs(answer.remove_attrs));
    ForEachHostRule(Kind::kRemoveClass, key, collect_pairs(answer.remove_classes));
  }

  // 6. Apply the exceptions.
  auto except_pairs = [](PageCosmeticResources::StringListMap& out) {
    return [&out](std::string_view selector, std::string_view value, PermissionMask) {
      ExceptPair(selector, value, out);
    };
  };
  for (uint64_t key : keys) {
    ForEachHostRule(Kind::kUnhide, key,
                    [&](std::string_view text, std::string_view, PermissionMask) {
                      std::string selector(text);
                      hide.erase(selector);
                      // Kept even if the host had no such hiding rule, because the selector may be
                      // a generic one that has yet to be added.
                      answer.exceptions.insert(std::move(selector));
                    });
    ForEachHostRule(Kind::kUnhideRemove, key,
                    [&](std::string_view text, std::string_view, PermissionMask) {
                      answer.remove_selectors.erase(std::string(text));
                    });
    ForEachHostRule(Kind::kUnhideScriptInject, key,
                    [&](std::string_view text, std::string_view, PermissionMask) {
                      // An exception with no script text turns off the scripts collected for the
                      // page.
                      if (text.empty()) {
                        scripts.clear();
                      } else {
                        // The whole text must match, arguments included: "noop, a" does not remove
                        // "noop, b".
                        scripts.erase(std::string(text));
                      }
                    });
    ForEachHostRule(Kind::kUnhideStyle, key, except_pairs(answer.style_selectors));
    ForEachHostRule(Kind::kUnhideRemoveAttr, key, except_pairs(answer.remove_attrs));
    ForEachHostRule(Kind::kUnhideRemoveClass, key, except_pairs(answer.remove_classes));
  }

  // 7. The host's hide selectors; the generic ones join them unless generic
  // hiding is off (added by the caller, which may write them without a copy).
  answer.hide_selectors = std::move(hide);
  *with_generic = !answer.generichide;

  // 8. Scripts, each in its own try block.
  for (const auto& [text, permission] : scripts) {
    std::optional<std::string> script =
        build_scriptlet(text, permission, engine.resources());
    // A script that cannot be built is skipped, and the others are still injected.
    if (!script) continue;
    // An exception thrown while one script runs is caught here, so the scripts after it still run.
    // The map is unordered, so their order is not fixed.
    answer.injected_script += "try {\n";
    answer.injected_script += *script;
    answer.injected_script += "\n} catch ( e ) { }\n";
  }
  return answer;
}

// Answers with the selectors for names found in a page, classes first, in the order asked. A name
// given twice is answered twice.
std::vector<std::string> CosmeticRuleStore::hidden_class_id_selectors(
    const std::vector<std::string>& classes, const std::vector<std::string>& ids,
    const StringSet& exceptions) const {
  std::vector<std::string> selectors;
  // Without current filters the exact lookups run for each name, which is slower but gives the
  // same answer. A stale filter could wrongly turn away a name added since.
  const bool prepared = QueriesPrepared();
  // Exceptions are compared with the full selector, prefix included, so "#top" leaves out that id
  // while "top" or ".top" does not.
  auto excepted = [&](const std::string& selector) {
    return !exceptions.empty() && exceptions.count(selector);
  };
  auto add = [&](const std::vector<std::string>& names, char prefix,
                 const StringSet& simple, const StringListMap& complex,
                 const NamePresence& presence, bool id) {
    // (A store that stands on an image has nothing in its containers.)
    const bool in_containers = !simple.empty() || !complex.empty();
    for (const std::string& name : names) {
      if (in_containers && (!prepared || presence.MayHold(name))) {
        if (simple.count(name)) {
          std::string selector = prefix + name;
          if (!excepted(selector)) selectors.push_back(std::move(selector));
        }
        auto it = complex.find(name);
        if (it != complex.end()) {
          for (const std::string& selector : it->second) {
            if (!excepted(selector)) selectors.push_back(selector);
          }
        }
      }
      // This stands outside the test above because the presence filters don't know the image's
      // names.
      if (!image_) continue;
      image_->ForEachNameRule(id, name, [&](const std::string_view* keyed) {
        // Null again means the simple rule, whose selector is rebuilt from the prefix and the
        // name.
        std::string selector = keyed ? std::string(*keyed) : prefix + name;
        if (!excepted(selector)) selectors.push_back(std::move(selector));
      });
    }
  };
  add(classes, '.', simple_class_rules, complex_class_rules, class_names_, false);
  add(ids, '#', simple_id_rules, complex_id_rules, id_names_, true);
  return selectors;
}

std::string CosmeticRuleStore::UrlCosmeticResources(
    const CosmeticQueryContext& context, std::string_view url) const {
  // Without an engine there is nothing to check generic hiding or scripts against, so the reply is
  // that of an empty page.
  if (!context.engine) return page_cosmetic_resources_json({});
  bool with_generic = false;
  PageCosmeticResources page =
      PageResources(*context.engine, url, nullptr, &with_generic);
  if (!with_generic) return page_cosmetic_resources_json(page);
  if (page.exceptions.empty()) {
    // The generic selectors as written once, unless one of them is among
    // the host's own (then each is written where the set puts it).
    if (QueriesPrepared() &&
        std::none_of(page.hide_selectors.begin(), page.hide_selectors.end(),
                     [&](const std::string& selector) {
                       // A selector both generic and the host's own would be written twice if the
                       // prepared text were simply added, so one match is enough to take the
                       // slower path.
                       return misc_generic_selectors.count(selector) > 0;
                     })) {
      return page_cosmetic_resources_json_with_written(page, generic_selectors_json_);
    }
    // Here the selectors are written from the set itself, which costs time but spares a copy of
    // it.
    return page_cosmetic_resources_json(page, &misc_generic_selectors);
  }
  // With exceptions present neither the prepared text nor the full set fits, so a reduced copy is
  // made for this page.
  const StringSet generic = GenericSelectorsFor(page);
  return page_cosmetic_resources_json(page, &generic);
}

std::vector<std::string> CosmeticRuleStore::HiddenClassIdSelectors(
    const std::vector<std::string>& classes, const std::vector<std::string>& ids,
    const std::vector<std::string>& exceptions) const {
  // Made into a set once, so each selector found costs one lookup instead of a walk through the
  // list.
  StringSet exception_set(exceptions.begin(), exceptions.end());
  return hidden_class_id_selectors(classes, ids, exception_set);
}

// Adds up approximate sizes of the strings, lists, prepared data and image. A bin added to
// HostnameRuleDb has to be added here too, or its rules go uncounted.
size_t CosmeticRuleStore::EstimateMemoryUsage() const {
  size_t bytes = 0;
  for (const StringSet* set :
       {&simple_class_rules, &simple_id_rules, &misc_generic_selectors}) {
    // The two pointers stand in for what a hash set node needs besides its string.
    for (const std::string& s : *set) bytes += StringBytes(s) + sizeof(void*) * 2;
  }
  for (const StringListMap* map : {&complex_class_rules, &complex_id_rules}) {
    for (const auto& [key, list] : *map) {
      bytes += StringBytes(key);
      for (const std::string& s : list) bytes += StringBytes(s);
    }
  }
  auto strings = [&](const HostnameRuleDb::Bin<std::string>& bin) {
    for (const auto& [key, list] : bin) {
      bytes += sizeof(key) + sizeof(list);
      for (const std::string& s : list) bytes += StringBytes(s);
    }
  };
  auto pairs = [&](const HostnameRuleDb::Bin<HostnameRuleDb::SelectorValue>& bin) {
    for (const auto& [key, list] : bin) {
      bytes += sizeof(key) + sizeof(list);
      for (const auto& [a, b] : list) bytes += StringBytes(a) + StringBytes(b);
    }
  };
  const HostnameRuleDb& db = specific_rules;
  strings(db.hide);
  strings(db.unhide);
  strings(db.uninject_script);
  strings(db.remove);
  strings(db.unremove);
  for (const auto& [key, list] : db.inject_script) {
    bytes += sizeof(key) + sizeof(list);
    // The extra byte is for the permission stored beside the text, which is why this bin does not
    // go through the helpers above.
    for (const auto& [text, permission] : list) bytes += StringBytes(text) + 1;
  }
  pairs(db.style);
  pairs(db.unstyle);
  pairs(db.remove_attr);
  pairs(db.unremove_attr);
  pairs(db.remove_class);
  pairs(db.unremove_class);
  bytes += generic_selectors_json_.capacity() + class_names_.EstimateMemoryUsage() +
           id_names_.EstimateMemoryUsage();
  // For a loaded store the rules lie mostly in the image, so its own estimate has to be included.
  if (image_) bytes += image_->EstimateMemoryUsage();
  return bytes;
}

}  // namespace adblock
