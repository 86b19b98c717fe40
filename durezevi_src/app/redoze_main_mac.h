// Tells the platform where the framework bundle and the child-process
// executable lie, from where this process's executable sits in the bundle.
#ifndef DUREZEVI_SRC_APP_REDOZE_MAIN_MAC_H_
#define DUREZEVI_SRC_APP_REDOZE_MAIN_MAC_H_

#include <string_view>

#include "base/files/file_path.h"

namespace base {
class CommandLine;
}

// Whether the process is the browser application or a helper application
// nested inside the framework (a background-only process).
enum class BundleProcessKind { kApplication, kBackgroundOnlyHelper };

// The framework's versioned directory for an executable at
// `executable_path` (absolute). For the application
// ".../Talvex Browser.app/Contents/MacOS/Talvex Browser" it is
// ".../Talvex Browser.app/Contents/Frameworks/Talvex Browser
// Framework.framework/Versions/<version>"; for a helper application inside
// that directory's "Helpers", it is three levels above the helper's
// "Contents".
base::FilePath GetFrameworkBundleVersionedPath(
    const base::FilePath& executable_path, BundleProcessKind kind);

// The child-process executable inside `framework_versioned_path`.
base::FilePath GetHelperExecutablePath(
    const base::FilePath& framework_versioned_path);

// Whether an executable is the notification alerts helper that the system
// starts when the user clicks a notification: a background-only helper,
// started without a process type, whose file name ends in " (Alerts)".
bool IsAlertsHelperExecutable(const base::FilePath& executable_path,
                              BundleProcessKind kind,
                              const base::CommandLine& command_line);

// The same, for this process.
bool IsAlertsHelperProcess(const base::CommandLine& command_line);

// Sets the framework bundle path, the base bundle identifier and the
// child-process executable for this process. Creates nothing.
void SetUpBundleOverrides();

#endif  // DUREZEVI_SRC_APP_REDOZE_MAIN_MAC_H_
