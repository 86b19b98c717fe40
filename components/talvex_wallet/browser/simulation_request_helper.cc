/*
 * Builds the sending side of a transaction scan: the URL, the headers and the JSON body, plus the
 * number conversion applied to a raw reply. One table of networks answers the support queries and
 * supplies the URL path. The Ethereum and Solana builders share the metadata and JSON helpers, and
 * both hand back the body together with the account the scan is for. Solana transactions are
 * encoded from their data as it stands at that moment, so a request with an empty blockhash has to
 * go through NeedsRecentBlockhash and FillRecentBlockhash before MakeSolanaScanParams.
 */
#include "components/talvex_wallet/browser/simulation_request_helper.h"

#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/browser/json_rpc_requests.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/solana_transaction.h"
#include "components/talvex_wallet/browser/swap_response_parser.h"
#include "components/talvex_wallet/browser/wallet_service_headers.h"
#include "components/talvex_wallet/common/hex_utils.h"
#include "components/talvex_wallet/common/solana_utils.h"
#include "net/base/url_util.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using mojom::CoinType;

struct ScanNetwork {
  CoinType coin;
  std::string_view chain_id;
  std::string_view path;
  // Read only by IsMessageScanSupportedNetwork; transaction scans need just a row in the table.
  bool message_scan;
};

// A network is supported exactly when it has a row here, so adding one enables it in the queries
// and in MakeScanUrl at once. The coin is part of the key: "0x65" matches for kSol but finds
// nothing for kEth.
constexpr ScanNetwork kScanNetworks[] = {
    {CoinType::kEth, "0x1", "ethereum/v0/mainnet/scan", true},
    {CoinType::kEth, "0x5", "ethereum/v0/goerli/scan", true},
    {CoinType::kEth, "0x89", "polygon/v0/mainnet/scan", true},
    {CoinType::kEth, "0x38", "bnb/v0/mainnet/scan", true},
    {CoinType::kEth, "0xa4b1", "arbitrum/v0/one/scan", true},
    {CoinType::kEth, "0x2105", "base/v0/mainnet/scan", false},
    {CoinType::kSol, "0x65", "solana/v0/mainnet/scan", false},
    {CoinType::kSol, "0x66", "solana/v0/testnet/scan", false},
    {CoinType::kSol, "0x67", "solana/v0/devnet/scan", false},
};

// Compares the text of the chain id, not its number, so "0x01" does not find the "0x1" row. The
// pointer refers to the static table and stays valid for the whole run; null means the pair has no
// row.
const ScanNetwork* FindScanNetwork(std::string_view chain_id, CoinType coin) {
  for (const ScanNetwork& network : kScanNetworks) {
    if (network.coin == coin && network.chain_id == chain_id) return &network;
  }
  return nullptr;
}

// The wallet's own pages start transactions from these origins.
bool IsWalletPageOrigin(std::string_view origin) {
  return origin == "redoze://wallet" || origin == "talvex://wallet";
}

std::optional<std::string> WriteCompact(const base::Value::Dict& body) {
  std::string text;
  // The writer takes a base::Value, which owns its dictionary, so the const body is cloned instead
  // of moved from.
  if (!base::JSONWriter::Write(base::Value(body.Clone()), &text)) return std::nullopt;
  return text;
}

// "metadata", "transactions" (the encoded data, in order) and
// "userAccount"; none when one does not encode.
std::optional<ScanParams> MakeSolanaBody(const mojom::OriginInfoPtr& origin_info,
                                         const std::string& from_address,
                                         const std::vector<const mojom::TxDataUnionPtr*>& data) {
  base::Value::List transactions;
  for (const mojom::TxDataUnionPtr* tx_data : data) {
    std::optional<std::string> encoded = EncodeUnsignedSolanaTransaction(*tx_data);
    // One transaction that fails to encode cancels the whole body, so a scan never covers just
    // part of what the user is asked to sign.
    if (!encoded) return std::nullopt;
    transactions.Append(std::move(*encoded));
  }
  base::Value::Dict body;
  body.Set("metadata", MakeScanMetadata(origin_info));
  body.Set("transactions", std::move(transactions));
  body.Set("userAccount", from_address);
  std::optional<std::string> text = WriteCompact(body);
  if (!text) return std::nullopt;
  return ScanParams{std::move(*text), from_address};
}

