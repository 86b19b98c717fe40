/*
 * Turns the prompt's answer into a content setting for the context's callback: granted is ALLOW,
 * denied is BLOCK and cancelled is DEFAULT. Each callback is moved out as it runs, so a second
 * answer or finish has no effect, and neither has a call on a request made without callbacks.
 */
#include "components/permissions/permission_request.h"

#include <utility>

namespace permissions {

PermissionRequest::PermissionRequest() = default;

PermissionRequest::PermissionRequest(RequestType request_type, GURL requesting_origin) {
  data_.request_type = request_type;
  data_.requesting_origin = std::move(requesting_origin);
}

PermissionRequest::PermissionRequest(const PermissionRequestData& data,
                                     PermissionDecidedCallback decided,
                                     base::OnceClosure finished)
    : data_(data), decided_(std::move(decided)), finished_(std::move(finished)) {}

PermissionRequest::~PermissionRequest() = default;

void PermissionRequest::PermissionGranted() {
  Decide(CONTENT_SETTING_ALLOW, true);
}

void PermissionRequest::PermissionDenied() {
  Decide(CONTENT_SETTING_BLOCK, true);
}

void PermissionRequest::Cancelled(bool is_final_decision) {
  Decide(CONTENT_SETTING_DEFAULT, is_final_decision);
}

void PermissionRequest::RequestFinished() {
  if (finished_) {
    std::move(finished_).Run();
  }
}

void PermissionRequest::Decide(ContentSetting setting, bool is_final_decision) {
  if (decided_) {
    // Answers passed on here are always marked as lasting; a limit chosen in the prompt travels in
    // lifetime().
    std::move(decided_).Run(setting, /*is_one_time=*/false, is_final_decision);
  }
}

}  // namespace permissions
