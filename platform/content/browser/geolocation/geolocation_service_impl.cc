/*
 * Answers a frame's position queries, at most one permission request per connection. The first
 * query looks the frame up, asks the permission controller and resumes in OnPermission, which
 * replies with a copy of the process-wide override or an error; later ones are kept in waiting_.
 * Frames are known by two ids, not a pointer, because the pipe sets the service's lifetime and the
 * frame may go first.
 */
#include "content/browser/geolocation/geolocation_service_impl.h"

#include <utility>


#include "content/public/browser/browser_context.h"
#include "content/public/browser/render_frame_host.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"

namespace content {
namespace {

// The override is read and written on the UI thread only.
device::mojom::GeopositionPtr& PositionOverride() {
  // Never destroyed: the process ends with it.
  static device::mojom::GeopositionPtr* const position = new device::mojom::GeopositionPtr();
  return *position;
}

// The codes are those of the web's GeolocationPositionError: 1 for permission denied, 2 for
// position unavailable. The result's position is left unset.
device::mojom::GeopositionResultPtr Error(int32_t code, const char* message) {
  auto result = device::mojom::GeopositionResult::New();
  result->error_code = code;
  result->error_message = message;
  return result;
}

}  // namespace

// static
void GeolocationServiceImpl::Create(RenderFrameHost* frame,
                                    mojo::PendingReceiver<device::mojom::Geolocation> receiver) {
  // The receiver owns the service and deletes it when the pipe closes, so no caller keeps a
  // pointer to it.
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<GeolocationServiceImpl>(frame->GetProcessId(),
                                               frame->GetFrameTreeNodeId()),
      std::move(receiver));
}

// static
void GeolocationServiceImpl::SetPositionOverride(device::mojom::GeopositionPtr position) {
  PositionOverride() = std::move(position);
}

GeolocationServiceImpl::GeolocationServiceImpl(int process_id, int routing_id)
    : process_id_(process_id), routing_id_(routing_id) {}

GeolocationServiceImpl::~GeolocationServiceImpl() = default;

void GeolocationServiceImpl::SetHighAccuracy(bool high_accuracy) {
  high_accuracy_ = high_accuracy;
}

void GeolocationServiceImpl::QueryNextPosition(QueryNextPositionCallback callback) {
  // A watch's next position: none comes from a fixed source.
  if (answered_first_) {
    waiting_.push_back(std::move(callback));
    return;
  }
  // Set before the permission request, which may finish later: a second query arriving meanwhile
  // is kept in waiting_ instead of asking again. It stays set after an error as well.
  answered_first_ = true;
  RenderFrameHost* frame = RenderFrameHost::FromID(process_id_, routing_id_);
  if (!frame) {
    std::move(callback).Run(Error(2, "The frame is gone."));
    return;
  }
  PermissionRequestDescription description;
  description.permissions = {PermissionType::kGeolocation};
  description.user_gesture = frame->HasTransientUserActivation();
  // The pipe may close while the user decides, which deletes this object; the weak pointer then
  // turns the late answer into a no-op.
  frame->GetBrowserContext()->GetPermissionController()->RequestPermissionsFromCurrentDocument(
      frame, description,
      base::BindOnce(&GeolocationServiceImpl::OnPermission, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void GeolocationServiceImpl::OnPermission(QueryNextPositionCallback callback,
                                          const std::vector<PermissionStatus>& statuses) {
  // One permission was asked for, so one status is expected; any other count is a refusal. Testing
  // the size first keeps front() off an empty vector.
  if (statuses.size() != 1 || statuses.front() != PermissionStatus::kGranted) {
    std::move(callback).Run(Error(1, "User denied Geolocation"));
    return;
  }
  if (!PositionOverride()) {
    std::move(callback).Run(Error(2, "Position unavailable."));
    return;
  }
  auto result = device::mojom::GeopositionResult::New();
  // Cloned because every connection shares the override; moving it out would leave the next query
  // with error 2.
  result->position = PositionOverride()->Clone();
  std::move(callback).Run(std::move(result));
}

}  // namespace content
