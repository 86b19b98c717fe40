/*
 * Checks address parsing, validation and both checksum variants against fixed texts. Inputs are
 * given in one letter case, so the mixed case in a result has to come from the hash and not from
 * the input. Failure cases look for the empty address, or for no value from GetChecksumAddress.
 */
#include "components/talvex_wallet/common/eth_address.h"

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The examples of EIP-55.
TEST(EthAddressTest, Eip55Vectors) {
  // The first two results have only upper-case letters, the next two only lower-case ones, and the
  // rest are mixed.
  for (const char* checksum : {
           "0x52908400098527886E0F7030069857D2E4169EE7",
           "0x8617E340B3D01FA5F11F306F4090FD50E238070D",
           "0xde709f2102306220921060314715629080e2fb77",
           "0x27b1fdb04752bbc536007a920d24acb045561c26",
           "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed",
           "0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359",
           "0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB",
           "0xD1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb",
       }) {
    std::string lower = checksum;
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    const EthAddress address = EthAddress::FromHex(lower);
    // Stops here on a failed parse, since an empty address would only give confusing mismatches
    // below.
    ASSERT_FALSE(address.IsEmpty()) << checksum;
    EXPECT_EQ(address.ToChecksumAddress(), checksum);
    EXPECT_EQ(address.ToHex(), lower);
  }
}

TEST(EthAddressTest, Eip1191ForChains30And31Only) {
  const EthAddress address =
      EthAddress::FromHex("0x5AAEB6053F3E94C9B9A09F33669435E7EF1BEAED");
  // Chain id 0 is also the default argument, so it must give the plain EIP-55 text, as chain 1
  // does.
  EXPECT_EQ(address.ToChecksumAddress(Uint256(0)),
            "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed");
  EXPECT_EQ(address.ToChecksumAddress(Uint256(1)),
            "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed");
  EXPECT_EQ(address.ToChecksumAddress(Uint256(30)),
            "0x5aaEB6053f3e94c9b9a09f33669435E7ef1bEAeD");
  EXPECT_EQ(address.ToChecksumAddress(Uint256(31)),
            "0x5aAeb6053F3e94c9b9A09F33669435E7EF1BEaEd");
  // A chain id whose low bits say 30 but which is larger is not chain 30.
  EXPECT_EQ(address.ToChecksumAddress((Uint256(1) << 64) + Uint256(30)),
            "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed");
}

TEST(EthAddressTest, EmptyAddress) {
  const EthAddress empty;
  EXPECT_TRUE(empty.IsEmpty());
  // With no digits to print the checksum form is the bare prefix, unlike ToHex() below.
  EXPECT_EQ(empty.ToChecksumAddress(), "0x");
  EXPECT_EQ(empty.ToHex(), "0x0");
}

TEST(EthAddressTest, IsValidAddress) {
  const std::string digits(40, 'a');
  EXPECT_TRUE(EthAddress::IsValidAddress("0x" + std::string(40, 'A')));
  EXPECT_TRUE(EthAddress::IsValidAddress("0x" + digits));
  // In order: no prefix, an upper-case X, 39 digits, 41 digits, and the right length with a
  // character that is not hex.
  for (const std::string& invalid :
       {digits, "0X" + digits, "0x" + digits.substr(1), "0x" + digits + "a",
        "0x" + digits.substr(1) + "g"}) {
    EXPECT_FALSE(EthAddress::IsValidAddress(invalid)) << invalid;
    EXPECT_TRUE(EthAddress::FromHex(invalid).IsEmpty()) << invalid;
  }
}

TEST(EthAddressTest, FromPublicKeyNeeds64Bytes) {
  // 65 and 33 bytes are the lengths of uncompressed and compressed keys that still carry their
  // prefix byte; neither is converted.
  EXPECT_TRUE(EthAddress::FromPublicKey(std::vector<uint8_t>(65, 4)).IsEmpty());
  EXPECT_TRUE(EthAddress::FromPublicKey(std::vector<uint8_t>(33, 2)).IsEmpty());
  // The length is the one condition on the key, so 64 equal bytes are enough to get an address.
  EXPECT_EQ(EthAddress::FromPublicKey(std::vector<uint8_t>(64, 1)).bytes().size(),
            20u);
}

TEST(EthAddressTest, GetChecksumAddress) {
  EXPECT_EQ(GetChecksumAddress("", "not a chain id"), std::string());
  const char* lower = "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed";
  // 0x1e is 30, so this takes the EIP-1191 path.
  EXPECT_EQ(GetChecksumAddress(lower, "0x1e"),
            "0x5aaEB6053f3e94c9b9a09f33669435E7ef1bEAeD");
  EXPECT_EQ(GetChecksumAddress(lower, "0x1"),
            "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed");
  // Without "0x" the chain id is refused rather than read as decimal 30.
  EXPECT_FALSE(GetChecksumAddress(lower, "30"));
  EXPECT_FALSE(GetChecksumAddress("0x1234", "0x1"));
}

}  // namespace
}  // namespace talvex_wallet
