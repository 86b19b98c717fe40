// The transaction service end to end against a real Ethereum node: anvil on
// loopback with the reference script's deployed token contracts. Requests go
// through the service's interfaces; the keyring signs; the JSON-RPC service
// sends; the block tracker's polls confirm; the reference (ethers) reads the
// chain back. The profile's preferences are JSON files and its transactions
// a value store on disk, so the test can restart the browser mid-flow.
#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include <algorithm>
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/threading/platform_thread.h"
#include "base/test/required_tool.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/decentralized_dns/core/utils.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/eth_block_tracker.h"
#include "components/talvex_wallet/browser/eth_logs_tracker.h"
#include "components/talvex_wallet/browser/eth_tx_manager.h"
#include "components/talvex_wallet/browser/fil_block_tracker.h"
#include "components/talvex_wallet/browser/filecoin_node_fixture.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/tx_service_test_utils.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/test/anvil_node.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "base/json/json_reader.h"
#include "base/synchronization/lock.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::TransactionStatus;
using talvex_wallet::test::AnvilNode;
using talvex_wallet::test::NodeReferenceMissing;
using talvex_wallet::test::RunNodeReference;

constexpr uint64_t kChainId = 31337;
constexpr char kChainIdHex[] = "0x7a69";
constexpr char kPassword[] = "a new wallet of tests";
constexpr char kHolder[] = "0xf39Fd6e51aad88F6F4ce6aB8827279cffFb92266";
constexpr char kRecipient[] = "0x70997970C51812dc3A010C7d01b50e0d17dc79C8";

// A decimal text of the reference as a number (token balances exceed 64
// bits).
unsigned __int128 Decimal(const nlohmann::json& text) {
  unsigned __int128 value = 0;
  for (char c : text.get<std::string>()) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

class TxServiceAnvilTest : public testing::Test {
 public:
  static void SetUpTestSuite() {
    if (!AnvilNode::Missing().empty() || !NodeReferenceMissing({"ethers", "solc"}).empty()) return;
    node_ = AnvilNode::Start(kChainId).release();
    if (!node_) return;
    fixture_ = new nlohmann::json(RunNodeReference(
        "chain_fixture.mjs", {{"rpc", node_->url().spec()}, {"chainId", kChainId},
                              {"action", "deploy"}}));
  }
  static void TearDownTestSuite() {
    delete node_;
    node_ = nullptr;
    delete fixture_;
    fixture_ = nullptr;
  }

 protected:
  void SetUp() override {
    if (std::string missing = AnvilNode::Missing(); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    if (std::string missing = NodeReferenceMissing({"ethers", "solc"}); !missing.empty()) {
      SKIP_OR_FAIL_WITHOUT_TOOL(missing);
    }
    ASSERT_TRUE(node_) << "anvil did not start";
    ASSERT_TRUE(fixture_ && fixture_->is_object()) << "the contracts were not deployed";
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    Rpc("evm_setAutomine", nlohmann::json::array({true}));
    StartBrowser();

    TestFuture<bool> restored;
    keyring_->RestoreWallet(AnvilNode::kMnemonic, kPassword, false, restored.GetCallback());
    ASSERT_TRUE(restored.Get());
    for (const auto& account : keyring_->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kEth) {
        from_ = account->account_id.Clone();
        break;
      }
    }
    ASSERT_TRUE(from_);
    ASSERT_EQ(from_->address, kHolder);

    ASSERT_TRUE(test::AddTestChain(*json_rpc_, kChainIdHex, "Anvil", node_->url(), "ETH", 18,
                                   mojom::CoinType::kEth));
    ASSERT_TRUE(json_rpc_->SetNetwork(kChainIdHex, mojom::CoinType::kEth, std::nullopt));
  }

  void TearDown() override {
    StopBrowser();
    if (node_) Rpc("evm_setAutomine", nlohmann::json::array({true}));
  }

  std::unique_ptr<PrefService> OpenPrefs(const std::string& name, bool profile) {
    return test::OpenWalletTestPrefs(temp_dir_.GetPath(), name, profile);
  }

  void StartBrowser() {
    prefs_ = OpenPrefs("Preferences", true);
    local_state_ = OpenPrefs("Local State", false);
    keyring_ = std::make_unique<KeyringService>(prefs_.get(), local_state_.get());
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 prefs_.get(), local_state_.get());
    AddChainIdToStoredTransactions(prefs_.get());
    tx_service_ = std::make_unique<TxService>(json_rpc_.get(), keyring_.get(), prefs_.get(),
                                              temp_dir_.GetPath(),
                                              base::SequencedTaskRunner::GetCurrentDefault());
    tx_service_->Bind(remote_.BindNewPipeAndPassReceiver());
    tx_service_->Bind(eth_remote_.BindNewPipeAndPassReceiver());
    observer_ = std::make_unique<test::RecordingTxObserver>();
    remote_->AddObserver(observer_->receiver.BindNewPipeAndPassRemote());
    while (!tx_service_->IsStorageLoaded()) base::RunLoop().RunUntilIdle();
  }

  void StopBrowser() {
    if (!tx_service_) return;
    remote_.reset();
    eth_remote_.reset();
    observer_.reset();
    tx_service_.reset();
    json_rpc_.reset();
    keyring_->Shutdown();
    keyring_.reset();
    prefs_.reset();
    local_state_.reset();
    task_environment_.RunUntilIdle();
  }

  static nlohmann::json Rpc(const std::string& method, nlohmann::json params) {
    nlohmann::json reply = RunNodeReference(
        "chain_fixture.mjs",
        {{"rpc", node_->url().spec()},
         {"chainId", kChainId},
         {"action", "query"},
         {"calls", {{{"kind", "rpc"}, {"method", method}, {"params", params}}}}});
    return reply.is_array() && !reply.empty() ? reply[0].value("value", nlohmann::json())
                                              : nlohmann::json();
  }
  static nlohmann::json Reference(nlohmann::json call) {
    nlohmann::json reply = RunNodeReference(
        "chain_fixture.mjs",
        {{"rpc", node_->url().spec()}, {"chainId", kChainId}, {"action", "query"},
         {"calls", {call}}});
    return reply.is_array() && !reply.empty() ? reply[0].value("value", nlohmann::json())
                                              : nlohmann::json();
  }
  static std::string Fixture(const char* key) { return fixture_->value(key, std::string()); }

  mojom::TxDataUnionPtr Legacy(const std::string& to, const std::string& value,
                               std::vector<uint8_t> data = {}) {
    return mojom::TxDataUnion::NewEthTxData(
        mojom::TxData::New("", "", "", to, value, std::move(data), false, std::nullopt));
  }
  mojom::TxDataUnionPtr Eip1559(const std::string& to, const std::string& value,
                                std::vector<uint8_t> data = {}) {
    return mojom::TxDataUnion::NewEthTxData1559(mojom::TxData1559::New(
        mojom::TxData::New("", "", "", to, value, std::move(data), false, std::nullopt),
        kChainIdHex, "", "", nullptr));
  }

  // Adds through the interface; the new record's id.
  std::string Add(mojom::TxDataUnionPtr tx_data) {
    TestFuture<bool, const std::string&, const std::string&> added;
    remote_->AddUnapprovedTransaction(std::move(tx_data), kChainIdHex, from_.Clone(),
                                      added.GetCallback());
    EXPECT_TRUE(added.Get<0>()) << added.Get<2>();
    return added.Get<1>();
  }
  bool Approve(const std::string& id, std::string* message = nullptr) {
    TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
    remote_->ApproveTransaction(mojom::CoinType::kEth, kChainIdHex, id, approved.GetCallback());
    if (message) *message = approved.Get<2>();
    return approved.Get<0>();
  }
  mojom::TransactionInfoPtr Info(const std::string& id) {
    TestFuture<mojom::TransactionInfoPtr> info;
    remote_->GetTransactionInfo(mojom::CoinType::kEth, kChainIdHex, id, info.GetCallback());
    return info.Take();
  }
  // One poll of the chain's block tracker, as its timer would run it, and
  // the receipt requests it starts.
  void PollBlocks() {
    auto& tracker =
        static_cast<EthBlockTracker&>(tx_service_->GetEthTxManager()->block_tracker());
    tracker.GetBlockNumber(kChainIdHex);
    for (int i = 0; i < 40; ++i) {
      task_environment_.RunUntilIdle();
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
  }
  // Polls as the block tracker's timer would until the record is there.
  void WaitForStatus(const std::string& id, TransactionStatus status) {
    for (int i = 0; i < 50; ++i) {
      mojom::TransactionInfoPtr info = Info(id);
      if (info && info->tx_status == status) return;
      PollBlocks();
    }
    ADD_FAILURE() << "transaction " << id << " never reached status " << status;
  }

  static inline AnvilNode* node_ = nullptr;
  static inline nlohmann::json* fixture_ = nullptr;

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::MainThreadType::IO};
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<PrefService> prefs_;
  std::unique_ptr<PrefService> local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<TxService> tx_service_;
  mojo::Remote<mojom::TxService> remote_;
  mojo::Remote<mojom::EthTxManagerProxy> eth_remote_;
  std::unique_ptr<test::RecordingTxObserver> observer_;
  mojom::AccountIdPtr from_;
};

