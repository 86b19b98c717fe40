// A tab's permission prompts. Requests queue in the order they come; a
// prompt shows the first of them together with the waiting requests that
// belong in the same prompt (the same site asking for camera and
// microphone, or for keyboard and pointer lock; the embedder may add its
// own rule in front of that one). A prompt starts once the task that made
// its first request is over, so requests made together can share it. The
// prompt stays until the user answers
// it; each of its requests then hears its own answer, and the next prompt
// starts.
//
// The manager owns the requests it is given. Requests still waiting when the
// tab goes are cancelled. Lives on the UI thread; user data of its tab.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_MANAGER_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_MANAGER_H_

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/permissions/permission_prompt.h"
#include "components/permissions/permission_request.h"
#include "content/public/browser/web_contents_user_data.h"

namespace permissions {

class PermissionRequestManager
    : public content::WebContentsUserData<PermissionRequestManager>,
      public PermissionPrompt::Delegate {
 public:
  class Observer : public base::CheckedObserver {
   public:
    // A prompt is now showing.
    virtual void OnPromptAdded() {}
    // The prompt that showed has been answered.
    virtual void OnPromptRemoved() {}
  };

  // The embedder's rule whether `candidate` joins a prompt whose first
  // request is `first`: true or false decides, none leaves it to the
  // platform's rule.
  using GroupingRule = std::optional<bool> (*)(const PermissionRequest& first,
                                               const PermissionRequest& candidate);
  // Null takes the rule away. Set once at start.
  static void SetEmbedderGroupingRule(GroupingRule rule);

  PermissionRequestManager(const PermissionRequestManager&) = delete;
  PermissionRequestManager& operator=(const PermissionRequestManager&) = delete;
  ~PermissionRequestManager() override;

  // Queues `request`; it shows at once when no prompt does.
  void AddRequest(std::unique_ptr<PermissionRequest> request);

  // PermissionPrompt::Delegate:
  // Starts the prompt first when requests wait for it.
  const std::vector<PermissionRequest*>& Requests() override;
  GURL GetRequestingOrigin() const override;
  content::WebContents* GetAssociatedWebContents() override;
  void Accept() override;
  void Deny() override;
  void Dismiss() override;
  base::WeakPtr<PermissionPrompt::Delegate> GetWeakPtr() override;

  // Answers each request of the prompt by the list that holds it: allowed,
  // blocked, or dismissed (a request in none of them is dismissed).
  void AcceptDenyCancel(const std::vector<PermissionRequest*>& accepted,
                        const std::vector<PermissionRequest*>& denied,
                        const std::vector<PermissionRequest*>& cancelled);

  // Accepts (`granted`) or denies the prompt showing (nothing when none is).
  void FinalizeCurrentRequest(bool granted);

  // How the prompt that ended last was answered.
  enum class Outcome { kGranted, kDenied, kDismissed };
  std::optional<Outcome> last_outcome() const { return last_outcome_; }

  // What makes the view of each prompt (none by default).
  void set_prompt_factory(PermissionPrompt::Factory factory) {
    prompt_factory_ = std::move(factory);
  }
  const PermissionPrompt::Factory& prompt_factory() const { return prompt_factory_; }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // A prompt shows, or is about to.
  bool IsRequestInProgress() const { return !shown_.empty() || !queued_.empty(); }
  // Requests wait behind the prompt showing.
  bool has_pending_requests() const { return !shown_.empty() && !queued_.empty(); }

 private:
  friend class content::WebContentsUserData<PermissionRequestManager>;
  explicit PermissionRequestManager(content::WebContents* web_contents);

  enum class Answer { kAccept, kDeny, kCancel };
  // True when `candidate` goes into the prompt that `first` starts.
  static bool ShouldGroup(const PermissionRequest& first, const PermissionRequest& candidate);
  void MaybeShowPrompt();
  // Ends the prompt showing with one answer per request (in its order).
  void FinalizePrompt(const std::vector<Answer>& answers);

  std::deque<std::unique_ptr<PermissionRequest>> queued_;
  std::vector<std::unique_ptr<PermissionRequest>> owned_shown_;
  std::vector<PermissionRequest*> shown_;
  std::unique_ptr<PermissionPrompt> prompt_;
  PermissionPrompt::Factory prompt_factory_;
  std::optional<Outcome> last_outcome_;
  // While answers are handed out, a new request waits for the next prompt.
  bool finalizing_ = false;
  bool show_scheduled_ = false;
  base::ObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PermissionRequestManager> weak_factory_{this};

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_MANAGER_H_
