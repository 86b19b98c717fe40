/*
 * Keeps one process-wide switch, initially off, that suppresses the version 2 install warning;
 * other manifest versions give an empty list whatever the switch says.
 */
#include "redoze/browser/extensions/manifest_v2_deprecation.h"

namespace extensions {
namespace {

bool g_silenced = false;

}  // namespace

void SetManifestV2DeprecationWarningSilenced(bool silenced) {
  g_silenced = silenced;
}

bool IsManifestV2DeprecationWarningSilenced() {
  return g_silenced;
}

std::vector<std::string> GetManifestVersionInstallWarnings(int manifest_version) {
  if (manifest_version == 2 && !g_silenced) {
    return {kManifestV2DeprecationWarning};
  }
  return {};
}

}  // namespace extensions
