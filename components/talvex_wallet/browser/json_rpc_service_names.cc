// Name resolution of JsonRpcService: the resolve-method settings and the
// ENS, SNS and Unstoppable Domains lookups.
#include "components/talvex_wallet/browser/json_rpc_service.h"

#include "components/talvex_wallet/browser/wallet_error_messages.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

namespace {

std::string NotSupported() { return GetWalletErrorMessage(kWalletMethodNotSupportedMessageId); }

}  // namespace

void JsonRpcService::GetUnstoppableDomainsResolveMethod(
    GetUnstoppableDomainsResolveMethodCallback callback) {
  std::move(callback).Run(mojom::ResolveMethod::kAsk);
}
void JsonRpcService::GetEnsResolveMethod(GetEnsResolveMethodCallback callback) {
  std::move(callback).Run(mojom::ResolveMethod::kAsk);
}
void JsonRpcService::GetEnsOffchainLookupResolveMethod(
    GetEnsOffchainLookupResolveMethodCallback callback) {
  std::move(callback).Run(mojom::ResolveMethod::kAsk);
}
void JsonRpcService::GetSnsResolveMethod(GetSnsResolveMethodCallback callback) {
  std::move(callback).Run(mojom::ResolveMethod::kAsk);
}
void JsonRpcService::SetUnstoppableDomainsResolveMethod(mojom::ResolveMethod method) {}
void JsonRpcService::SetEnsResolveMethod(mojom::ResolveMethod method) {}
void JsonRpcService::SetEnsOffchainLookupResolveMethod(mojom::ResolveMethod method) {}
void JsonRpcService::SetSnsResolveMethod(mojom::ResolveMethod method) {}

void JsonRpcService::EnsGetEthAddr(const std::string& domain, EnsGetEthAddrCallback callback) {
  std::move(callback).Run(std::string(), false, ProviderError::kMethodNotFound, NotSupported());
}
void JsonRpcService::EnsGetContentHash(const std::string& domain,
                                       EnsGetContentHashCallback callback) {
  std::move(callback).Run({}, false, ProviderError::kMethodNotFound, NotSupported());
}
void JsonRpcService::SnsGetSolAddr(const std::string& domain, SnsGetSolAddrCallback callback) {
  std::move(callback).Run(std::string(), mojom::SolanaProviderError::kMethodNotFound,
                          NotSupported());
}
void JsonRpcService::SnsResolveHost(const std::string& domain, SnsResolveHostCallback callback) {
  std::move(callback).Run(std::nullopt, mojom::SolanaProviderError::kMethodNotFound,
                          NotSupported());
}
void JsonRpcService::UnstoppableDomainsGetWalletAddr(
    const std::string& domain, mojom::BlockchainTokenPtr token,
    UnstoppableDomainsGetWalletAddrCallback callback) {
  std::move(callback).Run(std::string(), ProviderError::kMethodNotFound, NotSupported());
}
void JsonRpcService::UnstoppableDomainsResolveDns(const std::string& domain,
                                                  UnstoppableDomainsResolveDnsCallback callback) {
  std::move(callback).Run(std::nullopt, ProviderError::kMethodNotFound, NotSupported());
}

}  // namespace talvex_wallet
