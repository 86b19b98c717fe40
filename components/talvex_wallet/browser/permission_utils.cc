/*
 * Adapts the permission layer's origin functions, which return optionals, to a bool result with
 * out-parameters. Each wallet call first maps its numeric request type through WalletTypeOf and
 * fails for an unknown number before anything is forwarded. Outputs are written only once the
 * forwarded call has succeeded, so on false they keep their earlier values.
 */
#include "components/talvex_wallet/browser/permission_utils.h"

#include <optional>
#include <utility>

#include "components/permissions/permission_origins.h"

#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace talvex_wallet {

namespace {

// The permission layer's type of a wallet request type; none for others.
std::optional<permissions::RequestType> WalletTypeOf(int32_t request_type) {
  if (request_type == kEthereumAccountsRequestType) {
    return permissions::RequestType::kZelkoEthereum;
  }
  if (request_type == kSolanaAccountsRequestType) {
    return permissions::RequestType::kZelkoSolana;
  }
  return std::nullopt;
}

}  // namespace

bool AppendToOriginHost(const url::Origin& origin, std::string_view suffix,
                        url::Origin* out) {
  std::optional<url::Origin> result = permissions::AppendToOriginHost(origin, suffix);
  if (!out || !result) return false;
  *out = std::move(*result);
  return true;
}

bool GetConcatOriginFromWalletAddresses(int32_t request_type,
                                        const url::Origin& origin,
                                        std::string_view account,
                                        url::Origin* out) {
  const std::optional<permissions::RequestType> type = WalletTypeOf(request_type);
  // A null `out` is a refusal here, unlike in the parsing function, where outputs are optional.
  if (!out || !type) return false;
  std::optional<url::Origin> result =
      permissions::GetConcatOriginFromWalletAddresses(*type, origin, account);
  if (!result) return false;
  *out = std::move(*result);
  return true;
}

bool ParseWalletPermissionRequestingOrigin(
    int32_t request_type, const url::Origin& origin, bool single,
    url::Origin* site_origin, std::string* account,
    std::vector<std::string>* accounts) {
  const std::optional<permissions::RequestType> type = WalletTypeOf(request_type);
  if (!type) return false;
  std::optional<permissions::WalletPermissionOrigin> parsed =
      permissions::ParseWalletPermissionRequestingOrigin(*type, origin, single);
  if (!parsed) return false;
  // The parsed site arrives as text and goes through GURL to become an origin again.
  if (site_origin) {
    *site_origin = url::Origin::Create(GURL(parsed->site_origin_serialization));
  }
  // The form decides which output is filled: `account` for the one-account form, `accounts` for
  // the list form. The other is left untouched even when it is given.
  if (single && account && !parsed->accounts.empty()) *account = parsed->accounts.front();
  if (!single && accounts) {
    accounts->insert(accounts->end(), parsed->accounts.begin(), parsed->accounts.end());
  }
  return true;
}

}  // namespace talvex_wallet
