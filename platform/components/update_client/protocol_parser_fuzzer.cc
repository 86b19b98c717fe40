// Feeds arbitrary text to the update-check response parser.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/update_client/protocol_parser.h"

// Walks the results after a successful parse so that they are read too; returns 0 for accepted and
// refused text alike, since refusal is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  update_client::ProtocolParser parser;
  if (parser.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) {
    for (const auto& result : parser.results().list) {
      (void)result.manifest.packages.size();
    }
  }
  return 0;
}
