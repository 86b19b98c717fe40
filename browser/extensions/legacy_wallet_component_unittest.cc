// The legacy wallet extension as the running browser gets it: a profile
// that uses it registers its component with the browser's real component
// updater, which fetches a package (signed by a key of the test's own) from
// a loopback update server; the installed version is loaded into the
// profile as an external extension with file access.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/required_tool.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/json/json_reader.h"
#include "base/threading/platform_thread.h"
#include "base/apple/bundle_locations.h"
#include "redoze/browser/extensions/extension_installer.h"
#include "browser/extensions/talvex_built_in_extensions.h"
#include "browser/extensions/updater/zelko_update_client_config.h"
#include "browser/extensions/zelko_component_loader.h"
#include "components/crx_file/id_util.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/storage_partition.h"
#include "net/cookies/canonical_cookie.h"
#include "net/cookies/cookie_store.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/extensions/updater/extension_update_client_config.h"
#include "redoze/browser/extensions/updater/extension_updater.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "browser/ethereum_remote_client/ethereum_remote_client_service.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/keyed_services/zelko_wallet_service_factory.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "components/value_store/value_store.h"
#include "redoze/browser/extensions/api/storage/storage_frontend.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/test/crx_test_util.h"
#include "components/prefs/pref_service.h"
#include "components/update_client/test/update_test_server.h"
#include "components/zelko_component_updater/zelko_configurator.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "extensions/common/extension.h"
#include "gtest/gtest.h"
#include "browser/extensions/api/identity/rozido_oauth_token_flow.h"
#include "browser/extensions/api/identity/test/granting_authorization_page.h"
#include "browser/test/run_script_in_page.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/api/identity/identity_token_cache.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/extensions/api/identity/identity_api.h"
#include "redoze/browser/extensions/extension_system.h"
#include "redoze/browser/extensions/extension_system_factory.h"
#include "redoze/browser/extensions/process_manager.h"
#include "redoze/browser/ui/browser_list.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"

namespace zelko_extensions {
namespace {

class LegacyWalletComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(updates_.Start());
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    // No update check of its own before the test's end: only the
    // registration's on-demand request fetches the package.
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        zelko_component_updater::kComponentUpdaterSwitch,
        "url-source=" + updates_.update_url().spec() + ",initial-delay=86400");
    ::setenv("ZELKO_INFURA_PROJECT_ID", "0123456789abcdef0123456789abcdef", 1);
    process_ = std::make_unique<ScopedZelkoBrowserProcess>();
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
  }

  void TearDown() override {
    profile_.reset();
    task_environment_.RunUntilIdle();
    process_.reset();
    task_environment_.RunUntilIdle();
    ZelkoComponentLoader::SetLegacyWalletComponentKeyForTesting(std::string());
    ::unsetenv("ZELKO_INFURA_PROJECT_ID");
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(
        zelko_component_updater::kComponentUpdaterSwitch);
  }

  // Signs packages with a key of the test's own; false without the tools.
  bool UseOwnKey() {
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
    ZelkoComponentLoader::SetLegacyWalletComponentKeyForTesting(base::Base64Encode(*der));
    return true;
  }

  // A package of `version` with `manifest`, a page and `files` (name, text).
  std::string Package(const std::string& version, const std::string& manifest,
                      const std::vector<std::pair<std::string, std::string>>& files = {}) {
    const base::FilePath dir = keys_.GetPath().AppendASCII("wallet-" + version);
    EXPECT_TRUE(base::CreateDirectory(dir));
    EXPECT_TRUE(base::WriteFile(dir.AppendASCII("manifest.json"), manifest));
    EXPECT_TRUE(base::WriteFile(dir.AppendASCII("home.html"), "<p>wallet</p>"));
    for (const auto& [name, text] : files) {
      EXPECT_TRUE(base::WriteFile(dir.AppendASCII(name), text));
    }
    const base::FilePath out = keys_.GetPath().AppendASCII("wallet-" + version + ".crx");
    EXPECT_TRUE(crx_file::test::MakeCrx({.keys = {key_}, .dir = dir}, out));
    std::string bytes;
    EXPECT_TRUE(base::ReadFileToString(out, &bytes));
    return bytes;
  }

  template <typename Condition>
  bool WaitUntil(Condition condition) {
    return base::test::RunUntil(condition);
  }

  // An installed extension "Old" 1.0.0 carrying the test's own key, as the
  // updater checks it; its id (empty when the key gives no public part).
  std::string AddOldExtensionWithOwnKey() {
    std::optional<std::string> der = crx_file::test::PublicKeyDer(key_);
    if (!der) return std::string();
    const std::string id = crx_file::id_util::GenerateId(*der);
    base::Value::Dict manifest;
    manifest.Set("name", "Old");
    manifest.Set("version", "1.0.0");
    manifest.Set("key", base::Base64Encode(*der));
    registry()->AddExtension(extensions::Extension::Create(
        id, extensions::Extension::Location::kInternal, std::move(manifest), nullptr));
    return id;
  }

  extensions::ExtensionRegistry* registry() {
    return extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get());
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  update_client::UpdateTestServer updates_;
  std::unique_ptr<ScopedZelkoBrowserProcess> process_;
  std::unique_ptr<TestingProfile> profile_;
  base::ScopedTempDir keys_;
  base::FilePath key_;
};

