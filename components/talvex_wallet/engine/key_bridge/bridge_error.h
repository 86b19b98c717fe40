// The key bridge's error: what kind of step failed and the cause's own
// message. Every entry point of the bridge reports failure as one of these
// inside its result, never by unwinding. Plain value; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_BRIDGE_ERROR_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_BRIDGE_ERROR_H_

#include <string>

namespace talvex_wallet::key_bridge {

enum class BridgeErrorKind {
  kDerivation,       // Seed, child or path derivation.
  kPathText,         // A derivation path that does not parse.
  kIndexOutOfRange,  // A hardened child index of 2^31 or more.
  kEd25519,          // A private key or signature the arithmetic refuses.
  kBech32,           // A text that is no bech32 or bech32m text.
};

class BridgeError {
 public:
  BridgeError(BridgeErrorKind kind, std::string cause);

  BridgeErrorKind kind() const { return kind_; }
  const std::string& cause() const { return cause_; }
  // "Error: " followed by the cause; the text callers log.
  std::string ToString() const;

 private:
  BridgeErrorKind kind_;
  std::string cause_;
};

}  // namespace talvex_wallet::key_bridge

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_KEY_BRIDGE_BRIDGE_ERROR_H_
