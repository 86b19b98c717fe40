#include "browser/talvex_wallet/external_wallets_importer.h"

#include <argon2.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "browser/ethereum_remote_client/ethereum_remote_client_service.h"
#include "browser/extensions/zelko_component_loader.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "browser/keyed_services/product_service_factory.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/common/secure_byte_vector.h"
#include "components/value_store/value_store.h"
#include "content/public/browser/browser_context.h"
#include "redoze/browser/extensions/api/storage/storage_frontend.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"

namespace zelko {

namespace mojom = zelko_wallet::mojom;
using talvex_wallet::ImportFailure;
using talvex_wallet::ImportInfo;

namespace {

constexpr char kArgonParamsPath[] = "data.KeyringController.argonParams";
constexpr char kLegacySaltPath[] = "data.KeyringController.salt";
constexpr char kVaultPath[] = "data.KeyringController.vault";
constexpr char kHdKeyringType[] = "HD Key Tree";
constexpr char kHkdfInfo[] = "metamask-encryptor";
constexpr uint32_t kVaultIterations[] = {600000, 10000};
// The other wallet records its rounds beside the vault ("keyMetadata"; its
// writer now uses 900000); more than this is refused, so a damaged vault
// cannot hold the derivation for minutes.
constexpr int kMaxRecordedVaultIterations = 5000000;

// Limits on what a stored vault may ask of the derivation: HKDF-SHA512
// gives at most 255 blocks, and Argon2's memory and passes are bounded so a
// damaged vault cannot exhaust the machine.
constexpr int kMaxHashLen = 255 * 64;
constexpr int kMaxArgonMemoryKiB = 2 << 20;
constexpr int kMaxArgonPasses = 64;

constexpr int kVaultJsonOptions = base::JSON_ALLOW_TRAILING_COMMAS | base::JSON_ALLOW_COMMENTS |
                                  base::JSON_ALLOW_NEWLINES_IN_STRINGS |
                                  base::JSON_ALLOW_X_ESCAPES;

// One UTF-8 sequence at the start of `bytes`: its length and whether it is
// a well-formed character. An ill-formed sequence's length is its maximal
// subpart (at least one byte).
std::pair<size_t, bool> NextUtf8Sequence(std::string_view bytes) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return {1, true};
  size_t length = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {1, false};
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {i, false};
    const uint8_t b = byte(i);
    const uint8_t lo = i == 1 ? low : 0x80;
    const uint8_t hi = i == 1 ? high : 0xBF;
    if (b < lo || b > hi) return {i, false};
  }
  return {length, true};
}

// The count of well-formed characters; ill-formed sequences do not count.
size_t CountUtf8Characters(std::string_view text) {
  size_t count = 0;
  while (!text.empty()) {
    auto [length, valid] = NextUtf8Sequence(text);
    count += valid;
    text.remove_prefix(length);
  }
  return count;
}

// `bytes` as UTF-8 text, each ill-formed sequence replaced by U+FFFD.
std::string LossyUtf8(std::string_view bytes) {
  std::string out;
  while (!bytes.empty()) {
    auto [length, valid] = NextUtf8Sequence(bytes);
    out.append(valid ? bytes.substr(0, length) : std::string_view("\xEF\xBF\xBD"));
    bytes.remove_prefix(length);
  }
  return out;
}

// HKDF-SHA512 with an empty salt.
std::optional<talvex_wallet::SecureByteVector> HkdfSha512(std::span<const uint8_t> ikm,
                                                         std::string_view info,
                                                         size_t length) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  if (!kdf) return std::nullopt;
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  EVP_KDF_free(kdf);
  if (!ctx) return std::nullopt;
  char digest[] = "SHA512";
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<uint8_t*>(ikm.data()),
                                        ikm.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()),
                                        info.size()),
      OSSL_PARAM_construct_end(),
  };
  talvex_wallet::SecureByteVector out(length);
  const bool ok = EVP_KDF_derive(ctx, out.data(), out.size(), params) == 1;
  EVP_KDF_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return out;
}

VaultReadResult Failure(ImportFailure error) {
  VaultReadResult result;
  result.error = error;
  return result;
}

