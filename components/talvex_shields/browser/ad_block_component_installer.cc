/*
 * Registers ad-block components with the component updater and hands the directory of an installed
 * version to a callback. The three public functions end in one helper, which builds a policy,
 * compares the hash of its key with the component identifier and only then gives the policy to an
 * installer. Once registration has finished, an update is requested at once. The policy later
 * answers the updater's questions and passes on the ready directory. The update service is held as
 * a plain pointer until the registration callback has run, so it must live that long.
 */
#include "components/talvex_shields/browser/ad_block_component_installer.h"

#include <openssl/sha.h>

#include <algorithm>
#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/logging.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/id_util.h"

namespace talvex_shields {
namespace {

// Runs as the completion callback of the registration, because an on-demand update can only be
// asked for a component the updater already knows.
void OnRegistered(component_updater::ComponentUpdateService* cus,
                  const std::string& component_id) {
  // A component the updater refused is not asked for.
  const std::vector<std::string> ids = cus->GetComponentIDs();
  if (std::find(ids.begin(), ids.end(), component_id) == ids.end()) {
    return;
  }
  // The empty callback means that the outcome of this request is not reported to anyone here; a
  // new version shows up through ComponentReady.
  cus->GetOnDemandUpdater().OnDemandUpdate(
      component_id, component_updater::OnDemandUpdater::Priority::FOREGROUND, {});
}

void RegisterComponent(component_updater::ComponentUpdateService* cus,
                       const std::string& component_id, const std::string& component_name,
                       const std::string& base64_public_key, OnComponentReadyCallback callback) {
  if (!cus) {
    return;
  }
  // The policy comes first because its constructor decodes and hashes the key that is checked
  // next. If the check fails, the policy is destroyed together with the callback.
  auto policy = std::make_unique<AdBlockComponentPolicy>(component_id, component_name,
                                                         base64_public_key, std::move(callback));
  // Catalogue entries come from a downloaded file: a key that does not
  // decode, or that is not the key of the named component, registers
  // nothing.
  std::vector<uint8_t> hash;
  policy->GetHash(&hash);
  // The empty hash must be tested first, as there is nothing to derive an identifier from. An
  // identifier is the first 16 bytes of the hash in hexadecimal with the digits 0 to f written as
  // a to p, so a byte 0x3f becomes "dp" and the whole has 32 letters.
  if (hash.empty() || crx_file::id_util::GenerateIdFromHash(hash) != component_id) {
    LOG(ERROR) << "Ad-block component " << component_name
               << " not registered: its key does not match its identifier";
    return;
  }
  auto installer =
      base::MakeRefCounted<component_updater::ComponentInstaller>(std::move(policy));
  // The identifier is copied into the callback, so the caller's string may go away before
  // registration ends.
  installer->Register(cus, base::BindOnce(&OnRegistered, cus, component_id));
}

}  // namespace

AdBlockComponentPolicy::AdBlockComponentPolicy(const std::string& component_id,
                                               const std::string& component_name,
                                               const std::string& base64_public_key,
                                               OnComponentReadyCallback ready_callback)
    : component_id_(component_id),
      component_name_(component_name),
      ready_callback_(std::move(ready_callback)) {
  // A key that fails to decode is not reported here. The hash just stays empty, which
  // RegisterComponent takes as a reason to stop.
  if (std::optional<std::vector<uint8_t>> key = base::Base64Decode(base64_public_key)) {
    // SHA256 writes 32 bytes to the given address without growing the vector, so the room has to
    // exist beforehand.
    component_hash_.resize(SHA256_DIGEST_LENGTH);
    SHA256(key->data(), key->size(), component_hash_.data());
  }
}

AdBlockComponentPolicy::~AdBlockComponentPolicy() = default;

bool AdBlockComponentPolicy::VerifyInstallation(const base::Value::Dict& /*manifest*/,
                                                const base::FilePath& /*install_dir*/) const {
  return true;
}

bool AdBlockComponentPolicy::SupportsGroupPolicyEnabledComponentUpdates() const {
  return false;
}

bool AdBlockComponentPolicy::RequiresNetworkEncryption() const {
  return false;
}

update_client::CrxInstaller::Result AdBlockComponentPolicy::OnCustomInstall(
    const base::Value::Dict& /*manifest*/, const base::FilePath& /*install_dir*/) {
  // Nothing is done beyond the unpacking by the updater; zero reports success.
  return update_client::CrxInstaller::Result(0);
}

void AdBlockComponentPolicy::OnCustomUninstall() {}

void AdBlockComponentPolicy::ComponentReady(const base::Version& /*version*/,
                                            const base::FilePath& install_dir,
                                            base::Value::Dict /*manifest*/) {
  // A policy may be built with a null callback, and running one would crash. The callback is
  // repeating because a later version calls here again.
  if (ready_callback_) {
    ready_callback_.Run(install_dir);
  }
}

// The identifier is used instead of the name because it is bound to the key, so two lists with the
// same title still get separate directories.
base::FilePath AdBlockComponentPolicy::GetRelativeInstallDir() const {
  return base::FilePath(component_id_);
}

void AdBlockComponentPolicy::GetHash(std::vector<uint8_t>* hash) const {
  *hash = component_hash_;
}

std::string AdBlockComponentPolicy::GetName() const {
  return component_name_;
}

component_updater::InstallerAttributes AdBlockComponentPolicy::GetInstallerAttributes() const {
  return {};
}

bool AdBlockComponentPolicy::IsZelkoComponent() const {
  return true;
}

void RegisterResourcesComponent(component_updater::ComponentUpdateService* cus,
                                OnComponentReadyCallback callback) {
  RegisterComponent(cus, kAdBlockResourceComponentId, kAdBlockResourceComponentName,
                    kAdBlockResourceComponentBase64PublicKey, std::move(callback));
}

void RegisterCatalogComponent(component_updater::ComponentUpdateService* cus,
                              OnComponentReadyCallback callback) {
  RegisterComponent(cus, kAdBlockFilterListCatalogComponentId,
                    kAdBlockFilterListCatalogComponentName,
                    kAdBlockFilterListCatalogComponentBase64PublicKey, std::move(callback));
}

// The key comes before the identifier here, while RegisterComponent takes it last. All three are
// strings, so the compiler would not notice a swap; the key check would then fail and nothing
// would be registered.
void RegisterFilterListComponent(component_updater::ComponentUpdateService* cus,
                                 const std::string& component_public_key,
                                 const std::string& component_id,
                                 const std::string& component_name,
                                 OnComponentReadyCallback callback) {
  RegisterComponent(cus, component_id, component_name, component_public_key,
                    std::move(callback));
}

}  // namespace talvex_shields
