// The start-up profile of the thread that makes it (the process's main
// thread): which tasks its loop runs, sampled ten times a second for the
// first 30 seconds or until it is destroyed, whichever comes first. The
// share of busy samples goes to "StackSamplingProfiler.MainThread.BusyPercent"
// and the busiest tasks to the log (verbose level 1).
#ifndef BASE_PROFILER_MAIN_THREAD_STACK_SAMPLING_PROFILER_H_
#define BASE_PROFILER_MAIN_THREAD_STACK_SAMPLING_PROFILER_H_

#include "base/profiler/stack_sampling_profiler.h"

class MainThreadStackSamplingProfiler {
 public:
  static constexpr char kBusyPercentHistogram[] = "StackSamplingProfiler.MainThread.BusyPercent";

  MainThreadStackSamplingProfiler();
  MainThreadStackSamplingProfiler(const MainThreadStackSamplingProfiler&) = delete;
  MainThreadStackSamplingProfiler& operator=(const MainThreadStackSamplingProfiler&) = delete;
  ~MainThreadStackSamplingProfiler();

  // Reports `profile` as above; nothing for an empty one.
  static void Report(const base::StackSamplingProfiler::Profile& profile);

 private:
  base::StackSamplingProfiler sampling_profiler_;
};

#endif  // BASE_PROFILER_MAIN_THREAD_STACK_SAMPLING_PROFILER_H_
