// The product's permission manager of every profile: the platform's, with
// the product's permission contexts beside the platform's and two questions
// the wallet asks on behalf of an origin other than the frame's own (an
// account origin, see ZelkoWalletPermissionContext): a request, and the
// status, for that origin.
//
// Built for each profile by the platform's permission-manager factory once
// InstallForAllProfiles() has run. UI thread.
#ifndef BROWSER_PERMISSIONS_ZELKO_PERMISSION_MANAGER_H_
#define BROWSER_PERMISSIONS_ZELKO_PERMISSION_MANAGER_H_

#include <memory>

#include "components/permissions/permission_manager.h"

class Profile;

namespace zelko {

class ZelkoPermissionManager : public permissions::PermissionManager {
 public:
  ZelkoPermissionManager(Profile* profile, ContextMap contexts);
  ~ZelkoPermissionManager() override;

  // Makes every profile's permission manager this one; once at start.
  static void InstallForAllProfiles();
  // The platform's contexts, then the product's four (each replacing one
  // of the same type), each told of the lifetime manager.
  static std::unique_ptr<permissions::PermissionManager> Build(Profile* profile);

  // permissions::PermissionManager:
  void RequestPermissionsForOrigin(const std::vector<content::PermissionType>& permissions,
                                   content::RenderFrameHost* frame, const GURL& requesting_origin,
                                   bool user_gesture,
                                   content::PermissionStatusesCallback callback) override;
  content::PermissionStatus GetPermissionStatusForOrigin(content::PermissionType permission,
                                                         content::RenderFrameHost* frame,
                                                         const GURL& requesting_origin) override;
};

}  // namespace zelko

#endif  // BROWSER_PERMISSIONS_ZELKO_PERMISSION_MANAGER_H_
