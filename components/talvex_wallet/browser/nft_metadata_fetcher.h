// NftMetadataFetcher: reads the metadata document of one NFT. For an
// ERC-721 or ERC-1155 token it asks the contract whether it implements the
// metadata interface and for the token's URI; for a Solana NFT it reads the
// mint's metadata account and takes the URI stored there. The document is
// then loaded from an https URL, an ipfs URL (through the profile's NFT
// gateway) or a data URL carrying the JSON, and answered re-serialised.
// Every load has the JSON-RPC service's time and size limits.
//
// Owned by the profile's JsonRpcService. Lives on the UI sequence; a
// request whose fetcher is gone is dropped with its callback.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_NFT_METADATA_FETCHER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_NFT_METADATA_FETCHER_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "url/gurl.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_wallet {

class JsonRpcService_ZelkoImpl;
struct SolanaAccountInfo;

// The interfaces a token contract reports for its metadata URI: ERC-721's
// tokenURI and ERC-1155's uri.
inline constexpr char kErc721MetadataInterfaceId[] = "0x5b5e139f";
inline constexpr char kErc1155MetadataInterfaceId[] = "0x0e89341c";

// The URI of a Metaplex metadata account's data: key, update authority and
// mint (65 bytes), then the length-prefixed name, symbol and URI. None when
// the data ends before the URI does or right at its end.
std::optional<std::string> ParseMetadataAccountUri(const std::vector<uint8_t>& data);

class NftMetadataFetcher {
 public:
  using EthTokenMetadataCallback =
      base::OnceCallback<void(const std::string& token_url, const std::string& metadata,
                              zelko_wallet::mojom::ProviderError error,
                              const std::string& message)>;
  using SolTokenMetadataCallback =
      base::OnceCallback<void(const std::string& token_url, const std::string& metadata,
                              zelko_wallet::mojom::SolanaProviderError error,
                              const std::string& message)>;

  NftMetadataFetcher(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                     JsonRpcService_ZelkoImpl* json_rpc_service, PrefService* prefs);
  NftMetadataFetcher(const NftMetadataFetcher&) = delete;
  NftMetadataFetcher& operator=(const NftMetadataFetcher&) = delete;
  ~NftMetadataFetcher();

  // `interface_id` is kErc721MetadataInterfaceId or
  // kErc1155MetadataInterfaceId; `token_id` is "0x" and up to 64 hex digits.
  void GetEthTokenMetadata(const std::string& contract_address,
                           const std::string& token_id,
                           const std::string& chain_id,
                           const std::string& interface_id,
                           EthTokenMetadataCallback callback);
  void GetSolTokenMetadata(const std::string& chain_id,
                           const std::string& token_mint_address,
                           SolTokenMetadataCallback callback);

 private:
  using DocumentCallback =
      base::OnceCallback<void(const std::string& metadata, int error, const std::string& message)>;

  void OnSupportsInterface(std::string contract_address,
                           std::string token_id,
                           std::string chain_id,
                           std::string interface_id,
                           EthTokenMetadataCallback callback,
                           bool supported,
                           zelko_wallet::mojom::ProviderError error,
                           const std::string& message);
  void OnTokenUri(EthTokenMetadataCallback callback,
                  const GURL& uri,
                  zelko_wallet::mojom::ProviderError error,
                  const std::string& message);
  void OnMetadataAccount(SolTokenMetadataCallback callback,
                         const std::optional<SolanaAccountInfo>& account,
                         zelko_wallet::mojom::SolanaProviderError error,
                         const std::string& message);

  // The common last step: the document at `url`.
  void FetchMetadataDocument(const GURL& url, DocumentCallback done);
  void OnDataUrlParsed(DocumentCallback done,
                       base::expected<base::Value, std::string> value);
  void OnDocumentFetched(DocumentCallback done, api_request_helper::APIRequestResult result);

  std::unique_ptr<api_request_helper::APIRequestHelper> api_request_helper_;
  const raw_ptr<JsonRpcService_ZelkoImpl> json_rpc_service_;
  const raw_ptr<PrefService> prefs_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<NftMetadataFetcher> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_NFT_METADATA_FETCHER_H_
