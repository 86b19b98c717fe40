// The process's thread pool. A process creates and starts it early in its
// main function and shuts it down before exiting; tests get one from
// base::test::TaskEnvironment. Tasks are posted through base::ThreadPool.
#ifndef BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_
#define BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_

#include <cstddef>
#include <memory>
#include <string_view>

namespace base {

class ThreadPoolInstance {
 public:
  struct InitParams {
    explicit InitParams(size_t max_num_foreground_threads)
        : max_num_foreground_threads(max_num_foreground_threads) {}
    size_t max_num_foreground_threads;
  };

  virtual ~ThreadPoolInstance() = default;

  // Creates the instance (not started: posted tasks wait for Start()).
  static void Create(std::string_view name);
  static void CreateAndStartWithDefaultParams(std::string_view name);
  // Replaces the instance; the previous one must be shut down and joined.
  static void Set(std::unique_ptr<ThreadPoolInstance> thread_pool);
  static ThreadPoolInstance* Get();

  void StartWithDefaultParams();
  virtual void Start(const InitParams& init_params) = 0;

  // Runs BLOCK_SHUTDOWN tasks, drops everything else, and joins the
  // workers; later posts are dropped.
  virtual void Shutdown() = 0;

  // Waits until every task posted so far (but delayed ones) has run.
  virtual void FlushForTesting() = 0;

  // Joins the workers of a pool that was shut down (done by Shutdown()).
  virtual void JoinForTesting() = 0;
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_
