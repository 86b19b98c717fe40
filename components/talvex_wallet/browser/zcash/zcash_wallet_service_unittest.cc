// The Zcash wallet service against a light-wallet server on loopback whose
// replies protoc encodes, with the replies decoded in a utility context
// over the message pipe, over a real keyring; and a transparent send
// through the transaction service's interface. The broadcast bytes are
// checked by a second ZIP-244 implementation over outside primitives.
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service.h"

#include <memory>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/platform_thread.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/browser/zcash/light_wallet_test_server.h"
#include "components/talvex_wallet/browser/zcash/zcash_block_tracker.h"
#include "components/talvex_wallet/browser/zcash/zcash_wallet_service_tasks.h"
#include "components/talvex_wallet/browser/zcash/zelko_wallet_utils_service_holder.h"
#include "components/talvex_wallet/common/zcash_utils.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "content/public/browser/service_process_host.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "nlohmann/json.hpp"
#include "services/network/network_url_loader_factory.h"
#include "url/url_util.h"
#include "utility/zelko_content_utility_client.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::TransactionStatus;

constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";
constexpr char kChainId[] = "zcash_mainnet";
constexpr char kRecipient[] = "t1Hsc1LR8yKnbbe3twRp88p6vFfC5t7DLbs";
constexpr uint64_t kTip = 2800000;  // under the NU6 rules

class ZCashWalletServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    (void)url::AddStandardScheme("redoze");
    ZelkoWalletUtilsServiceHolder::GetInstance()->ResetForTesting();
    old_utility_client_ = content::SetUtilityClientForTesting(&utility_client_);
    server_.RegisterRequestHandler(base::BindRepeating(&test::LightWalletServer::Serve,
                                                       base::Unretained(&light_wallet_)));
    ASSERT_TRUE(server_.Start());
    RegisterKeyringServiceProfilePrefs(prefs_.registry());
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    RegisterTransactionPrefs(prefs_.registry());
    RegisterKeyringServiceLocalStatePrefs(local_state_.registry());
    test::UseLightWalletServer(&prefs_, server_.GetURL("/lw/"));
    light_wallet_.SetTip(kTip);

    keyring_ = std::make_unique<KeyringService>(&prefs_, &local_state_);
    TestFuture<bool> restored;
    keyring_->RestoreWallet(kMnemonic, "a password", false, restored.GetCallback());
    ASSERT_TRUE(restored.Get());
    auto account = keyring_->AddAccountSync(mojom::KeyringId::kZCashMainnet, "Zcash 1");
    ASSERT_TRUE(account);
    account_ = account->account_id.Clone();
    service_ = std::make_unique<ZCashWalletService>(keyring_.get(), &prefs_,
                                                    network::NetworkURLLoaderFactory::Create());
    service_->Bind(remote_.BindNewPipeAndPassReceiver());
    task_environment_.RunUntilIdle();
  }

  void TearDown() override {
    tx_remote_.reset();
    tx_service_.reset();
    json_rpc_.reset();
    remote_.reset();
    service_.reset();
    keyring_->Shutdown();
    keyring_.reset();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
    ZelkoWalletUtilsServiceHolder::GetInstance()->ResetForTesting();
    task_environment_.RunUntilIdle();
    content::SetUtilityClientForTesting(old_utility_client_);
  }

  std::string Address(uint32_t change, uint32_t index) {
    auto address = keyring_->GetZCashAddress(*account_, mojom::ZCashKeyId(0, change, index));
    return address && *address ? (*address)->address_string : "";
  }

  // The first receive address holds 100000 and 200000 zatoshi.
  void FundFirstAddress() {
    const std::string address = Address(0, 0);
    const std::vector<uint8_t> script = ZCashAddressToScriptPubkey(address, false);
    std::vector<uint8_t> txid(32, 0x11);
    light_wallet_.AddUtxo(address, {txid, 0, script, 100000, kTip - 10});
    txid[0] = 0x22;
    light_wallet_.AddUtxo(address, {txid, 3, script, 200000, kTip - 5});
  }

  // What the page's balance request does first.
  void Refresh() {
    TestFuture<ValueOrErrorText<std::vector<mojom::ZCashAddressPtr>>> refreshed;
    service_->UpdateNextUnusedAddressForAccount(account_, refreshed.GetCallback());
    ASSERT_TRUE(refreshed.Get().has_value());
  }

  void StartTxService() {
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 &prefs_, nullptr);
    tx_service_ = std::make_unique<TxService>(
        json_rpc_.get(), keyring_.get(), &prefs_, temp_dir_.GetPath(),
        base::SequencedTaskRunner::GetCurrentDefault(), nullptr, service_.get());
    tx_service_->Bind(tx_remote_.BindNewPipeAndPassReceiver());
    while (!tx_service_->IsStorageLoaded()) base::RunLoop().RunUntilIdle();
  }

  std::string AddSend(uint64_t amount, std::string* error = nullptr) {
    TestFuture<bool, const std::string&, const std::string&> added;
    tx_remote_->AddUnapprovedTransaction(
        mojom::TxDataUnion::NewZecTxData(mojom::ZecTxData::New(
            kRecipient, amount, 0, std::vector<mojom::ZecTxInputPtr>(),
            std::vector<mojom::ZecTxOutputPtr>())),
        kChainId, account_.Clone(), added.GetCallback());
    if (error) *error = added.Get<2>();
    return added.Get<0>() ? added.Get<1>() : "";
  }
  bool Approve(const std::string& id, mojom::ZCashProviderError* code = nullptr) {
    TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
    tx_remote_->ApproveTransaction(mojom::CoinType::kZec, kChainId, id, approved.GetCallback());
    if (code) *code = approved.Get<1>()->get_zcash_provider_error();
    return approved.Get<0>();
  }
  mojom::TransactionInfoPtr Info(const std::string& id) {
    TestFuture<mojom::TransactionInfoPtr> info;
    tx_remote_->GetTransactionInfo(mojom::CoinType::kZec, kChainId, id, info.GetCallback());
    return info.Take();
  }
  // One tick of the chain's tracker, and what it starts.
  void PollTip() {
    static_cast<ZCashBlockTracker&>(
        tx_service_->GetTxManager(mojom::CoinType::kZec)->block_tracker())
        .GetBlockHeight(kChainId);
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 60; ++i) {
      base::RunLoop().RunUntilIdle();
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  base::ScopedTempDir temp_dir_;
  ZelkoContentUtilityClient utility_client_;
  content::ContentUtilityClient* old_utility_client_ = nullptr;
  test::LightWalletServer light_wallet_;
  net::test_server::EmbeddedTestServer server_;
  TestingPrefServiceSimple prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<ZCashWalletService> service_;
  mojo::Remote<mojom::ZCashWalletService> remote_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<TxService> tx_service_;
  mojo::Remote<mojom::TxService> tx_remote_;
  mojom::AccountIdPtr account_;
};