// A plain EIP-1559 send from the wallet's page: fees from the node's fee
// history, gas limit from its estimate, the nonce from its count; the
// keyring signs, the node mines, and the receipt confirms.
TEST_F(TxServiceAnvilTest, AnEip1559SendIsPricedSignedSentAndConfirmed) {
  TestFuture<mojom::GasEstimation1559Ptr> estimation;
  eth_remote_->GetGasEstimation1559(kChainIdHex, estimation.GetCallback());
  ASSERT_TRUE(estimation.Get());
  const nlohmann::json history =
      Reference({{"kind", "fee_history"}, {"block", "latest"}});
  ASSERT_TRUE(history.is_object());
  // The suggestion pads the next block's base fee by 1.33 and adds it to
  // each speed's priority fee.
  const auto next_base_fee =
      HexValueToUint256(history["baseFeePerGas"].back().get<std::string>());
  ASSERT_TRUE(next_base_fee);
  EXPECT_EQ(HexValueToUint256(estimation.Get()->base_fee_per_gas),
            Uint256(static_cast<uint64_t>(static_cast<double>(next_base_fee->Low64()) * 1.33)));
  EXPECT_EQ(*HexValueToUint256(estimation.Get()->avg_max_fee_per_gas),
            *HexValueToUint256(estimation.Get()->avg_max_priority_fee_per_gas) +
                *HexValueToUint256(estimation.Get()->base_fee_per_gas));

  const std::string id = Add(Eip1559(kRecipient, "0x2386f26fc10000"));
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(observer_->added, std::vector<std::string>{id});
  mojom::TransactionInfoPtr info = Info(id);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->tx_status, TransactionStatus::kUnapproved);
  EXPECT_EQ(info->tx_type, mojom::TransactionType::kEthSend);
  const auto& data = info->tx_data_union->get_eth_tx_data_1559();
  EXPECT_EQ(data->base_data->gas_limit, "0x5208");  // The node's estimate: 21000.
  EXPECT_EQ(data->max_fee_per_gas, estimation.Get()->avg_max_fee_per_gas);
  EXPECT_FALSE(info->origin_info);  // The wallet's own page.

  const nlohmann::json nonce_before = Reference({{"kind", "nonce"}, {"address", kHolder}});
  ASSERT_TRUE(Approve(id));
  WaitForStatus(id, TransactionStatus::kConfirmed);
  info = Info(id);
  const nlohmann::json sent = Reference({{"kind", "transaction"}, {"hash", info->tx_hash}});
  EXPECT_EQ(sent["from"], kHolder);
  EXPECT_EQ(sent["to"], kRecipient);
  EXPECT_EQ(sent["value"], "10000000000000000");
  EXPECT_EQ(sent["nonce"], nonce_before);
  EXPECT_EQ(Reference({{"kind", "receipt"}, {"hash", info->tx_hash}})["status"], 1);
  EXPECT_FALSE(info->is_retriable);

  // Approving it again sends nothing: it is no longer unapproved.
  std::string message;
  EXPECT_FALSE(Approve(id, &message));
  EXPECT_FALSE(message.empty());
  // Nor is a rejected record ever sent.
  const std::string rejected = Add(Legacy(kRecipient, "0x1"));
  TestFuture<bool> reject;
  remote_->RejectTransaction(mojom::CoinType::kEth, kChainIdHex, rejected, reject.GetCallback());
  ASSERT_TRUE(reject.Get());
  EXPECT_FALSE(Approve(rejected));
  EXPECT_EQ(Info(rejected)->tx_status, TransactionStatus::kRejected);
  EXPECT_EQ(Reference({{"kind", "nonce"}, {"address", kHolder}}), nonce_before.get<int>() + 1);
}

