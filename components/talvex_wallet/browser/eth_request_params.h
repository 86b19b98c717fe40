// Readers of a page's Ethereum provider requests: the JSON-RPC 2.0 envelope
// every request is completed into, and the params of the wallet methods the
// provider handles itself (transactions, message and typed-data signing,
// signer recovery, chain switching, permission requests, raw transactions).
//
// Every reader takes the request as JSON text (nesting limit 200), keeps no
// state and reports failure as false or an empty optional; any thread. The
// texts come from pages: nothing here trusts their shape.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ETH_REQUEST_PARAMS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ETH_REQUEST_PARAMS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/browser/eth_sign_typed_data_helper.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

// The request with "jsonrpc" set to "2.0" and, when it has none, an "id" of
// the text "1"; none unless the text is a JSON object.
std::optional<std::string> CompleteJsonRpcEnvelope(std::string_view request);

// What the caller asks for of a request object: `id` (a copy of any kind,
// none when absent), `method` (must be text), `params` (must be a list,
// given back as compact JSON text). Each may be null. False unless the
// request is an object and every asked-for member is there as described.
bool JsonRpcRequestInfoFromJson(std::string_view request, base::Value* id, std::string* method,
                                std::string* params);

// The "params" list (trailing commas accepted), or none.
std::optional<base::Value::List> ParamsListFromJson(std::string_view request);
// The one dictionary of a params list of exactly one entry, or none.
std::optional<base::Value::Dict> SingleObjectParamFromJson(std::string_view request);

// "eth_sendTransaction"/"eth_signTransaction": the transaction object
// ("from" required; "to", "gas", "gasPrice", "value", "data",
// "maxPriorityFeePerGas", "maxFeePerGas" texts when present; the page's
// nonce is never used) and its sender.
struct EthTransactionParams {
  zelko_wallet::mojom::TxData1559Ptr tx_data;
  std::string from;
};
std::optional<EthTransactionParams> EthTransactionParamsFromJson(std::string_view request);
// Whether the page's transaction goes out as an EIP-1559 transaction.
bool UseEip1559Transaction(const zelko_wallet::mojom::TxData1559& tx_data,
                           bool network_supports_eip1559,
                           const std::vector<zelko_wallet::mojom::AccountInfoPtr>& accounts,
                           const zelko_wallet::mojom::AccountId& from);

struct SignParams {
  std::string address;
  std::string message;  // "0x" hex for personal_sign
};
std::optional<SignParams> EthSignParamsFromJson(std::string_view request);
std::optional<SignParams> PersonalSignParamsFromJson(std::string_view request);

struct EcRecoverParams {
  std::string message;  // "0x" hex
  std::string signature;
};
std::optional<EcRecoverParams> PersonalEcRecoverParamsFromJson(std::string_view request);

struct TypedDataParams {
  std::string address;
  std::string message_json;  // the members the types declare
  base::Value::Dict domain;  // likewise
  std::vector<uint8_t> domain_hash;
  std::vector<uint8_t> primary_hash;
  // What the approval screen can show of a known kind of message (a CoW
  // Protocol swap order); null for any other.
  zelko_wallet::mojom::EthSignTypedDataMetaPtr meta;
};
std::optional<TypedDataParams> TypedDataParamsFromJson(std::string_view request,
                                                       EthSignTypedDataHelper::Version version);

// The lower-case "chainId" of the one params object.
std::optional<std::string> SwitchChainParamsFromJson(std::string_view request);
// The member names of the one params object, in ascending order.
std::optional<std::vector<std::string>> RequestPermissionsParamsFromJson(
    std::string_view request);
std::optional<std::string> RawTransactionParamsFromJson(std::string_view request);

// "eth_getEncryptionPublicKey": the first entry, a text (the address).
std::optional<std::string> EncryptionKeyParamsFromJson(std::string_view request);
// "eth_decrypt": the payload (the "0x" hex of a JSON text, not parsed here)
// and the address.
struct DecryptParams {
  std::string payload_json;
  std::string address;
};
std::optional<DecryptParams> EthDecryptParamsFromJson(std::string_view request);
// The members of a decrypted payload object: "version" as it is, the other
// three decoded from strict base64.
struct DecryptPayload {
  std::string version;
  std::vector<uint8_t> nonce;
  std::vector<uint8_t> ephemeral_public_key;
  std::vector<uint8_t> ciphertext;
};
std::optional<DecryptPayload> EthDecryptPayloadFromValue(const base::Value& payload);

// "wallet_watchAsset"/"metamask_watchAsset": the ERC-20 token the page
// offers for `chain_id`, or none and a text saying what is wrong (empty
// when the request itself is unreadable).
zelko_wallet::mojom::BlockchainTokenPtr WatchAssetParamsFromJson(std::string_view request,
                                                                 std::string_view chain_id,
                                                                 std::string* error);

// "eth_subscribe": the kind and, when given, the filter object (a filter
// not given leaves `filter` as it was).
bool SubscribeParamsFromJson(std::string_view request, std::string* kind,
                             std::optional<base::Value::Dict>* filter);
// "eth_unsubscribe": the one subscription id.
std::optional<std::string> UnsubscribeParamsFromJson(std::string_view request);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ETH_REQUEST_PARAMS_H_
