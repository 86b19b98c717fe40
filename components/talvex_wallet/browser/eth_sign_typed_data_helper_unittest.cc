/*
 * Checks typed-data hashing against published hashes and boundary cases. Two small functions turn
 * JSON literals into a dictionary and a helper, and the tests build their own, so no state passes
 * between them. The mail example runs the whole chain, from type hash through domain and message
 * hashes to the digest. Other tests take a single stage, such as one struct's encoding or the word
 * of a lone field. Refusals are expected as empty optionals, and the last test covers the decimal
 * text readers, which need no helper.
 */
#include "components/talvex_wallet/browser/eth_sign_typed_data_helper.h"

#include <string>

#include "base/json/json_reader.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The example of the EIP-712 document, with the hashes it publishes.
constexpr char kMailTypes[] = R"({
  "EIP712Domain": [{"name": "name", "type": "string"}, {"name": "version", "type": "string"},
                   {"name": "chainId", "type": "uint256"},
                   {"name": "verifyingContract", "type": "address"}],
  "Person": [{"name": "name", "type": "string"}, {"name": "wallet", "type": "address"}],
  "Mail": [{"name": "from", "type": "Person"}, {"name": "to", "type": "Person"},
           {"name": "contents", "type": "string"}]})";
constexpr char kMailDomain[] = R"({"name": "Ether Mail", "version": "1", "chainId": 1,
  "verifyingContract": "0xCcCCccccCCCCcCCCCCCcCcCccCcCCCcCcccccccC"})";
// The message carries one member that Mail does not list. The expected message hash is still the
// published one, so that member has to stay out of the encoded bytes too.
constexpr char kMailMessage[] = R"({
  "from": {"name": "Cow", "wallet": "0xCD2a3d9F938E13CD947Ec05AbC7FE734Df8DD826"},
  "to": {"name": "Bob", "wallet": "0xbBbBBBBbbBBBbbbBbbBbbbbBBbBbbbbBbBbbBBbB"},
  "contents": "Hello, Bob!", "undeclared": 7})";

base::Value::Dict Dict(const char* json) {
  // The dictionary is moved out before the parsed temporary dies at the end of the statement. The
  // literal must be valid JSON with an object at the top, because neither condition is checked
  // here.
  return std::move(base::JSONReader::Read(json)->GetDict());
}

std::unique_ptr<EthSignTypedDataHelper> Helper(const char* types,
                                               EthSignTypedDataHelper::Version version) {
  // Building a helper does not prove the types usable: a list with a stray number in it still
  // yields one, and the failure shows only when that struct is hashed.
  return EthSignTypedDataHelper::Create(Dict(types), version);
}

TEST(EthSignTypedDataHelperTest, TheMailExampleGivesThePublishedHashes) {
  // Both versions must agree here, because the message has no array and lacks no declared member,
  // which are the two points where they differ.
  for (auto version : {EthSignTypedDataHelper::Version::kV3, EthSignTypedDataHelper::Version::kV4}) {
    auto helper = Helper(kMailTypes, version);
    // The hashed text starts with Mail and then adds the struct it reaches: "Mail(Person
    // from,Person to,string contents)Person(string name,address wallet)". Person appears once
    // although two members use it.
    EXPECT_EQ(ToHex(helper->TypeHash("Mail")),
              "0xa0cedeb2dc280ba39b857546d74f5549c3a1d7bdc2dd96bf881f76108e23dac2");
    auto domain = helper->HashDomain(Dict(kMailDomain));
    auto message = helper->HashPrimaryType("Mail", Dict(kMailMessage));
    ASSERT_TRUE(domain && message);
    EXPECT_EQ(ToHex(domain->first),
              "0xf2cee375fa42b42143804025fc449deafd50cc031ca257e0b194a650a912090f");
    EXPECT_EQ(ToHex(message->first),
              "0xc52c0ee5d84264471806290a3f2c4cecfc5490626bf912d01f240d7a274b371e");
    // Only the hashes, the first halves of the two results, enter the digest, and the domain hash
    // has to come first.
    auto digest = EthSignTypedDataHelper::TypedDataDigest(domain->first, message->first);
    ASSERT_TRUE(digest);
    EXPECT_EQ(ToHex(*digest), "0xbe609aee343fb3c4b28e1df9e632fca64fcfaede20f02e86244efddf30957bd2");
    // What the page did not declare is not shown to the user.
    EXPECT_FALSE(message->second.Find("undeclared"));
    EXPECT_TRUE(message->second.Find("contents"));
  }
}

