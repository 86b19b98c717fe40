/*
 * Runs each utility service on a thread of this process, in a context made for that launch. The
 * context's thread first lets the utility client register its services, then runs the one asked
 * for by name. LaunchByName keeps the context in a list on the UI sequence, and the end of the
 * service posts a task back there that removes it. LaunchOwnedByName gives the context to the
 * caller instead, and it lasts as long as the returned ServiceProcess.
 */
#include "content/public/browser/service_process_host.h"

#include <list>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/threading/thread.h"
#include "content/public/common/content_client.h"
#include "content/public/utility/content_utility_client.h"
#include "mojo/public/cpp/bindings/service_factory.h"

namespace content {
namespace {

ContentUtilityClient* g_utility_client_for_testing = nullptr;
// Counts attempts, both listed and owned: it goes up before Start, so a launch whose thread fails
// to start is included, and it never goes down.
size_t g_launched = 0;

// May return null when no ContentClient is set; Start then registers nothing and the requested
// name is refused.
ContentUtilityClient* UtilityClient() {
  if (g_utility_client_for_testing) return g_utility_client_for_testing;
  ContentClient* client = GetContentClient();
  return client ? client->utility() : nullptr;
}

}  // namespace

// One utility context: its thread, and the services it runs there.
class UtilityContext {
 public:
  explicit UtilityContext(const std::string& name) : thread_(name) {}
  ~UtilityContext() {
    // Whatever still runs there goes with the thread's last tasks.
    if (thread_.task_runner()) {
      // The services are used on the thread, so they are destroyed there too. This task queues
      // behind the one Start posted, which keeps that task's raw pointer valid. There is no task
      // runner if the thread never started, and then no services were made either.
      thread_.task_runner()->DeleteSoon(FROM_HERE, std::move(services_));
    }
    // Blocks until the thread has finished, so a context must not be destroyed on its own thread.
    thread_.Stop();
  }

  // False means that the thread did not start: `pipe` is closed and `on_gone` is dropped without
  // being run, so the caller has to discard the context itself.
  bool Start(std::string interface_name, mojo::ScopedMessagePipeHandle pipe,
             base::OnceClosure on_gone) {
    if (!thread_.Start()) return false;
    // Looked up on the launching sequence, so the new thread never reads the testing override.
    ContentUtilityClient* client = UtilityClient();
    services_ = std::make_unique<mojo::ServiceFactory>();
    thread_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](mojo::ServiceFactory* services, ContentUtilityClient* client,
               std::string interface_name, mojo::ScopedMessagePipeHandle pipe,
               base::OnceClosure on_gone) {
              if (client) {
                client->UtilityThreadStarted();
                client->RegisterMainThreadServices(*services);
              }
              // RunService takes `on_gone` even when it refuses the name:
              // ask first, so that an unknown name still ends the context.
              if (!services->CanRunService(interface_name)) {
                LOG(ERROR) << "No utility service is registered for " << interface_name;
                // The pipe closes when this task ends, so the other end sees a disconnect.
                std::move(on_gone).Run();
                return;
              }
              services->RunService(interface_name, std::move(pipe), std::move(on_gone));
            },
            services_.get(), client, std::move(interface_name), std::move(pipe),
            std::move(on_gone)));
    // True says only that the thread is running; an unknown name shows up later, through
    // `on_gone`.
    return true;
  }

 private:
  base::Thread thread_;
  std::unique_ptr<mojo::ServiceFactory> services_;
};

namespace {

// The running contexts; lives on the UI sequence.
class UtilityContexts {
 public:
  static UtilityContexts& Get() {
    // Kept to the end of the process, like the contexts it runs.
    static UtilityContexts* contexts = new UtilityContexts();
    return *contexts;
  }

  void Launch(std::string_view interface_name, mojo::ScopedMessagePipeHandle pipe,
              ServiceProcessHost::Options options) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    const std::string name =
        options.display_name.empty() ? std::string(interface_name) : options.display_name;
    // Listed before Start because `on_gone` carries the context's raw pointer. A quick end cannot
    // remove it too early, since Remove is posted to this sequence and waits for Launch to return.
    contexts_.push_back(std::make_unique<UtilityContext>(name));
    auto it = std::prev(contexts_.end());
    ++g_launched;
    // The end of the service is told on the context's thread; the context
    // is torn down back here.
    base::OnceClosure on_gone = base::BindOnce(
        [](scoped_refptr<base::SequencedTaskRunner> ui, UtilityContext* context) {
          ui->PostTask(FROM_HERE, base::BindOnce(&UtilityContexts::Remove,
                                                 base::Unretained(&UtilityContexts::Get()),
                                                 context));
        },
        base::SequencedTaskRunner::GetCurrentDefault(), it->get());
    if (!(*it)->Start(std::string(interface_name), std::move(pipe), std::move(on_gone))) {
      // `on_gone` will not run after a failed start, so nothing else would take this entry out.
      contexts_.erase(it);
    }
  }

  void Remove(UtilityContext* context) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // Erasing destroys the context and so waits for its thread, which is why this runs on the UI
    // sequence and not from `on_gone` directly.
    std::erase_if(contexts_, [context](const auto& each) { return each.get() == context; });
  }

  size_t size() const { return contexts_.size(); }

 private:
  std::list<std::unique_ptr<UtilityContext>> contexts_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace

ServiceProcess::ServiceProcess(std::unique_ptr<UtilityContext> context)
    : context_(std::move(context)) {}

// Defined here, where UtilityContext is a complete type. Destroying the object stops the service's
// thread and waits for it.
ServiceProcess::~ServiceProcess() = default;

// static
std::unique_ptr<ServiceProcess> ServiceProcessHost::LaunchOwnedByName(
    std::string_view interface_name, mojo::ScopedMessagePipeHandle pipe, Options options) {
  const std::string name =
      options.display_name.empty() ? std::string(interface_name) : options.display_name;
  // Not put in the UtilityContexts list, so RunningCount leaves it out.
  auto context = std::make_unique<UtilityContext>(name);
  ++g_launched;
  // The owner decides when the context ends; the end of its service only
  // leaves the thread idle.
  if (!context->Start(std::string(interface_name), std::move(pipe), base::DoNothing())) {
    return nullptr;
  }
  return std::make_unique<ServiceProcess>(std::move(context));
}

ServiceProcessHost::Options::Options() = default;
ServiceProcessHost::Options::Options(Options&&) = default;
ServiceProcessHost::Options& ServiceProcessHost::Options::operator=(Options&&) = default;
ServiceProcessHost::Options::~Options() = default;

// static
void ServiceProcessHost::LaunchByName(std::string_view interface_name,
                                      mojo::ScopedMessagePipeHandle pipe, Options options) {
  UtilityContexts::Get().Launch(interface_name, std::move(pipe), std::move(options));
}

// static
size_t ServiceProcessHost::RunningCount() { return UtilityContexts::Get().size(); }

// static
size_t ServiceProcessHost::LaunchedCountForTesting() { return g_launched; }

// Returns the previous override so that a test can put it back. Contexts already started keep the
// client they were given.
ContentUtilityClient* SetUtilityClientForTesting(ContentUtilityClient* client) {
  ContentUtilityClient* old = g_utility_client_for_testing;
  g_utility_client_for_testing = client;
  return old;
}

}  // namespace content
