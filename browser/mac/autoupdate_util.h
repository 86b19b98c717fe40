// What both update glues share: the read-only check of the application's
// volume, the version of the bundle on disk, and the status notification
// they post.
#ifndef BROWSER_MAC_AUTOUPDATE_UTIL_H_
#define BROWSER_MAC_AUTOUPDATE_UTIL_H_

#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "browser/mac/autoupdate_status.h"
#include "mac/notification_center.h"

namespace zelko_update {

// Whether the volume holding `path` is mounted read-only; false (logged)
// when that cannot be told.
bool IsOnReadOnlyFilesystem(const base::FilePath& path);

// "CFBundleShortVersionString" of the application bundle at `app_path`, as
// its Info.plist on disk says (a file read).
std::optional<std::string> ReadInstalledVersion(const base::FilePath& app_path);

// The running browser's version.
const char* RunningVersion();

// The status notification `sender` posts; empty texts are left out.
mac::Notification MakeStatusNotification(const void* sender, AutoupdateStatus status,
                                         const std::string& version,
                                         const std::string& error_messages);
// The "status" of a status notification (0 without one).
int StatusOf(const mac::Notification* notification);

// After a check: 7 (a relaunch is needed) when an update is installed or
// the bundle on disk holds another version than the running one, else 4;
// `version` becomes the version to report.
AutoupdateStatus StatusForInstalledVersion(bool update_installed,
                                           std::optional<std::string> on_disk,
                                           std::string* version);

}  // namespace zelko_update

#endif  // BROWSER_MAC_AUTOUPDATE_UTIL_H_
