// Drives the browser process from start to shutdown through the embedder's
// main parts: early initialisation, the main message loop's set-up, the
// thread pool, the main loop itself and the teardown, in the fixed order that
// BrowserMainParts documents.
//
// Lives on the browser's main thread, on BrowserMain's stack.
#ifndef CONTENT_BROWSER_BROWSER_MAIN_LOOP_H_
#define CONTENT_BROWSER_BROWSER_MAIN_LOOP_H_

#include <memory>

#include "content/public/common/main_function_params.h"

namespace base {
class SingleThreadTaskExecutor;
}

namespace content {

class BrowserMainParts;
class NetworkServiceInstance;

class BrowserMainLoop {
 public:
  BrowserMainLoop(MainFunctionParams parameters,
                  std::unique_ptr<BrowserMainParts> parts);
  BrowserMainLoop(const BrowserMainLoop&) = delete;
  BrowserMainLoop& operator=(const BrowserMainLoop&) = delete;
  ~BrowserMainLoop();

  // Runs every step and returns the process's result code.
  int Run();

 private:
  // Start-up up to the main loop; the first failing step's code.
  int StartUp();
  void RunMainMessageLoop();
  void ShutDown();

  const MainFunctionParams parameters_;
  std::unique_ptr<BrowserMainParts> parts_;
  std::unique_ptr<base::SingleThreadTaskExecutor> main_thread_executor_;
  // The process's network service, from the threads' start to the end.
  std::unique_ptr<NetworkServiceInstance> network_service_;
  // Whether this loop made (and so shuts down) the process's thread pool.
  bool owns_thread_pool_ = false;
  bool threads_created_ = false;
  int result_code_after_run_ = 0;
};

}  // namespace content

#endif  // CONTENT_BROWSER_BROWSER_MAIN_LOOP_H_
