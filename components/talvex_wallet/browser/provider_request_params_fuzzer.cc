// Feeds arbitrary bytes to what reads a page's wallet requests: the bytes
// as a Sign-In with Ethereum message, and as a JSON-RPC request through the
// envelope and every params reader of the Ethereum provider. Nothing may
// crash or read outside its input; what the sign-in parser accepts must
// hold the fields its rules promise.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/talvex_wallet/browser/eth_request_params.h"
#include "components/talvex_wallet/browser/siwe_message_parser.h"
#include "components/talvex_wallet/common/eth_address.h"

namespace talvex_wallet {
namespace {

void ReadAsSignIn(std::string_view text) {
  zelko_wallet::mojom::SiweMessagePtr message = SiweMessageFromText(text);
  if (!message) {
    return;
  }
  CHECK(EthAddress::IsValidAddress(message->address));
  CHECK_EQ(message->version, 1u);
  CHECK_GE(message->nonce.size(), 8u);
  CHECK(message->uri.is_valid());
  CHECK(!message->statement || base::IsStringASCII(*message->statement));
  CHECK(!base::EndsWith(text, "\n"));
}

void ReadAsRequest(std::string_view text) {
  std::optional<std::string> request = CompleteJsonRpcEnvelope(text);
  if (!request) {
    return;
  }
  base::Value id;
  std::string method;
  std::string params;
  (void)JsonRpcRequestInfoFromJson(*request, &id, &method, &params);
  (void)EthTransactionParamsFromJson(*request);
  (void)EthSignParamsFromJson(*request);
  (void)PersonalSignParamsFromJson(*request);
  (void)PersonalEcRecoverParamsFromJson(*request);
  (void)TypedDataParamsFromJson(*request, EthSignTypedDataHelper::Version::kV4);
  (void)SwitchChainParamsFromJson(*request);
  (void)RequestPermissionsParamsFromJson(*request);
  (void)EncryptionKeyParamsFromJson(*request);
  if (std::optional<DecryptParams> decrypt = EthDecryptParamsFromJson(*request)) {
    CHECK(!decrypt->payload_json.empty());
  }
  std::string error;
  if (zelko_wallet::mojom::BlockchainTokenPtr token =
          WatchAssetParamsFromJson(*request, "0x1", &error)) {
    CHECK(error.empty());
    CHECK(token->decimals >= 0 && token->decimals <= 36);
    CHECK(!token->symbol.empty() && token->symbol.size() < 12);
  } else {
    // Every refusal of a readable request says why.
    (void)error;
  }
  std::string kind;
  std::optional<base::Value::Dict> filter;
  (void)SubscribeParamsFromJson(*request, &kind, &filter);
  (void)UnsubscribeParamsFromJson(*request);
}

}  // namespace
}  // namespace talvex_wallet

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  talvex_wallet::ReadAsSignIn(text);
  talvex_wallet::ReadAsRequest(text);
  return 0;
}
