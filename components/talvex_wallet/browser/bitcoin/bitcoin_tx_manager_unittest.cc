// A Bitcoin send through the wallet's transaction service interface: the
// record is built by the Bitcoin wallet service from the loopback
// explorer's unspent outputs, approved (signed and posted), and confirmed
// by the block tracker's next poll.
#include "components/talvex_wallet/browser/bitcoin/bitcoin_tx_manager.h"

#include <memory>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_block_tracker.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_explorer_fixture.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_tx_meta.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/browser/tx_storage_delegate.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "services/network/network_url_loader_factory.h"
#include "url/url_util.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;
using mojom::TransactionStatus;

constexpr char kMnemonic[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";
// A mainnet address with a 22-byte script, so a send with one input and a change output takes the
// 141 vbytes that the fee check below counts on.
constexpr char kRecipient[] = "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4";

// Runs the real keyring, wallet and transaction services, with a local HTTP server answering as
// the explorer. Tests act mainly through remote_, over a mojo pipe, and look at explorer_ for what
// reached the network.
class BitcoinTxManagerTest : public testing::Test {
 protected:
  // The order matters: the server has to run before its URL can go to UseExplorer, preferences
  // have to be registered before they are used, and TxService comes last of the services because
  // it takes pointers to the others.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // As the browser's page factory makes it; false when already added.
    (void)url::AddStandardScheme("redoze");
    // Handlers are registered before Start, since requests are served on another thread from then
    // on. explorer_ is passed unretained; it is declared before server_ and so outlives it.
    server_.RegisterRequestHandler(
        base::BindRepeating(&test::ExplorerFixture::Serve, base::Unretained(&explorer_)));
    ASSERT_TRUE(server_.Start());
    RegisterKeyringServiceProfilePrefs(prefs_.registry());
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    RegisterTransactionPrefs(prefs_.registry());
    RegisterKeyringServiceLocalStatePrefs(local_state_.registry());
    test::UseExplorer(&prefs_, server_.GetURL("/api/"));
    keyring_ = std::make_unique<KeyringService>(&prefs_, &local_state_);
    json_rpc_ = std::make_unique<JsonRpcService>(network::NetworkURLLoaderFactory::Create(),
                                                 &prefs_, nullptr);
    bitcoin_ = std::make_unique<BitcoinWalletService>(keyring_.get(), &prefs_,
                                                      network::NetworkURLLoaderFactory::Create());
    bitcoin_->SetDeterministicOrderForTesting(true);
    tx_service_ = std::make_unique<TxService>(json_rpc_.get(), keyring_.get(), &prefs_,
                                              temp_dir_.GetPath(),
                                              base::SequencedTaskRunner::GetCurrentDefault(),
                                              bitcoin_.get());
    // Stored records are loaded by posted tasks. The loop below spins until that is done, so no
    // test meets storage that is still loading.
    tx_service_->Bind(remote_.BindNewPipeAndPassReceiver());
    while (!tx_service_->IsStorageLoaded()) base::RunLoop().RunUntilIdle();

    TestFuture<bool> restored;
    keyring_->RestoreWallet(kMnemonic, "a password", false, restored.GetCallback());
    ASSERT_TRUE(restored.Get());
    auto account = keyring_->AddAccountSync(mojom::KeyringId::kBitcoin84, "Bitcoin 1");
    ASSERT_TRUE(account);
    from_ = account->account_id.Clone();
    keyring_->UpdateNextUnusedAddressForBitcoinAccount(*from_, 2, 1);
  }

  // Undoes SetUp from the outside in: the pipe closes first, then TxService goes before the
  // services it points to. Tasks they leave behind run before the server stops.
  void TearDown() override {
    remote_.reset();
    tx_service_.reset();
    bitcoin_.reset();
    json_rpc_.reset();
    keyring_->Shutdown();
    keyring_.reset();
    task_environment_.RunUntilIdle();
    server_.ShutdownAndWaitUntilComplete();
  }

  // The manager reads the recipient, the amount and the send-all flag from a request, so the fee
  // is 0 and the lists are empty here; the wallet service chooses the inputs and computes the fee.
  mojom::TxDataUnionPtr Send(uint64_t amount) {
    return mojom::TxDataUnion::NewBtcTxData(
        mojom::BtcTxData::New(kRecipient, amount, false, 0, std::vector<mojom::BtcTxInputPtr>(),
                              std::vector<mojom::BtcTxOutputPtr>()));
  }
  // Waiting for the reply runs the message loop, so other pending work, such as a status reply,
  // can move the record on between two calls.
  mojom::TransactionInfoPtr Info(const std::string& id) {
    TestFuture<mojom::TransactionInfoPtr> info;
    remote_->GetTransactionInfo(mojom::CoinType::kBtc, "bitcoin_mainnet", id, info.GetCallback());
    return info.Take();
  }

  // Declared first and so destroyed last, after the members that post tasks. The IO type is needed
  // for real sockets.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  base::ScopedTempDir temp_dir_;
  test::ExplorerFixture explorer_;
  net::test_server::EmbeddedTestServer server_;
  TestingPrefServiceSimple prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<KeyringService> keyring_;
  std::unique_ptr<JsonRpcService> json_rpc_;
  std::unique_ptr<BitcoinWalletService> bitcoin_;
  std::unique_ptr<TxService> tx_service_;
  mojo::Remote<mojom::TxService> remote_;
  mojom::AccountIdPtr from_;
};

