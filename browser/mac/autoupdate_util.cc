/*
 * Gathers the facts an update status rests on, a volume's mount flags and the version in the
 * bundle's Info.plist, and turns them into a status and its notification.
 * StatusForInstalledVersion chooses the status, MakeStatusNotification packs it, and StatusOf
 * reads it back under the same key.
 */
#include "browser/mac/autoupdate_util.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "base/logging.h"
#include "mac/info_plist.h"

namespace zelko_update {

bool IsOnReadOnlyFilesystem(const base::FilePath& path) {
  struct statvfs volume;
  if (statvfs(path.value().c_str(), &volume) != 0) {
    LOG(ERROR) << "statfs: " << strerror(errno) << " (" << errno << ")";
    return false;
  }
  return (volume.f_flag & ST_RDONLY) != 0;
}

std::optional<std::string> ReadInstalledVersion(const base::FilePath& app_path) {
  std::optional<mac::InfoPlist> plist =
      mac::InfoPlist::Read(app_path.Append("Contents").Append("Info.plist").value());
  return plist ? plist->GetString("CFBundleShortVersionString") : std::nullopt;
}

const char* RunningVersion() {
#ifdef TALVEX_VERSION
  return TALVEX_VERSION;
#else
  return "0.0.0.0";
#endif
}

mac::Notification MakeStatusNotification(const void* sender, AutoupdateStatus status,
                                         const std::string& version,
                                         const std::string& error_messages) {
  base::Value::Dict details;
  details.Set(kAutoupdateStatusStatus, static_cast<int>(status));
  if (!version.empty()) {
    details.Set(kAutoupdateStatusVersion, version);
  }
  if (!error_messages.empty()) {
    details.Set(kAutoupdateStatusErrorMessages, error_messages);
  }
  return mac::Notification(kAutoupdateStatusNotification, sender, std::move(details));
}

// 0 is also kAutoupdateNone, so no notification and a notification without an integer status read
// alike.
int StatusOf(const mac::Notification* notification) {
  return notification ? notification->user_info.FindInt(kAutoupdateStatusStatus).value_or(0) : 0;
}

AutoupdateStatus StatusForInstalledVersion(bool update_installed,
                                           std::optional<std::string> on_disk,
                                           std::string* version) {
  // The flag outranks the disk: with an unreadable bundle the status is still 7, with an empty
  // version that MakeStatusNotification leaves out.
  if (update_installed) {
    *version = on_disk.value_or(std::string());
    return kAutoupdateInstalled;
  }
  if (!on_disk) {
    *version = RunningVersion();
    return kAutoupdateCurrent;
  }
  *version = *on_disk;
  // The texts are compared for equality, not order: when 1.2.3 is running, both 1.2.4 and 1.2.2 on
  // disk give 7, and 1.2.3 gives 4.
  return *on_disk == RunningVersion() ? kAutoupdateCurrent : kAutoupdateInstalled;
}

}  // namespace zelko_update
