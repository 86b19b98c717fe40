#include "content/public/browser/permission_controller.h"

#include <utility>

#include "content/public/browser/browser_context.h"
#include "content/public/browser/render_frame_host.h"

namespace content {

PermissionRequestDescription::PermissionRequestDescription() = default;
PermissionRequestDescription::PermissionRequestDescription(const PermissionRequestDescription&) =
    default;
PermissionRequestDescription& PermissionRequestDescription::operator=(
    const PermissionRequestDescription&) = default;
PermissionRequestDescription::~PermissionRequestDescription() = default;

PermissionController::PermissionController(BrowserContext* browser_context)
    : browser_context_(browser_context) {}

PermissionController::~PermissionController() = default;

PermissionControllerDelegate* PermissionController::Delegate() {
  return browser_context_->GetPermissionControllerDelegate();
}

PermissionStatus PermissionController::GetPermissionStatusForCurrentDocument(
    PermissionType permission, RenderFrameHost* frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PermissionControllerDelegate* delegate = Delegate();
  if (!delegate || !frame || frame->GetLastCommittedOrigin().opaque()) {
    return PermissionStatus::kDenied;
  }
  return delegate->GetPermissionStatusForCurrentDocument(permission, frame);
}

void PermissionController::RequestPermissionsFromCurrentDocument(
    RenderFrameHost* frame, const PermissionRequestDescription& description,
    PermissionStatusesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PermissionControllerDelegate* delegate = Delegate();
  if (!delegate || !frame || frame->GetLastCommittedOrigin().opaque()) {
    std::move(callback).Run(
        std::vector<PermissionStatus>(description.permissions.size(), PermissionStatus::kDenied));
    return;
  }
  delegate->RequestPermissionsFromCurrentDocument(frame, description, std::move(callback));
}

}  // namespace content
