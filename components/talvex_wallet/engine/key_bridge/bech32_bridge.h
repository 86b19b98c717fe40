// The key bridge's bech32 decoding entry point: a bech32 or bech32m text of
// any length becomes its human-readable part, its data regrouped into bytes
// and its checksum variant, in an owned result the caller releases. Unified
// addresses, longer than BIP-173's 90 characters, decode here.
// Reentrant; keeps no state.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_BECH32_BRIDGE_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_BECH32_BRIDGE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_wallet/engine/key_bridge/bech32_codec.h"
#include "components/talvex_wallet/engine/key_bridge/bridge_error.h"

namespace talvex_wallet::key_bridge {

class Bech32TextResult;
void ReleaseBech32TextResult(Bech32TextResult* result);

struct Bech32TextResultReleaser {
  void operator()(Bech32TextResult* result) const {
    ReleaseBech32TextResult(result);
  }
};
using Bech32TextResultPtr =
    std::unique_ptr<Bech32TextResult, Bech32TextResultReleaser>;

// Decodes `text` (UTF-8) as bech32 or bech32m without a length limit, then
// regroups its 5-bit data into bytes without padding. Never null. Fails with
// a bech32 error: the codec's cause, or "invalid padding" for leftover bits.
[[nodiscard]] Bech32TextResultPtr DecodeBech32Text(std::string_view text);

// Created only by DecodeBech32Text.
class Bech32TextResult {
 public:
  Bech32TextResult(const Bech32TextResult&) = delete;
  Bech32TextResult& operator=(const Bech32TextResult&) = delete;

  bool ok() const { return !error_.has_value(); }
  // The bridge error's text; empty for a successful result.
  std::string error_message() const;
  // Only on a successful result: the lower-case part, a copy of the bytes,
  // the checksum variant.
  const std::string& hrp() const;
  std::vector<uint8_t> data() const;
  Bech32Variant variant() const;

 private:
  friend Bech32TextResultPtr DecodeBech32Text(std::string_view text);
  friend void ReleaseBech32TextResult(Bech32TextResult* result);

  explicit Bech32TextResult(BridgeError error);
  Bech32TextResult(std::string hrp, std::vector<uint8_t> data,
                   Bech32Variant variant);
  ~Bech32TextResult();

  std::optional<BridgeError> error_;
  std::string hrp_;
  std::vector<uint8_t> data_;
  Bech32Variant variant_ = Bech32Variant::kBech32;
};

}  // namespace talvex_wallet::key_bridge

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_BECH32_BRIDGE_H_
