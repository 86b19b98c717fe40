// The Bitcoin explorer client's reply handling over arbitrary bodies: the
// conversions the client applies before parsing (text wrapped as a JSON
// list, numbers turned into strings), then every reader of a parsed reply.
// Each refuses or reads; none crashes, and the text wrapping always gives
// back exactly the body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/logging.h"
#include "base/json/json_reader.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_rpc.h"

namespace {

void ReadAll(const base::Value& value) {
  using talvex_wallet::BitcoinRpc;
  // Only whether a reader crashes matters here, not what it read.
  (void)BitcoinRpc::ReadChainHeight(value);
  (void)BitcoinRpc::ReadFeeEstimates(value);
  (void)BitcoinRpc::ReadTransaction(value);
  (void)BitcoinRpc::ReadAddressStats(value);
  (void)BitcoinRpc::ReadUtxoList(value);
  (void)BitcoinRpc::ReadPostedTxid(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string body(reinterpret_cast<const char*>(data), size);
  using talvex_wallet::BitcoinRpc;
  if (std::optional<std::string> wrapped = BitcoinRpc::WrapTextAsJsonList(body)) {
    std::optional<base::Value> value = base::JSONReader::Read(*wrapped);
    CHECK(value && value->is_list() && value->GetList().size() == 1);
    CHECK_EQ(value->GetList()[0].GetString(), body);
    ReadAll(*value);
  }
  if (std::optional<std::string> converted = BitcoinRpc::NumbersToStrings(body)) {
    if (std::optional<base::Value> value = base::JSONReader::Read(*converted)) ReadAll(*value);
  }
  if (std::optional<base::Value> value = base::JSONReader::Read(body)) ReadAll(*value);
  return 0;
}
