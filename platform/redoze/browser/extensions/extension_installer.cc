/*
 * Installs packages and reloads installed extensions, with file work on the thread pool and all
 * use of the registry and preferences on the calling sequence. An install goes through
 * UnpackAndPlace(), whose result comes back in an Unpacked; the reply then records the extension
 * and adds it to the registry. LoadInstalledExtensions() reads those records at a later start and
 * rebuilds each extension from its directory. The two halves meet in the preference keys written
 * by RecordInstalled() and in the manifest, which is rewritten to carry the package's key. Replies
 * hold weak pointers because the profile can go away while the pool works.
 */
#include "redoze/browser/extensions/extension_installer.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/barrier_closure.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/thread_pool.h"
#include "components/crx_file/crx_unpacker.h"
#include "redoze/browser/extensions/component_loader.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions {
namespace {

// Carries a result from the pool to the reply. A null `extension` is what marks failure; `error`
// only explains it.
struct Unpacked {
  scoped_refptr<const Extension> extension;
  std::string error;
};

// Blocking: verifies and unpacks the package, and moves it into
// <extensions_dir>/<id>/<version>.
Unpacked UnpackAndPlace(const base::FilePath& crx_path, const CrxInstallOptions& options,
                        const base::FilePath& extensions_dir) {
  const ExtensionId& expected_id = options.expected_id;
  const Extension::Location location = options.location;
  Unpacked out;
  base::FilePath staging;
  // Staging lies inside the extensions directory so that the final move can be a rename within one
  // tree. Failures after this point delete the staging directory before returning.
  if (!base::CreateDirectory(extensions_dir) ||
      !base::CreateTemporaryDirInDir(extensions_dir, "install_", &staging)) {
    out.error = "Could not make the install directory.";
    return out;
  }
  crx_file::UnpackResult unpacked = crx_file::UnpackCrx(crx_path, {}, staging);
  if (unpacked.error != crx_file::UnpackerError::kNone) {
    (void)base::DeletePathRecursively(staging);
    out.error = "The package could not be verified or unpacked.";
    return out;
  }
  // Compared only after verification, when the identifier is known to come from the key that
  // signed the package.
  if (!expected_id.empty() && unpacked.crx_id != expected_id) {
    (void)base::DeletePathRecursively(staging);
    out.error = "The package's key belongs to another extension.";
    return out;
  }
  std::string text;
  std::optional<base::Value> manifest;
  // A missing, oversized or unparsable manifest leaves `manifest` empty, so each of these ends in
  // the version error below.
  if (base::ReadFileToStringWithMaxSize(staging.Append("manifest.json"), &text, kMaxManifestSize)) {
    manifest = base::JSONReader::Read(text);
  }
  const std::string* version =
      manifest && manifest->is_dict() ? manifest->GetDict().FindString("version") : nullptr;
  // The version becomes a directory name. With ".." the target <extensions_dir>/<id>/.. would be
  // the extensions directory itself, "." would be the <id> directory, and a slash would add
  // further path levels.
  if (!version || version->empty() || version->find('/') != std::string::npos ||
      *version == "." || *version == "..") {
    (void)base::DeletePathRecursively(staging);
    out.error = "The package has no usable version.";
    return out;
  }
  std::string unmet;
  // The manifest is known to be a dictionary here, since its version was found in it. This runs
  // before the move, so a refused package leaves nothing in the extension's own directory.
  if (options.fail_on_unsupported_requirements &&
      !MeetsManifestRequirements(manifest->GetDict(), &unmet)) {
    (void)base::DeletePathRecursively(staging);
    out.error = "The package needs what this browser does not offer: " + unmet + ".";
    return out;
  }
  // The package's key decides the identifier, at every later load too.
  manifest->GetDict().Set("key", unpacked.public_key_base64);
  // This text, key included, goes both to disk and into the extension built below, so a later load
  // from the directory derives the same identifier.
  std::string manifest_text;
  if (!base::JSONWriter::Write(*manifest, &manifest_text) ||
      !base::WriteFile(staging.Append("manifest.json"), manifest_text)) {
    (void)base::DeletePathRecursively(staging);
    out.error = "The manifest could not be written.";
    return out;
  }
  // Version "1.2" goes to <extensions_dir>/<id>/1.2. An existing directory is refused rather than
  // replaced, so installing the same version twice fails and leaves the first copy's files alone.
  // Only the parent is created, because the staging directory itself becomes `dir`.
  const base::FilePath dir = extensions_dir.Append(unpacked.crx_id).Append(*version);
  if (base::PathExists(dir) || !base::CreateDirectory(dir.DirName()) ||
      !base::Move(staging, dir)) {
    (void)base::DeletePathRecursively(staging);
    out.error = "The extension's directory could not be made.";
    return out;
  }
  // Built after the move, so that the extension's path is its final directory and not the staging
  // one.
  out.extension = CreateExtensionFromManifestText(manifest_text, dir, location, &out.error);
  return out;
}

// Writes the entry that LoadInstalledExtensions() looks for. Without preferences nothing is
// written: the extension can still be used now but is not found at the next start.
void RecordInstalled(ExtensionPrefs* prefs, const Extension& extension, bool enabled,
                     int creation_flags) {
  if (prefs) {
    prefs->UpdateExtensionPref(extension.id(), kInstalledCreationFlagsPref,
                               base::Value(creation_flags));
    prefs->UpdateExtensionPref(extension.id(), kInstalledPathPref,
                               base::Value(extension.path().value()));
    prefs->UpdateExtensionPref(extension.id(), kInstalledLocationPref,
                               base::Value(static_cast<int>(extension.location())));
    prefs->UpdateExtensionPref(extension.id(), kInstalledStatePref, base::Value(enabled ? 1 : 0));
  }
}

}  // namespace