// The page's balance: the address refresh finds receive index 0 used, the
// outputs come decoded from the utility context.
TEST_F(ZCashWalletServiceTest, BalanceRefreshesAddressesAndSumsTheOutputs) {
  FundFirstAddress();
  const size_t launched = content::ServiceProcessHost::LaunchedCountForTesting();
  TestFuture<mojom::ZCashBalancePtr, const std::optional<std::string>&> balance;
  remote_->GetBalance(kChainId, account_.Clone(), balance.GetCallback());
  ASSERT_TRUE(balance.Get<0>()) << balance.Get<1>().value_or("");
  EXPECT_EQ(balance.Get<0>()->total_balance, 300000u);
  EXPECT_EQ(balance.Get<0>()->balances[Address(0, 0)], 300000u);
  auto info = keyring_->GetZCashAccountInfo(*account_);
  EXPECT_EQ((*info)->next_transparent_receive_address->key_id->index, 1u);
  EXPECT_EQ((*info)->next_transparent_change_address->key_id->index, 0u);
  // Decoded in a utility context of its own, reached over the pipe.
  EXPECT_EQ(content::ServiceProcessHost::LaunchedCountForTesting(), launched + 1);
  EXPECT_GE(content::ServiceProcessHost::RunningCount(), 1u);
  EXPECT_EQ(light_wallet_.ContentTypes(), std::set<std::string>{"application/grpc+proto"});
}

