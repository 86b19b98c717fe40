// Turns SIGTERM, SIGINT and SIGHUP into an orderly shutdown: the signal is
// noted by an async-signal-safe handler, and a watcher thread posts
// `shutdown_callback` (with the signal number) to `task_runner`. A second
// signal of the same kind ends the process the default way.
#ifndef REDOZE_BROWSER_SHUTDOWN_SIGNAL_HANDLERS_POSIX_H_
#define REDOZE_BROWSER_SHUTDOWN_SIGNAL_HANDLERS_POSIX_H_

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"

namespace base {
class SingleThreadTaskRunner;
}

// Installs the handlers (once; later calls before UninstallShutdownSignalHandlers
// do nothing).
void InstallShutdownSignalHandlers(
    base::RepeatingCallback<void(int)> shutdown_callback,
    scoped_refptr<base::SingleThreadTaskRunner> task_runner);

// Restores the default handlers and stops the watcher thread.
void UninstallShutdownSignalHandlers();

#endif  // REDOZE_BROWSER_SHUTDOWN_SIGNAL_HANDLERS_POSIX_H_
