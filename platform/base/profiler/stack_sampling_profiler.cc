/*
 * Lets one thread publish its current task through atomics while a second thread samples it.
 * Writers make the version odd during a change, and Read retries until it sees the same even
 * version before and after its loads. The sampling thread sleeps on a condition variable between
 * reads, and Stop wakes and joins it.
 */
#include "base/profiler/stack_sampling_profiler.h"

#include <chrono>
#include <utility>

namespace base {

// static
RunningTaskSlot* RunningTaskSlot::ForCurrentThread() {
  thread_local RunningTaskSlot slot;
  return &slot;
}

Location RunningTaskSlot::Read() const {
  for (;;) {
    const unsigned before = version_.load(std::memory_order_acquire);
    if (before % 2 == 1) {
      continue;  // a write is under way
    }
    const char* function = function_name_.load(std::memory_order_relaxed);
    const char* file = file_name_.load(std::memory_order_relaxed);
    const int line = line_.load(std::memory_order_relaxed);
    // Keeps the field loads ahead of the second version check; otherwise a mix of two tasks could
    // pass it.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (version_.load(std::memory_order_relaxed) == before) {
      return file ? Location(function, file, line) : Location();
    }
  }
}

Location RunningTaskSlot::Enter(const Location& from) {
  const Location previous = Read();
  Restore(from);
  return previous;
}

void RunningTaskSlot::Restore(const Location& task) {
  // A version of 4 becomes 5 while the fields change and 6 afterwards. The fence keeps the field
  // stores from showing before the odd value.
  version_.fetch_add(1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  function_name_.store(task.function_name(), std::memory_order_relaxed);
  file_name_.store(task.file_name(), std::memory_order_relaxed);
  line_.store(task.line_number(), std::memory_order_relaxed);
  version_.fetch_add(1, std::memory_order_release);
}

size_t StackSamplingProfiler::Profile::total_samples() const {
  size_t total = idle_samples;
  for (const auto& [task, count] : task_samples) {
    total += count;
  }
  return total;
}

StackSamplingProfiler::StackSamplingProfiler(RunningTaskSlot* slot, const SamplingParams& params,
                                             CompletedCallback completed)
    : slot_(slot), params_(params), completed_(std::move(completed)) {}

StackSamplingProfiler::~StackSamplingProfiler() {
  Stop();
}

void StackSamplingProfiler::Start() {
  if (thread_.joinable() || !slot_) {
    return;
  }
  thread_ = std::thread([this] { SampleUntilDone(); });
}

void StackSamplingProfiler::Stop() {
  {
    // Setting the flag under the lock means the sampler cannot miss the wake-up between testing
    // the flag and going to sleep.
    std::lock_guard<std::mutex> lock(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  // False after the first join, so the destructor can call Stop again.
  if (thread_.joinable()) {
    thread_.join();
  }
}

void StackSamplingProfiler::SampleUntilDone() {
  Profile profile;
  const auto interval = std::chrono::microseconds(params_.sampling_interval.InMicroseconds());
  for (size_t taken = 0; taken < params_.samples_per_profile; ++taken) {
    {
      std::unique_lock<std::mutex> lock(lock_);
      // True only when stopping; a time-out returns false and a sample follows. The first sample
      // therefore comes one interval after the start.
      if (wake_.wait_for(lock, interval, [this] { return stop_; })) {
        break;
      }
    }
    const Location running = slot_->Read();
    if (!running.has_source_info()) {
      ++profile.idle_samples;
      continue;
    }
    ++profile.task_samples[std::string(running.function_name() ? running.function_name() : "?") +
                           "@" + running.file_name() + ":" +
                           std::to_string(running.line_number())];
  }
  if (completed_) {
    std::move(completed_).Run(std::move(profile));
  }
}

}  // namespace base
