// The JSON values the wallet's page-facing providers hand back: provider
// error objects, the page's view of a node's JSON-RPC reply, and JSON-RPC 2.0
// response objects. Pure; called on the main thread by the providers.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_PROVIDER_RESPONSE_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_PROVIDER_RESPONSE_H_

#include <optional>
#include <string_view>

#include "base/values.h"

namespace talvex_wallet {

// The EIP-1193 code of an unsupported method.
inline constexpr int kProviderErrorUnsupportedMethod = 4200;

// {"code": code, "message": message}.
base::Value::Dict GetProviderErrorDictionary(int code,
                                             std::string_view message);

// What a page receives for a node reply it asked for unchanged: the
// "result" value, or (with `reject` set) the node's "error" value or a
// provider error naming what was wrong with the reply.
struct ProviderResponse {
  base::Value value;
  bool reject = true;
};
ProviderResponse ToProviderResponse(int http_status, const base::Value& body);

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_PROVIDER_RESPONSE_H_
