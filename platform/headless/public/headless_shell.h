// The separate headless shell: a minimal browser on the content layer with
// no embedder of its own (no profiles, windows, extensions or product
// features). It loads one page in an off-the-record, in-memory context,
// does what its switches ask with the page once it has loaded, and exits.
//
//   <program> --headless=old [--dump-dom] [--timeout=<ms>] [<url>]
//
// Without a URL it loads about:blank. --dump-dom writes the document
// element's markup, as the page's scripts left it, to standard output.
// --timeout stops the load after that many milliseconds and goes on with
// what the page has by then.
#ifndef HEADLESS_PUBLIC_HEADLESS_SHELL_H_
#define HEADLESS_PUBLIC_HEADLESS_SHELL_H_

#include "content/public/app/content_main.h"

namespace headless {

// Runs the shell with the command line of `params` (its delegate is not
// used: the shell has its own). Returns the process's exit code:
// RESULT_CODE_NORMAL_EXIT once it did what was asked; RESULT_CODE_KILLED
// (1) when the page did not load or the URL is not one; and
// RESULT_CODE_UNSUPPORTED_PARAM when a switch asks for what the shell does
// not do, or for more than one target.
int HeadlessShellMain(content::ContentMainParams params);

}  // namespace headless

#endif  // HEADLESS_PUBLIC_HEADLESS_SHELL_H_
