/*
 * Keeps the process-wide shutdown state and turns an exit request into a posted quit of the main
 * loop. The restart and result-code requests each record their own detail first and then go
 * through AttemptExit, so they share its shutdown type and flag.
 */
#include "redoze/browser/lifetime/application_lifetime.h"

#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/browser/browser_thread.h"

namespace browser_shutdown {
namespace {
ShutdownType g_shutdown_type = ShutdownType::kNotValid;
}  // namespace

ShutdownType GetShutdownType() {
  return g_shutdown_type;
}

void SetShutdownType(ShutdownType type) {
  // The first reason wins: a session end stays one.
  if (g_shutdown_type == ShutdownType::kNotValid) {
    g_shutdown_type = type;
  }
}

void ResetShutdownTypeForTesting() {
  g_shutdown_type = ShutdownType::kNotValid;
}

}  // namespace browser_shutdown

namespace durezevi {
namespace {

base::RepeatingClosure& QuitClosure() {
  static auto* closure = new base::RepeatingClosure();
  return *closure;
}

bool g_attempting_shutdown = false;
int g_exit_result_code = 0;
bool g_restart_requested = false;

}  // namespace

void SetMainLoopQuitClosure(base::RepeatingClosure quit_closure) {
  QuitClosure() = std::move(quit_closure);
  // An empty closure also clears the attempting flag, so a later loop in the same process does not
  // start out as shutting down.
  if (!QuitClosure()) {
    g_attempting_shutdown = false;
  }
}

void AttemptExit() {
  browser_shutdown::SetShutdownType(browser_shutdown::ShutdownType::kBrowserExit);
  g_attempting_shutdown = true;
  if (!QuitClosure()) {
    VLOG(1) << "AttemptExit: the main loop is not running";
    return;
  }
  VLOG(1) << "AttemptExit: quitting the main loop";
  // Posted rather than run, so the caller's stack unwinds before the loop is asked to quit. The
  // task holds a copy of the closure.
  content::GetUIThreadTaskRunner()->PostTask(FROM_HERE, QuitClosure());
}

void AttemptExitWithResultCode(int result_code) {
  // Zero means no code yet: requests with 3 and then 5 leave 3, while 0 and then 5 gives 5.
  if (g_exit_result_code == 0) {
    g_exit_result_code = result_code;
  }
  AttemptExit();
}

int ExitResultCode() {
  return g_exit_result_code;
}

void ResetExitResultCodeForTesting() {
  g_exit_result_code = 0;
}

bool IsAttemptingShutdown() {
  return g_attempting_shutdown;
}

void AttemptRestart() {
  g_restart_requested = true;
  AttemptExit();
}

bool IsRestartRequested() {
  return g_restart_requested;
}

void ResetRestartRequestedForTesting() {
  g_restart_requested = false;
}

}  // namespace durezevi
