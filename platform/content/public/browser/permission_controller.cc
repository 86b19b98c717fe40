/*
 * Puts one gate in front of the embedder's permission delegate: each query or request checks the
 * sequence, fetches the delegate from the browser context, answers denied itself when a
 * precondition fails, and otherwise forwards the call. The current-document calls also need a
 * frame whose committed origin is not opaque, while the ForOrigin calls take the origin from their
 * caller. Requests answer through a callback, queries by return value.
 */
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

// A delegate that does not override this still answers, so a caller waiting on the callback is not
// left hanging.
void PermissionControllerDelegate::RequestPermissionsForOrigin(
    const std::vector<PermissionType>& permissions, RenderFrameHost* frame,
    const GURL& requesting_origin, bool user_gesture, PermissionStatusesCallback callback) {
  // One status per requested permission keeps the answers matched by position: three permissions
  // give three kDenied, an empty list gives an empty vector. The callback runs before this method
  // returns.
  std::move(callback).Run(std::vector<PermissionStatus>(permissions.size(),
                                                        PermissionStatus::kDenied));
}

PermissionStatus PermissionControllerDelegate::GetPermissionStatusForOrigin(
    PermissionType permission, RenderFrameHost* frame, const GURL& requesting_origin) {
  return PermissionStatus::kDenied;
}

PermissionController::PermissionController(BrowserContext* browser_context)
    : browser_context_(browser_context) {}

PermissionController::~PermissionController() = default;

// Asked of the context on each call rather than cached; null means the context has no delegate,
// which callers must handle.
PermissionControllerDelegate* PermissionController::Delegate() {
  return browser_context_->GetPermissionControllerDelegate();
}

PermissionStatus PermissionController::GetPermissionStatusForCurrentDocument(
    PermissionType permission, RenderFrameHost* frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PermissionControllerDelegate* delegate = Delegate();
  // Until a document commits, the frame's origin is opaque, so there is no site a decision could
  // belong to. The order matters: the null test on the frame must precede the origin lookup.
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
  // A refusal still runs the callback, synchronously, with as many answers as permissions, so
  // callers must be ready for it before this call returns.
  if (!delegate || !frame || frame->GetLastCommittedOrigin().opaque()) {
    std::move(callback).Run(
        std::vector<PermissionStatus>(description.permissions.size(), PermissionStatus::kDenied));
    return;
  }
  delegate->RequestPermissionsFromCurrentDocument(frame, description, std::move(callback));
}

void PermissionController::RequestPermissionsForOrigin(
    const std::vector<PermissionType>& permissions, RenderFrameHost* frame,
    const GURL& requesting_origin, bool user_gesture, PermissionStatusesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PermissionControllerDelegate* delegate = Delegate();
  // The frame's own origin is not tested here, because the decision is keyed to requesting_origin;
  // the delegate gets that origin as given.
  if (!delegate || !frame) {
    std::move(callback).Run(
        std::vector<PermissionStatus>(permissions.size(), PermissionStatus::kDenied));
    return;
  }
  delegate->RequestPermissionsForOrigin(permissions, frame, requesting_origin, user_gesture,
                                        std::move(callback));
}

PermissionStatus PermissionController::GetPermissionStatusForOrigin(
    PermissionType permission, RenderFrameHost* frame, const GURL& requesting_origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PermissionControllerDelegate* delegate = Delegate();
  if (!delegate || !frame) {
    return PermissionStatus::kDenied;
  }
  return delegate->GetPermissionStatusForOrigin(permission, frame, requesting_origin);
}

void PermissionController::ResetPermission(PermissionType permission,
                                           const GURL& requesting_origin,
                                           const GURL& embedding_origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // With no delegate there is no stored decision to forget, so the call does nothing.
  if (PermissionControllerDelegate* delegate = Delegate()) {
    delegate->ResetPermission(permission, requesting_origin, embedding_origin);
  }
}

}  // namespace content
