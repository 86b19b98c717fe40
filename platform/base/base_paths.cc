/*
 * Resolves path keys by asking the system: file helpers for the working and temporary directories,
 * /proc for the executable, the environment or user database for the home directory.
 * PathProvider() picks the helper and returns false for an unknown key or a failed lookup.
 */
#include "base/base_paths.h"

#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"

namespace base {
namespace {

bool ExecutablePath(FilePath* result) {
  char path[PATH_MAX];
  // readlink() adds no terminating NUL, so the length is passed on; a result that fills the buffer
  // may be cut short and is refused.
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
  if (length <= 0 || static_cast<size_t>(length) >= sizeof(path)) {
    return false;
  }
  *result = FilePath(std::string(path, static_cast<size_t>(length)));
  return true;
}

bool HomeDirectory(FilePath* result) {
  // An unset or empty HOME falls through to the password entry.
  const char* home = getenv("HOME");
  if (home && *home) {
    *result = FilePath(home);
    return true;
  }
  const passwd* entry = getpwuid(getuid());
  if (entry && entry->pw_dir && *entry->pw_dir) {
    *result = FilePath(entry->pw_dir);
    return true;
  }
  return false;
}

}  // namespace

bool PathProvider(int key, FilePath* result) {
  switch (key) {
    case DIR_CURRENT:
      return GetCurrentDirectory(result);
    case FILE_EXE:
      return ExecutablePath(result);
    case DIR_EXE: {
      FilePath executable;
      if (!ExecutablePath(&executable)) {
        return false;
      }
      *result = executable.DirName();
      return true;
    }
    case DIR_TEMP:
      return GetTempDir(result);
    case DIR_HOME:
      return HomeDirectory(result);
    default:
      return false;
  }
}

}  // namespace base
