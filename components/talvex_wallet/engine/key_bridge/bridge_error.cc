/*
 * Keeps a failure's kind and message as handed in; the "Error: " prefix is added only when
 * printing.
 */
#include "components/talvex_wallet/engine/key_bridge/bridge_error.h"

#include <utility>

namespace talvex_wallet::key_bridge {

BridgeError::BridgeError(BridgeErrorKind kind, std::string cause)
    : kind_(kind), cause_(std::move(cause)) {}

std::string BridgeError::ToString() const {
  return "Error: " + cause_;
}

}  // namespace talvex_wallet::key_bridge
