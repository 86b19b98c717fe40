// Importing another wallet extension's vault: the vaults are written by an
// outside implementation (test/js/wallet_vault_fixture.mjs: Node's
// WebCrypto or the other wallet's own vault writer, and Argon2id/HKDF from
// @noble/hashes for vaults of the former wallet extension) into the
// extension's local storage area of a real profile, and the wallet page
// imports them through the profile's hub.
#include "browser/talvex_wallet/external_wallets_importer.h"

#include <memory>
#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/test/anvil_node.h"
#include "components/talvex_wallet/test/node_reference.h"
#include "components/value_store/value_store.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/extensions/api/storage/storage_frontend.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "base/test/required_tool.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using talvex_wallet::ImportFailure;

// Password typed for the other wallet. Plain vaults are sealed with it directly; vaults built from
// kArgon are sealed with what DeriveLegacyVaultPassword makes of it, so the tests convert it
// before they call ReadMnemonicFromVault themselves, while Import passes it as typed.
constexpr char kOldPassword[] = "the other wallet's password";
// The first account of kMnemonic.
constexpr char kFirstAddress[] = "0xf39Fd6e51aad88F6F4ce6aB8827279cffFb92266";

// The plaintext keyring list of a vault holding `mnemonic` (a text or a
// list of byte values) with `accounts` accounts.
nlohmann::json Keyrings(const nlohmann::json& mnemonic, std::optional<int> accounts) {
  // The nested braces become JSON objects because each inner pair starts with a string. `mnemonic`
  // keeps its own JSON type, so the same helper yields a phrase as text or as a list of numbers.
  nlohmann::json hd = {{"type", "HD Key Tree"}, {"data", {{"mnemonic", mnemonic}}}};
  // Without a count the key is absent rather than null or zero; the reader is then expected to
  // report one account.
  if (accounts) hd["data"]["numberOfAccounts"] = *accounts;
  // The HD keyring comes second on purpose: a reader that took entry 0 instead of searching by
  // type would find no phrase.
  return nlohmann::json::array({{{"type", "Simple Key Pair"}, {"data", nlohmann::json::array()}}, hd});
}

// Turns text into the numeric form of a phrase, for example "ab" into [97, 98]. Going through
// unsigned char keeps bytes of 0x80 and above from turning into negative numbers.
nlohmann::json BytesOf(const std::string& text) {
  nlohmann::json bytes = nlohmann::json::array();
  for (unsigned char c : text) bytes.push_back(static_cast<int>(c));
  return bytes;
}

// The storage area the other wallet would have written: from the outside
// implementation, or none when it cannot run.
std::optional<base::Value::Dict> MakeStorage(const nlohmann::json& keyrings,
                                             uint32_t iterations,
                                             const nlohmann::json& legacy = nullptr,
                                             const std::string& password = kOldPassword) {
  nlohmann::json request = {{"password", password}, {"keyrings", keyrings},
                            {"iterations", iterations}};
  // The key is sent just for vaults with Argon2 parameters, so a request for a plain vault does
  // not mention it at all.
  if (!legacy.is_null()) request["legacy"] = legacy;
  nlohmann::json reply = talvex_wallet::test::RunNodeReference("wallet_vault_fixture.mjs", request);
  if (reply.is_discarded() || !reply.is_object()) return std::nullopt;
  // The reply goes through text because the fixture helper speaks nlohmann::json while the code
  // under test takes base::Value::Dict. A reply that is no object has already given nullopt, which
  // the callers stop on with ASSERT_TRUE.
  return base::JSONReader::ReadDict(reply.dump());
}

// Passing this instead of null is what makes a case a former-wallet vault, here and in the import
// tests. The stray-byte test appends to this same salt, so it has to stay equal to the one the
// fixture stores.
const nlohmann::json kArgon = {{"time", 2}, {"mem", 256}, {"hash_len", 32},
                               {"salt", "a salt of the former wallet"}};

