// The wallet data component in the running browser: the product's browser
// process starts its services with the real component updater, which
// fetches a package (signed by a key of the test's own) from a loopback
// update server; the installed lists reach the process-wide registry.
#include <openssl/sha.h>

#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/test/required_tool.h"
#include "base/test/run_until.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/test/test_data_util.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/component_updater/component_updater_paths.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/test/crx_test_util.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/wallet_data_files_installer.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "components/update_client/test/update_test_server.h"
#include "components/zelko_component_updater/zelko_configurator.h"
#include "components/zelko_component_updater/zelko_on_demand_updater.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"

namespace {

namespace mojom = zelko_wallet::mojom;
// The tests wait for this address: it is on the served component's list, so once the registry
// knows it the download, the install and the parsing have all happened.
constexpr char kSanctioned[] = "0xB9EF770B6A5E12E45983C5D80545258AA38F3B78";

// Each test gets an empty registry, a loopback update server and a browser process of its own. The
// process is made here but its services are not started: the tests call StartServices themselves,
// after setting the offer and the prefs that startup reads.
class WalletDataComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    // The registry is process-wide. Lists left by an earlier test would make IsOfacAddress true
    // before anything was fetched.
    talvex_wallet::BlockchainRegistry::GetInstance()->UpdateParsedLists(
        talvex_wallet::ParsedLists());
    ASSERT_TRUE(updates_.Start());
    // The command line belongs to the whole test binary, whose runner may have set it up already.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    // Appended before the process is made, so that its component updater can pick up the loopback
    // URL. TearDown removes the switch again because the command line outlives the fixture.
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        zelko_component_updater::kComponentUpdaterSwitch,
        "url-source=" + updates_.update_url().spec() + ",initial-delay=86400");
    process_ = std::make_unique<ScopedZelkoBrowserProcess>();
    // As the main parts do before the browser starts.
    zelko_component_updater::SetGlobalComponentUpdateService(
        &(*process_)->component_updater()->GetOnDemandUpdater());
  }

  void TearDown() override {
    // The global pointer refers to an updater inside process_, so it is cleared before the process
    // goes; otherwise it would dangle.
    zelko_component_updater::SetGlobalComponentUpdateService(nullptr);
    // Tasks still queued may use the process, so they run while it exists. The second run, after
    // the reset, drains what its destruction posted.
    task_environment_.RunUntilIdle();
    process_.reset();
    task_environment_.RunUntilIdle();
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(
        zelko_component_updater::kComponentUpdaterSwitch);
    // The key hash and the registry are both process-wide, so neither may carry over into the next
    // test.
    talvex_wallet::SetWalletDataComponentKeyHashForTesting({});
    talvex_wallet::BlockchainRegistry::GetInstance()->UpdateParsedLists(
        talvex_wallet::ParsedLists());
  }

  // Signs packages with a key of the test's own; false without the tools.
  bool UseOwnKey() {
    // The temporary directory made here also holds the packages, so this must succeed before
    // Package is called.
    if (!crx_file::test::HaveCrxTools() || !keys_.CreateUniqueTempDir()) {
      return false;
    }
    key_ = keys_.GetPath().AppendASCII("wallet.pem");
    if (!crx_file::test::GenerateRsaKey(key_)) {
      return false;
    }
    std::optional<std::string> der = crx_file::test::PublicKeyDer(key_);
    if (!der) {
      return false;
    }
    // A component's id comes from the SHA-256 of its DER public key. Setting the hash therefore
    // changes the id too, and the tests ask for the id only after this.
    std::vector<uint8_t> hash(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const uint8_t*>(der->data()), der->size(), hash.data());
    talvex_wallet::SetWalletDataComponentKeyHashForTesting(std::move(hash));
    return true;
  }

  // The committed component files as version `version`.
  std::string Package(const std::string& version) {
    // Version "1.2.3" is built in wallet-1.2.3 and packed as wallet-1.2.3.crx beside it, so
    // versions do not mix.
    const base::FilePath dir = keys_.GetPath().AppendASCII("wallet-" + version);
    EXPECT_TRUE(base::CopyDirectory(
        base::FilePath(base::test::SourceRoot())
            .AppendASCII("components/talvex_wallet/test/data/wallet_data_component"),
        dir, true));
    // Written after the copy, so it replaces any manifest that came along. The version in it has
    // to match the one the server offers.
    EXPECT_TRUE(base::WriteFile(dir.AppendASCII("manifest.json"),
                                R"({"manifest_version":2,"name":"Talvex Wallet data files",)"
                                R"("version":")" + version + R"("})"));
    const base::FilePath out = keys_.GetPath().AppendASCII("wallet-" + version + ".crx");
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value;
    // after a failure the code runs on and the test fails later.
    EXPECT_TRUE(crx_file::test::MakeCrx({.keys = {key_}, .dir = dir}, out));
    std::string bytes;
    EXPECT_TRUE(base::ReadFileToString(out, &bytes));
    return bytes;
  }

  bool Registered() {
    const std::vector<std::string> ids = (*process_)->component_updater()->GetComponentIDs();
    return std::find(ids.begin(), ids.end(), talvex_wallet::GetWalletDataComponentId()) != ids.end();
  }

  // Declared first and so destroyed last, after everything that may post tasks to it. The IO type
  // lets the main thread watch sockets as well as run tasks.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  update_client::UpdateTestServer updates_;
  std::unique_ptr<ScopedZelkoBrowserProcess> process_;
  base::ScopedTempDir keys_;
  base::FilePath key_;
};

