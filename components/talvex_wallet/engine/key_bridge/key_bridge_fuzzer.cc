// Feeds arbitrary text to the bridge's two text readers: bech32 decoding
// (an accepted text must re-encode to its lower-case form) and derivation
// paths below a fixed master key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "components/talvex_wallet/engine/key_bridge/bech32_bridge.h"
#include "components/talvex_wallet/engine/key_bridge/ed25519_bridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace kb = talvex_wallet::key_bridge;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kb::Bech32TextResultPtr decoded = kb::DecodeBech32Text(text);
  CHECK(decoded->ok() == decoded->error_message().empty());
  if (decoded->ok()) {
    const auto values =
        kb::RegroupBits(decoded->data(), 8, 5, kb::BitPadding::kPad);
    CHECK(values);
    std::string lower(text);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    // Regrouping may add a zero value the text did not have; compare the
    // re-encoding of the text's own values instead.
    const kb::Bech32ValuesOrCause raw = kb::DecodeBech32Values(text);
    CHECK(raw.values);
    CHECK(kb::EncodeBech32Values(raw.values->variant, raw.values->hrp,
                                 raw.values->values) == lower);
  }
  static const uint8_t kSeed[16] = {1, 2, 3, 4, 5, 6, 7, 8,
                                    9, 10, 11, 12, 13, 14, 15, 16};
  const kb::Ed25519KeyResultPtr master = kb::Ed25519KeyFromSeed(kSeed);
  // Long paths are slow to derive without finding anything new.
  if (size < 256) {
    const kb::Ed25519KeyResultPtr key =
        kb::Ed25519KeyDerivePath(master->key(), text);
    CHECK(key->ok() == key->error_message().empty());
  }
  return 0;
}
