// The embedder's hooks into process start-up. The content main loop calls
// them in this order in every process: BasicStartupComplete, then
// PreSandboxStartup, SandboxInitialized, PostEarlyInitialization, RunProcess
// and, once the process's main has returned, ProcessExiting.
//
// Lives on the main thread for the whole life of the process; the content
// main loop borrows it.
#ifndef CONTENT_PUBLIC_APP_CONTENT_MAIN_DELEGATE_H_
#define CONTENT_PUBLIC_APP_CONTENT_MAIN_DELEGATE_H_

#include <optional>
#include <string>
#include <variant>

#include "content/public/common/main_function_params.h"

namespace content {

class ContentBrowserClient;
class ContentClient;
class ContentRendererClient;
class ContentUtilityClient;

// Where PostEarlyInitialization is called from.
enum class InvokedIn { kBrowserProcess, kChildProcess };

class ContentMainDelegate {
 public:
  ContentMainDelegate() = default;
  ContentMainDelegate(const ContentMainDelegate&) = delete;
  ContentMainDelegate& operator=(const ContentMainDelegate&) = delete;
  virtual ~ContentMainDelegate();

  // First step of every process, right after the command line is set up. An
  // exit code ends the process with it.
  virtual std::optional<int> BasicStartupComplete();

  // Before the sandbox is engaged.
  virtual void PreSandboxStartup();

  // Once the sandbox is engaged (or would be).
  virtual void SandboxInitialized(const std::string& process_type);

  // After the platform's early initialisation. An exit code ends the process
  // with it.
  virtual std::optional<int> PostEarlyInitialization(InvokedIn invoked_in);

  // Runs the process's main. Return an exit code to run the process
  // yourself, or hand `main_function_params` back to let the content layer
  // run its main for `process_type`.
  virtual std::variant<int, MainFunctionParams> RunProcess(
      const std::string& process_type, MainFunctionParams main_function_params);

  // The process's main has returned.
  virtual void ProcessExiting(const std::string& process_type);

  // The embedder's clients. The delegate keeps ownership; the content main
  // loop asks for the content client in every process, for the browser
  // client in the browser process, and for the renderer or utility client in
  // processes of those types. Null means the content layer's defaults.
  virtual ContentClient* CreateContentClient();
  virtual ContentBrowserClient* CreateContentBrowserClient();
  virtual ContentRendererClient* CreateContentRendererClient();
  virtual ContentUtilityClient* CreateContentUtilityClient();
};

}  // namespace content

#endif  // CONTENT_PUBLIC_APP_CONTENT_MAIN_DELEGATE_H_
