/*
 * Keeps one task runner per browser thread id in a table shared by the whole process and guarded
 * by a lock. An unbound IO thread falls back to the UI thread, and an unbound UI thread to the
 * calling thread's default runner.
 */
#include "content/public/browser/browser_thread.h"

#include "base/synchronization/lock.h"
#include "base/task/single_thread_task_runner.h"

namespace content {
namespace {

struct BoundRunners {
  base::Lock lock;
  scoped_refptr<base::SingleThreadTaskRunner> runners[BrowserThread::ID_COUNT];
};

BoundRunners& Runners() {
  // Allocated once and never freed, so the table can still be used while the process exits.
  static BoundRunners* runners = new BoundRunners();
  return *runners;
}

// Returns a reference of its own, so callers use the runner after the lock is released, even if
// the binding changes meanwhile.
scoped_refptr<base::SingleThreadTaskRunner> Bound(BrowserThread::ID id) {
  BoundRunners& bound = Runners();
  base::AutoLock hold(bound.lock);
  return bound.runners[id];
}

}  // namespace

bool BrowserThread::CurrentlyOn(ID identifier) {
  scoped_refptr<base::SingleThreadTaskRunner> runner = Bound(identifier);
  if (!runner && identifier == IO) {
    runner = Bound(UI);
  }
  if (!runner) {
    // With no UI runner bound, any thread that has a default runner passes as the UI thread.
    return identifier == UI && base::SingleThreadTaskRunner::HasCurrentDefault();
  }
  return runner->BelongsToCurrentThread();
}

// A null runner clears the binding, as BrowserMainLoop does at shutdown.
void BrowserThread::SetTaskRunner(
    ID identifier, scoped_refptr<base::SingleThreadTaskRunner> runner) {
  BoundRunners& bound = Runners();
  base::AutoLock hold(bound.lock);
  bound.runners[identifier] = std::move(runner);
}

scoped_refptr<base::SingleThreadTaskRunner> GetUIThreadTaskRunner() {
  if (scoped_refptr<base::SingleThreadTaskRunner> runner =
          Bound(BrowserThread::UI)) {
    return runner;
  }
  return base::SingleThreadTaskRunner::GetCurrentDefault();
}

scoped_refptr<base::SingleThreadTaskRunner> GetIOThreadTaskRunner() {
  if (scoped_refptr<base::SingleThreadTaskRunner> runner =
          Bound(BrowserThread::IO)) {
    return runner;
  }
  return GetUIThreadTaskRunner();
}

}  // namespace content
