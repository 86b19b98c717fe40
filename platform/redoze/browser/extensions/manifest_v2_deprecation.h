// Whether extensions of manifest version 2 get the install warning about the
// version's deprecation when they are loaded unpacked or from the command
// line. Process-wide; set at start on the UI thread, read on it.
#ifndef REDOZE_BROWSER_EXTENSIONS_MANIFEST_V2_DEPRECATION_H_
#define REDOZE_BROWSER_EXTENSIONS_MANIFEST_V2_DEPRECATION_H_

#include <string>
#include <vector>

namespace extensions {

inline constexpr char kManifestV2DeprecationWarning[] =
    "Manifest version 2 is deprecated, and support will be removed.";

void SetManifestV2DeprecationWarningSilenced(bool silenced);
bool IsManifestV2DeprecationWarningSilenced();

// The install warnings of an unpacked or command-line extension of
// `manifest_version`.
std::vector<std::string> GetManifestVersionInstallWarnings(int manifest_version);

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_MANIFEST_V2_DEPRECATION_H_