TEST_F(BitcoinTxManagerTest, ASendIsBuiltApprovedPostedAndConfirmed) {
  TestFuture<bool, const std::string&, const std::string&> added;
  remote_->AddUnapprovedTransaction(Send(100000), "bitcoin_mainnet", from_.Clone(),
                                    added.GetCallback());
  ASSERT_TRUE(added.Get<0>()) << added.Get<2>();
  const std::string id = added.Get<1>();
  mojom::TransactionInfoPtr info = Info(id);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->tx_status, TransactionStatus::kUnapproved);
  const auto& data = info->tx_data_union->get_btc_tx_data();
  EXPECT_EQ(data->to, kRecipient);
  // At 12 per vbyte and 141 vbytes the fee is 1692; the input of 150000 less 100000 and 1692
  // leaves 48308 as change.
  EXPECT_EQ(data->fee, 12u * 141u);
  ASSERT_EQ(data->inputs.size(), 1u);
  EXPECT_EQ(data->inputs[0]->value, 150000u);
  ASSERT_TRUE(info->origin_info);
  // The request carried no origin, so the manager filled in the wallet's own page. Without the
  // scheme registration in SetUp, redoze would not be a standard scheme and this origin would be
  // opaque.
  EXPECT_EQ(info->origin_info->origin_spec, "redoze://wallet");

  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
  remote_->ApproveTransaction(mojom::CoinType::kBtc, "bitcoin_mainnet", id,
                              approved.GetCallback());
  ASSERT_TRUE(approved.Get<0>()) << approved.Get<2>();
  ASSERT_EQ(explorer_.Posted().size(), 1u);
  info = Info(id);
  // The first status pass runs right after the post.
  task_environment_.RunUntilIdle();
  // Explorer replies come from another thread, so a single RunUntilIdle can return before they
  // arrive. The loop sleeps 5 ms between looks, stops early on confirmation and gives up after 100
  // rounds, leaving the check below to fail.
  for (int i = 0; i < 100 && Info(id)->tx_status != TransactionStatus::kConfirmed; ++i) {
    base::RunLoop().RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(5));
  }
  info = Info(id);
  EXPECT_EQ(info->tx_status, TransactionStatus::kConfirmed);
  EXPECT_EQ(info->tx_hash, test::ExplorerFixture::kPostedTxid);
  EXPECT_GT(info->confirmed_time, base::TimeDelta());
  // The chain is watched while the pass ran.
  EXPECT_TRUE(tx_service_->GetTxManager(mojom::CoinType::kBtc)
                  ->block_tracker()
                  .IsRunning("bitcoin_mainnet"));
}

