/*
 * Checks a profile's extensions for new versions, installs them and swaps them into the registry.
 * CheckNow describes each eligible extension to the update client and gives it an
 * ExtensionCrxInstaller; the schedule does no more than call CheckNow. For a new package the
 * client calls Install on a blocking sequence, which moves the files into place and posts
 * OnVersionInstalled back to the UI thread, where the extension is loaded. Installers hold the
 * updater weakly, so one that finishes after the updater is gone leaves its files on disk and
 * loads nothing.
 */
#include "redoze/browser/extensions/updater/extension_updater.h"

#include <openssl/sha.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/version.h"
#include "redoze/browser/extensions/component_loader.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/extensions/updater/extension_update_client_config.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions {
namespace {

// Installs one extension's verified package into
// <profile>/Extensions/<id>/<version>, then hands it to the updater on the
// UI thread.
class ExtensionCrxInstaller : public update_client::CrxInstaller {
 public:
  // Must run on the UI thread: the current task runner is captured here, and Install later posts
  // its result to it from another sequence.
  ExtensionCrxInstaller(base::WeakPtr<ExtensionUpdater> updater, ExtensionId id,
                        Extension::Location location, base::FilePath extensions_dir)
      : updater_(std::move(updater)),
        ui_task_runner_(base::SequencedTaskRunner::GetCurrentDefault()),
        id_(std::move(id)),
        location_(location),
        extensions_dir_(std::move(extensions_dir)) {}

  void OnUpdateError(int error) override {
    LOG(WARNING) << "Extension " << id_ << " update failed: " << error;
  }

  // Each path runs `callback` exactly once. The checks and the manifest rewrite come before the
  // move, so a package that fails them never reaches the Extensions directory.
  void Install(const base::FilePath& unpack_path, const std::string& public_key,
               Callback callback) override {
    std::string text;
    if (!base::ReadFileToStringWithMaxSize(unpack_path.Append("manifest.json"), &text,
                                           kMaxManifestSize)) {
      std::move(callback).Run(Result(update_client::InstallError::GENERIC_ERROR));
      return;
    }
    std::optional<base::Value> manifest = base::JSONReader::Read(text);
    const std::string* version =
        manifest && manifest->is_dict() ? manifest->GetDict().FindString("version") : nullptr;
    // The version becomes a directory name below, so it has to be dotted numbers such as "1.2.0";
    // text with a slash does not parse.
    if (!version || !base::Version(*version).IsValid()) {
      std::move(callback).Run(Result(update_client::InstallError::GENERIC_ERROR));
      return;
    }
    // The package's key decides the identifier, as the installed one's did.
    if (!manifest->GetDict().FindString("key")) {
      // `text` and the file on disk are rewritten together, because OnVersionInstalled parses
      // `text` while later loads from the directory see the file.
      manifest->GetDict().Set("key", public_key);
      if (!base::JSONWriter::Write(*manifest, &text) ||
          !base::WriteFile(unpack_path.Append("manifest.json"), text)) {
        std::move(callback).Run(Result(update_client::InstallError::GENERIC_ERROR));
        return;
      }
    }
    const base::FilePath dir = extensions_dir_.Append(id_).Append(*version);
    // For id "abc" and version "1.2" the target is Extensions/abc/1.2. Only its parent is created,
    // as the move supplies the last level. A target that already exists is an error and is not
    // overwritten; the directory of the old version is left where it is.
    if (base::PathExists(dir) || !base::CreateDirectory(dir.DirName()) ||
        !base::Move(unpack_path, dir)) {
      std::move(callback).Run(Result(update_client::InstallError::GENERIC_ERROR));
      return;
    }
    // Success is reported without waiting for the posted task, so a failure to load the new
    // version shows up in the log and not in the client's result.
    ui_task_runner_->PostTask(FROM_HERE, base::BindOnce(&ExtensionUpdater::OnVersionInstalled,
                                                        updater_, id_, location_, dir, text));
    std::move(callback).Run(Result());
  }

  bool IsZelkoComponent() const override { return false; }
  std::optional<base::FilePath> GetInstalledFile(const std::string& file) override {
    return std::nullopt;
  }
  bool Uninstall() override { return false; }

 private:
  ~ExtensionCrxInstaller() override = default;

  const base::WeakPtr<ExtensionUpdater> updater_;
  const scoped_refptr<base::SequencedTaskRunner> ui_task_runner_;
  const ExtensionId id_;
  const Extension::Location location_;
  const base::FilePath extensions_dir_;
};

// The SHA-256 of an extension's own key; none without one.
std::optional<std::vector<uint8_t>> KeyHash(const Extension& extension) {
  // A key that is missing, not valid Base64 or empty gives nullopt, and CheckNow then leaves the
  // extension out.
  const std::string* key = extension.manifest().FindString("key");
  std::optional<std::vector<uint8_t>> der = key ? base::Base64Decode(*key) : std::nullopt;
  if (!der || der->empty()) {
    return std::nullopt;
  }
  std::vector<uint8_t> hash(SHA256_DIGEST_LENGTH);
  SHA256(der->data(), der->size(), hash.data());
  return hash;
}

}  // namespace

