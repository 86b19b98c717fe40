// Whether this is the first run of the installation: true until the sentinel
// file "First Run" exists in the user-data directory. Decided once per
// process, the first time it is asked.
#ifndef REDOZE_BROWSER_FIRST_RUN_FIRST_RUN_H_
#define REDOZE_BROWSER_FIRST_RUN_FIRST_RUN_H_

#include "base/time/time.h"

namespace first_run {

bool IsFirstRun();
// Writes the sentinel when it is missing; the answer of IsFirstRun() stays
// what it was for the rest of this run.
void CreateSentinelIfNeeded();
void ResetCachedSentinelDataForTesting();
// When the sentinel was written (its last modification: the file is never
// rewritten); null when it does not exist.
base::Time GetFirstRunSentinelCreationTime();

}  // namespace first_run

#endif  // REDOZE_BROWSER_FIRST_RUN_FIRST_RUN_H_
