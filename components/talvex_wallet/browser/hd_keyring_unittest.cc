/*
 * Checks that the wallet's keyrings derive the right accounts from one fixed BIP-39 phrase. The
 * first test compares a first address per network with constants from outside references, so it
 * covers the way from seed to address text. The KeyringRootTest cases compare public keys instead:
 * they add an account to a keyring, then walk GetRootPath plus the account step from a master key
 * of the same seed. A further test feeds GetRootPath numbers outside the enumeration and expects
 * the empty text.
 */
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

// Twelve words carry 128 bits of entropy and a 4-bit checksum. The last word stands at index 3 of
// the word list: its low four bits, 0011, are the checksum of sixteen zero bytes.
constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";

// Returning true tells the logging code that the message is dealt with, so it is not printed.
bool DropLog(logging::LogSeverity, const char*, int, const std::string&) {
  return true;
}

// The first account of every keyring for BIP-39's all-zero phrase, as the
// outside references give it: Ethereum, Solana and Bitcoin mainnet as
// published with that phrase's test vectors; the rest computed with
// ethers, @solana/web3.js, bitcoinjs-lib, @zondax/filecoin-signing-tools and
// @scure/bip32 with @scure/base (Zcash transparent prefixes 1cb8 and 1d25).
TEST(HDKeyringTest, EveryKeyringDerivesThePublishedFirstAddress) {
  const SecureByteVector seed = *bip39::MnemonicToSeed(kMnemonic, "");
  struct Case {
    KeyringId id;
    const char* address;
  } const cases[] = {
      {KeyringId::kDefault, "0x9858EfFD232B4033E47d90003D41EC34EcaEda94"},
      {KeyringId::kSolana, "HAgk14JpMQLgt6rVgv7cBQFJWFto5Dqxi472uT3DKpqk"},
      {KeyringId::kFilecoin, "f1qode47ievxlxzk6z2viuovedabmn3tq6t57uqhq"},
      {KeyringId::kFilecoinTestnet, "t1nplex3wgsdyunrpcrsbt5kgavusj6iwf5l2fh2a"},
      {KeyringId::kBitcoin84, "bc1qcr8te4kr609gcawutmrza0j4xv80jy8z306fyu"},
      {KeyringId::kBitcoin84Testnet, "tb1q6rz28mcfaxtmd6v789l9rrlrusdprr9pqcpvkl"},
      {KeyringId::kZCashMainnet, "t1XVXWCvpMgBvUaed4XDqWtgQgJSu1Ghz7F"},
      {KeyringId::kZCashTestnet, "tmF1xjfhsSzhy55dmhorzTnKjtHhZmPKzts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id);
    std::string address;
    switch (c.id) {
      case KeyringId::kDefault:
        address = EthereumKeyring(seed).AddNewHDAccount()->address;
        break;
      case KeyringId::kSolana:
        address = SolanaKeyring(seed).AddNewHDAccount()->address;
        break;
      case KeyringId::kFilecoin:
      case KeyringId::kFilecoinTestnet:
        address = FilecoinKeyring(seed, c.id == KeyringId::kFilecoin ? "f" : "t")
                      .AddNewHDAccount()
                      ->address;
        break;
      case KeyringId::kBitcoin84:
      case KeyringId::kBitcoin84Testnet:
        // No account is added here: the address is read directly by its three indexes. An empty
        // optional becomes an empty text, so a failure shows as a mismatch below.
        address = BitcoinKeyring(seed, c.id == KeyringId::kBitcoin84Testnet)
                      .GetAddress(0, 0, 0)
                      .value_or("");
        break;
      case KeyringId::kZCashMainnet:
      case KeyringId::kZCashTestnet:
        address = ZCashKeyring(seed, c.id == KeyringId::kZCashTestnet)
                      .GetAddress(0, 0, 0)
                      .value_or("");
        break;
    }
    EXPECT_EQ(address, c.address);
  }
}

TEST(HDKeyringTest, ValueOutsideTheEnumerationHasNoRootPath) {
  // GetRootPath logs an error for each value below; the handler keeps these expected errors out of
  // the test output.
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

  // For kFilecoin and step 0 the path is m/44'/461'/0'/0/0. A failed derivation gives an empty
  // vector, which cannot equal a 33-byte key, so the caller's comparison fails.
  std::vector<uint8_t> PublicKeyAt(KeyringId id, std::string_view step) const {
    auto key = master_->DeriveChildFromPath(GetRootPath(id) + "/" +
                                            std::string(step));
    return key ? key->GetPublicKeyBytes() : std::vector<uint8_t>();
  }

  // A failed ASSERT ends this helper alone; the calling test goes on with its next keyring.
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
  // The Bitcoin root stops one level above a hardened account step, so the key compared is the one
  // at m/84'/0'/0'.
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
  // master_ is a secp256k1 key; Solana's tree is an Ed25519 one and needs its own master from the
  // same seed.
  auto ed_master = HDKeyEd25519::GenerateFromSeed(seed_);
  ASSERT_TRUE(ed_master);
  // The account sits two hardened steps below the root, at m/44'/501'/0'/0'; SLIP-10 defines no
  // unhardened steps for Ed25519.
  auto expected =
      ed_master->DeriveChildFromPath(GetRootPath(KeyringId::kSolana) + "/0'/0'");
  ASSERT_TRUE(expected);
  EXPECT_EQ(key->GetPublicKeyBytes(), expected->GetPublicKeyBytes());
}

}  // namespace
}  // namespace talvex_wallet
