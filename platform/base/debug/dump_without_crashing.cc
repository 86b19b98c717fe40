/*
 * Takes a dump on request, at most once for each source location within the given interval. The
 * time of the last dump for each location is kept in a map under a mutex, while the dump function
 * is a separate atomic pointer, with null selecting a log line that lists the crash keys.
 */
#include "base/debug/dump_without_crashing.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "base/debug/crash_logging.h"
#include "base/logging.h"

namespace base::debug {
namespace {

std::atomic<void (*)()> g_dump_function{nullptr};

// The place a dump came from: file and line identify it.
using PlaceKey = std::tuple<std::string, int>;

std::mutex& MapLock() {
  static std::mutex lock;
  return lock;
}

std::map<PlaceKey, TimeTicks>& LastDumpTimes() {
  static std::map<PlaceKey, TimeTicks>* times =
      new std::map<PlaceKey, TimeTicks>();
  return *times;
}

void DefaultDump() {
  std::string keys;
  for (const auto& [name, value] : GetCrashKeysSnapshot()) {
    keys += " " + name + "=\"" + value + "\"";
  }
  LOG(ERROR) << "dump without crashing; crash keys:" << keys;
}

void TakeDump() {
  void (*function)() = g_dump_function.load();
  (function ? function : &DefaultDump)();
}

}  // namespace

bool DumpWithoutCrashing(const Location& location,
                         TimeDelta time_between_dumps) {
  const TimeTicks now = TimeTicks::Now();
  {
    std::lock_guard<std::mutex> hold(MapLock());
    PlaceKey key(location.file_name() ? location.file_name() : "",
                 location.line_number());
    auto& times = LastDumpTimes();
    auto it = times.find(key);
    // A gap equal to the interval is enough: with a 24 hour limit, a request at 23 hours is
    // dropped and one at exactly 24 hours passes.
    if (it != times.end() && now - it->second < time_between_dumps) {
      return false;
    }
    // Recorded only for accepted requests, so dropped ones do not extend the wait. The lock is
    // released before the dump runs, which lets the installed function call back into this code
    // without a deadlock.
    times[key] = now;
  }
  LOG(WARNING) << "dump without crashing at " << location.ToString();
  TakeDump();
  return true;
}

// Neither consults nor updates the recorded times, so it does not use up a location's allowance.
void DumpWithoutCrashingUnthrottled() { TakeDump(); }

void SetDumpWithoutCrashingFunction(void (*function)()) {
  g_dump_function.store(function);
}

void ClearMapsForTesting() {
  std::lock_guard<std::mutex> hold(MapLock());
  LastDumpTimes().clear();
}

}  // namespace base::debug
