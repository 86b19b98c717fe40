// The keyring service's first accounts against outside implementations
// (ethers, @solana/web3.js, bitcoinjs-lib, @zondax/filecoin-signing-tools)
// for the same recovery phrase.
#include <string>

#include "base/test/required_tool.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Sets a wallet built on in-memory preferences beside outside implementations fed the same
// recovery phrase. A test creates or restores the wallet, waits for the reply, collects addresses
// or keys from the still unlocked service and compares them with the JSON a Node script returns.
// Where signatures are involved, ours are sent to the script, which reports whether they verify.
class KeyringServiceCrossCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = test::NodeReferenceMissing(
        {"ethers", "@solana/web3.js", "bitcoinjs-lib", "@zondax/filecoin-signing-tools",
         "@scure/bip32", "@noble/hashes"});
    if (!missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL("outside implementations unavailable: " + missing);
    }
    // Registration comes before the service is built, because preferences must be registered
    // before anything reads or observes them.
    RegisterKeyringServiceProfilePrefs(profile_prefs_.registry());
    RegisterKeyringServiceLocalStatePrefs(local_state_.registry());
    service_ = std::make_unique<KeyringService>(&profile_prefs_, &local_state_);
  }

  // Our first address of each coin, by the reference's names.
  nlohmann::json OurAddresses() {
    // Needs an unlocked wallet and changes it: two Filecoin accounts are added on the way, so each
    // test calls this once.
    nlohmann::json ours;
    // Finished before any account is added below: the reference is to the service's cached list,
    // which is built again after accounts change.
    for (const auto& account : service_->GetAllAccountInfos()) {
      if (account->account_id->keyring_id == mojom::KeyringId::kDefault) {
        ours["ethereum"] = account->address;
      } else if (account->account_id->keyring_id == mojom::KeyringId::kSolana) {
        ours["solana"] = account->address;
      }
    }
    const struct {
      const char* name;
      mojom::KeyringId id;
    } others[] = {{"bitcoin", mojom::KeyringId::kBitcoin84},
                  {"bitcoin_testnet", mojom::KeyringId::kBitcoin84Testnet},
                  {"filecoin", mojom::KeyringId::kFilecoin},
                  {"filecoin_testnet", mojom::KeyringId::kFilecoinTestnet}};
    for (const auto& other : others) {
      // Filecoin accounts are added as a user would; Bitcoin accounts are
      // named by index, so their first receive address is asked for.
      if (other.id == mojom::KeyringId::kFilecoin ||
          other.id == mojom::KeyringId::kFilecoinTestnet) {
        auto account = service_->AddAccountSync(other.id, "Filecoin Account 1");
        // A failed add becomes an empty address, which shows up as a mismatch in the comparison
        // instead of a null dereference.
        ours[other.name] = account ? account->address : "";
      } else {
        // Account 0 with key id (0, 0) means change 0, index 0, so the mainnet keyring answers for
        // m/84'/0'/0'/0/0. No Bitcoin account has to be stored for this.
        ours[other.name] =
            service_->GetBitcoinDiscoveryAddress(other.id, 0, mojom::BitcoinKeyId(0, 0))
                .value_or("");
      }
    }
    return ours;
  }

  // Few rounds per password: these tests are about the keyring, not the
  // cost of its key derivation.
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple profile_prefs_;
  TestingPrefServiceSimple local_state_;
  // Declared last so that it is destroyed first: the service keeps raw pointers to both preference
  // stores and needs the task environment for its timers and replies.
  std::unique_ptr<KeyringService> service_;
};

TEST_F(KeyringServiceCrossCheckTest, ANewWalletHasTheReferenceAddressesOfItsPhrase) {
  base::test::TestFuture<const std::string&> created;
  service_->CreateWallet("cross-check password", created.GetCallback());
  // Get() runs the message loop until the reply arrives; the password key is derived on the thread
  // pool, so no phrase exists when CreateWallet returns.
  const std::string mnemonic = created.Get();
  ASSERT_FALSE(mnemonic.empty());
  const nlohmann::json reference =
      test::RunNodeReference("keyring_cross_check.mjs", {{"mnemonic", mnemonic}});
  ASSERT_TRUE(reference.is_object());
  // Whole objects are compared, so a missing or extra coin fails as well as a wrong address. The
  // phrase is new on each run and is printed so that a failure can be repeated.
  EXPECT_EQ(OurAddresses(), reference) << mnemonic;
}

