/*
 * Drives the policy by hand, without a real updater, and checks the remembered version, the
 * registry's contents and the on-demand path that has no updater to use.
 */
#include "components/talvex_wallet/browser/wallet_data_files_installer.h"

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include <gtest/gtest.h>

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

TEST(WalletDataFilesInstallerTest, EachReadyVersionIsRememberedAndParsedIntoTheRegistry) {
  base::test::TaskEnvironment task_environment;
  BlockchainRegistry* registry = BlockchainRegistry::GetInstance();
  // The registry is shared by the whole process, so it starts from empty lists; otherwise the
  // address found below could come from elsewhere.
  registry->UpdateParsedLists(ParsedLists());
  WalletDataComponentPolicy policy;  // the built-in key
  EXPECT_EQ(base::FilePath("TalvexWallet"), policy.GetRelativeInstallDir());
  EXPECT_EQ("Talvex Wallet data files", policy.GetName());
  std::vector<uint8_t> hash;
  policy.GetHash(&hash);
  EXPECT_EQ(32u, hash.size());
  EXPECT_TRUE(policy.IsZelkoComponent());
  EXPECT_TRUE(policy.AllowCachedCopies());

  const base::FilePath dir = base::FilePath(base::test::SourceRoot())
                                 .AppendASCII("components/talvex_wallet/test/data/wallet_data_component");
  policy.ComponentReady(base::Version("1.0.7"), dir, base::Value::Dict());
  // The version is already set here, before the task environment has run any parsing.
  ASSERT_TRUE(LastWalletDataVersion());
  EXPECT_EQ("1.0.7", LastWalletDataVersion()->GetString());
  // Lets the parsing finish; the lookup below depends on it.
  task_environment.RunUntilIdle();
  EXPECT_TRUE(registry->IsOfacAddress("0xB9EF770B6A5E12E45983C5D80545258AA38F3B78"));
  // This directory does not exist. The version still moves to 1.0.8, and the lists of 1.0.7 are
  // replaced by empty ones instead of staying in use.
  policy.ComponentReady(base::Version("1.0.8"), dir.AppendASCII("gone"), base::Value::Dict());
  task_environment.RunUntilIdle();
  EXPECT_EQ("1.0.8", LastWalletDataVersion()->GetString());
  EXPECT_FALSE(registry->IsOfacAddress("0xB9EF770B6A5E12E45983C5D80545258AA38F3B78"));

  // Without an updater an on-demand request completes at once.
  ResetWalletDataComponentRegistrationForTesting();
  // Plain pointer to a local: it stays valid because the completion runs inside the call.
  bool ran = false;
  RegisterWalletDataFilesComponentOnDemand(base::BindOnce([](bool* ran) { *ran = true; }, &ran));
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace talvex_wallet
