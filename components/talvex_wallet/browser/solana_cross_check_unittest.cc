// Solana messages and transactions against @solana/web3.js: for random
// instructions (repeated keys with differing flags, extra signers, lookup
// tables), the legacy message we build, the version-0 message we read and
// write again, and the transactions our keyring signs are byte for byte
// those of the reference.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/solana_message.h"
#include "components/talvex_wallet/browser/solana_transaction.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "nlohmann/json.hpp"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Restores our keyring and also goes into the request, so that both sides derive their keys from
// the same words.
constexpr char kMnemonic[] =
    "test test test test test test test test test test test junk";
// Applies to legacy and version-0 messages separately, so a run has 40 cases.
constexpr int kCasesPerKind = 20;

std::string RandomKey(std::mt19937& random) {
  std::vector<uint8_t> bytes(32);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return EncodeBase58(bytes);
}

// Kept small on purpose: with three signers, six accounts and three programs, up to four
// instructions often name the same key, which makes the message builder merge flags.
struct Pools {
  std::vector<std::string> signers;     // never in a lookup table
  std::vector<std::string> accounts;    // may be in a table
  std::vector<std::string> programs;
};

// 1 to 4 instructions drawing on small pools, so keys repeat with other
// flags; the payer sometimes appears as a plain account.
std::vector<SolanaInstruction> RandomInstructions(std::mt19937& random, const Pools& pools,
                                                  const std::string& payer) {
  std::vector<SolanaInstruction> instructions;
  const int count = 1 + random() % 4;
  for (int i = 0; i < count; ++i) {
    std::vector<SolanaAccountMeta> metas;
    // Zero to five accounts, so instructions without any account are covered too.
    const int accounts = random() % 6;
    for (int a = 0; a < accounts; ++a) {
      const int pick = random() % 10;
      // One pick in ten is the payer, three in ten a signer and six in ten a plain account. Only
      // the payer's signer flag is random; the other two kinds have theirs fixed.
      if (pick == 0) {
        metas.emplace_back(payer, std::nullopt, random() % 2, random() % 2);
      } else if (pick < 4) {
        metas.emplace_back(pools.signers[random() % pools.signers.size()], std::nullopt, true,
                           random() % 2);
      } else {
        metas.emplace_back(pools.accounts[random() % pools.accounts.size()], std::nullopt, false,
                           random() % 2);
      }
    }
    // Zero to 23 bytes, so empty data occurs as well.
    std::vector<uint8_t> data(random() % 24);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
    instructions.emplace_back(pools.programs[random() % pools.programs.size()], std::move(metas),
                              std::move(data));
  }
  return instructions;
}

// Uses the field names of web3.js instructions and keeps the accounts in order, since their order
// is part of the compiled bytes. The data travels as lowercase hex.
nlohmann::json InstructionsJson(const std::vector<SolanaInstruction>& instructions) {
  nlohmann::json list = nlohmann::json::array();
  for (const SolanaInstruction& instruction : instructions) {
    nlohmann::json keys = nlohmann::json::array();
    for (const SolanaAccountMeta& meta : instruction.accounts()) {
      keys.push_back({{"pubkey", meta.pubkey},
                      {"isSigner", meta.is_signer},
                      {"isWritable", meta.is_writable}});
    }
    list.push_back({{"programId", instruction.program_id()},
                    {"keys", keys},
                    {"data", HexEncodeLower(instruction.data())}});
  }
  return list;
}

// Gives the test a keyring restored from kMnemonic and the id of a Solana account in it, which
// serves as payer and signer.
class SolanaCrossCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    // Checked before anything is set up, so without the Node packages keyring_ stays null.
    const std::string missing =
        test::NodeReferenceMissing({"@solana/web3.js", "ethers", "@noble/hashes"});
    if (!missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL("outside implementations unavailable: " + missing);
    }
    // Preferences have to be registered before the keyring service, which is handed both stores,
    // can use them.
    RegisterKeyringServiceProfilePrefs(profile_prefs_.registry());
    RegisterKeyringServiceLocalStatePrefs(local_state_.registry());
    keyring_ = std::make_unique<KeyringService>(&profile_prefs_, &local_state_);
    base::test::TestFuture<bool> restored;
    keyring_->RestoreWallet(kMnemonic, "a password of tests", false, restored.GetCallback());
    ASSERT_TRUE(restored.Get());
    // If the wallet lists several Solana accounts, the last one is kept. The comparison with the
    // reference's payer below shows whether both sides mean the same one.
    for (const auto& account : keyring_->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kSol) {
        account_ = account->account_id.Clone();
      }
    }
    ASSERT_TRUE(account_);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there is no keyring to shut down.
    if (keyring_) keyring_->Shutdown();
  }

  // Declared ahead of keyring_, so it is in force before the keyring is built and is destroyed
  // after it.
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  base::test::TaskEnvironment task_environment_;
  TestingPrefServiceSimple profile_prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<KeyringService> keyring_;
  mojom::AccountIdPtr account_;
};