// The approval's state checks, each with its error code: two approvals of
// one record made back to back send it once; a sent record takes no hardware
// signature and no edits; a record the wallet cannot sign (locked) stays
// approvable; a raw transaction the node refuses leaves the record failed.
TEST_F(TxServiceAnvilTest, ApprovalStateChecksKeepARecordFromBeingSentTwice) {
  const nlohmann::json nonce_before = Reference({{"kind", "nonce"}, {"address", kHolder}});
  const std::string id = Add(Eip1559(kRecipient, "0x1"));
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> first;
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> second;
  remote_->ApproveTransaction(mojom::CoinType::kEth, kChainIdHex, id, first.GetCallback());
  remote_->ApproveTransaction(mojom::CoinType::kEth, kChainIdHex, id, second.GetCallback());
  // Both wait for a nonce, so either may be the one that sends; exactly one
  // does, and the other is told the record no longer waits for approval.
  ASSERT_NE(first.Get<0>(), second.Get<0>()) << first.Get<2>() << " / " << second.Get<2>();
  auto& loser = first.Get<0>() ? second : first;
  EXPECT_EQ(loser.Get<1>()->get_provider_error(), mojom::ProviderError::kInvalidParams);
  EXPECT_EQ(loser.Get<2>(), GetWalletErrorMessage(kTxNotUnapprovedMessageId));
  WaitForStatus(id, TransactionStatus::kConfirmed);
  EXPECT_EQ(Reference({{"kind", "nonce"}, {"address", kHolder}}), nonce_before.get<int>() + 1);

  // No longer unapproved: a hardware signature and every edit are refused.
  TestFuture<bool, mojom::ProviderError, const std::string&> signature;
  eth_remote_->ProcessHardwareSignature(kChainIdHex, id, "0x1", "0x2", "0x3",
                                        signature.GetCallback());
  EXPECT_FALSE(signature.Get<0>());
  EXPECT_EQ(signature.Get<1>(), mojom::ProviderError::kInvalidParams);
  EXPECT_EQ(signature.Get<2>(), GetWalletErrorMessage(kTxNotUnapprovedMessageId));
  TestFuture<bool> gas, fee, data, nonce;
  eth_remote_->SetGasPriceAndLimitForUnapprovedTransaction(kChainIdHex, id, "0x1", "0x5208",
                                                           gas.GetCallback());
  eth_remote_->SetGasFeeAndLimitForUnapprovedTransaction(kChainIdHex, id, "0x1", "0x1", "0x5208",
                                                         fee.GetCallback());
  eth_remote_->SetDataForUnapprovedTransaction(kChainIdHex, id, {1, 2}, data.GetCallback());
  eth_remote_->SetNonceForUnapprovedTransaction(kChainIdHex, id, "0x0", nonce.GetCallback());
  EXPECT_FALSE(gas.Get());
  EXPECT_FALSE(fee.Get());
  EXPECT_FALSE(data.Get());
  EXPECT_FALSE(nonce.Get());
  EXPECT_EQ(Info(id)->tx_status, TransactionStatus::kConfirmed);

  // Locked, the keyring cannot sign: the record is not left approved.
  const std::string locked = Add(Eip1559(kRecipient, "0x1"));
  keyring_->Lock();
  std::string message;
  EXPECT_FALSE(Approve(locked, &message));
  EXPECT_EQ(message, GetWalletErrorMessage(kTxNotSignedMessageId));
  EXPECT_EQ(Info(locked)->tx_status, TransactionStatus::kUnapproved);
  TestFuture<bool> unlocked;
  keyring_->Unlock(kPassword, unlocked.GetCallback());
  ASSERT_TRUE(unlocked.Get());
  EXPECT_TRUE(Approve(locked, &message)) << message;
  WaitForStatus(locked, TransactionStatus::kConfirmed);

  // A nonce already used: the node refuses the raw transaction and the
  // record fails, with the node's code, instead of showing as submitted.
  const std::string stale = Add(Eip1559(kRecipient, "0x1"));
  TestFuture<bool> stale_nonce;
  eth_remote_->SetNonceForUnapprovedTransaction(kChainIdHex, stale, "0x0",
                                                stale_nonce.GetCallback());
  ASSERT_TRUE(stale_nonce.Get());
  // Observers hear of that edit, and heard of none of the refused ones.
  EXPECT_TRUE(base::test::RunUntil([&] { return observer_->updated == 1; }))
      << observer_->updated;
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> refused;
  remote_->ApproveTransaction(mojom::CoinType::kEth, kChainIdHex, stale, refused.GetCallback());
  EXPECT_FALSE(refused.Get<0>());
  EXPECT_NE(refused.Get<1>()->get_provider_error(), mojom::ProviderError::kSuccess);
  EXPECT_FALSE(refused.Get<2>().empty());
  EXPECT_EQ(Info(stale)->tx_status, TransactionStatus::kError);
  EXPECT_TRUE(Info(stale)->tx_hash.empty());
}

