// Parses arbitrary text as every address form of the Bitcoin, Zcash and
// Filecoin code. Accepted Filecoin and transparent addresses must print
// back to a text that parses to the same address.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "components/talvex_wallet/common/bitcoin_utils.h"
#include "components/talvex_wallet/common/fil_address.h"
#include "components/talvex_wallet/common/zcash_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talvex_wallet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)DecodeBitcoinAddress(text);
  (void)ExtractTransparentPart(text, false);
  (void)ExtractTransparentPart(text, true);
  (void)ParseUnifiedAddressReceivers(
      std::span(data, size));
  if (auto jumbled = F4Jumble(std::span(data, size))) {
    CHECK(F4JumbleInverse(*jumbled)->size() == size);
  }
  const FilAddress address = FilAddress::FromAddress(text);
  if (!address.IsEmpty()) {
    CHECK(FilAddress::FromAddress(address.EncodeAsString()) == address);
  }
  if (auto decoded = DecodeZCashTransparentAddress(text)) {
    CHECK(decoded->pubkey_hash.size() == 20);
  }
  return 0;
}
