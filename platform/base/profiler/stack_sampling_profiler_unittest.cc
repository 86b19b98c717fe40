/*
 * Checks the profiler against real task loops: a blocked task, an idle thread, nested loops, an
 * early stop and the final report. The sampling tests pass profiles from the profiler's thread to
 * the test thread, either through an event signalled after the copy or through the join in Stop.
 * The nested test reads the slot directly and needs no profiler.
 */
#include "base/profiler/stack_sampling_profiler.h"

#include <string>
#include <thread>

#include "base/functional/bind.h"
#include "base/profiler/main_thread_stack_sampling_profiler.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_executor.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Builds the same "function@file:line" text the profiler uses as its map key, so the two can be
// compared. The location must carry source information.
std::string Key(const Location& from) {
  return std::string(from.function_name()) + "@" + from.file_name() + ":" +
         std::to_string(from.line_number());
}

// A real thread loop: every sample taken while a task runs names the place
// that task was posted from, and a loop waiting for work samples as idle.
TEST(StackSamplingProfilerTest, SamplesNameTheRunningTaskAndIdleLoopsCountAsIdle) {
  SingleThreadTaskExecutor executor;
  RunningTaskSlot* slot = RunningTaskSlot::ForCurrentThread();
  const StackSamplingProfiler::SamplingParams params{.sampling_interval = Milliseconds(1),
                                                     .samples_per_profile = 4};

  // The profile and the event are declared before the profiler, so they are destroyed after it has
  // joined the thread that writes to them.
  StackSamplingProfiler::Profile busy;
  WaitableEvent busy_done;
  StackSamplingProfiler busy_profiler(slot, params,
                                      BindOnce(
                                          [](StackSamplingProfiler::Profile* out,
                                             WaitableEvent* done,
                                             StackSamplingProfiler::Profile profile) {
                                            *out = std::move(profile);
                                            // Signalled last, so the waiting thread finds the
                                            // profile already stored.
                                            done->Signal();
                                          },
                                          &busy, &busy_done));
  RunLoop run_loop;
  // The task holds the loop until the whole profile is taken.
  const Location posted_from = FROM_HERE;
  executor.task_runner()->PostTask(posted_from, BindOnce(
                                                    [](StackSamplingProfiler* profiler,
                                                       WaitableEvent* done) {
                                                      // Starting from inside the task means the slot
                                                      // already names it before the first sample. The wait
                                                      // then keeps it there for all four.
                                                      profiler->Start();
                                                      done->Wait();
                                                    },
                                                    &busy_profiler, &busy_done));
  // Queued behind the blocking task, so the loop quits only after the profile has arrived.
  executor.task_runner()->PostTask(FROM_HERE, run_loop.QuitClosure());
  run_loop.Run();
  EXPECT_EQ(4u, busy.total_samples());
  EXPECT_EQ(0u, busy.idle_samples);
  // Four samples of one task fall under a single key.
  ASSERT_EQ(1u, busy.task_samples.size());
  EXPECT_EQ(Key(posted_from), busy.task_samples.begin()->first);

  // Between tasks the slot is empty again.
  EXPECT_FALSE(slot->Read().has_source_info());
  StackSamplingProfiler::Profile idle;
  WaitableEvent idle_done;
  StackSamplingProfiler idle_profiler(slot, params,
                                      BindOnce(
                                          [](StackSamplingProfiler::Profile* out,
                                             WaitableEvent* done,
                                             StackSamplingProfiler::Profile profile) {
                                            *out = std::move(profile);
                                            done->Signal();
                                          },
                                          &idle, &idle_done));
  // This thread now blocks outside any task, so each of the four reads finds an empty slot.
  idle_profiler.Start();
  idle_done.Wait();
  EXPECT_EQ(4u, idle.idle_samples);
  EXPECT_TRUE(idle.task_samples.empty());
}

// A nested loop's task shows while it runs; its outer task shows again after.
TEST(StackSamplingProfilerTest, NestedTasksGiveTheOuterTaskBack) {
  SingleThreadTaskExecutor executor;
  RunningTaskSlot* slot = RunningTaskSlot::ForCurrentThread();
  // The two locations sit on different lines, so their keys differ even though function and file
  // are the same.
  const Location outer = FROM_HERE;
  const Location inner = FROM_HERE;
  std::string seen_inner;
  std::string seen_outer_after;
  RunLoop run_loop;
  executor.task_runner()->PostTask(
      outer, BindOnce(
                 [](SingleThreadTaskExecutor* executor, RunningTaskSlot* slot, Location inner,
                    std::string* seen_inner, std::string* seen_outer_after) {
                   // A nested loop of another type would be run with application tasks disallowed,
                   // and the inner task posted below is the one that quits it.
                   RunLoop nested(RunLoop::Type::kNestableTasksAllowed);
                   executor->task_runner()->PostTask(
                       inner, BindOnce(
                                  [](RunningTaskSlot* slot, std::string* seen, OnceClosure quit) {
                                    *seen = Key(slot->Read());
                                    std::move(quit).Run();
                                  },
                                  slot, seen_inner, nested.QuitClosure()));
                   nested.Run();
                   *seen_outer_after = Key(slot->Read());
                 },
                 &executor, slot, inner, &seen_inner, &seen_outer_after));
  // This is queued ahead of the inner task, so the nested loop meets it first. Quit then only
  // records the request, because the outer loop is not the innermost, and the outer loop stops
  // after the nested one has returned.
  executor.task_runner()->PostTask(FROM_HERE, run_loop.QuitClosure());
  run_loop.Run();
  EXPECT_EQ(Key(inner), seen_inner);
  EXPECT_EQ(Key(outer), seen_outer_after);
  EXPECT_FALSE(slot->Read().has_source_info());
}

// A profiler stopped early hands over what it has, once.
TEST(StackSamplingProfilerTest, StoppingEarlyDeliversTheProfileOnce) {
  int deliveries = 0;
  {
    // With a 60-second interval the stop comes before the first sample, so the delivered profile
    // is empty.
    StackSamplingProfiler profiler(
        RunningTaskSlot::ForCurrentThread(),
        {.sampling_interval = Seconds(60), .samples_per_profile = 10},
        BindOnce([](int* deliveries, StackSamplingProfiler::Profile profile) {
          ++*deliveries;
          EXPECT_EQ(0u, profile.total_samples());
        }, &deliveries));
    profiler.Start();
    profiler.Stop();
    // Stop has joined the sampling thread, so the plain counter can be read without a lock.
    EXPECT_EQ(1, deliveries);
  }
  // The destructor stops the profiler a second time, which must not deliver again.
  EXPECT_EQ(1, deliveries);
}

// The start-up profile reports the busy share; an empty one reports nothing.
TEST(StackSamplingProfilerTest, TheMainThreadProfileReportsItsBusyShare) {
  HistogramTester histograms;
  MainThreadStackSamplingProfiler::Report({});
  histograms.ExpectTotalCount(MainThreadStackSamplingProfiler::kBusyPercentHistogram, 0);
  StackSamplingProfiler::Profile profile;
  // Two and one busy samples plus one idle make 3 of 4, and 3 * 100 / 4 is the 75 expected below.
  profile.task_samples["Load@a.cc:1"] = 2;
  profile.task_samples["Paint@b.cc:2"] = 1;
  profile.idle_samples = 1;
  MainThreadStackSamplingProfiler::Report(profile);
  histograms.ExpectUniqueSample(MainThreadStackSamplingProfiler::kBusyPercentHistogram, 75, 1);
}

}  // namespace
}  // namespace base
