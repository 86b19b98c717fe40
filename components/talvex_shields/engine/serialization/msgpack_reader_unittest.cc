/*
 * Runs MsgpackReader over small handwritten byte sequences and checks the values, error kinds and
 * exact error texts it produces. Several tests read more than one value from the same reader, so a
 * later read also shows that the earlier ones consumed the right number of bytes. The nesting and
 * reservation limits are tested at their boundaries, and the error helpers for variants, fields
 * and lengths are checked directly.
 */
#include "components/talvex_shields/engine/serialization/msgpack_reader.h"

#include <vector>

#include "gtest/gtest.h"

namespace adblock {
namespace {

using Bytes = std::vector<uint8_t>;

// The last three cases use signed encodings (0xd0, 0xd1, 0xd3), which must be accepted because
// their values are not negative.
TEST(MsgpackReaderTest, ReadsUnsignedIntegersInEveryEncoding) {
  const struct {
    Bytes bytes;
    uint64_t value;
  } kCases[] = {
      {{0x05}, 5},
      {{0xcc, 0xff}, 255},
      {{0xcd, 0x01, 0x00}, 256},
      {{0xce, 0xff, 0xff, 0xff, 0xff}, 4294967295u},
      {{0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, ~uint64_t{0}},
      {{0xd0, 0x7f}, 127},
      {{0xd1, 0x00, 0x10}, 16},
      {{0xd3, 0, 0, 0, 0, 0, 0, 0, 9}, 9},
  };
  for (const auto& c : kCases) {
    MsgpackReader r(c.bytes, 8);
    EXPECT_EQ(r.ReadUnsigned(~uint64_t{0}, "u64"), c.value);
  }
}

// A number that does not fit is an "invalid value", while another kind of value is an "invalid
// type". In the third case the 1 is the fourth of eight payload bytes, which makes 2^32, one more
// than the u32 maximum.
TEST(MsgpackReaderTest, RefusesNegativeAndOutOfRangeIntegers) {
  const struct {
    Bytes bytes;
    uint64_t max;
    const char* message;
  } kCases[] = {
      {{0xff}, ~uint64_t{0}, "invalid value: integer `-1`, expected u64"},
      {{0xd0, 0x80}, ~uint64_t{0}, "invalid value: integer `-128`, expected u64"},
      {{0xcf, 0, 0, 0, 1, 0, 0, 0, 0}, 0xFFFFFFFF,
       "invalid value: integer `4294967296`, expected u32"},
      {{0xca, 0, 0, 0, 0}, ~uint64_t{0}, "invalid type: floating point, expected u64"},
      {{0xc0}, ~uint64_t{0}, "invalid type: unit value, expected u64"},
      {{0xc3}, ~uint64_t{0}, "invalid type: boolean `true`, expected u64"},
  };
  for (const auto& c : kCases) {
    MsgpackReader r(c.bytes, 8);
    // The reader does not derive the type name from the limit, so the test passes the name that
    // matches it.
    EXPECT_FALSE(r.ReadUnsigned(c.max, c.max == 0xFFFFFFFF ? "u32" : "u64"));
    EXPECT_EQ(r.error().ToString(), c.message);
  }
}

TEST(MsgpackReaderTest, ReadsStringsAsStrOrBinHoldingUtf8) {
  for (const Bytes& bytes : {Bytes{0xa2, 'a', 'b'}, Bytes{0xd9, 2, 'a', 'b'},
                             Bytes{0xda, 0, 2, 'a', 'b'},
                             Bytes{0xdb, 0, 0, 0, 2, 'a', 'b'},
                             Bytes{0xc4, 2, 'a', 'b'},
                             Bytes{0xc5, 0, 2, 'a', 'b'}}) {
    MsgpackReader r(bytes, 8);
    EXPECT_EQ(r.ReadString(), "ab");
  }
  // 0xc3 starts a two-byte UTF-8 sequence, but 0x28 is no continuation byte. The bin marker does
  // not exempt the bytes from the check.
  Bytes invalid = {0xc4, 2, 0xc3, 0x28};
  MsgpackReader r(invalid, 8);
  EXPECT_FALSE(r.ReadString());
  EXPECT_EQ(r.error().kind, BufferReadError::Kind::kTextMessage);
  EXPECT_TRUE(r.error().ToString().starts_with("invalid utf-8"));
}

// The two kinds tell an absent value from a truncated one, although their texts are the same.
TEST(MsgpackReaderTest, EndOfInputIsReportedAsSuch) {
  MsgpackReader empty(Bytes{}, 8);
  EXPECT_FALSE(empty.ReadString());
  EXPECT_EQ(empty.error().kind, BufferReadError::Kind::kMarkerUnreadable);
  EXPECT_EQ(empty.error().ToString(), "failed to fill whole buffer");

  // 0xa5 announces five bytes and one follows.
  Bytes short_string = {0xa5, 'a'};
  MsgpackReader truncated(short_string, 8);
  EXPECT_FALSE(truncated.ReadString());
  EXPECT_EQ(truncated.error().kind, BufferReadError::Kind::kDataUnreadable);
  EXPECT_EQ(truncated.error().ToString(), "failed to fill whole buffer");

  // Errors are sticky.
  EXPECT_FALSE(truncated.TakeMarker());
  // The failed TakeMarker would have been a kMarkerUnreadable error; the earlier one must still
  // stand.
  EXPECT_EQ(truncated.error().kind, BufferReadError::Kind::kDataUnreadable);
}

TEST(MsgpackReaderTest, BooleansOnly) {
  Bytes bytes = {0xc3, 0xc2, 0x01};
  MsgpackReader r(bytes, 8);
  EXPECT_EQ(r.ReadBool("a boolean"), true);
  EXPECT_EQ(r.ReadBool("a boolean"), false);
  // The integer 1 is not taken for true.
  EXPECT_FALSE(r.ReadBool("a boolean"));
  EXPECT_EQ(r.error().ToString(),
            "invalid type: integer `1`, expected a boolean");
}

TEST(MsgpackReaderTest, FieldAndVariantIdentifiers) {
  constexpr std::string_view kNames[] = {"Empty", "Simple", "AnyOf"};
  {
    // The four keys are index 1, the name "AnyOf", index 7, which is out of range, and the unknown
    // name "x". The last two both give 3, the number of names.
    Bytes bytes = {0x01, 0xa5, 'A', 'n', 'y', 'O', 'f', 0x07, 0xa1, 'x'};
    MsgpackReader r(bytes, 8);
    EXPECT_EQ(r.ReadFieldIdentifier(kNames), 1u);
    EXPECT_EQ(r.ReadFieldIdentifier(kNames), 2u);
    EXPECT_EQ(r.ReadFieldIdentifier(kNames), 3u);  // to skip
    EXPECT_EQ(r.ReadFieldIdentifier(kNames), 3u);
  }
  // A negative fixint, an int8 holding 1, nil, an empty array and false: none of them can be a
  // key, the int8 included, because only unsigned encodings count as an index.
  for (const Bytes& bytes : {Bytes{0xff}, Bytes{0xd0, 0x01}, Bytes{0xc0},
                             Bytes{0x90}, Bytes{0xc2}}) {
    MsgpackReader r(bytes, 8);
    EXPECT_FALSE(r.ReadFieldIdentifier(kNames));
    EXPECT_TRUE(r.error().ToString().ends_with("expected field identifier"))
        << r.error().ToString();
  }
  {
    Bytes bytes = {0x03};
    MsgpackReader r(bytes, 8);
    EXPECT_FALSE(r.ReadVariantIdentifier(kNames));
    EXPECT_EQ(r.error().ToString(),
              "invalid value: integer `3`, expected variant index 0 <= i < 3");
  }
  {
    // Names are compared with case, so "empty" does not match "Empty".
    Bytes bytes = {0xa5, 'e', 'm', 'p', 't', 'y'};
    MsgpackReader r(bytes, 8);
    EXPECT_FALSE(r.ReadVariantIdentifier(kNames));
    EXPECT_EQ(r.error().ToString(),
              "unknown variant `empty`, expected one of `Empty`, `Simple`, "
              "`AnyOf`");
  }
}

// The wording changes with the number of names: one stands alone, two are joined by "or", and the
// three in the test above follow "one of".
TEST(MsgpackReaderTest, VariantErrorListsNames) {
  constexpr std::string_view kOne[] = {"A"};
  constexpr std::string_view kTwo[] = {"A", "B"};
  EXPECT_EQ(error_variant_unrecognised("x", kOne).ToString(),
            "unknown variant `x`, expected `A`");
  EXPECT_EQ(error_variant_unrecognised("x", kTwo).ToString(),
            "unknown variant `x`, expected `A` or `B`");
  EXPECT_EQ(error_field_missing("id").ToString(), "missing field `id`");
  EXPECT_EQ(error_field_repeated("tag").ToString(), "duplicate field `tag`");
  EXPECT_EQ(error_wrong_length(2, "x").ToString(), "invalid length 2, expected x");
}

TEST(MsgpackReaderTest, SkipsEveryKindOfValue) {
  Bytes bytes = {
      0x93, 0xc0, 0xca, 0, 0, 0, 0,              // array: nil, float 32
      0x81, 0xd4, 0x01, 0x02, 0xc7, 0x01, 0x05, 0x09,  // {fixext1: ext8}
      0xc1,                                      // reserved marker
      0xcb, 0, 0, 0, 0, 0, 0, 0, 0,              // float 64
      0xc6, 0, 0, 0, 1, 0xff,                    // bin 32 (not UTF-8)
      0x2a};
  MsgpackReader r(bytes, 8);
  EXPECT_TRUE(r.SkipValue());  // the array
  EXPECT_TRUE(r.SkipValue());  // the reserved marker
  // These two calls skip the float 64 and the bin 32, whose byte 0xff is not UTF-8; skipping does
  // not check text.
  EXPECT_TRUE(r.SkipValue());
  EXPECT_TRUE(r.SkipValue());
  // Reading 42 from the final 0x2a shows that the four skips consumed exactly their own bytes.
  EXPECT_EQ(r.ReadUnsigned(~uint64_t{0}, "u64"), 42u);
}

TEST(MsgpackReaderTest, NestingBudgetLimitsDepth) {
  // 1023 containers fit a budget of 1024; 1024 do not.
  for (int depth : {1023, 1024}) {
    // Each 0x91 is an array holding the next one, and the empty array 0x90 closes the chain, which
    // makes `depth` containers in all.
    Bytes bytes(static_cast<size_t>(depth - 1), 0x91);
    bytes.push_back(0x90);
    MsgpackReader r(bytes, 1024);
    bool ok = r.SkipValue();
    EXPECT_EQ(ok, depth == 1023) << depth;
    if (!ok) {
      EXPECT_EQ(r.error().kind, BufferReadError::Kind::kDepthLimitExceeded);
    }
  }
}

TEST(MsgpackReaderTest, ReservationIsCapped) {
  Bytes bytes(100, 0xc0);
  MsgpackReader r(bytes, 8);
  EXPECT_EQ(r.ReservationFor(10, 8), 10u);
  // Never more elements than bytes left to hold them.
  EXPECT_EQ(r.ReservationFor(0xFFFFFFFF, 1), 100u);
  Bytes big(4 << 20, 0xc0);
  MsgpackReader large(big, 8);
  // With 4 MiB left and a huge count, the byte cap decides: 1048576 / 64 = 16384 elements.
  EXPECT_EQ(large.ReservationFor(0xFFFFFFFF, 64), kMaxReservationBytes / 64);
}

TEST(MsgpackReaderTest, PutBackMarkerIsReadFirst) {
  Bytes bytes = {0xc0, 0x07};
  MsgpackReader r(bytes, 8);
  EXPECT_EQ(r.TakeNil(), true);
  EXPECT_EQ(r.TakeNil(), false);  // 0x07 kept in the slot
  EXPECT_EQ(r.ReadUnsigned(~uint64_t{0}, "u64"), 7u);
  // This is an empty optional, not one that holds false: the input has ended, which the error kind
  // below confirms.
  EXPECT_FALSE(r.TakeNil());
  EXPECT_EQ(r.error().kind, BufferReadError::Kind::kMarkerUnreadable);
}

}  // namespace
}  // namespace adblock
