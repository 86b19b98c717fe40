// The answer to a page's permission query: one "eth_accounts" capability
// naming the requesting origin and the accounts it may see, in the
// capability format dapps know.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_PERMISSION_RESPONSE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_PERMISSION_RESPONSE_H_

#include <string>
#include <vector>

#include "base/values.h"

namespace url {
class Origin;
}

namespace talvex_wallet {

// A list of one capability with a fresh random id and the current time;
// the accounts are lower-cased (ASCII) and kept in order.
base::Value::List PermissionRequestResponseToValue(
    const url::Origin& origin, const std::vector<std::string>& accounts);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_PERMISSION_RESPONSE_H_
