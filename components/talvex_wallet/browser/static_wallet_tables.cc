/*
 * Answers lookups in fixed tables keyed by hex chain id. Each table is built on first use as a
 * function-local static, which C++ initialises once even when threads race, and is never deleted,
 * so no destructor runs at exit. Some functions do the lookup and return an empty string for an
 * unknown chain; others hand out the whole table and leave the lookup to the caller.
 */
#include "components/talvex_wallet/browser/static_wallet_tables.h"

#include "base/strings/string_util.h"

namespace talvex_wallet {

std::string GetUnstoppableDomainsProxyReaderContractAddress(std::string_view chain_id) {
  static const auto* const contracts = new std::map<std::string, std::string>{
      {"0x1", "0xc3C2BAB5e3e52DBF311b2aAcEf2e40344f19494E"},
      {"0x89", "0xA3f32c8cd786dc089Bd1fC175F2707223aeE5d00"}};
  // The keys are lower case, so the id is folded first: "0X89" becomes "0x89" and is found.
  auto it = contracts->find(base::ToLowerASCII(chain_id));
  return it == contracts->end() ? std::string() : it->second;
}

std::string GetEnsRegistryContractAddress(std::string_view) {
  return "0x00000000000C2E074eC69A0dFb2997BA6C7d2e1e";
}

// Keys are lower-case hex, and no folding happens here, so a caller must look up with a lower-case
// id and handle a chain that is absent.
const std::map<std::string, std::string>& GetEthBalanceScannerContractAddresses() {
  static const auto* const contracts = new std::map<std::string, std::string>{
      {"0x1", "0x08A8fDBddc160A7d5b957256b903dCAb1aE512C5"},
      {"0x89", "0x08A8fDBddc160A7d5b957256b903dCAb1aE512C5"},
      {"0xa86a", "0x08A8fDBddc160A7d5b957256b903dCAb1aE512C5"},
      {"0x38", "0x53242a975aa7c607e17138b0e0231162e3e68593"},
      {"0xa", "0x9e5076DF494FC949aBc4461F4E57592B81517D81"},
      {"0xa4b1", "0xa3e7eb35e779f261ca604138d41d0258e995e97b"}};
  return *contracts;
}

const std::vector<std::string>& GetSupportedNftInterfaces() {
  static const auto* const interfaces =
      new std::vector<std::string>{kERC721InterfaceId, kERC1155InterfaceId};
  return *interfaces;
}

const std::map<std::string, std::string>& GetAnkrBlockchains() {
  static const auto* const names = new std::map<std::string, std::string>{
      {"0xa4b1", "arbitrum"}, {"0xa86a", "avalanche"}, {"0x2105", "base"},
      {"0x38", "bsc"},        {"0x1", "eth"},          {"0xfa", "fantom"},
      {"0xe", "flare"},       {"0x5", "eth_goerli"},   {"0x64", "gnosis"},
      {"0xa", "optimism"},    {"0x89", "polygon"},     {"0x44d", "polygon_zkevm"},
      {"0x23a", "rollux"},    {"0x39", "syscoin"},     {"0x144", "zksync_era"}};
  return *names;
}

// std::less<> lets find() take the string_view directly, without building a std::string for the
// lookup.
std::string GetSardineNetworkName(std::string_view chain_id) {
  // Polygon is bought through Sardine's "ethereum" network.
  static const auto* const names = new std::map<std::string, std::string, std::less<>>{
      {"0x1", "ethereum"}, {"0x89", "ethereum"}, {"0xa86a", "avalanche"},
      {"0xfa", "fantom"},  {"0x65", "solana"}};
  auto it = names->find(chain_id);
  return it == names->end() ? std::string() : it->second;
}

}  // namespace talvex_wallet
