// A sampling profiler of one thread's task loop. The loop publishes which
// task it runs (the place the task was posted from) in the thread's
// RunningTaskSlot; the profiler's own thread reads that slot at a fixed
// interval and counts what it finds. It sees tasks, not native stacks: a
// sample names the task that was running, or counts as idle.
#ifndef BASE_PROFILER_STACK_SAMPLING_PROFILER_H_
#define BASE_PROFILER_STACK_SAMPLING_PROFILER_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/time/time.h"

namespace base {

// What one thread's task loop runs now. Written only by its thread, read
// by any. Locations point at string literals, which outlive every reader.
class RunningTaskSlot {
 public:
  // The calling thread's slot, made on first use; lives as long as the thread.
  static RunningTaskSlot* ForCurrentThread();

  // Thread-safe reads: the running task's origin, or one without source
  // information while the loop is between tasks.
  Location Read() const;

  // The owning thread: a task from `from` starts; the returned value is
  // given back to Restore() when it ends (nested loops run tasks inside
  // tasks).
  Location Enter(const Location& from);
  void Restore(const Location& previous);

 private:
  std::atomic<const char*> function_name_{nullptr};
  std::atomic<const char*> file_name_{nullptr};
  std::atomic<int> line_{-1};
  // Bumped around each write, so a reader never mixes two tasks' fields.
  std::atomic<unsigned> version_{0};
};

class StackSamplingProfiler {
 public:
  struct SamplingParams {
    TimeDelta sampling_interval = Milliseconds(100);
    size_t samples_per_profile = 300;
  };

  // One finished profile: samples per running task ("function@file:line"),
  // and the samples that found the loop idle.
  struct Profile {
    std::map<std::string, size_t> task_samples;
    size_t idle_samples = 0;
    size_t total_samples() const;
  };
  using CompletedCallback = OnceCallback<void(Profile)>;

  // Samples `slot` (which must outlive the profiler); `completed` runs once,
  // on the profiler's thread, when the profile is full or the profiler stops.
  StackSamplingProfiler(RunningTaskSlot* slot, const SamplingParams& params,
                        CompletedCallback completed);
  StackSamplingProfiler(const StackSamplingProfiler&) = delete;
  StackSamplingProfiler& operator=(const StackSamplingProfiler&) = delete;
  // Stops, and waits for the sampling thread.
  ~StackSamplingProfiler();

  void Start();
  void Stop();

 private:
  void SampleUntilDone();

  RunningTaskSlot* const slot_;
  const SamplingParams params_;
  CompletedCallback completed_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace base

#endif  // BASE_PROFILER_STACK_SAMPLING_PROFILER_H_
