/*
 * Implements the posting helpers shared by task runners and the per-thread notion of a current
 * runner. PostTaskAndReply() packs task, reply and the caller's runner into a relay that travels
 * to the target, runs the task there and then posts itself back. The current runners are kept as
 * two thread-local stacks of scoped handles, each handle remembering the one it replaced, so
 * handles must be destroyed on their own thread in reverse order of creation.
 */
#include "base/task/task_runner.h"

#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"

namespace base {
namespace {

// Carries the reply of PostTaskAndReply back to the posting sequence.
class PostTaskAndReplyRelay {
 public:
  PostTaskAndReplyRelay(const Location& from_here, OnceClosure task, OnceClosure reply,
                        scoped_refptr<SequencedTaskRunner> reply_task_runner)
      : from_here_(from_here),
        task_(std::move(task)),
        reply_(std::move(reply)),
        reply_task_runner_(std::move(reply_task_runner)) {}
  PostTaskAndReplyRelay(PostTaskAndReplyRelay&&) = default;
  PostTaskAndReplyRelay& operator=(PostTaskAndReplyRelay&&) = default;

  static void RunTaskAndPostReply(PostTaskAndReplyRelay relay) {
    std::move(relay.task_).Run();
    // Runner and location are copied out first, because the relay that holds them is moved into
    // the reply's closure in the same call.
    scoped_refptr<SequencedTaskRunner> reply_task_runner = relay.reply_task_runner_;
    Location from_here = relay.from_here_;
    // If the origin is gone the relay, and with it the reply, is destroyed
    // here instead of being run.
    reply_task_runner->PostTask(from_here, BindOnce(&RunReply, std::move(relay)));
  }

 private:
  static void RunReply(PostTaskAndReplyRelay relay) { std::move(relay.reply_).Run(); }

  Location from_here_;
  // Task and reply travel together: PostTaskAndReplyWithResult() gives the task a raw pointer to a
  // result that the reply owns, so the reply must live until the task has run.
  OnceClosure task_;
  OnceClosure reply_;
  scoped_refptr<SequencedTaskRunner> reply_task_runner_;
};

thread_local SequencedTaskRunner::CurrentDefaultHandle* t_sequenced_handle = nullptr;
thread_local SingleThreadTaskRunner::CurrentDefaultHandle* t_single_thread_handle = nullptr;

}  // namespace

TaskRunner::TaskRunner() = default;
TaskRunner::~TaskRunner() = default;

bool TaskRunner::PostTask(const Location& from_here, OnceClosure task) {
  return PostDelayedTask(from_here, std::move(task), TimeDelta());
}

bool TaskRunner::PostTaskAndReply(const Location& from_here, OnceClosure task,
                                  OnceClosure reply) {
  CHECK(task);
  CHECK(reply);
  // Checked on the calling thread, whose current runner is captured below as the place for the
  // reply.
  CHECK(SequencedTaskRunner::HasCurrentDefault())
      << "PostTaskAndReply needs a current sequence to reply to";
  // The returned value covers only the posting of the task; whether the reply could be posted
  // later is not reported.
  return PostTask(from_here,
                  BindOnce(&PostTaskAndReplyRelay::RunTaskAndPostReply,
                           PostTaskAndReplyRelay(from_here, std::move(task), std::move(reply),
                                                 SequencedTaskRunner::GetCurrentDefault())));
}

bool SequencedTaskRunner::PostNonNestableTask(const Location& from_here, OnceClosure task) {
  return PostNonNestableDelayedTask(from_here, std::move(task), TimeDelta());
}

SequencedTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SequencedTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)), previous_(t_sequenced_handle) {
  DCHECK(task_runner_);
  t_sequenced_handle = this;
}

SequencedTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  DCHECK_EQ(t_sequenced_handle, this);
  t_sequenced_handle = previous_;
}

const scoped_refptr<SequencedTaskRunner>& SequencedTaskRunner::GetCurrentDefault() {
  CHECK(t_sequenced_handle)
      << "no SequencedTaskRunner here: the caller must run in a sequence (a task of a "
         "thread, the thread pool, or a TaskEnvironment's main thread)";
  // The reference points into the handle, so a caller that needs the runner beyond the handle's
  // life must copy it.
  return t_sequenced_handle->task_runner_;
}

bool SequencedTaskRunner::HasCurrentDefault() {
  return t_sequenced_handle != nullptr;
}

OnTaskRunnerDeleter::OnTaskRunnerDeleter(scoped_refptr<SequencedTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)) {}
OnTaskRunnerDeleter::~OnTaskRunnerDeleter() = default;
// A moved-from deleter has no runner left. That does no harm beside a moved-from unique_ptr, whose
// pointer is null, since the call operator returns on null before it uses the runner.
OnTaskRunnerDeleter::OnTaskRunnerDeleter(OnTaskRunnerDeleter&&) = default;
OnTaskRunnerDeleter& OnTaskRunnerDeleter::operator=(OnTaskRunnerDeleter&&) = default;

SingleThreadTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SingleThreadTaskRunner> task_runner)
    : task_runner_(task_runner),
      previous_(t_single_thread_handle),
      sequenced_handle_(std::move(task_runner)) {
  t_single_thread_handle = this;
}

SingleThreadTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  DCHECK_EQ(t_single_thread_handle, this);
  // sequenced_handle_ is destroyed after this body and then restores the sequenced default. A
  // plain sequenced handle changes only that one, so the two defaults of a thread can name
  // different runners.
  t_single_thread_handle = previous_;
}

const scoped_refptr<SingleThreadTaskRunner>& SingleThreadTaskRunner::GetCurrentDefault() {
  CHECK(t_single_thread_handle)
      << "no SingleThreadTaskRunner here: the caller must run on a thread with a task loop";
  return t_single_thread_handle->task_runner_;
}

bool SingleThreadTaskRunner::HasCurrentDefault() {
  return t_single_thread_handle != nullptr;
}

}  // namespace base
