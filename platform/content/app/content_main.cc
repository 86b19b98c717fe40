#include "content/public/app/content_main.h"

#include <charconv>
#include <optional>
#include <string>
#include <variant>

#include "base/at_exit.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "content/browser/browser_main.h"
#include "content/public/app/content_main_delegate.h"
#include "content/public/common/content_client.h"
#include "content/public/common/content_paths.h"
#include "content/public/common/content_switches.h"
#include "content/public/common/result_codes.h"

namespace content {
namespace {

void InitLoggingFromCommandLine(const base::CommandLine& command_line) {
  if (!command_line.HasSwitch(switches::kV)) {
    return;
  }
  std::string text = command_line.GetSwitchValueASCII(switches::kV);
  int level = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), level);
  if (error != std::errc() || end != text.data() + text.size() || level < 0) {
    LOG(ERROR) << "Ignoring --v=" << text << ": not a verbose level";
    return;
  }
  logging::SetVlogLevel(level);
}

// Child processes of the single-process model run as contexts inside the
// browser; started on their own they have nothing to do.
bool IsKnownChildProcessType(const std::string& process_type) {
  return process_type == switches::kRendererProcess ||
         process_type == switches::kUtilityProcess ||
         process_type == switches::kGpuProcess ||
         process_type == switches::kPpapiPluginProcess;
}

int RunProcessMain(const std::string& process_type,
                   MainFunctionParams main_function_params) {
  if (process_type.empty()) {
    return BrowserMain(main_function_params);
  }
  if (IsKnownChildProcessType(process_type)) {
    VLOG(1) << "ContentMain: " << process_type << " process has nothing to run";
    return RESULT_CODE_NORMAL_EXIT;
  }
  LOG(ERROR) << "Unknown process type: " << process_type;
  return RESULT_CODE_BAD_PROCESS_TYPE;
}

}  // namespace

// Sets the process's content client and the embedder's client of the
// process's type, as the delegate makes them.
class ContentClientInitializer {
 public:
  static void Set(const std::string& process_type,
                  ContentMainDelegate& delegate,
                  ContentClient& default_client) {
    ContentClient* client = delegate.CreateContentClient();
    if (!client) {
      client = &default_client;
    }
    SetContentClient(client);
    if (process_type.empty()) {
      client->browser_ = delegate.CreateContentBrowserClient();
      // The browser's utility processes are contexts of its own OS process
      // (ServiceProcessHost): they take their services from this client.
      client->utility_ = delegate.CreateContentUtilityClient();
    } else if (process_type == switches::kRendererProcess) {
      client->renderer_ = delegate.CreateContentRendererClient();
    } else if (process_type == switches::kUtilityProcess) {
      client->utility_ = delegate.CreateContentUtilityClient();
    }
  }

  static void Clear() {
    if (ContentClient* client = GetContentClient()) {
      client->browser_ = nullptr;
      client->renderer_ = nullptr;
      client->utility_ = nullptr;
    }
    SetContentClient(nullptr);
  }
};

int ContentMain(ContentMainParams params) {
  CHECK(params.delegate);
  // What the embedder made once for the process is torn down here, after
  // the process's last step.
  base::AtExitManager exit_manager;
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    (void)base::CommandLine::Init(params.argc, params.argv);
  }
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  InitLoggingFromCommandLine(command_line);
  RegisterPathProvider();
  ContentMainDelegate& delegate = *params.delegate;

  if (std::optional<int> exit_code = delegate.BasicStartupComplete()) {
    return *exit_code;
  }

  // The delegate's start-up may have changed the line; read the type after.
  const std::string process_type =
      command_line.GetSwitchValueASCII(switches::kProcessType);
  ContentClient default_client;
  ContentClientInitializer::Set(process_type, delegate, default_client);
  delegate.PreSandboxStartup();
  delegate.SandboxInitialized(process_type);

  if (std::optional<int> exit_code = delegate.PostEarlyInitialization(
          process_type.empty() ? InvokedIn::kBrowserProcess
                               : InvokedIn::kChildProcess)) {
    ContentClientInitializer::Clear();
    return *exit_code;
  }

  std::variant<int, MainFunctionParams> run =
      delegate.RunProcess(process_type, MainFunctionParams(&command_line));
  int exit_code = std::holds_alternative<int>(run)
                      ? std::get<int>(run)
                      : RunProcessMain(process_type,
                                       std::get<MainFunctionParams>(run));
  delegate.ProcessExiting(process_type);
  ContentClientInitializer::Clear();
  return exit_code;
}

}  // namespace content
