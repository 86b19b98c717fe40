// The dictionary forms of the wallet's network and token records: the
// stored network form, the network parameter a dapp sends when it asks to
// add a chain, and the stored token form. Readers never log; their only
// failure is a null result. Pure; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_VALUE_CONVERSION_UTILS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_VALUE_CONVERSION_UTILS_H_

#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

class GURL;

namespace talvex_wallet {

// Null for a value that is not a dictionary, has no text "chainId", or
// names a coin the wallet does not serve.
zelko_wallet::mojom::NetworkInfoPtr ValueToNetworkInfo(const base::Value& value);
// Keeps only the URLs `IsAcceptableDappUrl` accepts.
zelko_wallet::mojom::NetworkInfoPtr ValueToEthNetworkInfo(
    const base::Value& value);
base::Value::Dict NetworkInfoToValue(
    const zelko_wallet::mojom::NetworkInfo& info);

zelko_wallet::mojom::BlockchainTokenPtr ValueToBlockchainToken(
    const base::Value::Dict& value);
base::Value::Dict BlockchainTokenToValue(
    const zelko_wallet::mojom::BlockchainToken& token);

// The first valid http(s) endpoint without an API-key placeholder; 0 when
// there is none.
int32_t GetFirstValidChainURLIndex(const std::vector<GURL>& urls);
// https, or http to a local host.
bool IsAcceptableDappUrl(std::string_view url);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_VALUE_CONVERSION_UTILS_H_
