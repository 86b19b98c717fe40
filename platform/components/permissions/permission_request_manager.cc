/*
 * Carries each request from the waiting queue into a prompt, and from there to its answer and
 * destruction. AddRequest only queues and posts a task; MaybeShowPrompt picks the group and makes
 * the view, called by that task or by a caller that asks for the requests or answers first. The
 * answering methods turn a choice into one answer per shown request and end in FinalizePrompt,
 * which posts the task for the next prompt. While finalizing_ is set, no prompt starts or ends.
 */
#include "components/permissions/permission_request_manager.h"

#include <algorithm>
#include <utility>

#include "base/task/sequenced_task_runner.h"

namespace permissions {
namespace {

// Process-wide, so one rule serves the managers of all tabs; null leaves grouping to the
// platform's rule.
PermissionRequestManager::GroupingRule g_embedder_grouping_rule = nullptr;

bool IsCameraOrMicrophone(RequestType type) {
  return type == RequestType::kCameraStream || type == RequestType::kMicStream ||
         type == RequestType::kCameraPanTiltZoom;
}

bool IsLock(RequestType type) {
  return type == RequestType::kKeyboardLock || type == RequestType::kPointerLock;
}

bool Contains(const std::vector<PermissionRequest*>& list, const PermissionRequest* request) {
  return std::find(list.begin(), list.end(), request) != list.end();
}

}  // namespace

// static
void PermissionRequestManager::SetEmbedderGroupingRule(GroupingRule rule) {
  g_embedder_grouping_rule = rule;
}

PermissionRequestManager::PermissionRequestManager(content::WebContents* web_contents)
    : content::WebContentsUserData<PermissionRequestManager>(*web_contents) {}

PermissionRequestManager::~PermissionRequestManager() {
  // The tab goes: every question still open ends unanswered.
  finalizing_ = true;
  // The view was given this manager as its delegate, so it goes while the manager and the requests
  // are still whole.
  prompt_.reset();
  // Shown requests come first, then the waiting ones in queue order. The member lists are emptied
  // before the callbacks run, so a callback that asks for Requests() gets an empty list.
  std::vector<std::unique_ptr<PermissionRequest>> open = std::move(owned_shown_);
  shown_.clear();
  for (std::unique_ptr<PermissionRequest>& request : queued_) {
    open.push_back(std::move(request));
  }
  queued_.clear();
  for (const std::unique_ptr<PermissionRequest>& request : open) {
    request->Cancelled(/*is_final_decision=*/true);
  }
  for (const std::unique_ptr<PermissionRequest>& request : open) {
    request->RequestFinished();
  }
}

// static
bool PermissionRequestManager::ShouldGroup(const PermissionRequest& first,
                                           const PermissionRequest& candidate) {
  // A definite answer returns before the origin check, so the embedder can join requests of two
  // sites.
  if (g_embedder_grouping_rule) {
    if (std::optional<bool> joins = g_embedder_grouping_rule(first, candidate)) {
      return *joins;
    }
  }
  if (first.requesting_origin() != candidate.requesting_origin()) {
    return false;
  }
  // Both requests must be of the same family. Two geolocation requests of one site match neither,
  // so they get a prompt each.
  return (IsCameraOrMicrophone(first.request_type()) &&
          IsCameraOrMicrophone(candidate.request_type())) ||
         (IsLock(first.request_type()) && IsLock(candidate.request_type()));
}

void PermissionRequestManager::AddRequest(std::unique_ptr<PermissionRequest> request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!request) {
    return;
  }
  queued_.push_back(std::move(request));
  // The prompt starts once the current task is over, so that the requests
  // a page makes together can share it; asking for the prompt's requests or
  // answering it starts it at once.
  if (!show_scheduled_) {
    // The flag keeps it to one posted task however many requests arrive before it runs; the weak
    // pointer cancels the task when the manager is gone.
    show_scheduled_ = true;
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&PermissionRequestManager::MaybeShowPrompt, weak_factory_.GetWeakPtr()));
  }
}

// Returns the live list, which answering empties; a caller that needs the requests across an
// answer takes a copy.
const std::vector<PermissionRequest*>& PermissionRequestManager::Requests() {
  MaybeShowPrompt();
  return shown_;
}

// Returns early when there is nothing to start, so a posted task that runs after a caller already
// started the prompt does no harm.
void PermissionRequestManager::MaybeShowPrompt() {
  show_scheduled_ = false;
  if (finalizing_ || !shown_.empty() || queued_.empty()) {
    return;
  }
  // 1. The first waiting request starts the prompt; 2. those that belong
  // with it join, in their order; the rest keep waiting.
  owned_shown_.push_back(std::move(queued_.front()));
  queued_.pop_front();
  // Refers to the request itself, not to its slot in the vector, so it stays valid when the
  // push_back below moves the slots.
  const PermissionRequest& first = *owned_shown_.front();
  std::deque<std::unique_ptr<PermissionRequest>> still_waiting;
  for (std::unique_ptr<PermissionRequest>& candidate : queued_) {
    if (ShouldGroup(first, *candidate)) {
      owned_shown_.push_back(std::move(candidate));
    } else {
      still_waiting.push_back(std::move(candidate));
    }
  }
  queued_ = std::move(still_waiting);
  for (const std::unique_ptr<PermissionRequest>& request : owned_shown_) {
    shown_.push_back(request.get());
  }
  for (Observer& observer : observers_) {
    observer.OnPromptAdded();
  }
  // An observer may answer the prompt from OnPromptAdded, which empties shown_; checking again
  // keeps a view from being made for a prompt that has ended.
  if (prompt_factory_ && shown_.size() > 0) {
    prompt_ = prompt_factory_.Run(&GetWebContents(), this);
  }
}