// A server refusing the history search (a gRPC status in the headers of an
// empty reply) leaves discovery with an error, not with the first address
// taken for unused: the address may have history the server did not show.
TEST_F(ZCashWalletServiceTest, ARefusedHistorySearchIsNotAnUnusedAddress) {
  FundFirstAddress();
  light_wallet_.Refuse("GetTaddressTxids", {200, "14", ""});
  TestFuture<ValueOrErrorText<std::vector<mojom::ZCashAddressPtr>>> refused;
  service_->UpdateNextUnusedAddressForAccount(account_, refused.GetCallback());
  ASSERT_FALSE(refused.Get().has_value());
  EXPECT_EQ(refused.Get().error(), GetWalletErrorMessage(kWalletInternalErrorMessageId));
  light_wallet_.StopRefusing();
  Refresh();
  auto info = keyring_->GetZCashAccountInfo(*account_);
  EXPECT_EQ((*info)->next_transparent_receive_address->key_id->index, 1u);
}

// Output values are the server's word: sums that pass all money there is,
// also by wrapping around 64 bits, give an error, never a small balance.
TEST_F(ZCashWalletServiceTest, BalanceSumsPastAllMoneyAreRefused) {
  const std::string address = Address(0, 0);
  const std::vector<uint8_t> script = ZCashAddressToScriptPubkey(address, false);
  std::vector<uint8_t> txid(32, 0x31);
  // Two of the largest values the reply can carry and 3 more: 2^64 + 1,
  // which wraps to 1.
  light_wallet_.AddUtxo(address, {txid, 0, script, INT64_MAX, kTip - 10});
  txid[0] = 0x32;
  light_wallet_.AddUtxo(address, {txid, 1, script, INT64_MAX, kTip - 8});
  txid[0] = 0x33;
  light_wallet_.AddUtxo(address, {txid, 2, script, 3, kTip - 5});
  TestFuture<mojom::ZCashBalancePtr, const std::optional<std::string>&> balance;
  remote_->GetBalance(kChainId, account_.Clone(), balance.GetCallback());
  EXPECT_FALSE(balance.Get<0>());
  EXPECT_EQ(balance.Get<1>(), GetWalletErrorMessage(kWalletInternalErrorMessageId));
}

// A transparent send through the transaction service's interface: built
// from the server's outputs smallest first, signed by the keyring under the
// rules of the upgrade in force, broadcast, and confirmed once mined.
TEST_F(ZCashWalletServiceTest, ATransparentSendIsBuiltSignedBroadcastAndConfirmed) {
  FundFirstAddress();
  Refresh();
  StartTxService();
  std::string error;
  const std::string id = AddSend(250000, &error);
  ASSERT_FALSE(id.empty()) << error;
  mojom::TransactionInfoPtr info = Info(id);
  ASSERT_TRUE(info);
  const auto& data = info->tx_data_union->get_zec_tx_data();
  EXPECT_EQ(data->fee, 10000u);
  ASSERT_EQ(data->inputs.size(), 2u);
  EXPECT_EQ(data->inputs[0]->value, 100000u);
  ASSERT_EQ(data->outputs.size(), 2u);
  EXPECT_EQ(data->outputs[1]->amount, 40000u);
  EXPECT_EQ(data->outputs[1]->address, Address(1, 0));

  ASSERT_TRUE(Approve(id));
  info = Info(id);
  EXPECT_EQ(info->tx_status, TransactionStatus::kSubmitted);
  ASSERT_EQ(light_wallet_.Sent().size(), 1u);
  const std::vector<uint8_t> raw = test::UnescapeProtoBytes(light_wallet_.Sent()[0]);
  // Version 5 under NU6.
  EXPECT_EQ(base::HexEncode(std::span(raw).first(12)), "050000800A27A7265510E7C8");

  const std::string missing = test::NodeReferenceMissing({"@noble/hashes", "@noble/curves"});
  if (missing.empty()) {
    const std::string script =
        base::ToLowerASCII(base::HexEncode(ZCashAddressToScriptPubkey(Address(0, 0), false)));
    const nlohmann::json reference = test::RunNodeReference(
        "zip244_cross_check.mjs",
        {{"raw", base::ToLowerASCII(base::HexEncode(raw))},
         {"coins",
          {{{"value", 100000}, {"script_pub_key", script}},
           {{"value", 200000}, {"script_pub_key", script}}}}});
    ASSERT_TRUE(reference.is_object());
    EXPECT_EQ(info->tx_hash, reference["txid"]);
    EXPECT_EQ(reference["signatures"], nlohmann::json::array({true, true}));
  } else {
    ADD_FAILURE() << missing;
  }

  // Not mined yet: nothing changes; mined: confirmed.
  PollTip();
  EXPECT_EQ(Info(id)->tx_status, TransactionStatus::kSubmitted);
  light_wallet_.SetMinedHeight(kTip + 1);
  light_wallet_.SetTip(kTip + 1);
  // The light-wallet server answers over real sockets: a loaded machine may
  // take longer than one settling pass.
  PollTip();
  EXPECT_TRUE(base::test::RunUntil(
      [&] { return Info(id)->tx_status == TransactionStatus::kConfirmed; }, base::Seconds(30)));
}