TEST_F(LegacyWalletComponentTest, AServedVersionLoadsIntoTheProfileThatUsesIt) {
  if (!UseOwnKey()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: packages cannot be made");
  }
  const std::string component_id = ZelkoComponentLoader::LegacyWalletComponentId();
  updates_.SetOffer(component_id, "1.0.0",
                    Package("1.0.0", R"({"manifest_version": 2, "name": "Legacy wallet",)"
                                     R"( "version": "1.0.0"})"));
  ZelkoComponentLoader* loader = ZelkoComponentLoader::GetForBrowserContext(profile_.get());
  ASSERT_TRUE(loader);
  auto wallet_checks = [&] {
    size_t count = 0;
    for (const update_client::SeenCheck& check : updates_.checks()) {
      count += std::count(check.app_ids.begin(), check.app_ids.end(), component_id);
    }
    return count;
  };
  // A profile that does not use it asks for nothing.
  loader->MaybeLoadLegacyWalletExtension();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0u, wallet_checks());

  profile_->GetPrefs()->SetInteger("zelko.wallet.default_wallet2", 2);
  profile_->GetPrefs()->SetBoolean("zelko.wallet.opted_in", true);
  loader->MaybeLoadLegacyWalletExtension();
  // Registering asks for the component at once; the served version is
  // installed and loaded.
  ASSERT_TRUE(WaitUntil([&] { return registry()->IsEnabled(kLegacyWalletExtensionId); }));
  EXPECT_GE(wallet_checks(), 1u);
  const extensions::Extension* wallet = registry()->GetInstalledExtension(kLegacyWalletExtensionId);
  ASSERT_TRUE(wallet);
  EXPECT_EQ(extensions::Extension::Location::kExternalPref, wallet->location());
  EXPECT_EQ("Legacy wallet", wallet->name());
  const base::Value* file_access =
      extensions::ExtensionPrefsFactory::GetForBrowserContext(profile_.get())
          ->GetExtensionPref(kLegacyWalletExtensionId, extensions::kAllowFileAccessPref);
  ASSERT_TRUE(file_access);
  EXPECT_TRUE(file_access->GetBool());
}


