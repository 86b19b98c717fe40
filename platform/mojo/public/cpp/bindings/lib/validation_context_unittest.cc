/*
 * Exercises the claiming rules, the first-error rule, the depth limit and the failure text on
 * contexts without a message, so no bad-message report is raised. Most failing calls get a context
 * of their own, because the first error sticks and would hide a later one.
 */
#include "mojo/public/cpp/bindings/lib/validation_context.h"

#include <vector>

#include "gtest/gtest.h"

namespace mojo::internal {
namespace {

TEST(ValidationContextTest, MemoryIsClaimedForwardOnlyAndInsideTheData) {
  std::vector<uint8_t> data(64);
  ValidationContext context(data.data(), data.size(), 8, 0, 0, nullptr, "");
  EXPECT_FALSE(context.ClaimMemory(0, 8));  // before the start
  EXPECT_EQ(context.error(), VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);

  ValidationContext fresh(data.data(), data.size(), 0, 0, 0, nullptr, "");
  EXPECT_TRUE(fresh.ClaimMemory(0, 16));
  // The first claim moved the cursor to 16, and 8 lies before it.
  EXPECT_FALSE(fresh.ClaimMemory(8, 8));  // overlaps the first claim
  ValidationContext bounds(data.data(), data.size(), 0, 0, 0, nullptr, "");
  // 56 + 8 is exactly 64, so a claim may end where the data ends.
  EXPECT_TRUE(bounds.ClaimMemory(56, 8));
  ValidationContext past(data.data(), data.size(), 0, 0, 0, nullptr, "");
  // Only 8 bytes remain from offset 56.
  EXPECT_FALSE(past.ClaimMemory(56, 16));
  ValidationContext huge(data.data(), data.size(), 0, 0, 0, nullptr, "");
  // 8 + SIZE_MAX would wrap to 7 if added; the bounds check compares the size with 64 - 8 = 56
  // instead.
  EXPECT_FALSE(huge.ClaimMemory(8, SIZE_MAX));  // no overflow
  ValidationContext odd(data.data(), data.size(), 0, 0, 0, nullptr, "");
  EXPECT_FALSE(odd.ClaimMemory(4, 8));
  EXPECT_EQ(odd.error(), VALIDATION_ERROR_MISALIGNED_OBJECT);
}

TEST(ValidationContextTest, HandlesAreClaimedInIncreasingOrder) {
  // Null data with size 0 is enough here, as claiming a handle reads no bytes.
  ValidationContext context(nullptr, 0, 0, 3, 1, nullptr, "");
  EXPECT_TRUE(context.ClaimHandle(0));
  EXPECT_TRUE(context.ClaimHandle(2));
  // Index 1 was not claimed before, but claiming 2 moved the cursor to 3.
  EXPECT_FALSE(context.ClaimHandle(1));
  EXPECT_EQ(context.error(), VALIDATION_ERROR_ILLEGAL_HANDLE);
  ValidationContext range(nullptr, 0, 0, 3, 1, nullptr, "");
  EXPECT_FALSE(range.ClaimHandle(3));
  EXPECT_TRUE(range.ok() == false);
  ValidationContext associated(nullptr, 0, 0, 0, 1, nullptr, "");
  EXPECT_TRUE(associated.ClaimAssociatedEndpoint(0));
  EXPECT_FALSE(associated.ClaimAssociatedEndpoint(0));
  EXPECT_EQ(associated.error(), VALIDATION_ERROR_ILLEGAL_INTERFACE_ID);
}

TEST(ValidationContextTest, FirstErrorWins) {
  ValidationContext context(nullptr, 0, 0, 0, 0, nullptr, "");
  EXPECT_FALSE(context.FailNull(NullContext::Field(2)));
  EXPECT_FALSE(context.Fail(VALIDATION_ERROR_UNKNOWN_ENUM_VALUE));
  EXPECT_EQ(context.error(), VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  // Ordinal 2 appears as field 3, since the text counts from 1.
  EXPECT_EQ(context.detail(), "null field 3");
}

TEST(ValidationContextTest, DepthStopsAt200) {
  ValidationContext context(nullptr, 0, 0, 0, 0, nullptr, "");
  for (int i = 0; i < kMaxRecursionDepth; ++i)
    ASSERT_TRUE(context.EnterObject());
  // The loop reached depth 200, so this would be level 201.
  EXPECT_FALSE(context.EnterObject());
  EXPECT_EQ(context.error(), VALIDATION_ERROR_MAX_RECURSION_DEPTH);
}

TEST(ValidationContextTest, FailureTextHasTheDocumentedShape) {
  EXPECT_EQ(FormatValidationFailure("a.mojom.I", VALIDATION_ERROR_UNKNOWN_UNION_TAG,
                                    "unknown tag in U"),
            "Validation failed for a.mojom.I [VALIDATION_ERROR_UNKNOWN_UNION_TAG (unknown tag in U)]");
  EXPECT_EQ(FormatValidationFailure("a.mojom.I", VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""),
            "Validation failed for a.mojom.I [VALIDATION_ERROR_UNKNOWN_ENUM_VALUE]");
}

}  // namespace
}  // namespace mojo::internal
