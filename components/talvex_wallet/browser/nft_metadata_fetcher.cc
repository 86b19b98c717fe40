#include "components/talvex_wallet/browser/nft_metadata_fetcher.h"

#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/solana_keyring.h"
#include "components/talvex_wallet/browser/solana_response_parser.h"
#include "components/talvex_wallet/browser/wallet_error_messages.h"
#include "components/talvex_wallet/common/eth_address.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/data_decoder/public/cpp/data_decoder.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

constexpr net::NetworkTrafficAnnotationTag kNftMetadataTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("nft_metadata_fetcher", R"(
      semantics {
        sender: "NFT Metadata Fetcher"
        description: "This service is used to fetch NFT metadata on behalf of the user interacting with the native Zelko wallet."
        trigger: "Triggered by uses of the native Zelko wallet."
        data: "NFT Metadata JSON."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "You can enable or disable this feature on redoze://flags."
        policy_exception_justification: "Not implemented."
      })");

constexpr int kInternalError = static_cast<int>(mojom::ProviderError::kInternalError);
constexpr int kParseError = static_cast<int>(mojom::ProviderError::kParseError);

std::string Message(int message_id) {
  return GetWalletErrorMessage(message_id);
}

template <typename Error>
Error ToKnownError(int code) {
  const Error error = static_cast<Error>(code);
  return mojom::IsKnownEnumValue(error) ? error : Error::kUnknown;
}

// A little-endian 32-bit length at `offset`.
uint64_t ReadLength(const std::vector<uint8_t>& data, uint64_t offset) {
  return static_cast<uint64_t>(data[offset]) | static_cast<uint64_t>(data[offset + 1]) << 8 |
         static_cast<uint64_t>(data[offset + 2]) << 16 |
         static_cast<uint64_t>(data[offset + 3]) << 24;
}

}  // namespace

std::optional<std::string> ParseMetadataAccountUri(const std::vector<uint8_t>& data) {
  // Sums in 64 bits: a huge length fails the size test instead of wrapping.
  const uint64_t size = data.size();
  if (size < 69) {
    return std::nullopt;
  }
  const uint64_t name_length = ReadLength(data, 65);
  if (size < 73 + name_length) {
    return std::nullopt;
  }
  const uint64_t symbol_length = ReadLength(data, 69 + name_length);
  if (size < 77 + name_length + symbol_length) {
    return std::nullopt;
  }
  const uint64_t uri_offset = 77 + name_length + symbol_length;
  const uint64_t uri_length = ReadLength(data, 73 + name_length + symbol_length);
  if (size <= uri_offset + uri_length) {
    return std::nullopt;
  }
  return std::string(data.begin() + uri_offset, data.begin() + uri_offset + uri_length);
}

NftMetadataFetcher::NftMetadataFetcher(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    JsonRpcService_ZelkoImpl* json_rpc_service, PrefService* prefs)
    : api_request_helper_(std::make_unique<api_request_helper::APIRequestHelper>(
          kNftMetadataTrafficAnnotation, std::move(url_loader_factory))),
      json_rpc_service_(json_rpc_service),
      prefs_(prefs) {}

NftMetadataFetcher::~NftMetadataFetcher() {
  // Replies after this point find no fetcher: their callbacks are dropped.
  weak_factory_.InvalidateWeakPtrs();
}

void NftMetadataFetcher::GetEthTokenMetadata(const std::string& contract_address,
                                             const std::string& token_id,
                                             const std::string& chain_id,
                                             const std::string& interface_id,
                                             EthTokenMetadataCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!GetNetworkURL(prefs_, chain_id, mojom::CoinType::kEth).is_valid() ||
      !EthAddress::IsValidAddress(contract_address)) {
    std::move(callback).Run(std::string(), std::string(), mojom::ProviderError::kInvalidParams,
                            Message(kWalletInvalidParametersMessageId));
    return;
  }
  json_rpc_service_->GetSupportsInterface(
      contract_address, interface_id, chain_id,
      base::BindOnce(&NftMetadataFetcher::OnSupportsInterface, weak_factory_.GetWeakPtr(),
                     contract_address, token_id, chain_id, interface_id, std::move(callback)));
}

