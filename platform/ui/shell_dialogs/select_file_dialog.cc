/*
 * Answers file-dialog requests from one process-wide, locked test state. SelectFile records the
 * request, settles the answer at that moment and posts it to the current sequence, where Answer
 * reports it to the listener. The static test methods read and write the same state, so an answer
 * has to be set before SelectFile runs to affect that dialog.
 */
#include "ui/shell_dialogs/select_file_dialog.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"

namespace ui {
namespace {

// `lock` guards both fields, and callers hold it while they touch either.
struct TestState {
  base::Lock lock;
  // Set: the user's answer (empty: cancelled).
  std::optional<std::vector<base::FilePath>> answer;
  std::optional<SelectFileDialog::Request> last_request;
};

TestState& GetTestState() {
  // Allocated once and not deleted, so no destructor runs for it at process exit.
  static TestState* const state = new TestState();
  return *state;
}

}  // namespace

SelectFileDialog::FileTypeInfo::FileTypeInfo() = default;
SelectFileDialog::FileTypeInfo::FileTypeInfo(const FileTypeInfo&) = default;
SelectFileDialog::FileTypeInfo::~FileTypeInfo() = default;

// static
scoped_refptr<SelectFileDialog> SelectFileDialog::Create(
    Listener* listener, std::unique_ptr<SelectFilePolicy> policy) {
  return base::WrapRefCounted(new SelectFileDialog(listener, std::move(policy)));
}

SelectFileDialog::SelectFileDialog(Listener* listener, std::unique_ptr<SelectFilePolicy> policy)
    : listener_(listener), policy_(std::move(policy)) {}

SelectFileDialog::~SelectFileDialog() = default;

void SelectFileDialog::SelectFile(Type type, const std::u16string& title,
                                  const base::FilePath& default_path,
                                  const FileTypeInfo* file_types, int file_type_index,
                                  const base::FilePath::StringType& default_extension,
                                  const void* owning_window) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stays empty when no test answer is set, which Answer reports as a cancellation.
  std::vector<base::FilePath> answer;
  {
    TestState& state = GetTestState();
    base::AutoLock hold(state.lock);
    Request request{type, title, default_path, file_types != nullptr, {}, owning_window};
    if (file_types) {
      request.extensions = file_types->extensions;
    }
    state.last_request = std::move(request);
    if (state.answer) {
      // Copied, not moved: the same answer serves later dialogs until it is replaced or cleared.
      answer = *state.answer;
    }
  }
  // Asked outside the lock, so policy code that reaches the test state does not deadlock. A
  // refused request has already been recorded by now.
  if (policy_ && !policy_->CanOpenSelectFileDialog()) {
    policy_->SelectFileDenied();
    answer.clear();
  }
  running_ = true;
  // The dialog's answer comes later, as a shown dialog's would; the
  // reference keeps the dialog until then.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&SelectFileDialog::Answer, base::WrapRefCounted(this), type,
                                std::move(answer)));
}

void SelectFileDialog::ListenerDestroyed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An Answer task may still be queued; it finds null here and drops its result.
  listener_ = nullptr;
}

void SelectFileDialog::Answer(Type type, std::vector<base::FilePath> paths) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared before the listener is called, so IsRunning is already false inside its callback.
  running_ = false;
  if (!listener_) {
    return;
  }
  Listener* listener = listener_;
  // With paths {a, b}, SELECT_OPEN_MULTI_FILE reports both and the other types report only a, at
  // index 0.
  if (paths.empty()) {
    listener->FileSelectionCanceled();
  } else if (type == SELECT_OPEN_MULTI_FILE) {
    listener->MultiFilesSelected(paths);
  } else {
    listener->FileSelected(paths.front(), 0);
  }
}

// static
void SelectFileDialog::SetAnswerForTesting(std::optional<base::FilePath> answer) {
  TestState& state = GetTestState();
  base::AutoLock hold(state.lock);
  // No path becomes a set but empty list, which cancels the dialog just as an unset answer does.
  state.answer = answer ? std::vector<base::FilePath>{*answer} : std::vector<base::FilePath>();
}

// static
void SelectFileDialog::SetAnswersForTesting(std::vector<base::FilePath> answers) {
  TestState& state = GetTestState();
  base::AutoLock hold(state.lock);
  state.answer = std::move(answers);
}

// static
void SelectFileDialog::ClearAnswerForTesting() {
  TestState& state = GetTestState();
  base::AutoLock hold(state.lock);
  state.answer.reset();
  state.last_request.reset();
}

// static
std::optional<SelectFileDialog::Request> SelectFileDialog::GetLastRequestForTesting() {
  TestState& state = GetTestState();
  base::AutoLock hold(state.lock);
  return state.last_request;
}

}  // namespace ui
