// The node configuration patch against arbitrary configuration texts: it
// never crashes, and what it writes patches to itself again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "components/services/ipfs/ipfs_service_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto config = ipfs::mojom::IpfsNodeConfig::New();
  config->gateway_port = "48084";
  config->api_port = "45005";
  config->swarm_port = "44005";
  config->storage_max = "1GB";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text[0] == 'R') {
    config->dns_over_https_server = "https://doh.test/dns-query{?dns}";
    config->allowed_api_origins = std::vector<std::string>{"http://a.test"};
  }
  std::optional<std::string> patched = ipfs::PatchNodeConfig(text, *config);
  if (patched) {
    CHECK(ipfs::PatchNodeConfig(*patched, *config) == patched);
  }
  return 0;
}