// Only one broadcast per account and chain waits at a time; one that can
// no longer be mined (past its expiry height) fails and frees the account.
TEST_F(ZCashWalletServiceTest, AnExpiredBroadcastNoLongerBlocksTheAccount) {
  FundFirstAddress();
  Refresh();
  StartTxService();
  const std::string first = AddSend(1000);
  ASSERT_TRUE(Approve(first));
  const std::string second = AddSend(1000);
  mojom::ZCashProviderError code;
  EXPECT_FALSE(Approve(second, &code));
  EXPECT_EQ(code, mojom::ZCashProviderError::kInvalidParams);
  EXPECT_EQ(Info(second)->tx_status, TransactionStatus::kError);

  light_wallet_.SetTip(kTip + kZCashExpiryDelta);  // the expiry height itself
  PollTip();
  EXPECT_EQ(Info(first)->tx_status, TransactionStatus::kSubmitted);
  light_wallet_.SetTip(kTip + kZCashExpiryDelta + 1);
  PollTip();
  EXPECT_EQ(Info(first)->tx_status, TransactionStatus::kError);
  const std::string third = AddSend(1000);
  EXPECT_TRUE(Approve(third));
}

// Only an unapproved record is approved: approving a broadcast one again is
// refused without touching it (it must not be marked failed by its own
// pending broadcast), and a rejected one is never signed.
TEST_F(ZCashWalletServiceTest, OnlyAnUnapprovedTransactionIsApproved) {
  FundFirstAddress();
  Refresh();
  StartTxService();
  const std::string sent = AddSend(1000);
  ASSERT_TRUE(Approve(sent));
  mojom::ZCashProviderError code;
  EXPECT_FALSE(Approve(sent, &code));
  EXPECT_EQ(code, mojom::ZCashProviderError::kInvalidParams);
  EXPECT_EQ(Info(sent)->tx_status, TransactionStatus::kSubmitted);
  EXPECT_EQ(light_wallet_.Sent().size(), 1u);

  light_wallet_.SetMinedHeight(kTip + 1);
  light_wallet_.SetTip(kTip + 1);
  PollTip();
  ASSERT_EQ(Info(sent)->tx_status, TransactionStatus::kConfirmed);
  EXPECT_FALSE(Approve(sent, &code));
  EXPECT_EQ(code, mojom::ZCashProviderError::kInvalidParams);
  EXPECT_EQ(Info(sent)->tx_status, TransactionStatus::kConfirmed);

  const std::string rejected = AddSend(1000);
  TestFuture<bool> rejecting;
  tx_remote_->RejectTransaction(mojom::CoinType::kZec, kChainId, rejected,
                                rejecting.GetCallback());
  ASSERT_TRUE(rejecting.Get());
  EXPECT_FALSE(Approve(rejected, &code));
  EXPECT_EQ(code, mojom::ZCashProviderError::kInvalidParams);
  EXPECT_EQ(Info(rejected)->tx_status, TransactionStatus::kRejected);
  EXPECT_EQ(light_wallet_.Sent().size(), 1u);
  EXPECT_FALSE(Approve("no such id", &code));
  EXPECT_EQ(code, mojom::ZCashProviderError::kInternalError);
}

