// Ending the browser: asking the main loop to quit, and the kind of shutdown
// in progress.
#ifndef REDOZE_BROWSER_LIFETIME_APPLICATION_LIFETIME_H_
#define REDOZE_BROWSER_LIFETIME_APPLICATION_LIFETIME_H_

#include "base/functional/callback.h"

namespace browser_shutdown {

enum class ShutdownType {
  kNotValid = 0,
  // The last window closed, or the browser was asked to quit.
  kBrowserExit,
  // The user's session is ending (log-out or system shutdown).
  kEndSession,
  // A signal (SIGTERM, SIGINT, SIGHUP) asked the browser to quit.
  kOtherExit,
};

ShutdownType GetShutdownType();
void SetShutdownType(ShutdownType type);
void ResetShutdownTypeForTesting();

}  // namespace browser_shutdown

namespace durezevi {

// Makes `quit_closure` the way to end the main loop (the browser main parts
// set it when the loop starts; an empty closure clears it).
void SetMainLoopQuitClosure(base::RepeatingClosure quit_closure);

// Asks the browser to quit: posts the main loop's quit to the UI thread.
// Safe to call more than once; does nothing before the loop runs. Records a
// browser exit unless a shutdown type is already set.
void AttemptExit();

// AttemptExit, and the process exits with `result_code` (a content result
// code) instead of a normal exit. The first failure code wins.
void AttemptExitWithResultCode(int result_code);

// The code AttemptExitWithResultCode asked for; 0 when none did.
int ExitResultCode();
void ResetExitResultCodeForTesting();

// True once AttemptExit has been called in this run.
bool IsAttemptingShutdown();
// AttemptExit, asking whoever started the browser to start it again (the
// platform's restart after an update).
void AttemptRestart();
bool IsRestartRequested();
void ResetRestartRequestedForTesting();

}  // namespace durezevi

#endif  // REDOZE_BROWSER_LIFETIME_APPLICATION_LIFETIME_H_