TEST_F(SolanaCrossCheckTest, MessagesAndSignedTransactionsAreTheReferencesBytes) {
  // A fixed seed makes every run draw the same cases, so a failure can be repeated. Adding or
  // reordering draws changes all the cases after that point.
  std::mt19937 random(20261219);
  Pools pools;
  for (int i = 0; i < 3; ++i) pools.signers.push_back(RandomKey(random));
  for (int i = 0; i < 6; ++i) pools.accounts.push_back(RandomKey(random));
  for (int i = 0; i < 3; ++i) pools.programs.push_back(RandomKey(random));
  const std::string& payer = account_->address;

  struct Case {
    bool v0;
    std::string blockhash;
    std::vector<SolanaInstruction> instructions;
  };
  // Holds our side of each case at the same index as its entry in the request; the replies are
  // matched to it by that index.
  std::vector<Case> cases;
  nlohmann::json request = {{"mnemonic", kMnemonic}, {"cases", nlohmann::json::array()}};
  for (int i = 0; i < 2 * kCasesPerKind; ++i) {
    // Cases 0 to 19 are legacy and 20 to 39 version 0. Brace initialization evaluates left to
    // right, so the blockhash is always drawn before the instructions.
    Case c{i >= kCasesPerKind, RandomKey(random), RandomInstructions(random, pools, payer)};
    nlohmann::json item = {{"kind", c.v0 ? "v0" : "legacy"},
                           {"blockhash", c.blockhash},
                           {"instructions", InstructionsJson(c.instructions)}};
    if (c.v0) {
      // One or two tables holding some of the plain accounts among
      // addresses of their own.
      nlohmann::json tables = nlohmann::json::array();
      const int table_count = 1 + random() % 2;
      for (int t = 0; t < table_count; ++t) {
        nlohmann::json addresses = nlohmann::json::array();
        for (int a = 0; a < 5; ++a) {
          // Each address is, with even odds, a pool account or a fresh key. Pool accounts are what
          // lets an instruction's account be loaded through a table; signers and programs are
          // never put in on purpose.
          addresses.push_back(random() % 2 ? pools.accounts[random() % pools.accounts.size()]
                                           : RandomKey(random));
        }
        tables.push_back({{"key", RandomKey(random)}, {"addresses", addresses}});
      }
      item["tables"] = tables;
    }
    request["cases"].push_back(item);
    cases.push_back(std::move(c));
  }

  const nlohmann::json reply = test::RunNodeReference("solana_cross_check.mjs", request);
  // The loop below indexes the reply by case number, so a reply of another shape or length has to
  // stop the test here.
  ASSERT_TRUE(reply.is_array() && reply.size() == cases.size()) << reply.dump();
  int lookups_seen = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << request["cases"][i].dump());
    const nlohmann::json& expected = reply[i];
    ASSERT_FALSE(expected.contains("error")) << expected.dump();
    // A differing payer would make every byte comparison fail, so a mismatch in key derivation is
    // reported first and by itself.
    ASSERT_EQ(expected["payer"], payer);
    // The reference sends bare hex, while the parser is given the prefixed form.
    const std::vector<uint8_t> reference_message =
        *PrefixedHexStringToBytesOpt("0x" + expected["message"].get<std::string>());
    const std::vector<uint8_t> reference_tx =
        *PrefixedHexStringToBytesOpt("0x" + expected["transaction"].get<std::string>());

    std::optional<SolanaMessage> message;
    if (!cases[i].v0) {
      // Legacy messages are compiled here from the same instructions the reference received, which
      // tests key order, flag merging and header counts as well as the encoding.
      message = SolanaMessage::BuildLegacy(cases[i].blockhash, 0, payer, cases[i].instructions);
      ASSERT_TRUE(message);
      EXPECT_EQ(HexEncodeLower(*message->Serialize(nullptr)), expected["message"]);
    } else {
      // Our reader and writer over the reference's version-0 bytes.
      message = SolanaMessage::Deserialize(reference_message);
      ASSERT_TRUE(message);
      EXPECT_EQ(message->version(), SolanaMessageVersion::kV0);
      // Counts table lookups, not the accounts they load; the check after the loop relies on it.
      lookups_seen += message->address_table_lookups().size();
      EXPECT_EQ(HexEncodeLower(*message->Serialize(nullptr)), expected["message"]);
    }
    // Every form of the message gives the same bytes again.
    std::optional<SolanaMessage> read_back = SolanaMessage::Deserialize(reference_message);
    ASSERT_TRUE(read_back);
    // Compares the optional itself, so a failed serialization is a test failure and not a
    // dereference of nothing.
    EXPECT_EQ(read_back->Serialize(nullptr), reference_message);
    std::optional<SolanaMessage> stored = SolanaMessage::FromValue(message->ToValue());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, *message);

    // The transaction passes through its record form before signing, so anything lost in that
    // conversion would show up in the signed bytes.
    SolanaTransaction tx(*message);
    std::unique_ptr<SolanaTransaction> from_record =
        SolanaTransaction::FromSolanaTxData(tx.ToSolanaTxData());
    ASSERT_TRUE(from_record);
    const std::optional<std::vector<uint8_t>> signed_tx =
        from_record->SignToWireBytes(keyring_.get(), account_, std::nullopt);
    ASSERT_TRUE(signed_tx);
    // Ed25519 signatures are deterministic, so the same key and message must give the same
    // signature and whole transactions can be compared.
    EXPECT_EQ(HexEncodeLower(*signed_tx), expected["transaction"]);
    std::unique_ptr<SolanaTransaction> wire = SolanaTransaction::FromWireBytes(reference_tx);
    ASSERT_TRUE(wire);
    EXPECT_EQ(wire->message().Serialize(nullptr), reference_message);
  }
  // The random tables did load accounts through lookups.
  EXPECT_GT(lookups_seen, 5);
}

}  // namespace
}  // namespace talvex_wallet
