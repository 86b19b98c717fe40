/*
 * Logs a fatal error and ends the process when a null callback is run or a passed argument is
 * taken twice.
 */
#include "base/functional/callback_internal.h"

#include "base/logging.h"

namespace base::internal {

void CrashOnNullCallbackRun() {
  LOG(FATAL) << "Run() called on a null callback";
  __builtin_unreachable();
}

}  // namespace base::internal

namespace base::internal {

void CrashOnPassedTakenTwice() {
  LOG(FATAL) << "a base::Passed() argument was taken twice";
  __builtin_unreachable();
}

}  // namespace base::internal
