// The oblivious HTTP envelope: a request sealed for the gateway's key
// configuration, and the gateway's sealed answer opened with the secret the
// request left behind; and the gateway's side of both, for the loopback
// stand-in. Only the suite of hpke.h is spoken.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_OBLIVIOUS_HTTP_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_OBLIVIOUS_HTTP_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/hpke.h"

namespace talvex_safe_browsing::ohttp {

struct KeyConfig {
  uint8_t key_id = 0;
  std::string public_key;
};

// One key configuration; none unless it names the supported suite with a
// well-formed key (and nothing follows it).
std::optional<KeyConfig> ParseKeyConfig(std::string_view bytes);
std::string SerializeKeyConfig(const KeyConfig& config);

// The client's state between its request and the answer.
class ClientRequestContext {
 public:
  // The sealed request (header, encapsulated key, ciphertext).
  static std::optional<ClientRequestContext> Create(const KeyConfig& config,
                                                    std::string_view request);

  const std::string& encapsulated_request() const { return encapsulated_request_; }
  // The answer; none when it was not sealed for this request.
  std::optional<std::string> OpenResponse(std::string_view encapsulated_response) const;

 private:
  ClientRequestContext(hpke::Context context, std::string enc, std::string request);

  hpke::Context context_;
  std::string enc_;
  std::string encapsulated_request_;
};

// The gateway's side.
struct GatewayRequest {
  std::string request;
  std::string response_secret;  // What sealing the answer needs.
  std::string enc;
};
std::optional<GatewayRequest> OpenRequest(std::string_view private_key, uint8_t key_id,
                                          std::string_view encapsulated_request);
std::optional<std::string> SealResponse(const GatewayRequest& opened, std::string_view response);

}  // namespace talvex_safe_browsing::ohttp

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_OBLIVIOUS_HTTP_H_
