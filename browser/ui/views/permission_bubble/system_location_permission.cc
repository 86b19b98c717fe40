#include "browser/ui/views/permission_bubble/system_location_permission.h"

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"

namespace {

// On Linux, location reaches applications through the GeoClue service;
// without its bus policy installed nothing on the system can locate the
// machine. There is no per-application authorisation to read.
class LinuxSystemLocationPermission : public SystemLocationPermission {
 public:
  void IsLocationAccessAuthorized(base::OnceCallback<void(bool)> callback) override {
    CHECK(callback);
    const bool available =
        base::PathExists(base::FilePath("/usr/share/dbus-1/system.d/org.freedesktop.GeoClue2.conf")) ||
        base::PathExists(base::FilePath("/etc/dbus-1/system.d/org.freedesktop.GeoClue2.conf"));
    std::move(callback).Run(available);
  }
};

SystemLocationPermission* g_for_testing = nullptr;

}  // namespace

// static
SystemLocationPermission* SystemLocationPermission::Get() {
  if (g_for_testing) {
    return g_for_testing;
  }
  static LinuxSystemLocationPermission* const system = new LinuxSystemLocationPermission();
  return system;
}

// static
void SystemLocationPermission::SetForTesting(SystemLocationPermission* check) {
  g_for_testing = check;
}
