// Decodes arbitrary text as base58 and base58check; an accepted text must
// re-encode to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "components/talvex_wallet/common/base58.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bytes = talvex_wallet::DecodeBase58(text, 256)) {
    const auto again =
        talvex_wallet::DecodeBase58(talvex_wallet::EncodeBase58(*bytes), 256);
    CHECK(again && *again == *bytes);
  }
  std::vector<uint8_t> payload;
  (void)talvex_wallet::DecodeBase58Check(text, &payload, 64);
  return 0;
}
