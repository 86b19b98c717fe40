#include "components/talvex_wallet/browser/hd_keyring.h"

#include <memory>
#include <string>

#include "base/logging.h"
#include "components/talvex_wallet/browser/bitcoin_keyring.h"
#include "components/talvex_wallet/browser/ethereum_keyring.h"
#include "components/talvex_wallet/browser/filecoin_keyring.h"
#include "components/talvex_wallet/browser/internal/hd_key.h"
#include "components/talvex_wallet/browser/internal/hd_key_ed25519.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/common/bip39.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

using zelko_wallet::mojom::KeyringId;

constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";

bool DropLog(logging::LogSeverity, const char*, int, const std::string&) {
  return true;
}

TEST(HDKeyringTest, RootPathOfEveryKeyring) {
  struct Case {
    KeyringId id;
    const char* path;
  } const cases[] = {
      {KeyringId::kDefault, "m/44'/60'/0'/0"},
      {KeyringId::kSolana, "m/44'/501'"},
      {KeyringId::kFilecoin, "m/44'/461'/0'/0"},
      {KeyringId::kFilecoinTestnet, "m/44'/1'/0'/0"},
      {KeyringId::kBitcoin84, "m/84'/0'"},
      {KeyringId::kBitcoin84Testnet, "m/84'/1'"},
      {KeyringId::kZCashMainnet, "m/44'/133'"},
      {KeyringId::kZCashTestnet, "m/44'/1'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetRootPath(c.id), c.path) << c.id;
  }
}

TEST(HDKeyringTest, ValueOutsideTheEnumerationHasNoRootPath) {
  logging::SetLogMessageHandler(&DropLog);
  for (int32_t id : {-1, 8, 100, 0x7fffffff}) {
    EXPECT_EQ(GetRootPath(static_cast<KeyringId>(id)), "") << id;
  }
  logging::SetLogMessageHandler(nullptr);
}

// Each keyring's first HD account is the key at its root path followed by
// its account step, so every keyring really derives below its own root.
class KeyringRootTest : public testing::Test {
 protected:
  void SetUp() override {
    seed_ = *bip39::MnemonicToSeed(kMnemonic, "");
    master_ = HDKey::GenerateFromSeed(seed_);
    ASSERT_TRUE(master_);
  }

  std::vector<uint8_t> PublicKeyAt(KeyringId id, std::string_view step) const {
    auto key = master_->DeriveChildFromPath(GetRootPath(id) + "/" +
                                            std::string(step));
    return key ? key->GetPublicKeyBytes() : std::vector<uint8_t>();
  }

  void ExpectFirstAccountAt(Secp256k1HDKeyring& keyring, KeyringId id,
                            std::string_view step) {
    SCOPED_TRACE(testing::Message() << id);
    auto added = keyring.AddNewHDAccount();
    ASSERT_TRUE(added);
    HDKey* key = keyring.GetHDKeyFromAddress(added->address);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->GetPublicKeyBytes(), PublicKeyAt(id, step));
  }

  SecureByteVector seed_;
  std::unique_ptr<HDKey> master_;
};

TEST_F(KeyringRootTest, Secp256k1KeyringsDeriveBelowTheirRoots) {
  EthereumKeyring ethereum(seed_);
  ExpectFirstAccountAt(ethereum, KeyringId::kDefault, "0");
  FilecoinKeyring filecoin(seed_, "f");
  ExpectFirstAccountAt(filecoin, KeyringId::kFilecoin, "0");
  FilecoinKeyring filecoin_test(seed_, "t");
  ExpectFirstAccountAt(filecoin_test, KeyringId::kFilecoinTestnet, "0");
  BitcoinKeyring bitcoin(seed_, /*testnet=*/false);
  ExpectFirstAccountAt(bitcoin, KeyringId::kBitcoin84, "0'");
  BitcoinKeyring bitcoin_test(seed_, /*testnet=*/true);
  ExpectFirstAccountAt(bitcoin_test, KeyringId::kBitcoin84Testnet, "0'");
  ZCashKeyring zcash(seed_, /*testnet=*/false);
  ExpectFirstAccountAt(zcash, KeyringId::kZCashMainnet, "0'");
  ZCashKeyring zcash_test(seed_, /*testnet=*/true);
  ExpectFirstAccountAt(zcash_test, KeyringId::kZCashTestnet, "0'");
}

TEST_F(KeyringRootTest, SolanaKeyringDerivesBelowItsRoot) {
  SolanaKeyring keyring(seed_);
  auto added = keyring.AddNewHDAccount();
  ASSERT_TRUE(added);
  HDKeyEd25519* key = keyring.GetHDKeyFromAddress(added->address);
  ASSERT_TRUE(key);
  auto ed_master = HDKeyEd25519::GenerateFromSeed(seed_);
  ASSERT_TRUE(ed_master);
  auto expected =
      ed_master->DeriveChildFromPath(GetRootPath(KeyringId::kSolana) + "/0'/0'");
  ASSERT_TRUE(expected);
  EXPECT_EQ(key->GetPublicKeyBytes(), expected->GetPublicKeyBytes());
}

}  // namespace
}  // namespace talvex_wallet
