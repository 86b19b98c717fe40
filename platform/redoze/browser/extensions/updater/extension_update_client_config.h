// The update client configuration of a profile's extension updater: where
// checks go (the platform's extension update service, or the address the
// caller names), the channel they report and the network they use. The
// embedder may make its own subclass (SetFactory).
//
// Reference-counted; made and used on the UI thread, read by the update
// client on any sequence.
#ifndef REDOZE_BROWSER_EXTENSIONS_UPDATER_EXTENSION_UPDATE_CLIENT_CONFIG_H_
#define REDOZE_BROWSER_EXTENSIONS_UPDATER_EXTENSION_UPDATE_CLIENT_CONFIG_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/update_client/configurator.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
class CookieManager;
}

namespace extensions {

inline constexpr char kDefaultExtensionUpdateURL[] =
    "https://extension-updates.durezevi.org/service/update2/json";

class ExtensionUpdateClientConfig : public update_client::Configurator {
 public:
  using Factory = scoped_refptr<ExtensionUpdateClientConfig> (*)(
      content::BrowserContext* context, std::optional<GURL> update_url_override);

  // The configuration the extension updater uses: the embedder's, when it
  // set a factory, else the platform's.
  static scoped_refptr<ExtensionUpdateClientConfig> Create(content::BrowserContext* context,
                                                           std::optional<GURL> update_url_override);
  static void SetFactory(Factory factory);

  ExtensionUpdateClientConfig(content::BrowserContext* context,
                              std::optional<GURL> update_url_override);

  // update_client::Configurator:
  base::TimeDelta InitialDelay() const override;
  base::TimeDelta NextCheckDelay() const override;
  base::TimeDelta OnDemandDelay() const override;
  base::TimeDelta UpdateDelay() const override;
  std::vector<GURL> UpdateUrl() const override;
  std::vector<GURL> PingUrl() const override;
  std::string GetProdId() const override;
  base::Version GetBrowserVersion() const override;
  // The browser's channel ("stable", "beta", "dev", "canary", "unknown").
  std::string GetChannel() const override;
  std::string GetLang() const override;
  std::string GetOSLongName() const override;
  std::map<std::string, std::string> ExtraRequestParams() const override;
  std::map<std::string, std::string> ExtraRequestHeaders() const override;
  std::string GetDownloadPreference() const override;
  // The network fetcher factory, made on first request and kept: the
  // context's browser-process network, with the context's cookies on the
  // requests for which ShouldSendCookies answers yes (and that do not omit
  // credentials, as the update client's own do).
  scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() override;
  bool EnabledDeltas() const override;
  bool EnabledBackgroundDownloader() const override;
  bool EnabledCupSigning() const override;
  PrefService* GetPrefService() const override;
  update_client::PersistedData* GetPersistedData() const override;
  bool IsPerUserInstall() const override;
  std::optional<bool> IsMachineExternallyManaged() const override;
  update_client::UpdaterStateProvider GetUpdaterStateProvider() const override;
  std::optional<base::FilePath> GetCrxCachePath() const override;
  bool IsConnectionMetered() const override;

 protected:
  ~ExtensionUpdateClientConfig() override;

  // Whether a check or download to `url` carries the context's cookies
  // (the platform's rule: those of the update service itself).
  virtual bool ShouldSendCookies(const GURL& url) const;

  content::BrowserContext* browser_context() const { return context_; }

 private:
  content::BrowserContext* const context_;
  const std::optional<GURL> update_url_override_;
  base::WeakPtr<content::CookieManager> cookie_manager_;
  scoped_refptr<network::SharedURLLoaderFactory> network_;
  scoped_refptr<network::SharedURLLoaderFactory> fetcher_factory_;
  std::unique_ptr<update_client::PersistedData> persisted_data_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_UPDATER_EXTENSION_UPDATE_CLIENT_CONFIG_H_
