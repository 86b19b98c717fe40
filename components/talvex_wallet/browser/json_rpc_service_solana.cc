// The Solana, multichain-balance and NFT-data queries of JsonRpcService.
// This build has no Solana RPC reader, multichain balance client or NFT
// data client: each query answers at once that the method is not
// supported, so every caller gets exactly one reply.
#include "components/talvex_wallet/browser/json_rpc_service.h"

#include "components/talvex_wallet/browser/wallet_error_messages.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

std::string NotSupported() { return GetWalletErrorMessage(kWalletMethodNotSupportedMessageId); }

}  // namespace

void JsonRpcService::GetSolanaBalance(const std::string& pubkey, const std::string& chain_id,
                                      GetSolanaBalanceCallback callback) {
  std::move(callback).Run(0, mojom::SolanaProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::GetSPLTokenAccountBalance(const std::string& wallet_address,
                                               const std::string& token_mint_address,
                                               const std::string& chain_id,
                                               GetSPLTokenAccountBalanceCallback callback) {
  std::move(callback).Run(std::string(), 0, std::string(),
                          mojom::SolanaProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::GetSolTokenMetadata(const std::string& chain_id,
                                         const std::string& token_mint_address,
                                         GetSolTokenMetadataCallback callback) {
  std::move(callback).Run(std::string(), std::string(),
                          mojom::SolanaProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::IsSolanaBlockhashValid(const std::string& chain_id,
                                            const std::string& blockhash,
                                            const std::optional<std::string>& commitment,
                                            IsSolanaBlockhashValidCallback callback) {
  std::move(callback).Run(false, mojom::SolanaProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::GetSPLTokenBalances(const std::string& pubkey, const std::string& chain_id,
                                         GetSPLTokenBalancesCallback callback) {
  std::move(callback).Run({}, mojom::SolanaProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::GetAnkrTokensBalances(const std::string& account_address,
                                           const std::vector<std::string>& chain_ids,
                                           GetAnkrTokensBalancesCallback callback) {
  std::move(callback).Run({}, ProviderError::kMethodNotFound, NotSupported());
}

void JsonRpcService::GetNftMetadatas(CoinType coin,
                                     std::vector<mojom::NftIdentifierPtr> nft_identifiers,
                                     GetNftMetadatasCallback callback) {
  std::move(callback).Run({}, NotSupported());
}

void JsonRpcService::GetNftBalances(const std::string& wallet_address,
                                    std::vector<mojom::NftIdentifierPtr> nft_identifiers,
                                    CoinType coin, GetNftBalancesCallback callback) {
  std::move(callback).Run({}, NotSupported());
}

}  // namespace talvex_wallet
