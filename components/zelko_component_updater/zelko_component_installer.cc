/*
 * Adapts a product component to the platform's installer. The policy keeps the key in two forms:
 * the base64 text goes into manifests, and the decoded bytes give the install directory and the
 * hash. VerifyInstallation() writes the manifest with its key to disk, and ComponentReady() later
 * builds the same kind of text for the ready callback. RegisterComponent() wraps a policy in an
 * installer and registers it.
 */
#include "components/zelko_component_updater/zelko_component_installer.h"

#include <openssl/sha.h>

#include <limits>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "components/crx_file/id_util.h"

namespace zelko_component_updater {
namespace {

constexpr char kManifestFile[] = "manifest.json";
// A manifest nested deeper than this is not serialized, and ManifestWithKey() returns nullopt.
constexpr size_t kMaxManifestDepth = 200;

// Takes the dictionary by value, so the caller's copy stays as it was. A "key" entry already
// present is replaced, which makes a repeated call harmless.
std::optional<std::string> ManifestWithKey(base::Value::Dict manifest, const std::string& key) {
  manifest.Set("key", key);
  return base::WriteJsonWithOptions(manifest, base::JSONWriter::OPTIONS_PRETTY_PRINT,
                                    kMaxManifestDepth);
}

}  // namespace

ZelkoComponentInstallerPolicy::ZelkoComponentInstallerPolicy(
    const std::string& name, const std::string& base64_public_key,
    ZelkoComponent::ReadyCallback ready_callback)
    : name_(name),
      base64_public_key_(base64_public_key),
      ready_callback_(std::move(ready_callback)) {
  CHECK(ready_callback_);
  // A key that does not decode leaves the raw key empty; the component is
  // then named after the empty key.
  if (!base::Base64Decode(base64_public_key_, &public_key_)) {
    public_key_.clear();
  }
}

ZelkoComponentInstallerPolicy::~ZelkoComponentInstallerPolicy() = default;

// Has a side effect despite being const: it replaces the manifest in `install_dir`. A manifest
// that cannot be serialized or written fails the verification.
bool ZelkoComponentInstallerPolicy::VerifyInstallation(const base::Value::Dict& manifest,
                                                       const base::FilePath& install_dir) const {
  std::optional<std::string> text = ManifestWithKey(manifest.Clone(), base64_public_key_);
  if (!text || text->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    return false;
  }
  const base::FilePath path = install_dir.AppendASCII(kManifestFile);
  // Written whole or not at all: a short write never leaves half a
  // manifest behind.
  if (!base::ImportantFileWriter::WriteFileAtomically(path, *text)) {
    return false;
  }
  return base::PathExists(path);
}

bool ZelkoComponentInstallerPolicy::SupportsGroupPolicyEnabledComponentUpdates() const {
  return false;
}

bool ZelkoComponentInstallerPolicy::RequiresNetworkEncryption() const {
  return false;
}

update_client::CrxInstaller::Result ZelkoComponentInstallerPolicy::OnCustomInstall(
    const base::Value::Dict& manifest, const base::FilePath& install_dir) {
  return update_client::CrxInstaller::Result(0);
}

void ZelkoComponentInstallerPolicy::OnCustomUninstall() {}

void ZelkoComponentInstallerPolicy::ComponentReady(const base::Version& version,
                                                   const base::FilePath& install_dir,
                                                   base::Value::Dict manifest) {
  // On a serialization failure the callback still runs, with an empty manifest text, so consumers
  // have to cope with text that does not parse.
  std::optional<std::string> text = ManifestWithKey(std::move(manifest), base64_public_key_);
  ready_callback_.Run(install_dir, text.value_or(std::string()));
}

base::FilePath ZelkoComponentInstallerPolicy::GetRelativeInstallDir() const {
  // Derived from the decoded key, not the base64 text. It has to match the id the consumer gave to
  // ZelkoComponent::Register(), or updates would be requested for a different id.
  return base::FilePath(crx_file::id_util::GenerateId(public_key_));
}

void ZelkoComponentInstallerPolicy::GetHash(std::vector<uint8_t>* hash) const {
  // SHA256() writes 32 bytes straight into the buffer, so the vector must have that size
  // beforehand.
  hash->resize(SHA256_DIGEST_LENGTH);
  SHA256(reinterpret_cast<const uint8_t*>(public_key_.data()), public_key_.size(), hash->data());
}

std::string ZelkoComponentInstallerPolicy::GetName() const {
  return name_;
}

component_updater::InstallerAttributes ZelkoComponentInstallerPolicy::GetInstallerAttributes()
    const {
  return {};
}

// Product components share one update check, while platform components are each checked alone.
bool ZelkoComponentInstallerPolicy::IsZelkoComponent() const {
  return true;
}

void RegisterComponent(component_updater::ComponentUpdateService* cus, const std::string& name,
                       const std::string& base64_public_key, base::OnceClosure registered_callback,
                       ZelkoComponent::ReadyCallback ready_callback) {
  // Reference-counted, because registration finishes after this function has returned and dropped
  // its own reference.
  auto installer = base::MakeRefCounted<component_updater::ComponentInstaller>(
      std::make_unique<ZelkoComponentInstallerPolicy>(name, base64_public_key,
                                                      std::move(ready_callback)));
  installer->Register(cus, std::move(registered_callback));
}

}  // namespace zelko_component_updater