// `config_` is declared before `update_client_` and so is initialized first; the client is created
// from it, and swapping the two members would hand over a null configuration.
ExtensionUpdater::ExtensionUpdater(Profile* profile, std::optional<GURL> update_url_override)
    : profile_(profile),
      config_(ExtensionUpdateClientConfig::Create(profile, std::move(update_url_override))),
      update_client_(update_client::UpdateClientFactory(config_)) {}

ExtensionUpdater::~ExtensionUpdater() {
  // The client is reference-counted and may outlive this object's reference, so it is told to stop
  // explicitly.
  update_client_->Stop();
}

// A second call restarts the timer with the new delays and drops the pending start. Unretained is
// enough because the timer is a member and its destruction cancels the task.
void ExtensionUpdater::StartScheduledChecks(base::TimeDelta first_delay, base::TimeDelta period) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  period_ = period;
  schedule_.Start(FROM_HERE, first_delay,
                  base::BindOnce(&ExtensionUpdater::OnScheduledCheckDue, base::Unretained(this)));
}

void ExtensionUpdater::OnScheduledCheckDue() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The next one is due a period from now, whatever this one takes.
  schedule_.Start(FROM_HERE, period_,
                  base::BindOnce(&ExtensionUpdater::OnScheduledCheckDue, base::Unretained(this)));
  // With a period of 5 hours, a check started at hour 0 that takes 6 is still running at hour 5,
  // so that turn is skipped and the next check starts at hour 10.
  if (scheduled_check_running_) {
    return;
  }
  // Set before CheckNow, which runs its callback at once when there is nothing to check. Set
  // afterwards, the flag would stay true and block every later scheduled check.
  scheduled_check_running_ = true;
  ++scheduled_checks_started_;
  // The update client holds this callback, so it is bound weakly, unlike the timer's.
  CheckNow(base::BindOnce(&ExtensionUpdater::OnScheduledCheckDone, weak_factory_.GetWeakPtr()));
}

void ExtensionUpdater::OnScheduledCheckDone(update_client::Error error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared after an error too; a failed check is not repeated before the next scheduled turn.
  scheduled_check_running_ = false;
  if (error != update_client::Error::NONE) {
    VLOG(1) << "The scheduled extension update check ended with " << static_cast<int>(error);
  }
}

void ExtensionUpdater::CheckNow(base::OnceCallback<void(update_client::Error)> done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(profile_);
  std::vector<std::string> ids;
  std::map<std::string, update_client::CrxComponent> components;
  const base::FilePath extensions_dir = profile_->GetPath().Append("Extensions");
  // The conditional yields a set by value, so the loop walks a copy, which is empty when there is
  // no registry.
  for (const std::string& id : registry ? registry->enabled_extensions() : std::set<std::string>()) {
    const Extension* extension = registry->GetInstalledExtension(id);
    if (!extension || extension->is_component()) {
      continue;
    }
    const std::string* version = extension->manifest().FindString("version");
    std::optional<std::vector<uint8_t>> hash = KeyHash(*extension);
    // The client needs a version to compare and a key hash to match the package's signer, so an
    // extension lacking either is passed over without failing the others.
    if (!version || !base::Version(*version).IsValid() || !hash) {
      continue;
    }
    update_client::CrxComponent component;
    component.app_id = id;
    component.name = extension->name();
    component.version = base::Version(*version);
    component.pk_hash = std::move(*hash);
    // The installer carries the current location along, so that the new version is registered with
    // the same one.
    component.installer = base::MakeRefCounted<ExtensionCrxInstaller>(
        weak_factory_.GetWeakPtr(), id, extension->location(), extensions_dir);
    ids.push_back(id);
    components.emplace(id, std::move(component));
  }
  // Here `done` runs before CheckNow returns, so callers must be ready for it by then.
  if (ids.empty()) {
    std::move(done).Run(update_client::Error::NONE);
    return;
  }
  // The client asks for the component data through this callback. The answer has one entry per
  // requested id, in the same order, with nullopt for an id not in the map, so that positions
  // still line up.
  update_client_->Update(
      ids,
      base::BindOnce(
          [](std::map<std::string, update_client::CrxComponent> components,
             const std::vector<std::string>& ids) {
            std::vector<std::optional<update_client::CrxComponent>> data;
            for (const std::string& id : ids) {
              auto it = components.find(id);
              data.push_back(it == components.end()
                                 ? std::nullopt
                                 : std::optional<update_client::CrxComponent>(it->second));
            }
            return data;
          },
          std::move(components)),
      {}, /*is_foreground=*/true, std::move(done));
}

void ExtensionUpdater::OnVersionInstalled(const ExtensionId& id, Extension::Location location,
                                          const base::FilePath& dir, const std::string& manifest) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::string error;
  scoped_refptr<const Extension> extension =
      CreateExtensionFromManifestText(manifest, dir, location, &error);
  // The id is computed anew from the package's manifest. If it differs, adding the extension would
  // install a second one beside the old instead of replacing it, so the loaded version stays.
  if (!extension || extension->id() != id) {
    LOG(ERROR) << "The new version of " << id << " is not loaded: "
               << (extension ? "its key names another extension" : error);
    return;
  }
  // The registry is looked up again because this runs as a later task; without one, the files stay
  // installed but nothing is loaded.
  if (ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(profile_)) {
    registry->AddExtension(std::move(extension));
  }
}

}  // namespace extensions