TEST_F(ZCashWalletServiceTest, FailuresAnswerOnceAndLeaveNoWork) {
  // An account without used addresses: one empty collection, then the
  // internal error (never a second collection).
  TestFuture<ValueOrErrorText<ZCashTransaction>> created;
  service_->CreateTransaction(kChainId, account_, kRecipient, 1000, created.GetCallback());
  EXPECT_EQ(created.Get().error(), GetWalletErrorMessage(kWalletInternalErrorMessageId));
  EXPECT_EQ(light_wallet_.Calls("GetAddressUtxos"), 0);
  EXPECT_EQ(service_->CreateTransactionTaskCountForTesting(), 0u);

  // A unified address without a transparent receiver fails at once.
  TestFuture<ValueOrErrorText<ZCashTransaction>> unified;
  service_->CreateTransaction(kChainId, account_, "u1qqqq", 1000, unified.GetCallback());
  EXPECT_EQ(unified.Get().error(),
            GetWalletErrorMessage(kZCashUnresolvableUnifiedRecipientMessageId));

  // A server that calls every address used: the search stops.
  light_wallet_.SetEverythingUsed(true);
  const int searched = light_wallet_.Calls("GetTaddressTxids");
  TestFuture<ValueOrErrorText<mojom::ZCashAddressPtr>> found;
  service_->DiscoverNextUnusedAddress(account_, false, found.GetCallback());
  EXPECT_EQ(found.Get().error(), GetWalletErrorMessage(kWalletAddressSearchTooLongMessageId));
  EXPECT_EQ(light_wallet_.Calls("GetTaddressTxids") - searched,
            static_cast<int>(kZCashMaxAddressSearchSteps));
}

// The wallet's reset stops the service: a refresh still waiting for the
// server writes nothing to the keyring afterwards.
TEST_F(ZCashWalletServiceTest, ResetStopsLateRefreshes) {
  FundFirstAddress();
  bool answered = false;
  service_->UpdateNextUnusedAddressForAccount(
      account_, base::BindOnce(
                    [](bool* answered, ValueOrErrorText<std::vector<mojom::ZCashAddressPtr>>) {
                      *answered = true;
                    },
                    &answered));
  service_->Reset();
  Settle();
  EXPECT_FALSE(answered);
  EXPECT_EQ((*keyring_->GetZCashAccountInfo(*account_))
                ->next_transparent_receive_address->key_id->index,
            0u);
  // The service still works afterwards.
  TestFuture<ValueOrErrorText<std::vector<mojom::ZCashAddressPtr>>> refreshed;
  service_->UpdateNextUnusedAddressForAccount(account_, refreshed.GetCallback());
  ASSERT_TRUE(refreshed.Get().has_value());
  EXPECT_EQ((*keyring_->GetZCashAccountInfo(*account_))
                ->next_transparent_receive_address->key_id->index,
            1u);
}

// Replies beyond the short-message limit still fit when they carry many
// outputs; the utility context ends when idle and comes back when needed.
TEST_F(ZCashWalletServiceTest, ManyOutputsFitAndTheIdleUtilityContextEnds) {
  const std::string address = Address(0, 0);
  const std::vector<uint8_t> script = ZCashAddressToScriptPubkey(address, false);
  for (int i = 0; i < 100; ++i) {
    light_wallet_.AddUtxo(address, {std::vector<uint8_t>(32, static_cast<uint8_t>(i)), i, script,
                                    1000, kTip - 1});
  }
  ZelkoWalletUtilsServiceHolder::GetInstance()->SetIdleTimeoutForTesting(base::Milliseconds(200));
  keyring_->UpdateNextUnusedAddressForZCashAccount(*account_, 1, std::nullopt);
  TestFuture<ValueOrErrorText<ZCashWalletService::UtxoMap>> utxos;
  service_->GetUtxos(kChainId, account_, utxos.GetCallback());
  ASSERT_TRUE(utxos.Get().has_value()) << utxos.Get().error();
  EXPECT_EQ(utxos.Get().value().at(address).size(), 100u);
  const size_t launched = content::ServiceProcessHost::LaunchedCountForTesting();
  for (int i = 0; i < 100 && ZelkoWalletUtilsServiceHolder::GetInstance()->is_bound_for_testing();
       ++i) {
    Settle();
  }
  EXPECT_FALSE(ZelkoWalletUtilsServiceHolder::GetInstance()->is_bound_for_testing());
  TestFuture<ValueOrErrorText<ZCashWalletService::UtxoMap>> again;
  service_->GetUtxos(kChainId, account_, again.GetCallback());
  ASSERT_TRUE(again.Get().has_value()) << again.Get().error();
  EXPECT_EQ(content::ServiceProcessHost::LaunchedCountForTesting(), launched + 1);
  ZelkoWalletUtilsServiceHolder::GetInstance()->SetIdleTimeoutForTesting(
      ZelkoWalletUtilsServiceHolder::kIdleTimeout);
}

}  // namespace
}  // namespace talvex_wallet