TEST(EthSignTypedDataHelperTest, AMissingMemberIsAZeroWordInV4AndLeftOutInV3) {
  constexpr char kTypes[] = R"({"T": [{"name": "a", "type": "uint8"}, {"name": "b", "type": "uint8"}]})";
  const base::Value::Dict data = Dict(R"({"a": 1})");
  // The helper is a temporary that is gone after this statement; the result can outlive it because
  // EncodeData returns its bytes and dictionary by value.
  auto v3 = Helper(kTypes, EthSignTypedDataHelper::Version::kV3)->EncodeData("T", data);
  auto v4 = Helper(kTypes, EthSignTypedDataHelper::Version::kV4)->EncodeData("T", data);
  ASSERT_TRUE(v3 && v4);
  // The type hash takes 32 bytes and the word for "a" another 32; "b" adds nothing.
  EXPECT_EQ(v3->first.size(), 64u);
  // Three words: the type hash, "a", and a zero word in the place of "b".
  EXPECT_EQ(v4->first.size(), 96u);
}

TEST(EthSignTypedDataHelperTest, FieldValuesAreCheckedAgainstTheirType) {
  // Rows sit on either side of a limit. For int16, -300 becomes 65536 - 300 = 65236 = 0xfed4,
  // sign-extended to 32 bytes. The number 9007199254740992 is 2^53, where a double can no longer
  // tell neighbouring integers apart, so it passes only as text. Under int8 the text "0xff" is
  // 255, above the limit of 127, while 64 f digits under int256 are the full pattern of -1.
  struct Case {
    const char* type;
    const char* value_json;
    bool v4;
    bool ok;
    const char* word;  // the encoding when ok, if checked
  } cases[] = {
      {"uint8", "255", true, true, "0x00000000000000000000000000000000000000000000000000000000000000ff"},
      {"uint8", "256", true, false, nullptr},
      {"uint8", "\"0x100\"", true, false, nullptr},
      {"uint256", "9007199254740992", true, false, nullptr},
      {"uint256", "\"9007199254740992\"", true, true, nullptr},
      {"uint256", "-1", true, false, nullptr},
      {"int8", "-128", true, true, "0xffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff80"},
      {"int8", "-129", true, false, nullptr},
      {"int8", "\"0xff\"", true, false, nullptr},
      {"int256", "\"0xffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff\"", true, true,
       "0xffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"},
      {"int16", "\"-300\"", true, true, "0xfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffed4"},
      {"uint7", "1", true, false, nullptr},
      {"uint0", "1", true, false, nullptr},
      {"uint264", "1", true, false, nullptr},
      {"uint", "1", true, false, nullptr},
      {"bytes0", "\"0x\"", true, true, "0x0000000000000000000000000000000000000000000000000000000000000000"},
      {"bytes4", "\"0x0102030405\"", true, true, "0x0102030405000000000000000000000000000000000000000000000000000000"},
      {"bytes33", "\"0x01\"", true, false, nullptr},
      {"bytes+0032", "\"0x01\"", true, true, "0x0100000000000000000000000000000000000000000000000000000000000000"},
      {"uint00000256", "1", true, true, nullptr},
      {"uint99999999999999999999", "1", true, false, nullptr},
      {"uint 8", "1", true, false, nullptr},
      {"address", "\"0x00000000000000000000000000000000000000\"", true, false, nullptr},
      {"address", "\"0x0000000000000000000000000000000000000000ff\"", true, false, nullptr},
      {"bool", "true", true, true, "0x0000000000000000000000000000000000000000000000000000000000000001"},
      {"bool", "1", true, false, nullptr},
      {"string", "7", true, false, nullptr},
      {"uint8[]", "[1, 2]", true, true, nullptr},
      {"uint8[]", "[1, 2]", false, false, nullptr},
      {"uint8[][]", "[[1]]", true, false, nullptr},
      {"uint8[]", "[1, 300]", true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value_json);
    // An empty types dictionary is enough, since the rows use only built-in types and arrays of
    // them, never a struct.
    auto helper = Helper("{}", c.v4 ? EthSignTypedDataHelper::Version::kV4
                                    : EthSignTypedDataHelper::Version::kV3);
    // The parsed value lives until the end of this full expression, long enough for the reference
    // handed to EncodeField.
    std::optional<std::vector<uint8_t>> word =
        helper->EncodeField(c.type, *base::JSONReader::Read(c.value_json));
    EXPECT_EQ(word.has_value(), c.ok);
    if (word) {
      // Arrays give 32 bytes as well, because their encoding is a hash and not the joined
      // elements.
      EXPECT_EQ(word->size(), 32u);
    }
    if (word && c.word) {
      EXPECT_EQ(ToHex(*word), c.word);
    }
  }
}