// Only an unapproved record is approved: a second approval, also one made
// while the first is still being signed and posted, and the approval of a
// rejected record are refused, and nothing is posted twice.
TEST_F(BitcoinTxManagerTest, OnlyAnUnapprovedTransactionIsApproved) {
  // Returns the id as a copy: the lambda's deduced return type drops the reference, so the string
  // outlives the local future.
  auto add = [&] {
    TestFuture<bool, const std::string&, const std::string&> added;
    remote_->AddUnapprovedTransaction(Send(1000), "bitcoin_mainnet", from_.Clone(),
                                      added.GetCallback());
    EXPECT_TRUE(added.Get<0>()) << added.Get<2>();
    return added.Get<1>();
  };
  const std::string id = add();
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> first;
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> second;
  // Both calls are sent before either reply is awaited. One pipe keeps their order, so the first
  // claims the record and the second finds it no longer unapproved, whether or not the post has
  // happened yet.
  remote_->ApproveTransaction(mojom::CoinType::kBtc, "bitcoin_mainnet", id, first.GetCallback());
  remote_->ApproveTransaction(mojom::CoinType::kBtc, "bitcoin_mainnet", id, second.GetCallback());
  ASSERT_TRUE(first.Get<0>()) << first.Get<2>();
  EXPECT_FALSE(second.Get<0>());
  EXPECT_EQ(second.Get<1>()->get_bitcoin_provider_error(),
            mojom::BitcoinProviderError::kInternalError);
  EXPECT_EQ(second.Get<2>(), GetWalletErrorMessage(kTxNotUnapprovedMessageId));
  EXPECT_EQ(explorer_.Posted().size(), 1u);

  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> again;
  remote_->ApproveTransaction(mojom::CoinType::kBtc, "bitcoin_mainnet", id, again.GetCallback());
  EXPECT_FALSE(again.Get<0>());
  EXPECT_NE(Info(id)->tx_status, TransactionStatus::kApproved);

  const std::string rejected = add();
  TestFuture<bool> rejecting;
  // Rejection also rules out a later approval: the late call changes neither the status nor the
  // count of posts, which stays at 1 from the first id.
  remote_->RejectTransaction(mojom::CoinType::kBtc, "bitcoin_mainnet", rejected,
                             rejecting.GetCallback());
  ASSERT_TRUE(rejecting.Get());
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> late;
  remote_->ApproveTransaction(mojom::CoinType::kBtc, "bitcoin_mainnet", rejected,
                              late.GetCallback());
  EXPECT_FALSE(late.Get<0>());
  EXPECT_EQ(late.Get<2>(), GetWalletErrorMessage(kTxNotUnapprovedMessageId));
  EXPECT_EQ(Info(rejected)->tx_status, TransactionStatus::kRejected);
  EXPECT_EQ(explorer_.Posted().size(), 1u);
}

TEST_F(BitcoinTxManagerTest, AChainOtherThanTheAccountsIsRefusedBeforeAnyRequest) {
  TestFuture<bool, const std::string&, const std::string&> added;
  remote_->AddUnapprovedTransaction(Send(1000), "bitcoin_testnet", from_.Clone(),
                                    added.GetCallback());
  EXPECT_FALSE(added.Get<0>());
  EXPECT_EQ(added.Get<2>(), GetWalletErrorMessage(kWalletInternalErrorMessageId));
  // The empty request log shows that the refusal came before any lookup of unspent outputs. It has
  // to be read before the next send, which does query the explorer.
  EXPECT_TRUE(explorer_.Seen().empty());

  // Too much: the selector's message reaches the page.
  TestFuture<bool, const std::string&, const std::string&> too_much;
  // This request passes the chain check and fails later, in CreateTransaction, whose error text
  // the manager hands on unchanged.
  remote_->AddUnapprovedTransaction(Send(10'000'000), "bitcoin_mainnet", from_.Clone(),
                                    too_much.GetCallback());
  EXPECT_FALSE(too_much.Get<0>());
  EXPECT_EQ(too_much.Get<2>(), GetWalletErrorMessage(kWalletInsufficientBalanceMessageId));
}

