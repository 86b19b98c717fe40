/*
 * Writes the rules of a cosmetic rule store into flat index and slot tables, and answers queries
 * from such tables in place. The writer hashes each key to a slot, lays the key's values out as
 * one run of indices and adds a small bit set per name table. Load() takes the same directory back
 * and checks the table bounds and the generic selectors; Find(), Kept() and Passes() check the
 * rest as it is read. Writer and reader must agree on the hash mixing, the probe limit, the width
 * of each table's values and the order of the host rule kinds.
 */
#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_image.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <utility>

#include "components/talvex_shields/engine/css/css_text_check.h"
#include "components/talvex_shields/engine/key_table.h"
#include "components/talvex_shields/engine/seahash.h"

namespace adblock {
namespace image {
namespace {

// Whether `range.count` values of `width` indices from `range.begin` lie in
// a table of `size` indices.
bool RunFits(const Range& range, uint32_t width, size_t size) {
  // Multiplied in 64 bits: a count of 2^31 at width 2 would wrap to 0 in 32 bits and seem to fit.
  const uint64_t count = uint64_t{range.count} * width;
  // The first test keeps the subtraction from wrapping. With size 10 and begin 8, one value of
  // width 2 fits (2 <= 2) and two do not (4 > 2).
  return range.begin <= size && count <= size - range.begin;
}

// Shared by WriteKeyTable() and Find(): a key is found again only if both mix it alike, with the
// seed stored beside the table.
uint64_t HomeOf(uint64_t key, uint64_t seed) {
  return KeyTable<Range>::MixWithSeed(key, seed);
}

// Lays `runs` (key -> values, `width` indices each) out as one key table:
// the slots go to `groups`, the values to `indices` in slot order.
KeyedRunsRecord WriteKeyTable(const std::unordered_map<uint64_t, std::vector<uint32_t>>& runs,
                              uint32_t width, std::vector<uint32_t>& indices,
                              std::vector<GroupRecord>& groups) {
  std::vector<const std::pair<const uint64_t, std::vector<uint32_t>>*> keyed;
  keyed.reserve(runs.size());
  for (const auto& run : runs) {
    // A key without values is left out, because a value count of 0 is what marks a slot as empty.
    if (!run.second.empty()) keyed.push_back(&run);
  }
  KeyedRunsRecord record;
  // Without keys the record keeps zero slots, which Load() accepts and Find() answers with null.
  if (keyed.empty()) return record;
  // The capacity is a power of two so that a mask can replace the modulo, and at least twice the
  // key count so that probing always meets a free slot. Four keys take 8 slots, five take 16.
  size_t capacity = 8;
  while (capacity < keyed.size() * 2) capacity <<= 1;
  const size_t mask = capacity - 1;
  std::vector<const std::pair<const uint64_t, std::vector<uint32_t>>*> slots;
  // A seed that puts some key too far from its slot is drawn again (at
  // half load that takes a run of hundreds of taken slots: practically
  // never).
  bool fits = false;
  while (!fits) {
    record.seed = NewKeyTableSeed();
    slots.assign(capacity, nullptr);
    fits = true;
    for (const auto* run : keyed) {
      const size_t home = HomeOf(run->first, record.seed) & mask;
      size_t at = home;
      while (slots[at]) at = (at + 1) & mask;
      // The distance is taken modulo the capacity, since probing wraps around. In a table of 8, a
      // key with home 7 that lands in slot 1 is (1 - 7) & 7 = 2 steps away.
      if (((at - home) & mask) > kMaxProbeLength) {
        fits = false;
        break;
      }
      slots[at] = run;
    }
  }
  record.slots = {static_cast<uint32_t>(groups.size()), static_cast<uint32_t>(capacity)};
  for (const auto* run : slots) {
    // Empty slots are written too: a reader finds a slot by its position, so leaving one out would
    // shift all that follow.
    GroupRecord& slot = groups.emplace_back();
    if (!run) continue;
    slot.key = run->first;
    // The count is in values, not indices: a run of 6 indices at width 2 is stored as 3.
    slot.values = {static_cast<uint32_t>(indices.size()),
                   static_cast<uint32_t>(run->second.size() / width)};
    indices.insert(indices.end(), run->second.begin(), run->second.end());
  }
  return record;
}

}  // namespace

CosmeticDirectory write_cosmetic_tables(
    const CosmeticRuleStore& store, const std::function<uint32_t(std::string_view)>& add_text,
    std::vector<uint32_t>& indices, std::vector<GroupRecord>& groups) {
  CosmeticDirectory directory;
  using Runs = std::unordered_map<uint64_t, std::vector<uint32_t>>;
  // A name's rule alone comes before its keyed rules, as the class and id
  // query answers them.
  auto names = [&](const CosmeticRuleStore::StringSet& simple,
                   const CosmeticRuleStore::StringListMap& keyed) {
    Runs runs;
    for (const std::string& name : simple) {
      // Names whose hashes collide share one run, so each value carries its name text and
      // ForEachNameRule() compares it before answering.
      std::vector<uint32_t>& run = runs[seahash(name)];
      run.push_back(add_text(name));
      run.push_back(kSimpleNameRule);
    }
    for (const auto& [name, selectors] : keyed) {
      std::vector<uint32_t>& run = runs[seahash(name)];
      for (const std::string& selector : selectors) {
        run.push_back(add_text(name));
        run.push_back(add_text(selector));
      }
    }
    return runs;
  };
  directory.tables[kClassNamesTable] =
      WriteKeyTable(names(store.simple_class_rules, store.complex_class_rules), 2, indices,
                    groups);
  directory.tables[kIdNamesTable] =
      WriteKeyTable(names(store.simple_id_rules, store.complex_id_rules), 2, indices, groups);
  for (size_t id = 0; id < 2; ++id) {
    const KeyedRunsRecord& table = directory.tables[id ? kIdNamesTable : kClassNamesTable];
    // This view points into `groups`, so both name tables are written before the loop, which
    // appends to `indices` alone.
    const std::span<const GroupRecord> slots(groups.data() + table.slots.begin, table.slots.count);
    // A table holds at most half as many names as it has slots.
    size_t bits = 32;
    while (bits < slots.size() * 8) bits <<= 1;
    // Eight bits per slot, and never less than one word. Five names take 16 slots, so 128 bits or
    // 4 words; an empty table still gets one zero word, because a reader tests a bit before it
    // looks at the table.
    std::vector<uint32_t> words(bits / 32, 0);
    for (const GroupRecord& slot : slots) {
      if (slot.values.count == 0) continue;
      // The low bits of the unmixed key choose the bit, as in ForEachNameRule(). With 128 bits,
      // key 200 gives bit 72, which is bit 8 of word 2.
      const uint64_t bit = slot.key & (bits - 1);
      words[bit >> 5] |= uint32_t{1} << (bit & 31);
    }
    directory.name_presence[id] = {static_cast<uint32_t>(indices.size()),
                                   static_cast<uint32_t>(words.size())};
    indices.insert(indices.end(), words.begin(), words.end());
  }

  // The value type of `bin` decides how many indices a value takes: one for a plain string, two
  // for a pair. This must match cosmetic_table_width() for the kind, or the run's count and the
  // reader's steps go wrong.
  auto host_rules = [&](size_t kind, const auto& bin) {
    using Value = typename std::decay_t<decltype(bin)>::mapped_type::value_type;
    Runs runs;
    for (const auto& [key, values] : bin) {
      std::vector<uint32_t>& run = runs[key];
      for (const Value& value : values) {
        if constexpr (std::is_same_v<Value, std::string>) {
          run.push_back(add_text(value));
        } else if constexpr (std::is_same_v<Value, HostnameRuleDb::ScriptValue>) {
          run.push_back(add_text(value.first));
          // The permission itself is stored here, not the index of a text, so a reader must not
          // look it up in the text table.
          run.push_back(value.second);
        } else {
          run.push_back(add_text(value.first));
          run.push_back(add_text(value.second));
        }
      }
    }
    const size_t table = kFirstHostRulesTable + kind;
    directory.tables[table] = WriteKeyTable(runs, cosmetic_table_width(table), indices, groups);
  };
  const HostnameRuleDb& db = store.specific_rules;
  // The numbers must follow SpecificFilterType, because readers find a table by adding the enum
  // value to kFirstHostRulesTable.
  host_rules(0, db.hide);
  host_rules(1, db.unhide);
  host_rules(2, db.inject_script);
  host_rules(3, db.uninject_script);
  host_rules(4, db.remove);
  host_rules(5, db.unremove);
  host_rules(6, db.style);
  host_rules(7, db.unstyle);
  host_rules(8, db.remove_attr);
  host_rules(9, db.unremove_attr);
  host_rules(10, db.remove_class);
  host_rules(11, db.unremove_class);

  directory.generic_selectors.begin = static_cast<uint32_t>(indices.size());
  for (const std::string& selector : store.misc_generic_selectors) {
    indices.push_back(add_text(selector));
  }
  directory.generic_selectors.count =
      static_cast<uint32_t>(indices.size()) - directory.generic_selectors.begin;
  return directory;
}

}  // namespace image

CosmeticRuleImage::CosmeticRuleImage(std::shared_ptr<const void> storage,
                                     const image::CosmeticTables& tables)
    : storage_(std::move(storage)),
      tables_(tables),
      verdicts_(new std::atomic<uint8_t>[std::max<size_t>(tables.indices.size(), 1)]()) {}

CosmeticRuleImage::~CosmeticRuleImage() = default;

std::unique_ptr<const CosmeticRuleImage> CosmeticRuleImage::Load(
    std::shared_ptr<const void> storage, const image::CosmeticTables& tables,
    const image::CosmeticDirectory& directory, std::string* problem, size_t* dropped) {
  auto refuse = [&](const char* why) {
    *problem = why;
    return nullptr;
  };
  // The constructor is private, so std::make_unique cannot be used. A refusal below destroys the
  // partly filled object.
  std::unique_ptr<CosmeticRuleImage> loaded(new CosmeticRuleImage(std::move(storage), tables));

  // Where the tables lie; the slots and values are checked as lookups
  // read them (see Find() and Kept()).
  for (size_t table = 0; table < image::kCosmeticTableCount; ++table) {
    const image::KeyedRunsRecord& record = directory.tables[table];
    if (!image::RunFits(record.slots, 1, tables.groups.size())) {
      return refuse("a cosmetic key table lies outside the group table");
    }
    const size_t size = record.slots.count;
    // Find() masks with size - 1, which reaches every slot only for a power of two. Size 12 gives
    // 12 & 11 = 8 and is refused; size 0 passes as an empty table.
    if ((size & (size - 1)) != 0) return refuse("a cosmetic key table's size is no power of two");
    loaded->slots_[table] = tables.groups.subspan(record.slots.begin, size);
    loaded->seeds_[table] = record.seed;
  }
  for (size_t id = 0; id < 2; ++id) {
    const image::Range& words = directory.name_presence[id];
    // Zero words must be refused: the name lookup reads a word of the set without testing for an
    // empty one, and its bit mask is built from the word count. The upper limit of 2^26 words
    // makes 2^31 bits.
    if (!image::RunFits(words, 1, tables.indices.size()) || words.count == 0 ||
        (words.count & (words.count - 1)) != 0 || words.count > (uint32_t{1} << 26)) {
      return refuse("a name presence set lies outside the index table or has no power-of-two size");
    }
    loaded->name_presence_[id] = tables.indices.subspan(words.begin, words.count);
  }

  if (!image::RunFits(directory.generic_selectors, 1, tables.indices.size())) {
    return refuse("the generic selectors lie outside the index table");
  }
  // The range check above bounds this reservation by the length of the index table, whatever count
  // the directory gives.
  loaded->generic_selectors_.reserve(directory.generic_selectors.count);
  for (uint32_t index : tables.indices.subspan(directory.generic_selectors.begin,
                                               directory.generic_selectors.count)) {
    // These selectors are judged now, unlike the keyed rules. A text that is not sound refuses the
    // whole image, while one that merely fails the CSS check is dropped and counted.
    const std::optional<std::string_view> selector =
        image::checked_text(tables.strings, tables.texts, index);
    if (!selector) return refuse("a cosmetic rule names no sound text");
    if (!css::selector_text_stays_in_rule(*selector)) {
      ++*dropped;
      continue;
    }
    loaded->generic_selectors_.push_back(*selector);
  }
  return loaded;
}

// Must return true before Text() is called on a value's indices, since Text() itself checks
// nothing. Which checks apply depends on how the table's kind uses each index.
bool CosmeticRuleImage::Kept(size_t table, const uint32_t* value) const {
  // A text is read only once its position passed kSound, or a CSS check
  // (which a text that is not sound never passes).
  if (table < image::kFirstHostRulesTable) {
    // The name alone is written as "." or "#" and the name: no escaping.
    if (value[1] == image::kSimpleNameRule) return Passes(TextCheck::kPlainName, &value[0]);
    return Passes(TextCheck::kSound, &value[0]) && Passes(TextCheck::kSelector, &value[1]);
  }
  const auto kind = static_cast<SpecificFilterType>(table - image::kFirstHostRulesTable);
  // Script texts reach pages as JSON strings, never as CSS; a permission
  // has eight bits.
  if (kind == SpecificFilterType::kScriptInject) {
    return value[1] <= 0xFF && Passes(TextCheck::kSound, &value[0]);
  }
  if (kind == SpecificFilterType::kUnhideScriptInject) return Passes(TextCheck::kSound, &value[0]);
  if (!Passes(TextCheck::kSelector, &value[0])) return false;
  if (cosmetic_table_width(table) == 1) return true;
  if (kind == SpecificFilterType::kStyle || kind == SpecificFilterType::kUnhideStyle) {
    // A style's argument is a list of declarations, not a selector, so it has a check of its own.
    return Passes(TextCheck::kDeclarations, &value[1]);
  }
  return Passes(TextCheck::kSound, &value[1]);
}

bool CosmeticRuleImage::Passes(TextCheck check, const uint32_t* text_index) const {
  // Each check of each position is made once, by the first query that needs
  // it; it is a fact about the text there, whatever table reads it, and
  // racing queries find the same.
  const uint8_t judged = uint8_t{1} << (2 * static_cast<int>(check));
  const uint8_t passed = judged << 1;
  // The verdict belongs to the position, so `text_index` must point into the index table itself,
  // not at a copy of the index.
  std::atomic<uint8_t>& verdict = verdicts_[text_index - tables_.indices.data()];
  // Relaxed order is enough: the byte says all there is to know and publishes no other data.
  uint8_t known = verdict.load(std::memory_order_relaxed);
  if (!(known & judged)) {
    const std::optional<std::string_view> sound =
        image::checked_text(tables_.strings, tables_.texts, *text_index);
    const std::string_view text = sound.value_or(std::string_view());
    bool ok = false;
    switch (check) {
      case TextCheck::kSound:
        ok = sound.has_value();
        break;
      case TextCheck::kPlainName:
        ok = css::is_plain_name(text);
        break;
      case TextCheck::kSelector:
        ok = css::selector_text_stays_in_rule(text);
        break;
      case TextCheck::kDeclarations:
        ok = css::declarations_text_stays_in_rule(text);
        break;
    }
    // A text that is not sound was judged above as an empty string, which may pass a CSS check, so
    // soundness is required again here.
    ok = ok && sound.has_value();
    // fetch_or keeps the bits that other checks set at this position meanwhile. It returns the old
    // byte, so the new bits are added again for the result.
    known = verdict.fetch_or(judged | (ok ? passed : 0), std::memory_order_relaxed) | judged |
            (ok ? passed : 0);
  }
  return known & passed;
}

const image::GroupRecord* CosmeticRuleImage::Find(size_t table, uint64_t key) const {
  const std::span<const image::GroupRecord> slots = slots_[table];
  // With no slots, size - 1 would wrap to a mask of all ones.
  if (slots.empty()) return nullptr;
  const size_t mask = slots.size() - 1;
  const size_t home = image::HomeOf(key, seeds_[table]) & mask;
  // The writer puts every key within kMaxProbeLength of its slot: a lookup
  // never walks further, whatever the image holds.
  const uint32_t width = cosmetic_table_width(table);
  for (size_t step = 0; step <= image::kMaxProbeLength; ++step) {
    const image::GroupRecord& slot = slots[(home + step) & mask];
    // An empty slot ends the search, because the writer puts a key into the first free slot from
    // its home. It is tested before the key, as empty slots hold key 0, which a real key could
    // equal.
    if (slot.values.count == 0) return nullptr;
    if (slot.key != key) continue;
    // The run is checked here so that callers can pass the slot straight to ValuesOf().
    return image::RunFits(slot.values, width, tables_.indices.size()) ? &slot : nullptr;
  }
  return nullptr;
}

void CosmeticRuleImage::ForEachStoredNameRule(
    bool id, const std::function<void(std::string_view, const std::string_view*)>& visit) const {
  // This walk does not go through Find(), so it repeats the run check and skips a slot that fails.
  // Names come in slot order, which depends on the table's seed; rules within a slot keep their
  // stored order.
  for (const image::GroupRecord& slot :
       slots_[id ? image::kIdNamesTable : image::kClassNamesTable]) {
    if (slot.values.count == 0 || !image::RunFits(slot.values, 2, tables_.indices.size())) {
      continue;
    }
    const std::span<const uint32_t> values = ValuesOf(slot, 2);
    for (size_t i = 0; i < values.size(); i += 2) {
      if (!Kept(id ? image::kIdNamesTable : image::kClassNamesTable, &values[i])) continue;
      if (values[i + 1] == image::kSimpleNameRule) {
        visit(Text(values[i]), nullptr);
      } else {
        // The visitor gets a pointer to this local view, valid during the call only; the
        // characters lie in the image's string pool.
        const std::string_view selector = Text(values[i + 1]);
        visit(Text(values[i]), &selector);
      }
    }
  }
}

void CosmeticRuleImage::ForEachStoredHostRule(
    SpecificFilterType kind,
    const std::function<void(uint64_t, std::string_view, std::string_view, PermissionMask)>&
        visit) const {
  const size_t table = image::kFirstHostRulesTable + static_cast<size_t>(kind);
  for (const image::GroupRecord& slot : slots_[table]) {
    if (slot.values.count == 0 ||
        !image::RunFits(slot.values, cosmetic_table_width(table), tables_.indices.size())) {
      continue;
    }
    // VisitValues() leaves out the values that Kept() rejects, so the visitor sees the same rules
    // as a lookup by key. The key is added here, as the values do not carry it.
    VisitValues(table, slot, [&](std::string_view text, std::string_view argument,
                                 PermissionMask permission) {
      visit(slot.key, text, argument, permission);
    });
  }
}

size_t CosmeticRuleImage::EstimateMemoryUsage() const {
  // The index and group tables are this image's own copy; the texts are
  // shared with the network filters, which count them.
  return sizeof(*this) + tables_.indices.size_bytes() +
         tables_.indices.size() * sizeof(std::atomic<uint8_t>) + tables_.groups.size_bytes() +
         generic_selectors_.capacity() * sizeof(std::string_view);
}

}  // namespace adblock