// ERC-20, ERC-721 and ERC-1155 transfers with the call data the proxy
// builds: the contracts accept them and the reference reads the new owner.
TEST_F(TxServiceAnvilTest, TokenTransferCallDataIsAcceptedByTheContracts) {
  TestFuture<bool, const std::vector<uint8_t>&> erc20;
  eth_remote_->MakeERC20TransferData(kRecipient, "0x5", erc20.GetCallback());
  ASSERT_TRUE(erc20.Get<0>());
  const std::string erc20_id = Add(Legacy(Fixture("erc20"), "0x0", erc20.Get<1>()));
  EXPECT_EQ(Info(erc20_id)->tx_type, mojom::TransactionType::kErc20Transfer);
  EXPECT_EQ(Info(erc20_id)->effective_recipient, base::ToLowerASCII(kRecipient));

  TestFuture<bool, const std::vector<uint8_t>&> erc721;
  eth_remote_->MakeERC721TransferFromData(kHolder, kRecipient, "0x7", Fixture("erc721"),
                                          erc721.GetCallback());
  ASSERT_TRUE(erc721.Get<0>());
  const std::string erc721_id = Add(Eip1559(Fixture("erc721"), "0x0", erc721.Get<1>()));
  // The contract answers ERC-165 for ERC-721, so the safe transfer is used.
  EXPECT_EQ(Info(erc721_id)->tx_type, mojom::TransactionType::kErc721SafeTransferFrom);

  TestFuture<bool, const std::vector<uint8_t>&> erc1155;
  eth_remote_->MakeERC1155TransferFromData(kHolder, kRecipient, "0x3", "0x2",
                                           Fixture("erc1155"), erc1155.GetCallback());
  ASSERT_TRUE(erc1155.Get<0>());
  EXPECT_EQ(erc1155.Get<1>().size(), 196u);
  const std::string erc1155_id = Add(Legacy(Fixture("erc1155"), "0x0", erc1155.Get<1>()));

  const nlohmann::json erc20_before = Reference(
      {{"kind", "erc20"}, {"contract", Fixture("erc20")}, {"owner", kRecipient},
       {"spender", kHolder}});
  const nlohmann::json erc1155_before = Reference(
      {{"kind", "erc1155"}, {"contract", Fixture("erc1155")}, {"owner", kRecipient},
       {"token_id", 3}});
  ASSERT_TRUE(erc20_before.is_object()) << erc20_before.dump();
  ASSERT_TRUE(erc1155_before.is_object()) << erc1155_before.dump();
  for (const std::string& id : {erc20_id, erc721_id, erc1155_id}) {
    std::string message;
    ASSERT_TRUE(Approve(id, &message))
        << message << " gas limit "
        << Info(id)->tx_data_union->get_eth_tx_data_1559()->base_data->gas_limit;
    WaitForStatus(id, TransactionStatus::kConfirmed);
  }
  EXPECT_TRUE(Decimal(Reference({{"kind", "erc20"}, {"contract", Fixture("erc20")},
                                 {"owner", kRecipient}, {"spender", kHolder}})["balance"]) ==
              Decimal(erc20_before["balance"]) + 5);
  EXPECT_EQ(Reference({{"kind", "erc721"}, {"contract", Fixture("erc721")},
                       {"token_id", 7}})["owner"],
            kRecipient);
  EXPECT_TRUE(Decimal(Reference({{"kind", "erc1155"}, {"contract", Fixture("erc1155")},
                                 {"owner", kRecipient}, {"token_id", 3}})["balance"]) ==
              Decimal(erc1155_before["balance"]) + 2);
}

