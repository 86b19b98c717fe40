#include "browser/extensions/api/zelko_shields_api.h"

#include "base/logging.h"
#include "browser/zelko_browser_process.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "url/gurl.h"

namespace extensions::api {

ExtensionFunction::ResponseAction ZelkoShieldsAddSiteCosmeticFilterFunction::Run() {
  EXTENSION_FUNCTION_VALIDATE(args().size() == 2 && args()[0].is_string() &&
                              args()[1].is_string());
  const std::string& host = args()[0].GetString();
  const std::string& selector = args()[1].GetString();
  talvex_shields::AdBlockService* service =
      g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockService() : nullptr;
  if (service && service->custom_filters_provider() &&
      !service->custom_filters_provider()->HideElementOnHost(selector, host)) {
    // The provider refuses a rule that would not be one rule (line breaks).
    LOG(WARNING) << "Cosmetic filter for " << host << " was not added";
  }
  return RespondNow(NoArguments());
}

ExtensionFunction::ResponseAction ZelkoShieldsOpenFilterManagementPageFunction::Run() {
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (!browser->IsAttemptingToCloseBrowser()) {
      browser->AddTabAt(GURL(kFilterManagementURL), -1, /*foreground=*/true);
      break;
    }
  }
  return RespondNow(NoArguments());
}

}  // namespace extensions::api
