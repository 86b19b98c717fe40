// Installing extensions into a profile and loading the installed ones: a
// package (CRX) is verified, unpacked into the profile's "Extensions"
// directory and recorded in the extension preferences ("path", "location",
// "state"); at the next start the recorded extensions are loaded again
// from their directories. Files are read and moved on the thread pool;
// answers come back on the calling (UI) sequence.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_INSTALLER_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_INSTALLER_H_

#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "extensions/common/extension.h"

class Profile;

namespace extensions {

// Entry keys of an installed extension in the extension preferences.
inline constexpr char kInstalledPathPref[] = "path";
inline constexpr char kInstalledLocationPref[] = "location";
// 1 enabled, 0 disabled.
inline constexpr char kInstalledStatePref[] = "state";

// The extension in `dir`, from its "manifest.json" (at most
// kMaxManifestSize bytes). Blocking.
scoped_refptr<const Extension> LoadExtensionFromDirectory(const base::FilePath& dir,
                                                          Extension::Location location,
                                                          std::string* error);

// The installed extension, or null with the reason.
using InstallCallback =
    base::OnceCallback<void(scoped_refptr<const Extension> extension, const std::string& error)>;

// Recorded with an installed extension under "creation_flags".
inline constexpr char kInstalledCreationFlagsPref[] = "creation_flags";
// Creation flags: the package must carry its key; the product installed it
// without the user asking.
inline constexpr int kCreationFlagRequireKey = 1 << 0;
inline constexpr int kCreationFlagWasInstalledByDefault = 1 << 7;

struct CrxInstallOptions {
  // The identifier the package's key must give (empty: whatever it gives).
  ExtensionId expected_id;
  Extension::Location location = Extension::Location::kInternal;
  int creation_flags = 0;
  // Refuse a package whose manifest "requirements" this browser cannot meet
  // (plug-ins, or 3D features: it has no GPU features to offer).
  bool fail_on_unsupported_requirements = false;
};

// Whether this browser meets the manifest's "requirements"; names the
// first one it does not meet in `unmet`.
bool MeetsManifestRequirements(const base::Value::Dict& manifest, std::string* unmet);

// Installs the package at `crx_path` into `profile`, without asking the
// user: the package must be signed by its own key, and that key must give
// the expected identifier.
void InstallCrxFile(Profile* profile, const base::FilePath& crx_path,
                    const CrxInstallOptions& options, InstallCallback done);
void InstallCrxFile(Profile* profile, const base::FilePath& crx_path,
                    const ExtensionId& expected_id, Extension::Location location,
                    InstallCallback done);

// Loads every extension the profile's preferences record as installed
// (disabled ones stay disabled); `done` runs once all were tried.
void LoadInstalledExtensions(Profile* profile, base::OnceClosure done);

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_INSTALLER_H_
