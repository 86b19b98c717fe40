// CosmeticRuleImage: the cosmetic rules of a stored engine image, read in
// place. The image keeps each keyed collection (the class names, the id
// names and the twelve kinds of host rules) as an open-addressing table of
// slots, each a key and its run of values in a shared index table; values
// are indices of texts. A query looks its keys up in those tables and makes
// strings only of what it answers, so loading costs no allocation per rule.
//
// Loading checks only where the tables lie; what a lookup reads is checked
// as it reads it: a lookup walks at most kMaxProbeLength slots from the one
// its key hashes to, a run must lie inside the index table and every index
// must name a text, or the slot or value answers nothing. The CSS of a
// rule is checked when a query first reads it: a rule that could end the
// rule it is written into is left out, never shown to a page.
//
// Immutable after loading but for those verdicts (atomic, and the same
// whoever reaches them first): const lookups may run on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_RULE_IMAGE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_RULE_IMAGE_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_store.h"
#include "components/talvex_shields/engine/network_filter_image.h"
#include "components/talvex_shields/engine/seahash.h"

namespace adblock {
namespace image {

// A slot of a cosmetic key table: a key and its run of values in the index
// table (a value is one or two indices, as the table's kind says). A run of
// no values marks an empty slot.
struct GroupRecord {
  uint64_t key = 0;
  Range values;
};
static_assert(sizeof(GroupRecord) == 16);

// A cosmetic key table: its slots in the group table, in table order, the
// keys mixed with `seed`. The slot count is 0 or a power of two; the writer
// takes at most half of the slots and puts every key within
// kMaxProbeLength of the slot it hashes to.
struct KeyedRunsRecord {
  uint64_t seed = 0;
  Range slots;
};
static_assert(sizeof(KeyedRunsRecord) == 16);

// The cosmetic key tables of an image, in this order: class names, id
// names (both keyed by the name's seahash, each value a name text and its
// selector text, or kSimpleNameRule for the name alone), then the host
// rules of each SpecificFilterType (keyed by host or entity hash).
inline constexpr size_t kClassNamesTable = 0;
inline constexpr size_t kIdNamesTable = 1;
inline constexpr size_t kFirstHostRulesTable = 2;
inline constexpr size_t kCosmeticTableCount = kFirstHostRulesTable + 12;
inline constexpr uint32_t kSimpleNameRule = 0xFFFFFFFF;

struct CosmeticDirectory {
  KeyedRunsRecord tables[kCosmeticTableCount];
  Range generic_selectors;  // text indices in the index table
  // Per name table, a power-of-two count of 32-bit words in the index
  // table: bit (key mod bit count) is set for every key the table holds.
  Range name_presence[2];
};

// The tables an image's cosmetic rules are read from.
struct CosmeticTables {
  std::span<const char> strings;
  std::span<const TextRef> texts;
  std::span<const uint32_t> indices;
  std::span<const GroupRecord> groups;
};

// Appends the rules of `store` to an image being written: values to
// `indices`, slots to `groups`; `add_text` enters a text into the image's
// text table and gives its index.
CosmeticDirectory write_cosmetic_tables(
    const CosmeticRuleStore& store, const std::function<uint32_t(std::string_view)>& add_text,
    std::vector<uint32_t>& indices, std::vector<GroupRecord>& groups);

}  // namespace image

class CosmeticRuleImage {
 public:
  // Checks and adopts the cosmetic part of an image. `storage` keeps the
  // bytes `tables` view alive; a text is checked as a value that names it
  // is first read (image::checked_text()). Gives null and `*problem` when a table
  // cannot be used; `*dropped` counts the generic selectors left out for
  // their CSS (the keyed rules are judged as queries reach them).
  static std::unique_ptr<const CosmeticRuleImage> Load(std::shared_ptr<const void> storage,
                                                       const image::CosmeticTables& tables,
                                                       const image::CosmeticDirectory& directory,
                                                       std::string* problem, size_t* dropped);
  CosmeticRuleImage(const CosmeticRuleImage&) = delete;
  CosmeticRuleImage& operator=(const CosmeticRuleImage&) = delete;
  ~CosmeticRuleImage();

  // The generic selectors (no class or id key), the ones kept.
  const std::vector<std::string_view>& generic_selectors() const { return generic_selectors_; }

  // Visits the rules of the class (or id) name `name`, in stored order:
  // visit(nullptr) for the name alone, visit(&selector) for a keyed rule.
  template <typename Visit>
  void ForEachNameRule(bool id, std::string_view name, Visit&& visit) const;
  // Every name rule: visit(name, selector or nullptr).
  void ForEachStoredNameRule(
      bool id, const std::function<void(std::string_view, const std::string_view*)>& visit) const;

  // Visits the rules of `kind` stored under host key `key`, in stored
  // order: visit(text, argument, permission); the argument is empty and
  // the permission 0 where the kind has none.
  template <typename Visit>
  void ForEachHostRule(SpecificFilterType kind, uint64_t key, Visit&& visit) const;
  // Every host rule of `kind`: visit(key, text, argument, permission).
  void ForEachStoredHostRule(
      SpecificFilterType kind,
      const std::function<void(uint64_t, std::string_view, std::string_view, PermissionMask)>&
          visit) const;

