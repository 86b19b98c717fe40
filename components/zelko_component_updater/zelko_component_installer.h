// The installer policy of every component registered through
// ZelkoComponent: writes the public key as "key" into the version's
// "manifest.json", names the install directory after the key's id, and
// hands the manifest text to the ready callback.
#ifndef COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_INSTALLER_H_
#define COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_INSTALLER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "components/component_updater/component_installer.h"
#include "components/zelko_component_updater/zelko_component.h"

namespace component_updater {
class ComponentUpdateService;
}

namespace zelko_component_updater {

class ZelkoComponentInstallerPolicy : public component_updater::ComponentInstallerPolicy {
 public:
  ZelkoComponentInstallerPolicy(const std::string& name, const std::string& base64_public_key,
                                ZelkoComponent::ReadyCallback ready_callback);
  ZelkoComponentInstallerPolicy(const ZelkoComponentInstallerPolicy&) = delete;
  ZelkoComponentInstallerPolicy& operator=(const ZelkoComponentInstallerPolicy&) = delete;
  ~ZelkoComponentInstallerPolicy() override;

  bool VerifyInstallation(const base::Value::Dict& manifest,
                          const base::FilePath& install_dir) const override;
  bool SupportsGroupPolicyEnabledComponentUpdates() const override;
  bool RequiresNetworkEncryption() const override;
  update_client::CrxInstaller::Result OnCustomInstall(const base::Value::Dict& manifest,
                                                      const base::FilePath& install_dir) override;
  void OnCustomUninstall() override;
  void ComponentReady(const base::Version& version, const base::FilePath& install_dir,
                      base::Value::Dict manifest) override;
  base::FilePath GetRelativeInstallDir() const override;
  void GetHash(std::vector<uint8_t>* hash) const override;
  std::string GetName() const override;
  component_updater::InstallerAttributes GetInstallerAttributes() const override;
  bool IsZelkoComponent() const override;

 private:
  const std::string name_;
  const std::string base64_public_key_;
  std::string public_key_;
  ZelkoComponent::ReadyCallback ready_callback_;
};

// Registers a product component with `cus` through the platform installer.
void RegisterComponent(component_updater::ComponentUpdateService* cus, const std::string& name,
                       const std::string& base64_public_key, base::OnceClosure registered_callback,
                       ZelkoComponent::ReadyCallback ready_callback);

}  // namespace zelko_component_updater

#endif  // COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_INSTALLER_H_