// An installed extension's newer version, offered by the update service:
// the updater of the profile checks with the core layer's configuration
// (channel "stable", whatever the build's; no cookies, even for a host the
// profile has cookies of) and loads the version it installed.
TEST_F(LegacyWalletComponentTest, ExtensionUpdatesArriveWithoutCookiesOnTheStableChannel) {
  if (!UseOwnKey()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: packages cannot be made");
  }
  const std::string id = AddOldExtensionWithOwnKey();
  ASSERT_FALSE(id.empty());
  updates_.SetOffer(id, "2.0.0",
                    Package("2.0.0", R"({"manifest_version": 2, "name": "New", "version": "2.0.0"})"));
  // The profile has a cookie of the update service's host.
  content::StoragePartition* partition = profile_->GetDefaultStoragePartition();
  net::CookieOptions options;
  options.same_site = true;
  ASSERT_TRUE(partition->GetCookieManager()
                  ->GetJar(content::CookieJarKey::Default())
                  ->SetCookieFromLine(updates_.update_url(), "session=secret", options, std::nullopt));
  const std::string beta = "beta";
  durezevi::SetChannelNameForTesting(&beta);

  extensions::ExtensionUpdater updater(profile_.get(), updates_.update_url());
  EXPECT_EQ("stable", updater.config()->GetChannel());
  std::optional<update_client::Error> result;
  updater.CheckNow(base::BindOnce(
      [](std::optional<update_client::Error>* out, update_client::Error error) { *out = error; },
      &result));
  ASSERT_TRUE(WaitUntil([&] {
    const extensions::Extension* extension = registry()->GetInstalledExtension(id);
    return result && extension && extension->name() == "New";
  }));
  EXPECT_EQ(update_client::Error::NONE, *result);
  const extensions::Extension* updated = registry()->GetInstalledExtension(id);
  EXPECT_EQ(extensions::Extension::Location::kInternal, updated->location());
  EXPECT_EQ(profile_->GetPath().Append("Extensions").Append(id).Append("2.0.0"), updated->path());
  EXPECT_TRUE(base::PathExists(updated->path().Append("home.html")));
  // The checks of the extension (the browser's components have their own).
  auto checks_of_extension = [&] {
    std::vector<update_client::SeenCheck> found;
    for (const update_client::SeenCheck& check : updates_.checks()) {
      if (std::count(check.app_ids.begin(), check.app_ids.end(), id)) {
        found.push_back(check);
      }
    }
    return found;
  };
  std::vector<update_client::SeenCheck> checks = checks_of_extension();
  ASSERT_FALSE(checks.empty());
  for (const update_client::SeenCheck& check : checks) {
    EXPECT_EQ(0u, check.headers.count("Cookie"));
    EXPECT_EQ(0u, check.headers.count("cookie"));
    const std::string* channel = check.request.FindString("prodchannel");
    ASSERT_TRUE(channel);
    EXPECT_EQ("stable", *channel);
  }

  // The platform's own configuration says the build's channel.
  const size_t checks_before = checks.size();
  extensions::ExtensionUpdateClientConfig::SetFactory(nullptr);
  {
    extensions::ExtensionUpdater platform_updater(profile_.get(), updates_.update_url());
    result.reset();
    platform_updater.CheckNow(base::BindOnce(
        [](std::optional<update_client::Error>* out, update_client::Error error) { *out = error; },
        &result));
    ASSERT_TRUE(WaitUntil([&] { return result.has_value(); }));
  }
  extensions::ExtensionUpdateClientConfig::SetFactory(&ZelkoUpdateClientConfig::Create);
  durezevi::SetChannelNameForTesting(nullptr);
  checks = checks_of_extension();
  ASSERT_GT(checks.size(), checks_before);
  const update_client::SeenCheck& last = checks.back();
  const std::string* channel = last.request.FindString("prodchannel");
  ASSERT_TRUE(channel);
  EXPECT_EQ("beta", *channel);
}


