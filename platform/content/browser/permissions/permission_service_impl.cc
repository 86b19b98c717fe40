/*
 * Answers a frame's permission queries and requests by translating between the mojo enumerations
 * and the browser's own. Both calls look the frame up first and answer "denied" if it is gone,
 * then pass the translated type to the browser context's permission controller. A query is
 * answered before the call returns, while a request is answered through OnRequestAnswered when the
 * controller reports back.
 */
#include "content/browser/permissions/permission_service_impl.h"

#include <utility>

#include "content/public/browser/browser_context.h"
#include "content/public/browser/render_frame_host.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"

namespace content {

// static
void PermissionServiceImpl::Create(
    RenderFrameHost* frame, mojo::PendingReceiver<content::mojom::PermissionService> receiver) {
  // The pipe owns the service and deletes it on disconnect, so no caller may keep a pointer to it.
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<PermissionServiceImpl>(frame->GetProcessId(), frame->GetFrameTreeNodeId()),
      std::move(receiver));
}

PermissionServiceImpl::PermissionServiceImpl(int process_id, int routing_id)
    : process_id_(process_id), routing_id_(routing_id) {}

PermissionServiceImpl::~PermissionServiceImpl() = default;

// static
PermissionType PermissionServiceImpl::TypeOf(content::mojom::PermissionName name) {
  switch (name) {
    case content::mojom::PermissionName::kGeolocation:
      return PermissionType::kGeolocation;
    case content::mojom::PermissionName::kNotifications:
      return PermissionType::kNotifications;
    case content::mojom::PermissionName::kCamera:
      return PermissionType::kVideoCapture;
    case content::mojom::PermissionName::kMicrophone:
      return PermissionType::kAudioCapture;
  }
  return PermissionType::kGeolocation;
}

// static
content::mojom::PermissionStatus PermissionServiceImpl::StatusOf(PermissionStatus status) {
  // A number outside the enumeration matches no case and falls out of the switch to "denied", so
  // an unknown status never grants anything.
  switch (status) {
    case PermissionStatus::kGranted:
      return content::mojom::PermissionStatus::kGranted;
    case PermissionStatus::kDenied:
      return content::mojom::PermissionStatus::kDenied;
    case PermissionStatus::kAsk:
      return content::mojom::PermissionStatus::kAsk;
  }
  return content::mojom::PermissionStatus::kDenied;
}

RenderFrameHost* PermissionServiceImpl::Frame() const {
  return RenderFrameHost::FromID(process_id_, routing_id_);
}

void PermissionServiceImpl::HasPermission(content::mojom::PermissionName name,
                                          HasPermissionCallback callback) {
  RenderFrameHost* frame = Frame();
  if (!frame) {
    // The reply must run even without a frame: mojo does not allow a response callback to be
    // dropped while its pipe is still open.
    std::move(callback).Run(content::mojom::PermissionStatus::kDenied);
    return;
  }
  std::move(callback).Run(StatusOf(
      frame->GetBrowserContext()->GetPermissionController()->GetPermissionStatusForCurrentDocument(
          TypeOf(name), frame)));
}

void PermissionServiceImpl::RequestPermission(content::mojom::PermissionName name,
                                              RequestPermissionCallback callback) {
  RenderFrameHost* frame = Frame();
  if (!frame) {
    std::move(callback).Run(content::mojom::PermissionStatus::kDenied);
    return;
  }
  PermissionRequestDescription description;
  description.permissions = {TypeOf(name)};
  // The browser's own record of the user's activation, not the page's word.
  description.user_gesture = frame->HasTransientUserActivation();
  // The answer may come after the pipe has closed and deleted this object; the weak pointer then
  // turns it into a no-op, and the reply is dropped with it.
  frame->GetBrowserContext()->GetPermissionController()->RequestPermissionsFromCurrentDocument(
      frame, description,
      base::BindOnce(&PermissionServiceImpl::OnRequestAnswered, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void PermissionServiceImpl::OnRequestAnswered(RequestPermissionCallback callback,
                                              const std::vector<PermissionStatus>& statuses) {
  // One type was asked for, so exactly one status is expected: {kGranted} answers granted. An
  // empty list or one with several entries answers denied, and the size check also keeps front()
  // from being called on an empty vector.
  std::move(callback).Run(statuses.size() == 1 ? StatusOf(statuses.front())
                                               : content::mojom::PermissionStatus::kDenied);
}

}  // namespace content
