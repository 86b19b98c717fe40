#include "components/permissions/permission_request_manager.h"

#include <utility>

namespace permissions {

PermissionRequestManager::PermissionRequestManager(content::WebContents* web_contents)
    : content::WebContentsUserData<PermissionRequestManager>(*web_contents) {}

PermissionRequestManager::~PermissionRequestManager() = default;

void PermissionRequestManager::AddRequest(std::unique_ptr<PermissionRequest> request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (request) {
    requests_.push_back(std::move(request));
  }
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
