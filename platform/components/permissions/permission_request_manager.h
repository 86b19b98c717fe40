// A tab's permission prompts: requests queue and are shown one at a time;
// the one shown stays until the user answers it. There is no prompt view
// here: the browser (or a test) answers through FinalizeCurrentRequest().
//
// Lives on the UI thread; user data of its tab.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_MANAGER_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_MANAGER_H_

#include <deque>
#include <memory>

#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "content/public/browser/web_contents_user_data.h"

namespace permissions {

class PermissionRequest {
 public:
  virtual ~PermissionRequest() = default;
  // The user's answer; the request is destroyed afterwards.
  virtual void PermissionGranted() {}
  virtual void PermissionDenied() {}
};

class PermissionRequestManager
    : public content::WebContentsUserData<PermissionRequestManager> {
 public:
  class Observer : public base::CheckedObserver {
   public:
    // A prompt is now showing (a request was added while none was).
    virtual void OnPromptAdded() {}
  };

  PermissionRequestManager(const PermissionRequestManager&) = delete;
  PermissionRequestManager& operator=(const PermissionRequestManager&) = delete;
  ~PermissionRequestManager() override;

  // Queues `request`; the first one is shown at once.
  void AddRequest(std::unique_ptr<PermissionRequest> request);
  // Answers the request shown; the next one (if any) is shown.
  void FinalizeCurrentRequest(bool granted);
  // Denies the request shown (nothing when none is).
  void Deny() { FinalizeCurrentRequest(false); }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // A prompt is showing.
  bool IsRequestInProgress() const { return !requests_.empty(); }
  // Requests wait behind the one showing.
  bool has_pending_requests() const { return requests_.size() > 1; }

 private:
  friend class content::WebContentsUserData<PermissionRequestManager>;
  explicit PermissionRequestManager(content::WebContents* web_contents);

  std::deque<std::unique_ptr<PermissionRequest>> requests_;
  base::ObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_MANAGER_H_
