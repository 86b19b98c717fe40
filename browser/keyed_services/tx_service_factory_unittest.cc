/*
 * Tests the wallet transaction service as a profile owns it: shared with private windows, and
 * driven over mojo pipes as a page would do it. The two send tests follow the same path. They
 * restore a wallet in the keyring, register a local node's chain, bind the pipes, wait for
 * storage, then add, approve and poll a transaction until it is confirmed. They end by checking
 * the notification shown to the user. The account and the chain must be in place before the
 * transaction is added, because the profile's own keyring and JSON-RPC service do the signing and
 * sending.
 */
#include "browser/keyed_services/tx_service_factory.h"

#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/test/required_tool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/threading/platform_thread.h"
#include "browser/keyed_services/json_rpc_service_factory.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/profile_services_test.h"
#include "browser/talvex_wallet/wallet_notification_service.h"
#include "components/talvex_wallet/browser/eth_block_tracker.h"
#include "components/talvex_wallet/browser/eth_tx_manager.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/solana_block_tracker.h"
#include "components/talvex_wallet/browser/solana_node_fixture.h"
#include "components/talvex_wallet/browser/solana_tx_manager.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/test/anvil_node.h"
#include "gtest/gtest.h"
#include "base/base64.h"
#include "base/json/json_reader.h"
#include "base/synchronization/lock.h"
#include "components/talvex_wallet/common/base58.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/notifications/notification_display_service.h"
#include "redoze/browser/notifications/notification_display_service_factory.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using talvex_wallet::test::AnvilNode;

// Hex for 31337, the chain id the local Ethereum node is started with: 0x7a69 = 28672 + 2560 + 96
// + 9. The two must stay equal.
constexpr char kChainIdHex[] = "0x7a69";
constexpr char kRecipient[] = "0x70997970C51812dc3A010C7d01b50e0d17dc79C8";

class TxServiceFactoryTest : public ProfileServicesTest {
 protected:
  // Asking can itself make the service, so the send tests do not use this helper; they would no
  // longer show that binding the pipe is enough.
  static WalletNotificationService* NotificationService(content::BrowserContext* context) {
    ProductServiceFactory::GetInstance(WalletNotificationServiceSpec());
    return static_cast<WalletNotificationService*>(
        ProductServiceFactory::GetServiceForContext("WalletNotificationService", context));
  }

  // Restores the local node's wallet in the profile's keyring; answers its
  // first account of `coin`, or null if the keyring or restore failed.
  mojom::AccountIdPtr RestoreNodeWalletAccount(mojom::CoinType coin) {
    talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
    if (!keyring) return nullptr;
    base::test::TestFuture<bool> restored;
    keyring->RestoreWallet(AnvilNode::kMnemonic, "a password", false, restored.GetCallback());
    if (!restored.Get()) return nullptr;
    // Takes the first account whose coin matches. The id is cloned because mojo struct pointers
    // are move-only and this one belongs to the listed account.
    for (const auto& account : keyring->GetAllAccountInfos()) {
      if (account->account_id->coin == coin) return account->account_id.Clone();
    }
    return nullptr;
  }

  // Adds the network of a node on loopback to the profile's JSON-RPC service.
  testing::AssertionResult AddLocalChain(mojom::CoinType coin, const std::string& chain_id,
                                         const std::string& chain_name,
                                         const std::string& symbol, int32_t decimals,
                                         const GURL& rpc_url) {
    auto network = mojom::NetworkInfo::New();
    network->chain_id = chain_id;
    network->chain_name = chain_name;
    network->rpc_endpoints.push_back(rpc_url);
    // Index 0 is the one endpoint pushed above.
    network->active_rpc_endpoint_index = 0;
    network->symbol = symbol;
    network->decimals = decimals;
    network->coin = coin;
    base::test::TestFuture<const std::string&, mojom::ProviderError, const std::string&> added;
    GetJsonRpcServiceForContext(profile_.get())->AddChain(std::move(network), added.GetCallback());
    // Get<1>() waits for the reply. A refusal carries the service's own message into the test
    // output.
    if (added.Get<1>() == mojom::ProviderError::kSuccess) return testing::AssertionSuccess();
    return testing::AssertionFailure() << added.Get<2>();
  }

  // Lowers the key derivation rounds while the fixture lives, so restoring a wallet stays quick.
  // As a member it is in force before SetUp() builds the profile.
  talvex_wallet::ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
};

