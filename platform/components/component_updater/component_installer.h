// Installs the versions of one component, as its policy says, below
// DIR_COMPONENT_USER/<policy's relative dir>/<version>.
#ifndef COMPONENTS_COMPONENT_UPDATER_COMPONENT_INSTALLER_H_
#define COMPONENTS_COMPONENT_UPDATER_COMPONENT_INSTALLER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "base/version.h"
#include "components/update_client/update_client.h"

namespace component_updater {

class ComponentUpdateService;

using InstallerAttributes = std::map<std::string, std::string>;

// What a component decides about its own installation.
class ComponentInstallerPolicy {
 public:
  virtual ~ComponentInstallerPolicy();

  // Runs on a blocking sequence with the new version's directory.
  virtual bool VerifyInstallation(const base::Value::Dict& manifest,
                                  const base::FilePath& install_dir) const = 0;
  virtual bool SupportsGroupPolicyEnabledComponentUpdates() const = 0;
  virtual bool RequiresNetworkEncryption() const = 0;
  virtual update_client::CrxInstaller::Result OnCustomInstall(
      const base::Value::Dict& manifest, const base::FilePath& install_dir) = 0;
  virtual void OnCustomUninstall() = 0;
  // On the registering sequence, each time a version is ready.
  virtual void ComponentReady(const base::Version& version, const base::FilePath& install_dir,
                              base::Value::Dict manifest) = 0;
  virtual base::FilePath GetRelativeInstallDir() const = 0;
  virtual void GetHash(std::vector<uint8_t>* hash) const = 0;
  virtual std::string GetName() const = 0;
  virtual InstallerAttributes GetInstallerAttributes() const = 0;
  virtual bool AllowCachedCopies() const;
  // Whether this is one of the product's own data components.
  virtual bool IsZelkoComponent() const;
  virtual bool AllowUpdatesOnMeteredConnection() const;
  virtual bool AllowUpdates() const;
};

class ComponentInstaller : public update_client::CrxInstaller {
 public:
  explicit ComponentInstaller(std::unique_ptr<ComponentInstallerPolicy> installer_policy);

  // Finds the newest installed version (on a blocking sequence), tells the
  // policy about it, registers with `cus` and runs `callback`. Components
  // the product does not support are refused: nothing is read or
  // registered and `callback` is dropped unrun.
  void Register(ComponentUpdateService* cus, base::OnceClosure callback);

  // update_client::CrxInstaller:
  void OnUpdateError(int error) override;
  void Install(const base::FilePath& unpack_path, const std::string& public_key,
               Callback callback) override;
  bool IsZelkoComponent() const override;
  std::optional<base::FilePath> GetInstalledFile(const std::string& file) override;
  bool Uninstall() override;

  // Ids of platform components the product never registers.
  static const std::vector<std::string>& RefusedComponentIds();

 private:
  struct Installed {
    base::Version version;
    base::FilePath dir;
    base::Value::Dict manifest;
  };

  ~ComponentInstaller() override;

  std::optional<Installed> FindInstalledVersion();
  void FinishRegistration(base::WeakPtr<ComponentUpdateService> cus, base::OnceClosure callback,
                          std::optional<Installed> installed);
  void ComponentReady(base::Version version, base::FilePath dir, base::Value::Dict manifest);
  update_client::CrxInstaller::Result InstallHelper(const base::FilePath& unpack_path,
                                                    Installed* installed);
  std::optional<base::FilePath> GetInstallRoot() const;

  const std::unique_ptr<ComponentInstallerPolicy> installer_policy_;
  const scoped_refptr<base::SequencedTaskRunner> blocking_runner_;
  scoped_refptr<base::SequencedTaskRunner> main_runner_;
  // Read on the blocking sequence, written when a version is ready.
  mutable std::mutex lock_;
  base::Version current_version_;
  base::FilePath current_install_dir_;
};

}  // namespace component_updater

#endif  // COMPONENTS_COMPONENT_UPDATER_COMPONENT_INSTALLER_H_
