#include "browser/extensions/api/zelko_wallet_api.h"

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

}  // namespace extensions::api
