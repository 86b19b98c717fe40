// A profile's keeper of permission answers: each permission is a content
// setting of the page's origin (under its top-level origin where the
// setting's scope says so); an undecided one is asked in the page's tab
// (its permission request manager), and the answer is stored.
//
// Owned by its profile; UI thread.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_MANAGER_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_MANAGER_H_

#include <optional>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "content/public/browser/permission_controller.h"

class HostContentSettingsMap;

namespace permissions {

class PermissionManager : public content::PermissionControllerDelegate {
 public:
  // `settings` yields the profile's content-settings map (null once gone).
  explicit PermissionManager(base::RepeatingCallback<HostContentSettingsMap*()> settings);
  PermissionManager(const PermissionManager&) = delete;
  PermissionManager& operator=(const PermissionManager&) = delete;
  ~PermissionManager() override;

  // The content setting that stores `permission`; none for a kind the
  // browser does not keep.
  static std::optional<ContentSettingsType> ContentSettingsTypeOf(
      content::PermissionType permission);

  // content::PermissionControllerDelegate:
  content::PermissionStatus GetPermissionStatusForCurrentDocument(
      content::PermissionType permission, content::RenderFrameHost* frame) override;
  void RequestPermissionsFromCurrentDocument(
      content::RenderFrameHost* frame, const content::PermissionRequestDescription& description,
      content::PermissionStatusesCallback callback) override;

 private:
  class PendingRequest;
  class Prompt;

  content::PermissionStatus StatusFor(content::PermissionType permission,
                                      const GURL& requesting, const GURL& embedding) const;
  void OnPromptAnswered(PendingRequest* pending, size_t index, const GURL& requesting,
                        const GURL& embedding, content::PermissionType permission,
                        bool granted);

  base::RepeatingCallback<HostContentSettingsMap*()> settings_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PermissionManager> weak_factory_{this};
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_MANAGER_H_
