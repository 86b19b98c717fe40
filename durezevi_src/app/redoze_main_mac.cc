#include "durezevi_src/app/redoze_main_mac.h"

#include <cstdint>
#include <string>

#include "base/apple/bundle_locations.h"
#include "base/logging.h"
#include "content/public/common/content_paths.h"
#include "mac/dyld.h"

namespace {

constexpr char kFrameworkName[] = "Talvex Browser Framework.framework";
constexpr char kHelperExecutable[] =
    "Helpers/Talvex Browser Helper.app/Contents/MacOS/Talvex Browser Helper";

// `path` without its last component ("/a/b" -> "/a", "/a" -> "/").
std::string_view ParentOf(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) {
    return std::string_view();
  }
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string Join(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (joined.empty() || joined.back() != '/') {
    joined += '/';
  }
  joined += name;
  return joined;
}

std::string ExecutablePath() {
  uint32_t size = 0;
  if (_NSGetExecutablePath(nullptr, &size) != -1) {
    return std::string();
  }
  std::string path(size, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) {
    return std::string();
  }
  path.resize(size - 1);
  return path;
}

}  // namespace

std::string GetFrameworkBundleVersionedPath(std::string_view executable_path,
                                            BundleProcessKind kind) {
  // ".../X.app/Contents/MacOS/X": the bundle's Contents is two levels up.
  std::string_view contents = ParentOf(ParentOf(executable_path));
  if (kind == BundleProcessKind::kBackgroundOnlyHelper) {
    // ".../Versions/<version>/Helpers/<helper>.app/Contents".
    return std::string(ParentOf(ParentOf(ParentOf(contents))));
  }
  return Join(Join(Join(Join(contents, "Frameworks"), kFrameworkName),
                   "Versions"),
              TALVEX_VERSION);
}

std::string GetHelperExecutablePath(std::string_view framework_versioned_path) {
  return Join(framework_versioned_path, kHelperExecutable);
}

void SetUpBundleOverrides() {
  // 1. The versioned framework directory, from where this executable sits.
  // Helper applications are not built yet, so every process is the
  // application.
  std::string executable = ExecutablePath();
  if (executable.empty()) {
    LOG(ERROR) << "SetUpBundleOverrides: the executable path is unknown";
    return;
  }
  std::string framework_path = GetFrameworkBundleVersionedPath(
      executable, BundleProcessKind::kApplication);

  // 2. The platform finds the framework's resources there.
  base::apple::SetOverrideFrameworkBundlePath(framework_path);

  // 3. Child processes start from the helper inside the framework.
  content::SetChildProcessExePath(GetHelperExecutablePath(framework_path));
}
