// Origins of per-account wallet permissions.
//
// The platform keeps permission prompts and decisions per requesting origin.
// To ask and store per account, a wallet request names the account inside
// a derived origin's host, after the site's own host; scheme and port stay
// the site's:
//
//   one Ethereum account   https://dapp.test0xab..cd:8443
//   one Solana account     https://dapp.test__<account>:8443
//   a group of accounts    https://dapp.test{addr=A&addr=B}:8443
//
// Hosts are lower case, which is harmless for Ethereum addresses (hex, whose
// case is only a checksum) but not for Solana accounts: base58 is case-
// sensitive, and two accounts that differ only in case are different
// accounts. A Solana account therefore enters a host with every capital
// written as '-' and the small letter ("AbC" -> "-ab-c"); '-' is not a
// base58 character, so the form reads back to the exact account.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_ORIGINS_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_ORIGINS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/permissions/request_type.h"

namespace url {
class Origin;
}

namespace permissions {

// A site origin and the account(s) a wallet origin carries.
struct WalletPermissionOrigin {
  WalletPermissionOrigin();
  WalletPermissionOrigin(const WalletPermissionOrigin&);
  WalletPermissionOrigin& operator=(const WalletPermissionOrigin&);
  ~WalletPermissionOrigin();

  std::string site_origin_serialization;  // "https://dapp.test:8443"
  // The exact accounts, in order (one for the single-account form).
  std::vector<std::string> accounts;
};

// Writes to `out` the origin whose host is `origin`'s host followed directly
// by `suffix` (scheme and port are `origin`'s, the host is canonicalised).
// False, with `out` untouched, for an opaque origin, a null `out` or an empty
// suffix; false too when the grown host does not canonicalise, with `out`
// then holding the opaque origin that made.
[[nodiscard]] bool MakeOriginWithHostSuffix(const url::Origin& origin, std::string_view suffix,
                                            url::Origin* out);

// Writes to `out` the origin naming all of `addresses`, in order, after
// `origin`'s host: "{addr=A&addr=B}". False, with `out` untouched, for an
// opaque origin or no addresses; otherwise as MakeOriginWithHostSuffix. The
// addresses go in as given: callers that take them from a page check them
// first (GetWalletGroupOrigin).
[[nodiscard]] bool GetConcatOriginFromWalletAddresses(const url::Origin& origin,
                                                      const std::vector<std::string>& addresses,
                                                      url::Origin* out);

// The origin whose host is `site`'s host followed by `suffix` (scheme and
// port are `site`'s): none for an opaque site, an empty suffix or a host the
// suffix makes invalid.
[[nodiscard]] std::optional<url::Origin> AppendToOriginHost(const url::Origin& site,
                                                            std::string_view suffix);

// The origin of one account of a site: none unless `type` is one of the two
// wallet types, `site` is not opaque, the account is not empty and is made
// of ASCII letters and digits (Solana) or is "0x" and 40 hex digits
// (Ethereum).
[[nodiscard]] std::optional<url::Origin> GetConcatOriginFromWalletAddresses(
    RequestType type, const url::Origin& site, std::string_view account);

// The origin of a request for several accounts of a site, in order: none
// for an opaque origin, no accounts, or an account the type does not take.
[[nodiscard]] std::optional<url::Origin> GetWalletGroupOrigin(
    RequestType type, const url::Origin& site, const std::vector<std::string>& accounts);

// Reads an origin of the single-account form (`single`) or the group form
// back into its site and exact accounts; none when `origin` is not of that
// form for `type`.
[[nodiscard]] std::optional<WalletPermissionOrigin> ParseWalletPermissionRequestingOrigin(
    RequestType type, const url::Origin& origin, bool single);

// Whether two accounts are the same account of a chain: Ethereum addresses
// compare without case, Solana accounts exactly.
bool IsSameWalletAccount(RequestType type, std::string_view a, std::string_view b);

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_ORIGINS_H_