TEST_F(TxServiceFactoryTest, RegularAndPrivateWindowsShareOneService) {
  talvex_wallet::TxService* regular = GetTxServiceForContext(profile_.get());
  ASSERT_TRUE(regular);
  // The spec's kRedirected rule sends the private profile to its regular one, hence the same
  // pointer.
  EXPECT_EQ(GetTxServiceForContext(profile_->GetPrimaryOTRProfile(true)), regular);
  // Notifications are the regular profile's only.
  EXPECT_TRUE(NotificationService(profile_.get()));
  // The notification spec uses kNone, so the private profile gets null, not the regular profile's
  // service.
  EXPECT_FALSE(NotificationService(profile_->GetPrimaryOTRProfile(true)));
}

// A wallet page's pipe to the profile's service: a send on a local node is
// added, approved, signed by the profile's keyring, sent through the
// profile's JSON-RPC service and confirmed; the record lands in the value
// store in the profile directory.
TEST_F(TxServiceFactoryTest, APageSendsATransactionThroughTheProfilesService) {
  // An empty string means the node can be run; otherwise the test skips or fails, naming what is
  // missing.
  if (std::string missing = AnvilNode::Missing(); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  std::unique_ptr<AnvilNode> node = AnvilNode::Start(31337);
  ASSERT_TRUE(node);
  mojom::AccountIdPtr from = RestoreNodeWalletAccount(mojom::CoinType::kEth);
  ASSERT_TRUE(from);
  ASSERT_TRUE(
      AddLocalChain(mojom::CoinType::kEth, kChainIdHex, "Local", "ETH", 18, node->url()));

  // Nobody asks for the notification service: binding the transaction
  // service makes it.
  mojo::Remote<mojom::TxService> remote;
  BindTxServiceForContext(profile_.get(), remote.BindNewPipeAndPassReceiver());
  // The same service the pipe was just bound to, held directly so that the test can wait for its
  // storage and drive its block tracker.
  talvex_wallet::TxService* service = GetTxServiceForContext(profile_.get());
  while (!service->IsStorageLoaded()) task_environment_.RunUntilIdle();

  base::test::TestFuture<bool, const std::string&, const std::string&> added;
  remote->AddUnapprovedTransaction(
      mojom::TxDataUnion::NewEthTxData(
          mojom::TxData::New("", "", "", kRecipient, "0x10", std::vector<uint8_t>(), false,
                             std::nullopt)),
      kChainIdHex, from.Clone(), added.GetCallback());
  // Passes `from` as a clone above, since its address is needed again for the notification checks.
  ASSERT_TRUE(added.Get<0>()) << added.Get<2>();
  // The id ties the later steps together: approval, the status polls and the notification all use
  // it.
  const std::string id = added.Get<1>();
  base::test::TestFuture<uint32_t> pending;
  remote->GetPendingTransactionsCount(pending.GetCallback());
  // Counted before approval, when the new transaction is the one still waiting.
  EXPECT_EQ(pending.Get(), 1u);

  base::test::TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
  remote->ApproveTransaction(mojom::CoinType::kEth, kChainIdHex, id, approved.GetCallback());
  ASSERT_TRUE(approved.Get<0>()) << approved.Get<2>();

  // Any status but kConfirmed would do here; it just lets the loop start. With 100 rounds of 20 ms
  // sleep, the loop allows at least two seconds.
  mojom::TransactionStatus status = mojom::TransactionStatus::kSubmitted;
  for (int i = 0; i < 100 && status != mojom::TransactionStatus::kConfirmed; ++i) {
    // Asks for the block number now instead of waiting for the tracker's timer. The cast reaches a
    // method of the Ethereum tracker through the general reference.
    static_cast<talvex_wallet::EthBlockTracker&>(service->GetEthTxManager()->block_tracker())
        .GetBlockNumber(kChainIdHex);
    // The first run sends what is queued, the sleep gives the node real time to answer, and the
    // second run handles replies that have arrived.
    task_environment_.RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(20));
    task_environment_.RunUntilIdle();
    // Made anew in each round, because a TestFuture takes one reply per use.
    base::test::TestFuture<mojom::TransactionInfoPtr> info;
    remote->GetTransactionInfo(mojom::CoinType::kEth, kChainIdHex, id, info.GetCallback());
    ASSERT_TRUE(info.Get());
    status = info.Get()->tx_status;
  }
  EXPECT_EQ(status, mojom::TransactionStatus::kConfirmed);
  // The profile's notification service told the user, and only of that.
  task_environment_.RunUntilIdle();
  const auto& shown =
      NotificationDisplayServiceFactory::GetForBrowserContext(profile_.get())->displayed();
  // Exactly one entry shows that adding and approving raised no notification of their own.
  ASSERT_EQ(shown.size(), 1u);
  const SystemNotification& notification = shown.begin()->second;
  EXPECT_EQ(notification.id, id);
  EXPECT_EQ(notification.notifier_id, "service.wallet");
  // The link leads to the sending account's page, with the transaction id as its fragment.
  EXPECT_EQ(notification.link.spec(),
            "talvex://wallet/crypto/accounts/" + from->address + "#" + id);
  EXPECT_NE(notification.message.find(from->address), std::string::npos);
  // The store's path lies under the profile directory, which the service's builder passes in as
  // the context's path.
  EXPECT_TRUE(base::PathExists(profile_->GetPath()
                                   .AppendASCII("TalvexWallet")
                                   .AppendASCII("Zelko Wallet Storage")));
}

