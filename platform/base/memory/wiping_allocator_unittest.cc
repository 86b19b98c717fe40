/*
 * Tests the byte comparison over equal, differing and unequal-length inputs, and the wiping of a
 * filled buffer.
 */
#include "base/memory/wiping_allocator.h"

#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(WipingAllocatorTest, EqualityNeedsSameLengthAndBytes) {
  const std::vector<uint8_t> a = {1, 2, 3};
  // Differences sit in the last byte, the first byte and the length both ways, so stopping at the
  // shorter span would fail.
  const struct {
    std::vector<uint8_t> other;
    bool equal;
  } kCases[] = {
      {{1, 2, 3}, true}, {{1, 2, 4}, false}, {{0, 2, 3}, false},
      {{1, 2}, false},   {{1, 2, 3, 0}, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ConstantTimeEquals(a, c.other), c.equal);
  }
  EXPECT_TRUE(ConstantTimeEquals({}, {}));
}

TEST(WipingAllocatorTest, WipeMemoryClearsEveryByte) {
  std::vector<uint8_t> secret(64, 0xa5);
  WipeMemory(secret.data(), secret.size());
  EXPECT_EQ(secret, std::vector<uint8_t>(64, 0));
  WipeMemory(nullptr, 0);
}

}  // namespace
}  // namespace base