// A send on one chain refreshes that chain's pending records only: the
// tracker of another chain that still has a posted transaction keeps
// running (it stopped, and that transaction stayed pending until the next
// unlock).
TEST_F(BitcoinTxManagerTest, ARefreshOfOneChainKeepsTheOtherChainsTrackerRunning) {
  TxManager* manager = tx_service_->GetTxManager(mojom::CoinType::kBtc);
  ASSERT_TRUE(manager);
  // A testnet transaction already posted; the test's testnet has no
  // explorer, so it stays pending.
  BitcoinTxMeta posted(from_, BitcoinTransaction());
  posted.set_id(TxMeta::MakeTransactionId());
  // Submitted is the status a refresh follows, and the chain id decides which tracker runs. The
  // record goes straight into storage, without a post.
  posted.set_status(TransactionStatus::kSubmitted);
  posted.set_chain_id("bitcoin_testnet");
  posted.set_tx_hash(std::string(64, 'a'));
  posted.set_created_time(base::Time::Now());
  ASSERT_TRUE(manager->tx_state_manager().AddOrUpdateTx(posted));
  // What an unlock does: every chain's pending records are looked at.
  manager->UpdatePendingTransactions(std::nullopt);
  ASSERT_TRUE(manager->block_tracker().IsRunning("bitcoin_testnet"));
  ASSERT_FALSE(manager->block_tracker().IsRunning("bitcoin_mainnet"));

  TestFuture<bool, const std::string&, const std::string&> added;
  remote_->AddUnapprovedTransaction(Send(1000), "bitcoin_mainnet", from_.Clone(),
                                    added.GetCallback());
  ASSERT_TRUE(added.Get<0>()) << added.Get<2>();
  TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
  remote_->ApproveTransaction(mojom::CoinType::kBtc, "bitcoin_mainnet", added.Get<1>(),
                              approved.GetCallback());
  ASSERT_TRUE(approved.Get<0>()) << approved.Get<2>();
  EXPECT_TRUE(manager->block_tracker().IsRunning("bitcoin_mainnet"));
  EXPECT_TRUE(manager->block_tracker().IsRunning("bitcoin_testnet"));
  EXPECT_EQ(manager->watched_chain_ids(),
            (std::set<std::string>{"bitcoin_mainnet", "bitcoin_testnet"}));

  // A chain whose last pending record is gone is no longer watched once
  // that chain is refreshed.
  ASSERT_TRUE(manager->tx_state_manager().DeleteTx(posted.id()));
  manager->UpdatePendingTransactions("bitcoin_testnet");
  EXPECT_FALSE(manager->block_tracker().IsRunning("bitcoin_testnet"));
  EXPECT_TRUE(manager->block_tracker().IsRunning("bitcoin_mainnet"));
}