TEST(EthSignTypedDataHelperTest, TypesWithoutADomainOrWithABadFieldFail) {
  // The valid entry for "a" does not rescue the struct: the 7 beside it is no name and type pair,
  // so hashing T fails as a whole.
  auto helper = Helper(R"({"T": [{"name": "a", "type": "uint8"}, 7]})",
                       EthSignTypedDataHelper::Version::kV4);
  EXPECT_FALSE(helper->HashDomain(Dict(R"({"name": "x"})")));
  EXPECT_FALSE(helper->HashStruct("T", Dict(R"({"a": 1})")));
  // The second hash is well formed, so the empty first one alone causes the refusal.
  EXPECT_FALSE(EthSignTypedDataHelper::TypedDataDigest({}, std::vector<uint8_t>(32, 1)));
}

TEST(EthSignTypedDataHelperTest, DecimalTextsReadWithinTheirRange) {
  EXPECT_TRUE(IsDecimalText("-12"));
  EXPECT_FALSE(IsDecimalText("+12"));
  EXPECT_FALSE(IsDecimalText(""));
  EXPECT_FALSE(IsDecimalText("1 2"));
  const std::string max =
      "115792089237316195423570985008687907853269984665640564039457584007913129639935";
  ASSERT_TRUE(DecimalTextToUint256(max));
  // The text is 2^256-1, the last value that fits; the next check adds one and must fail instead
  // of wrapping to zero.
  EXPECT_EQ(*DecimalTextToUint256(max), Uint256::Max());
  EXPECT_FALSE(DecimalTextToUint256(
      "115792089237316195423570985008687907853269984665640564039457584007913129639936"));
  EXPECT_FALSE(DecimalTextToUint256("-1"));
  // In two's complement -1 has all 256 bits set, the same pattern as the largest unsigned number.
  EXPECT_EQ(*DecimalTextToInt256("-1"), Uint256::Max());
  EXPECT_EQ(*DecimalTextToInt256("-"), Uint256(0));
  // -2^255 is the least value; 2^255 is one too many.
  EXPECT_TRUE(DecimalTextToInt256(
      "-57896044618658097711785492504343953926634992332820282019728792003956564819968"));
  EXPECT_FALSE(DecimalTextToInt256(
      "57896044618658097711785492504343953926634992332820282019728792003956564819968"));
}

}  // namespace
}  // namespace talvex_wallet
