#include "durezevi_src/app/redoze_main_mac.h"

#include <string>

#include "base/apple/bundle_locations.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "content/public/common/content_paths.h"
#include "mac/bundle.h"

namespace {

constexpr char kFrameworkName[] = "Talvex Browser Framework.framework";
constexpr char kHelperExecutable[] =
    "Helpers/Talvex Browser Helper.app/Contents/MacOS/Talvex Browser Helper";
constexpr std::string_view kAlertsSuffix = " (Alerts)";
constexpr char kProcessType[] = "type";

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

// What this process's bundle says about it; looked up once per process.
struct ProcessBundle {
  std::string executable;
  BundleProcessKind kind = BundleProcessKind::kApplication;
  std::string outer_bundle_id;
};

const ProcessBundle& CurrentProcessBundle() {
  static const ProcessBundle* bundle = [] {
    auto* found = new ProcessBundle();
    found->executable = mac::ExecutablePath();
    if (!found->executable.empty()) {
      found->kind =
          mac::IsBackgroundOnlyBundle(mac::MainBundlePathFor(found->executable))
              ? BundleProcessKind::kBackgroundOnlyHelper
              : BundleProcessKind::kApplication;
      found->outer_bundle_id =
          mac::BundleIdentifier(mac::OuterBundlePathFor(found->executable));
    }
    return found;
  }();
  return *bundle;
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

bool IsAlertsHelperExecutable(std::string_view executable_path,
                              BundleProcessKind kind,
                              const base::CommandLine& command_line) {
  if (kind != BundleProcessKind::kBackgroundOnlyHelper ||
      command_line.HasSwitch(kProcessType)) {
    return false;
  }
  std::string_view name =
      executable_path.substr(executable_path.find_last_of('/') + 1);
  return name.size() >= kAlertsSuffix.size() &&
         name.substr(name.size() - kAlertsSuffix.size()) == kAlertsSuffix;
}

bool IsAlertsHelperProcess(const base::CommandLine& command_line) {
  const ProcessBundle& bundle = CurrentProcessBundle();
  return IsAlertsHelperExecutable(bundle.executable, bundle.kind, command_line);
}

void SetUpBundleOverrides() {
  const ProcessBundle& bundle = CurrentProcessBundle();
  if (bundle.executable.empty()) {
    LOG(ERROR) << "SetUpBundleOverrides: the executable path is unknown";
    return;
  }

  // 1. The versioned framework directory, from where this executable sits.
  std::string framework_path =
      GetFrameworkBundleVersionedPath(bundle.executable, bundle.kind);

  // 2. The platform finds the framework's resources there.
  base::apple::SetOverrideFrameworkBundlePath(framework_path);

  // 3. Bundles of this process are named after the outer application.
  base::apple::SetBaseBundleID(bundle.outer_bundle_id);

  // 4. Child processes start from the helper inside the framework.
  content::SetChildProcessExePath(GetHelperExecutablePath(framework_path));
}
