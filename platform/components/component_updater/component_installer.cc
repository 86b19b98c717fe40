#include "components/component_updater/component_installer.h"

#include <algorithm>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/task/thread_pool.h"
#include "components/component_updater/component_updater_paths.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/id_util.h"

namespace component_updater {
namespace {

constexpr size_t kMaxManifestSize = 1024 * 1024;

std::optional<base::Value::Dict> ReadManifest(const base::FilePath& dir) {
  std::string text;
  if (!base::ReadFileToStringWithMaxSize(dir.AppendASCII("manifest.json"), &text,
                                         kMaxManifestSize)) {
    return std::nullopt;
  }
  return base::JSONReader::ReadDict(text);
}

}  // namespace

ComponentInstallerPolicy::~ComponentInstallerPolicy() = default;
bool ComponentInstallerPolicy::AllowCachedCopies() const {
  return true;
}
bool ComponentInstallerPolicy::IsZelkoComponent() const {
  return false;
}
bool ComponentInstallerPolicy::AllowUpdatesOnMeteredConnection() const {
  return true;
}
bool ComponentInstallerPolicy::AllowUpdates() const {
  return true;
}

ComponentInstaller::ComponentInstaller(std::unique_ptr<ComponentInstallerPolicy> installer_policy)
    : installer_policy_(std::move(installer_policy)),
      blocking_runner_(base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
           base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN})) {}

ComponentInstaller::~ComponentInstaller() = default;

// static
const std::vector<std::string>& ComponentInstaller::RefusedComponentIds() {
  static const std::vector<std::string>* const kIds = new std::vector<std::string>{
      "bklopemakmnopmghhmccadeonafabnal", "cmahhnpholdijhjokonmfdjbfmklppij",
      "eeigpngbgcognadeebkilcpcaedhellh", "gcmjkmgdlgnkkcocmoeiminaijmmjnii",
      "imefjhfbkmcmebodilednhmaccmincoa", "llkgjffcdpffmhiakmfcdcblohccpfmo",
      "ojhpjlocmbogdgmfpkhlaaeamibhnphh", "gonpemdgkjcecdgbnaabipppbmgfggbe",
      "dhlpobdgcjafebgbbhjdnapejmpkgiie",
  };
  return *kIds;
}

void ComponentInstaller::Register(ComponentUpdateService* cus, base::OnceClosure callback) {
  if (!installer_policy_) {
    LOG(ERROR) << "a component installer needs a policy";
    return;
  }
  std::vector<uint8_t> hash;
  installer_policy_->GetHash(&hash);
  const std::string id = crx_file::id_util::GenerateIdFromHash(hash);
  CHECK(crx_file::id_util::IdIsValid(id));
  const auto& refused = RefusedComponentIds();
  if (std::find(refused.begin(), refused.end(), id) != refused.end()) {
    VLOG(1) << "Skipping registration of Zelko-unsupported component " << id << ".";
    return;
  }
  main_runner_ = base::SequencedTaskRunner::GetCurrentDefault();
  blocking_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&ComponentInstaller::FindInstalledVersion, base::WrapRefCounted(this)),
      base::BindOnce(&ComponentInstaller::FinishRegistration, base::WrapRefCounted(this), cus->AsWeakPtr(), std::move(callback)));
}

std::optional<base::FilePath> ComponentInstaller::GetInstallRoot() const {
  base::FilePath root;
  if (!base::PathService::Get(DIR_COMPONENT_USER, &root)) {
    return std::nullopt;
  }
  return root.Append(installer_policy_->GetRelativeInstallDir());
}

std::optional<ComponentInstaller::Installed> ComponentInstaller::FindInstalledVersion() {
  std::optional<base::FilePath> root = GetInstallRoot();
  if (!root || !base::DirectoryExists(*root)) {
    return std::nullopt;
  }
  std::optional<Installed> best;
  std::vector<base::FilePath> older;
  base::FileEnumerator enumerator(*root, false, base::FileEnumerator::DIRECTORIES);
  for (base::FilePath dir = enumerator.Next(); !dir.empty(); dir = enumerator.Next()) {
    const base::Version version(dir.BaseName().value());
    if (!version.IsValid()) {
      continue;
    }
    if (best && version.CompareTo(best->version) <= 0) {
      older.push_back(dir);
      continue;
    }
    std::optional<base::Value::Dict> manifest = ReadManifest(dir);
    if (!manifest) {
      continue;
    }
    const std::string* manifest_version = manifest->FindString("version");
    if (!manifest_version || base::Version(*manifest_version).CompareTo(version) != 0 ||
        !installer_policy_->VerifyInstallation(*manifest, dir)) {
      continue;
    }
    if (best) {
      older.push_back(best->dir);
    }
    best = Installed{version, dir, std::move(*manifest)};
  }
  // Versions older than the one in use are left from earlier runs; nobody
  // reads them any more.
  if (best) {
    for (const base::FilePath& dir : older) {
      const base::Version version(dir.BaseName().value());
      if (version.CompareTo(best->version) < 0) {
        (void)base::DeletePathRecursively(dir);
      }
    }
  }
  return best;
}

