// Reports an unexpected but survivable state: takes a "dump" (today a log
// line with the place and the current crash keys, or the function a test or
// the embedder installs) and carries on.
//
// Dumps are rate-limited per place in the program: a second request from
// the same location within |time_between_dumps| is dropped.
#ifndef BASE_DEBUG_DUMP_WITHOUT_CRASHING_H_
#define BASE_DEBUG_DUMP_WITHOUT_CRASHING_H_

#include "base/location.h"
#include "base/time/time.h"

namespace base::debug {

// Returns true when a dump was taken, false when the rate limit dropped it.
bool DumpWithoutCrashing(const Location& location = Location::Current(),
                         TimeDelta time_between_dumps = Days(1));

// Always dumps.
void DumpWithoutCrashingUnthrottled();

// Installs the function that takes dumps (null restores the default).
void SetDumpWithoutCrashingFunction(void (*function)());

// Forgets when each place last dumped.
void ClearMapsForTesting();

}  // namespace base::debug

#endif  // BASE_DEBUG_DUMP_WITHOUT_CRASHING_H_
