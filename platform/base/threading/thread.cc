/*
 * Runs an OS thread around a task queue that the owning sequence sets up and tears down. Starting
 * creates the queue and runner, then the thread, where ThreadMain() calls Init(), signals started_
 * and runs the loop until the task posted by StopSoon() ends it. Stop() joins before it drops the
 * queue and runner, because the thread uses them to its very end. started_ also hands over
 * thread_id_, which is written before the signal and read after the wait.
 */
#include "base/threading/thread.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/sequence_token.h"
#include "base/task/internal/task_queue.h"
#include "base/task/internal/thread_loop.h"

namespace base {

Thread::Options::Options() = default;
Thread::Options::Options(MessagePumpType type, size_t size)
    : message_pump_type(type), stack_size(size) {}
Thread::Options::Options(Options&& other) = default;
Thread::Options& Thread::Options::operator=(Options&& other) = default;
Thread::Options::~Options() = default;

Thread::Thread(const std::string& name) : name_(name) {}

Thread::~Thread() {
  Stop();
}

bool Thread::Start() {
  return StartWithOptions(Options());
}

bool Thread::StartWithOptions(Options options) {
  DCHECK(owning_sequence_checker_.CalledOnValidSequence());
  CHECK(!thread_) << "thread " << name_ << " already started";
  // A signal left from an earlier run would let WaitUntilThreadStarted() return before the new
  // thread has set its id.
  started_.Reset();
  stopping_ = false;
  // The queue and runner exist before the thread, so posting works at once.
  queue_ = MakeRefCounted<internal::TaskQueue>(internal::TaskQueue::Mode::kThreadBound,
                                               SequenceToken::Create());
  task_runner_ = MakeRefCounted<internal::ThreadTaskRunner>(queue_);
  thread_ = std::make_unique<std::thread>(&Thread::ThreadMain, this);
  return true;
}

bool Thread::StartAndWaitForTesting() {
  if (!Start()) {
    return false;
  }
  return WaitUntilThreadStarted();
}

bool Thread::WaitUntilThreadStarted() const {
  if (!thread_) {
    return false;
  }
  started_.Wait();
  return true;
}

void Thread::FlushForTesting() {
  DCHECK(owning_sequence_checker_.CalledOnValidSequence());
  if (!task_runner_) {
    return;
  }
  WaitableEvent done;
  // The event lives on this stack, so the call must not return before the task has signalled it.
  // If the post is refused nothing would ever signal, hence no wait then.
  if (task_runner_->PostTask(FROM_HERE,
                             BindOnce(&WaitableEvent::Signal, Unretained(&done)))) {
    done.Wait();
  }
}

void Thread::StopSoon() {
  DCHECK(owning_sequence_checker_.CalledOnValidSequence());
  if (!thread_ || stopping_) {
    return;
  }
  // Makes IsRunning() false at once and keeps the StopSoon() inside a later Stop() from posting a
  // second quit task.
  stopping_ = true;
  // Runs after what is runnable now; the loop then ends once idle.
  task_runner_->PostTask(FROM_HERE, BindOnce(&RunLoop::QuitCurrentWhenIdleDeprecated));
}

void Thread::Stop() {
  DCHECK(owning_sequence_checker_.CalledOnValidSequence());
  if (!thread_) {
    return;
  }
  StopSoon();
  thread_->join();
  thread_.reset();
  task_runner_ = nullptr;
  queue_ = nullptr;
  stopping_ = false;
}

void Thread::DetachFromSequence() {
  owning_sequence_checker_.DetachFromSequence();
}

bool Thread::IsRunning() const {
  return thread_ && !stopping_;
}

PlatformThreadId Thread::GetThreadId() const {
  if (!WaitUntilThreadStarted()) {
    return kInvalidThreadId;
  }
  return thread_id_;
}

void Thread::Run(RunLoop* run_loop) {
  run_loop->Run();
}

void Thread::ThreadMain() {
  PlatformThread::SetName(name_);
  thread_id_ = PlatformThread::CurrentId();
  {
    ScopedSetSequenceTokenForCurrentThread sequence(queue_->token());
    internal::ThreadLoop loop(queue_, task_runner_);
    SingleThreadTaskRunner::CurrentDefaultHandle current_default(task_runner_);
    Init();
    // Comes after Init(), so waiters see what Init() set up. Init() itself must not call
    // GetThreadId() or WaitUntilThreadStarted(): it would wait for this signal forever.
    started_.Signal();
    {
      RunLoop run_loop;
      Run(&run_loop);
    }
    CleanUp();
    // Pending tasks die here, on their own thread, with the runner current.
    loop.ShutdownQueue();
  }
}

}  // namespace base
