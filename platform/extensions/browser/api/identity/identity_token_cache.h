// The identity API's tokens of one browser context: the access token minted
// for each extension, account and scope set, until it expires.
//
// Owned by the context's identity API; UI thread.
#ifndef EXTENSIONS_BROWSER_API_IDENTITY_IDENTITY_TOKEN_CACHE_H_
#define EXTENSIONS_BROWSER_API_IDENTITY_IDENTITY_TOKEN_CACHE_H_

#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "extensions/browser/api/identity/identity_token_minter.h"

namespace extensions {

class IdentityTokenCache {
 public:
  struct Token {
    std::string access_token;
    std::set<std::string> granted_scopes;
    base::Time expiration;
  };

  IdentityTokenCache();
  IdentityTokenCache(const IdentityTokenCache&) = delete;
  IdentityTokenCache& operator=(const IdentityTokenCache&) = delete;
  ~IdentityTokenCache();

  // Keeps `access_token` for `key` for `lifetime` (zero or less: already
  // expired), replacing what was there.
  void SetToken(const ExtensionTokenKey& key, std::string access_token,
                std::set<std::string> granted_scopes, base::TimeDelta lifetime);
  // The token of `key` while it has not expired; an expired one is dropped.
  std::optional<Token> GetToken(const ExtensionTokenKey& key);
  // The entry of `key`, expired or not (for tests of the lifetime).
  const Token* PeekToken(const ExtensionTokenKey& key) const;
  void EraseToken(const ExtensionTokenKey& key);
  void EraseAllTokensForExtension(const ExtensionId& extension_id);

 private:
  std::map<ExtensionTokenKey, Token> tokens_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_API_IDENTITY_IDENTITY_TOKEN_CACHE_H_
