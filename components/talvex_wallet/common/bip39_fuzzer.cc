// Reads arbitrary text as a BIP-39 phrase; an accepted phrase must encode
// back from its entropy to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "components/talvex_wallet/common/bip39.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto entropy = talvex_wallet::bip39::MnemonicToEntropy(text)) {
    auto phrase = talvex_wallet::bip39::EntropyToMnemonic(*entropy);
    CHECK(phrase && phrase->view() == text);
  }
  return 0;
}
