// A browser context's permissions: one permission context per content-
// settings type, each keeping the decisions of its type (as content
// settings of the requesting origin under its top-level origin) and asking
// the user in the page's tab where nothing is decided yet. The permission
// controller's questions for a frame go to the context of the type asked.
//
// Owned by its browser context; UI thread.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_MANAGER_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_MANAGER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "components/permissions/permission_context_base.h"
#include "content/public/browser/permission_controller.h"

namespace permissions {

class PermissionManager : public content::PermissionControllerDelegate {
 public:
  using ContextMap = std::map<ContentSettingsType, std::unique_ptr<PermissionContextBase>>;

  PermissionManager(content::BrowserContext* browser_context, ContextMap contexts);
  PermissionManager(const PermissionManager&) = delete;
  PermissionManager& operator=(const PermissionManager&) = delete;
  ~PermissionManager() override;

  // The content setting that stores `permission`; none for a kind the
  // browser does not keep.
  static std::optional<ContentSettingsType> ContentSettingsTypeOf(
      content::PermissionType permission);
  static content::PermissionStatus StatusOf(ContentSetting setting);

  content::BrowserContext* browser_context() const { return browser_context_; }

  // The context of `type`, or null (none, or after Shutdown()).
  PermissionContextBase* GetPermissionContext(ContentSettingsType type);

  // Destroys every context: pending requests are forgotten, and their
  // prompts' answers go nowhere.
  virtual void Shutdown();

  // content::PermissionControllerDelegate:
  content::PermissionStatus GetPermissionStatusForCurrentDocument(
      content::PermissionType permission, content::RenderFrameHost* frame) override;
  void RequestPermissionsFromCurrentDocument(
      content::RenderFrameHost* frame, const content::PermissionRequestDescription& description,
      content::PermissionStatusesCallback callback) override;
  void ResetPermission(content::PermissionType permission, const GURL& requesting_origin,
                       const GURL& embedding_origin) override;

 protected:
  // While not empty, the two current-document paths ask for this origin
  // in place of the frame's document's.
  const GURL& forced_requesting_origin() const { return forced_requesting_origin_; }
  void set_forced_requesting_origin(GURL origin) { forced_requesting_origin_ = std::move(origin); }

 private:
  class PendingRequest;

  void OnContextAnswered(std::shared_ptr<PendingRequest> pending, size_t index,
                         ContentSetting setting);

  content::BrowserContext* const browser_context_;
  ContextMap contexts_;
  GURL forced_requesting_origin_;
  // The frame-local number of the next request (all permissions of one
  // request share it).
  int64_t next_request_local_id_ = 1;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PermissionManager> weak_factory_{this};
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_MANAGER_H_
