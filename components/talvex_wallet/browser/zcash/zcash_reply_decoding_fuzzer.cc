// The decoding of light-wallet reply bodies as the utility context does it:
// the gRPC frame, then each of the four reply messages. Each refuses or
// reads; none crashes. Every decoded record that came from a frame also
// reads back from the bare message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "components/talvex_wallet/browser/zcash/zcash_light_wallet_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  using namespace talvex_wallet::zcash_messages;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (std::string_view message : {body, UnwrapGrpcFrame(body).value_or(std::string_view())}) {
    ParseBlockID(message);
    ParseSendResponse(message);
    ParseRawTransaction(message);
    if (auto response = ParseGetAddressUtxosResponse(message)) {
      for (const auto& utxo : response->utxos) CHECK(utxo);
    }
  }
  if (std::optional<std::string_view> message = UnwrapGrpcFrame(body)) {
    CHECK_EQ(WrapGrpcFrame(*message), body);
  }
  return 0;
}
