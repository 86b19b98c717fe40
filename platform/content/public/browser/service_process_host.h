// ServiceProcessHost: starts a service of the embedder's utility client in
// a utility context of its own and binds the caller's pending receiver to
// it. The context runs on a thread of its own (the stand-in's utility
// process), sandboxed by having nothing of the browser's but the pipe, and
// ends when the service's connection closes.
//
// Launch on the browser's UI sequence.
#ifndef CONTENT_PUBLIC_BROWSER_SERVICE_PROCESS_HOST_H_
#define CONTENT_PUBLIC_BROWSER_SERVICE_PROCESS_HOST_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {

class ContentUtilityClient;
class UtilityContext;

// A utility context its launcher owns: while it lives the context runs; its
// destruction ends the context's services (their destructors run on the
// context's thread) and joins that thread, so that what a service started
// (a child program) is stopped before the owner goes on.
class ServiceProcess {
 public:
  explicit ServiceProcess(std::unique_ptr<UtilityContext> context);
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;
  ~ServiceProcess();

 private:
  std::unique_ptr<UtilityContext> context_;
};

class ServiceProcessHost {
 public:
  struct Options {
    Options();
    Options(Options&&);
    Options& operator=(Options&&);
    ~Options();
    Options&& WithDisplayName(std::string name) && {
      display_name = std::move(name);
      return std::move(*this);
    }
    // The name the context is listed under (its thread's name).
    std::string display_name;
  };

  template <typename Interface>
  static void Launch(mojo::PendingReceiver<Interface> receiver, Options options = Options()) {
    LaunchByName(Interface::Name_, receiver.PassPipe(), std::move(options));
  }

  // A name no service of the utility client has: the pipe closes.
  static void LaunchByName(std::string_view interface_name, mojo::ScopedMessagePipeHandle pipe,
                           Options options);

  // The same, with the context owned by the caller (ServiceProcess): it
  // ends when the handle goes, not when its service's connection closes.
  // Null when the context's thread cannot start (the pipe closes).
  template <typename Interface>
  static std::unique_ptr<ServiceProcess> LaunchOwned(mojo::PendingReceiver<Interface> receiver,
                                                     Options options = Options()) {
    return LaunchOwnedByName(Interface::Name_, receiver.PassPipe(), std::move(options));
  }
  static std::unique_ptr<ServiceProcess> LaunchOwnedByName(std::string_view interface_name,
                                                           mojo::ScopedMessagePipeHandle pipe,
                                                           Options options);

  // Utility contexts running now, and started since the process began.
  static size_t RunningCount();
  static size_t LaunchedCountForTesting();
};

// The utility client the contexts take their services from where the
// content main loop set none (tests); returns the previous one.
ContentUtilityClient* SetUtilityClientForTesting(ContentUtilityClient* client);

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_SERVICE_PROCESS_HOST_H_