// With automine off a sent transaction waits in the node's pool; a speed-up
// replaces it with the same nonce and a higher price. Once mined, the
// tracker's poll confirms the replacement and drops the original.
TEST_F(TxServiceAnvilTest, SpeedupAndCancelReplaceAPendingTransaction) {
  Rpc("evm_setAutomine", nlohmann::json::array({false}));
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "speed-up");
    const std::string original = Add(Legacy(kRecipient, "0x64"));
    ASSERT_TRUE(Approve(original));
    EXPECT_EQ(Info(original)->tx_status, TransactionStatus::kSubmitted);
    EXPECT_TRUE(tx_service_->GetEthTxManager()->block_tracker().IsRunning(kChainIdHex));

    TestFuture<bool, const std::string&, const std::string&> replaced;
    remote_->SpeedupOrCancelTransaction(mojom::CoinType::kEth, kChainIdHex, original, cancel,
                                        replaced.GetCallback());
    ASSERT_TRUE(replaced.Get<0>()) << replaced.Get<2>();
    const std::string replacement = replaced.Get<1>();
    const auto old_data = Info(original)->tx_data_union->get_eth_tx_data_1559()->base_data.Clone();
    const auto new_data =
        Info(replacement)->tx_data_union->get_eth_tx_data_1559()->base_data.Clone();
    EXPECT_EQ(new_data->nonce, old_data->nonce);
    EXPECT_GT(*HexValueToUint256(new_data->gas_price), *HexValueToUint256(old_data->gas_price));
    EXPECT_EQ(new_data->to, cancel ? kHolder : kRecipient);
    EXPECT_EQ(new_data->value, cancel ? "0x0" : "0x64");
    ASSERT_TRUE(Approve(replacement));

    Rpc("evm_mine", nlohmann::json::array());
    PollBlocks();
    WaitForStatus(replacement, TransactionStatus::kConfirmed);
    const nlohmann::json mined =
        Reference({{"kind", "transaction"}, {"hash", Info(replacement)->tx_hash}});
    EXPECT_EQ(mined["to"], cancel ? kHolder : kRecipient);
    // The original can never be mined now: the next refresh deletes it.
    tx_service_->GetEthTxManager()->UpdatePendingTransactions(kChainIdHex);
    EXPECT_FALSE(Info(original));
  }
}

// The same for a transaction of the EIP-1559 kind: the replacement keeps
// the nonce and raises both fee caps (the node refuses a replacement that
// does not), the node mines it in place of the original, and a cancel is a
// zero-value send to the account itself.
TEST_F(TxServiceAnvilTest, Eip1559SpeedupAndCancelReplaceAPendingTransaction) {
  Rpc("evm_setAutomine", nlohmann::json::array({false}));
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "speed-up");
    const std::string original = Add(Eip1559(kRecipient, "0x64", {0xca, 0xfe}));
    ASSERT_TRUE(Approve(original));
    ASSERT_EQ(Info(original)->tx_status, TransactionStatus::kSubmitted);
    const std::string original_hash = Info(original)->tx_hash;

    TestFuture<bool, const std::string&, const std::string&> replaced;
    remote_->SpeedupOrCancelTransaction(mojom::CoinType::kEth, kChainIdHex, original, cancel,
                                        replaced.GetCallback());
    ASSERT_TRUE(replaced.Get<0>()) << replaced.Get<2>();
    const std::string replacement = replaced.Get<1>();
    const auto old_data = Info(original)->tx_data_union->get_eth_tx_data_1559().Clone();
    const auto new_data = Info(replacement)->tx_data_union->get_eth_tx_data_1559().Clone();
    EXPECT_EQ(new_data->base_data->nonce, old_data->base_data->nonce);
    EXPECT_GT(*HexValueToUint256(new_data->max_fee_per_gas),
              *HexValueToUint256(old_data->max_fee_per_gas));
    EXPECT_GT(*HexValueToUint256(new_data->max_priority_fee_per_gas),
              *HexValueToUint256(old_data->max_priority_fee_per_gas));
    ASSERT_TRUE(Approve(replacement));

    Rpc("evm_mine", nlohmann::json::array());
    WaitForStatus(replacement, TransactionStatus::kConfirmed);
    const nlohmann::json mined =
        Reference({{"kind", "transaction"}, {"hash", Info(replacement)->tx_hash}});
    EXPECT_EQ(mined["type"], 2);
    EXPECT_EQ(mined["to"], cancel ? kHolder : kRecipient);
    EXPECT_EQ(mined["value"], cancel ? "0" : "100");
    EXPECT_EQ(mined["data"], cancel ? "0x" : "0xcafe");
    EXPECT_EQ(mined["maxFeePerGas"], new_data->max_fee_per_gas);
    // The node dropped the original: it can never be mined now.
    EXPECT_TRUE(Rpc("eth_getTransactionByHash", {original_hash}).is_null());
    tx_service_->GetEthTxManager()->UpdatePendingTransactions(kChainIdHex);
    EXPECT_FALSE(Info(original));
  }
}

