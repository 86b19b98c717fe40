// Call data of the contract calls the wallet makes: token queries and
// transfers (ERC-20, ERC-721, ERC-1155, ERC-165, the balance scanner), the
// Filecoin forwarder, and the name-service reads (the ENS registry's
// resolver lookup, DNS wire names, Unstoppable Domains record keys).
//
// The hex builders take "0x" hex arguments and refuse (none) any argument
// that is not. Pure functions; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_CALL_DATA_BUILDER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_CALL_DATA_BUILDER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_wallet/common/uint256.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

class FilAddress;

// "0x" and the first 4 bytes of Keccak-256 of the signature text.
std::string GetFunctionSelector(std::string_view signature);

std::optional<std::string> BuildErc20TransferCallData(std::string_view to, const Uint256& amount);
std::optional<std::string> BuildErc20BalanceOfCallData(std::string_view holder);
std::optional<std::string> BuildErc20ApproveCallData(std::string_view spender,
                                                     const Uint256& amount);
std::optional<std::string> BuildErc20AllowanceCallData(std::string_view owner,
                                                       std::string_view spender);

enum class Erc721Transfer { kUnsafe, kSafe };
std::optional<std::string> BuildErc721TransferFromCallData(std::string_view from,
                                                           std::string_view to,
                                                           const Uint256& token_id,
                                                           Erc721Transfer kind);
std::optional<std::string> BuildErc721OwnerOfCallData(const Uint256& token_id);
std::optional<std::string> BuildErc721TokenUriCallData(const Uint256& token_id);

std::optional<std::string> BuildErc1155SafeTransferFromCallData(std::string_view from,
                                                                std::string_view to,
                                                                const Uint256& token_id,
                                                                const Uint256& amount);
std::optional<std::string> BuildErc1155BalanceOfCallData(std::string_view holder,
                                                         const Uint256& token_id);
std::optional<std::string> BuildErc1155UriCallData(const Uint256& token_id);

// `interface_id` is "0x" and exactly 8 hex digits.
std::optional<std::string> BuildSupportsInterfaceCallData(std::string_view interface_id);

std::optional<std::string> BuildTokensBalanceCallData(std::string_view holder,
                                                      const std::vector<std::string>& contracts);

// forward(bytes) of the address's byte form; none for an empty address.
std::optional<std::vector<uint8_t>> BuildForwardCallData(const FilAddress& address);

// resolver(bytes32) of the name's namehash.
std::string BuildResolverCallData(std::string_view name);
// The name in DNS wire format (length-prefixed labels, a zero byte last);
// none for an empty name, an empty or over-long label, a label starting
// with a hyphen or a character outside letters, digits, '_' and '-'.
std::optional<std::vector<uint8_t>> DnsEncodeName(std::string_view name);

// getMany(string[],uint256) of `keys` for the name's token.
std::optional<std::string> BuildGetManyCallData(const std::vector<std::string>& keys,
                                                std::string_view name);
// The record keys of a wallet address lookup for a token on a chain, most
// specific first.
std::vector<std::string> GetUnstoppableDomainsWalletAddrKeys(zelko_wallet::mojom::CoinType coin,
                                                             std::string_view symbol,
                                                             std::string_view chain_id);
std::vector<uint8_t> BuildGetWalletAddrCallData(std::string_view name,
                                                zelko_wallet::mojom::CoinType coin,
                                                std::string_view symbol, std::string_view chain_id);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_CALL_DATA_BUILDER_H_
