// The PSST data component: "psst.json" and its "scripts" directory, kept
// up to date by the component updater. Each ready version is handed to the
// rule registry.
//
// UI thread.
#ifndef COMPONENTS_PSST_BROWSER_CORE_PSST_COMPONENT_INSTALLER_H_
#define COMPONENTS_PSST_BROWSER_CORE_PSST_COMPONENT_INSTALLER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "components/component_updater/component_installer.h"

namespace component_updater {
class ComponentUpdateService;
}

namespace psst {

class PsstRuleRegistry;

inline constexpr char kPsstComponentName[] =
    "Zelko Privacy Settings Selection for Sites Tool (PSST) Files";
// The key the component's packages are signed with (DER SubjectPublicKeyInfo).
inline constexpr char kPsstComponentBase64PublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAq7fharcvjaDZBltym0XwXrVi5Xx72ZpeiGNVfmwgWemF1z4JysTDjb8J5mkIHy3txAVTCPkeBCvZeI9qugMo4FdDA4DXfNC3QD6sJoBA9O7Vh3x1vR/90/Ui+/Rby9HVh9bVD41ibKUvjxpQmuTT2YDmWIWpZ3Qoib3IyL8qY1xlwe96rbeyCWTqSxkwjLPnmh6H+YkiMSsmSTQNI9p5APD0EVjD3uUnr7kIM1rhRyuApl6m3frcAOoRGBHmtuGqNOvHg4kjGCIjN7JbzR8e9gbFj6/+i2Nh55S2MSptqqHbXtRarPQ4Xgx5nqrfefFhKsJwuF8R7mpcsrCqmlSZ9QIDAQAB";
// Derived from the key, as every component's identifier is.
inline constexpr char kPsstComponentId[] = "pbkoblepcdfeofppianpbkmiengfoigh";

class PsstComponentInstallerPolicy : public component_updater::ComponentInstallerPolicy {
 public:
  explicit PsstComponentInstallerPolicy(base::WeakPtr<PsstRuleRegistry> registry);
  PsstComponentInstallerPolicy(const PsstComponentInstallerPolicy&) = delete;
  PsstComponentInstallerPolicy& operator=(const PsstComponentInstallerPolicy&) = delete;
  ~PsstComponentInstallerPolicy() override;

  // component_updater::ComponentInstallerPolicy:
  bool VerifyInstallation(const base::Value::Dict& manifest,
                          const base::FilePath& install_dir) const override;
  bool SupportsGroupPolicyEnabledComponentUpdates() const override;
  bool RequiresNetworkEncryption() const override;
  update_client::CrxInstaller::Result OnCustomInstall(const base::Value::Dict& manifest,
                                                      const base::FilePath& install_dir) override;
  void OnCustomUninstall() override;
  // Loads the version's rules into the registry.
  void ComponentReady(const base::Version& version, const base::FilePath& install_dir,
                      base::Value::Dict manifest) override;
  base::FilePath GetRelativeInstallDir() const override;
  void GetHash(std::vector<uint8_t>* hash) const override;
  std::string GetName() const override;
  component_updater::InstallerAttributes GetInstallerAttributes() const override;
  bool IsZelkoComponent() const override;

 private:
  const std::string component_id_;
  const std::string component_name_;
  std::vector<uint8_t> component_hash_;
  const base::WeakPtr<PsstRuleRegistry> registry_;
};

// Registers the component (while the feature is on and there is an update
// service); `on_registered` then runs with the component's identifier.
// Otherwise nothing is registered and `on_registered` is dropped unrun.
void RegisterPsstComponent(component_updater::ComponentUpdateService* cus,
                           base::WeakPtr<PsstRuleRegistry> registry,
                           base::OnceCallback<void(const std::string&)> on_registered);

}  // namespace psst

#endif  // COMPONENTS_PSST_BROWSER_CORE_PSST_COMPONENT_INSTALLER_H_