// Each edit the approval page makes to an unapproved record, then the send:
// what the node mines is what the edits said. Edits of the other fee kind,
// and edits with values that are not numbers, are refused and change
// nothing.
TEST_F(TxServiceAnvilTest, EditsOfAnUnapprovedRecordAreWhatTheNodeMines) {
  auto edited = [&](auto&& call) {
    TestFuture<bool> done;
    call(done.GetCallback());
    return done.Get();
  };
  const nlohmann::json nonce = Reference({{"kind", "nonce"}, {"address", kHolder}});
  const std::string next_nonce =
      Uint256ValueToHex(Uint256(static_cast<uint64_t>(nonce.get<int>())));

  const std::string typed = Add(Eip1559(kRecipient, "0x7"));
  EXPECT_TRUE(edited([&](auto callback) {
    eth_remote_->SetGasFeeAndLimitForUnapprovedTransaction(
        kChainIdHex, typed, "0x3b9aca01", "0x77359401", "0x5400", std::move(callback));
  }));
  EXPECT_TRUE(edited([&](auto callback) {
    eth_remote_->SetDataForUnapprovedTransaction(kChainIdHex, typed, {0xbe, 0xef},
                                                 std::move(callback));
  }));
  EXPECT_TRUE(edited([&](auto callback) {
    eth_remote_->SetNonceForUnapprovedTransaction(kChainIdHex, typed, next_nonce,
                                                  std::move(callback));
  }));
  // Refused: texts that are not numbers.
  EXPECT_FALSE(edited([&](auto callback) {
    eth_remote_->SetGasFeeAndLimitForUnapprovedTransaction(kChainIdHex, typed, "0xzz", "0x1",
                                                           "0x5400", std::move(callback));
  }));
  EXPECT_FALSE(edited([&](auto callback) {
    eth_remote_->SetNonceForUnapprovedTransaction(kChainIdHex, typed, "seven",
                                                  std::move(callback));
  }));
  const auto data = Info(typed)->tx_data_union->get_eth_tx_data_1559().Clone();
  EXPECT_EQ(data->max_priority_fee_per_gas, "0x3b9aca01");
  EXPECT_EQ(data->max_fee_per_gas, "0x77359401");
  EXPECT_EQ(data->base_data->gas_limit, "0x5400");
  EXPECT_EQ(data->base_data->data, (std::vector<uint8_t>{0xbe, 0xef}));
  EXPECT_EQ(data->base_data->nonce, next_nonce);
  ASSERT_TRUE(Approve(typed));
  WaitForStatus(typed, TransactionStatus::kConfirmed);
  const nlohmann::json mined = Reference({{"kind", "transaction"}, {"hash", Info(typed)->tx_hash}});
  EXPECT_EQ(mined["maxPriorityFeePerGas"], "0x3b9aca01");
  EXPECT_EQ(mined["maxFeePerGas"], "0x77359401");
  EXPECT_EQ(mined["gasLimit"], "0x5400");
  EXPECT_EQ(mined["data"], "0xbeef");
  EXPECT_EQ(mined["nonce"], nonce.get<int>());

  // An untyped record: its gas price and limit are edited, the EIP-1559
  // fee edit is refused.
  const std::string untyped = Add(Legacy(kRecipient, "0x7"));
  EXPECT_FALSE(edited([&](auto callback) {
    eth_remote_->SetGasFeeAndLimitForUnapprovedTransaction(kChainIdHex, untyped, "0x1", "0x2",
                                                           "0x5208", std::move(callback));
  }));
  EXPECT_TRUE(edited([&](auto callback) {
    eth_remote_->SetGasPriceAndLimitForUnapprovedTransaction(kChainIdHex, untyped, "0x77359402",
                                                             "0x5300", std::move(callback));
  }));
  ASSERT_TRUE(Approve(untyped));
  WaitForStatus(untyped, TransactionStatus::kConfirmed);
  const nlohmann::json legacy =
      Reference({{"kind", "transaction"}, {"hash", Info(untyped)->tx_hash}});
  EXPECT_EQ(legacy["type"], 0);
  EXPECT_EQ(legacy["gasPrice"], "0x77359402");
  EXPECT_EQ(legacy["gasLimit"], "0x5300");
}

// A send the node refused (its nonce already used) is retried: the retry is
// a new unapproved copy, the failed record stays as it was, and once its
// nonce is left to the wallet the copy is mined. Only failed or dropped
// records are retried.
TEST_F(TxServiceAnvilTest, AFailedTransactionIsRetriedAsANewRecord) {
  const std::string failed = Add(Eip1559(kRecipient, "0x9"));
  TestFuture<bool> stale;
  eth_remote_->SetNonceForUnapprovedTransaction(kChainIdHex, failed, "0x0",
                                                stale.GetCallback());
  ASSERT_TRUE(stale.Get());
  EXPECT_FALSE(Approve(failed));
  ASSERT_EQ(Info(failed)->tx_status, TransactionStatus::kError);
  EXPECT_TRUE(Info(failed)->is_retriable);

  TestFuture<bool, const std::string&, const std::string&> retried;
  remote_->RetryTransaction(mojom::CoinType::kEth, kChainIdHex, failed, retried.GetCallback());
  ASSERT_TRUE(retried.Get<0>()) << retried.Get<2>();
  const std::string copy = retried.Get<1>();
  ASSERT_NE(copy, failed);
  EXPECT_EQ(Info(copy)->tx_status, TransactionStatus::kUnapproved);
  EXPECT_EQ(Info(failed)->tx_status, TransactionStatus::kError);
  const auto copied = Info(copy)->tx_data_union->get_eth_tx_data_1559().Clone();
  EXPECT_EQ(copied->base_data->to, kRecipient);
  EXPECT_EQ(copied->base_data->value, "0x9");
  TestFuture<bool> fresh_nonce;
  eth_remote_->SetNonceForUnapprovedTransaction(kChainIdHex, copy, "", fresh_nonce.GetCallback());
  ASSERT_TRUE(fresh_nonce.Get());
  ASSERT_TRUE(Approve(copy));
  WaitForStatus(copy, TransactionStatus::kConfirmed);

  // A confirmed record is not retried.
  TestFuture<bool, const std::string&, const std::string&> refused;
  remote_->RetryTransaction(mojom::CoinType::kEth, kChainIdHex, copy, refused.GetCallback());
  EXPECT_FALSE(refused.Get<0>());
  EXPECT_EQ(refused.Get<2>(), GetWalletErrorMessage(kTxRetryRefusedMessageId));
}

