/*
 * Runs published addresses through the decoder and checks type, network and payload, then expects
 * a list of damaged or unsupported ones to be refused. Encoding is checked against addresses from
 * the same table, so both directions must agree on one hash. The base58 wrappers are tested for
 * clearing, length and alphabet.
 */
#include "components/talvex_wallet/common/bitcoin_utils.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

struct AddressCase {
  const char* address;
  BitcoinAddressType type;
  bool testnet;
  const char* payload;  // Empty: only the type and network are checked.
};

// Four rows leave the payload empty; the others pin it. The upper- and lower-case forms of one
// address share a payload, which shows that case does not alter the result.
constexpr AddressCase kValid[] = {
    {"1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN2", BitcoinAddressType::kP2PKH, false,
     ""},
    {"3J98t1WpEZ73CNmQviecrnyiWrnqRhWNLy", BitcoinAddressType::kP2SH, false, ""},
    {"mipcBbFg9gMiCh81Kj8tqqdgoZub1ZJRfn", BitcoinAddressType::kP2PKH, true, ""},
    {"2MzQwSSnBHWHqSAqtTVQ6v47XtaisrJa1Vc", BitcoinAddressType::kP2SH, true, ""},
    {"1A1zP1eP5QGefi2DMPTfTL5SLmv7DivfNa", BitcoinAddressType::kP2PKH, false,
     "62e907b15cbf27d5425399ebf6f0fb50ebb88f18"},
    // BIP-173.
    {"bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4", BitcoinAddressType::kP2WPKH,
     false, "751e76e8199196d454941c45d1b3a323f1433bd6"},
    {"BC1QW508D6QEJXTDG4Y5R3ZARVARY0C5XW7KV8F3T4", BitcoinAddressType::kP2WPKH,
     false, "751e76e8199196d454941c45d1b3a323f1433bd6"},
    {"tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx", BitcoinAddressType::kP2WPKH,
     true, "751e76e8199196d454941c45d1b3a323f1433bd6"},
    {"tb1qrp33g0q5c5txsp9arysrx4k6zdkfs4nce4xj0gdcccefvpysxf3q0sl5k7",
     BitcoinAddressType::kP2WSH, true,
     "1863143c14c5166804bd19203356da136c985678cd4d27a1b8c6329604903262"},
    // BIP-350.
    {"bc1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vqzk5jj0",
     BitcoinAddressType::kP2TR, false,
     "79be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798"},
    {"tb1pqqqqp399et2xygdj5xreqhjjvcmzhxw4aywxecjdzew6hylgvsesf3hn0c",
     BitcoinAddressType::kP2TR, true,
     "000000c4a5cad46221b2a187905e5266362b99d5e91c6ce24d165dab93e86433"},
};

TEST(BitcoinUtilsTest, DecodesPublishedAddresses) {
  for (const auto& c : kValid) {
    SCOPED_TRACE(c.address);
    auto decoded = DecodeBitcoinAddress(c.address);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->address_type, c.type);
    EXPECT_EQ(decoded->testnet, c.testnet);
    if (*c.payload) {
      EXPECT_EQ(HexEncodeLower(decoded->payload), c.payload);
    }
    // Covers rows without a payload too: P2WSH and P2TR carry 32 bytes, the other types a 20-byte
    // hash.
    EXPECT_EQ(decoded->payload.size(),
              c.type == BitcoinAddressType::kP2WSH ||
                      c.type == BitcoinAddressType::kP2TR
                  ? 32u
                  : 20u);
  }
}

TEST(BitcoinUtilsTest, RefusesInvalidAddresses) {
  // The texts fail at different steps. Those starting tc or ltc are not taken for segwit and fail
  // as base58, whose alphabet has neither 0 nor l. One-character and empty texts also go to the
  // legacy decoder, while bc alone reaches the segwit one. The last text mixes upper and lower
  // case, which bech32 forbids.
  const char* kInvalid[] = {
      "1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN3",  // Checksum.
      "3J98t1WpEZ73CNmQviecrnyiWrnqRhWNLz",
      // BIP-350 invalid cases.
      "tc1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vq5zuyut",
      "bc1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vqh2y7hd",  // v1 bech32
      "tb1z0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vqglt7rf",
      "BC1S0XLXVLHEMJA6C4DQV22UAPCTQUPFHLXM9H8Z3K2E72Q4K9HCZ7VQ54WELL",
      "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kemeawh",  // v0 bech32m
      "tb1q0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vq24jc47",
      "bc1p38j9r5y49hruaue7wxjce0updqjuyyx0kh56v8s25huc6995vvpql3jow4",
      "bc1gmk9yu",  // Empty data.
      // Version 2 (a valid bech32m address of another witness version).
      "bc1zw508d6qejxtdg4y5r3zarvaryvaxxpcs",
      "ltc1qw508d6qejxtdg4y5r3zarvary0c5xw7kgmn4n9",
      "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t5",
      "", "bc", "1", "BC1QW508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4",
  };
  for (const char* address : kInvalid) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(DecodeBitcoinAddress(address));
  }
}

TEST(BitcoinUtilsTest, SegwitAddressOfPublicKey) {
  // A 33-byte compressed key. Its HASH160 is the payload starting 751e in kValid, so the results
  // must equal the bc1q and tb1q addresses there.
  const auto key = HexStringToBytes(
      "0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798");
  ASSERT_TRUE(key);
  EXPECT_EQ(PubkeyToSegwitAddress(*key, false),
            "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4");
  EXPECT_EQ(PubkeyToSegwitAddress(*key, true),
            "tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx");
}

TEST(BitcoinUtilsTest, Base58Wrappers) {
  // The leading 00 is the version byte; the other 20 bytes are the payload of the same address in
  // kValid.
  const auto payload =
      HexStringToBytes("0062e907b15cbf27d5425399ebf6f0fb50ebb88f18");
  EXPECT_EQ(Base58EncodeWithCheck(*payload), "1A1zP1eP5QGefi2DMPTfTL5SLmv7DivfNa");

  // Starts with stale bytes, so a size of 32 also proves that they were dropped.
  std::vector<uint8_t> out = {1, 2, 3};
  EXPECT_TRUE(Base58Decode("HAgk14JpMQLgt6rVgv7cBQFJWFto5Dqxi472uT3DKpqk",
                           &out, 32, true));
  EXPECT_EQ(out.size(), 32u);
  // 31 bytes: refused when strict, accepted otherwise.
  const std::string short_text = "1111111111111111111111111111111";
  EXPECT_FALSE(Base58Decode(short_text, &out, 32, true));
  EXPECT_TRUE(Base58Decode(short_text, &out, 32, false));
  EXPECT_EQ(out.size(), 31u);
  // None of these four characters is in the base58 alphabet. The vector still held 31 bytes, so
  // finding it empty shows that a failed call clears it.
  EXPECT_FALSE(Base58Decode("0OIl", &out, 32, false));
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace talvex_wallet
