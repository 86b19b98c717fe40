/*
 * Checks the two keyrings against published vectors, a path derived separately from the master
 * key, and out-of-range input. Every keyring but one grows from the same fixed seed, which makes
 * the expected addresses reproducible. The numeric and key-id overloads are compared with each
 * other, so a change to the derivation path shows up in more than one test.
 */
#include "components/talvex_wallet/browser/bitcoin_keyring.h"

#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/common/bip39.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zcash_utils.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The BIP-39 seed of "abandon abandon ... about", the phrase of the BIP-84
// test vectors.
constexpr char kSeed[] =
    "5eb00bbddcf069084889a8ab9155568165f5c453ccb85e70811aaed6f6da5fc19a5ac40b"
    "389cd370d086206dec8aa6c43daea6690f20ad3d8d48b2d2ce9e38e4";

// Dereferenced unchecked, which holds as long as kSeed stays valid hex.
std::vector<uint8_t> Seed() { return *HexStringToBytes(kSeed); }

TEST(BitcoinKeyringTest, Bip84Vectors) {
  BitcoinKeyring keyring(Seed(), false);
  const struct {
    uint32_t change, index;
    const char* address;
  } kCases[] = {
      {0, 0, "bc1qcr8te4kr609gcawutmrza0j4xv80jy8z306fyu"},
      {0, 1, "bc1qnjg0jd8228aq7egyzacy8cys3knf9xvrerkf9g"},
      {1, 0, "bc1q8c6fshw2dlwun7ekn9qwf37cu2rn755upcp6el"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(keyring.GetAddress(0, c.change, c.index), c.address);
  }
  auto key = keyring.DeriveKey(0, 0, 5);
  ASSERT_TRUE(key);
  // The full path is m/84'/0'/0'/0/5: two levels down to the keyring's root, then account, change
  // and index, which makes five.
  EXPECT_EQ(key->depth(), 5);

  BitcoinKeyring testnet(Seed(), true);
  auto address = testnet.GetAddress(0, 0, 0);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->substr(0, 4), "tb1q");
  // A P2WPKH address has a two-letter prefix, the separator 1, one version character, 32
  // characters for the 20-byte hash and 6 of checksum: 2 + 1 + 1 + 32 + 6 = 42.
  EXPECT_EQ(address->size(), 42u);
  EXPECT_EQ(keyring.GetAddress(0, 0, 0)->size(), 42u);
}

TEST(BitcoinKeyringTest, BoundsAndExport) {
  BitcoinKeyring keyring(Seed(), false);
  // 2^31 is the lowest value refused. It is tried in one position at a time, so a missing check on
  // any single level would fail a test.
  constexpr uint32_t kTooBig = 0x80000000u;
  EXPECT_FALSE(keyring.GetAddress(kTooBig, 0, 0));
  EXPECT_FALSE(keyring.GetAddress(0, kTooBig, 0));
  EXPECT_FALSE(keyring.GetAddress(0, 0, kTooBig));
  EXPECT_NE(keyring.GetAddress(0, 0, 3), keyring.GetAddress(0, 1, 3));
  auto account = keyring.AddNewHDAccount();
  ASSERT_TRUE(account);
  EXPECT_EQ(keyring.EncodePrivateKeyForExport(account->address).view(), "");
  // A keyring can be built from an empty seed; the failure appears when an address is asked for.
  BitcoinKeyring empty({}, false);
  EXPECT_FALSE(empty.GetAddress(0, 0, 0));
}

TEST(ZCashKeyringTest, TransparentAddresses) {
  ZCashKeyring keyring(Seed(), false);
  ZCashKeyring testnet(Seed(), true);
  auto main = keyring.GetAddress(0, 0, 0);
  auto test = testnet.GetAddress(0, 0, 0);
  ASSERT_TRUE(main);
  ASSERT_TRUE(test);
  EXPECT_EQ(main->substr(0, 2), "t1");
  EXPECT_EQ(test->substr(0, 2), "tm");
  // m/44'/133'/1'/1/0 by hand.
  auto master = HDKey::GenerateFromSeed(Seed());
  // Account 1, change 1, index 0 differ from the defaults, and the account differs from the index,
  // so swapping those two would be caught.
  auto by_path = master->DeriveChildFromPath("m/44'/133'/1'/1/0");
  EXPECT_EQ(keyring.GetAddress(1, 1, 0),
            PubkeyToTransparentAddress(by_path->GetPublicKeyBytes(), false));
  EXPECT_FALSE(keyring.GetAddress(0, 0x80000000u, 0));
  auto account = keyring.AddNewHDAccount();
  ASSERT_TRUE(account);
  EXPECT_EQ(account->address.substr(0, 2), "t1");
  EXPECT_EQ(keyring.EncodePrivateKeyForExport(account->address).view(), "");
}

TEST(ZCashKeyringTest, KeyIdRecords) {
  namespace mojom = zelko_wallet::mojom;
  ZCashKeyring keyring(Seed(), false);
  auto address = keyring.GetAddress(mojom::ZCashKeyId(1, 1, 0));
  ASSERT_TRUE(address);
  EXPECT_EQ(address->address_string, *keyring.GetAddress(1, 1, 0));
  // Compares the records by value, since the address holds its own clone of the id.
  EXPECT_EQ(*address->key_id, mojom::ZCashKeyId(1, 1, 0));
  EXPECT_FALSE(keyring.GetAddress(mojom::ZCashKeyId(0, 0x80000000u, 0)));

  BitcoinKeyring bitcoin(Seed(), false);
  // Change 1, index 0 is the third case of Bip84Vectors, so the record's field order is checked
  // too.
  EXPECT_EQ(bitcoin.GetAddress(0, mojom::BitcoinKeyId(1, 0)),
            "bc1q8c6fshw2dlwun7ekn9qwf37cu2rn755upcp6el");
  EXPECT_TRUE(bitcoin.DeriveKey(0, mojom::BitcoinKeyId(0, 5)));
}

}  // namespace
}  // namespace talvex_wallet
