// Fixed identifiers of outside parties the wallet's services need: name-
// service and balance-scanner contracts, NFT interface ids, and the chain
// names of the multichain balance and on-ramp services. Built once, never
// changed; safe from any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_STATIC_WALLET_TABLES_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_STATIC_WALLET_TABLES_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

// By the lower-cased chain id: "0x1" and "0x89"; empty otherwise.
std::string GetUnstoppableDomainsProxyReaderContractAddress(std::string_view chain_id);
// The same registry on every chain.
std::string GetEnsRegistryContractAddress(std::string_view chain_id);
const std::map<std::string, std::string>& GetEthBalanceScannerContractAddresses();
// ERC-165 interface ids of the two NFT standards.
inline constexpr char kERC721InterfaceId[] = "0x80ac58cd";
inline constexpr char kERC1155InterfaceId[] = "0xd9b67a26";
// The standards asked of a contract, in this order: ERC-721, ERC-1155.
const std::vector<std::string>& GetSupportedNftInterfaces();
const std::map<std::string, std::string>& GetAnkrBlockchains();
// Exact, case-sensitive lookup; empty for another chain.
std::string GetSardineNetworkName(std::string_view chain_id);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_STATIC_WALLET_TABLES_H_
