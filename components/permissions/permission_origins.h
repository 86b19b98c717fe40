// Sub-request origins of wallet permission requests.
//
// The platform keeps permission prompts and grants per requesting origin.
// To ask and store per account, a wallet request uses a derived origin whose
// host carries the account addresses after the page's own host:
// "https://dapp.test{addr=0xab&addr=0xcd}:8443".
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_ORIGINS_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_ORIGINS_H_

#include <string>
#include <string_view>
#include <vector>

namespace url {
class Origin;
}

namespace permissions {

// Builds the origin naming every address of `addresses` (in order) after
// the host of `origin`. Returns false, leaving `new_origin` untouched, when
// `origin` is opaque or `addresses` is empty; otherwise as
// MakeOriginWithHostSuffix.
[[nodiscard]] bool GetConcatOriginFromWalletAddresses(const url::Origin& origin,
                                                      const std::vector<std::string>& addresses,
                                                      url::Origin* new_origin);

// Stores in `new_origin` the origin of `origin`'s scheme and port with
// `suffix` appended to its host (canonicalised as any URL host). Returns
// false, leaving `new_origin` untouched, when `origin` is opaque,
// `new_origin` is null or `suffix` is empty; returns false with an opaque
// `new_origin` when the new host does not canonicalise.
[[nodiscard]] bool MakeOriginWithHostSuffix(const url::Origin& origin, std::string_view suffix,
                                            url::Origin* new_origin);

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_ORIGINS_H_