// The list's first HD keyring: its phrase and account count.
VaultReadResult PickMnemonic(const base::Value::List& keyrings, bool is_legacy) {
  for (const base::Value& entry : keyrings) {
    const base::Value::Dict* keyring = entry.GetIfDict();
    const std::string* type = keyring ? keyring->FindString("type") : nullptr;
    if (!type) {
      VLOG(0) << "keyring.type is missing";
      return Failure(ImportFailure::kFormat);
    }
    if (*type != kHdKeyringType) {
      continue;
    }
    std::string mnemonic;
    const base::Value* stored = keyring->FindByDottedPath("data.mnemonic");
    if (stored && stored->is_string()) {
      mnemonic = stored->GetString();
    } else if (stored && stored->is_list()) {
      // The phrase's bytes, up to the first element that is no integer.
      for (const base::Value& byte : stored->GetList()) {
        if (!byte.is_int()) break;
        mnemonic.push_back(static_cast<char>(byte.GetInt() & 0xFF));
      }
    }
    if (mnemonic.empty()) {
      VLOG(0) << "keyring.data.menmonic is missing";
      return Failure(ImportFailure::kFormat);
    }
    VaultReadResult result;
    result.success = true;
    result.info.mnemonic = std::move(mnemonic);
    result.info.is_legacy = is_legacy;
    // A count below one would become a huge unsigned count downstream.
    const base::Value* count = keyring->FindByDottedPath("data.numberOfAccounts");
    result.info.number_of_accounts =
        count && count->is_int() && count->GetInt() >= 1 ? static_cast<size_t>(count->GetInt())
                                                         : 1;
    return result;
  }
  VLOG(0) << "Failed to find mnemonic in decrypted keyrings";
  return Failure(ImportFailure::kFormat);
}

}  // namespace

std::string DeriveLegacyVaultPassword(const std::string& password,
                                      const base::Value::Dict& snapshot) {
  const base::Value* params_value = snapshot.FindByDottedPath(kArgonParamsPath);
  const base::Value::Dict* params = params_value ? params_value->GetIfDict() : nullptr;
  if (!params) {
    VLOG(0) << "data.KeyringController.argonParams is not dict";
    return std::string();
  }
  const std::optional<int> hash_len = params->FindInt("hashLen");
  const std::optional<int> mem = params->FindInt("mem");
  const std::optional<int> time = params->FindInt("time");
  if (!hash_len || !mem || !time || *hash_len < 0 || *mem < 0 || *time < 0) {
    VLOG(0) << "missing hashLen, mem, time or type in argonParams";
    return std::string();
  }
  const std::optional<int> type = params->FindInt("type");
  if (type != 2) {
    VLOG(0) << "Type should be Argon2_id";
    return std::string();
  }
  const base::Value* salt_value = snapshot.FindByDottedPath(kLegacySaltPath);
  if (!salt_value || !salt_value->is_string()) {
    VLOG(0) << "missing data.KeyringController.salt";
    return std::string();
  }
  const std::string& salt = salt_value->GetString();
  // The salt's length is its count of characters; its bytes are taken from
  // the start of the text.
  const size_t salt_length = CountUtf8Characters(salt);
  if (*hash_len > kMaxHashLen || *mem > kMaxArgonMemoryKiB || *time > kMaxArgonPasses) {
    VLOG(1) << "argon2id_hash_raw failed";
    return std::string();
  }
  talvex_wallet::SecureByteVector stretched(static_cast<size_t>(*hash_len));
  if (argon2id_hash_raw(static_cast<uint32_t>(*time), static_cast<uint32_t>(*mem), 1,
                        password.data(), password.size(), salt.data(), salt_length,
                        stretched.data(), stretched.size()) != ARGON2_OK) {
    VLOG(1) << "argon2id_hash_raw failed";
    return std::string();
  }
  std::optional<talvex_wallet::SecureByteVector> material =
      HkdfSha512(stretched, kHkdfInfo, stretched.size());
  if (!material) {
    VLOG(1) << "HKDF failed";
    return std::string();
  }
  return LossyUtf8(
      std::string_view(reinterpret_cast<const char*>(material->data()), material->size()));
}

