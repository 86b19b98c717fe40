// The core layer's configuration of the extension updater's update client:
// the platform's, except that it always reports the channel "stable" and
// never sends cookies with its checks and downloads.
//
// Reference-counted; made on the UI thread.
#ifndef BROWSER_EXTENSIONS_UPDATER_ZELKO_UPDATE_CLIENT_CONFIG_H_
#define BROWSER_EXTENSIONS_UPDATER_ZELKO_UPDATE_CLIENT_CONFIG_H_

#include <optional>
#include <string>

#include "redoze/browser/extensions/updater/extension_update_client_config.h"

namespace zelko_extensions {

class ZelkoUpdateClientConfig : public extensions::ExtensionUpdateClientConfig {
 public:
  // What the extension updater makes (ExtensionUpdateClientConfig::SetFactory).
  static scoped_refptr<extensions::ExtensionUpdateClientConfig> Create(
      content::BrowserContext* context, std::optional<GURL> update_url_override);

  using extensions::ExtensionUpdateClientConfig::ExtensionUpdateClientConfig;

  // extensions::ExtensionUpdateClientConfig:
  std::string GetChannel() const override;

 protected:
  ~ZelkoUpdateClientConfig() override;

  // extensions::ExtensionUpdateClientConfig:
  bool ShouldSendCookies(const GURL& url) const override;
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_UPDATER_ZELKO_UPDATE_CLIENT_CONFIG_H_
