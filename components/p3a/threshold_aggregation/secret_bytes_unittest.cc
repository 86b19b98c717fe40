#include "components/p3a/threshold_aggregation/secret_bytes.h"

#include <algorithm>
#include <new>

#include "components/p3a/threshold_aggregation/field_element.h"
#include "components/p3a/threshold_aggregation/strobe128.h"
#include "gtest/gtest.h"

namespace threshold_aggregation {
namespace {

// Builds a T holding secret material in a buffer of our own, releases it,
// and tells whether the object's bytes were left as zeros.
template <typename T, typename Fill>
bool ObjectBytesAreZeroAfterRelease(Fill fill) {
  // Zero first, so that padding cannot be mistaken for a leftover.
  alignas(T) unsigned char storage[sizeof(T)] = {};
  T* object = new (storage) T();
  fill(*object);
  EXPECT_FALSE(std::all_of(storage, storage + sizeof(T),
                           [](unsigned char byte) { return byte == 0; }));
  object->~T();
  return std::all_of(storage, storage + sizeof(T),
                     [](unsigned char byte) { return byte == 0; });
}

struct TranscriptHolder {
  Strobe128 strobe{"label"};
};

TEST(SecretMaterialTest, ReleasedSecretsLeaveOnlyZeros) {
  EXPECT_TRUE(ObjectBytesAreZeroAfterRelease<SecretArray<32>>(
      [](SecretArray<32>& secret) { std::fill_n(secret.data(), 32, 0xa5); }));
  EXPECT_TRUE(ObjectBytesAreZeroAfterRelease<FieldElement>(
      [](FieldElement& element) { element = FieldElement::One(); }));
  EXPECT_TRUE(ObjectBytesAreZeroAfterRelease<TranscriptHolder>(
      [](TranscriptHolder& holder) {
        const uint8_t key[16] = {1, 2, 3};
        holder.strobe.Key(key);
      }));
}

}  // namespace
}  // namespace threshold_aggregation