  size_t EstimateMemoryUsage() const;

 private:
  CosmeticRuleImage(std::shared_ptr<const void> storage, const image::CosmeticTables& tables);

  // The slot of `key` in table `table`, or null.
  const image::GroupRecord* Find(size_t table, uint64_t key) const;
  // The values of `slot`, `width` indices each (a run checked to fit).
  std::span<const uint32_t> ValuesOf(const image::GroupRecord& slot, uint32_t width) const {
    return tables_.indices.subspan(slot.values.begin, size_t{slot.values.count} * width);
  }
  // Whether the value at `value` (of table `table`) names what it should
  // and may reach a page.
  bool Kept(size_t table, const uint32_t* value) const;
  // kSound: the text lies inside the string pool and is valid UTF-8; the
  // other checks pass only sound texts.
  enum class TextCheck { kPlainName = 0, kSelector = 1, kDeclarations = 2, kSound = 3 };
  // Whether the text that `text_index` (a position of the index table)
  // names passes `check`, checked on first use.
  bool Passes(TextCheck check, const uint32_t* text_index) const;
  // Visits the kept values of `slot` of host rules table `table`.
  template <typename Visit>
  void VisitValues(size_t table, const image::GroupRecord& slot, Visit&& visit) const;
  std::string_view Text(uint32_t index) const {
    const image::TextRef& ref = tables_.texts[index];
    return std::string_view(tables_.strings.data() + ref.offset, ref.size);
  }

  std::shared_ptr<const void> storage_;
  image::CosmeticTables tables_;
  std::span<const image::GroupRecord> slots_[image::kCosmeticTableCount];
  uint64_t seeds_[image::kCosmeticTableCount] = {};
  // Per position of the index table, two bits per TextCheck: checked, and
  // passed (four checks: eight bits).
  std::unique_ptr<std::atomic<uint8_t>[]> verdicts_;
  std::vector<std::string_view> generic_selectors_;
  // The presence sets of the class and id names (about sixteen bits per
  // name): most names of a page are known to no rule, and one bit in a
  // small set passes them.
  std::span<const uint32_t> name_presence_[2];
};

// How many indices each value of a table takes.
inline uint32_t cosmetic_table_width(size_t table) {
  // Names, then host rules in SpecificFilterType order: a text, or a text
  // and its argument (or permission).
  constexpr uint32_t kWidth[image::kCosmeticTableCount] = {2, 2, 1, 1, 2, 1, 1, 1,
                                                           2, 2, 2, 2, 2, 2};
  return kWidth[table];
}

template <typename Visit>
void CosmeticRuleImage::ForEachNameRule(bool id, std::string_view name, Visit&& visit) const {
  const uint64_t key = seahash(name);
  const std::span<const uint32_t> presence = name_presence_[id];
  const uint64_t bit = key & (presence.size() * 32 - 1);
  if (!((presence[bit >> 5] >> (bit & 31)) & 1)) return;
  const image::GroupRecord* slot = Find(id ? image::kIdNamesTable : image::kClassNamesTable, key);
  if (!slot) return;
  const std::span<const uint32_t> values = ValuesOf(*slot, 2);
  for (size_t i = 0; i < values.size(); i += 2) {
    if (!Kept(id ? image::kIdNamesTable : image::kClassNamesTable, &values[i]) ||
        Text(values[i]) != name) {
      continue;
    }
    if (values[i + 1] == image::kSimpleNameRule) {
      visit(static_cast<const std::string_view*>(nullptr));
    } else {
      const std::string_view selector = Text(values[i + 1]);
      visit(&selector);
    }
  }
}

template <typename Visit>
void CosmeticRuleImage::VisitValues(size_t table, const image::GroupRecord& slot,
                                    Visit&& visit) const {
  const uint32_t width = cosmetic_table_width(table);
  const std::span<const uint32_t> values = ValuesOf(slot, width);
  const bool script = table == image::kFirstHostRulesTable +
                                   static_cast<size_t>(SpecificFilterType::kScriptInject);
  for (size_t i = 0; i < values.size(); i += width) {
    if (!Kept(table, &values[i])) continue;
    if (width == 1) {
      visit(Text(values[i]), std::string_view(), PermissionMask{0});
    } else if (script) {
      visit(Text(values[i]), std::string_view(), static_cast<PermissionMask>(values[i + 1]));
    } else {
      visit(Text(values[i]), Text(values[i + 1]), PermissionMask{0});
    }
  }
}

template <typename Visit>
void CosmeticRuleImage::ForEachHostRule(SpecificFilterType kind, uint64_t key,
                                        Visit&& visit) const {
  const size_t table = image::kFirstHostRulesTable + static_cast<size_t>(kind);
  if (const image::GroupRecord* slot = Find(table, key)) VisitValues(table, *slot, visit);
}

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_RULE_IMAGE_H_
