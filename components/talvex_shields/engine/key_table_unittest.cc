#include "components/talvex_shields/engine/key_table.h"

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "gtest/gtest.h"

namespace adblock {
namespace {

TEST(KeyTableTest, FindsWhatWasInsertedAndNothingElse) {
  KeyTable<uint32_t> table;
  EXPECT_EQ(table.Find(7), nullptr);  // empty, nothing allocated
  auto [value, inserted] = table.FindOrInsert(7);
  ASSERT_TRUE(inserted);
  EXPECT_EQ(*value, 0u);  // a new value starts default
  *value = 70;
  auto [again, inserted_again] = table.FindOrInsert(7);
  EXPECT_FALSE(inserted_again);
  EXPECT_EQ(*again, 70u);
  ASSERT_NE(table.Find(7), nullptr);
  EXPECT_EQ(*table.Find(7), 70u);
  EXPECT_EQ(table.Find(8), nullptr);
  EXPECT_EQ(table.size(), 1u);
}

// Dense, sparse and colliding-looking key sets, far past the first
// capacity: growing keeps every key and its value, and a probe from the key's
// product finds the same slots as the plain one.
TEST(KeyTableTest, GrowingKeepsEveryKey) {
  std::mt19937_64 random(5);
  const struct {
    const char* name;
    std::vector<uint64_t> keys;
  } cases[] = {
      {"consecutive", [] {
         std::vector<uint64_t> keys;
         for (uint64_t k = 1; k <= 5000; ++k) keys.push_back(k);
         return keys;
       }()},
      {"multiples of 2^32", [] {
         std::vector<uint64_t> keys;
         for (uint64_t k = 1; k <= 3000; ++k) keys.push_back(k << 32);
         return keys;
       }()},
      {"random", [&] {
         std::vector<uint64_t> keys;
         for (int i = 0; i < 4000; ++i) keys.push_back(random() | 1);
         return keys;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyTable<uint64_t> table;
    std::map<uint64_t, uint64_t> expected;
    for (uint64_t key : c.keys) {
      *table.FindOrInsert(key).first = key * 3;
      expected[key] = key * 3;
    }
    EXPECT_EQ(table.size(), expected.size());
    for (const auto& [key, value] : expected) {
      const uint64_t* found = table.Find(key);
      ASSERT_NE(found, nullptr) << key;
      EXPECT_EQ(*found, value);
      const auto* slot = table.FindSlot(key, table.Product(key));
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->key, key);
    }
    EXPECT_EQ(table.Find(~uint64_t{0} - 2), nullptr);
    size_t visited = 0;
    table.ForEach([&](const KeyTable<uint64_t>::Slot& slot) {
      ++visited;
      EXPECT_EQ(expected.at(slot.key), slot.value);
    });
    EXPECT_EQ(visited, expected.size());
  }
}

TEST(KeyTableTest, SizedTableDoesNotGrowForItsKeys) {
  KeyTable<uint32_t> table(100);
  const size_t memory = table.EstimateMemoryUsage();
  EXPECT_GT(memory, 0u);
  for (uint64_t key = 1; key <= 100; ++key) *table.FindOrInsert(key).first = 1;
  EXPECT_EQ(table.EstimateMemoryUsage(), memory);
  // Past three quarters of its (rounded-up) capacity it grows.
  for (uint64_t key = 101; key <= 200; ++key) *table.FindOrInsert(key).first = 1;
  EXPECT_GT(table.EstimateMemoryUsage(), memory);
  EXPECT_EQ(table.size(), 200u);
}

// Keys that all hash to the same few slots of a sized table: rather than
// place one further than kLongestProbe from its slot (where a reader of a
// stored table stops looking), the table grows; and it never holds more
// than three quarters of its slots.
TEST(KeyTableTest, KeysStayWithinTheLongestProbeOfTheirSlots) {
  using Table = KeyTable<uint32_t>;
  Table table(3000);
  const size_t slots = table.slots().size();
  ASSERT_EQ(slots, 4096u);
  std::vector<uint64_t> crowded;
  for (uint64_t key = 1; crowded.size() < Table::kLongestProbe + 60; ++key) {
    if (table.Home(key) < 4) crowded.push_back(key);
  }
  std::mt19937_64 random(11);
  std::vector<uint64_t> keys = crowded;
  // Too few keys to grow the table by its load alone.
  for (int i = 0; i < 2700; ++i) keys.push_back(random() | 1);
  ASSERT_LE(keys.size() * 4, slots * 3);
  uint32_t value = 0;
  for (uint64_t key : keys) {
    *table.FindOrInsert(key).first = ++value;
    ASSERT_LE(table.size() * 4, table.slots().size() * 3);
  }
  EXPECT_GT(table.slots().size(), slots);
  const size_t mask = table.slots().size() - 1;
  size_t index = 0;
  for (const Table::Slot& slot : table.slots()) {
    if (slot.key != 0) {
      EXPECT_LE((index - table.Home(slot.key)) & mask, Table::kLongestProbe) << slot.key;
    }
    ++index;
  }
  value = 0;
  for (uint64_t key : keys) {
    const uint32_t* found = table.Find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(*found, ++value);
  }
}

TEST(KeyTableTest, TwoTablesMixKeysApart) {
  // Seeds are drawn per table: the same key lands in unrelated positions.
  KeyTable<int> a;
  KeyTable<int> b;
  int same = 0;
  for (uint64_t key = 1; key <= 64; ++key) same += a.Product(key) == b.Product(key);
  EXPECT_LT(same, 2);
}

}  // namespace
}  // namespace adblock
