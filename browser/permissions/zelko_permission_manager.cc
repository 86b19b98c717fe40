#include "browser/permissions/zelko_permission_manager.h"

#include <utility>

#include "browser/geolocation/zelko_geolocation_permission_context_delegate.h"
#include "components/permissions/permission_context_base.h"
#include "redoze/browser/permissions/permission_manager_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

// The product's own permissions are not kept from pages served without
// encryption: the wallet's account origins and the local-access and
// sign-in questions are about the site, not about its transport.
class UnrestrictedPermissionContext : public permissions::PermissionContextBase {
 public:
  using PermissionContextBase::PermissionContextBase;
  bool IsRestrictedToSecureOrigins() const override { return false; }
};

}  // namespace

ZelkoPermissionManager::ZelkoPermissionManager(Profile* profile, ContextMap contexts)
    : permissions::PermissionManager(profile, std::move(contexts)) {}

ZelkoPermissionManager::~ZelkoPermissionManager() = default;

// static
void ZelkoPermissionManager::InstallForAllProfiles() {
  PermissionManagerFactory::SetEmbedderBuilder(&ZelkoPermissionManager::Build);
}

// static
std::unique_ptr<permissions::PermissionManager> ZelkoPermissionManager::Build(Profile* profile) {
  // 1. The platform's contexts; the geolocation one with the product's rules.
  ContextMap contexts = PermissionManagerFactory::CreatePlatformContexts(profile);
  contexts[ContentSettingsType::GEOLOCATION] =
      ZelkoGeolocationPermissionContextDelegate::CreateContextForProfile(profile);
  // 2. The product's, each replacing any of its type.
  for (ContentSettingsType type :
       {ContentSettingsType::ZELKO_ETHEREUM, ContentSettingsType::ZELKO_SOLANA,
        ContentSettingsType::ZELKO_ROZIDO_SIGN_IN, ContentSettingsType::ZELKO_LOCALHOST_ACCESS}) {
    contexts[type] = std::make_unique<UnrestrictedPermissionContext>(
        profile, type, PermissionManagerFactory::SettingsGetterOf(profile));
  }
  // 4.
  return std::make_unique<ZelkoPermissionManager>(profile, std::move(contexts));
}

void ZelkoPermissionManager::RequestPermissionsForOrigin(
    const std::vector<content::PermissionType>& permissions, content::RenderFrameHost* frame,
    const GURL& requesting_origin, bool user_gesture,
    content::PermissionStatusesCallback callback) {
  // 1.-4. The request path copies the origin before this returns.
  const GURL previous = forced_requesting_origin();
  set_forced_requesting_origin(requesting_origin);
  content::PermissionRequestDescription description;
  description.permissions = permissions;
  description.user_gesture = user_gesture;
  description.requesting_origin = requesting_origin;
  RequestPermissionsFromCurrentDocument(frame, description, std::move(callback));
  set_forced_requesting_origin(previous);
}

content::PermissionStatus ZelkoPermissionManager::GetPermissionStatusForOrigin(
    content::PermissionType permission, content::RenderFrameHost* frame,
    const GURL& requesting_origin) {
  const GURL previous = forced_requesting_origin();
  set_forced_requesting_origin(requesting_origin);
  const content::PermissionStatus status =
      GetPermissionStatusForCurrentDocument(permission, frame);
  set_forced_requesting_origin(previous);
  return status;
}

}  // namespace zelko
