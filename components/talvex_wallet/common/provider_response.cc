/*
 * Builds provider error objects and turns a node's HTTP status and parsed body into a value plus a
 * reject flag. The checks run in a fixed order and the first match decides, so an "error" field
 * wins over a "result" beside it.
 */
#include "components/talvex_wallet/common/provider_response.h"

#include <string>

namespace talvex_wallet {

base::Value::Dict GetProviderErrorDictionary(int code,
                                             std::string_view message) {
  base::Value::Dict dict;
  dict.Set("code", code);
  dict.Set("message", message);
  return dict;
}

ProviderResponse ToProviderResponse(int http_status, const base::Value& body) {
  // 1.-3.
  if (http_status != 200) {
    // The body is ignored for a status other than 200, even a 204 that carries a result.
    return {base::Value(GetProviderErrorDictionary(
                kProviderErrorUnsupportedMethod,
                "HTTP Status code: " + std::to_string(http_status))),
            true};
  }
  if (!body.is_dict()) {
    return {base::Value(GetProviderErrorDictionary(
                kProviderErrorUnsupportedMethod,
                "Invalid response: JSON is not a dict")),
            true};
  }
  // 4. The node's own error reaches the page as it came, null included.
  if (const base::Value* error = body.GetDict().Find("error")) {
    return {error->Clone(), true};
  }
  // 5.
  if (const base::Value* result = body.GetDict().Find("result")) {
    // Tests for presence, not content: {"result": null} resolves with null. The clone lets the
    // response outlive `body`.
    return {result->Clone(), false};
  }
  // 6.
  return {base::Value(GetProviderErrorDictionary(
              kProviderErrorUnsupportedMethod,
              "Invalid response: no result field")),
          true};
}

}  // namespace talvex_wallet
