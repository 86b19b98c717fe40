/*
 * Compares encodings with expected lowercase hex and checks the length helpers directly. Small
 * builders make the input trees. Num and Big hand the encoder ready-made blobs, so its branch for
 * integer values is reached only by the second test.
 */
#include "components/talvex_wallet/browser/rlp_encode.h"

#include "base/logging.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

base::Value Str(std::string_view text) {
  return base::Value(text);
}
base::Value Num(uint64_t n) {
  return base::Value(Uint256ToRlpBytes(Uint256(n)));
}
base::Value Big(std::string_view hex) {
  // Stops on hex that does not parse, instead of reading an empty optional.
  std::optional<Uint256> v = HexValueToUint256(hex);
  CHECK(v);
  return base::Value(Uint256ToRlpBytes(*v));
}
base::Value List(std::vector<base::Value> items) {
  base::Value::List list;
  for (auto& item : items) list.Append(std::move(item));
  return base::Value(std::move(list));
}
// Takes its items as a parameter pack because base::Value can be moved but not copied, which rules
// out an initializer list. Without arguments it gives the empty list.
template <typename... T>
base::Value L(T&&... items) {
  std::vector<base::Value> v;
  (v.push_back(std::forward<T>(items)), ...);
  return List(std::move(v));
}

std::string Encode(const base::Value& value) {
  return HexEncodeLower(RlpEncode(value));
}

// The ethereum RLP test cases (rlptest.json); integers enter as their
// minimal big-endian bytes, as the transactions put them in.
TEST(RlpEncodeTest, EthereumTestCases) {
  // 55 bytes is the longest text with a one-byte prefix, 0x80 + 55 = b7. One letter more switches
  // to b8 followed by the length byte 38.
  const std::string lorem55 =
      "Lorem ipsum dolor sit amet, consectetur adipisicing eli";
  const std::string lorem56 =
      "Lorem ipsum dolor sit amet, consectetur adipisicing elit";
  struct Case {
    const char* name;
    base::Value in;
    std::string out;
  };
  std::vector<Case> cases;
  cases.push_back({"emptystring", Str(""), "80"});
  cases.push_back({"bytestring00", base::Value(base::Value::BlobStorage{0x00}), "00"});
  cases.push_back({"bytestring01", base::Value(base::Value::BlobStorage{0x01}), "01"});
  cases.push_back({"bytestring7F", base::Value(base::Value::BlobStorage{0x7f}), "7f"});
  cases.push_back({"shortstring", Str("dog"), "83646f67"});
  cases.push_back({"shortstring2", Str(lorem55),
                   "b7" + HexEncodeLower(std::span(
                              reinterpret_cast<const uint8_t*>(lorem55.data()),
                              lorem55.size()))});
  cases.push_back({"longstring", Str(lorem56),
                   "b838" + HexEncodeLower(std::span(
                                reinterpret_cast<const uint8_t*>(lorem56.data()),
                                lorem56.size()))});
  // Zero has no bytes at all, so it encodes like the empty string and not like the blob 00 above.
  cases.push_back({"zero", Num(0), "80"});
  cases.push_back({"smallint", Num(1), "01"});
  cases.push_back({"smallint2", Num(16), "10"});
  cases.push_back({"smallint3", Num(79), "4f"});
  cases.push_back({"smallint4", Num(127), "7f"});
  // 128 is the first number whose single byte is no longer its own encoding: 0x80 gets the prefix
  // 81.
  cases.push_back({"mediumint1", Num(128), "8180"});
  cases.push_back({"mediumint2", Num(1000), "8203e8"});
  cases.push_back({"mediumint3", Num(100000), "830186a0"});
  // 83729609699884896815286331701780722
  cases.push_back({"mediumint4", Big("0x102030405060708090a0b0c0d0e0f2"),
                   "8f102030405060708090a0b0c0d0e0f2"});
  // 105315505618206987246253880190783558935785933862974822347068935681
  cases.push_back(
      {"mediumint5",
       Big("0x0100020003000400050006000700080009000a000b000c000d000e01"),
       "9c0100020003000400050006000700080009000a000b000c000d000e01"});
  cases.push_back({"emptylist", L(), "c0"});
  cases.push_back({"stringlist", L(Str("dog"), Str("god"), Str("cat")),
                   "cc83646f6783676f6483636174"});
  // The payload is 827a77, c104 and 01, six bytes in all, hence c6.
  cases.push_back({"multilist", L(Str("zw"), L(Num(4)), Num(1)),
                   "c6827a77c10401"});
  // Eleven words of four letters take five bytes each, prefix included. That makes a payload of
  // 55, the most a one-byte list prefix can state: 0xc0 + 55 = f7.
  cases.push_back(
      {"shortListMax1",
       L(Str("asdf"), Str("qwer"), Str("zxcv"), Str("asdf"), Str("qwer"),
         Str("zxcv"), Str("asdf"), Str("qwer"), Str("zxcv"), Str("asdf"),
         Str("qwer")),
       "f784617364668471776572847a78637684617364668471776572847a7863768461"
       "7364668471776572847a78637684617364668471776572"});
  // Each inner list is cf plus 15 bytes. Four of them make 64 bytes, which is past 55, so the
  // outer prefix is f8 with the length byte 40.
  cases.push_back(
      {"longList1",
       L(L(Str("asdf"), Str("qwer"), Str("zxcv")),
         L(Str("asdf"), Str("qwer"), Str("zxcv")),
         L(Str("asdf"), Str("qwer"), Str("zxcv")),
         L(Str("asdf"), Str("qwer"), Str("zxcv"))),
       "f840cf84617364668471776572847a786376cf84617364668471776572847a7863"
       "76cf84617364668471776572847a786376cf84617364668471776572847a786376"});
  cases.push_back({"listsoflists", L(L(L(), L()), L()), "c4c2c0c0c0"});
  cases.push_back({"listsoflists2", L(L(), L(L()), L(L(), L(L()))),
                   "c7c0c1c0c3c0c1c0"});
  // A pair is ca plus ten bytes; four pairs make 44 bytes, and 0xc0 + 44 = ec.
  cases.push_back(
      {"dictTest1",
       L(L(Str("key1"), Str("val1")), L(Str("key2"), Str("val2")),
         L(Str("key3"), Str("val3")), L(Str("key4"), Str("val4"))),
       "ecca846b6579318476616c31ca846b6579328476616c32ca846b6579338476616c"
       "33ca846b6579348476616c34"});
  for (const auto& c : cases) {
    // The name tells which case failed, as the loop carries on after a mismatch.
    EXPECT_EQ(Encode(c.in), c.out) << c.name;
  }
}

