// The content main loop: the one function an embedder's entry point calls
// to run a process of any type.
#ifndef CONTENT_PUBLIC_APP_CONTENT_MAIN_H_
#define CONTENT_PUBLIC_APP_CONTENT_MAIN_H_

namespace content {

class ContentMainDelegate;

struct ContentMainParams {
  explicit ContentMainParams(ContentMainDelegate* delegate)
      : delegate(delegate) {}

  // Borrowed for the whole run; must outlive ContentMain().
  ContentMainDelegate* delegate;

  // main()'s arguments, for the process's command line.
  int argc = 0;
  const char** argv = nullptr;
};

// Sets up the process's command line from `params` (unless it already is),
// runs the delegate's start-up hooks and the main of the process type named
// by the "type" switch (the browser when absent), and returns the process's
// exit code. An unknown process type returns RESULT_CODE_BAD_PROCESS_TYPE.
int ContentMain(ContentMainParams params);

}  // namespace content

#endif  // CONTENT_PUBLIC_APP_CONTENT_MAIN_H_
