// The wallet hub's glue to the browser it runs in: the origin of the tab the
// user looks at, the wallet permissions web sites hold, other wallet
// extensions to import from, and the storage of the wallet's own pages. The
// browser integration makes one per profile; the hub owns it. Lives on the
// UI thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_SERVICE_DELEGATE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_SERVICE_DELEGATE_H_

#include <cstddef>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/observer_list_types.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "url/origin.h"

namespace talvex_wallet {

// How reading another wallet's vault failed.
enum class ImportFailure {
  kNone = 0,
  // The storage or the vault lacks a field or holds malformed content.
  kFormat = 1,
  // The password is empty or does not open the vault.
  kPassword = 2,
  // The importer had nothing to read, the extension did not load, or the
  // former wallet's password derivation failed.
  kInternal = 3,
};

// What an import found: the recovery phrase as the vault holds it, whether
// the vault opened with the former wallet extension's derived password,
// and its keyring's account count.
struct ImportInfo {
  std::string mnemonic;
  bool is_legacy = false;
  size_t number_of_accounts = 0;
};

class ZelkoWalletServiceDelegate {
 public:
  class Observer : public base::CheckedObserver {
   public:
    // The active tab of the last active window shows another origin.
    virtual void OnActiveOriginChanged(const zelko_wallet::mojom::OriginInfoPtr& origin_info) {}
  };

  using BoolCallback = base::OnceCallback<void(bool)>;
  using GetImportInfoCallback =
      base::OnceCallback<void(bool success, ImportInfo info, ImportFailure error)>;

  virtual ~ZelkoWalletServiceDelegate() = default;

  // Adding an observer twice is a programming error.
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;

  virtual void IsExternalWalletInstalled(zelko_wallet::mojom::ExternalWalletType type,
                                         BoolCallback callback) = 0;
  // Whether that wallet's storage holds a vault ("data.KeyringController").
  virtual void IsExternalWalletInitialized(zelko_wallet::mojom::ExternalWalletType type,
                                           BoolCallback callback) = 0;
  virtual void GetImportInfoFromExternalWallet(zelko_wallet::mojom::ExternalWalletType type,
                                               const std::string& password,
                                               GetImportInfoCallback callback) = 0;

  // The last committed origin of the active tab of the last active window;
  // none without such a window.
  virtual std::optional<url::Origin> GetActiveOrigin() = 0;
  virtual void ClearWalletUIStoragePartition() = 0;

  // The wallet permissions of the profile's sites, per account (coin 60
  // and 501 only): grant, query and revoke. False when the operation cannot
  // be made (no permission store, an account the origin cannot carry).
  virtual bool AddPermission(zelko_wallet::mojom::CoinType coin,
                             const url::Origin& origin,
                             const std::string& account) = 0;
  virtual bool HasPermission(zelko_wallet::mojom::CoinType coin,
                             const url::Origin& origin,
                             const std::string& account,
                             bool* has_permission) = 0;
  virtual bool ResetPermission(zelko_wallet::mojom::CoinType coin,
                               const url::Origin& origin,
                               const std::string& account) = 0;
  // Every grant of both wallet permission types, for every origin.
  virtual void ResetAllPermissions() = 0;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_SERVICE_DELEGATE_H_
