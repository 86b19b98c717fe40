// "Talvex Browser", the application's executable: finds the framework in its
// own bundle, loads it and hands the process over to its entry point. It
// holds no browser logic and links nothing of the browser.
#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "mac/abort_report.h"
#include "mac/dlfcn.h"
#include "mac/dyld.h"
#include "mac/libgen.h"

typedef int (*RedozeMainPtr)(int argc, const char** argv);

// The framework, relative to the directory of this executable. The version
// directory is fixed at build time: a framework of another version is not
// found.
#define FRAMEWORK_RELATIVE_PATH                               \
  "../Frameworks/Talvex Browser Framework.framework/Versions/" \
  TALVEX_VERSION "/Talvex Browser Framework"

// Writes the message to standard error (no newline added), records it as
// the abort reason and aborts. A message longer than the buffer is cut.
__attribute__((format(printf, 1, 2), noreturn)) static void FatalLaunchError(
    const char* format, ...) {
  // 1. Format into a fixed buffer; vsnprintf cuts what does not fit.
  char message[4096];
  va_list args;
  va_start(args, format);
  int length = vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  // 2. Only a formatted message is written and recorded.
  if (length >= 0) {
    fputs(message, stderr);
    fflush(stderr);
    abort_report_np("%s", message);
  }
  // 3. Abort in every case.
  abort();
}

// The loader's text for the last failure. The loader may have none (a
// symbol that is present but null), and a null string must not reach printf.
static const char* LoaderError(void) {
  const char* error = dlerror();
  return error ? error : "no error text from the loader";
}

int main(int argc, char* argv[]) {
  // 1. The platform's allocator registers no early zone on this system.

  // 2. The length of the executable's path: too small a buffer is the only
  // expected answer.
  uint32_t exec_path_size = 0;
  int rv = _NSGetExecutablePath(NULL, &exec_path_size);
  if (rv != -1) {
    FatalLaunchError("_NSGetExecutablePath: get length failed.");
  }

  // 3. The path itself, in a buffer of exactly that size.
  char* exec_path = malloc(exec_path_size);
  if (exec_path == NULL) {
    FatalLaunchError("_NSGetExecutablePath: get path failed.");
  }
  rv = _NSGetExecutablePath(exec_path, &exec_path_size);
  if (rv != 0) {
    FatalLaunchError("_NSGetExecutablePath: get path failed.");
  }

  // 4. Its directory.
  const char* parent_dir = dirname(exec_path);
  if (!parent_dir) {
    FatalLaunchError("dirname %s: %s.", exec_path, strerror(errno));
  }

  // 5. The framework's path: the directory, a slash, the relative path and
  // the terminating NUL.
  const size_t parent_dir_len = strlen(parent_dir);
  const size_t rel_path_len = sizeof(FRAMEWORK_RELATIVE_PATH) - 1;
  const size_t framework_path_size = parent_dir_len + rel_path_len + 2;
  char* framework_path = malloc(framework_path_size);
  if (framework_path == NULL) {
    FatalLaunchError("dlopen %s/%s: out of memory.", parent_dir,
                     FRAMEWORK_RELATIVE_PATH);
  }
  snprintf(framework_path, framework_path_size, "%s/%s", parent_dir,
           FRAMEWORK_RELATIVE_PATH);

  // 6. Load it: lazy binding, its symbols kept to itself, look-ups through
  // the handle searching it first.
  void* library = dlopen(framework_path, RTLD_LAZY | RTLD_LOCAL | RTLD_FIRST);
  if (!library) {
    FatalLaunchError("dlopen %s: %s.", framework_path, LoaderError());
  }

  // 7. Its entry point.
  const RedozeMainPtr redoze_main = (RedozeMainPtr)dlsym(library, "RedozeMain");
  if (!redoze_main) {
    FatalLaunchError("dlsym RedozeMain: %s.", LoaderError());
  }

  // 8. The framework runs the process; its result is the process's status.
  // The path buffers are of no further use; freeing them keeps leak
  // checkers quiet for the whole life of the process.
  free(framework_path);
  free(exec_path);
  rv = redoze_main(argc, (const char**)argv);
  exit(rv);
}
