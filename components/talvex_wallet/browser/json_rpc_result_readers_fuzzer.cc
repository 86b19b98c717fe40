// Feeds arbitrary bytes to what reads a chain node's answers: the body as
// JSON through every result reader and Ethereum reply parser, and the same
// bytes as ABI return data through the tuple readers and the typed
// decoder. Nothing may crash or read outside its input; what the strict
// readers accept must be a well-formed value.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/eth_abi_decoder.h"
#include "components/talvex_wallet/browser/eth_abi_typed_decoder.h"
#include "components/talvex_wallet/browser/json_rpc_response_parser.h"
#include "components/talvex_wallet/common/hex_utils.h"

namespace talvex_wallet {
namespace {

void ReadAsReply(std::string_view text) {
  std::optional<base::Value> body = base::JSONReader::Read(text);
  if (!body) return;
  (void)ParseSingleStringResult(*body);
  (void)ParseResult(*body);
  (void)ParseResultValue(*body);
  (void)ParseResultList(*body);
  (void)ParseDecodedBytesResult(*body);
  (void)ParseBoolResult(*body);
  (void)ParseUint64Result(*body);
  if (std::optional<std::string> address = ParseAddressResult(*body)) {
    CHECK_EQ(address->size(), 42u);
  }
  (void)ParseTokenUri(*body);
  (void)ParseEthGetFeeHistory(*body);
  (void)ParseEthGetTransactionReceipt(*body);
  (void)ParseEthGetLogs(*body);
  (void)ParseUnstoppableDomainsProxyReaderGetMany(*body);
  (void)ConvertAllNumbersUnderPathToString("/result", text);
  (void)ConvertUint64ToString("/result", text);
}

void ReadAsAbiData(std::span<const uint8_t> data) {
  for (size_t index = 0; index < 3; ++index) {
    if (auto bytes = ExtractBytesFromTuple(data, index)) CHECK_LE(bytes->size(), data.size());
    // Elements may share one region of the data, but never add up to more
    // bytes than the data holds.
    if (auto texts = ExtractStringArrayFromTuple(data, index)) {
      CHECK_LE(texts->size(), data.size() / 32);
      size_t total = 0;
      for (const std::string& text : *texts) total += text.size();
      CHECK_LE(total, data.size());
    }
    if (auto results = ExtractBoolBytesArrayFromTuple(data, index)) {
      size_t total = 0;
      for (const auto& [flag, bytes] : *results) total += bytes.size();
      CHECK_LE(total, data.size());
    }
    if (auto fixed = ExtractFixedBytesFromTuple(data, 4, index)) CHECK_EQ(fixed->size(), 4u);
  }
  (void)DecodeTypedParams({"address", "uint8", "bool", "bytes", "address[]", "string"}, data);
  (void)DecodeCallResultList(ToHex(data));
  (void)DecodeSwapPath(ToHex(data));
}

}  // namespace
}  // namespace talvex_wallet

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  talvex_wallet::ReadAsReply(std::string_view(reinterpret_cast<const char*>(data), size));
  talvex_wallet::ReadAsAbiData(std::span(data, size));
  return 0;
}
