// The browser's extension-system clients: the common-side client with the
// product's two API providers (feature rows and schemas of both layers), and
// the browser-side client, which puts the core layer's extensions API client
// in place and registers the core layer's functions as it is made; the browser-process start adds the product layer's after it.
// Both are installed for the process while they live.
//
// Owned by the browser-process object; UI thread.
#ifndef BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_BROWSER_CLIENT_H_
#define BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_BROWSER_CLIENT_H_

#include <memory>
#include <string>

#include "extensions/browser/extensions_browser_client.h"
#include "extensions/common/extensions_client.h"

namespace zelko_extensions {

class ZelkoExtensionsBrowserClient : public extensions::ExtensionsBrowserClient {
 public:
  ZelkoExtensionsBrowserClient();
  ~ZelkoExtensionsBrowserClient() override;

  // extensions::ExtensionsBrowserClient: from the context's registry.
  scoped_refptr<const extensions::Extension> GetEnabledExtension(
      content::BrowserContext* context, const std::string& id) const override;
};

// Makes both clients, installs them and adds the product layer; undone on
// destruction.
class ZelkoExtensionsClients {
 public:
  ZelkoExtensionsClients();
  ZelkoExtensionsClients(const ZelkoExtensionsClients&) = delete;
  ZelkoExtensionsClients& operator=(const ZelkoExtensionsClients&) = delete;
  ~ZelkoExtensionsClients();

  extensions::ExtensionsClient* common() { return &common_; }
  ZelkoExtensionsBrowserClient* browser() { return &browser_; }

 private:
  extensions::ExtensionsClient common_;
  ZelkoExtensionsBrowserClient browser_;
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_EXTENSIONS_BROWSER_CLIENT_H_
