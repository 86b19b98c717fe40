// Round trips and wire layouts of generated records, unions and enums.
#include <cstring>
#include <string>
#include <vector>

#include "base/test/metrics/histogram_tester.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/lib/utf8.h"
#include "mojo/public/interfaces/bindings/tests/test_records.mojom.h"

namespace mojo::test {
namespace {

// Copies the bytes out instead of casting the pointer, so the offset needs no alignment. The value
// is read in host byte order, and the caller must keep offset + 4 within the buffer.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

uint64_t U64At(const std::vector<uint8_t>& bytes, size_t offset) {
  uint64_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 8);
  return value;
}

void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

// Fills the record with edge cases: an empty string, a null element, an empty inner row, and nine
// bools, one more than fits in a byte at eight to the byte. The shape differs from its default,
// kSquare, so a field lost on the way would show.
TextsPtr MakeTexts() {
  TextsPtr texts = Texts::New();
  texts->name = "name";
  texts->nickname = "nick";
  texts->tags = {"a", "bb", ""};
  texts->sparse = {std::nullopt, "x"};
  texts->bits = {true, false, true, true, false, false, false, false, true};
  texts->fixed = {1, 2, 3, 4};
  texts->grid = {{1, 2}, {}, {3}};
  texts->counts = {{"one", 1}, {"two", 2}};
  texts->groups = std::map<std::string, std::vector<std::string>>{{"g", {"m1", "m2"}}};
  texts->origin = imported::Point::New(3, -4);
  texts->shape = imported::Shape::kTriangle;
  return texts;
}

TEST(StructSerializationTest, ScalarsPackIntoTheStatedBody) {
  ScalarsPtr scalars = Scalars::New(true, -3, 200, false, -7, 65000, -100000, 4000000000u,
                                    -(int64_t{1} << 40));
  std::vector<uint8_t> bytes = Scalars::Serialize(&scalars);
  // 8 bytes of header and 24 of body: the bools, i8 and u8 at 8 to 10, one byte of padding, the
  // 16-bit pair at 12 and 14, the 32-bit pair at 16 and 20, and the 64-bit value at 24, ending at
  // 32.
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(U32At(bytes, 0), 32u);  // byte size
  EXPECT_EQ(U32At(bytes, 4), 0u);   // version
  // b0 and b1 share byte 8 (bits 0 and 1), then i8, u8, i16 at 12, u16 at 14.
  EXPECT_EQ(bytes[8], 0x01);
  EXPECT_EQ(static_cast<int8_t>(bytes[9]), -3);
  EXPECT_EQ(bytes[10], 200);
  // Signed fields are compared by bit pattern: -100000 reads back unsigned as 4294967296 - 100000
  // = 4294867296.
  EXPECT_EQ(U32At(bytes, 16), static_cast<uint32_t>(-100000));
  EXPECT_EQ(U32At(bytes, 20), 4000000000u);
  EXPECT_EQ(U64At(bytes, 24), static_cast<uint64_t>(-(int64_t{1} << 40)));

  ScalarsPtr back;
  ASSERT_TRUE(Scalars::Deserialize(bytes.data(), bytes.size(), &back));
  EXPECT_TRUE(back.Equals(scalars));
}

TEST(StructSerializationTest, DefaultsComeFromTheDefinition) {
  ScalarsPtr scalars = Scalars::New();
  EXPECT_EQ(scalars->i8, -3);
  EXPECT_TRUE(scalars->b1);
  FloatsPtr floats = Floats::New();
  EXPECT_EQ(floats->f, 1.5f);
  EXPECT_EQ(floats->u64, UINT64_MAX);
  DefaultsPtr defaults = Defaults::New();
  ASSERT_TRUE(defaults->scalars);
  EXPECT_EQ(defaults->color, Color::kBlue);
  EXPECT_EQ(defaults->label, "none");
  EXPECT_EQ(defaults->limit, imported::kImportedLimit);
  EXPECT_EQ(Texts::New()->shape, imported::Shape::kSquare);
}

// The second record holds a present false, which must not come back as absent.
TEST(StructSerializationTest, NullableScalarsKeepPresence) {
  OptionalsPtr none = Optionals::New();
  OptionalsPtr some = Optionals::New(7, false, Color::kGreen, 2.5);
  for (OptionalsPtr* value : {&none, &some}) {
    std::vector<uint8_t> bytes = Optionals::Serialize(value);
    OptionalsPtr back;
    ASSERT_TRUE(Optionals::Deserialize(bytes.data(), bytes.size(), &back));
    EXPECT_TRUE(back.Equals(*value));
  }
  // Shows that Equals tells the two records apart; the comparisons in the loop would also pass if
  // it returned true for everything.
  EXPECT_FALSE(none.Equals(some));
}

TEST(StructSerializationTest, ContainersRoundTrip) {
  TextsPtr texts = MakeTexts();
  // Cloned before serializing, so the comparison does not depend on the state in which Serialize
  // leaves texts.
  TextsPtr copy = texts.Clone();
  std::vector<uint8_t> bytes = Texts::Serialize(&texts);
  TextsPtr back;
  ASSERT_TRUE(Texts::Deserialize(bytes.data(), bytes.size(), &back));
  EXPECT_TRUE(back.Equals(copy));
  EXPECT_EQ(back->bits, copy->bits);
  EXPECT_EQ(back->groups->at("g")[1], "m2");
  EXPECT_EQ(back->origin->y, -4);

  // This element was null. Changing it in back alone must break equality, which shows that Equals
  // looks inside containers and that the two records share no storage.
  back->sparse[0] = "changed";
  EXPECT_FALSE(back.Equals(copy));
}

TEST(StructSerializationTest, UnionsRoundTripEveryVariant) {
  std::vector<PayloadPtr> payloads;
  payloads.push_back(Payload::NewNumber(-9));
  payloads.push_back(Payload::NewText("t"));
  payloads.push_back(Payload::NewTexts(MakeTexts()));
  // Two levels of nesting, so that a union inside a union inside a union is followed to its end.
  payloads.push_back(Payload::NewNested(Payload::NewNested(Payload::NewFlag(true))));
  std::vector<PayloadPtr> many;
  many.push_back(Payload::NewColor(Color::kBlue));
  many.push_back(Payload::NewText("inner"));
  payloads.push_back(Payload::NewMany(std::move(many)));
  for (PayloadPtr& payload : payloads) {
    EnvelopePtr envelope = Envelope::New();
    // Cloned for each place it is stored, since the pointers are move-only and payload itself is
    // still needed for the check of which() below.
    envelope->payload = payload.Clone();
    envelope->payloads.push_back(payload.Clone());
    envelope->future = Future::NewKnown("k");
    envelope->fruit = Fruit::kPear;
    envelope->by_color[Color::kRed] = payload.Clone();
    // A null map value must survive as an entry of its own, distinct from a missing key.
    envelope->by_color[Color::kGreen] = nullptr;
    EnvelopePtr copy = envelope.Clone();
    std::vector<uint8_t> bytes = Envelope::Serialize(&envelope);
    EnvelopePtr back;
    ASSERT_TRUE(Envelope::Deserialize(bytes.data(), bytes.size(), &back)) << static_cast<int>(payload->which());
    EXPECT_TRUE(back.Equals(copy));
    EXPECT_EQ(back->payload->which(), payload->which());
  }
}

TEST(StructSerializationTest, UnionIsSixteenBytesInline) {
  EnvelopePtr envelope = Envelope::New();
  envelope->payload = Payload::NewNumber(0x1234);
  envelope->future = Future::NewUnknown(false);
  std::vector<uint8_t> bytes = Envelope::Serialize(&envelope);
  // The first field sits right after the struct header: size, tag, value.
  EXPECT_EQ(U32At(bytes, 8), 16u);
  // Tag 0 is the number variant. With 4 bytes of size and 4 of tag, the value starts at 8 + 8 =
  // 16, and the next field at 8 + 16 = 24.
  EXPECT_EQ(U32At(bytes, 12), 0u);
  EXPECT_EQ(U32At(bytes, 16), 0x1234u);
  // The nullable union that follows is null: all zero.
  EXPECT_EQ(U64At(bytes, 24), 0u);
  EXPECT_EQ(U64At(bytes, 32), 0u);
}

TEST(StructSerializationTest, ExtensibleValuesFallBackToTheirDefaults) {
  EnvelopePtr envelope = Envelope::New();
  envelope->payload = Payload::NewNumber(1);
  envelope->future = Future::NewKnown("k");
  envelope->fruit = Fruit::kApple;
  std::vector<uint8_t> bytes = Envelope::Serialize(&envelope);
  // Find the future union (tag 1 = known) and the fruit value and make them
  // values this side does not know.
  EnvelopePtr probe;
  // Shows that the bytes are accepted before they are altered, so a later failure can only come
  // from the two patched values.
  ASSERT_TRUE(Envelope::Deserialize(bytes.data(), bytes.size(), &probe));
  // 0 can stand for "not found" because both searches start at 8, past the struct header.
  size_t future_slot = 0, fruit_slot = 0;
  for (size_t offset = 8; offset + 16 <= bytes.size(); offset += 4) {
    // Size 16 followed by tag 1 picks out the future union: payload also has size 16, but its tag
    // is 0. The first match is kept.
    if (!future_slot && U32At(bytes, offset) == 16 && U32At(bytes, offset + 4) == 1)
      future_slot = offset;
  }
  // Looks only at the first 64 bytes after the header, offsets 8 to 68, and keeps the last match,
  // unlike the loop above.
  for (size_t offset = 8; offset + 4 <= 8 + 64; offset += 4) {
    if (U32At(bytes, offset) == static_cast<uint32_t>(Fruit::kApple))
      fruit_slot = offset;
  }
  ASSERT_NE(future_slot, 0u);
  ASSERT_NE(fruit_slot, 0u);
  // The tag follows the 4-byte size, hence the + 4; the size stays 16, so the union keeps its
  // extent and only its variant is unfamiliar.
  PutU32(bytes, future_slot + 4, 77);
  PutU32(bytes, fruit_slot, 1234);
  EnvelopePtr back;
  // Unfamiliar values in extensible types must not fail the whole message; each is replaced by its
  // type's fallback.
  ASSERT_TRUE(Envelope::Deserialize(bytes.data(), bytes.size(), &back));
  EXPECT_TRUE(back->future->is_unknown());
  EXPECT_EQ(back->fruit, Fruit::kUnknown);
}

TEST(StructSerializationTest, InvalidUtf8IsDeliveredAndCounted) {
  TextsPtr texts = MakeTexts();
  // The literal is split because "\xffb" would be read as one longer hex escape. The byte 0xff
  // occurs nowhere in valid UTF-8.
  texts->name = std::string("a\xff" "b", 3);
  texts->counts[std::string("\xc0\x80", 2)] = 5;  // overlong form in a map key
  std::vector<uint8_t> bytes = Texts::Serialize(&texts);
  // Created after Serialize, since the tester sees only samples recorded from its construction on;
  // the count below is thus that of Deserialize alone.
  base::HistogramTester histograms;
  TextsPtr back;
  ASSERT_TRUE(Texts::Deserialize(bytes.data(), bytes.size(), &back));
  EXPECT_EQ(back->name, std::string("a\xff" "b", 3));
  EXPECT_EQ(back->counts.at(std::string("\xc0\x80", 2)), 5);
  // Two samples, one for name and one for the map key. The check allows no other bucket, so the
  // valid strings in the record must add no sample.
  histograms.ExpectUniqueSample("Mojo.InvalidUTF8String", false, 2);
}

TEST(StructSerializationTest, EnumNamesAndKnownValues) {
  EXPECT_TRUE(IsKnownEnumValue(Fruit::kUnknown));
  // The casts build values that no enumerator has, as could arrive from the wire; kUnknown above
  // is a declared enumerator and so counts as known.
  EXPECT_FALSE(IsKnownEnumValue(static_cast<Fruit>(0)));
  EXPECT_FALSE(IsKnownEnumValue(static_cast<Color>(3)));
  EXPECT_EQ(Color::kMaxValue, Color::kBlue);
  std::ostringstream out;
  // A value without a name must still print, with its number, rather than come out blank.
  out << Color::kGreen << " " << static_cast<Color>(9);
  EXPECT_EQ(out.str(), "Color::kGreen Unknown Color value 9");
}

}  // namespace
}  // namespace mojo::test
