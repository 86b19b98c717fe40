#include "content/browser/browser_main_loop.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "content/public/browser/browser_main_parts.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/browser/network_service_instance.h"

namespace content {
namespace {

// The parts of a browser without an embedder: nothing keeps it running, so
// its main loop ends once idle.
class DefaultBrowserMainParts : public BrowserMainParts {
 public:
  void WillRunMainMessageLoop(std::unique_ptr<base::RunLoop>& run_loop) override {
    run_loop->QuitWhenIdle();
  }
};

}  // namespace

BrowserMainLoop::BrowserMainLoop(MainFunctionParams parameters,
                                 std::unique_ptr<BrowserMainParts> parts)
    : parameters_(parameters), parts_(std::move(parts)) {
  if (!parts_) {
    parts_ = std::make_unique<DefaultBrowserMainParts>();
  }
}

BrowserMainLoop::~BrowserMainLoop() = default;

int BrowserMainLoop::Run() {
  int result = StartUp();
  if (result == RESULT_CODE_NORMAL_EXIT) {
    RunMainMessageLoop();
  }
  ShutDown();
  return result == RESULT_CODE_NORMAL_EXIT ? result_code_after_run_ : result;
}

int BrowserMainLoop::StartUp() {
  // The main thread's task loop exists from the first step on, so that the
  // parts can post tasks and make objects bound to the UI thread early.
  if (!base::SingleThreadTaskRunner::HasCurrentDefault()) {
    main_thread_executor_ =
        std::make_unique<base::SingleThreadTaskExecutor>(base::MessagePumpType::UI);
  }
  BrowserThread::SetTaskRunner(BrowserThread::UI,
                               base::SingleThreadTaskRunner::GetCurrentDefault());
  // Tasks posted to the pool before its threads start wait for them.
  if (!base::ThreadPoolInstance::Get()) {
    base::ThreadPoolInstance::Create("Browser");
    owns_thread_pool_ = true;
  }

  // 1. Early initialisation.
  if (int result = parts_->PreEarlyInitialization();
      result != RESULT_CODE_NORMAL_EXIT) {
    return result;
  }
  parts_->PostEarlyInitialization();

  // 2. The toolkit (headless here: nothing to set up).
  parts_->ToolkitInitialized();

  // 3. The main message loop.
  parts_->PreCreateMainMessageLoop();
  parts_->PostCreateMainMessageLoop();

  // 4. Threads.
  if (int result = parts_->PreCreateThreads();
      result != RESULT_CODE_NORMAL_EXIT) {
    return result;
  }
  if (owns_thread_pool_) {
    base::ThreadPoolInstance::Get()->StartWithDefaultParams();
  }
  threads_created_ = true;
  network_service_ = std::make_unique<NetworkServiceInstance>();
  parts_->PostCreateThreads();

  // 5. Everything that needs threads: profiles, services, the first window.
  return parts_->PreMainMessageLoopRun();
}

void BrowserMainLoop::RunMainMessageLoop() {
  if (!parts_->ShouldInterceptMainMessageLoopRun()) {
    return;
  }
  auto run_loop = std::make_unique<base::RunLoop>();
  parts_->WillRunMainMessageLoop(run_loop);
  if (!run_loop) {
    return;
  }
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&BrowserMainParts::OnFirstIdle,
                                base::Unretained(parts_.get())));
  VLOG(1) << "BrowserMainLoop: running the main message loop";
  run_loop->Run();
  VLOG(1) << "BrowserMainLoop: the main message loop has returned";
}

void BrowserMainLoop::ShutDown() {
  // The parts' pre-shutdown hook runs first, while everything still exists.
  parts_->PreShutdown();
  parts_->PostMainMessageLoopRun();
  result_code_after_run_ = parts_->GetResultCodeAfterRun();
  if (owns_thread_pool_) {
    base::ThreadPoolInstance* pool = base::ThreadPoolInstance::Get();
    if (!threads_created_) {
      pool->StartWithDefaultParams();
    }
    pool->Shutdown();
    base::ThreadPoolInstance::Set(nullptr);
    owns_thread_pool_ = false;
  }
  parts_->PostDestroyThreads();
  parts_.reset();
  network_service_.reset();
  // Tasks still queued for the main thread go with the executor.
  BrowserThread::SetTaskRunner(BrowserThread::UI, nullptr);
  main_thread_executor_.reset();
}

}  // namespace content