// The updater's schedule: nothing before the first delay, then a check that
// applies the offered version, and another a period later that applies the
// next one.
TEST_F(LegacyWalletComponentTest, TheUpdaterChecksOnItsScheduleAndAppliesWhatIsOffered) {
  if (!UseOwnKey()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: packages cannot be made");
  }
  const std::string id = AddOldExtensionWithOwnKey();
  ASSERT_FALSE(id.empty());
  updates_.SetOffer(id, "2.0.0",
                    Package("2.0.0", R"({"manifest_version": 2, "name": "Two", "version": "2.0.0"})"));
  extensions::ExtensionUpdater updater(profile_.get(), updates_.update_url());
  auto name = [&] {
    const extensions::Extension* extension = registry()->GetInstalledExtension(id);
    return extension ? extension->name() : std::string();
  };
  updater.StartScheduledChecks(base::Milliseconds(300), base::Seconds(2));
  EXPECT_EQ(0, updater.scheduled_checks_started());
  EXPECT_EQ("Old", name());
  ASSERT_TRUE(WaitUntil([&] { return name() == "Two"; }));
  EXPECT_EQ(1, updater.scheduled_checks_started());
  updates_.SetOffer(id, "3.0.0", Package("3.0.0", R"({"manifest_version": 2, "name": "Three", "version": "3.0.0"})"));
  ASSERT_TRUE(WaitUntil([&] { return name() == "Three"; }));
  EXPECT_EQ(2, updater.scheduled_checks_started());
  EXPECT_EQ(profile_->GetPath().Append("Extensions").Append(id).Append("3.0.0"),
            registry()->GetInstalledExtension(id)->path());
}

