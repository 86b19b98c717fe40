// The browser's periodic updater task: a series of runs on one sequence of
// the thread pool, the first shortly after the main loop exists and each
// next one a while after the previous run said it was done. A run that
// never says so ends the series.
#ifndef REDOZE_BROWSER_UPDATER_SCHEDULER_H_
#define REDOZE_BROWSER_UPDATER_SCHEDULER_H_

#include "base/functional/callback.h"
#include "base/time/time.h"

namespace updater {

inline constexpr base::TimeDelta kPeriodicTasksFirstDelay = base::Seconds(19);
inline constexpr base::TimeDelta kPeriodicTasksInterval = base::Hours(5);

// One run: does its work and runs `done` (now or later, on the same
// sequence) to have the next run scheduled, or drops it to end the series.
using PeriodicTasks = base::RepeatingCallback<void(base::OnceClosure done)>;

// The embedder's body for each run; without one the platform's own runs,
// which has no updater agent to start and is done at once.
void SetPeriodicTasks(PeriodicTasks tasks);

// Posts the first run; called once, when the main loop has been made.
void SchedulePeriodicTasks();

}  // namespace updater

#endif  // REDOZE_BROWSER_UPDATER_SCHEDULER_H_