// The storage area with a vault the other wallet's own writer sealed:
// `iterations` null for the writer's own rounds; `drop_metadata` leaves out
// the rounds it records, as its earlier versions did.
std::optional<base::Value::Dict> MakeStorageWithTheWalletsWriter(const nlohmann::json& keyrings,
                                                                 const nlohmann::json& iterations,
                                                                 bool drop_metadata,
                                                                 const nlohmann::json& legacy) {
  // Unlike `legacy`, `iterations` is sent even when null, since null is how a case asks for the
  // writer's own rounds.
  nlohmann::json request = {{"password", kOldPassword}, {"keyrings", keyrings},
                            {"iterations", iterations}, {"writer", "browser-passworder"},
                            {"drop_metadata", drop_metadata}};
  if (!legacy.is_null()) request["legacy"] = legacy;
  nlohmann::json reply = talvex_wallet::test::RunNodeReference("wallet_vault_fixture.mjs", request);
  if (reply.is_discarded() || !reply.is_object()) return std::nullopt;
  return base::JSONReader::ReadDict(reply.dump());
}

// Belongs at the top of a test, before the first MakeStorage call, which runs Node. It is a macro
// so that the skip or failure takes place in the test body itself; `missing` lives no longer than
// the `if`.
#define SKIP_WITHOUT_NODE()                                                               \
  if (std::string missing = talvex_wallet::test::NodeReferenceMissing({"@noble/hashes"}); \
      !missing.empty()) {                                                                 \
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);                                                   \
  }