scoped_refptr<const Extension> LoadExtensionFromDirectory(const base::FilePath& dir,
                                                          Extension::Location location,
                                                          std::string* error) {
  std::string text;
  if (!base::ReadFileToStringWithMaxSize(dir.Append("manifest.json"), &text, kMaxManifestSize)) {
    // Callers may pass a null `error`, in which case only the null result tells of the failure.
    if (error) {
      *error = "Manifest file is missing or unreadable.";
    }
    return nullptr;
  }
  return CreateExtensionFromManifestText(text, dir, location, error);
}

// Stops at the first requirement that fails, checking plugins before 3D. A manifest without
// "requirements" passes, and other requirement names are not looked at.
bool MeetsManifestRequirements(const base::Value::Dict& manifest, std::string* unmet) {
  const base::Value* requirements = manifest.Find("requirements");
  if (!requirements) {
    return true;
  }
  // Returns false so that each check can record its reason and leave in one statement.
  auto refuse = [unmet](const char* what) {
    if (unmet) {
      *unmet = what;
    }
    return false;
  };
  // A value of the wrong type counts as unmet, not as absent.
  if (!requirements->is_dict()) {
    return refuse("requirements");
  }
  if (const base::Value* plugins = requirements->GetDict().Find("plugins")) {
    if (!plugins->is_dict()) {
      return refuse("plugins");
    }
    // {"npapi": false} passes, since the manifest then says it does not need the plug-in; true
    // gives "plugins.npapi".
    if (plugins->GetDict().FindBool("npapi").value_or(false)) {
      return refuse("plugins.npapi");
    }
  }
  if (const base::Value* three_d = requirements->GetDict().Find("3D")) {
    const base::Value::List* features =
        three_d->is_dict() ? three_d->GetDict().FindList("features") : nullptr;
    // {"features": ["webgl"]} is refused, while an empty list or a missing "features" asks for
    // nothing and passes.
    if (!three_d->is_dict() || (features && !features->empty())) {
      return refuse("3D");
    }
  }
  return true;
}

void InstallCrxFile(Profile* profile, const base::FilePath& crx_path,
                    const ExtensionId& expected_id, Extension::Location location,
                    InstallCallback done) {
  // The fields not set here keep their defaults: no creation flags, and unmet requirements do not
  // stop the install.
  CrxInstallOptions options;
  options.expected_id = expected_id;
  options.location = location;
  InstallCrxFile(profile, crx_path, options, std::move(done));
}

void InstallCrxFile(Profile* profile, const base::FilePath& crx_path,
                    const CrxInstallOptions& options, InstallCallback done) {
  ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(profile);
  ExtensionPrefs* prefs = ExtensionPrefsFactory::GetForBrowserContext(profile);
  // The pool task gets copies of the path and options and never touches the profile. The weak
  // pointers are only passed through to the reply, which runs on this sequence, where they may be
  // checked and used.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&UnpackAndPlace, crx_path, options,
                     profile->GetPath().Append("Extensions")),
      base::BindOnce(
          [](base::WeakPtr<ExtensionRegistry> registry, base::WeakPtr<ExtensionPrefs> prefs,
             int creation_flags, InstallCallback done, Unpacked unpacked) {
            // The profile may have gone meanwhile.
            if (!unpacked.extension || !registry) {
              LOG(WARNING) << "Extension not installed: " << unpacked.error;
              std::move(done).Run(nullptr, unpacked.error);
              return;
            }
            // Recorded before it is added, so that code reacting to AddExtension() already finds
            // the entry in the preferences.
            RecordInstalled(prefs.get(), *unpacked.extension, /*enabled=*/true,
                            creation_flags);
            registry->AddExtension(unpacked.extension);
            // The last use of the result, so the reference can be moved out; the registry was
            // given its own above.
            std::move(done).Run(std::move(unpacked.extension), std::string());
          },
          registry ? registry->GetWeakPtr() : base::WeakPtr<ExtensionRegistry>(),
          prefs ? prefs->GetWeakPtr() : base::WeakPtr<ExtensionPrefs>(),
          options.creation_flags, std::move(done)));
}

