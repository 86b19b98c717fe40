#include "browser/extensions/zelko_extensions_browser_client.h"

#include "browser/extensions/api/settings_private/talvex_prefs_util.h"
#include "browser/extensions/zelko_extensions_api_provider.h"
#include "browser/extensions/updater/zelko_update_client_config.h"
#include "browser/extensions/zelko_extension_service.h"
#include "extensions/common/permissions/permissions_info.h"
#include "browser/extensions/zelko_extensions_api_client.h"
#include "browser/extensions/zelko_extensions_browser_api_provider.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/extensions/api/durezevi_extensions_api_providers.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"

namespace zelko_extensions {

ZelkoExtensionsBrowserClient::ZelkoExtensionsBrowserClient() {
  // The process's extensions API client is the core layer's.
  SetAPIClient(std::make_unique<ZelkoExtensionsAPIClient>());
  // The platform's own functions first, then the core layer's.
  AddAPIProvider(std::make_unique<extensions::DurezeviExtensionsBrowserAPIProvider>());
  AddAPIProvider(std::make_unique<ZelkoExtensionsBrowserAPIProvider>());
}

ZelkoExtensionsBrowserClient::~ZelkoExtensionsBrowserClient() = default;

scoped_refptr<const extensions::Extension> ZelkoExtensionsBrowserClient::GetEnabledExtension(
    content::BrowserContext* context, const std::string& id) const {
  extensions::ExtensionRegistry* registry =
      context ? extensions::ExtensionRegistryFactory::GetForBrowserContext(context) : nullptr;
  if (!registry || !registry->IsEnabled(id)) {
    return nullptr;
  }
  return registry->GetInstalledExtension(id);
}

ZelkoExtensionsClients::ZelkoExtensionsClients() {
  // 1. The common side: the platform's provider, the core layer's, then
  // the product's.
  common_.AddAPIProvider(std::make_unique<extensions::DurezeviExtensionsAPIProvider>());
  common_.AddAPIProvider(std::make_unique<ZelkoExtensionsAPIProvider>());
  common_.AddAPIProvider(std::make_unique<TalvexExtensionsAPIProvider>());
  common_.set_channel(
      static_cast<extensions::Channel>(static_cast<int>(durezevi::GetChannel())));
  extensions::ExtensionsClient::Set(&common_);
  // 2. The browser side: the core functions came with the client.
  browser_.AddAPIProvider(std::make_unique<TalvexExtensionsBrowserAPIProvider>());
  extensions::ExtensionsBrowserClient::Set(&browser_);
  // 3. The permission table ends with the IPFS permissions.
  const extensions::APIPermissionInfo ipfs_permissions[] = {
      {750, "ipfs", extensions::kFlagImpliesFullURLAccess},
      {751, "ipfsPrivate", extensions::kFlagImpliesFullURLAccess},
  };
  extensions::PermissionsInfo::GetInstance()->RegisterPermissions(ipfs_permissions);
  // The settings pages see the core layer's preference keys and the
  // product's.
  extensions::settings_private::TalvexPrefsUtil::InstallFactory();
  // 4. Extension updates are checked with the core layer's configuration.
  extensions::ExtensionUpdateClientConfig::SetFactory(&ZelkoUpdateClientConfig::Create);
  // 5. Profiles' extension services are the core layer's.
  extensions::ExtensionService::SetFactory(&ZelkoExtensionService::Create);
}

ZelkoExtensionsClients::~ZelkoExtensionsClients() {
  extensions::settings_private::PrefsUtil::SetFactory(nullptr);
  extensions::ExtensionUpdateClientConfig::SetFactory(nullptr);
  extensions::ExtensionService::SetFactory(nullptr);
  if (extensions::ExtensionsBrowserClient::Get() == &browser_) {
    extensions::ExtensionsBrowserClient::Set(nullptr);
  }
  if (extensions::ExtensionsClient::Get() == &common_) {
    extensions::ExtensionsClient::Set(nullptr);
  }
}

}  // namespace zelko_extensions
