/*
 * Decodes a text in two stages, first to checked 5-bit values and then to bytes, and wraps either
 * outcome in a heap-allocated result. A set error_ marks a failure. The accessors for the decoded
 * parts end the process on a failed result, so callers test ok() first.
 */
#include "components/talvex_wallet/engine/key_bridge/bech32_bridge.h"

#include <utility>

#include "base/logging.h"

namespace talvex_wallet::key_bridge {

Bech32TextResult::Bech32TextResult(BridgeError error)
    : error_(std::move(error)) {}
Bech32TextResult::Bech32TextResult(std::string hrp, std::vector<uint8_t> data,
                                   Bech32Variant variant)
    : hrp_(std::move(hrp)), data_(std::move(data)), variant_(variant) {}
Bech32TextResult::~Bech32TextResult() = default;

std::string Bech32TextResult::error_message() const {
  return error_ ? error_->ToString() : std::string();
}

const std::string& Bech32TextResult::hrp() const {
  CHECK(ok());
  return hrp_;
}

std::vector<uint8_t> Bech32TextResult::data() const {
  CHECK(ok());
  return data_;
}

Bech32Variant Bech32TextResult::variant() const {
  CHECK(ok());
  return variant_;
}

Bech32TextResultPtr DecodeBech32Text(std::string_view text) {
  // 1. Either checksum, no length limit.
  Bech32ValuesOrCause decoded = DecodeBech32Values(text, kNoLengthLimit);
  if (!decoded.values) {
    // The constructors are private, so this friend function calls new itself; std::make_unique
    // couldn't reach them.
    return Bech32TextResultPtr(new Bech32TextResult(
        BridgeError(BridgeErrorKind::kBech32, std::move(decoded.cause))));
  }
  // 2. 5-bit values to bytes, refusing leftover bits.
  std::optional<std::vector<uint8_t>> bytes =
      RegroupBits(decoded.values->values, 5, 8, BitPadding::kNoPad);
  if (!bytes) {
    return Bech32TextResultPtr(new Bech32TextResult(
        BridgeError(BridgeErrorKind::kBech32, "invalid padding")));
  }
  return Bech32TextResultPtr(new Bech32TextResult(
      std::move(decoded.values->hrp), std::move(*bytes),
      decoded.values->variant));
}

// The private destructor leaves deletion to this friend, which the smart pointer's releaser calls.
void ReleaseBech32TextResult(Bech32TextResult* result) {
  delete result;
}

}  // namespace talvex_wallet::key_bridge
