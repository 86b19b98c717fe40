/*
 * Works out the bundle layout from the path of the running executable and hands the results to the
 * platform. The facts about this process are gathered once and shared by SetUpBundleOverrides and
 * IsAlertsHelperProcess. The path and name rules are separate functions that take everything as
 * arguments, so they can be run on made-up paths.
 */
#include "durezevi_src/app/redoze_main_mac.h"

#include <string>

#include "base/apple/bundle_locations.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "content/public/common/content_paths.h"
#include "mac/bundle.h"

namespace {

constexpr char kFrameworkName[] = "Talvex Browser Framework.framework";
// Relative to the versioned framework directory; it has no leading slash because FilePath::Append
// takes relative paths.
constexpr char kHelperExecutable[] =
    "Helpers/Talvex Browser Helper.app/Contents/MacOS/Talvex Browser Helper";
constexpr std::string_view kAlertsSuffix = " (Alerts)";
constexpr char kProcessType[] = "type";

// What this process's bundle says about it; looked up once per process.
struct ProcessBundle {
  base::FilePath executable;
  BundleProcessKind kind = BundleProcessKind::kApplication;
  std::string outer_bundle_id;
};

const ProcessBundle& CurrentProcessBundle() {
  // The first call fills the object and later calls return the same one. It is never deleted, so
  // the returned reference stays valid until the process ends.
  static const ProcessBundle* bundle = [] {
    auto* found = new ProcessBundle();
    found->executable = base::FilePath(mac::ExecutablePath());
    // With an unknown path the defaults remain: an application with an empty outer identifier.
    if (!found->executable.empty()) {
      const std::string& executable = found->executable.value();
      found->kind =
          mac::IsBackgroundOnlyBundle(mac::MainBundlePathFor(executable))
              ? BundleProcessKind::kBackgroundOnlyHelper
              : BundleProcessKind::kApplication;
      found->outer_bundle_id =
          mac::BundleIdentifier(mac::OuterBundlePathFor(executable));
    }
    return found;
  }();
  return *bundle;
}

}  // namespace

base::FilePath GetFrameworkBundleVersionedPath(
    const base::FilePath& executable_path, BundleProcessKind kind) {
  // ".../X.app/Contents/MacOS/X": the bundle's Contents is two levels up.
  base::FilePath contents = executable_path.DirName().DirName();
  if (kind == BundleProcessKind::kBackgroundOnlyHelper) {
    // ".../Versions/<version>/Helpers/<helper>.app/Contents".
    return contents.DirName().DirName().DirName();
  }
  return contents.Append("Frameworks")
      .Append(kFrameworkName)
      .Append("Versions")
      .Append(TALVEX_VERSION);
}

base::FilePath GetHelperExecutablePath(
    const base::FilePath& framework_versioned_path) {
  return framework_versioned_path.Append(kHelperExecutable);
}

bool IsAlertsHelperExecutable(const base::FilePath& executable_path,
                              BundleProcessKind kind,
                              const base::CommandLine& command_line) {
  // Both conditions come before the name, so a helper started with "--type=renderer" is refused
  // even if its name ends in the suffix.
  if (kind != BundleProcessKind::kBackgroundOnlyHelper ||
      command_line.HasSwitch(kProcessType)) {
    return false;
  }
  const std::string name = executable_path.BaseName().value();
  // The length test must come first: for a name shorter than the nine-character suffix the
  // subtraction would wrap around and substr would be out of range. "H (Alerts)" has ten
  // characters, so the comparison starts at position 1.
  return name.size() >= kAlertsSuffix.size() &&
         std::string_view(name).substr(name.size() - kAlertsSuffix.size()) ==
             kAlertsSuffix;
}

bool IsAlertsHelperProcess(const base::CommandLine& command_line) {
  const ProcessBundle& bundle = CurrentProcessBundle();
  return IsAlertsHelperExecutable(bundle.executable, bundle.kind, command_line);
}

// RedozeMain calls this before ContentMain, so the overrides are in place when the content code
// starts. With no executable path it changes nothing.
void SetUpBundleOverrides() {
  const ProcessBundle& bundle = CurrentProcessBundle();
  if (bundle.executable.empty()) {
    LOG(ERROR) << "SetUpBundleOverrides: the executable path is unknown";
    return;
  }

  // 1. The versioned framework directory, from where this executable sits.
  base::FilePath framework_path =
      GetFrameworkBundleVersionedPath(bundle.executable, bundle.kind);

  // 2. The platform finds the framework's resources there.
  base::apple::SetOverrideFrameworkBundlePath(framework_path);

  // 3. Bundles of this process are named after the outer application.
  base::apple::SetBaseBundleID(bundle.outer_bundle_id);
  base::apple::SetOverrideOuterBundlePath(
      base::FilePath(mac::OuterBundlePathFor(bundle.executable.value())));

  // 4. Child processes start from the helper inside the framework: an
  // absolute path, and nothing is created for it.
  if (!base::PathService::OverrideAndCreateIfNeeded(
          content::CHILD_PROCESS_EXE, GetHelperExecutablePath(framework_path),
          /*is_absolute=*/true, /*create=*/false)) {
    // A failure is logged and start-up goes on; the bundle overrides made above stay in force.
    LOG(ERROR) << "SetUpBundleOverrides: cannot set the helper path";
  }
}
