// Names one permission request of a frame: the renderer process and frame it
// came from and a number the frame's document gave it. Pending requests are
// kept under its text form, "<process>,<frame>,<request>".
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_ID_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_ID_H_

#include <compare>
#include <cstdint>
#include <string>

namespace permissions {

class PermissionRequestID {
 public:
  PermissionRequestID() = default;
  PermissionRequestID(int render_process_id, int render_frame_id, int64_t request_local_id)
      : render_process_id_(render_process_id),
        render_frame_id_(render_frame_id),
        request_local_id_(request_local_id) {}

  int render_process_id() const { return render_process_id_; }
  int render_frame_id() const { return render_frame_id_; }
  int64_t request_local_id() const { return request_local_id_; }

  // "%d,%d,%lld" of the three numbers.
  std::string ToString() const;

  friend auto operator<=>(const PermissionRequestID&, const PermissionRequestID&) = default;

 private:
  int render_process_id_ = 0;
  int render_frame_id_ = 0;
  int64_t request_local_id_ = 0;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_ID_H_