// The product's built-in extension: its package in the framework bundle's
// "Extensions" directory is installed into a profile that has not got it,
// recorded as installed, and kept installed; a profile that has it is left
// alone, and a package whose key gives another identifier is refused.
TEST_F(LegacyWalletComponentTest, TheBuiltInExtensionIsInstalledOnceAndStays) {
  if (!UseOwnKey()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: packages cannot be made");
  }
  std::optional<std::string> der = crx_file::test::PublicKeyDer(key_);
  ASSERT_TRUE(der);
  const std::string id = crx_file::id_util::GenerateId(*der);
  // The framework bundle of this run, with the package in it.
  const base::FilePath framework = keys_.GetPath().AppendASCII("Framework");
  ASSERT_TRUE(base::CreateDirectory(framework.Append("Extensions")));
  const base::FilePath old_framework = base::apple::FrameworkBundlePath();
  base::apple::SetOverrideFrameworkBundlePath(framework);
  auto put_package = [&](const std::string& version) {
    const std::string package = Package(
        version, R"({"manifest_version": 2, "name": "Segments", "version": ")" + version + R"("})");
    ASSERT_TRUE(base::WriteFile(framework.Append("Extensions").Append(kSponsorBlockCrxFileName),
                                package));
  };
  put_package("1.0.0");
  std::map<std::string, std::string> table = BuiltInExtensionTable();
  BuiltInExtensionTable() = {{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", kSponsorBlockCrxFileName}};

  // The package's key gives another identifier than the table's: refused.
  {
    BuiltInExtensionInstaller installer(profile_.get());
    installer.InstallBuiltInExtension("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    task_environment_.RunUntilIdle();
    EXPECT_FALSE(registry()->GetInstalledExtension("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
    EXPECT_FALSE(registry()->GetInstalledExtension(id));
  }

  BuiltInExtensionTable() = {{id, kSponsorBlockCrxFileName}};
  // A package that needs plug-ins, which this browser does not run: refused,
  // and the next start tries again.
  ASSERT_TRUE(base::WriteFile(
      framework.Append("Extensions").Append(kSponsorBlockCrxFileName),
      Package("0.9.0", R"({"manifest_version": 2, "name": "Segments", "version": "0.9.0",
                           "requirements": {"plugins": {"npapi": true}}})")));
  {
    BuiltInExtensionInstaller installer(profile_.get());
    installer.InstallBuiltInExtension(id);
    task_environment_.RunUntilIdle();
    EXPECT_FALSE(registry()->GetInstalledExtension(id));
  }
  put_package("1.0.0");
  ZelkoComponentLoader::InitForProfile(profile_.get());
  ASSERT_TRUE(WaitUntil([&] { return registry()->IsEnabled(id); }));
  const extensions::Extension* installed = registry()->GetInstalledExtension(id);
  EXPECT_EQ(extensions::Extension::Location::kInternal, installed->location());
  EXPECT_EQ(profile_->GetPath().Append("Extensions").Append(id).Append("1.0.0"),
            installed->path());
  EXPECT_TRUE(IsProductExtensionId(id));
  // The user cannot remove it.
  EXPECT_FALSE(registry()->Uninstall(id));
  EXPECT_TRUE(registry()->IsEnabled(id));

  extensions::ExtensionPrefs* extension_prefs =
      extensions::ExtensionPrefsFactory::GetForBrowserContext(profile_.get());
  EXPECT_EQ(std::vector<std::string>{id},
            extension_prefs->GetExtensionIdsWithPref(extensions::kInstalledPathPref));
  // Recorded as keyed and as installed by the product, not by the user.
  const base::Value* flags =
      extension_prefs->GetExtensionPref(id, extensions::kInstalledCreationFlagsPref);
  ASSERT_TRUE(flags && flags->is_int());
  EXPECT_EQ(129, flags->GetInt());
  // At a later start the recorded extension loads from its directory and
  // the newer package beside the framework is not installed over it.
  put_package("2.0.0");
  registry()->RemoveEnabled(id);
  ZelkoComponentLoader::InitForProfile(profile_.get());
  ASSERT_TRUE(WaitUntil([&] { return registry()->IsEnabled(id); }));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(profile_->GetPath().Append("Extensions").Append(id).Append("1.0.0"),
            registry()->GetInstalledExtension(id)->path());
  EXPECT_FALSE(base::PathExists(profile_->GetPath().Append("Extensions").Append(id).Append("2.0.0")));

  BuiltInExtensionTable() = table;
  base::apple::SetOverrideFrameworkBundlePath(old_framework);
}


TEST(ManifestRequirementsTest, OnlyWhatThisBrowserOffersIsMet) {
  const struct {
    const char* manifest;
    bool met;
    const char* unmet;
  } cases[] = {
      {R"({})", true, ""},
      {R"({"requirements": {}})", true, ""},
      {R"({"requirements": {"plugins": {"npapi": false}}})", true, ""},
      {R"({"requirements": {"3D": {"features": []}}})", true, ""},
      // Keys this browser does not know ask for nothing it must refuse.
      {R"({"requirements": {"later": {"x": 1}}})", true, ""},
      {R"({"requirements": {"plugins": {"npapi": true}}})", false, "plugins.npapi"},
      {R"({"requirements": {"3D": {"features": ["webgl"]}}})", false, "3D"},
      {R"({"requirements": {"3D": "webgl"}})", false, "3D"},
      {R"({"requirements": {"plugins": true}})", false, "plugins"},
      {R"({"requirements": ["plugins"]})", false, "requirements"},
  };
  for (const auto& c : cases) {
    std::optional<base::Value> manifest = base::JSONReader::Read(c.manifest);
    ASSERT_TRUE(manifest && manifest->is_dict()) << c.manifest;
    std::string unmet;
    EXPECT_EQ(c.met, extensions::MeetsManifestRequirements(manifest->GetDict(), &unmet))
        << c.manifest;
    EXPECT_EQ(c.unmet, unmet) << c.manifest;
  }
}

// Importing the legacy wallet's vault while the extension is not loaded:
// the import loads it through its component, reads its storage once it
// says it runs, and unloads it again.
TEST_F(LegacyWalletComponentTest, AnImportLoadsTheExtensionForItsStorageReadAndUnloadsIt) {
  if (!UseOwnKey()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: packages cannot be made");
  }
  if (std::string missing = talvex_wallet::test::NodeReferenceMissing({"@noble/hashes"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
  updates_.SetOffer(ZelkoComponentLoader::LegacyWalletComponentId(), "1.0.0",
                    Package("1.0.0", R"({"manifest_version": 2, "name": "Legacy wallet",)"
                                     R"( "version": "1.0.0"})"));
  // The vault the extension stored earlier (24 words, its own password
  // derivation), written by the outside implementation.
  std::string mnemonic;
  for (int i = 0; i < 23; ++i) mnemonic += "abandon ";
  mnemonic += "art";
  nlohmann::json storage = talvex_wallet::test::RunNodeReference(
      "wallet_vault_fixture.mjs",
      {{"password", "legacy password"},
       {"iterations", 10000},
       {"keyrings", {{{"type", "HD Key Tree"}, {"data", {{"mnemonic", mnemonic}}}}}},
       {"legacy", {{"time", 1}, {"mem", 128}, {"hash_len", 32}, {"salt", "the legacy salt"}}}});
  ASSERT_TRUE(storage.is_object());
  std::string error;
  base::Value::Dict manifest;
  manifest.Set("name", "Legacy wallet");
  scoped_refptr<const extensions::Extension> stored_by = extensions::Extension::Create(
      kLegacyWalletExtensionId, extensions::Extension::Location::kExternalPref,
      std::move(manifest), &error);
  ASSERT_TRUE(stored_by) << error;
  base::test::TestFuture<bool> written;
  extensions::StorageFrontend::Get(profile_.get())
      ->RunWithStorage(stored_by, extensions::settings_namespace::Namespace::kLocal,
                       base::BindOnce(
                           [](std::string data, base::OnceCallback<void(bool)> done,
                              value_store::ValueStore* store) {
                             std::optional<base::Value> value = base::JSONReader::Read(data);
                             std::move(done).Run(store && value && store->Set("data", std::move(*value)));
                           },
                           storage["data"].dump(), written.GetSequenceBoundCallback()));
  ASSERT_TRUE(written.Get());
  ASSERT_FALSE(registry()->GetInstalledExtension(kLegacyWalletExtensionId));

  base::test::TestFuture<bool, const std::optional<std::string>&> imported;
  zelko::GetZelkoWalletServiceForContext(profile_.get())
      ->ImportFromExternalWallet(zelko_wallet::mojom::ExternalWalletType::kLegacyWalletExtension,
                                 "legacy password", "the new password", imported.GetCallback());
  ASSERT_TRUE(WaitUntil([&] { return registry()->IsEnabled(kLegacyWalletExtensionId); }));
  EXPECT_FALSE(imported.IsReady());
  // The started extension says it is ready.
  auto* service = static_cast<EthereumRemoteClientService*>(
      zelko::ProductServiceFactory::GetServiceForContext("EthereumRemoteClientService",
                                                         profile_.get()));
  ASSERT_TRUE(service);
  base::OnceClosure ready = service->TakePendingLoadCallback();
  ASSERT_TRUE(ready);
  std::move(ready).Run();
  EXPECT_FALSE(registry()->IsEnabled(kLegacyWalletExtensionId));
  ASSERT_TRUE(imported.Get<0>()) << imported.Get<1>().value_or("");
  EXPECT_FALSE(zelko::GetKeyringServiceForContext(profile_.get())->GetAllAccountInfos().empty());
}
// The legacy wallet as served, with its background script: the browser
// runs that script in a renderer as the extension's own page, and it
// reaches the browser's seed storage (a seed the profile keeps sealed) and
// an identity token through the sign-in window, granted by a loopback
// authorization page.
class LegacyWalletBackgroundTest : public LegacyWalletComponentTest {
 protected:
  void SetUp() override {
    LegacyWalletComponentTest::SetUp();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    authorization_.RegisterRequestHandler(base::BindRepeating(&test::GrantTokenAtOnce));
    ASSERT_TRUE(authorization_.Start());
    RozidoOAuthTokenFlow::SetAuthorizationOriginForTesting(authorization_.GetURL("/"));
  }

  void TearDown() override {
    RozidoOAuthTokenFlow::SetAuthorizationOriginForTesting(GURL());
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    LegacyWalletComponentTest::TearDown();
  }

  ZelkoContentRendererClient renderer_client_;
  net::test_server::EmbeddedTestServer authorization_;
};

TEST_F(LegacyWalletBackgroundTest, TheServedVersionsBackgroundScriptGetsItsSeedAndAToken) {
  if (!UseOwnKey()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("openssl, protoc or python3 is missing: packages cannot be made");
  }
  constexpr char kBackground[] = R"JS(
globalThis.done = new Promise(resolve => {
  const key = new Uint8Array(32).fill(7);
  redoze.zelkoWallet.getWalletSeed(key.buffer, seed => {
    const bytes = Array.from(new Uint8Array(seed), b => b.toString(16).padStart(2, '0')).join('');
    redoze.identity.getAuthToken({interactive: true}, result => {
      resolve(JSON.stringify({seed: bytes, token: result && result.token}));
    });
  });
});)JS";
  updates_.SetOffer(
      ZelkoComponentLoader::LegacyWalletComponentId(), "1.0.0",
      Package("1.0.0",
              R"({"manifest_version": 2, "name": "Legacy wallet", "version": "1.0.0",)"
              R"( "permissions": ["identity"], "oauth2": {"client_id": "123-abc.apps.example.com",)"
              R"( "scopes": ["email"]}, "background": {"scripts": ["background.js"]}})",
              {{"background.js", kBackground}}));
  extensions::ProcessManager* pages =
      extensions::ExtensionSystemFactory::GetForBrowserContext(profile_.get())->process_manager();
  ASSERT_TRUE(pages);
  profile_->GetPrefs()->SetInteger("zelko.wallet.default_wallet2", 2);
  profile_->GetPrefs()->SetBoolean("zelko.wallet.opted_in", true);
  ZelkoComponentLoader::GetForBrowserContext(profile_.get())->MaybeLoadLegacyWalletExtension();
  ASSERT_TRUE(WaitUntil([&] { return registry()->IsEnabled(kLegacyWalletExtensionId); }));
  content::WebContents* host = pages->GetBackgroundHost(kLegacyWalletExtensionId);
  ASSERT_TRUE(host);

  base::Value seen_text;
  ASSERT_TRUE(base::test::RunUntil(
      [&] {
        seen_text = RunScriptInPage(host, "typeof done === 'object' ? done : null");
        return seen_text.is_string();
      },
      base::Seconds(30)))
      << seen_text.DebugString();
  std::optional<base::Value::Dict> seen = base::JSONReader::ReadDict(seen_text.GetString());
  ASSERT_TRUE(seen);
  const std::string* token = seen->FindString("token");
  ASSERT_TRUE(token) << seen_text.GetString();
  EXPECT_EQ("T", *token);
  // The token the authorization page granted is kept for the extension.
  EXPECT_TRUE(extensions::IdentityAPI::GetForBrowserContext(profile_.get())
                  ->token_cache()
                  ->PeekToken({kLegacyWalletExtensionId, "", {"email"}}));
  // The seed is the one the profile keeps, sealed under the script's key:
  // the browser answers the same 32 bytes for that key.
  const std::string* seed = seen->FindString("seed");
  ASSERT_TRUE(seed);
  EXPECT_EQ(64u, seed->size());
  EXPECT_EQ(64u, profile_->GetPrefs()->GetString("zelko.wallet.encrypted_seed").size());
  EthereumRemoteClientService* service =
      zelko::EthereumRemoteClientServiceFactory::GetForBrowserContext(profile_.get());
  ASSERT_TRUE(service);
  const std::vector<uint8_t> key(32, 7);
  const talvex_wallet::SecureByteVector again = service->GetLegacyWalletSeed(key);
  EXPECT_EQ(base::ToLowerASCII(base::HexEncode(again.data(), again.size())), *seed);
}

}  // namespace
}  // namespace zelko_extensions