// Signing on a hardware device: the page asks for the nonce and the message,
// a signer outside the wallet (the reference, with the account's key) signs
// it, and the page hands back v, r and s; the node mines the transaction
// from the account. A signature by another key is refused before anything
// is sent, and the record fails.
TEST_F(TxServiceAnvilTest, AHardwareSignatureIsSentAndAForeignOneRefused) {
  constexpr char kHolderKey[] =
      "0xac0974bec39a17e36ba4a6b4d238ff944bacb478cbed5efcae784d7bf4f2ff80";
  constexpr char kOtherKey[] =
      "0x59c6995e998f97a5a0044966f0945389dc9e86dae88c7a8412f4603b6b78690d";
  for (const char* key : {kOtherKey, kHolderKey}) {
    const bool own = key == kHolderKey;
    SCOPED_TRACE(own ? "the account's key" : "another key");
    const std::string id = Add(Eip1559(kRecipient, "0x11"));
    TestFuture<const std::optional<std::string>&> nonce;
    eth_remote_->GetNonceForHardwareTransaction(kChainIdHex, id, nonce.GetCallback());
    ASSERT_TRUE(nonce.Get());
    TestFuture<mojom::MessageToSignUnionPtr> message;
    remote_->GetTransactionMessageToSign(mojom::CoinType::kEth, kChainIdHex, id,
                                         message.GetCallback());
    ASSERT_TRUE(message.Get() && message.Get()->is_message_str());
    const nlohmann::json signature =
        Reference({{"kind", "sign"}, {"key", key}, {"message", message.Get()->get_message_str()}});
    ASSERT_TRUE(signature.is_object()) << signature.dump();
    const int sends_before = Reference({{"kind", "nonce"}, {"address", kHolder}}).get<int>();
    TestFuture<bool, mojom::ProviderError, const std::string&> processed;
    eth_remote_->ProcessHardwareSignature(kChainIdHex, id, signature["v"], signature["r"],
                                          signature["s"], processed.GetCallback());
    if (!own) {
      EXPECT_FALSE(processed.Get<0>());
      EXPECT_EQ(processed.Get<1>(), mojom::ProviderError::kInternalError);
      EXPECT_EQ(processed.Get<2>(), GetWalletErrorMessage(kTxHardwareSignatureFailedMessageId));
      EXPECT_EQ(Info(id)->tx_status, TransactionStatus::kError);
      EXPECT_TRUE(Info(id)->tx_hash.empty());
      continue;
    }
    ASSERT_TRUE(processed.Get<0>()) << processed.Get<2>();
    WaitForStatus(id, TransactionStatus::kConfirmed);
    const nlohmann::json mined = Reference({{"kind", "transaction"}, {"hash", Info(id)->tx_hash}});
    EXPECT_EQ(mined["from"], kHolder);
    EXPECT_EQ(mined["nonce"], sends_before);
    EXPECT_EQ(Uint256ValueToHex(Uint256(static_cast<uint64_t>(sends_before))), *nonce.Get());
  }
}

// A transaction sent before the browser stops is still followed after the
// restart: the stored record survives, unlocking resumes tracking, and the
// block mined meanwhile confirms it.
TEST_F(TxServiceAnvilTest, APendingTransactionResumesTrackingAfterARestart) {
  Rpc("evm_setAutomine", nlohmann::json::array({false}));
  const std::string id = Add(Eip1559(kRecipient, "0x7"));
  ASSERT_TRUE(Approve(id));
  ASSERT_EQ(Info(id)->tx_status, TransactionStatus::kSubmitted);

  StopBrowser();
  Rpc("evm_mine", nlohmann::json::array());
  StartBrowser();
  ASSERT_EQ(Info(id)->tx_status, TransactionStatus::kSubmitted);
  EXPECT_FALSE(tx_service_->GetEthTxManager()->block_tracker().IsRunning(kChainIdHex));
  TestFuture<bool> unlocked;
  keyring_->Unlock(kPassword, unlocked.GetCallback());
  ASSERT_TRUE(unlocked.Get());
  WaitForStatus(id, TransactionStatus::kConfirmed);
  EXPECT_NE(std::find(observer_->statuses.begin(), observer_->statuses.end(),
                      TransactionStatus::kConfirmed),
            observer_->statuses.end());

  // A reset forgets every record and tells the observers.
  remote_->Reset();
  TestFuture<uint32_t> count;
  remote_->GetPendingTransactionsCount(count.GetCallback());
  EXPECT_EQ(count.Get(), 0u);
  EXPECT_FALSE(Info(id));
  EXPECT_EQ(observer_->resets, 1);
}

class RecordingLogsObserver : public EthLogsTracker::Observer {
 public:
  void OnSubscriptionLogs(const std::string& subscription_id,
                          const base::Value::Dict& reply) override {
    replies.emplace_back(subscription_id, reply.Clone());
  }
  std::vector<std::pair<std::string, base::Value::Dict>> replies;
};

