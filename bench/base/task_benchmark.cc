// Callback and task-posting costs.
#include <atomic>
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/threading/thread.h"
#include "benchmark/benchmark.h"

namespace {

class Target {
 public:
  void Add(int v) { sum_ += v; }
  int sum() const { return sum_; }
  base::WeakPtr<Target> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  int sum_ = 0;
  // Declared last so that it is destroyed first: weak pointers are invalidated before the other
  // members go away.
  base::WeakPtrFactory<Target> weak_factory_{this};
};

void BM_BindOnceAndRun(benchmark::State& state) {
  Target target;
  for (auto _ : state) {
    // Running a OnceCallback consumes it, so each iteration binds a new one and the bind is part
    // of the time. Unretained keeps nothing alive; `target` outlives the loop.
    base::OnceCallback<void(int)> cb = base::BindOnce(&Target::Add, base::Unretained(&target));
    std::move(cb).Run(1);
  }
  benchmark::DoNotOptimize(target.sum());
}
BENCHMARK(BM_BindOnceAndRun);

void BM_RunRepeatingWithWeakPtr(benchmark::State& state) {
  Target target;
  // Bound once, outside the loop: what is timed is the run, including its check that the weak
  // pointer's target still exists.
  base::RepeatingCallback<void(int)> cb = base::BindRepeating(&Target::Add, target.GetWeakPtr());
  for (auto _ : state) {
    cb.Run(1);
  }
  benchmark::DoNotOptimize(target.sum());
}
BENCHMARK(BM_RunRepeatingWithWeakPtr);

void BM_BindWithStringArgument(benchmark::State& state) {
  std::string text(64, 'x');
  size_t total = 0;
  for (auto _ : state) {
    // `text` is copied into the bound state in each iteration. At 64 characters it exceeds the
    // usual inline string buffer, so the copy allocates as well.
    auto cb = base::BindOnce([](size_t* total, const std::string& s) { *total += s.size(); },
                             &total, text);
    std::move(cb).Run();
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_BindWithStringArgument);

// Posts a batch to the current thread's loop and runs it.
void BM_PostAndRunOnMainLoop(benchmark::State& state) {
  // Gives this thread the task runner and message pump that RunLoop needs; it has to exist before
  // the first post.
  base::SingleThreadTaskExecutor executor;
  const int batch = static_cast<int>(state.range(0));
  int count = 0;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) {
      executor.task_runner()->PostTask(FROM_HERE, base::BindOnce([](int* c) { ++*c; }, &count));
    }
    // Returns once the queue is empty, so a batch never spills into the next iteration. The tasks
    // run on this thread, which is why `count` can be a plain int.
    base::RunLoop().RunUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() * batch);
  benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_PostAndRunOnMainLoop)->Arg(1000);

// Posts a batch to another thread and waits for the last one.
void BM_PostToThread(benchmark::State& state) {
  base::Thread thread("bench");
  thread.Start();
  const int batch = static_cast<int>(state.range(0));
  std::atomic<int> count{0};
  for (auto _ : state) {
    base::WaitableEvent done;
    for (int i = 0; i < batch; ++i) {
      thread.task_runner()->PostTask(FROM_HERE,
                                     base::BindOnce([](std::atomic<int>* c) { ++*c; }, &count));
    }
    // Tasks of one thread's runner run in posting order, so the signal comes after the whole
    // batch. Waiting for it also keeps `count` alive for the tasks that hold its address.
    thread.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
    done.Wait();
  }
  // The signal task is not counted: 1,001 posts make 1,000 items.
  state.SetItemsProcessed(state.iterations() * batch);
}
// Real time, because the main thread's CPU clock hardly moves while it waits for the other thread.
BENCHMARK(BM_PostToThread)->Arg(1000)->UseRealTime();

// Posts a batch to a pool sequence and waits for the last one.
void BM_PostToPoolSequence(benchmark::State& state) {
  base::SingleThreadTaskExecutor executor;
  base::ThreadPoolInstance::CreateAndStartWithDefaultParams("bench");
  {
    // The inner block drops the reference to the sequence before the pool is shut down.
    scoped_refptr<base::SequencedTaskRunner> sequence =
        base::ThreadPool::CreateSequencedTaskRunner({});
    const int batch = static_cast<int>(state.range(0));
    std::atomic<int> count{0};
    for (auto _ : state) {
      base::WaitableEvent done;
      for (int i = 0; i < batch; ++i) {
        sequence->PostTask(FROM_HERE, base::BindOnce([](std::atomic<int>* c) { ++*c; }, &count));
      }
      sequence->PostTask(FROM_HERE,
                         base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
      done.Wait();
    }
    state.SetItemsProcessed(state.iterations() * batch);
  }
  // The library may call this function several times while it settles on an iteration count. Each
  // call makes its own pool, so the global instance is shut down and then cleared for the next.
  base::ThreadPoolInstance::Get()->Shutdown();
  base::ThreadPoolInstance::Set(nullptr);
}
BENCHMARK(BM_PostToPoolSequence)->Arg(1000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
