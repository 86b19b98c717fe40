/*
 * Checks Filecoin addresses through round trips between payload and text, known texts, and inputs
 * that each break one rule. FromAddress and IsValidAddress are tested apart, because the parser
 * accepts texts that validation refuses. Refused inputs must give the empty address.
 */
#include "components/talvex_wallet/common/fil_address.h"

#include "components/talvex_wallet/common/hex_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(FilAddressTest, DelegatedFromEthereumAddress) {
  const auto main = FilAddress::FromFEVMAddress(
      true, "0x52963ef50e27e06d72d59fcb4f3c2a687be3cfef");
  EXPECT_EQ(main.EncodeAsString(), "f410fkkld55ioe7qg24wvt7fu6pbknb56ht7pt4zamxa");
  EXPECT_EQ(main.protocol(), FilAddressProtocol::kDelegated);
  // The payload is the Ethereum address itself, unhashed.
  EXPECT_EQ(HexEncodeLower(main.payload()), "52963ef50e27e06d72d59fcb4f3c2a687be3cfef");
  const auto test = FilAddress::FromFEVMAddress(
      false, "0x52963ef50e27e06d72d59fcb4f3c2a687be3cfef");
  EXPECT_EQ(test.EncodeAsString().substr(0, 5), "t410f");
  EXPECT_TRUE(FilAddress::IsValidAddress(main.EncodeAsString()));
  EXPECT_TRUE(FilAddress::FromFEVMAddress(true, "0x1234").IsEmpty());
}

TEST(FilAddressTest, TextsAndValidity) {
  // 20 zero bytes are 160 bits, exactly 32 'a' digits; the last 7 digits carry the checksum.
  const std::string zero = "f1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaahaui6xa";
  const FilAddress parsed = FilAddress::FromAddress(zero);
  ASSERT_FALSE(parsed.IsEmpty());
  EXPECT_EQ(parsed.payload(), std::vector<uint8_t>(20, 0));
  EXPECT_EQ(FilAddress(std::vector<uint8_t>(20, 0), FilAddressProtocol::kSecp256k1, "f")
                .EncodeAsString(),
            zero);
  EXPECT_TRUE(FilAddress::IsValidAddress(zero));
  std::string changed = zero;
  // The last digit holds 2 checksum bits and 3 filler bits. 'b' is 00001, so only filler changes
  // and the decoded bytes stay the same; comparing the reprinted text is what refuses it.
  changed.back() = 'b';
  EXPECT_FALSE(FilAddress::IsValidAddress(changed));
  std::string upper = zero;
  // Starts at 2 to leave "f1" alone, as an upper-case network letter would fail to parse at all.
  for (size_t i = 2; i < upper.size(); ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
  EXPECT_FALSE(FilAddress::IsValidAddress(upper));
  EXPECT_EQ(FilAddress::FromAddress(upper), parsed);
  EXPECT_FALSE(FilAddress::IsValidAddress(""));

  // BLS: 86 characters.
  const FilAddress bls(std::vector<uint8_t>(48, 7), FilAddressProtocol::kBls, "t");
  const std::string bls_text = bls.EncodeAsString();
  EXPECT_EQ(bls_text.size(), 86u);
  EXPECT_EQ(bls_text.substr(0, 2), "t3");
  EXPECT_EQ(FilAddress::FromAddress(bls_text), bls);

  // After the BLS case: a delegated text without "10f", two wrong network letters, a length of 42,
  // and the digit '1', which base32 lacks.
  for (std::string bad : {std::string("f3") + zero.substr(2),  // 20 bytes for BLS.
                          std::string("f4aaa") + std::string(39, 'a'),
                          std::string("F") + zero.substr(1),
                          std::string("g") + zero.substr(1),
                          zero + "a", std::string("f1") + std::string(38, 'a') + "1"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(FilAddress::FromAddress(bad).IsEmpty());
  }
  EXPECT_EQ(FilAddress().EncodeAsString(), "");
  EXPECT_TRUE(FilAddress(std::vector<uint8_t>(20, 0), FilAddressProtocol::kSecp256k1, "x")
                  .IsEmpty());
}

TEST(FilAddressTest, FromBytesAndKeys) {
  std::vector<uint8_t> bytes = {0x01};
  // A protocol byte alone has no payload.
  EXPECT_TRUE(FilAddress::FromBytes("t", bytes).IsEmpty());
  // Keeps the leading 0x01 and appends 20 payload bytes.
  bytes.resize(21, 0x33);
  const FilAddress address = FilAddress::FromBytes("t", bytes);
  EXPECT_EQ(address.protocol(), FilAddressProtocol::kSecp256k1);
  EXPECT_EQ(address.network(), "t");
  // Protocol 2 is refused although the length would suit protocol 1.
  bytes[0] = 0x02;
  EXPECT_TRUE(FilAddress::FromBytes("t", bytes).IsEmpty());
  EXPECT_TRUE(FilAddress::FromBytes("x", {}).IsEmpty());

  const std::vector<uint8_t> key(65, 4);
  EXPECT_TRUE(FilAddress::FromUncompressedPublicKey(key, FilAddressProtocol::kBls, "f")
                  .IsEmpty());
  const FilAddress from_key =
      FilAddress::FromUncompressedPublicKey(key, FilAddressProtocol::kSecp256k1, "f");
  EXPECT_EQ(from_key.payload(), *BlakeHash(key, 20));
  // 2 characters of prefix and 39 digits.
  EXPECT_EQ(from_key.EncodeAsString().size(), 41u);
}

TEST(FilAddressTest, BlakeHashLengths) {
  EXPECT_FALSE(BlakeHash({}, 0));
  EXPECT_FALSE(BlakeHash({}, 65));
  // Empty input is hashed normally; the requested length alone decides between a digest and none.
  EXPECT_EQ(BlakeHash({}, 64)->size(), 64u);
  EXPECT_EQ(BlakeHash({}, 4)->size(), 4u);
}

}  // namespace
}  // namespace talvex_wallet
