/*
 * Samples the thread that constructs the object, then reduces the finished profile to one busy
 * percentage and a short log of the most sampled tasks. Sampling starts in the constructor, and
 * Report runs on the sampling thread once the profile is full or destruction stops it early.
 */
#include "base/profiler/main_thread_stack_sampling_profiler.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"

namespace {

constexpr size_t kBusiestTasksLogged = 5;

}  // namespace

MainThreadStackSamplingProfiler::MainThreadStackSamplingProfiler()
    : sampling_profiler_(base::RunningTaskSlot::ForCurrentThread(),
                         {.sampling_interval = base::Milliseconds(100),
                          .samples_per_profile = 300},
                         base::BindOnce([](base::StackSamplingProfiler::Profile profile) {
                           Report(profile);
                         })) {
  sampling_profiler_.Start();
}

MainThreadStackSamplingProfiler::~MainThreadStackSamplingProfiler() = default;

// static
void MainThreadStackSamplingProfiler::Report(const base::StackSamplingProfiler::Profile& profile) {
  const size_t total = profile.total_samples();
  if (total == 0) {
    return;
  }
  const size_t busy = total - profile.idle_samples;
  // Integer division rounds down, so 2 busy samples of 3 report 66. The return above keeps the
  // divisor above zero.
  base::UmaHistogramPercentage(kBusyPercentHistogram, static_cast<int>(busy * 100 / total));
  std::vector<std::pair<size_t, std::string>> busiest;
  // The map is ordered by task name, so the pairs put the count first for sorting.
  for (const auto& [task, count] : profile.task_samples) {
    busiest.emplace_back(count, task);
  }
  std::sort(busiest.begin(), busiest.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  busiest.resize(std::min(busiest.size(), kBusiestTasksLogged));
  for (const auto& [count, task] : busiest) {
    VLOG(1) << "main thread: " << count << " of " << total << " samples in " << task;
  }
}
