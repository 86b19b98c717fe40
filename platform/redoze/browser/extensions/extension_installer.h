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

// Installs the package at `crx_path` into `profile`, without asking the
// user: the package must be signed by its own key, and that key must give
// `expected_id` (an empty one takes what the key gives).
void InstallCrxFile(Profile* profile, const base::FilePath& crx_path,
                    const ExtensionId& expected_id, Extension::Location location,
                    InstallCallback done);

// Loads every extension the profile's preferences record as installed
// (disabled ones stay disabled); `done` runs once all were tried.
void LoadInstalledExtensions(Profile* profile, base::OnceClosure done);

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_INSTALLER_H_