// The vault readers alone, over vaults the outside implementation wrote.
TEST(ExtensionVaultTest, VaultsOpenAsTheirWriterMadeThem) {
  SKIP_WITHOUT_NODE();
  const std::string mnemonic = talvex_wallet::test::AnvilNode::kMnemonic;
  // One row is a vault and what reading it must give. A null `legacy` means a plain vault. Failing
  // rows expect zero accounts and an empty phrase, so a partial result must not leak out with an
  // error.
  struct Case {
    const char* name;
    nlohmann::json keyrings;
    uint32_t iterations;
    nlohmann::json legacy;
    bool success;
    ImportFailure error;
    size_t accounts;
  } cases[] = {
      {"current rounds", Keyrings(mnemonic, 3), 600000, nullptr, true, ImportFailure::kNone, 3},
      {"earlier rounds", Keyrings(mnemonic, std::nullopt), 10000, nullptr, true,
       ImportFailure::kNone, 1},
      {"phrase as bytes", Keyrings(BytesOf(mnemonic), 2), 10000, nullptr, true,
       ImportFailure::kNone, 2},
      {"former wallet extension", Keyrings(mnemonic, 4), 10000, kArgon, true, ImportFailure::kNone,
       4},
      {"a count below one", Keyrings(mnemonic, 0), 10000, nullptr, true, ImportFailure::kNone, 1},
      {"no HD keyring", nlohmann::json::array({{{"type", "Simple Key Pair"}}}), 10000, nullptr,
       false, ImportFailure::kFormat, 0},
      {"an untyped keyring first", nlohmann::json::array({{{"data", 1}}, Keyrings(mnemonic, 1)[1]}),
       10000, nullptr, false, ImportFailure::kFormat, 0},
      {"phrase list starting with text",
       Keyrings(nlohmann::json::array({"t", 101}), 1), 10000, nullptr, false,
       ImportFailure::kFormat, 0},
      {"not a list", nlohmann::json::object({{"type", "HD Key Tree"}}), 10000, nullptr, false,
       ImportFailure::kFormat, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<base::Value::Dict> storage = MakeStorage(c.keyrings, c.iterations, c.legacy);
    ASSERT_TRUE(storage);
    const bool legacy = !c.legacy.is_null();
    // A plain vault is opened with the typed password, a former-wallet one with the derived
    // password. `legacy` also goes to the reader, which does no derivation of its own.
    const std::string password =
        legacy ? DeriveLegacyVaultPassword(kOldPassword, *storage) : kOldPassword;
    // An empty string is how the derivation reports failure. Stopping here shows that cause
    // directly instead of a confusing error from the vault read that follows.
    ASSERT_FALSE(password.empty());
    VaultReadResult result = ReadMnemonicFromVault(*storage, password, legacy);
    EXPECT_EQ(result.success, c.success);
    EXPECT_EQ(result.error, c.error);
    // The count is normalised, not copied: a stored 3 gives 3, while both a stored 0 and a missing
    // count give 1.
    EXPECT_EQ(result.info.number_of_accounts, c.accounts);
    EXPECT_EQ(result.info.mnemonic, c.success ? mnemonic : "");
    EXPECT_EQ(result.info.is_legacy, c.success && legacy);
    // For a former-wallet row the "x" is added to the already derived password, so this checks the
    // vault's own decryption and not the derivation.
    if (c.success) {
      // Any other password is a password error, never a format error.
      EXPECT_EQ(ReadMnemonicFromVault(*storage, password + "x", legacy).error,
                ImportFailure::kPassword);
    }
  }
}

// Vaults sealed by the other wallet's own writer open: with the rounds it
// records beside the vault (its current 900000 among them), and without
// any recorded, as its earlier versions wrote them. Recorded rounds beyond
// the bound or of another algorithm are not tried.
TEST(ExtensionVaultTest, VaultsTheOtherWalletsOwnWriterSealedOpen) {
  // Written out instead of using SKIP_WITHOUT_NODE because these vaults need one more package, the
  // other wallet's own writer, besides the hashing one.
  if (std::string missing =
          talvex_wallet::test::NodeReferenceMissing({"@noble/hashes", "@metamask/browser-passworder"});
      !missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  const std::string mnemonic = talvex_wallet::test::AnvilNode::kMnemonic;
  // A null `iterations` leaves the choice of rounds to the writer. Where `drop_metadata` is true
  // the vault does not say how many rounds were used, so it opens just if that count is among
  // those the reader tries unprompted.
  const struct {
    const char* name;
    nlohmann::json iterations;
    bool drop_metadata;
    nlohmann::json legacy;
  } cases[] = {
      {"the writer's own rounds", nullptr, false, nullptr},
      {"600000 recorded", 600000, false, nullptr},
      {"10000, none recorded", 10000, true, nullptr},
      {"a rare count, recorded", 12345, false, nullptr},
      {"former wallet extension", 10000, false, kArgon},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<base::Value::Dict> storage =
        MakeStorageWithTheWalletsWriter(Keyrings(mnemonic, 2), c.iterations, c.drop_metadata, c.legacy);
    ASSERT_TRUE(storage);
    const bool legacy = !c.legacy.is_null();
    const std::string password =
        legacy ? DeriveLegacyVaultPassword(kOldPassword, *storage) : kOldPassword;
    // All rows must open with the same outcome, two accounts and the same phrase; what varies is
    // how the reader learns the rounds. The 12345 row can succeed because that count is recorded
    // in the vault.
    VaultReadResult result = ReadMnemonicFromVault(*storage, password, legacy);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.error, ImportFailure::kNone);
    EXPECT_EQ(result.info.mnemonic, mnemonic);
    EXPECT_EQ(result.info.number_of_accounts, 2u);
    EXPECT_EQ(result.info.is_legacy, legacy);
  }

  // A 600000-round vault whose record was damaged still opens with the
  // counts tried anyway; the damaged count itself is never run.
  std::optional<base::Value::Dict> storage =
      MakeStorageWithTheWalletsWriter(Keyrings(mnemonic, 1), 600000, false, nullptr);
  ASSERT_TRUE(storage);
  // The vault is itself JSON text held as a string inside the storage. Changing a field in it
  // therefore takes three steps: parse the text, edit the dictionary, and write it back as a
  // string.
  const std::string vault = *storage->FindStringByDottedPath("data.KeyringController.vault");
  // In turn: a count far too large, a negative count, a count for another algorithm, and metadata
  // of the wrong type. The reader must ignore each and still reach 600000 by itself.
  for (const char* metadata : {R"({"algorithm":"PBKDF2","params":{"iterations":2000000000}})",
                               R"({"algorithm":"PBKDF2","params":{"iterations":-1}})",
                               R"({"algorithm":"scrypt","params":{"iterations":12345}})",
                               R"("not an object")"}) {
    SCOPED_TRACE(metadata);
    std::optional<base::Value::Dict> parsed = base::JSONReader::ReadDict(vault);
    ASSERT_TRUE(parsed);
    parsed->Set("keyMetadata", *base::JSONReader::Read(metadata));
    std::string damaged_vault;
    ASSERT_TRUE(base::JSONWriter::Write(*parsed, &damaged_vault));
    // base::Value::Dict can't be copied, only moved or cloned. A fresh clone per round keeps
    // `storage` intact, so damage from one round does not reach the next.
    base::Value::Dict damaged = storage->Clone();
    damaged.SetByDottedPath("data.KeyringController.vault", damaged_vault);
    EXPECT_TRUE(ReadMnemonicFromVault(damaged, kOldPassword, false).success);
  }
}

TEST(ExtensionVaultTest, DamagedVaultsAndParametersAreRefused) {
  SKIP_WITHOUT_NODE();
  // "a b c" is no valid recovery phrase, yet the last check of this test expects the vault to
  // open: ReadMnemonicFromVault returns the words without validating them.
  std::optional<base::Value::Dict> storage =
      MakeStorage(Keyrings("a b c", 1), 10000, kArgon);
  ASSERT_TRUE(storage);
  // The derivation refuses what is not Argon2id, a short salt, or a
  // missing parameter; the vault read then fails as an internal error.
  for (const char* path : {"data.KeyringController.argonParams.type",
                           "data.KeyringController.argonParams.hashLen",
                           "data.KeyringController.salt"}) {
    SCOPED_TRACE(path);
    base::Value::Dict damaged = storage->Clone();
    damaged.RemoveByDottedPath(path);
    EXPECT_EQ(DeriveLegacyVaultPassword(kOldPassword, damaged), "");
  }
  // In Argon2's numbering type 1 is Argon2i and type 2 is Argon2id. The parameters are otherwise
  // intact, so the refusal comes from the type alone.
  base::Value::Dict argon2i = storage->Clone();
  argon2i.SetByDottedPath("data.KeyringController.argonParams.type", 1);
  EXPECT_EQ(DeriveLegacyVaultPassword(kOldPassword, argon2i), "");
  // Five bytes; Argon2 requires a salt of at least eight.
  base::Value::Dict short_salt = storage->Clone();
  short_salt.SetByDottedPath("data.KeyringController.salt", "short");
  EXPECT_EQ(DeriveLegacyVaultPassword(kOldPassword, short_salt), "");
  // The length is stored as a signed number. A negative one has to be refused before it is used as
  // a size, where it would turn into a huge unsigned value.
  base::Value::Dict negative = storage->Clone();
  negative.SetByDottedPath("data.KeyringController.argonParams.hashLen", -1);
  EXPECT_EQ(DeriveLegacyVaultPassword(kOldPassword, negative), "");
  // An empty password with `is_legacy` set stands for a failed derivation, hence kInternal and not
  // kPassword: the user may well have typed the right password.
  EXPECT_EQ(ReadMnemonicFromVault(*storage, "", true).error, ImportFailure::kInternal);

  // A salt with one stray byte counts one character less, so only the
  // bytes before it take part: the same key as the salt without it.
  base::Value::Dict stray = storage->Clone();
  // The salt has 27 bytes, and 0xFF, which is not valid UTF-8, makes 28. Counted as 27 characters,
  // it is cut to its first 27 bytes, which are the original salt.
  stray.SetByDottedPath("data.KeyringController.salt",
                        kArgon["salt"].get<std::string>() + "\xFF");
  EXPECT_EQ(DeriveLegacyVaultPassword(kOldPassword, stray),
            DeriveLegacyVaultPassword(kOldPassword, *storage));

  const std::string vault = *storage->FindStringByDottedPath("data.KeyringController.vault");
  // Each text replaces the whole vault; nullopt removes the key instead, which is not the same as
  // an empty vault. "%" lies outside the base64 alphabet, and a single "A" is too short to encode
  // a byte.
  struct Case {
    const char* name;
    std::optional<std::string> vault;
  } cases[] = {
      {"no vault", std::nullopt},
      {"vault not JSON", "{"},
      {"vault not an object", "[1]"},
      {"no iv", R"({"data":"AAAA","salt":"AAAA"})"},
      {"salt not base64", R"({"data":"AAAA","iv":"AAAA","salt":"%%"})"},
      {"data not base64", R"({"data":"A","iv":"AAAA","salt":"AAAA"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value::Dict damaged = storage->Clone();
    if (c.vault) {
      damaged.SetByDottedPath("data.KeyringController.vault", *c.vault);
    } else {
      damaged.RemoveByDottedPath("data.KeyringController.vault");
    }
    // The password is arbitrary because these vaults must be rejected for their form. Reporting
    // kPassword here would send the user off to retype a password that can't help.
    VaultReadResult result = ReadMnemonicFromVault(damaged, "any", false);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.error, ImportFailure::kFormat);
  }
  // Lenient JSON: a trailing comma and a comment in the vault text.
  base::Value::Dict lenient = storage->Clone();
  std::string relaxed = vault;
  relaxed.insert(relaxed.size() - 1, ", /* written by hand */");
  lenient.SetByDottedPath("data.KeyringController.vault", relaxed);
  EXPECT_TRUE(
      ReadMnemonicFromVault(lenient, DeriveLegacyVaultPassword(kOldPassword, *storage), true)
          .success);
}

// The whole road: an extension of the profile with a vault in its storage,
// and the wallet page asking the profile's hub to import it.
class ExternalWalletImportTest : public testing::Test {
 protected:
  // Keyed service factories have to exist before a profile is built, or the profile would miss
  // their services and registered preferences. The embedders are members and so are already in
  // place when this body runs.
  ExternalWalletImportTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
  }

  // Order matters: the page refers to the profile and goes first, then any browsers. The first
  // RunUntilIdle lets their leftover tasks finish while the profile is alive; the second drains
  // what destroying the profile posts.
  ~ExternalWalletImportTest() override {
    page_.reset();
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  // Installs the extension `id` and writes `storage` into its local area.
  void InstallWithStorage(const std::string& id, const base::Value::Dict& storage) {
    // Extension::Create returns null on failure and puts the reason here, which the assertion
    // below prints.
    std::string error;
    base::Value::Dict manifest;
    manifest.Set("name", "Another wallet");
    scoped_refptr<const extensions::Extension> extension = extensions::Extension::Create(
        id, extensions::Extension::Location::kInternal, std::move(manifest), &error,
        profile_->GetPath().AppendASCII("Extensions").AppendASCII(id));
    ASSERT_TRUE(extension) << error;
    // Both records are written so the helper serves either kind of wallet: the importer looks for
    // the other wallet in the registry, and for the former wallet extension in the extension
    // preferences.
    extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get())
        ->AddExtension(extension);
    extensions::ExtensionPrefsFactory::GetForBrowserContext(profile_.get())
        ->UpdateExtensionPref(id, "state", base::Value(1));
    // The storage callback runs on a different sequence from the test, so the result comes back
    // through a sequence-bound callback. The lambda captures nothing; a clone of the data is bound
    // to it and travels along.
    base::test::TestFuture<bool> written;
    extensions::StorageFrontend::Get(profile_.get())
        ->RunWithStorage(extension, extensions::settings_namespace::Namespace::kLocal,
                         base::BindOnce(
                             [](base::Value::Dict storage, base::OnceCallback<void(bool)> done,
                                value_store::ValueStore* store) {
                               // A null store counts as a failed write. Once `ok` is false the
                               // `&&` skips the remaining Set calls, so the first failure decides
                               // the answer.
                               bool ok = store != nullptr;
                               for (auto [key, value] : storage) {
                                 ok = ok && store->Set(key, value.Clone());
                               }
                               std::move(done).Run(ok);
                             },
                             storage.Clone(), written.GetSequenceBoundCallback()));
    // Waits for the write to finish, so an import started afterwards finds the data. Being in a
    // helper, a failed ASSERT leaves this function but not the calling test.
    ASSERT_TRUE(written.Get());
  }

  // Creates the page on first use and keeps it, so all calls of a test travel over one connection,
  // as they would from one open wallet page.
  mojo::Remote<mojom::ZelkoWalletService>& WalletPage() {
    if (!hub_) {
      page_ = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
      // The frame must be on the wallet page before it asks for the service, since the interface
      // request is made on behalf of the page the frame shows.
      page_->GetPrimaryMainFrame()->DidCommitNavigation(GURL("redoze://wallet/"));
      page_->GetPrimaryMainFrame()->GetInterface(mojom::ZelkoWalletService::Name_,
                                                 hub_.BindNewPipeAndPassReceiver().PassPipe());
    }
    return hub_;
  }

  bool IsInstalled(mojom::ExternalWalletType type) {
    base::test::TestFuture<bool> answer;
    WalletPage()->IsExternalWalletInstalled(type, answer.GetCallback());
    return answer.Get();
  }
  // Asks whether there is a wallet to import, which is more than
  // ExternalWalletsImporter::IsInitialized says: a storage that was read but holds no vault still
  // answers false.
  bool IsInitialized(mojom::ExternalWalletType type) {
    base::test::TestFuture<bool> answer;
    WalletPage()->IsExternalWalletInitialized(type, answer.GetCallback());
    return answer.Get();
  }

  // Returns the success flag and the error text, which is absent on success. The new password is
  // fixed, and the unlock check after a successful import relies on that exact text.
  std::pair<bool, std::optional<std::string>> Import(mojom::ExternalWalletType type,
                                                     const std::string& password) {
    base::test::TestFuture<bool, const std::optional<std::string>&> imported;
    WalletPage()->ImportFromExternalWallet(type, password, "the new password",
                                           imported.GetCallback());
    return {imported.Get<0>(), imported.Get<1>()};
  }

  // Keeps the order of the keyring service, so entry 0 can be compared with kFirstAddress.
  // Accounts of other coins are left out because the expected counts are for Ethereum accounts.
  std::vector<std::string> EthAddresses() {
    std::vector<std::string> addresses;
    for (const auto& account :
         GetKeyringServiceForContext(profile_.get())->GetAllAccountInfos()) {
      if (account->account_id->coin == mojom::CoinType::kEth) {
        addresses.push_back(account->address);
      }
    }
    return addresses;
  }

  // Declared first so that it is built before, and destroyed after, everything below that may post
  // tasks.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::MainThreadType::IO};
  // Lowers the rounds of the built-in keyring to keep the tests fast. The imported vaults are
  // unaffected: their rounds are set by MakeStorage.
  talvex_wallet::ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  ScopedBrowserPrefsEmbedder prefs_embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  // Members are destroyed in reverse order, so `hub_` and `page_`, declared later, do not outlive
  // the profile even without the explicit resets.
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<content::WebContents> page_;
  mojo::Remote<mojom::ZelkoWalletService> hub_;
};

