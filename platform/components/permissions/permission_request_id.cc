/*
 * Builds the text key of a request: process 3, frame 7, request 12 gives "3,7,12".
 */
#include "components/permissions/permission_request_id.h"

#include "base/strings/stringprintf.h"

namespace permissions {

std::string PermissionRequestID::ToString() const {
  return base::StringPrintf("%d,%d,%lld", render_process_id_, render_frame_id_,
                            static_cast<long long>(request_local_id_));
}

}  // namespace permissions
