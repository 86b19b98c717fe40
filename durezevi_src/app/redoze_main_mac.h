// Tells the platform where the framework bundle and the child-process
// executable lie, from where this process's executable sits in the bundle.
#ifndef DUREZEVI_SRC_APP_REDOZE_MAIN_MAC_H_
#define DUREZEVI_SRC_APP_REDOZE_MAIN_MAC_H_

#include <string>
#include <string_view>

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
std::string GetFrameworkBundleVersionedPath(std::string_view executable_path,
                                            BundleProcessKind kind);

// The child-process executable inside `framework_versioned_path`.
std::string GetHelperExecutablePath(std::string_view framework_versioned_path);

// Sets the framework bundle path and the child-process executable for this
// process. Creates nothing.
void SetUpBundleOverrides();

#endif  // DUREZEVI_SRC_APP_REDOZE_MAIN_MAC_H_
