// Carries a wallet from another wallet extension installed in the profile
// into the built-in wallet: it reads the extension's local storage area,
// finds the encrypted vault in it ("data.KeyringController.vault") and opens
// it with the password the user typed for that extension, giving the
// recovery phrase of its HD keyring and its account count. Vaults of the
// former wallet extension carry Argon2 parameters: their vault password is
// first derived from the typed one (Argon2id, HKDF-SHA512) off the UI
// thread.
//
// Neither the password nor anything decrypted is ever logged.
//
// One importer per extension kind, owned by the hub's browser delegate;
// lives on the UI thread. Destroying it drops every pending step unanswered.
#ifndef BROWSER_TALVEX_WALLET_EXTERNAL_WALLETS_IMPORTER_H_
#define BROWSER_TALVEX_WALLET_EXTERNAL_WALLETS_IMPORTER_H_

#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/talvex_wallet/browser/zelko_wallet_service_delegate.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "extensions/common/extension.h"

namespace content {
class BrowserContext;
}

namespace zelko {

// The other wallet extension of the kind kMetaMask.
inline constexpr char kMetaMaskExtensionId[] = "nkbihfbeogaeaoehlefnkodbefgpgknn";

// The vault password of a former-wallet-extension vault, derived from the
// typed `password` with the snapshot's "data.KeyringController.argonParams"
// and ".salt"; empty on any failure. Pure; may block (Argon2 is
// memory-hard), so it runs on the thread pool.
std::string DeriveLegacyVaultPassword(const std::string& password,
                                      const base::Value::Dict& snapshot);

// Opens the vault of `snapshot` with `password` (the typed one, or the
// derived one when `is_legacy`) and picks the first HD keyring's phrase.
struct VaultReadResult {
  bool success = false;
  talvex_wallet::ImportInfo info;
  talvex_wallet::ImportFailure error = talvex_wallet::ImportFailure::kNone;
};
VaultReadResult ReadMnemonicFromVault(const base::Value::Dict& snapshot,
                                      const std::string& password,
                                      bool is_legacy);

class ExternalWalletsImporter {
 public:
  using InitCallback = base::OnceCallback<void(bool)>;
  using GetImportInfoCallback = talvex_wallet::ZelkoWalletServiceDelegate::GetImportInfoCallback;

  ExternalWalletsImporter(zelko_wallet::mojom::ExternalWalletType type,
                          content::BrowserContext* context);
  ExternalWalletsImporter(const ExternalWalletsImporter&) = delete;
  ExternalWalletsImporter& operator=(const ExternalWalletsImporter&) = delete;
  ~ExternalWalletsImporter();

  // Whether the profile has the extension: any registry state for the
  // other wallet; an entry in the extension preferences for the former
  // wallet extension.
  bool IsInstalled() const;
  // Whether the storage snapshot was taken.
  bool IsInitialized() const { return snapshot_.has_value(); }
  // Finds (the former wallet extension: loads) the extension and reads its
  // local storage area into the snapshot.
  void Initialize(InitCallback callback);
  void GetImportInfo(const std::string& password, GetImportInfoCallback callback);

  const std::optional<base::Value::Dict>& snapshot() const { return snapshot_; }

 private:
  std::string ExtensionId() const;
  void OnLegacyExtensionLoaded(InitCallback callback);
  void GetLocalStorage(const extensions::Extension& extension, InitCallback callback);
  void OnLocalStorageRead(InitCallback callback, base::Value::Dict settings);
  static void OnVaultOpened(GetImportInfoCallback callback, VaultReadResult result);

  SEQUENCE_CHECKER(sequence_checker_);
  const zelko_wallet::mojom::ExternalWalletType type_;
  const raw_ptr<content::BrowserContext> context_;
  std::optional<base::Value::Dict> snapshot_;
  // A private copy of the installed extension: the read does not depend on
  // the real one staying loaded.
  scoped_refptr<const extensions::Extension> extension_;
  base::WeakPtrFactory<ExternalWalletsImporter> weak_ptr_factory_{this};
};

}  // namespace zelko

#endif  // BROWSER_TALVEX_WALLET_EXTERNAL_WALLETS_IMPORTER_H_