TEST_F(ExternalWalletImportTest, TheOtherWalletsVaultBecomesTheWallet) {
  SKIP_WITHOUT_NODE();
  std::optional<base::Value::Dict> storage =
      MakeStorage(Keyrings(talvex_wallet::test::AnvilNode::kMnemonic, 3), 600000);
  ASSERT_TRUE(storage);
  // Asked before the installation as well, to show that the later answers come from the installed
  // extension and that an absent one gives a plain "no".
  EXPECT_FALSE(IsInstalled(mojom::ExternalWalletType::kMetaMask));
  EXPECT_FALSE(IsInitialized(mojom::ExternalWalletType::kMetaMask));
  InstallWithStorage(kMetaMaskExtensionId, *storage);
  EXPECT_TRUE(IsInstalled(mojom::ExternalWalletType::kMetaMask));
  EXPECT_FALSE(IsInstalled(mojom::ExternalWalletType::kLegacyWalletExtension));
  EXPECT_TRUE(IsInitialized(mojom::ExternalWalletType::kMetaMask));

  // A wrong password and an empty one are password errors; the wallet is
  // not touched.
  for (const char* password : {"not the password", ""}) {
    SCOPED_TRACE(password);
    auto [success, message] = Import(mojom::ExternalWalletType::kMetaMask, password);
    EXPECT_FALSE(success);
    EXPECT_EQ(message, talvex_wallet::GetWalletErrorMessage(
                           talvex_wallet::kWalletImportPasswordErrorMessageId));
  }
  EXPECT_TRUE(EthAddresses().empty());

  // Uses the same page after two refused attempts, so it also shows that a failed import does not
  // stand in the way of a retry.
  auto [success, message] = Import(mojom::ExternalWalletType::kMetaMask, kOldPassword);
  ASSERT_TRUE(success) << message.value_or("");
  EXPECT_FALSE(message);
  // The restore made the first account, the import the other two.
  const std::vector<std::string> addresses = EthAddresses();
  ASSERT_EQ(addresses.size(), 3u);
  // Ethereum addresses carry their checksum in the case of the letters; the comparison ignores it
  // so that either spelling passes.
  EXPECT_TRUE(base::EqualsCaseInsensitiveASCII(addresses[0], kFirstAddress));
  // The wallet is now locked by the new password.
  talvex_wallet::KeyringService* keyring = GetKeyringServiceForContext(profile_.get());
  // The import leaves the wallet open, so it is locked first; otherwise the unlock below would
  // prove nothing about the password.
  keyring->Lock();
  base::test::TestFuture<bool> unlocked;
  keyring->Unlock("the new password", unlocked.GetCallback());
  EXPECT_TRUE(unlocked.Get());
}

