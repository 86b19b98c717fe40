// Asking the shared application to terminate, as a framework inside it
// would (NSApp terminate:). The browser's main parts say what that does.
//
// Main thread only.
#ifndef MAC_APPLICATION_TERMINATION_H_
#define MAC_APPLICATION_TERMINATION_H_

#include "base/functional/callback.h"

namespace mac {

// An empty handler: termination requests do nothing.
void SetApplicationTerminateHandler(base::RepeatingClosure handler);
void TerminateApplication();

}  // namespace mac

#endif  // MAC_APPLICATION_TERMINATION_H_
