// Origins of per-account wallet permissions, in the wallet's own terms
// (request types as numbers, results through out-parameters). Each (site,
// account) pair has an origin of its own, the site's origin with the
// account appended to its host, so the permission system keeps one grant
// per account; a pending request for several accounts carries the list
// form "host{addr=A&addr=B}". The forms are the permission layer's
// (components/permissions/permission_origins.h), which these forward to:
// Solana accounts keep their case. Also the address of the panel page that
// connects accounts to a site.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_PERMISSION_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_PERMISSION_UTILS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "components/permissions/request_type.h"

class GURL;
namespace url {
class Origin;
}

namespace talvex_wallet {

// The permission request types of wallet account access.
inline constexpr int32_t kEthereumAccountsRequestType =
    static_cast<int32_t>(permissions::RequestType::kZelkoEthereum);
inline constexpr int32_t kSolanaAccountsRequestType =
    static_cast<int32_t>(permissions::RequestType::kZelkoSolana);

// The origin whose host is `origin`'s host followed by `suffix`; false for
// an empty suffix, an opaque origin or a host the suffix makes invalid.
[[nodiscard]] bool AppendToOriginHost(const url::Origin& origin,
                                      std::string_view suffix,
                                      url::Origin* out);

[[nodiscard]] bool GetConcatOriginFromWalletAddresses(
    int32_t request_type, const url::Origin& origin, std::string_view account,
    url::Origin* out);

// Splits a sub-request origin of the one-account form (`single` set) or the
// list form into the site's origin and its account(s). Accounts are
// appended to `accounts`, which is not cleared. Outputs may be null.
[[nodiscard]] bool ParseWalletPermissionRequestingOrigin(
    int32_t request_type, const url::Origin& origin, bool single,
    url::Origin* site_origin, std::string* account,
    std::vector<std::string>* accounts);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_PERMISSION_UTILS_H_
