// Feeds arbitrary bytes to the readers of what the relay and the gateway
// send back (binary HTTP messages, key configurations, sealed answers) and
// checks that whatever reads also writes back to the same message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/binary_http.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/oblivious_http.h"

using namespace talvex_safe_browsing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      if (std::optional<bhttp::Request> request = bhttp::DecodeRequest(input)) {
        std::optional<bhttp::Request> again = bhttp::DecodeRequest(bhttp::EncodeRequest(*request));
        CHECK(again && again->path == request->path && again->content == request->content);
      }
      break;
    case 1:
      if (std::optional<bhttp::Response> response = bhttp::DecodeResponse(input)) {
        std::optional<bhttp::Response> again =
            bhttp::DecodeResponse(bhttp::EncodeResponse(*response));
        CHECK(again && again->status == response->status && again->content == response->content);
      }
      break;
    case 2:
      if (std::optional<ohttp::KeyConfig> config = ohttp::ParseKeyConfig(input)) {
        CHECK(ohttp::ParseKeyConfig(ohttp::SerializeKeyConfig(*config)));
      }
      break;
    case 3: {
      // An answer nobody sealed for this request never opens.
      static const ohttp::KeyConfig config{1, std::string(32, '\x09')};
      std::optional<ohttp::ClientRequestContext> context =
          ohttp::ClientRequestContext::Create(config, "request");
      if (context) {
        CHECK(!context->OpenResponse(input));
      }
      break;
    }
  }
  return 0;
}