// The Solana transaction data of the request's variants, in order; a
// null entry for data that is not Solana's.
std::vector<mojom::SolanaTxData*> SolanaDataOf(mojom::SolanaTransactionRequestUnion& request) {
  // Yields a borrowed pointer into the request, so writing through it changes the request itself.
  // The pointers must not outlive the request or a change to its list of transactions.
  auto solana = [](mojom::TxDataUnionPtr& data) -> mojom::SolanaTxData* {
    return data && data->is_solana_tx_data() ? data->get_solana_tx_data().get() : nullptr;
  };
  // An in-process caller may hand a variant without its record; that has
  // no Solana data at all.
  std::vector<mojom::SolanaTxData*> out;
  if (request.is_transaction_info()) {
    mojom::TransactionInfoPtr& tx = request.get_transaction_info();
    out.push_back(tx ? solana(tx->tx_data_union) : nullptr);
  } else if (request.is_sign_transaction_request()) {
    mojom::SignTransactionRequestPtr& sign = request.get_sign_transaction_request();
    out.push_back(sign ? solana(sign->tx_data) : nullptr);
  } else if (mojom::SignAllTransactionsRequestPtr& sign_all =
                 request.get_sign_all_transactions_request()) {
    // An empty list adds no entry, which NeedsRecentBlockhash then reports as false, not as none.
    for (mojom::TxDataUnionPtr& data : sign_all->tx_datas) {
      out.push_back(solana(data));
    }
  } else {
    // Reached when the sign-all record itself is null. The null entry makes NeedsRecentBlockhash
    // answer none, where an empty result would have read as "no blockhash needed".
    out.push_back(nullptr);
  }
  return out;
}

}  // namespace

bool IsScanSupportedNetwork(std::string_view chain_id, CoinType coin) {
  return FindScanNetwork(chain_id, coin) != nullptr;
}

bool IsMessageScanSupportedNetwork(std::string_view chain_id, CoinType coin) {
  const ScanNetwork* network = FindScanNetwork(chain_id, coin);
  return network && network->message_scan;
}

GURL MakeScanUrl(std::string_view base_url,
                 std::string_view chain_id,
                 CoinType coin,
                 std::string_view language) {
  const ScanNetwork* network = FindScanNetwork(chain_id, coin);
  // The separators are added here, so base_url should come without a trailing slash. For kEth and
  // "0x89" the path becomes "<base>/polygon/v0/mainnet/scan/transactions"; without a row it
  // becomes "<base>//transactions", so check IsScanSupportedNetwork first.
  const std::string spec = std::string(base_url) + "/" +
                           std::string(network ? network->path : std::string_view()) +
                           "/transactions";
  return net::AppendQueryParameter(GURL(spec), "language", language);
}

std::map<std::string, std::string> MakeScanHeaders(const GURL& url) {
  std::map<std::string, std::string> headers = {{"Content-Type", "application/json"},
                                                {"X-Api-Version", "2023-06-05"}};
  // The key opens the product's proxies; nobody else gets it.
  if (IsWalletProxyUrl(url)) {
    // std::map::merge keeps entries already present, so the key headers can add names but cannot
    // replace the two set above.
    headers.merge(MakeZelkoServicesKeyHeaders());
  }
  return headers;
}

std::optional<std::string> ConvertScanReply(const std::string& body) {
  // Checked before the conversion, so bytes that are not UTF-8 never reach the JSON code.
  if (!base::IsStringUTF8(body)) return std::nullopt;
  return ConvertSwapResponseNumbers(body);
}

base::Value::Dict MakeScanMetadata(const mojom::OriginInfoPtr& origin_info) {
  base::Value::Dict metadata;
  // A missing origin and a wallet page both become the default, so the internal page addresses do
  // not appear in a scan.
  metadata.Set("origin", origin_info && !IsWalletPageOrigin(origin_info->origin_spec)
                             ? origin_info->origin_spec
                             : std::string(kDefaultScanOrigin));
  return metadata;
}

std::optional<ScanParams> MakeEvmScanParams(const mojom::TransactionInfoPtr& tx) {
  // A sender is needed.
  if (!tx || !tx->from_address || !tx->tx_data_union) return std::nullopt;
  // The legacy data, or the base of a fee-market transaction.
  const mojom::TxData* data = nullptr;
  if (tx->tx_data_union->is_eth_tx_data()) {
    data = tx->tx_data_union->get_eth_tx_data().get();
  } else if (tx->tx_data_union->is_eth_tx_data_1559()) {
    // A fee-market transaction keeps its recipient, value and call data in the base record; the
    // fee fields around it play no part in the scan.
    data = tx->tx_data_union->get_eth_tx_data_1559()->base_data.get();
  }
  if (!data) return std::nullopt;
  // The transaction object.
  base::Value::Dict tx_object;
  tx_object.Set("from", *tx->from_address);
  tx_object.Set("to", data->to);
  tx_object.Set("value", data->value);
  // The input bytes go out as lower-case hex behind "0x": the bytes 0xA9 0x05 become "0xa905".
  tx_object.Set("data", "0x" + HexEncodeLower(data->data));
  // The body, written compactly with its members in name order.
  base::Value::List tx_objects;
  tx_objects.Append(std::move(tx_object));
  // base::Value::Dict keeps its keys sorted, so the order of the Set calls does not matter: the
  // text has "metadata", then "txObjects", then "userAccount".
  base::Value::Dict body;
  body.Set("txObjects", std::move(tx_objects));
  body.Set("metadata", MakeScanMetadata(tx->origin_info));
  body.Set("userAccount", *tx->from_address);
  std::optional<std::string> text = WriteCompact(body);
  if (!text) return std::nullopt;
  return ScanParams{std::move(*text), *tx->from_address};
}

