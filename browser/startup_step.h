// Start-up and shutdown steps of the product announce themselves at verbose
// level 1 as "Startup step: <name>", so that a run with --v=1 shows what the
// browser did and in which order.
#ifndef BROWSER_STARTUP_STEP_H_
#define BROWSER_STARTUP_STEP_H_

#include "base/logging.h"

#define ZELKO_STARTUP_STEP(name) VLOG(1) << "Startup step: " << (name)

#endif  // BROWSER_STARTUP_STEP_H_
