// Feeds arbitrary bytes to what a scanning proxy's reply reaches: the reply
// conversion, then both scan readers and the error reader. Nothing may
// crash; a reply read is read the same way again, and a converted reply
// holds no JSON numbers any more (the readers rely on that).
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "components/talvex_wallet/browser/simulation_request_helper.h"
#include "components/talvex_wallet/browser/simulation_response_parser.h"

namespace {

bool HoldsNumbers(const base::Value& value) {
  if (value.is_int() || value.is_double()) return true;
  if (value.is_list()) {
    for (const base::Value& element : value.GetList()) {
      if (HoldsNumbers(element)) return true;
    }
  }
  if (value.is_dict()) {
    for (const auto [key, element] : value.GetDict()) {
      if (HoldsNumbers(element)) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::optional<std::string> converted = talvex_wallet::ConvertScanReply(body);
  if (!converted) return 0;
  std::optional<base::Value> json = base::JSONReader::Read(*converted);
  if (!json) return 0;
  CHECK(!HoldsNumbers(*json)) << "the conversion left a number";
  for (const char* account : {"0xd8dA6BF26964aF9D7eEd9e03E53415D37aA96045",
                              "8eekKfUAGSJbq3CdA2TmHb8tKuyzd5gtEas3MYAZXzrT"}) {
    auto evm = talvex_wallet::ParseEvmScanResponse(*json, account);
    auto again = talvex_wallet::ParseEvmScanResponse(*json, account);
    CHECK(!!evm == !!again && (!evm || evm->Equals(*again)));
    auto solana = talvex_wallet::ParseSolanaScanResponse(*json, account);
    CHECK(!!solana == !!talvex_wallet::ParseSolanaScanResponse(*json, account));
  }
  (void)talvex_wallet::ParseScanErrorResponse(*json);
  return 0;
}