VaultReadResult ReadMnemonicFromVault(const base::Value::Dict& snapshot,
                                      const std::string& password,
                                      bool is_legacy) {
  if (password.empty()) {
    VLOG(0) << "Getting the password of the legacy wallet extension failed";
    return Failure(ImportFailure::kInternal);
  }
  const base::Value* vault_value = snapshot.FindByDottedPath(kVaultPath);
  if (!vault_value || !vault_value->is_string()) {
    VLOG(0) << "cannot find data.KeyringController.vault";
    return Failure(ImportFailure::kFormat);
  }
  // The vault holds only ciphertext and its parameters, so it may be logged.
  const std::string& vault_text = vault_value->GetString();
  std::optional<base::Value::Dict> vault =
      base::JSONReader::ReadDict(vault_text, kVaultJsonOptions);
  if (!vault) {
    VLOG(1) << "not a valid JSON: " << vault_text;
    return Failure(ImportFailure::kFormat);
  }
  const std::string* data = vault->FindString("data");
  const std::string* iv = vault->FindString("iv");
  const std::string* salt = vault->FindString("salt");
  if (!data || !iv || !salt) {
    VLOG(1) << "data or iv or salt is missing";
    return Failure(ImportFailure::kFormat);
  }
  std::optional<std::vector<uint8_t>> salt_bytes = base::Base64Decode(*salt);
  if (!salt_bytes) {
    VLOG(1) << "base64 decode failed: " << *salt;
    return Failure(ImportFailure::kFormat);
  }
  std::optional<std::vector<uint8_t>> iv_bytes = base::Base64Decode(*iv);
  if (!iv_bytes) {
    VLOG(1) << "base64 decode failed: " << *iv;
    return Failure(ImportFailure::kFormat);
  }
  std::optional<std::vector<uint8_t>> sealed = base::Base64Decode(*data);
  if (!sealed) {
    VLOG(1) << "base64 decode failed: " << *data;
    return Failure(ImportFailure::kFormat);
  }
  // The rounds the vault records first (its writer's own choice), then the
  // two counts its writer used before it recorded any.
  std::vector<uint32_t> rounds;
  if (const base::Value::Dict* metadata = vault->FindDict("keyMetadata")) {
    const std::string* algorithm = metadata->FindString("algorithm");
    const std::optional<int> recorded = metadata->FindIntByDottedPath("params.iterations");
    if (algorithm && *algorithm == "PBKDF2" && recorded && *recorded >= 1 &&
        *recorded <= kMaxRecordedVaultIterations) {
      rounds.push_back(static_cast<uint32_t>(*recorded));
    }
  }
  for (uint32_t iterations : kVaultIterations) {
    if (std::find(rounds.begin(), rounds.end(), iterations) == rounds.end()) {
      rounds.push_back(iterations);
    }
  }
  std::optional<talvex_wallet::SecureByteVector> plaintext;
  for (uint32_t iterations : rounds) {
    std::unique_ptr<talvex_wallet::PasswordEncryptor> encryptor =
        talvex_wallet::PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(password, *salt_bytes,
                                                                          iterations, 256);
    if (encryptor) {
      plaintext = encryptor->DecryptForImporter(*sealed, *iv_bytes);
    }
    if (plaintext) break;
  }
  if (!plaintext) {
    VLOG(0) << "Importer decryption failed";
    return Failure(ImportFailure::kPassword);
  }
  std::optional<base::Value> keyrings = base::JSONReader::Read(
      std::string_view(reinterpret_cast<const char*>(plaintext->data()), plaintext->size()),
      kVaultJsonOptions);
  if (!keyrings || !keyrings->is_list()) {
    VLOG(1) << "not a valid JSON: ";
    return Failure(ImportFailure::kFormat);
  }
  return PickMnemonic(keyrings->GetList(), is_legacy);
}

namespace {

// A former wallet's vault (it has Argon2 parameters) opens with the password
// derived from the typed one; any other with the typed one.
VaultReadResult OpenVault(const std::string& password, const base::Value::Dict& snapshot) {
  if (snapshot.FindByDottedPath(kArgonParamsPath)) {
    return ReadMnemonicFromVault(snapshot, DeriveLegacyVaultPassword(password, snapshot),
                                 /*is_legacy=*/true);
  }
  return ReadMnemonicFromVault(snapshot, password, /*is_legacy=*/false);
}

}  // namespace

ExternalWalletsImporter::ExternalWalletsImporter(mojom::ExternalWalletType type,
                                                 content::BrowserContext* context)
    : type_(type), context_(context) {}

ExternalWalletsImporter::~ExternalWalletsImporter() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  weak_ptr_factory_.InvalidateWeakPtrs();
}

std::string ExternalWalletsImporter::ExtensionId() const {
  return type_ == mojom::ExternalWalletType::kMetaMask ? kMetaMaskExtensionId
                                                       : zelko_extensions::kLegacyWalletExtensionId;
}

bool ExternalWalletsImporter::IsInstalled() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (type_ == mojom::ExternalWalletType::kMetaMask) {
    extensions::ExtensionRegistry* registry =
        extensions::ExtensionRegistryFactory::GetForBrowserContext(context_);
    return registry && (registry->GetInstalledExtension(kMetaMaskExtensionId) ||
                        registry->IsEnabled(kMetaMaskExtensionId));
  }
  if (type_ == mojom::ExternalWalletType::kLegacyWalletExtension) {
    extensions::ExtensionPrefs* prefs =
        extensions::ExtensionPrefsFactory::GetForBrowserContext(context_);
    return prefs && prefs->HasEntry(zelko_extensions::kLegacyWalletExtensionId);
  }
  return false;
}

