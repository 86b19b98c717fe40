/*
 * Keeps a chain of delayed tasks going: each run receives a closure that posts the next, so the
 * interval counts from the end of a run and runs do not overlap.
 */
#include "redoze/browser/updater/scheduler.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"

namespace updater {
namespace {

PeriodicTasks& Tasks() {
  // Never deleted, so no destructor runs at exit while a pool thread may still use it.
  static PeriodicTasks* tasks = new PeriodicTasks();
  return *tasks;
}

void RunPeriodicTasks(scoped_refptr<base::SequencedTaskRunner> runner);

// Posts the next run on `runner`, `delay` from now.
void ScheduleNext(scoped_refptr<base::SequencedTaskRunner> runner, base::TimeDelta delay) {
  runner->PostDelayedTask(FROM_HERE, base::BindOnce(&RunPeriodicTasks, runner), delay);
}

void RunPeriodicTasks(scoped_refptr<base::SequencedTaskRunner> runner) {
  base::OnceClosure done = base::BindOnce(&ScheduleNext, runner, kPeriodicTasksInterval);
  if (Tasks()) {
    Tasks().Run(std::move(done));
  } else {
    // With no body set the run counts as done, which keeps the chain going.
    std::move(done).Run();
  }
}

}  // namespace

void SetPeriodicTasks(PeriodicTasks tasks) {
  Tasks() = std::move(tasks);
}

void SchedulePeriodicTasks() {
  ScheduleNext(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}),
               kPeriodicTasksFirstDelay);
}

}  // namespace updater
