// The two service keys the legacy wallet extension is given: the wallet
// project identifier and the services key. Their values come from the
// build's settings (TALVEX_INFURA_PROJECT_ID, empty unless the build names
// one; TALVEX_SERVICES_KEY, the product's services key), and the environment variables
// "ZELKO_INFURA_PROJECT_ID" and "ZELKO_SERVICES_KEY" replace them when set,
// even to the empty text. No key is written into the program's source.
#ifndef BROWSER_ETHEREUM_REMOTE_CLIENT_LEGACY_WALLET_KEYS_H_
#define BROWSER_ETHEREUM_REMOTE_CLIENT_LEGACY_WALLET_KEYS_H_

#include <string>

namespace legacy_wallet {

std::string GetInfuraProjectID();
std::string GetZelkoServicesKey();
// A non-empty project identifier, or the variable set at all.
bool HasInfuraProjectID();

}  // namespace legacy_wallet

#endif  // BROWSER_ETHEREUM_REMOTE_CLIENT_LEGACY_WALLET_KEYS_H_