// Log subscriptions polled on the node: the token's mint is found by its
// filter; a filter the node refuses notifies nobody; an id given twice
// keeps its first filter.
TEST_F(TxServiceAnvilTest, LogSubscriptionsArePolledOnePerSubscription) {
  EthLogsTracker tracker(json_rpc_.get());
  RecordingLogsObserver observer;
  tracker.AddObserver(&observer);
  base::Value::Dict token;
  token.Set("address", Fixture("erc20"));
  token.Set("fromBlock", "0x0");
  tracker.AddLogsSubscription("0x1", token.Clone());
  base::Value::Dict refused;
  refused.Set("address", "not an address");
  refused.Set("fromBlock", "0x0");
  tracker.AddLogsSubscription("0x2", std::move(refused));
  base::Value::Dict other = token.Clone();
  other.Set("address", Fixture("erc721"));
  tracker.AddLogsSubscription("0x1", std::move(other));

  tracker.Start(kChainIdHex, base::Seconds(20));
  EXPECT_TRUE(tracker.IsRunning());
  tracker.GetLogs(kChainIdHex);
  for (int i = 0; i < 100 && observer.replies.empty(); ++i) {
    task_environment_.RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(10));
  }
  for (int i = 0; i < 20; ++i) task_environment_.RunUntilIdle();
  ASSERT_EQ(observer.replies.size(), 1u);
  EXPECT_EQ(observer.replies[0].first, "0x1");
  const base::Value::List* logs = observer.replies[0].second.FindList("result");
  ASSERT_TRUE(logs && !logs->empty());
  const std::string* address = (*logs)[0].GetDict().FindString("address");
  ASSERT_TRUE(address);
  EXPECT_EQ(base::ToLowerASCII(*address), base::ToLowerASCII(Fixture("erc20")));
  EXPECT_TRUE(tracker.RemoveLogsSubscription("0x2"));
  EXPECT_FALSE(tracker.RemoveLogsSubscription("0x2"));
  tracker.Stop();
  EXPECT_FALSE(tracker.IsRunning());
  tracker.RemoveObserver(&observer);
}

// Filecoin through the same service: the node's gas estimate fills the
// message, approval takes the node's nonce, the keyring signs, the message
// goes to the pool, and a new chain height's search confirms it.
TEST_F(TxServiceAnvilTest, AFilecoinMessageIsEstimatedSignedPushedAndConfirmed) {
  test::FilecoinNode node;
  ASSERT_TRUE(node.Start());
  ASSERT_TRUE(test::AddTestChain(*json_rpc_, "t", "Filecoin test", node.url(), "FIL", 18,
                                 mojom::CoinType::kFil));
  mojom::AccountInfoPtr account =
      keyring_->AddAccountSync(mojom::KeyringId::kFilecoinTestnet, "Filecoin");
  ASSERT_TRUE(account);

  // A recipient that is no address is refused and nothing is stored.
  TestFuture<bool, const std::string&, const std::string&> refused;
  remote_->AddUnapprovedTransaction(
      mojom::TxDataUnion::NewFilTxData(mojom::FilTxData::New("", "", "", "", "", "nope", "1")),
      "t", account->account_id.Clone(), refused.GetCallback());
  EXPECT_FALSE(refused.Get<0>());

  TestFuture<bool, const std::string&, const std::string&> added;
  remote_->AddUnapprovedTransaction(
      mojom::TxDataUnion::NewFilTxData(mojom::FilTxData::New(
          "", "", "", "", "", "t1h4n7rphclbmwyjcp6jrdiwlfcuwbroxy3jvg33q", "1000")),
      "t", account->account_id.Clone(), added.GetCallback());
  ASSERT_TRUE(added.Get<0>()) << added.Get<2>();
  TestFuture<mojom::TransactionInfoPtr> info;
  remote_->GetTransactionInfo(mojom::CoinType::kFil, "t", added.Get<1>(), info.GetCallback());
  ASSERT_TRUE(info.Get());
  const auto& data = info.Get()->tx_data_union->get_fil_tx_data();
  EXPECT_EQ(data->gas_premium, "100");
  EXPECT_EQ(data->gas_fee_cap, "200");
  EXPECT_EQ(data->gas_limit, "1500000");
  EXPECT_EQ(info.Get()->effective_recipient, "t1h4n7rphclbmwyjcp6jrdiwlfcuwbroxy3jvg33q");
  EXPECT_FALSE(info.Get()->is_retriable);

  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
  remote_->ApproveTransaction(mojom::CoinType::kFil, "t", added.Get<1>(),
                              approved.GetCallback());
  ASSERT_TRUE(approved.Get<0>()) << approved.Get<2>();
  // The pushed message carries the node's nonce and the keyring's signature.
  std::optional<base::Value> pushed = base::JSONReader::Read(node.pushed());
  ASSERT_TRUE(pushed && pushed->is_dict());
  const base::Value::List* params = pushed->GetDict().FindList("params");
  ASSERT_TRUE(params && !params->empty() && (*params)[0].is_dict());
  const base::Value::Dict& signed_message = (*params)[0].GetDict();
  EXPECT_EQ(signed_message.FindIntByDottedPath("Message.Nonce"), 4);
  EXPECT_EQ(*signed_message.FindStringByDottedPath("Message.From"),
            account->account_id->address);
  EXPECT_TRUE(signed_message.FindStringByDottedPath("Signature.Data"));
  // Approving it again pushes nothing.
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> again;
  remote_->ApproveTransaction(mojom::CoinType::kFil, "t", added.Get<1>(), again.GetCallback());
  EXPECT_FALSE(again.Get<0>());

  TxManager* manager = tx_service_->GetTxManager(mojom::CoinType::kFil);
  EXPECT_TRUE(manager->block_tracker().IsRunning("t"));
  static_cast<FilBlockTracker&>(manager->block_tracker()).PollChainHeight("t");
  mojom::TransactionStatus status = mojom::TransactionStatus::kSubmitted;
  for (int i = 0; i < 100 && status != mojom::TransactionStatus::kConfirmed; ++i) {
    task_environment_.RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(10));
    TestFuture<mojom::TransactionInfoPtr> now;
    remote_->GetTransactionInfo(mojom::CoinType::kFil, "t", added.Get<1>(), now.GetCallback());
    status = now.Get()->tx_status;
  }
  EXPECT_EQ(status, mojom::TransactionStatus::kConfirmed);
}

}  // namespace
}  // namespace talvex_wallet
