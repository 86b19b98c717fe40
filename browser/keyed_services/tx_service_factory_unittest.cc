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
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/talvex_wallet/wallet_notification_service.h"
#include "components/talvex_wallet/browser/eth_block_tracker.h"
#include "components/talvex_wallet/browser/eth_tx_manager.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/tx_service.h"
#include "components/talvex_wallet/test/anvil_node.h"
#include "gtest/gtest.h"
#include "redoze/browser/notifications/notification_display_service.h"
#include "redoze/browser/notifications/notification_display_service_factory.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using talvex_wallet::test::AnvilNode;

constexpr char kChainIdHex[] = "0x7a69";
constexpr char kRecipient[] = "0x70997970C51812dc3A010C7d01b50e0d17dc79C8";

class TxServiceFactoryTest : public testing::Test {
 protected:
  static WalletNotificationService* NotificationService(content::BrowserContext* context) {
    ProductServiceFactory::GetInstance(WalletNotificationServiceSpec());
    return static_cast<WalletNotificationService*>(
        ProductServiceFactory::GetServiceForContext("WalletNotificationService", context));
  }

  void SetUp() override {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
  }

  base::test::TaskEnvironment task_environment_;
  talvex_wallet::ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  std::unique_ptr<TestingProfile> profile_;
};

TEST_F(TxServiceFactoryTest, RegularAndPrivateWindowsShareOneService) {
  talvex_wallet::TxService* regular = GetTxServiceForContext(profile_.get());
  ASSERT_TRUE(regular);
  EXPECT_EQ(GetTxServiceForContext(profile_->GetPrimaryOTRProfile(true)), regular);
  // Notifications are the regular profile's only.
  EXPECT_TRUE(NotificationService(profile_.get()));
  EXPECT_FALSE(NotificationService(profile_->GetPrimaryOTRProfile(true)));
}

// A wallet page's pipe to the profile's service: a send on a local node is
// added, approved, signed by the profile's keyring, sent through the
// profile's JSON-RPC service and confirmed; the record lands in the value
// store in the profile directory.
TEST_F(TxServiceFactoryTest, APageSendsATransactionThroughTheProfilesService) {
  if (std::string missing = AnvilNode::Missing(); !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  std::unique_ptr<AnvilNode> node = AnvilNode::Start(31337);
  ASSERT_TRUE(node);
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
  ASSERT_TRUE(keyring);
  base::test::TestFuture<bool> restored;
  keyring->RestoreWallet(AnvilNode::kMnemonic, "a password", false, restored.GetCallback());
  ASSERT_TRUE(restored.Get());
  mojom::AccountIdPtr from;
  for (const auto& account : keyring->GetAllAccountInfos()) {
    if (account->account_id->coin == mojom::CoinType::kEth) {
      from = account->account_id.Clone();
      break;
    }
  }
  ASSERT_TRUE(from);

  auto network = mojom::NetworkInfo::New();
  network->chain_id = kChainIdHex;
  network->chain_name = "Local";
  network->rpc_endpoints.push_back(node->url());
  network->active_rpc_endpoint_index = 0;
  network->symbol = "ETH";
  network->decimals = 18;
  network->coin = mojom::CoinType::kEth;
  base::test::TestFuture<const std::string&, mojom::ProviderError, const std::string&> added_chain;
  GetJsonRpcServiceForContext(profile_.get())
      ->AddChain(std::move(network), added_chain.GetCallback());
  ASSERT_EQ(added_chain.Get<1>(), mojom::ProviderError::kSuccess) << added_chain.Get<2>();

  ASSERT_TRUE(NotificationService(profile_.get()));
  mojo::Remote<mojom::TxService> remote;
  BindTxServiceForContext(profile_.get(), remote.BindNewPipeAndPassReceiver());
  talvex_wallet::TxService* service = GetTxServiceForContext(profile_.get());
  while (!service->IsStorageLoaded()) task_environment_.RunUntilIdle();

  base::test::TestFuture<bool, const std::string&, const std::string&> added;
  remote->AddUnapprovedTransaction(
      mojom::TxDataUnion::NewEthTxData(
          mojom::TxData::New("", "", "", kRecipient, "0x10", std::vector<uint8_t>(), false,
                             std::nullopt)),
      kChainIdHex, from.Clone(), added.GetCallback());
  ASSERT_TRUE(added.Get<0>()) << added.Get<2>();
  const std::string id = added.Get<1>();
  base::test::TestFuture<uint32_t> pending;
  remote->GetPendingTransactionsCount(pending.GetCallback());
  EXPECT_EQ(pending.Get(), 1u);

  base::test::TestFuture<bool, mojom::ProviderErrorUnionPtr, const std::string&> approved;
  remote->ApproveTransaction(mojom::CoinType::kEth, kChainIdHex, id, approved.GetCallback());
  ASSERT_TRUE(approved.Get<0>()) << approved.Get<2>();

  mojom::TransactionStatus status = mojom::TransactionStatus::kSubmitted;
  for (int i = 0; i < 100 && status != mojom::TransactionStatus::kConfirmed; ++i) {
    static_cast<talvex_wallet::EthBlockTracker&>(service->GetEthTxManager()->block_tracker())
        .GetBlockNumber(kChainIdHex);
    task_environment_.RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(20));
    task_environment_.RunUntilIdle();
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
  ASSERT_EQ(shown.size(), 1u);
  const SystemNotification& notification = shown.begin()->second;
  EXPECT_EQ(notification.id, id);
  EXPECT_EQ(notification.notifier_id, "service.wallet");
  EXPECT_EQ(notification.link.spec(),
            "talvex://wallet/crypto/accounts/" + from->address + "#" + id);
  EXPECT_NE(notification.message.find(from->address), std::string::npos);
  EXPECT_TRUE(base::PathExists(profile_->GetPath()
                                   .AppendASCII("TalvexWallet")
                                   .AppendASCII("Zelko Wallet Storage")));
}

}  // namespace
}  // namespace zelko
