// What a permission context is asked: which request of which frame, for
// which origin under which top-level origin, and whether the user's gesture
// started it.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_DATA_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_DATA_H_

#include "components/permissions/permission_request_id.h"
#include "components/permissions/request_type.h"
#include "url/gurl.h"

namespace permissions {

struct PermissionRequestData {
  RequestType request_type = RequestType::kGeolocation;
  PermissionRequestID id;
  bool user_gesture = false;
  GURL requesting_origin;
  // Empty: the requesting origin stands for it.
  GURL embedding_origin;
  // Set for requests that a page element of the embedder started rather
  // than the page's script (the wallet's per-account requests).
  bool embedded_permission_element_initiated = false;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_REQUEST_DATA_H_
