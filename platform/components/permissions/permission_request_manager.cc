#include "components/permissions/permission_request_manager.h"

#include <utility>

namespace permissions {

PermissionRequestManager::PermissionRequestManager(content::WebContents* web_contents)
    : content::WebContentsUserData<PermissionRequestManager>(*web_contents) {}

PermissionRequestManager::~PermissionRequestManager() = default;

void PermissionRequestManager::AddRequest(std::unique_ptr<PermissionRequest> request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!request) {
    return;
  }
  requests_.push_back(std::move(request));
  if (requests_.size() == 1) {
    for (Observer& observer : observers_) {
      observer.OnPromptAdded();
    }
  }
}

void PermissionRequestManager::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void PermissionRequestManager::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void PermissionRequestManager::FinalizeCurrentRequest(bool granted) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (requests_.empty()) {
    return;
  }
  std::unique_ptr<PermissionRequest> request = std::move(requests_.front());
  requests_.pop_front();
  if (granted) {
    request->PermissionGranted();
  } else {
    request->PermissionDenied();
  }
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(PermissionRequestManager);

}  // namespace permissions
