// The product's body of the browser's periodic updater task: while the
// update glue exists, each run starts the machine's (else the user's)
// software-update agent, if installed, and is done once the agent has
// exited. Without the glue (updates switched off) a run ends the series.
#ifndef BROWSER_MAC_UPDATER_PERIODIC_TASKS_H_
#define BROWSER_MAC_UPDATER_PERIODIC_TASKS_H_

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/process/process.h"
#include "base/time/time.h"

namespace zelko_update {

inline constexpr base::TimeDelta kAgentExitPollInterval = base::Seconds(60);

// The updater's folder in a Library folder.
base::FilePath KeystoneFolderIn(const base::FilePath& library);

void DoPeriodicTasks(base::OnceClosure done);
// Runs `done` once `process` has exited (or is not valid), checking every
// minute on the current sequence.
void CheckProcessExit(base::Process process, base::OnceClosure done);

// Makes DoPeriodicTasks the body of the browser's periodic updater task.
void InstallPeriodicTasks();

}  // namespace zelko_update

#endif  // BROWSER_MAC_UPDATER_PERIODIC_TASKS_H_
