/*
 * Tells a first run by the absence of a marker file and keeps the verdict in g_state.
 * CreateSentinelIfNeeded settles that verdict before it writes the file, so the new file changes
 * the answer only for later processes.
 */
#include "redoze/browser/first_run/first_run.h"

#include <sys/stat.h>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "redoze/browser/common/durezevi_paths.h"

namespace first_run {
namespace {

enum class State { kUnknown, kFirstRun, kNotFirstRun };
State g_state = State::kUnknown;

bool GetSentinelPath(base::FilePath* path) {
  base::FilePath user_data;
  if (!base::PathService::Get(durezevi::DIR_USER_DATA, &user_data)) {
    return false;
  }
  *path = user_data.Append("First Run");
  return true;
}

}  // namespace

bool IsFirstRun() {
  if (g_state == State::kUnknown) {
    base::FilePath sentinel;
    // A user-data directory that cannot be found also counts as a first run.
    g_state = GetSentinelPath(&sentinel) && base::PathExists(sentinel)
                  ? State::kNotFirstRun
                  : State::kFirstRun;
  }
  return g_state == State::kFirstRun;
}

base::Time GetFirstRunSentinelCreationTime() {
  base::FilePath sentinel;
  struct stat info;
  if (!GetSentinelPath(&sentinel) || stat(sentinel.value().c_str(), &info) != 0) {
    return base::Time();
  }
  // Nanoseconds become a fraction of a second: 100 s and 500000000 ns give 100.5.
  return base::Time::FromSecondsSinceUnixEpoch(
      static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9);
}

void CreateSentinelIfNeeded() {
  // Called only to fill g_state; asked first after the write, it would report a later run.
  IsFirstRun();
  base::FilePath sentinel;
  if (!GetSentinelPath(&sentinel) || base::PathExists(sentinel)) {
    return;
  }
  if (!base::WriteFile(sentinel, "")) {
    LOG(ERROR) << "first_run: cannot write " << sentinel.value();
  }
}

void ResetCachedSentinelDataForTesting() {
  g_state = State::kUnknown;
}

}  // namespace first_run
