// Hears every decision a permission context takes from a prompt, before the
// decision is stored: the embedder's keeper of time-limited decisions is
// one. A context reaches it through its getter for the browser context.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_DECISION_RECORDER_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_DECISION_RECORDER_H_

#include "base/functional/callback.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
}

namespace permissions {

class PermissionRequest;

class PermissionDecisionRecorder {
 public:
  virtual ~PermissionDecisionRecorder() = default;
  // `request` was answered with `setting` (ALLOW, BLOCK or DEFAULT for a
  // dismissal) for the pair of origins.
  virtual void PermissionDecided(const PermissionRequest& request, const GURL& requesting_origin,
                                 const GURL& embedding_origin, ContentSetting setting,
                                 bool is_one_time) = 0;
};

// The recorder of a browser context; may give none.
using PermissionDecisionRecorderGetter =
    base::RepeatingCallback<PermissionDecisionRecorder*(content::BrowserContext*)>;

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_DECISION_RECORDER_H_