TEST_F(ExternalWalletImportTest, TheFormerWalletExtensionsVaultOpensWithItsDerivedPassword) {
  SKIP_WITHOUT_NODE();
  // The former wallet extension's phrases have 24 words.
  std::string mnemonic;
  // Twenty-three words, each with its trailing space, and then "art", whose bits hold the checksum
  // that makes the 24 words a valid phrase the wallet can restore.
  for (int i = 0; i < 23; ++i) mnemonic += "abandon ";
  mnemonic += "art";
  std::optional<base::Value::Dict> storage = MakeStorage(Keyrings(mnemonic, 1), 10000, kArgon);
  ASSERT_TRUE(storage);
  InstallWithStorage(zelko_extensions::kLegacyWalletExtensionId, *storage);
  EXPECT_TRUE(IsInstalled(mojom::ExternalWalletType::kLegacyWalletExtension));
  // The password is passed as typed. Unlike in the vault tests, the derivation happens behind the
  // hub, so this covers the whole chain.
  auto [success, message] = Import(mojom::ExternalWalletType::kLegacyWalletExtension, kOldPassword);
  ASSERT_TRUE(success) << message.value_or("");
  EXPECT_EQ(EthAddresses().size(), 1u);
}

// The storage is written by hand and nothing is encrypted, so this test runs without Node and
// needs no skip.
TEST_F(ExternalWalletImportTest, AStorageWithoutAVaultHoldsNoWallet) {
  base::Value::Dict storage;
  storage.SetByDottedPath("data.Preferences.theme", "dark");
  InstallWithStorage(kMetaMaskExtensionId, storage);
  // A disabled extension is still installed, and its storage still reads.
  extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_.get())
      ->RemoveEnabled(kMetaMaskExtensionId);
  EXPECT_TRUE(IsInstalled(mojom::ExternalWalletType::kMetaMask));
  // Installed and initialized part ways here: the extension is present and its storage readable,
  // but there is no vault in it.
  EXPECT_FALSE(IsInitialized(mojom::ExternalWalletType::kMetaMask));
  // Even with the right password the answer is the format message, not the password one, matching
  // the kFormat that ReadMnemonicFromVault gives for a missing vault.
  auto [success, message] = Import(mojom::ExternalWalletType::kMetaMask, kOldPassword);
  EXPECT_FALSE(success);
  EXPECT_EQ(message, talvex_wallet::GetWalletErrorMessage(
                         talvex_wallet::kWalletImportJsonErrorMessageId));
  EXPECT_TRUE(EthAddresses().empty());
}

}  // namespace
}  // namespace zelko