// The follow-up of a posted transaction over the explorer's status
// replies: only a reply that says confirmed confirms it; unconfirmed, a
// failing explorer and a reply of the wrong shape leave it Submitted and
// still followed, so a later confirmed reply confirms it.
TEST_F(BitcoinTxManagerTest, OnlyAConfirmedStatusConfirmsAPostedTransaction) {
  using Reply = test::ExplorerFixture::ScriptedReply;
  const std::string tx_path = std::string("tx/") + test::ExplorerFixture::kPostedTxid;
  // Left open after the id on purpose: the replies that use it close the quote and the object
  // themselves, some after adding a status.
  const std::string txid = std::string(R"({"txid":")") + test::ExplorerFixture::kPostedTxid;
  // status is what the record must show after the first pass has read reply. The last case is
  // valid JSON with the number 1 where a boolean belongs, and it must not be taken as true.
  struct Case {
    const char* name;
    Reply reply;
    TransactionStatus status;
  } cases[] = {
      {"confirmed", {200, txid + R"(","status":{"confirmed":true}})"}, TransactionStatus::kConfirmed},
      {"in the mempool", {200, txid + R"(","status":{"confirmed":false}})"},
       TransactionStatus::kSubmitted},
      {"not yet seen", {404, "Transaction not found"}, TransactionStatus::kSubmitted},
      {"an overloaded explorer", {503, ""}, TransactionStatus::kSubmitted},
      {"no status object", {200, txid + R"("})"}, TransactionStatus::kSubmitted},
      {"confirmed as a number", {200, txid + R"(","status":{"confirmed":1}})"},
       TransactionStatus::kSubmitted},
  };
  TxManager* manager = tx_service_->GetTxManager(mojom::CoinType::kBtc);
  // Waits at least 40 * 5 = 200 ms with no early exit, because a status that is expected to stay
  // the same gives no event to wait for.
  auto settle = [&] {
    for (int i = 0; i < 40; ++i) {
      base::RunLoop().RunUntilIdle();
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // The explorer gives the same txid in every case, so the previous script has to be cleared.
    // The new one is set before the approval because the first status request follows right after
    // the post.
    explorer_.ClearScripts();
    explorer_.Script(tx_path, each.reply);
    TestFuture<bool, const std::string&, const std::string&> added;
    remote_->AddUnapprovedTransaction(Send(1000), "bitcoin_mainnet", from_.Clone(),
                                      added.GetCallback());
    ASSERT_TRUE(added.Get<0>()) << added.Get<2>();
    const std::string id = added.Get<1>();
    TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
    remote_->ApproveTransaction(mojom::CoinType::kBtc, "bitcoin_mainnet", id,
                                approved.GetCallback());
    ASSERT_TRUE(approved.Get<0>()) << approved.Get<2>();
    settle();
    mojom::TransactionInfoPtr info = Info(id);
    EXPECT_EQ(info->tx_status, each.status);
    // The other cases go on below and end confirmed as well, so the next case starts with no
    // submitted record left over.
    if (each.status == TransactionStatus::kConfirmed) {
      EXPECT_GT(info->confirmed_time, base::TimeDelta());
      continue;
    }
    EXPECT_EQ(info->confirmed_time, base::TimeDelta());
    EXPECT_TRUE(manager->block_tracker().IsRunning("bitcoin_mainnet"));
    // The next height change asks again, and the explorer now says yes.
    explorer_.ClearScripts();
    // Makes the same call as OnHeightChanged, without waiting for a new height. With no script
    // left the fixture gives its default reply, which has to confirm the record.
    manager->UpdatePendingTransactions("bitcoin_mainnet");
    settle();
    EXPECT_EQ(Info(id)->tx_status, TransactionStatus::kConfirmed);
  }
}

TEST_F(BitcoinTxManagerTest, TheTrackerTellsOnlyOfChangedHeights) {
  struct Recorder : BitcoinBlockTracker::Observer {
    void OnHeightChanged(const std::string& chain_id, uint32_t height) override {
      heights.push_back(height);
    }
    std::vector<uint32_t> heights;
  } recorder;
  // A separate tracker, not the manager's. It is polled by hand below, so the test controls how
  // many polls there are.
  BitcoinBlockTracker tracker(&bitcoin_->bitcoin_rpc());
  tracker.AddObserver(&recorder);
  for (int i = 0; i < 2; ++i) {
    // The first round waits until a height arrives. In the second, heights already has an entry,
    // so the inner loop ends at once and the later loop gives that poll time to answer.
    tracker.PollChainHeight("bitcoin_mainnet");
    for (int j = 0; j < 50 && recorder.heights.size() < 1; ++j) {
      base::RunLoop().RunUntilIdle();
      base::PlatformThread::Sleep(base::Milliseconds(5));
    }
  }
  for (int j = 0; j < 20; ++j) {
    base::RunLoop().RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(5));
  }
  // Two polls met the same height, 840000, and one notice came: a repeated height is not reported.
  EXPECT_EQ(recorder.heights, std::vector<uint32_t>{840000});
  tracker.RemoveObserver(&recorder);
}

}  // namespace
}  // namespace talvex_wallet