void ComponentInstaller::FinishRegistration(base::WeakPtr<ComponentUpdateService> cus,
                                            base::OnceClosure callback,
                                            std::optional<Installed> installed) {
  if (!cus) {
    VLOG(1) << "component update service gone before registration finished";
    return;
  }
  if (installed) {
    ComponentReady(installed->version, installed->dir, std::move(installed->manifest));
  }
  update_client::CrxComponent crx;
  installer_policy_->GetHash(&crx.pk_hash);
  crx.app_id = crx_file::id_util::GenerateIdFromHash(crx.pk_hash);
  crx.installer = this;
  {
    std::lock_guard<std::mutex> hold(lock_);
    crx.version = current_version_.IsValid() ? current_version_ : base::Version("0.0.0.0");
  }
  crx.name = installer_policy_->GetName();
  crx.installer_attributes = installer_policy_->GetInstallerAttributes();
  crx.requires_network_encryption = installer_policy_->RequiresNetworkEncryption();
  crx.updates_enabled = installer_policy_->AllowUpdates();
  if (!cus->RegisterComponent(crx)) {
    LOG(ERROR) << "component registration failed for " << crx.name;
  }
  if (callback) {
    std::move(callback).Run();
  }
}

void ComponentInstaller::ComponentReady(base::Version version, base::FilePath dir,
                                        base::Value::Dict manifest) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    current_version_ = version;
    current_install_dir_ = dir;
  }
  installer_policy_->ComponentReady(version, dir, std::move(manifest));
}

void ComponentInstaller::OnUpdateError(int error) {
  LOG(WARNING) << "component update error " << error << " for " << installer_policy_->GetName();
}

update_client::CrxInstaller::Result ComponentInstaller::InstallHelper(
    const base::FilePath& unpack_path, Installed* installed) {
  using update_client::InstallError;
  std::optional<base::Value::Dict> manifest = ReadManifest(unpack_path);
  if (!manifest) {
    return Result(InstallError::BAD_MANIFEST);
  }
  const std::string* version_text = manifest->FindString("version");
  const base::Version version(version_text ? *version_text : std::string());
  if (!version.IsValid()) {
    return Result(InstallError::INVALID_VERSION);
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (current_version_.IsValid() && version.CompareTo(current_version_) <= 0) {
      return Result(InstallError::VERSION_NOT_UPGRADED);
    }
  }
  std::optional<base::FilePath> root = GetInstallRoot();
  if (!root || !base::CreateDirectory(*root)) {
    return Result(InstallError::NO_DIR_COMPONENT_USER);
  }
  const base::FilePath install_dir = root->AppendASCII(version.GetString());
  if (base::PathExists(install_dir) && !base::DeletePathRecursively(install_dir)) {
    return Result(InstallError::CLEAN_INSTALL_DIR_FAILED);
  }
  if (!base::Move(unpack_path, install_dir) &&
      !(base::CopyDirectory(unpack_path, install_dir, true) &&
        base::DeletePathRecursively(unpack_path))) {
    (void)base::DeletePathRecursively(install_dir);
    return Result(InstallError::MOVE_FILES_ERROR);
  }
  Result custom = installer_policy_->OnCustomInstall(*manifest, install_dir);
  if (custom.error) {
    (void)base::DeletePathRecursively(install_dir);
    return custom;
  }
  if (!installer_policy_->VerifyInstallation(*manifest, install_dir)) {
    (void)base::DeletePathRecursively(install_dir);
    return Result(InstallError::INSTALL_VERIFICATION_FAILED);
  }
  *installed = Installed{version, install_dir, std::move(*manifest)};
  return Result();
}

void ComponentInstaller::Install(const base::FilePath& unpack_path, const std::string& public_key,
                                 Callback callback) {
  if (!main_runner_) {
    // Only registered components are installed.
    std::move(callback).Run(Result(update_client::InstallError::MISSING_INSTALL_PARAMS));
    return;
  }
  Installed installed;
  Result result = InstallHelper(unpack_path, &installed);
  if (result.error) {
    std::move(callback).Run(result);
    return;
  }
  // The policy hears of the new version on the registering sequence before
  // the update client hears that the install finished.
  main_runner_->PostTask(
      FROM_HERE, base::BindOnce(&ComponentInstaller::ComponentReady, base::WrapRefCounted(this), installed.version,
                                installed.dir, std::move(installed.manifest)));
  std::move(callback).Run(result);
}

bool ComponentInstaller::IsZelkoComponent() const {
  return installer_policy_->IsZelkoComponent();
}

std::optional<base::FilePath> ComponentInstaller::GetInstalledFile(const std::string& file) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!current_version_.IsValid() || file.empty() || file.find("..") != std::string::npos ||
      file.front() == '/') {
    return std::nullopt;
  }
  return current_install_dir_.AppendASCII(file);
}

bool ComponentInstaller::Uninstall() {
  installer_policy_->OnCustomUninstall();
  return true;
}

}  // namespace component_updater
