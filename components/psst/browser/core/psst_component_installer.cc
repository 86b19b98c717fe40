#include "components/psst/browser/core/psst_component_installer.h"

#include <openssl/sha.h>

#include <optional>
#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "components/component_updater/component_updater_service.h"
#include "components/psst/browser/core/psst_features.h"
#include "components/psst/browser/core/psst_rule_registry.h"

namespace psst {

PsstComponentInstallerPolicy::PsstComponentInstallerPolicy(
    base::WeakPtr<PsstRuleRegistry> registry)
    : component_id_(kPsstComponentId),
      component_name_(kPsstComponentName),
      registry_(std::move(registry)) {
  if (std::optional<std::vector<uint8_t>> key =
          base::Base64Decode(kPsstComponentBase64PublicKey)) {
    component_hash_.resize(SHA256_DIGEST_LENGTH);
    SHA256(key->data(), key->size(), component_hash_.data());
  }
}

PsstComponentInstallerPolicy::~PsstComponentInstallerPolicy() = default;

bool PsstComponentInstallerPolicy::VerifyInstallation(const base::Value::Dict& /*manifest*/,
                                                      const base::FilePath& /*install_dir*/) const {
  return true;
}

bool PsstComponentInstallerPolicy::SupportsGroupPolicyEnabledComponentUpdates() const {
  return false;
}

bool PsstComponentInstallerPolicy::RequiresNetworkEncryption() const {
  return false;
}

update_client::CrxInstaller::Result PsstComponentInstallerPolicy::OnCustomInstall(
    const base::Value::Dict& /*manifest*/, const base::FilePath& /*install_dir*/) {
  return update_client::CrxInstaller::Result(0);
}

void PsstComponentInstallerPolicy::OnCustomUninstall() {}

void PsstComponentInstallerPolicy::ComponentReady(const base::Version& /*version*/,
                                                  const base::FilePath& install_dir,
                                                  base::Value::Dict /*manifest*/) {
  if (registry_) {
    registry_->LoadRules(install_dir);
  }
}

base::FilePath PsstComponentInstallerPolicy::GetRelativeInstallDir() const {
  return base::FilePath(component_id_);
}

void PsstComponentInstallerPolicy::GetHash(std::vector<uint8_t>* hash) const {
  *hash = component_hash_;
}

std::string PsstComponentInstallerPolicy::GetName() const {
  return component_name_;
}

component_updater::InstallerAttributes PsstComponentInstallerPolicy::GetInstallerAttributes()
    const {
  return {};
}

bool PsstComponentInstallerPolicy::IsZelkoComponent() const {
  return true;
}

void RegisterPsstComponent(component_updater::ComponentUpdateService* cus,
                           base::WeakPtr<PsstRuleRegistry> registry,
                           base::OnceCallback<void(const std::string&)> on_registered) {
  // 1.
  if (!base::FeatureList::IsEnabled(features::kZelkoPsst) || !cus) {
    return;
  }
  // 2.-3.
  auto installer = base::MakeRefCounted<component_updater::ComponentInstaller>(
      std::make_unique<PsstComponentInstallerPolicy>(std::move(registry)));
  installer->Register(cus, base::BindOnce(std::move(on_registered),
                                          std::string(kPsstComponentId)));
}

}  // namespace psst