// The last unlock time in local state is what makes startup register the component; the test of a
// wallet never unlocked leaves it unset.
TEST_F(WalletDataComponentTest, AnUnlockedWalletGetsTheListsOfTheServedComponentAtStart) {
  if (!UseOwnKey()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: packages cannot be made");
  }
  // The offer is in place before the services start, so the first update request already finds it.
  updates_.SetOffer(talvex_wallet::GetWalletDataComponentId(), "1.2.3", Package("1.2.3"));
  base::FilePath components_dir;
  ASSERT_TRUE(base::PathService::Get(component_updater::DIR_COMPONENT_USER, &components_dir));
  const base::FilePath legacy = components_dir.AppendASCII("ZelkoWallet");
  // A directory under the old name, made so that the check further down can show startup deleted
  // it.
  ASSERT_TRUE(base::CreateDirectory(legacy));
  (*process_)->local_state()->SetTime(talvex_wallet::prefs::kZelkoWalletLastUnlockTime,
                                      base::Time::Now());

  (*process_)->StartServices();
  // Fetching, unpacking and parsing run asynchronously over several threads, so the test spins the
  // loop until the result shows, for at most 20 seconds.
  ASSERT_TRUE(base::test::RunUntil(
      [] { return talvex_wallet::BlockchainRegistry::GetInstance()->IsOfacAddress(kSanctioned); },
      base::Seconds(20)));
  // ASSERT, because the next line dereferences the version.
  ASSERT_TRUE(talvex_wallet::LastWalletDataVersion());
  EXPECT_EQ("1.2.3", talvex_wallet::LastWalletDataVersion()->GetString());
  EXPECT_TRUE(base::PathExists(components_dir.AppendASCII("TalvexWallet").AppendASCII("1.2.3")));
  EXPECT_FALSE(base::PathExists(legacy));
  auto* registry = talvex_wallet::BlockchainRegistry::GetInstance();
  EXPECT_TRUE(registry->GetTokenByAddress("0x89", mojom::CoinType::kEth,
                                          "0x2791Bca1f2de4661ED88A30C99A7a9449Aa84174"));
  // SetUp emptied the registry, so both networks come from the served files.
  EXPECT_EQ(2u, registry->GetPrepopulatedNetworks().size());
}

// A profile that never had a wallet registers nothing at start; the wallet
// made in it asks for the component before its phrase is told, and the
// served lists arrive in this run.
TEST_F(WalletDataComponentTest, AWalletMadeInAFreshProfileAsksForTheListsBeforeItsPhrase) {
  if (!UseOwnKey()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: packages cannot be made");
  }
  updates_.SetOffer(talvex_wallet::GetWalletDataComponentId(), "1.2.4", Package("1.2.4"));
  (*process_)->StartServices();
  task_environment_.RunUntilIdle();
  // Shows that startup registered nothing, so the registration seen later can only come from
  // CreateWallet.
  ASSERT_FALSE(Registered());

  // Fewer key derivation rounds keep the password steps quick. The override lasts for its scope,
  // so it is declared before the keyring and covers the restore too.
  talvex_wallet::ScopedKeyringPbkdf2IterationsForTesting few_rounds(310, 100);
  // The profile prefs stand apart in memory while local state is the process's own. Declared
  // before the keyring, they outlive it.
  TestingPrefServiceSimple prefs;
  talvex_wallet::RegisterKeyringServiceProfilePrefs(prefs.registry());
  talvex_wallet::KeyringService keyring(&prefs, (*process_)->local_state());
  base::test::TestFuture<const std::string&> mnemonic;
  keyring.CreateWallet("the new wallet's password", mnemonic.GetCallback());
  // Get waits for the phrase. The registration must be there by then, but the lists may still be
  // on their way, hence the separate wait below.
  ASSERT_FALSE(mnemonic.Get().empty());
  EXPECT_TRUE(Registered());
  EXPECT_TRUE(base::test::RunUntil(
      [] { return talvex_wallet::BlockchainRegistry::GetInstance()->IsOfacAddress(kSanctioned); },
      base::Seconds(20)));
  ASSERT_TRUE(talvex_wallet::LastWalletDataVersion());
  EXPECT_EQ("1.2.4", talvex_wallet::LastWalletDataVersion()->GetString());
  // A restore asks again: the registration is done, so it replies at once.
  base::test::TestFuture<bool> restored;
  keyring.RestoreWallet(mnemonic.Get(), "the new wallet's password", false,
                        restored.GetCallback());
  EXPECT_TRUE(restored.Get());
  keyring.Shutdown();
}

// Neither a key nor an offer is needed, as nothing should be requested.
TEST_F(WalletDataComponentTest, AWalletNeverUnlockedRegistersNothingAtStart) {
  (*process_)->StartServices();
  // The thread pool's legacy-directory step and the registration would
  // both have run by now.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(Registered());
  EXPECT_FALSE(talvex_wallet::BlockchainRegistry::GetInstance()->IsOfacAddress(kSanctioned));
}

}  // namespace
