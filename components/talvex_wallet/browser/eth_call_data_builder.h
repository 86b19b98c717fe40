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

namespace erc20 {
std::optional<std::string> Transfer(std::string_view to, const Uint256& amount);
std::optional<std::string> BalanceOf(std::string_view holder);
std::optional<std::string> Approve(std::string_view spender, const Uint256& amount);
std::optional<std::string> Allowance(std::string_view owner, std::string_view spender);
}  // namespace erc20

namespace erc721 {
enum class Transfer { kUnsafe, kSafe };
std::optional<std::string> TransferFrom(std::string_view from, std::string_view to,
                                        const Uint256& token_id, Transfer kind);
std::optional<std::string> OwnerOf(const Uint256& token_id);
std::optional<std::string> TokenUri(const Uint256& token_id);
}  // namespace erc721

namespace erc1155 {
std::optional<std::string> SafeTransferFrom(std::string_view from, std::string_view to,
                                            const Uint256& token_id, const Uint256& amount);
std::optional<std::string> BalanceOf(std::string_view holder, const Uint256& token_id);
std::optional<std::string> Uri(const Uint256& token_id);
}  // namespace erc1155

namespace erc165 {
// `interface_id` is "0x" and exactly 8 hex digits.
std::optional<std::string> SupportsInterface(std::string_view interface_id);
}  // namespace erc165

namespace balance_scanner {
std::optional<std::string> TokensBalance(std::string_view holder,
                                         const std::vector<std::string>& contracts);
}  // namespace balance_scanner

namespace filforwarder {
// forward(bytes) of the address's byte form; none for an empty address.
std::optional<std::vector<uint8_t>> Forward(const FilAddress& address);
}  // namespace filforwarder

namespace ens {
// resolver(bytes32) of the name's namehash.
std::string Resolver(std::string_view name);
// The name in DNS wire format (length-prefixed labels, a zero byte last);
// none for an empty name, an empty or over-long label, a label starting
// with a hyphen or a character outside letters, digits, '_' and '-'.
std::optional<std::vector<uint8_t>> DnsEncodeName(std::string_view name);
}  // namespace ens

namespace unstoppable_domains {
// getMany(string[],uint256) of `keys` for the name's token.
std::optional<std::string> GetMany(const std::vector<std::string>& keys, std::string_view name);
// The record keys of a wallet address lookup for a token on a chain, most
// specific first.
std::vector<std::string> GetWalletAddrKeys(zelko_wallet::mojom::CoinType coin,
                                           std::string_view symbol, std::string_view chain_id);
std::vector<uint8_t> GetWalletAddr(std::string_view name, zelko_wallet::mojom::CoinType coin,
                                   std::string_view symbol, std::string_view chain_id);
}  // namespace unstoppable_domains

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_CALL_DATA_BUILDER_H_
