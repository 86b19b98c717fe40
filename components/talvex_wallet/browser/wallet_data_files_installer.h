// The wallet data component: the token, chain, dapp, ramp and sanctions
// lists and the token images, delivered by the component updater. Each
// ready version is remembered and handed to the blockchain registry.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_DATA_FILES_INSTALLER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_DATA_FILES_INSTALLER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/version.h"
#include "components/component_updater/component_installer.h"

class PrefService;

namespace component_updater {
class ComponentUpdateService;
}

namespace talvex_wallet {

inline constexpr char kWalletDataFilesComponentName[] = "Talvex Wallet data files";
inline constexpr char kWalletDataFilesInstallDir[] = "TalvexWallet";
// An older install directory, removed at registration.
inline constexpr char kWalletDataFilesLegacyInstallDir[] = "ZelkoWallet";

class WalletDataComponentPolicy : public component_updater::ComponentInstallerPolicy {
 public:
  WalletDataComponentPolicy();
  WalletDataComponentPolicy(const WalletDataComponentPolicy&) = delete;
  WalletDataComponentPolicy& operator=(const WalletDataComponentPolicy&) = delete;
  ~WalletDataComponentPolicy() override;

  bool VerifyInstallation(const base::Value::Dict& manifest,
                          const base::FilePath& install_dir) const override;
  bool SupportsGroupPolicyEnabledComponentUpdates() const override;
  bool RequiresNetworkEncryption() const override;
  update_client::CrxInstaller::Result OnCustomInstall(const base::Value::Dict& manifest,
                                                      const base::FilePath& install_dir) override;
  void OnCustomUninstall() override;
  void ComponentReady(const base::Version& version,
                      const base::FilePath& install_dir,
                      base::Value::Dict manifest) override;
  base::FilePath GetRelativeInstallDir() const override;
  void GetHash(std::vector<uint8_t>* hash) const override;
  std::string GetName() const override;
  component_updater::InstallerAttributes GetInstallerAttributes() const override;
  bool AllowCachedCopies() const override;
  bool IsZelkoComponent() const override;
  bool AllowUpdatesOnMeteredConnection() const override;

 private:
  const std::vector<uint8_t> public_key_hash_;
};

// Registers the component with `cus` (removing the legacy install
// directory first) and asks for it at once when registered.
void RegisterWalletDataComponent(component_updater::ComponentUpdateService* cus);

// The component's id, from the SHA-256 of its public key.
std::string GetWalletDataComponentId();
// Tests sign packages with a key of their own: its SHA-256 replaces the
// built-in one (empty restores it).
void SetWalletDataComponentKeyHashForTesting(std::vector<uint8_t> public_key_hash);

// At browser start: registers the component when the native wallet is on
// and the wallet of `local_state` has been unlocked at least once.
void RegisterWalletDataComponentOnStartup(component_updater::ComponentUpdateService* cus,
                                          PrefService* local_state,
                                          bool native_wallet_enabled);

// The wallet's own request once a wallet is made or restored: registers
// the component with the updater start-up handed over, once per process;
// `completion` runs when that registration is done, or at once when the
// component is registered already, is being registered, or there is no
// updater.
void RegisterWalletDataFilesComponentOnDemand(base::OnceClosure completion);
// Forgets the process's registration (tests that start a new updater).
void ResetWalletDataComponentRegistrationForTesting();

// The last version that became ready in this run; none before the first.
std::optional<base::Version> LastWalletDataVersion();
void SetLastWalletDataVersionForTesting(std::optional<base::Version> version);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_DATA_FILES_INSTALLER_H_
