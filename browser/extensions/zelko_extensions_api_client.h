// The core layer's extensions API client: the browser requests that
// extensions' web request observers never see (the sign-in and token
// requests of the outside custodial wallet service, and calls to the local
// IPFS node's API), and the identity token minter (Rozido's authorization
// page in a web authentication flow).
//
// One per browser process, made by the browser-side extensions client; UI
// thread.
#ifndef BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_API_CLIENT_H_
#define BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_API_CLIENT_H_

#include <memory>

#include "extensions/browser/api/extensions_api_client.h"

namespace zelko_extensions {

// The custodial service's hosts, build settings.
const char* CustodianWebDomain();
const char* CustodianSandboxWalletHost();
const char* CustodianApiHost();

class ZelkoExtensionsAPIClient : public extensions::ExtensionsAPIClient {
 public:
  ZelkoExtensionsAPIClient();
  ~ZelkoExtensionsAPIClient() override;

  // extensions::ExtensionsAPIClient:
  bool ShouldHideRequest(content::BrowserContext* context,
                         const extensions::WebRequestInfo& request) const override;
  std::unique_ptr<extensions::IdentityTokenMinter> CreateIdentityTokenMinter() override;
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_API_CLIENT_H_
