/*
 * Answers base::PathService lookups for the browser layer's own directory keys.
 * RegisterPathProvider() has to run before the first lookup; after that PathService calls
 * ProvidePath() with a key, and a false return means no path was found.
 */
#include "redoze/browser/common/durezevi_paths.h"

#include <cstdlib>

#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/path_service.h"
#include "redoze/browser/common/durezevi_switches.h"

namespace durezevi {
namespace {

bool GetAppSupportDirectory(base::FilePath* result) {
  base::FilePath home;
  if (!base::PathService::Get(base::DIR_HOME, &home)) {
    return false;
  }
  *result = home.Append("Library").Append("Application Support");
  return true;
}

bool ProvidePath(int key, base::FilePath* result) {
  switch (key) {
    case DIR_APP_SUPPORT:
      return GetAppSupportDirectory(result);
    case DIR_USER_DATA: {
      // ForCurrentProcess() needs an initialised command line, so a lookup made before that goes
      // on without the switch.
      const base::CommandLine* command_line =
          base::CommandLine::InitializedForCurrentProcess()
              ? base::CommandLine::ForCurrentProcess()
              : nullptr;
      if (command_line && command_line->HasSwitch(switches::kUserDataDir)) {
        base::FilePath dir =
            command_line->GetSwitchValuePath(switches::kUserDataDir);
        // A switch with an empty value counts as not given and falls through to the default.
        if (!dir.empty()) {
          *result = dir;
          return true;
        }
      }
#if defined(TALVEX_DEFAULT_USER_DATA_DIR)
      // This build keeps its data beside itself unless told otherwise.
      *result = base::FilePath(TALVEX_DEFAULT_USER_DATA_DIR);
      return true;
#else
      base::FilePath app_support;
      if (!GetAppSupportDirectory(&app_support)) {
        return false;
      }
      *result = app_support.Append("Talvex").Append("Talvex-Browser");
      return true;
#endif
    }
    case DIR_USER_NATIVE_MESSAGING: {
      base::FilePath user_data;
      // Resolved through the user-data key so that it follows the switch: --user-data-dir=/tmp/a
      // gives /tmp/a/NativeMessagingHosts.
      if (!ProvidePath(DIR_USER_DATA, &user_data)) {
        return false;
      }
      *result = user_data.Append("NativeMessagingHosts");
      return true;
    }
    // System-wide and fixed, so the switch has no effect on it.
    case DIR_NATIVE_MESSAGING:
      *result = base::FilePath("/Library/Application Support/Talvex/"
                               "NativeMessagingHosts");
      return true;
    default:
      return false;
  }
}

}  // namespace

void RegisterPathProvider() {
  static bool registered = false;
  if (registered) {
    return;
  }
  registered = true;
  // PATH_END is one past the last key, so a new key must be added before it to be served.
  base::PathService::RegisterProvider(&ProvidePath, PATH_START, PATH_END);
}

}  // namespace durezevi