// The wallet page builds a SOL transfer through the Solana interface of the
// profile's service, adds and approves it through the service's own pipe;
// the profile's keyring signs, its JSON-RPC service sends, the blockhash
// tracker's next poll finalizes it and the user is told.
TEST_F(TxServiceFactoryTest, APageSendsASolanaTransferThroughTheProfilesService) {
  talvex_wallet::test::FinalizingSolanaNode node;
  ASSERT_TRUE(node.Start());
  mojom::AccountIdPtr from = RestoreNodeWalletAccount(mojom::CoinType::kSol);
  ASSERT_TRUE(from);
  // The chain id "0x67" is repeated in the calls below and must match this one. SOL has 9
  // decimals, against 18 for ETH.
  ASSERT_TRUE(
      AddLocalChain(mojom::CoinType::kSol, "0x67", "Local Solana", "SOL", 9, node.url()));

  // Nobody asks for the notification service: binding the transaction
  // service makes it.
  mojo::Remote<mojom::TxService> remote;
  BindTxServiceForContext(profile_.get(), remote.BindNewPipeAndPassReceiver());
  mojo::Remote<mojom::SolanaTxManagerProxy> solana;
  // A second binding for the same profile also runs the step that makes the notification service.
  // The single notification checked at the end shows it adds no second listener.
  BindSolanaTxManagerProxyForContext(profile_.get(), solana.BindNewPipeAndPassReceiver());
  talvex_wallet::TxService* service = GetTxServiceForContext(profile_.get());
  while (!service->IsStorageLoaded()) task_environment_.RunUntilIdle();

  base::test::TestFuture<mojom::SolanaTxDataPtr, mojom::SolanaProviderError, const std::string&>
      made;
  // The amount is in lamports: 2500 / 10^9 is 0.0000025 SOL.
  solana->MakeSystemProgramTransferTxData(from->address,
                                          "5c8MeLL3T7rXTVc7hJsHCD2Ad1E97y872kZQxPkUKrdg", 2500,
                                          made.GetCallback());
  ASSERT_EQ(made.Get<1>(), mojom::SolanaProviderError::kSuccess) << made.Get<2>();
  base::test::TestFuture<bool, const std::string&, const std::string&> added;
  // Take() moves the reply out, as the transaction data is move-only, so the error checks on
  // `made` have to come first.
  remote->AddUnapprovedTransaction(
      mojom::TxDataUnion::NewSolanaTxData(std::get<0>(made.Take())), "0x67", from.Clone(),
      added.GetCallback());
  ASSERT_TRUE(added.Get<0>()) << added.Get<2>();
  const std::string id = added.Get<1>();

  base::test::TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
  remote->ApproveTransaction(mojom::CoinType::kSol, "0x67", id, approved.GetCallback());
  ASSERT_TRUE(approved.Get<0>()) << approved.Get<2>();
  // By the time approval is answered the node has already received the transaction, before any
  // status poll.
  ASSERT_EQ(node.sent().size(), 1u);

  mojom::TransactionStatus status = mojom::TransactionStatus::kSubmitted;
  // Up to about ten seconds on a loaded machine.
  for (int i = 0; i < 500 && status != mojom::TransactionStatus::kConfirmed; ++i) {
    // The status pass the tracker's timer starts, run now.
    service->GetSolanaTxManager()->UpdatePendingTransactions("0x67");
    task_environment_.RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(20));
    task_environment_.RunUntilIdle();
    base::test::TestFuture<mojom::TransactionInfoPtr> info;
    remote->GetTransactionInfo(mojom::CoinType::kSol, "0x67", id, info.GetCallback());
    ASSERT_TRUE(info.Get());
    status = info.Get()->tx_status;
  }
  EXPECT_EQ(status, mojom::TransactionStatus::kConfirmed);
  // Lets queued tasks finish, since the status can read as confirmed before the notification
  // service has handled the news.
  task_environment_.RunUntilIdle();
  const auto& shown =
      NotificationDisplayServiceFactory::GetForBrowserContext(profile_.get())->displayed();
  ASSERT_EQ(shown.size(), 1u);
  // The size check above makes begin() valid here.
  EXPECT_EQ(shown.begin()->second.id, id);
}

}  // namespace
}  // namespace zelko