TEST_F(KeyringServiceCrossCheckTest, ARestoredWalletHasTheReferenceAddressesOfItsPhrase) {
  const std::string mnemonic =
      "legal winner thank year wave sausage worth useful legal winner thank yellow";
  base::test::TestFuture<bool> restored;
  service_->RestoreWallet(mnemonic, "cross-check password", false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  const nlohmann::json reference =
      test::RunNodeReference("keyring_cross_check.mjs", {{"mnemonic", mnemonic}});
  ASSERT_TRUE(reference.is_object());
  EXPECT_EQ(OurAddresses(), reference);
}

// Bitcoin and Zcash keys by key id, their digest signatures, a Zcash
// transparent address and the Ethereum account's encryption key, against
// @scure/bip32 and @noble/curves.
TEST_F(KeyringServiceCrossCheckTest, KeysSignaturesAndTheEncryptionKeyMatchTheReference) {
  const std::string mnemonic =
      "legal winner thank year wave sausage worth useful legal winner thank yellow";
  base::test::TestFuture<bool> restored;
  service_->RestoreWallet(mnemonic, "cross-check password", false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  // These have to be the first accounts of their keyrings, index 0, since the reference paths
  // below are all under account 0'.
  auto bitcoin = service_->AddAccountSync(mojom::KeyringId::kBitcoin84, "Bitcoin 1");
  auto zcash = service_->AddAccountSync(mojom::KeyringId::kZCashMainnet, "Zcash 1");
  ASSERT_TRUE(bitcoin && zcash);
  std::vector<uint8_t> digest_bytes;
  // 64 hex digits make 32 bytes, sixteen of 0xaa and sixteen of 0x55; Bitcoin signing answers none
  // for any other digest length.
  ASSERT_TRUE(base::HexStringToBytes(std::string(32, 'a') + std::string(32, '5'), &digest_bytes));

  // Change 1, index 4: the last two steps of m/84'/0'/0'/1/4.
  auto bitcoin_key = mojom::BitcoinKeyId::New(1, 4);
  auto bitcoin_pubkey = service_->GetBitcoinPubkey(*bitcoin->account_id, bitcoin_key);
  auto bitcoin_der =
      service_->SignMessageByBitcoinKeyring(*bitcoin->account_id, bitcoin_key, digest_bytes);
  // Account 0, change 0, index 2, matching m/44'/133'/0'/0/2. The account part must equal the
  // stored account's own index for the address lookup below.
  auto zcash_key = mojom::ZCashKeyId::New(0, 0, 2);
  auto zcash_pubkey = service_->GetZCashPubKey(*zcash->account_id, zcash_key);
  auto zcash_der =
      service_->SignMessageByZCashKeyring(*zcash->account_id, zcash_key, digest_bytes);
  auto zcash_address = service_->GetZCashAddress(*zcash->account_id, *zcash_key);
  ASSERT_TRUE(bitcoin_pubkey && bitcoin_der && zcash_pubkey && zcash_der && zcash_address);

  const std::string digest_text = HexEncodeLower(digest_bytes);
  const nlohmann::json reference = test::RunNodeReference(
      "keyring_keys_cross_check.mjs",
      {{"mnemonic", mnemonic},
       {"keys",
        {{{"path", "m/84'/0'/0'/1/4"},
          {"digest", digest_text},
          {"der", HexEncodeLower(*bitcoin_der)},
          {"zcash_prefix", "1cb8"}},
         {{"path", "m/44'/133'/0'/0/2"},
          {"digest", digest_text},
          {"der", HexEncodeLower(*zcash_der)},
          {"zcash_prefix", "1cb8"}}}}});
  ASSERT_TRUE(reference.is_object());
  // Answers are read in the order the keys were sent: 0 is Bitcoin, 1 is Zcash.
  EXPECT_EQ(reference["keys"][0]["pubkey"], HexEncodeLower(*bitcoin_pubkey));
  EXPECT_TRUE(reference["keys"][0]["verifies"]);
  EXPECT_EQ(reference["keys"][1]["pubkey"], HexEncodeLower(*zcash_pubkey));
  EXPECT_TRUE(reference["keys"][1]["verifies"]);
  EXPECT_EQ(reference["keys"][1]["zcash_address"], (*zcash_address)->address_string);

  mojom::AccountIdPtr ethereum;
  for (const auto& account : service_->GetAllAccountInfos()) {
    if (account->account_id->keyring_id == mojom::KeyringId::kDefault) {
      // Cloned because the list owns its ids and mojom pointers cannot be copied.
      ethereum = account->account_id.Clone();
      break;
    }
  }
  ASSERT_TRUE(ethereum);
  // An empty optional never equals a string, so a missing key fails here without being
  // dereferenced.
  EXPECT_EQ(service_->GetEncryptionPublicKeyByDefaultKeyring(*ethereum),
            reference["eth_encryption_public_key"].get<std::string>());
}

}  // namespace
}  // namespace talvex_wallet