TEST(RlpEncodeTest, IntegersAndOtherKinds) {
  EXPECT_EQ(Encode(base::Value(0)), "80");
  EXPECT_EQ(Encode(base::Value(1024)), "820400");
  EXPECT_EQ(Encode(base::Value(127)), "7f");
  // A negative integer is its 256-bit two's complement.
  EXPECT_EQ(Encode(base::Value(-1)), "a0" + std::string(64, 'f'));
  EXPECT_EQ(Encode(base::Value(true)), "");
  EXPECT_EQ(Encode(base::Value(1.5)), "");
  EXPECT_EQ(Encode(base::Value(base::Value::Dict())), "");
  // The boolean leaves no byte while the empty blob leaves 80, so the payload is one byte long.
  EXPECT_EQ(Encode(L(base::Value(true), base::Value(base::Value::BlobStorage{}))),
            "c180");
}

TEST(RlpEncodeTest, LengthPrefixes) {
  EXPECT_EQ(Encode(base::Value(base::Value::BlobStorage{0x80})), "8180");
  EXPECT_EQ(RlpEncode(base::Value(base::Value::BlobStorage(55, 1)))[0], 0xb7);
  const auto long56 = RlpEncode(base::Value(base::Value::BlobStorage(56, 1)));
  EXPECT_EQ(long56[0], 0xb8);
  EXPECT_EQ(long56[1], 0x38);
  // A list whose payload is 56 bytes.
  base::Value::List list;
  // Each item is the byte 01, its own encoding, so 56 items make exactly 56 payload bytes.
  for (int i = 0; i < 56; ++i) list.Append(base::Value(base::Value::BlobStorage{1}));
  const auto encoded = RlpEncode(base::Value(std::move(list)));
  EXPECT_EQ(encoded[0], 0xf8);
  EXPECT_EQ(encoded[1], 0x38);
  // Payloads past 255 and 65535 bytes take two and three length bytes.
  EXPECT_EQ(HexEncodeLower(RlpLengthPrefix(256, 0x80)), "b90100");
  // 70000 is 0x011170, three bytes, so the first byte is 0xc0 + 55 + 3 = fa.
  EXPECT_EQ(HexEncodeLower(RlpLengthPrefix(70000, 0xc0)), "fa011170");
  EXPECT_TRUE(BigEndianMinimalBytes(0).empty());
  EXPECT_EQ(Uint256ToRlpBytes(Uint256(1024)), std::vector<uint8_t>({4, 0}));
  EXPECT_TRUE(Uint256ToRlpBytes(Uint256(0)).empty());
}

}  // namespace
}  // namespace talvex_wallet
