/*
 * Lists the extension functions each layer implements and hands them to the browser's function
 * registry. A provider's RegisterExtensionFunctions call goes straight to its layer's RegisterAll,
 * which names each function class as a template argument. The core and product lists share no
 * class, and a layer's functions are registered only if its provider has been added to the browser
 * client.
 */
#include "browser/extensions/zelko_extensions_browser_api_provider.h"

#include "browser/extensions/api/ipfs_api.h"
#include "browser/extensions/api/zelko_shields_api.h"
#include "browser/extensions/api/zelko_theme_api.h"
#include "browser/extensions/api/zelko_wallet_api.h"
#include "extensions/browser/extension_function_registry.h"

namespace zelko_extensions {

namespace api = extensions::api;

// static
void ZelkoGeneratedFunctionRegistry::RegisterAll(extensions::ExtensionFunctionRegistry* r) {
  // A new core function needs its own line here as well as its class, since nothing collects the
  // classes automatically. The list holds 26: one for zelkoTalk, three for zelkoTheme and 22 for
  // ipfs.
  r->RegisterFunction<api::ZelkoTalkIsSupportedFunction>();
  r->RegisterFunction<api::ZelkoThemeGetZelkoThemeListFunction>();
  r->RegisterFunction<api::ZelkoThemeGetZelkoThemeTypeFunction>();
  r->RegisterFunction<api::ZelkoThemeSetZelkoThemeTypeFunction>();
  r->RegisterFunction<api::IpfsGetIpnsKeysListFunction>();
  r->RegisterFunction<api::IpfsGetIpfsPeersListFunction>();
  r->RegisterFunction<api::IpfsRemoveIpfsPeerFunction>();
  r->RegisterFunction<api::IpfsAddIpfsPeerFunction>();
  r->RegisterFunction<api::IpfsAddIpnsKeyFunction>();
  r->RegisterFunction<api::IpfsRotateKeyFunction>();
  r->RegisterFunction<api::IpfsRemoveIpnsKeyFunction>();
  r->RegisterFunction<api::IpfsGetResolveMethodListFunction>();
  r->RegisterFunction<api::IpfsGetIPFSEnabledFunction>();
  r->RegisterFunction<api::IpfsGetResolveMethodTypeFunction>();
  r->RegisterFunction<api::IpfsLaunchFunction>();
  r->RegisterFunction<api::IpfsShutdownFunction>();
  r->RegisterFunction<api::IpfsGetConfigFunction>();
  r->RegisterFunction<api::IpfsGetExecutableAvailableFunction>();
  r->RegisterFunction<api::IpfsResolveIPFSURIFunction>();
  r->RegisterFunction<api::IpfsValidateGatewayUrlFunction>();
  r->RegisterFunction<api::IpfsGetSettingsFunction>();
  r->RegisterFunction<api::IpfsSetResolveMethodFunction>();
  r->RegisterFunction<api::IpfsSetPublicGatewayFunction>();
  r->RegisterFunction<api::IpfsSetPublicNFTGatewayFunction>();
  r->RegisterFunction<api::IpfsSetAutoRedirectToConfiguredGatewayEnabledFunction>();
  r->RegisterFunction<api::IpfsSetGatewayFallbackEnabledFunction>();
}

// static
void TalvexGeneratedFunctionRegistry::RegisterAll(extensions::ExtensionFunctionRegistry* r) {
  // The product layer's 16 functions: three for the theme, two for shields and eleven for the
  // wallet. The shields and wallet classes carry the Zelko prefix yet belong to this layer, so the
  // prefix does not tell which list a class is in.
  r->RegisterFunction<api::TalvexThemeGetTalvexThemeListFunction>();
  r->RegisterFunction<api::TalvexThemeGetTalvexThemeTypeFunction>();
  r->RegisterFunction<api::TalvexThemeSetTalvexThemeTypeFunction>();
  r->RegisterFunction<api::ZelkoShieldsAddSiteCosmeticFilterFunction>();
  r->RegisterFunction<api::ZelkoShieldsOpenFilterManagementPageFunction>();
  r->RegisterFunction<api::ZelkoWalletReadyFunction>();
  r->RegisterFunction<api::ZelkoWalletShouldPromptForSetupFunction>();
  r->RegisterFunction<api::ZelkoWalletNotifyWalletUnlockFunction>();
  r->RegisterFunction<api::ZelkoWalletGetWalletSeedFunction>();
  r->RegisterFunction<api::ZelkoWalletGetProjectIDFunction>();
  r->RegisterFunction<api::ZelkoWalletGetZelkoKeyFunction>();
  r->RegisterFunction<api::ZelkoWalletResetWalletFunction>();
  r->RegisterFunction<api::ZelkoWalletGetWeb3ProviderFunction>();
  r->RegisterFunction<api::ZelkoWalletGetWeb3ProviderListFunction>();
  r->RegisterFunction<api::ZelkoWalletIsNativeWalletEnabledFunction>();
  r->RegisterFunction<api::ZelkoWalletLoadUIFunction>();
}

void ZelkoExtensionsBrowserAPIProvider::RegisterExtensionFunctions(
    extensions::ExtensionFunctionRegistry* registry) {
  // The core list only; ZelkoExtensionsBrowserClient adds this provider in its constructor, after
  // the platform's.
  ZelkoGeneratedFunctionRegistry::RegisterAll(registry);
}

void TalvexExtensionsBrowserAPIProvider::RegisterExtensionFunctions(
    extensions::ExtensionFunctionRegistry* registry) {
  // Added by ZelkoExtensionsClients once the browser client exists, so these functions come after
  // the core ones.
  TalvexGeneratedFunctionRegistry::RegisterAll(registry);
}

}  // namespace zelko_extensions
