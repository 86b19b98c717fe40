/*
 * Supplies neutral defaults for the start-up hooks, so an embedder overrides just those it needs.
 * The hooks that may end the process return no exit code, the notifications do nothing, and the
 * client factories return null.
 */
#include "content/public/app/content_main_delegate.h"

namespace content {

ContentMainDelegate::~ContentMainDelegate() = default;

std::optional<int> ContentMainDelegate::BasicStartupComplete() {
  return std::nullopt;
}

void ContentMainDelegate::PreSandboxStartup() {}

void ContentMainDelegate::SandboxInitialized(const std::string& process_type) {}

std::optional<int> ContentMainDelegate::PostEarlyInitialization(
    InvokedIn invoked_in) {
  return std::nullopt;
}

// Returning the parameters, not an int, picks the variant alternative that says no main has run
// here.
std::variant<int, MainFunctionParams> ContentMainDelegate::RunProcess(
    const std::string& process_type, MainFunctionParams main_function_params) {
  return main_function_params;
}

void ContentMainDelegate::ProcessExiting(const std::string& process_type) {}

}  // namespace content

namespace content {

ContentClient* ContentMainDelegate::CreateContentClient() {
  return nullptr;
}

ContentBrowserClient* ContentMainDelegate::CreateContentBrowserClient() {
  return nullptr;
}

ContentRendererClient* ContentMainDelegate::CreateContentRendererClient() {
  return nullptr;
}

ContentUtilityClient* ContentMainDelegate::CreateContentUtilityClient() {
  return nullptr;
}

}  // namespace content
