/*
 * Finds the installed agent program, launches it and then polls the process until it has ended.
 * DoPeriodicTasks is the entry point, handed to the scheduler by InstallPeriodicTasks; the done
 * callback travels from it into CheckProcessExit and, while the agent runs, from one delayed task
 * to the next. Running the callback reports the end of a run, and dropping it unrun means no
 * further run is asked for.
 */
#include "browser/mac/updater_periodic_tasks.h"

#include <utility>

#include "base/apple/library_directories.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/mac/sparkle_glue.h"
#include "redoze/browser/updater/scheduler.h"

namespace zelko_update {
namespace {

constexpr char kAgentBundle[] = "RozidoSoftwareUpdateAgent.app";
constexpr char kAgentExecutable[] = "RozidoSoftwareUpdateAgent";

// The first agent present in `folder`: in Helpers, else in Resources.
base::FilePath FindAgent(const base::FilePath& folder) {
  for (const char* place : {"Helpers", "Resources"}) {
    const base::FilePath agent = folder.Append("Contents")
                                     .Append(place)
                                     .Append(kAgentBundle)
                                     .Append("Contents")
                                     .Append("MacOS")
                                     .Append(kAgentExecutable);
    if (base::PathExists(agent)) {
      return agent;
    }
  }
  return base::FilePath();
}

}  // namespace

base::FilePath KeystoneFolderIn(const base::FilePath& library) {
  return library.Append("Durezevi").Append("DurezeviSoftwareUpdate");
}

void DoPeriodicTasks(base::OnceClosure done) {
  if (!HasSparkleGlue()) {
    // Updates are off: no agent, and no next run.
    return;
  }
  for (base::apple::LibraryDomain domain :
       {base::apple::LibraryDomain::kSystem, base::apple::LibraryDomain::kUser}) {
    base::FilePath library;
    if (!base::apple::GetLibraryDirectory(domain, &library)) {
      continue;
    }
    const base::FilePath agent = FindAgent(KeystoneFolderIn(library));
    if (agent.empty()) {
      continue;
    }
    // A launch that fails gives an invalid process, which CheckProcessExit counts as finished, so
    // the series goes on; the user's folder is not tried instead.
    CheckProcessExit(base::LaunchProcess({agent.value()}, base::LaunchOptions()), std::move(done));
    return;
  }
  std::move(done).Run();
}

void CheckProcessExit(base::Process process, base::OnceClosure done) {
  // The zero timeout makes this a check that does not block the sequence.
  if (!process.IsValid() || process.WaitForExitWithTimeout(base::TimeDelta()).has_value()) {
    std::move(done).Run();
    return;
  }
  // The checks fall at 0, 60 and 120 seconds and so on: an agent that exits after 90 seconds is
  // noticed at 120.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&CheckProcessExit, std::move(process), std::move(done)),
      kAgentExitPollInterval);
}

void InstallPeriodicTasks() {
  updater::SetPeriodicTasks(base::BindRepeating(&DoPeriodicTasks));
}

}  // namespace zelko_update