void NftMetadataFetcher::OnSupportsInterface(std::string contract_address,
                                             std::string token_id,
                                             std::string chain_id,
                                             std::string interface_id,
                                             EthTokenMetadataCallback callback,
                                             bool supported,
                                             mojom::ProviderError error,
                                             const std::string& message) {
  if (error != mojom::ProviderError::kSuccess) {
    std::move(callback).Run(std::string(), std::string(), error, message);
    return;
  }
  if (!supported) {
    std::move(callback).Run(std::string(), std::string(),
                            mojom::ProviderError::kMethodNotSupported,
                            Message(kWalletMethodNotSupportedMessageId));
    return;
  }
  json_rpc_service_->GetEthTokenUri(
      chain_id, contract_address, token_id, interface_id,
      base::BindOnce(&NftMetadataFetcher::OnTokenUri, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void NftMetadataFetcher::OnTokenUri(EthTokenMetadataCallback callback,
                                    const GURL& uri,
                                    mojom::ProviderError error,
                                    const std::string& message) {
  if (error != mojom::ProviderError::kSuccess) {
    std::move(callback).Run(std::string(), std::string(), error, message);
    return;
  }
  if (!uri.is_valid()) {
    std::move(callback).Run(std::string(), std::string(), mojom::ProviderError::kInternalError,
                            Message(kWalletInternalErrorMessageId));
    return;
  }
  FetchMetadataDocument(
      uri, base::BindOnce(
               [](EthTokenMetadataCallback callback, std::string token_url,
                  const std::string& metadata, int code, const std::string& message) {
                 std::move(callback).Run(token_url, metadata,
                                         ToKnownError<mojom::ProviderError>(code), message);
               },
               std::move(callback), uri.spec()));
}

void NftMetadataFetcher::GetSolTokenMetadata(const std::string& chain_id,
                                             const std::string& token_mint_address,
                                             SolTokenMetadataCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<std::string> metadata_account = GetTokenMetadataAccount(token_mint_address);
  if (!metadata_account) {
    std::move(callback).Run(std::string(), std::string(),
                            mojom::SolanaProviderError::kInternalError,
                            Message(kWalletInternalErrorMessageId));
    return;
  }
  json_rpc_service_->GetSolanaAccountInfo(
      chain_id, *metadata_account,
      base::BindOnce(&NftMetadataFetcher::OnMetadataAccount, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void NftMetadataFetcher::OnMetadataAccount(SolTokenMetadataCallback callback,
                                           const std::optional<SolanaAccountInfo>& account,
                                           mojom::SolanaProviderError error,
                                           const std::string& message) {
  // A mint without a metadata account answers success with nothing.
  if (error != mojom::SolanaProviderError::kSuccess || !account) {
    std::move(callback).Run(std::string(), std::string(), error, message);
    return;
  }
  std::optional<std::vector<uint8_t>> data = base::Base64Decode(account->data);
  std::optional<std::string> uri_text = data ? ParseMetadataAccountUri(*data) : std::nullopt;
  const GURL uri = uri_text ? GURL(*uri_text) : GURL();
  if (!uri.is_valid()) {
    std::move(callback).Run(std::string(), std::string(), mojom::SolanaProviderError::kParseError,
                            Message(kWalletParsingErrorMessageId));
    return;
  }
  FetchMetadataDocument(
      uri, base::BindOnce(
               [](SolTokenMetadataCallback callback, std::string token_url,
                  const std::string& metadata, int code, const std::string& message) {
                 std::move(callback).Run(
                     token_url, metadata, ToKnownError<mojom::SolanaProviderError>(code), message);
               },
               std::move(callback), uri.spec()));
}

void NftMetadataFetcher::FetchMetadataDocument(const GURL& url, DocumentCallback done) {
  if (url.SchemeIs("data")) {
    std::optional<std::string> json = ExtractJsonFromDataUri(url);
    if (!json) {
      std::move(done).Run(std::string(), kParseError, Message(kWalletParsingErrorMessageId));
      return;
    }
    data_decoder::DataDecoder::ParseJsonIsolated(
        *json, base::BindOnce(&NftMetadataFetcher::OnDataUrlParsed, weak_factory_.GetWeakPtr(),
                              std::move(done)));
    return;
  }
  GURL document_url = url;
  if (url.SchemeIs("ipfs")) {
    if (!ipfs::TranslateIPFSURI(url, &document_url, ipfs::GetDefaultNFTIPFSGateway(prefs_),
                                /*use_subdomain=*/false)) {
      std::move(done).Run(std::string(), kParseError, Message(kWalletParsingErrorMessageId));
      return;
    }
  } else if (!url.SchemeIs("https")) {
    // http, ipns and every other scheme: nothing is loaded.
    std::move(done).Run(std::string(), kInternalError, Message(kWalletInternalErrorMessageId));
    return;
  }
  api_request_helper::APIRequestOptions options;
  options.auto_retry_on_network_change = true;
  options.enable_cache = true;
  options.timeout = json_rpc_service_->request_limits().timeout;
  options.max_body_size = json_rpc_service_->request_limits().max_body_size;
  api_request_helper_->Request(
      "GET", document_url, std::string(), std::string(),
      base::BindOnce(&NftMetadataFetcher::OnDocumentFetched, weak_factory_.GetWeakPtr(),
                     std::move(done)),
      {}, options);
}

void NftMetadataFetcher::OnDataUrlParsed(DocumentCallback done,
                                         base::expected<base::Value, std::string> value) {
  if (!value.has_value()) {
    VLOG(1) << "Data URI JSON validation error:" << value.error();
    std::move(done).Run(std::string(), kParseError, Message(kWalletParsingErrorMessageId));
    return;
  }
  std::optional<std::string> text = base::WriteJson(*value, 200);
  if (!text) {
    std::move(done).Run(std::string(), kParseError, Message(kWalletParsingErrorMessageId));
    return;
  }
  std::move(done).Run(*text, 0, std::string());
}

void NftMetadataFetcher::OnDocumentFetched(DocumentCallback done,
                                           api_request_helper::APIRequestResult result) {
  // A load that failed midway (time limit, body over the size limit) is no
  // answer at all, whatever status came first.
  if (!result.Is2XXResponseCode() || result.error_code() != 0) {
    std::move(done).Run(std::string(), kInternalError, Message(kWalletInternalErrorMessageId));
    return;
  }
  if (result.value_body().is_none()) {
    std::move(done).Run(std::string(), kParseError, Message(kWalletParsingErrorMessageId));
    return;
  }
  std::move(done).Run(result.SerializeBodyToString(), 0, std::string());
}

}  // namespace talvex_wallet
