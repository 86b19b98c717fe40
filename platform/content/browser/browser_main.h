// The browser process's main.
#ifndef CONTENT_BROWSER_BROWSER_MAIN_H_
#define CONTENT_BROWSER_BROWSER_MAIN_H_

#include "content/public/common/main_function_params.h"

namespace content {

// Runs the browser until it has nothing left to do; returns its exit code.
int BrowserMain(MainFunctionParams parameters);

}  // namespace content

#endif  // CONTENT_BROWSER_BROWSER_MAIN_H_
