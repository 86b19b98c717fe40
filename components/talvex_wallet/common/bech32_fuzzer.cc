// Decodes arbitrary text as bech32/bech32m; an accepted text must re-encode
// to its lower-case form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/logging.h"
#include "components/talvex_wallet/common/bech32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto result = talvex_wallet::Bech32Decode(text);
  if (result.encoding != talvex_wallet::Bech32Encoding::kInvalid) {
    std::string lower = text;
    // Folds ASCII letters alone, 'A' (65) to 'a' (97), so other bytes are compared unchanged.
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    // Upper-case input decodes to a lower-case hrp and data values have no case, so the folded
    // text is the one possible encoding.
    CHECK(talvex_wallet::Bech32Encode(result.encoding, result.hrp,
                                      result.data) == lower);
  }
  (void)talvex_wallet::ConvertBits(result.data, 5, 8, false);
  return 0;
}
