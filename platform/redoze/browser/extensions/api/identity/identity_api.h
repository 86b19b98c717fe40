// The identity API of a profile: its token cache, and identity.getAuthToken,
// which answers an extension's OAuth2 access token from the cache or has the
// embedder's minter obtain one (for the scopes of the extension's manifest
// "oauth2" entry, or those the call names).
//
// IdentityAPI: keyed service of each regular profile (off-the-record ones
// use their original's). UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_API_IDENTITY_IDENTITY_API_H_
#define REDOZE_BROWSER_EXTENSIONS_API_IDENTITY_IDENTITY_API_H_

#include <memory>
#include <set>
#include <string>

#include "components/keyed_service/core/keyed_service.h"
#include "extensions/browser/api/identity/identity_token_cache.h"
#include "extensions/browser/api/identity/identity_token_minter.h"
#include "extensions/browser/extension_function.h"
#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace extensions {

class FeatureProvider;

class IdentityAPI : public KeyedService {
 public:
  IdentityAPI();
  ~IdentityAPI() override;

  // The profile's identity API, made on first request.
  static IdentityAPI* GetForBrowserContext(content::BrowserContext* context);

  IdentityTokenCache* token_cache() { return &token_cache_; }

 private:
  IdentityTokenCache token_cache_;
};

class IdentityAPIFactory : public ProfileKeyedServiceFactory {
 public:
  static IdentityAPIFactory* GetInstance();

 private:
  friend class IdentityAPI;
  IdentityAPIFactory();
  ~IdentityAPIFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

class IdentityGetAuthTokenFunction : public ExtensionFunction {
  DECLARE_EXTENSION_FUNCTION("identity.getAuthToken", 0)

 protected:
  ~IdentityGetAuthTokenFunction() override;
  ResponseAction Run() override;

 private:
  void OnMintCompleted();
  void OnMintFailed(const IdentityError& error);
  void OnMintSucceeded(const std::string& access_token,
                       const std::set<std::string>& granted_scopes);
  void ReleaseMinter();

  std::unique_ptr<IdentityTokenMinter> minter_;
};

// The identity namespace: its schema, its rows (extensions holding the
// "identity" permission) and its function.
const char* IdentityAPISchema();
void AddIdentityAPIFeatures(FeatureProvider* provider);
void AddIdentityPermissionFeatures(FeatureProvider* provider);

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_API_IDENTITY_IDENTITY_API_H_
