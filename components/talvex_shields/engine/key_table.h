// A table from non-zero 64-bit keys (token and host hashes) to small values:
// open addressing with linear probing over a power-of-two number of slots,
// kept at most three quarters full, and no key further than kLongestProbe
// slots past the one it hashes to (a table grows rather than place a key
// further), so a lookup never walks far and a reader of a stored table can
// bound its walk. Keys are mixed with a seed drawn per table, so a filter
// list cannot pick keys that pile up in one run of slots. Key 0 marks an
// empty slot and is never stored: callers that need it keep its value
// apart.
//
// Not thread-safe; const lookups may run concurrently. Copyable and movable.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_KEY_TABLE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_KEY_TABLE_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "base/logging.h"

namespace adblock {

// A fresh odd seed for a table (random per process and thread).
uint64_t NewKeyTableSeed();

// The multiply-shift product of a key that is a hash already, under `seed`:
// its top bits are the key's slot in a table and its position in a presence
// set kept in front of one, so positions of several sizes under one seed
// come from one product.
inline uint64_t SeededKeyProduct(uint64_t key, uint64_t seed) {
  return (key ^ seed) * 0x9E3779B97F4A7C15ULL;
}

template <typename Value>
class KeyTable {
 public:
  struct Slot {
    uint64_t key = 0;  // 0: empty
    Value value{};
  };
  // The furthest a key sits past the slot it hashes to.
  static constexpr size_t kLongestProbe = 256;

  // An empty table; it allocates on the first insertion.
  KeyTable() : seed_(NewKeyTableSeed()) {}
  // Room for `expected` keys without growing.
  explicit KeyTable(size_t expected) : seed_(NewKeyTableSeed()) {
    if (expected > 0) {
      slots_.assign(CapacityFor(expected), Slot{});
      shift_ = SlotShift(slots_.size());
    }
  }

  // A key's slot is the top bits of its seeded product (SeededKeyProduct()
  // under the table's seed): keys are hashes already, and a presence set
  // kept in front of the table under the same seed reads its positions off
  // the same product, so a caller multiplies once and probes with
  // FindSlot(key, product).
  uint64_t Product(uint64_t key) const { return SeededKeyProduct(key, seed_); }
  // The slot a key of `product` goes to in a table of `slots` slots (a
  // power of two), as HomeSlot(product, SlotShift(slots)).
  static unsigned SlotShift(size_t slots) {
    return 64 - static_cast<unsigned>(std::countr_zero(slots));
  }
  static size_t HomeSlot(uint64_t product, unsigned shift) {
    return static_cast<size_t>(product >> shift);
  }
  size_t Home(uint64_t key) const { return HomeSlot(Product(key), shift_); }

  // A stronger mix of a key under a seed, for tables of other layouts.
  static uint64_t MixWithSeed(uint64_t key, uint64_t seed) {
    uint64_t x = key ^ seed;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
  }

  // The seed and every slot, empty ones included, as a stored table keeps
  // them.
  uint64_t seed() const { return seed_; }
  std::span<const Slot> slots() const { return slots_; }

  // The value of `key` (non-zero), or null when it is absent.
  const Value* Find(uint64_t key) const {
    const Slot* slot = FindSlot(key, Product(key));
    return slot ? &slot->value : nullptr;
  }
  // The whole slot (key and value) of `key`, or null; `product` ==
  // Product(key).
  const Slot* FindSlot(uint64_t key, uint64_t product) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = (size_t{1} << (64 - shift_)) - 1;
    size_t index = HomeSlot(product, shift_);
    while (true) {
      const Slot& slot = slots_[index];
      if (slot.key == key) return &slot;
      if (slot.key == 0) return nullptr;
      index = (index + 1) & mask;
    }
  }

  // The value of `key` (non-zero) and true when it was inserted just now
  // (with a default value), false when it was there already. The table
  // grows when three quarters full, or when the key would sit further
  // than kLongestProbe past its slot; the pointer is valid until the next
  // insertion. Inlined: builds call it once per token of every filter.
  [[gnu::always_inline]] std::pair<Value*, bool> FindOrInsert(uint64_t key) {
    DCHECK_NE(key, 0u) << "key 0 marks an empty slot";
    if (slots_.empty()) Grow();
    size_t index = Probe(key);
    if (slots_[index].key == key) return {&slots_[index].value, false};
    // A new key: grow first when it would fill more than three quarters.
    if (TooFull(size_ + 1, slots_.size())) {
      Grow();
      index = Probe(key);
    }
    while (((index - Home(key)) & (slots_.size() - 1)) > kLongestProbe) {
      Grow();
      index = Probe(key);
    }
    Slot& slot = slots_[index];
    slot.key = key;
    ++size_;
    return {&slot.value, true};
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Every occupied slot, in table order (which depends on the seed).
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const Slot& slot : slots_) {
      if (slot.key != 0) visit(slot);
    }
  }

  size_t EstimateMemoryUsage() const { return slots_.capacity() * sizeof(Slot); }

 private:
  static bool TooFull(size_t keys, size_t slots) { return keys * 4 > slots * 3; }
  // The smallest power of two (at least 8) that holds `keys` at three
  // quarters' load.
  static size_t CapacityFor(size_t keys) {
    size_t capacity = 8;
    while (TooFull(keys, capacity)) capacity <<= 1;
    return capacity;
  }

  // The slot of `key`, or the empty slot where it would go.
  [[gnu::always_inline]] size_t Probe(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t index = Home(key);
    while (slots_[index].key != 0 && slots_[index].key != key) index = (index + 1) & mask;
    return index;
  }

  // Twice the slots (or the first ones), and twice again while a key
  // would sit too far from its slot.
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    size_t capacity = old.empty() ? CapacityFor(1) : old.size() * 2;
    while (!Place(old, capacity)) capacity *= 2;
  }
  // Every key of `old` into `capacity` fresh slots; false (the slots left
  // empty) when one would sit further than kLongestProbe from its slot.
  bool Place(std::vector<Slot>& old, size_t capacity) {
    slots_.assign(capacity, Slot{});
    shift_ = SlotShift(capacity);
    const size_t mask = capacity - 1;
    for (const Slot& slot : old) {
      if (slot.key == 0) continue;
      const size_t home = Home(slot.key);
      size_t index = home;
      while (slots_[index].key != 0) index = (index + 1) & mask;
      if (((index - home) & mask) > kLongestProbe) return false;
      slots_[index].key = slot.key;
    }
    // Values move only once every key has its place.
    for (Slot& slot : old) {
      if (slot.key == 0) continue;
      size_t index = Home(slot.key);
      while (slots_[index].key != slot.key) index = (index + 1) & mask;
      slots_[index].value = std::move(slot.value);
    }
    return true;
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
  uint64_t seed_;
  // SlotShift() of the slot count (64: no slots).
  unsigned shift_ = 64;
};

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_KEY_TABLE_H_
