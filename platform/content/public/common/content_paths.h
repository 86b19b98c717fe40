// Process-level paths the content layer starts child processes from.
// Set once at start-up on the main thread, before other threads exist.
#ifndef CONTENT_PUBLIC_COMMON_CONTENT_PATHS_H_
#define CONTENT_PUBLIC_COMMON_CONTENT_PATHS_H_

#include <string>

namespace content {

// The executable every renderer, utility, GPU and plug-in process is
// started from. Empty until set. `path` must be absolute; nothing is created.
void SetChildProcessExePath(std::string path);
const std::string& GetChildProcessExePath();

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_CONTENT_PATHS_H_