std::optional<ScanParams> MakeSolanaScanParams(
    const mojom::SolanaTransactionRequestUnionPtr& request) {
  if (!request) return std::nullopt;
  if (request->is_transaction_info()) {
    const mojom::TransactionInfoPtr& tx = request->get_transaction_info();
    if (!tx || !tx->from_address) return std::nullopt;
    // The address of the union is passed, so nothing is copied; the request outlives the call. A
    // null or non-Solana union is turned away later by EncodeUnsignedSolanaTransaction.
    return MakeSolanaBody(tx->origin_info, *tx->from_address, {&tx->tx_data_union});
  }
  if (request->is_sign_transaction_request()) {
    const mojom::SignTransactionRequestPtr& sign = request->get_sign_transaction_request();
    if (!sign) return std::nullopt;
    return MakeSolanaBody(sign->origin_info, sign->from_address, {&sign->tx_data});
  }
  // With the other two variants handled above, only sign-all is left. A new variant in the union
  // would need its own branch before this getter.
  const mojom::SignAllTransactionsRequestPtr& sign_all =
      request->get_sign_all_transactions_request();
  if (!sign_all) return std::nullopt;
  std::vector<const mojom::TxDataUnionPtr*> data;
  for (const mojom::TxDataUnionPtr& tx_data : sign_all->tx_datas) data.push_back(&tx_data);
  return MakeSolanaBody(sign_all->origin_info, sign_all->from_address, data);
}

std::optional<std::string> EncodeUnsignedSolanaTransaction(const mojom::TxDataUnionPtr& tx_data) {
  // Solana data only.
  if (!tx_data || !tx_data->is_solana_tx_data()) return std::nullopt;
  // The message and its signers.
  std::unique_ptr<SolanaTransaction> transaction =
      SolanaTransaction::FromSolanaTxData(tx_data->get_solana_tx_data().Clone());
  if (!transaction) return std::nullopt;
  // The pair holds the serialized message bytes first and the signers second; only the number of
  // signers is used.
  auto message = transaction->GetSerializedMessage();
  if (!message) return std::nullopt;
  // The count must fit the one-byte range the wire format allows here.
  const size_t signers = message->second.size();
  if (signers >= 256) return std::nullopt;
  // Count, empty signature slots, message.
  std::vector<uint8_t> wire;
  // The limit above keeps the cast from cutting the count. The compact form takes one byte up to
  // 127 and two from 128 on, so the prefix length is not fixed.
  EncodeCompactU16(static_cast<uint16_t>(signers), &wire);
  // The size already includes the count prefix, so the slots follow it directly: with 2 signers
  // the buffer grows from 1 to 129 bytes, and the message starts at offset 129.
  wire.resize(wire.size() + 64 * signers, 0);
  wire.insert(wire.end(), message->first.begin(), message->first.end());
  return base::Base64Encode(wire);
}

std::optional<bool> NeedsRecentBlockhash(const mojom::SolanaTransactionRequestUnionPtr& request) {
  if (!request) return std::nullopt;
  // The first decisive entry wins. An empty blockhash followed by non-Solana data gives true; the
  // same two in the other order give none.
  for (mojom::SolanaTxData* data : SolanaDataOf(*request)) {
    if (!data) return std::nullopt;
    if (data->recent_blockhash.empty()) return true;
  }
  return false;
}

void FillRecentBlockhash(mojom::SolanaTransactionRequestUnion& request,
                         const std::string& blockhash) {
  for (mojom::SolanaTxData* data : SolanaDataOf(request)) {
    // A blockhash that is already set is kept, so a second call changes nothing once a non-empty
    // value was filled in. Null entries are skipped, which lets a mixed request be filled in part.
    if (data && data->recent_blockhash.empty()) data->recent_blockhash = blockhash;
  }
}

}  // namespace talvex_wallet
