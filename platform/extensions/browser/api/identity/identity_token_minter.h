// What the identity API asks for when a token must be minted: the key a
// token is cached under, the error a minting ends with, and the minter the
// embedder supplies (through ExtensionsAPIClient) that obtains a token for
// an extension's OAuth2 client. One minter serves one call of the token
// function and lives as long as that call.
//
// UI thread.
#ifndef EXTENSIONS_BROWSER_API_IDENTITY_IDENTITY_TOKEN_MINTER_H_
#define EXTENSIONS_BROWSER_API_IDENTITY_IDENTITY_TOKEN_MINTER_H_

#include <set>
#include <string>
#include <tuple>

#include "base/functional/callback.h"
#include "extensions/common/extension.h"

namespace content {
class BrowserContext;
}

namespace extensions {

// Cached tokens are per extension, account and (sorted) set of scopes.
struct ExtensionTokenKey {
  ExtensionId extension_id;
  std::string account_id;
  std::set<std::string> scopes;

  bool operator<(const ExtensionTokenKey& other) const {
    return std::tie(extension_id, account_id, scopes) <
           std::tie(other.extension_id, other.account_id, other.scopes);
  }
  bool operator==(const ExtensionTokenKey& other) const = default;
};

// The states a minting can fail with; each has the text the calling
// extension reads (IdentityErrorText).
enum class IdentityErrorState {
  kNone = 0,
  kInvalidClientId = 2,
  kEmptyScopes = 3,
  kTokenNotGranted = 8,
  kInteractionRequired = 9,
  kUserRejected = 13,
  kPageLoadFailure = 24,
};

struct IdentityError {
  IdentityErrorState state = IdentityErrorState::kNone;
  // Extra text; the state's own text is what the caller reads.
  std::string message;
};

// The text of `state` as identity.getAuthToken reports it.
inline const char* IdentityErrorText(IdentityErrorState state) {
  switch (state) {
    case IdentityErrorState::kInvalidClientId:
      return "Invalid OAuth2 Client ID.";
    case IdentityErrorState::kEmptyScopes:
      return "Invalid OAuth2 scopes.";
    case IdentityErrorState::kTokenNotGranted:
    case IdentityErrorState::kInteractionRequired:
      return "OAuth2 not granted or revoked.";
    case IdentityErrorState::kUserRejected:
      return "The user did not approve access.";
    case IdentityErrorState::kPageLoadFailure:
      return "Authorization page could not be loaded.";
    case IdentityErrorState::kNone:
      break;
  }
  return "The token could not be obtained.";
}

class IdentityTokenMinter {
 public:
  using ErrorCallback = base::OnceCallback<void(const IdentityError& error)>;
  using SuccessCallback = base::OnceCallback<void(const std::string& access_token,
                                                  const std::set<std::string>& granted_scopes)>;

  virtual ~IdentityTokenMinter() = default;

  // Mints a token for `key` with the extension's OAuth2 `client_id`,
  // showing the user a page when `interactive`. `completion` runs first
  // when the minting ends; then exactly one of the two callbacks.
  virtual void Start(content::BrowserContext* context, base::OnceClosure completion,
                     ErrorCallback on_error, SuccessCallback on_success,
                     const std::string& client_id, const ExtensionTokenKey& key,
                     bool interactive, bool user_gesture) = 0;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_API_IDENTITY_IDENTITY_TOKEN_MINTER_H_
