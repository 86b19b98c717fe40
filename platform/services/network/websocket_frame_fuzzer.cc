// Feeds arbitrary bytes from a peer to the frame parser: every frame it takes
// off must have been within the bytes, re-encode to a frame that parses to
// the same opcode and payload, and an error or a need for more bytes must
// leave the buffer as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/network/websocket_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string buffer(reinterpret_cast<const char*>(data), size);
  while (true) {
    const std::string before = buffer;
    network::websocket::Frame frame;
    const network::websocket::ParseResult result = network::websocket::ParseFrame(buffer, &frame);
    if (result != network::websocket::ParseResult::kFrame) {
      if (buffer != before) {
        std::abort();
      }
      return 0;
    }
    if (buffer.size() >= before.size() || frame.payload.size() > before.size()) {
      std::abort();
    }
    for (bool mask : {false, true}) {
      std::string encoded = network::websocket::EncodeFrame(frame.opcode, frame.payload, mask);
      network::websocket::Frame again;
      if (network::websocket::ParseFrame(encoded, &again) != network::websocket::ParseResult::kFrame ||
          again.opcode != frame.opcode || again.payload != frame.payload || !encoded.empty()) {
        std::abort();
      }
    }
  }
}
