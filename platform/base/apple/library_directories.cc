/*
 * Finds a domain's Library folder by trying the test override first, then a fixed path for the
 * system domain or HOME for the user's. One mutex guards both overrides.
 */
#include "base/apple/library_directories.h"

#include <cstdlib>
#include <mutex>

namespace base::apple {
namespace {

struct Overrides {
  std::mutex lock;
  FilePath system;
  FilePath user;
};

Overrides& TestOverrides() {
  static Overrides* overrides = new Overrides();
  return *overrides;
}

}  // namespace

bool GetLibraryDirectory(LibraryDomain domain, FilePath* result) {
  {
    std::lock_guard<std::mutex> hold(TestOverrides().lock);
    // This refers into the shared record, so the copy to *result must happen before the lock is
    // released.
    const FilePath& given =
        domain == LibraryDomain::kSystem ? TestOverrides().system : TestOverrides().user;
    if (!given.empty()) {
      *result = given;
      return true;
    }
  }
  if (domain == LibraryDomain::kSystem) {
    *result = FilePath("/Library");
    return true;
  }
  const char* home = getenv("HOME");
  // An unset or empty HOME fails and leaves *result untouched.
  if (!home || !*home) {
    return false;
  }
  *result = FilePath(home).Append("Library");
  return true;
}

void SetLibraryDirectoryForTesting(LibraryDomain domain, const FilePath& path) {
  std::lock_guard<std::mutex> hold(TestOverrides().lock);
  (domain == LibraryDomain::kSystem ? TestOverrides().system : TestOverrides().user) = path;
}

}  // namespace base::apple
