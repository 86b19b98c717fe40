#include "browser/extensions/api/zelko_wallet_api.h"

#include "browser/ethereum_remote_client/ethereum_remote_client_service.h"
#include "browser/ethereum_remote_client/legacy_wallet_keys.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions::api {

ExtensionFunction::ResponseAction ZelkoWalletReadyFunction::Run() {
  // 1.
  if (zelko::IsTorProfile(Profile::FromBrowserContext(browser_context()))) {
    return RespondNow(Error(kNotAvailableInTorError));
  }
  // 2. A pending request to load the wallet's page is kept by the legacy
  // wallet's loading, which this build does not have: nothing is pending.
  // 3.
  return RespondNow(NoArguments());
}

ExtensionFunction::ResponseAction ZelkoWalletNotifyWalletUnlockFunction::Run() {
  if (zelko::IsTorProfile(Profile::FromBrowserContext(browser_context()))) {
    return RespondNow(Error(kNotAvailableInTorError));
  }
  talvex_wallet::UpdateLastUnlockPref(g_browser_process->local_state());
  return RespondNow(NoArguments());
}

ExtensionFunction::ResponseAction ZelkoWalletGetWalletSeedFunction::Run() {
  EXTENSION_FUNCTION_VALIDATE(args().size() == 1 && args()[0].is_blob());
  const base::Value::BlobStorage& key = args()[0].GetBlob();
  if (key.size() != EthereumRemoteClientService::kKeySize) {
    return RespondNow(Error("Invalid input key size"));
  }
  auto* service = static_cast<EthereumRemoteClientService*>(
      zelko::ProductServiceFactory::GetServiceForContext("EthereumRemoteClientService",
                                                         browser_context()));
  talvex_wallet::SecureByteVector seed =
      service ? service->GetLegacyWalletSeed(key) : talvex_wallet::SecureByteVector();
  if (seed.empty()) {
    return RespondNow(Error("Error getting wallet seed"));
  }
  return RespondNow(WithArguments(base::Value(base::Value::BlobStorage(seed.begin(), seed.end()))));
}

ExtensionFunction::ResponseAction ZelkoWalletGetProjectIDFunction::Run() {
  return RespondNow(WithArguments(legacy_wallet::GetInfuraProjectID()));
}

ExtensionFunction::ResponseAction ZelkoWalletGetZelkoKeyFunction::Run() {
  return RespondNow(WithArguments(legacy_wallet::GetZelkoServicesKey()));
}

}  // namespace extensions::api