// Starts no prompt, unlike Requests(): while requests only wait, the result is an empty GURL. For
// a group of several sites it is the first request's origin.
GURL PermissionRequestManager::GetRequestingOrigin() const {
  return shown_.empty() ? GURL() : shown_.front()->requesting_origin();
}

content::WebContents* PermissionRequestManager::GetAssociatedWebContents() {
  return &GetWebContents();
}

void PermissionRequestManager::Accept() {
  // Lets an answer reach requests whose posted task has not run yet. With nothing waiting either,
  // the answer list is empty and FinalizePrompt returns.
  MaybeShowPrompt();
  FinalizePrompt(std::vector<Answer>(shown_.size(), Answer::kAccept));
}

void PermissionRequestManager::Deny() {
  MaybeShowPrompt();
  FinalizePrompt(std::vector<Answer>(shown_.size(), Answer::kDeny));
}

void PermissionRequestManager::Dismiss() {
  MaybeShowPrompt();
  FinalizePrompt(std::vector<Answer>(shown_.size(), Answer::kCancel));
}

void PermissionRequestManager::FinalizeCurrentRequest(bool granted) {
  granted ? Accept() : Deny();
}

void PermissionRequestManager::AcceptDenyCancel(
    const std::vector<PermissionRequest*>& accepted,
    const std::vector<PermissionRequest*>& denied,
    const std::vector<PermissionRequest*>& cancelled) {
  MaybeShowPrompt();
  std::vector<Answer> answers;
  for (PermissionRequest* request : shown_) {
    // `accepted` is searched first, so a request in both lists counts as accepted; one in neither
    // list is dismissed, whether or not `cancelled` names it.
    answers.push_back(Contains(accepted, request)  ? Answer::kAccept
                      : Contains(denied, request) ? Answer::kDeny
                                                  : Answer::kCancel);
  }
  FinalizePrompt(answers);
}

// Callers build `answers` from shown_, which keeps index i of both lists on the same request.
void PermissionRequestManager::FinalizePrompt(const std::vector<Answer>& answers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shown_.empty() || finalizing_) {
    return;
  }
  finalizing_ = true;
  // A callback below may close the tab and so delete this manager. The requests move to a local
  // list to outlive that, and `self` tells whether members may still be touched.
  base::WeakPtr<PermissionRequestManager> self = weak_factory_.GetWeakPtr();
  prompt_.reset();
  std::vector<std::unique_ptr<PermissionRequest>> done = std::move(owned_shown_);
  owned_shown_.clear();
  shown_.clear();
  const bool any_accepted =
      std::find(answers.begin(), answers.end(), Answer::kAccept) != answers.end();
  const bool any_denied =
      std::find(answers.begin(), answers.end(), Answer::kDeny) != answers.end();
  // One acceptance outranks denials, and one denial outranks dismissals: dismissed, denied,
  // dismissed gives kDenied. Set before the callbacks, so they already read the new outcome.
  last_outcome_ = any_accepted ? Outcome::kGranted
                  : any_denied ? Outcome::kDenied
                               : Outcome::kDismissed;
  // Every answer first, then every clean-up: a context's group of requests
  // is whole until the last of them is answered.
  for (size_t i = 0; i < done.size(); ++i) {
    switch (answers[i]) {
      case Answer::kAccept:
        done[i]->PermissionGranted();
        break;
      case Answer::kDeny:
        done[i]->PermissionDenied();
        break;
      case Answer::kCancel:
        done[i]->Cancelled(/*is_final_decision=*/true);
        break;
    }
  }
  for (const std::unique_ptr<PermissionRequest>& request : done) {
    request->RequestFinished();
  }
  done.clear();
  if (!self) {
    return;
  }
  // Cleared before the observers run, so one of them can start the next prompt; the task posted
  // below then finds it showing and returns.
  finalizing_ = false;
  for (Observer& observer : observers_) {
    observer.OnPromptRemoved();
  }
  if (!queued_.empty()) {
    show_scheduled_ = true;
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&PermissionRequestManager::MaybeShowPrompt, weak_factory_.GetWeakPtr()));
  }
}

base::WeakPtr<PermissionPrompt::Delegate> PermissionRequestManager::GetWeakPtr() {
  return weak_factory_.GetWeakPtr();
}

void PermissionRequestManager::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void PermissionRequestManager::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(PermissionRequestManager);

}  // namespace permissions
