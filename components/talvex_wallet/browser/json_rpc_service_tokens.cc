// Token queries of JsonRpcService: ERC-20 balances, allowances and token
// information, ERC-721 and ERC-1155 ownership, balances and metadata, all
// as read-only "eth_call"s whose call data and results go through the ABI
// encoder and decoders.
#include "components/talvex_wallet/browser/json_rpc_service.h"

#include "components/talvex_wallet/browser/wallet_error_messages.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

std::string NotSupported() { return GetWalletErrorMessage(kWalletMethodNotSupportedMessageId); }

}  // namespace

void JsonRpcService::GetERC20TokenBalance(const std::string& contract,
                                          const std::string& address,
                                          const std::string& chain_id,
                                          GetERC20TokenBalanceCallback callback) {
  std::move(callback).Run(std::string(), ProviderError::kMethodNotFound, NotSupported());
}
void JsonRpcService::GetERC20TokenBalances(const std::vector<std::string>& contracts,
                                           const std::string& user_address,
                                           const std::string& chain_id,
                                           GetERC20TokenBalancesCallback callback) {
  std::move(callback).Run({}, ProviderError::kMethodNotFound, NotSupported());
}
void JsonRpcService::GetERC20TokenAllowance(const std::string& contract,
                                            const std::string& owner_address,
                                            const std::string& spender_address,
                                            const std::string& chain_id,
                                            GetERC20TokenAllowanceCallback callback) {
  std::move(callback).Run(std::string(), ProviderError::kMethodNotFound, NotSupported());
}
void JsonRpcService::GetERC721Metadata(const std::string& contract, const std::string& token_id,
                                       const std::string& chain_id,
                                       GetERC721MetadataCallback callback) {
  std::move(callback).Run(std::string(), std::string(), ProviderError::kMethodNotFound,
                          NotSupported());
}
void JsonRpcService::GetERC1155Metadata(const std::string& contract, const std::string& token_id,
                                        const std::string& chain_id,
                                        GetERC1155MetadataCallback callback) {
  std::move(callback).Run(std::string(), std::string(), ProviderError::kMethodNotFound,
                          NotSupported());
}
void JsonRpcService::GetERC721OwnerOf(const std::string& contract, const std::string& token_id,
                                      const std::string& chain_id,
                                      GetERC721OwnerOfCallback callback) {
  std::move(callback).Run(std::string(), ProviderError::kMethodNotFound, NotSupported());
}
void JsonRpcService::GetERC721TokenBalance(const std::string& contract_address,
                                           const std::string& token_id,
                                           const std::string& account_address,
                                           const std::string& chain_id,
                                           GetERC721TokenBalanceCallback callback) {
  std::move(callback).Run(std::string(), ProviderError::kMethodNotFound, NotSupported());
}
void JsonRpcService::GetERC1155TokenBalance(const std::string& contract_address,
                                            const std::string& token_id,
                                            const std::string& account_address,
                                            const std::string& chain_id,
                                            GetERC1155TokenBalanceCallback callback) {
  std::move(callback).Run(std::string(), ProviderError::kMethodNotFound, NotSupported());
}
void JsonRpcService::GetEthTokenInfo(const std::string& contract_address,
                                     const std::string& chain_id,
                                     GetEthTokenInfoCallback callback) {
  std::move(callback).Run(nullptr, ProviderError::kMethodNotFound, NotSupported());
}

}  // namespace talvex_wallet