void LoadInstalledExtensions(Profile* profile, base::OnceClosure done) {
  ExtensionPrefs* prefs = ExtensionPrefsFactory::GetForBrowserContext(profile);
  // Without preferences the list is empty and the loop below never runs, which is why `prefs` is
  // used there unchecked.
  std::vector<std::string> ids =
      prefs ? prefs->GetExtensionIdsWithPref(kInstalledPathPref) : std::vector<std::string>();
  ExtensionRegistry* registry_ptr = ExtensionRegistryFactory::GetForBrowserContext(profile);
  base::WeakPtr<ExtensionRegistry> registry =
      registry_ptr ? registry_ptr->GetWeakPtr() : base::WeakPtr<ExtensionRegistry>();
  // Once all were tried: "Extensions.LoadExtension", how many of the
  // profile's own (not component) extensions load at its start.
  base::OnceClosure record_then_done = base::BindOnce(
      [](base::WeakPtr<ExtensionRegistry> registry, base::OnceClosure done) {
        if (registry) {
          int loaded = 0;
          for (const std::string& id : registry->enabled_extensions()) {
            const Extension* extension = registry->GetInstalledExtension(id);
            // Adds 1 or 0. Disabled extensions are not counted either, as they are not in the
            // enabled set.
            loaded += extension && !extension->is_component();
          }
          base::UmaHistogramCounts100("Extensions.LoadExtension", loaded);
        }
        std::move(done).Run();
      },
      registry, std::move(done));
  // The barrier waits for exactly one run per identifier, so every path below has to run
  // `one_done` once, failures included; a missed one would keep `done` from ever running. With no
  // identifiers it runs at once, before this function returns.
  base::RepeatingClosure one_done = base::BarrierClosure(ids.size(), std::move(record_then_done));
  for (const std::string& id : ids) {
    const base::Value* path = prefs->GetExtensionPref(id, kInstalledPathPref);
    const base::Value* location = prefs->GetExtensionPref(id, kInstalledLocationPref);
    const base::Value* state = prefs->GetExtensionPref(id, kInstalledStatePref);
    // An unusable entry is skipped but still counted for the barrier.
    if (!path || !path->is_string() || !location || !location->is_int()) {
      one_done.Run();
      continue;
    }
    // Only a stored integer 0 disables; a missing state, or one that is not an integer, counts as
    // enabled.
    const bool enabled = !state || !state->is_int() || state->GetInt() != 0;
    // The path and location are copied into the task here, since the values point into the
    // preferences, which may change or go before the pool runs it.
    base::ThreadPool::PostTaskAndReplyWithResult(
        FROM_HERE, {base::MayBlock()},
        base::BindOnce(
            [](base::FilePath dir, Extension::Location location) {
              Unpacked out;
              out.extension = LoadExtensionFromDirectory(dir, location, &out.error);
              return out;
            },
            base::FilePath(path->GetString()),
            static_cast<Extension::Location>(location->GetInt())),
        base::BindOnce(
            [](base::WeakPtr<ExtensionRegistry> registry, ExtensionId id, bool enabled,
               base::OnceClosure one_done, Unpacked loaded) {
              // A directory that now holds another extension is not loaded
              // under this one's name.
              if (registry && loaded.extension && loaded.extension->id() == id) {
                // Added first and then taken out of the enabled set, so a disabled extension is
                // still known to the registry as installed.
                registry->AddExtension(loaded.extension);
                if (!enabled) {
                  registry->RemoveEnabled(id);
                }
              } else {
                LOG(ERROR) << "Installed extension " << id << " not loaded: " << loaded.error;
              }
              // Runs after the registry was updated, so the count taken when the last load ends
              // includes this extension.
              std::move(one_done).Run();
            },
            registry, id, enabled, one_done));
  }
}

}  // namespace extensions
