#include "browser/permissions/zelko_permission_manager.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "browser/geolocation/zelko_geolocation_permission_context_delegate.h"
#include "browser/permissions/permission_lifetime_manager_factory.h"
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"
#include "browser/ui/views/permission_bubble/zelko_permission_prompt_controls.h"
#include "browser/zelko_features.h"
#include "components/permissions/permission_context_base.h"
#include "components/permissions/permission_request_manager.h"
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
  // The per-account requests of one wallet request share one prompt.
  permissions::PermissionRequestManager::SetEmbedderGroupingRule(
      &ZelkoWalletPermissionContext::GroupsInOnePrompt);
  // Every prompt bubble gets the product's controls.
  InstallZelkoPermissionPromptControls();
}

// static
std::unique_ptr<permissions::PermissionManager> ZelkoPermissionManager::Build(Profile* profile) {
  // 1. The platform's contexts; the geolocation one with the product's rules.
  ContextMap contexts = PermissionManagerFactory::CreatePlatformContexts(profile);
  contexts[ContentSettingsType::GEOLOCATION] =
      ZelkoGeolocationPermissionContextDelegate::CreateContextForProfile(profile);
  // 2. The product's, each replacing any of its type.
  for (ContentSettingsType type :
       {ContentSettingsType::ZELKO_ETHEREUM, ContentSettingsType::ZELKO_SOLANA}) {
    contexts[type] = std::make_unique<ZelkoWalletPermissionContext>(
        profile, type, PermissionManagerFactory::SettingsGetterOf(profile));
  }
  for (ContentSettingsType type :
       {ContentSettingsType::ZELKO_ROZIDO_SIGN_IN, ContentSettingsType::ZELKO_LOCALHOST_ACCESS}) {
    contexts[type] = std::make_unique<UnrestrictedPermissionContext>(
        profile, type, PermissionManagerFactory::SettingsGetterOf(profile));
  }
  // 3. Every decision is told to the profile's lifetime manager.
  if (base::FeatureList::IsEnabled(features::kPermissionLifetime)) {
    const permissions::PermissionDecisionRecorderGetter getter =
        base::BindRepeating(&PermissionLifetimeManagerFactory::GetRecorderForBrowserContext);
    for (auto& [type, context] : contexts) {
      context->set_lifetime_manager_getter(getter);
    }
    // Made now, before the first question is answered from a stored
    // decision: what ran out while the browser was closed ends first.
    PermissionLifetimeManagerFactory::GetForBrowserContext(profile);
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