void ExternalWalletsImporter::Initialize(InitCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (type_ != mojom::ExternalWalletType::kMetaMask &&
      type_ != mojom::ExternalWalletType::kLegacyWalletExtension) {
    std::move(callback).Run(false);
    return;
  }
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(context_);
  const extensions::Extension* extension =
      registry ? registry->GetInstalledExtension(ExtensionId()) : nullptr;
  if (extension) {
    GetLocalStorage(*extension, std::move(callback));
    return;
  }
  if (type_ == mojom::ExternalWalletType::kMetaMask) {
    VLOG(1) << "Failed to load MetaMask extension";
    std::move(callback).Run(false);
    return;
  }
  // The former wallet extension is loaded for as long as its storage read
  // takes to start; it says it runs through its "ready" function.
  auto* service = static_cast<EthereumRemoteClientService*>(
      ProductServiceFactory::GetServiceForContext("EthereumRemoteClientService", context_));
  if (!service) {
    std::move(callback).Run(false);
    return;
  }
  if (base::OnceClosure earlier = service->TakePendingLoadCallback()) {
    std::move(earlier).Run();
  }
  service->SetPendingLoadCallback(base::BindOnce(&ExternalWalletsImporter::OnLegacyExtensionLoaded,
                                                 weak_ptr_factory_.GetWeakPtr(),
                                                 std::move(callback)));
  if (auto* loader = zelko_extensions::ZelkoComponentLoader::GetForBrowserContext(context_)) {
    loader->RegisterLegacyWalletExtensionComponent();
  }
}

void ExternalWalletsImporter::OnLegacyExtensionLoaded(InitCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(context_);
  const extensions::Extension* extension =
      registry ? registry->GetInstalledExtension(zelko_extensions::kLegacyWalletExtensionId)
               : nullptr;
  if (!extension) {
    VLOG(1) << "The legacy wallet extension failed to load";
    std::move(callback).Run(false);
    return;
  }
  GetLocalStorage(*extension, std::move(callback));
  if (auto* loader = zelko_extensions::ZelkoComponentLoader::GetForBrowserContext(context_)) {
    loader->UnloadLegacyWalletExtension();
  }
}

void ExternalWalletsImporter::GetLocalStorage(const extensions::Extension& extension,
                                              InitCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::string error;
  extension_ = extensions::Extension::Create(extension.id(),
                                             extensions::Extension::Location::kExternalPref,
                                             extension.manifest().Clone(), &error,
                                             extension.path());
  extensions::StorageFrontend* frontend = extensions::StorageFrontend::Get(context_);
  if (!extension_ || !frontend) {
    VLOG(1) << "Failed to read redoze.storage.local";
    std::move(callback).Run(false);
    return;
  }
  // A failed read gives an empty area; its status is not looked at.
  frontend->RunWithStorage(
      extension_, extensions::settings_namespace::Namespace::kLocal,
      base::BindOnce(
          [](scoped_refptr<base::SequencedTaskRunner> reply_runner,
             base::OnceCallback<void(base::Value::Dict)> reply, value_store::ValueStore* store) {
            base::Value::Dict settings = store ? store->Get().settings : base::Value::Dict();
            reply_runner->PostTask(FROM_HERE,
                                   base::BindOnce(std::move(reply), std::move(settings)));
          },
          base::SequencedTaskRunner::GetCurrentDefault(),
          base::BindOnce(&ExternalWalletsImporter::OnLocalStorageRead,
                         weak_ptr_factory_.GetWeakPtr(), std::move(callback))));
}

void ExternalWalletsImporter::OnLocalStorageRead(InitCallback callback,
                                                 base::Value::Dict settings) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  snapshot_ = std::move(settings);
  std::move(callback).Run(true);
}

void ExternalWalletsImporter::GetImportInfo(const std::string& password,
                                            GetImportInfoCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!snapshot_) {
    std::move(callback).Run(false, ImportInfo(), ImportFailure::kInternal);
    return;
  }
  if (password.empty()) {
    VLOG(1) << "password is empty";
    std::move(callback).Run(false, ImportInfo(), ImportFailure::kPassword);
    return;
  }
  // Opening the vault derives its key (PBKDF2 of up to 600000 rounds, and
  // Argon2 first for the former wallet's): on the thread pool, not here.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&OpenVault, password, snapshot_->Clone()),
      base::BindOnce(&ExternalWalletsImporter::OnVaultOpened, std::move(callback)));
}

// Static: the caller gets its answer even when this importer has gone
// meanwhile (its owner keeps only the newest one).
void ExternalWalletsImporter::OnVaultOpened(GetImportInfoCallback callback,
                                            VaultReadResult result) {
  std::move(callback).Run(result.success, std::move(result.info), result.error);
}

}  // namespace zelko
